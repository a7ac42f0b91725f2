#include "framework/TuvoVersion.h"

#include "framework/Calibration.h"
#include "framework/CycloRecord.h"
#include "framework/DamageText.h"
#include "framework/DataFile.h"
#include "framework/DataFileReader.h"
#include "framework/FreshMemory.h"
#include "framework/ImageGeometry.h"
#include "framework/ParallelRanges.h"
#include "framework/PolynomialEvaluator.h"
#include "model/DiagLog.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using G = ImageGeometry;

// Below these a piece of work is not worth another thread.
constexpr quint64 MinimumPagesPerPiece = 64;
constexpr quint64 MinimumSamplesPerPiece = 8192;

std::unique_ptr<LogChannel> makeChannel(const QString& name, const QString& unit)
{
    return std::make_unique<LogChannel>(name, unit);
}

// Channels are sized once and written through a pointer: appending value
// by value, with its range checks, cost more than the decoding itself.
// Their values are left unset, not filled with zeros first, because every
// kept value is written before anyone reads it (the parse writes the base
// channels' samples and cuts them to what it wrote; what the conversion did
// not reach is zeroed when the results are finished): a pass over 260 MiB
// saved on the largest file.
void presizeUnset(LogChannel* channel, ChannelValues::Type type, int samples)
{
    channel->values = ChannelValues::unset(type, samples);
    if (samples > 0)
        FreshMemory::map(channel->values.data(), qint64(samples) * channel->values.elementSize());
}

// Values in a block of doubles: in place where they are stored so, else
// converted into buffer.
const double* asDoubles(const ChannelValues& values, int first, int n, double* buffer)
{
    if (values.type() == ChannelValues::Type::Double)
        return values.constData<double>() + first;
    const quint32* counts = values.constData<quint32>() + first;
    for (int i = 0; i < n; ++i)
        buffer[i] = counts[i];
    return buffer;
}

// The range of what a piece wrote, kept as it is written: a pass of its own
// over each channel cost more than the decoding.
void widen(double value, double& low, double& high)
{
    if (value > high)
        high = value;
    if (value < low)
        low = value;
}

} // namespace

TuvoVersion::TuvoVersion(const VersionConstants& constants)
    : m_constants(constants)
    , m_frequency(constants.periodCount, constants.prescaler, constants.clockHz, constants.offsetHz)
{
    m_averaging.fill(1);
}

TuvoVersion::~TuvoVersion() = default;

bool TuvoVersion::openFile(const QString& path)
{
    m_time = makeChannel(LogText::Time, LogText::Sec);
    m_temperatureSignal = makeChannel(MeasurementText::Temperature, LogText::Signal);
    m_pressureSignal = makeChannel(MeasurementText::Pressure, LogText::Signal);
    m_cycloItem = makeChannel(LogText::CycloItem, LogText::Signal);
    m_battery = makeChannel(MeasurementText::Battary, LogText::Signal);
    m_temperature.reset();
    m_pressure.reset();
    m_payload.clear();
    m_pageCount = 0;
    m_position = 0;
    m_skippedPages = 0;
    m_missingSamples = 0;
    m_erasedPages = 0;
    m_calibrationState = CalibrationState::Absent;
    m_fileDamage.clear();
    m_averagingDamage.clear();
    m_openFailure.clear();
    m_samples = 0;
    m_baseRange = {};
    m_resultRange = {};
    m_averaging.fill(1);
    m_temperaturePolynomial.clear();
    m_pressurePolynomial.clear();

    bool dump = false;
    if (!readPayload(path, &dump))
        return false;

    const int imageOffset = G::pagesOffset(m_constants);
    if (m_payload.size() < imageOffset) {
        DiagLog::timed(Q_FUNC_INFO) << path << "payload of" << m_payload.size() << "bytes holds no data";
        m_openFailure = DamageText::noData();
        m_payload.clear();
        return false;
    }
    readAveraging(m_payload.constData(), m_constants.cycloSectionSize, m_constants, &m_averaging, &m_averagingDamage);
    m_calibrationState = readCalibration(
        QByteArray::fromRawData(m_payload.constData() + G::calibrationOffset(m_constants), G::CalibrationSectionSize),
        &m_temperaturePolynomial,
        &m_pressurePolynomial);
    if (m_calibrationState == CalibrationState::Sound) {
        m_temperatureEvaluator = PolynomialEvaluator(m_temperaturePolynomial, 1);
        m_pressureEvaluator = PolynomialEvaluator(m_pressurePolynomial, 2);
    }

    m_pageCount = quint64(m_payload.size() - imageOffset) / G::PageSize;
    if (dump) {
        // A dump holds the whole memory: the recording ends where the
        // erased flash begins, and what lies beyond is no part of it.
        quint64 recorded = 0;
        while (recorded < m_pageCount && !G::erased(m_payload.constData() + imageOffset + recorded * G::PageSize))
            ++recorded;
        m_pageCount = recorded;
    }
    // A data file's channels were sized while it was inflated, as counts;
    // a dump's are sized here, for its recording only, and averaged
    // signals again as doubles.
    presizeBase(int(m_pageCount) * G::MaxSamplesPerPage);
    if (m_pageCount == 0)
        finishParsing();
    return true;
}

