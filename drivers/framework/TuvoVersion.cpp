#include "framework/TuvoVersion.h"

#include "framework/Calibration.h"
#include "framework/Crc16.h"
#include "framework/CycloRecord.h"
#include "framework/DataFile.h"
#include "framework/HugePages.h"
#include "framework/PolynomialEvaluator.h"
#include "model/DiagLog.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Page layout, little-endian.
constexpr int FirstTimeOffset = 0;
constexpr int BatteryOffset = 5;
constexpr int SamplesOffset = 7;
constexpr int SampleSize = 8;
constexpr int LastTimeOffset = 248;
constexpr int StepOffset = 252;
constexpr int CountOffset = 253;
constexpr int CrcOffset = 254;

std::unique_ptr<LogChannel> makeChannel(const QString& name, const QString& unit)
{
    return std::make_unique<LogChannel>(name, unit);
}

// Channels are sized once and written through a pointer: appending value
// by value, with its range checks, cost more than the decoding itself.
// The memory is fresh, so the huge-page hint goes before the first touch.
double* presize(LogChannel* channel, int samples)
{
    channel->values.reserve(samples);
    HugePages::advise(channel->values.constData(), qint64(channel->values.capacity()) * qint64(sizeof(double)));
    channel->values.resize(samples);
    return channel->values.data();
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
    m_byteOffset = 0;
    m_skippedPages = 0;
    m_missingSamples = 0;
    m_erasedPages = 0;
    m_calibrationState = CalibrationState::Absent;
    m_fileDamage.clear();
    m_samples = 0;
    m_averaging.fill(1);
    m_temperaturePolynomial.clear();
    m_pressurePolynomial.clear();

    if (!readPayload(path))
        return false;

    const int imageOffset = m_constants.cycloSectionSize + CalibrationSectionSize;
    if (m_payload.size() < imageOffset) {
        DiagLog::timed(Q_FUNC_INFO) << path << "payload of" << m_payload.size() << "bytes holds no data";
        m_payload.clear();
        return false;
    }
    buildAveraging(m_payload.constData(), m_constants.cycloSectionSize);
    loadCalibration(
        QByteArray::fromRawData(m_payload.constData() + m_constants.cycloSectionSize, CalibrationSectionSize));

    m_byteOffset = quint64(imageOffset);
    m_pageCount = quint64(m_payload.size() - imageOffset) / PageSize;
    // The payload is capped, so the upper bound of samples fits an int.
    const int capacity = int(m_pageCount) * MaxSamplesPerPage;
    for (LogChannel* channel :
         {m_time.get(), m_temperatureSignal.get(), m_pressureSignal.get(), m_cycloItem.get(), m_battery.get()})
        presize(channel, capacity);
    if (m_pageCount == 0)
        finishParsing();
    return true;
}

bool TuvoVersion::readPayload(const QString& path)
{
    const auto ownType = [this, &path](const DataFileHeader& header) {
        if (header.fileType == m_constants.fileType)
            return true;
        DiagLog::timed(Q_FUNC_INFO) << path << "file type" << header.fileType << "is not" << m_constants.fileType;
        return false;
    };
    // The header alone first: a file of another model is refused without
    // inflating its payload. The type is checked again after the full read
    // in case the file was replaced in between.
    DataFileHeader header;
    if (!DataFile::readDataFile(path, header) || !ownType(header))
        return false;
    if (!DataFile::readDataFile(path, header, &m_payload, &m_fileDamage) || !ownType(header)) {
        m_payload.clear();
        return false;
    }
    return true;
}

void TuvoVersion::buildAveraging(const char* block, int size)
{
    if (size < m_constants.minimumCycloBlock
        || size < m_constants.cycloRecordOffset + CycloRecord::SlotCount * CycloRecord::Size)
        return;
    for (int slot = 0; slot < CycloRecord::SlotCount; ++slot) {
        const CycloRecord record = CycloRecord::read(block + m_constants.cycloRecordOffset + slot * CycloRecord::Size);
        if (record.isErased())
            break;
        m_averaging[std::size_t(slot)] = record.averaging == 0 ? 1 : record.averaging;
    }
}