bool TuvoVersion::readPayload(const QString& path, bool* dump)
{
    const auto ownType = [this, &path](const DataFileHeader& header) {
        if (ownFile(header, m_constants))
            return true;
        DiagLog::timed(Q_FUNC_INFO) << path << "format mark" << header.formatMark << "and file type" << header.fileType
                                    << "are not" << m_constants.fileType;
        return false;
    };
    // The header alone first: a file of another model is refused without
    // inflating its payload, and the payload then comes through the same
    // open file.
    DataFileReader reader;
    const bool opened = reader.open(path);
    m_fileTaken = takes(reader, opened, m_constants);
    m_openFailure = shortDump(reader.head(), reader.fileSize(), m_constants);
    if (!m_openFailure.isEmpty())
        return false;
    if (!opened) {
        m_openFailure = reader.refusal().isEmpty() ? DamageText::unreadable() : reader.refusal();
        return false;
    }
    const DataFileHeader& header = reader.header();
    if (!ownType(header)) {
        m_openFailure = DamageText::otherType();
        return false;
    }
    *dump = dumpContainer(header, m_constants);
    // A data file's channels are sized from its stored length, on another
    // core while this one inflates: touching fresh memory for the first
    // time costs as much as the inflate. A dump's recording is known only
    // from its image.
    QFuture<void> presized;
    const int imageOffset = G::pagesOffset(m_constants);
    if (!*dump && header.payloadSize > imageOffset && DataFile::lengthBelieved(header.payloadSize, reader.fileSize())) {
        const int capacity = int((header.payloadSize - imageOffset) / G::PageSize) * G::MaxSamplesPerPage;
        presized = QtConcurrent::run([this, capacity] {
            for (int c = 0; c < BaseChannels; ++c)
                presizeUnset(baseChannels().at(std::size_t(c)), baseType(c), capacity);
        });
    }
    const bool read = reader.readPayload(&m_payload);
    m_fileDamage = reader.damage();
    presized.waitForFinished();
    if (!read) {
        m_openFailure = DamageText::unreadable();
        for (LogChannel* channel : baseChannels())
            channel->values = ChannelValues();
        return false;
    }
    return true;
}

std::array<LogChannel*, TuvoVersion::BaseChannels> TuvoVersion::baseChannels() const
{
    return {m_time.get(), m_temperatureSignal.get(), m_pressureSignal.get(), m_cycloItem.get(), m_battery.get()};
}

// The narrowest type that holds a base channel: a sample's counts are 32
// bits, the battery 16, the step 8. A count divided by an averaging count
// other than 1 is no longer whole and stays a double.
ChannelValues::Type TuvoVersion::baseType(int channel) const
{
    switch (channel) {
    case TemperatureSignal:
    case PressureSignal: {
        const bool averaged = std::any_of(m_averaging.begin(), m_averaging.end(), [](qint32 n) { return n != 1; });
        return averaged ? ChannelValues::Type::Double : ChannelValues::Type::UInt32;
    }
    case Step:
        return ChannelValues::Type::UInt8;
    case Battery:
        return ChannelValues::Type::UInt16;
    default:
        return ChannelValues::Type::Double;
    }
}

void TuvoVersion::presizeBase(int capacity)
{
    QVector<int> stale;
    const std::array<LogChannel*, BaseChannels> channels = baseChannels();
    for (int c = 0; c < BaseChannels; ++c) {
        const ChannelValues& values = channels.at(std::size_t(c))->values;
        if (values.size() != capacity || values.type() != baseType(c))
            stale << c;
    }
    QtConcurrent::blockingMap(stale, [this, &channels, capacity](int c) {
        presizeUnset(channels.at(std::size_t(c)), baseType(c), capacity);
    });
}

bool TuvoVersion::ownFile(const DataFileHeader& header, const VersionConstants& constants)
{
    return (header.formatMark == constants.fileType && header.fileType == constants.fileType)
        || dumpContainer(header, constants);
}

bool TuvoVersion::dumpContainer(const DataFileHeader& header, const VersionConstants& constants)
{
    return constants.dumpPages > 0 && header.formatMark == 0
        && header.payloadSize == G::payloadSize(constants, constants.dumpPages);
}

QString TuvoVersion::shortDump(const QByteArray& head, qint64 fileSize, const VersionConstants& constants)
{
    if (constants.dumpPages <= 0 || head.isEmpty())
        return QString();
    const qint64 expected = G::payloadSize(constants, constants.dumpPages);
    // The bytes there are must be a dump's: format mark 0, then its length.
    QByteArray dumpHead(8, '\0');
    qToLittleEndian<quint32>(quint32(expected), dumpHead.data() + 4);
    if (head.size() < 8) {
        if (!dumpHead.startsWith(head))
            return QString();
        return DamageText::shortDump(constants.modelName, fileSize, DataFile::HeaderSize);
    }
    const qint64 stored = qFromLittleEndian<quint32>(head.constData() + 4);
    if (qFromLittleEndian<qint32>(head.constData()) != 0 || stored >= expected)
        return QString();
    return DamageText::shortDump(constants.modelName, stored, expected);
}

bool TuvoVersion::takes(const DataFileReader& reader, bool opened, const VersionConstants& constants)
{
    return (opened && ownFile(reader.header(), constants))
        || !shortDump(reader.head(), reader.fileSize(), constants).isEmpty();
}

void TuvoVersion::readAveraging(const char* block, int size, const VersionConstants& constants,
                                std::array<qint32, 256>* table, QStringList* damage)
{
    if (size < constants.minimumAveragingBlock
        || size < constants.cycloRecordOffset + CycloRecord::SlotCount * CycloRecord::Size)
        return;
    for (int slot = 0; slot < CycloRecord::SlotCount; ++slot) {
        const CycloRecord record = CycloRecord::read(block + constants.cycloRecordOffset + slot * CycloRecord::Size);
        if (record.isErased())
            break;
        if (table)
            (*table)[std::size_t(slot)] = record.averaging == 0 ? 1 : record.averaging;
        // The block has no checksum: a count no gauge stores divides every
        // sample of its step wrongly.
        if (record.averaging > CycloRecord::MaxAveraging)
            *damage << DamageText::averagingBeyondLimit(slot, record.averaging, CycloRecord::MaxAveraging);
    }
}

TuvoVersion::CalibrationState TuvoVersion::readCalibration(const QByteArray& block, Polynomial* temperature,
                                                           Polynomial* pressure)
{
    temperature->clear();
    pressure->clear();
    Calibration calibration;
    if (!calibration.read(block, CalibrationFormatVersion)) {
        // An erased or zeroed block is a gauge never calibrated; anything
        // else that does not read is damage.
        const bool blank = block.count('\0') == block.size() || block.count('\xff') == block.size();
        return blank ? CalibrationState::Absent : CalibrationState::Damaged;
    }
    if (calibration.isEmpty())
        return CalibrationState::Absent;
    *temperature = calibration.polynomial(Calibration::TemperatureKey);
    *pressure = calibration.polynomial(Calibration::PressureKey);
    if (!withinRange(*temperature) || !withinRange(*pressure)) {
        temperature->clear();
        pressure->clear();
        return CalibrationState::OutOfRange;
    }
    return CalibrationState::Sound;
}