void TuvoVersion::loadCalibration(const QByteArray& block)
{
    Calibration calibration;
    if (!calibration.read(block, CalibrationFormatVersion)) {
        // An erased or zeroed block is a gauge never calibrated; anything
        // else that does not read is damage.
        const bool blank = block.count('\0') == block.size() || block.count('\xff') == block.size();
        m_calibrationState = blank ? CalibrationState::Absent : CalibrationState::Damaged;
        return;
    }
    if (calibration.isEmpty())
        return;
    m_temperaturePolynomial = calibration.polynomial(Calibration::TemperatureKey);
    m_pressurePolynomial = calibration.polynomial(Calibration::PressureKey);
    if (!withinRange(m_temperaturePolynomial) || !withinRange(m_pressurePolynomial)) {
        m_temperaturePolynomial.clear();
        m_pressurePolynomial.clear();
        m_calibrationState = CalibrationState::OutOfRange;
        return;
    }
    m_calibrationState = CalibrationState::Sound;
    m_temperatureEvaluator = PolynomialEvaluator(m_temperaturePolynomial, 1);
    m_pressureEvaluator = PolynomialEvaluator(m_pressurePolynomial, 2);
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
    const quint64 last = qMin(m_pageCount, m_position + count);
    double* times = m_time->values.data();
    double* temperatures = m_temperatureSignal->values.data();
    double* pressures = m_pressureSignal->values.data();
    double* steps = m_cycloItem->values.data();
    double* batteries = m_battery->values.data();
    int n = m_samples;
    for (; m_position < last; ++m_position, m_byteOffset += PageSize) {
        const auto* page = reinterpret_cast<const quint8*>(m_payload.constData()) + m_byteOffset;
        const quint8 samples = page[CountOffset];
        const bool intact = Crc16::checksum(reinterpret_cast<const char*>(page), CrcOffset)
            == qFromLittleEndian<quint16>(page + CrcOffset);
        if (!intact || samples > MaxSamplesPerPage) {
            ++m_skippedPages;
            // Erased flash after the recording (a read takes a whole last
            // block) held nothing: it is no damage.
            if (std::all_of(page, page + PageSize, [](quint8 byte) { return byte == 0xFF; })) {
                ++m_erasedPages;
                continue;
            }
            // What the page says it held; a count beyond a page is itself damage.
            m_missingSamples += qMin<quint64>(samples, MaxSamplesPerPage);
            continue;
        }
        if (samples == 0)
            continue;
        const quint32 firstTime = qFromLittleEndian<quint32>(page + FirstTimeOffset);
        const quint32 span = qFromLittleEndian<quint32>(page + LastTimeOffset) - firstTime;
        // The gauge spreads the page's span over its samples; 64 bits
        // because the rounded step plus a garbage span can pass 32 bits.
        const quint64 period = samples < 2 ? 0 : (quint64(std::round(double(span) / (samples - 1))) + span) / samples;
        const quint8 step = page[StepOffset];
        const double averaging = m_averaging[step];
        const double battery = qFromLittleEndian<quint16>(page + BatteryOffset);
        for (quint32 i = 0; i < samples; ++i, ++n) {
            const quint32 time = quint32(firstTime + i * period);
            const quint8* sample = page + SamplesOffset + i * SampleSize;
            times[n] = double(qint64(time) + m_constants.timeBase);
            temperatures[n] = qFromLittleEndian<quint32>(sample) / averaging;
            pressures[n] = qFromLittleEndian<quint32>(sample + 4) / averaging;
            steps[n] = step;
            batteries[n] = battery;
        }
    }
    m_samples = n;
    if (m_position == m_pageCount)
        finishParsing();
}

void TuvoVersion::finishParsing()
{
    for (LogChannel* channel :
         {m_time.get(), m_temperatureSignal.get(), m_pressureSignal.get(), m_cycloItem.get(), m_battery.get()}) {
        if (channel && channel->values.size() != m_samples)
            channel->values.resize(m_samples);
        if (channel)
            channel->recalcRange();
    }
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
    const int first = int(m_position);
    const int total = int(qMin(m_pageCount, m_position + count)) - first;
    const double* temperatures = m_temperatureSignal->values.constData() + first;
    const double* pressures = m_pressureSignal->values.constData() + first;
    double* celsius = m_temperature->values.data() + first;
    double* megapascals = m_pressure->values.data() + first;
    double frequencies[PolynomialEvaluator::Block];
    for (int done = 0; done < total; done += PolynomialEvaluator::Block) {
        const int n = qMin(PolynomialEvaluator::Block, total - done);
        for (int i = 0; i < n; ++i)
            frequencies[i] = m_frequency.frequency(pressures[done + i]);
        const double* temperatureArguments[] = {temperatures + done};
        m_temperatureEvaluator.evaluate(temperatureArguments, celsius + done, n);
        const double* pressureArguments[] = {temperatures + done, frequencies};
        m_pressureEvaluator.evaluate(pressureArguments, megapascals + done, n);
    }
    m_position += quint64(total);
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
    // Sized up front: samples left unconverted read 0, so every channel of
    // the log keeps the length of the time channel.
    for (LogChannel* channel : {m_temperature.get(), m_pressure.get()}) {
        channel->visible = true;
        presize(channel, samples);
    }
    m_pageCount = quint64(samples);
    m_position = 0;
}

void TuvoVersion::finishResults()
{
    for (LogChannel* channel : {m_temperature.get(), m_pressure.get()}) {
        if (channel)
            channel->recalcRange();
    }
}

QList<LogChannel*> TuvoVersion::takeChannels()
{
    if (m_time && m_time->values.size() != m_samples)
        finishParsing();
    QList<LogChannel*> channels;
    for (std::unique_ptr<LogChannel>* channel :
         {&m_time, &m_temperatureSignal, &m_pressureSignal, &m_cycloItem, &m_battery, &m_temperature, &m_pressure}) {
        if (*channel)
            channels.append(channel->release());
    }
    m_payload.clear();
    m_pageCount = 0;
    m_position = 0;
    m_byteOffset = 0;
    return channels;
}