bool TuvoVersion::withinRange(const Polynomial& polynomial)
{
    for (int t = 0; t < polynomial.termCount(); ++t) {
        const Polynomial::Term& term = polynomial.term(t);
        if (!std::isfinite(term.coefficient) || std::abs(term.coefficient) > MaxCoefficient)
            return false;
        qint64 degree = 0;
        for (qint32 exponent : term.exponents)
            degree += exponent;
        if (degree > MaxExponent)
            return false;
    }
    return true;
}

void TuvoVersion::parsePage()
{
    parsePages(1);
}

void TuvoVersion::parsePages(quint64 count)
{
    if (!m_time || m_position >= m_pageCount)
        return;
    const quint64 first = m_position;
    const quint64 last = qMin(m_pageCount, m_position + count);
    const int pieces = ParallelRanges::pieces(last - first, MinimumPagesPerPiece);
    QVector<PieceCount> found(pieces);
    const int base = m_samples;
    // Each piece writes from where its first page would start if every page
    // before it were full; the gaps that fewer samples leave are closed
    // afterwards (none when the pages are full, as they mostly are).
    ParallelRanges::run(first, last, pieces, [this, &found, first, base](int piece, quint64 from, quint64 to) {
        found[piece] = parseRange(from, to, base + int(from - first) * G::MaxSamplesPerPage);
    });
    int n = base;
    for (int index = 0; index < pieces; ++index) {
        const PieceCount& piece = found.at(index);
        const int at = base + int(ParallelRanges::boundary(first, last, pieces, index) - first) * G::MaxSamplesPerPage;
        if (at != n) {
            for (LogChannel* channel : baseChannels()) {
                const int size = channel->values.elementSize();
                char* bytes = static_cast<char*>(channel->values.data());
                std::memmove(
                    bytes + std::size_t(n) * size, bytes + std::size_t(at) * size, std::size_t(piece.samples) * size);
            }
        }
        n += piece.samples;
        for (int c = 0; c < BaseChannels; ++c)
            join(piece.range[c], m_baseRange[c]);
        m_skippedPages += piece.skipped;
        m_erasedPages += piece.erased;
        m_missingSamples += piece.missing;
    }
    m_samples = n;
    m_position = last;
    if (m_position == m_pageCount)
        finishParsing();
}

TuvoVersion::PieceCount TuvoVersion::parseRange(quint64 from, quint64 to, int out) const
{
    // Signals are whole counts unless the steps average them.
    if (m_temperatureSignal->values.type() == ChannelValues::Type::UInt32) {
        return parseRange(
            from, to, out, m_temperatureSignal->values.data<quint32>(), m_pressureSignal->values.data<quint32>());
    }
    return parseRange(
        from, to, out, m_temperatureSignal->values.data<double>(), m_pressureSignal->values.data<double>());
}

template <typename Signal>
TuvoVersion::PieceCount TuvoVersion::parseRange(quint64 from, quint64 to, int out, Signal* temperatures,
                                                Signal* pressures) const
{
    PieceCount count;
    double* times = m_time->values.data<double>();
    quint8* steps = m_cycloItem->values.data<quint8>();
    quint16* batteries = m_battery->values.data<quint16>();
    int n = out;
    const auto* image = reinterpret_cast<const quint8*>(m_payload.constData()) + G::pagesOffset(m_constants);
    for (quint64 index = from; index < to; ++index) {
        const quint8* page = image + index * G::PageSize;
        const char* bytes = reinterpret_cast<const char*>(page);
        const quint8 samples = G::sampleCount(bytes);
        if (!G::checksumMatches(bytes) || samples > G::MaxSamplesPerPage) {
            ++count.skipped;
            // Erased flash after the recording (a read takes a whole last
            // block) held nothing: it is no damage.
            if (G::erased(bytes)) {
                ++count.erased;
                continue;
            }
            // What the page says it held; a count beyond a page is itself damage.
            count.missing += qMin<quint64>(samples, G::MaxSamplesPerPage);
            continue;
        }
        if (samples == 0)
            continue;
        const quint32 firstTime = qFromLittleEndian<quint32>(page + G::FirstTimeOffset);
        const quint32 span = qFromLittleEndian<quint32>(page + G::LastTimeOffset) - firstTime;
        // The gauge spreads the page's span over its samples; 64 bits
        // because the rounded step plus a garbage span can pass 32 bits.
        const quint64 period = samples < 2 ? 0 : (quint64(std::round(double(span) / (samples - 1))) + span) / samples;
        const quint8 step = page[G::StepOffset];
        const double averaging = m_averaging[step];
        const quint16 battery = qFromLittleEndian<quint16>(page + G::BatteryOffset);
        widen(step, count.range[Step].low, count.range[Step].high);
        widen(battery, count.range[Battery].low, count.range[Battery].high);
        for (quint32 i = 0; i < samples; ++i, ++n) {
            const quint32 time = quint32(firstTime + i * period);
            const quint8* sample = page + G::SamplesOffset + i * G::SampleSize;
            const double t = double(qint64(time) + m_constants.timeBase);
            const double temperature = qFromLittleEndian<quint32>(sample) / averaging;
            const double pressure = qFromLittleEndian<quint32>(sample + 4) / averaging;
            times[n] = t;
            temperatures[n] = Signal(temperature);
            pressures[n] = Signal(pressure);
            steps[n] = step;
            batteries[n] = battery;
            widen(t, count.range[Time].low, count.range[Time].high);
            widen(temperature, count.range[TemperatureSignal].low, count.range[TemperatureSignal].high);
            widen(pressure, count.range[PressureSignal].low, count.range[PressureSignal].high);
        }
    }
    count.samples = n - out;
    return count;
}

void TuvoVersion::join(const Range& piece, Range& whole)
{
    // A piece without values leaves the whole as it was.
    if (piece.high < piece.low)
        return;
    whole.low = qMin(whole.low, piece.low);
    whole.high = qMax(whole.high, piece.high);
}

void TuvoVersion::finishParsing()
{
    const std::array<LogChannel*, BaseChannels> channels{
        m_time.get(), m_temperatureSignal.get(), m_pressureSignal.get(), m_cycloItem.get(), m_battery.get()};
    for (int c = 0; c < BaseChannels; ++c) {
        LogChannel* channel = channels.at(std::size_t(c));
        if (!channel)
            continue;
        if (channel->values.size() != m_samples)
            channel->values.resize(m_samples);
        channel->minimum = m_baseRange[c].low;
        channel->maximum = m_baseRange[c].high;
    }
    // Every page is in the channels now: the image goes before the result
    // channels take their memory.
    m_payload = QByteArray();
    if (m_skippedPages > 0)
        DiagLog::timed(Q_FUNC_INFO) << m_skippedPages << "of" << m_pageCount
                                    << "pages skipped: bad checksum or too many samples";
}

void TuvoVersion::convertSample()
{
    convertSamples(1);
}

void TuvoVersion::convertSamples(quint64 count)
{
    if (!m_temperature || !m_pressure || !m_temperatureSignal || !m_pressureSignal || m_position >= m_pageCount)
        return;
    const quint64 first = m_position;
    const quint64 last = qMin(m_pageCount, m_position + count);
    const int pieces = ParallelRanges::pieces(last - first, MinimumSamplesPerPiece);
    QVector<std::array<Range, 2>> ranges(pieces);
    ParallelRanges::run(first, last, pieces, [this, &ranges](int piece, quint64 from, quint64 to) {
        ranges[piece] = convertRange(from, to);
    });
    for (const std::array<Range, 2>& range : qAsConst(ranges)) {
        for (std::size_t c = 0; c < range.size(); ++c)
            join(range.at(c), m_resultRange[c]);
    }
    m_position = last;
}

std::array<TuvoVersion::Range, 2> TuvoVersion::convertRange(quint64 from, quint64 to) const
{
    std::array<Range, 2> range;
    const int first = int(from);
    const int total = int(to - from);
    double* celsius = m_temperature->values.data<double>() + first;
    double* megapascals = m_pressure->values.data<double>() + first;
    double temperatureBlock[PolynomialEvaluator::Block];
    double pressureBlock[PolynomialEvaluator::Block];
    double frequencies[PolynomialEvaluator::Block];
    for (int done = 0; done < total; done += PolynomialEvaluator::Block) {
        const int n = qMin(PolynomialEvaluator::Block, total - done);
        const double* temperatures = asDoubles(m_temperatureSignal->values, first + done, n, temperatureBlock);
        const double* pressures = asDoubles(m_pressureSignal->values, first + done, n, pressureBlock);
        for (int i = 0; i < n; ++i)
            frequencies[i] = m_frequency.frequency(pressures[i]);
        const double* temperatureArguments[] = {temperatures};
        m_temperatureEvaluator.evaluate(temperatureArguments, celsius + done, n);
        const double* pressureArguments[] = {temperatures, frequencies};
        m_pressureEvaluator.evaluate(pressureArguments, megapascals + done, n);
        for (int i = done; i < done + n; ++i) {
            widen(celsius[i], range[0].low, range[0].high);
            widen(megapascals[i], range[1].low, range[1].high);
        }
    }
    return range;
}

bool TuvoVersion::hasCalibration() const
{
    return m_temperaturePolynomial.termCount() > 0 && m_pressurePolynomial.termCount() > 0;
}

void TuvoVersion::createResultChannels()
{
    const int samples = sampleCount();
    m_temperature = makeChannel(MeasurementText::Temperature, MeasurementText::Celsius);
    m_temperature->precision = 5;
    m_pressure = makeChannel(MeasurementText::Pressure, MeasurementText::MegaPascal);
    m_pressure->precision = 3;
    // Sized up front, each on its own core, to the length of the time
    // channel; samples left unconverted are zeroed when the results are
    // finished.
    const QList<LogChannel*> channels{m_temperature.get(), m_pressure.get()};
    QtConcurrent::blockingMap(channels, [samples](LogChannel* channel) {
        channel->visible = true;
        presizeUnset(channel, ChannelValues::Type::Double, samples);
    });
    m_pageCount = quint64(samples);
    m_position = 0;
    m_resultRange = {};
    m_resultsFinished = false;
}

void TuvoVersion::finishResults()
{
    m_resultsFinished = true;
    LogChannel* const channels[] = {m_temperature.get(), m_pressure.get()};
    for (std::size_t c = 0; c < m_resultRange.size(); ++c) {
        LogChannel* channel = channels[c];
        if (!channel)
            continue;
        // Samples not converted read 0, which the range then holds too.
        if (m_position < m_pageCount) {
            double* values = channel->values.data<double>();
            std::fill(values + m_position, values + channel->values.size(), 0.0);
            channel->recalcRange();
        } else {
            channel->minimum = m_resultRange[c].low;
            channel->maximum = m_resultRange[c].high;
        }
    }
}

QList<LogChannel*> TuvoVersion::takeChannels()
{
    if (m_time && m_time->values.size() != m_samples)
        finishParsing();
    if (m_temperature && !m_resultsFinished)
        finishResults();
    QList<LogChannel*> channels;
    for (std::unique_ptr<LogChannel>* channel :
         {&m_time, &m_temperatureSignal, &m_pressureSignal, &m_cycloItem, &m_battery, &m_temperature, &m_pressure}) {
        if (*channel)
            channels.append(channel->release());
    }
    m_payload.clear();
    m_pageCount = 0;
    m_position = 0;
    return channels;
}
