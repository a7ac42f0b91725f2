#include "import/TuvoKX_ImportCSV.h"

#include "model/DataLog.h"
#include "model/DiagLog.h"
#include "model/LogChannel.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"
#include "model/RegularFile.h"
#include "text/DecimalNumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Rough length of a row, to reserve the channels from the file size.
constexpr qint64 BytesPerRow = 28;
// The most values a channel's vector can hold.
constexpr qint64 MaxRows = (std::numeric_limits<int>::max() - 64) / qint64(sizeof(double));
constexpr int SmoothingPasses = 9;
constexpr int SmoothingWidth = 5;
// A pressure signal below this in the tenth row marks a temperature signal
// given as a resistance ratio; at or above it, as a plain count.
constexpr double RatioFormLimit = 30000000.0;
constexpr int TemperatureDecimals = 5;
constexpr int PressureDecimals = 3;

// The time, temperature signal and pressure signal of one line: three
// TAB-separated fields, each a whole number in the C locale (blanks around
// it allowed); further fields are not read. False for anything else, which
// is then no row of the table.
bool rowFields(const char* p, const char* lineEnd, double* out)
{
    for (int i = 0; i < 3; ++i) {
        const char* fieldEnd = static_cast<const char*>(std::memchr(p, '\t', size_t(lineEnd - p)));
        if (!fieldEnd)
            fieldEnd = lineEnd;
        if (i < 2 && fieldEnd == lineEnd)
            return false;
        const char* parsed = DecimalNumber::parse(p, fieldEnd, &out[i]);
        if (!parsed)
            return false;
        while (parsed < fieldEnd && (*parsed == ' ' || *parsed == '\v' || *parsed == '\f'))
            ++parsed;
        if (parsed != fieldEnd)
            return false;
        p = fieldEnd < lineEnd ? fieldEnd + 1 : lineEnd;
    }
    return true;
}

// The end of the line that starts at p (before its CR, LF or CR LF), and
// where the next one starts.
const char* lineEndOf(const char* p, const char* end, const char** next)
{
    const char* q = p;
    while (q < end && *q != '\n' && *q != '\r')
        ++q;
    *next = q;
    if (*next < end && **next == '\r')
        ++*next;
    if (*next < end && **next == '\n' && (*next == q || *q == '\r'))
        ++*next;
    return q;
}

// A line as a message shows it: printable ASCII, the rest as '?', cut short.
QString lineText(const char* p, const char* lineEnd)
{
    QString text;
    for (; p < lineEnd && text.size() < 60; ++p)
        text += (*p >= 0x20 && *p < 0x7f) ? QLatin1Char(*p) : QLatin1Char('?');
    return text;
}

// Nine passes of a centred moving average of five values; the two values at
// each end are kept. Five values or fewer are returned as they are: there is
// no centre with two neighbours on each side to average.
QVector<double> smoothed(const QVector<double>& signal)
{
    const int n = signal.size();
    if (n <= SmoothingWidth)
        return signal;
    QVector<double> current = signal;
    QVector<double> next = signal;
    for (int pass = 0; pass < SmoothingPasses; ++pass) {
        const double* in = current.constData();
        double* out = next.data();
        for (int i = 2; i < n - 2; ++i)
            out[i] = (in[i - 2] + in[i - 1] + in[i] + in[i + 1] + in[i + 2]) / SmoothingWidth;
        current.swap(next);
    }
    return current;
}

std::unique_ptr<LogChannel> channel(const QString& name, const QString& unit, int decimals, bool visible)
{
    auto result = std::make_unique<LogChannel>(name, unit);
    result->precision = decimals;
    result->visible = visible;
    return result;
}

} // namespace

TuvoKX_ImportCSV::TuvoKX_ImportCSV(QObject* parent)
    : QObject(parent)
{
    // The progress value may cross threads or queued connections by its own name.
    qRegisterMetaType<int32_t>("int32_t");
}

QString TuvoKX_ImportCSV::coefficientPath(const QString& fileName)
{
    const QFileInfo data(fileName);
    return QDir::toNativeSeparators(data.path() + QLatin1Char('/') + data.baseName() + QStringLiteral(".coeff"));
}

bool TuvoKX_ImportCSV::readFile(const QString& fileName)
{
    m_error.clear();
    m_calibrationError.clear();
    m_warnings.clear();
    auto time = channel(LogText::Time, LogText::Sec, 0, false);
    auto temperatureSignal = channel(MeasurementText::Temperature, LogText::Signal, 0, false);
    auto pressureSignal = channel(MeasurementText::Pressure, LogText::Signal, 0, false);
    auto cycloItem = channel(LogText::CycloItem, LogText::Signal, 0, false);
    emit showProgress();
    emit titleProgress(QStringLiteral("Data read from file"));

    QFile file(fileName);
    const char* begin = nullptr;
    const char* end = nullptr;
    QByteArray content;
    if (RegularFile::open(file, MaxFileBytes, &m_error)) {
        const qint64 size = file.size();
        if (const uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
            begin = reinterpret_cast<const char*>(mapped);
            end = begin + size;
        } else {
            // Not mappable (an empty file, some network file systems):
            // read it instead, no further than a file may grow to.
            file.unsetError();
            content = file.read(MaxFileBytes);
            begin = content.constData();
            end = begin + content.size();
        }
        if (file.error() != QFileDevice::NoError) {
            // Rows of a file read only in part would pass for the whole log.
            m_error = file.errorString();
            begin = end = nullptr;
        }
    }

    const quint64 estimate = quint64((end - begin) / BytesPerRow);
    for (LogChannel* c : {time.get(), temperatureSignal.get(), pressureSignal.get(), cycloItem.get()})
        c->values.reserve(int(qMin<quint64>(estimate, MaxRows)));
    qint64 shown = -1;
    quint64 row = 0;
    qint64 lineNumber = 0;
    qint64 skipped = 0;
    QString firstBadLine;
    const char* p = begin;
    for (; p < end; ++row) {
        const char* next = nullptr;
        const char* lineEnd = lineEndOf(p, end, &next);
        ++lineNumber;
        if (lineEnd == p)
            break;
        if (qint64(row) == MaxRows) {
            m_error = tr("more than %1 rows: the rest of the file is not read").arg(MaxRows);
            break;
        }
        if (estimate > 0) {
            const qint64 percent = qint64(100 * row / estimate);
            if (percent != shown) {
                shown = percent;
                emit valueProgress(int32_t(qMin<qint64>(percent, std::numeric_limits<int32_t>::max())));
            }
        }
        double fields[3];
        if (rowFields(p, lineEnd, fields)) {
            time->append(fields[0]);
            temperatureSignal->append(fields[1]);
            pressureSignal->append(fields[2]);
            cycloItem->append(0.0);
        } else {
            if (skipped++ == 0)
                firstBadLine = tr("line %1: \"%2\"").arg(lineNumber).arg(lineText(p, lineEnd));
            --row;
        }
        p = next;
    }
    // The table ends at a blank line; what follows it is said, not dropped in silence.
    qint64 unread = 0;
    while (p < end) {
        const char* next = nullptr;
        if (lineEndOf(p, end, &next) != p)
            ++unread;
        p = next;
    }
    if (m_error.isEmpty() && skipped > 0 && time->values.isEmpty()) {
        m_error = tr("not a gauge table: %1").arg(firstBadLine);
    } else if (skipped > 0) {
        m_warnings
            << tr("lines skipped that are no rows of three numbers: %1 (the first: %2)").arg(skipped).arg(firstBadLine);
    }
    if (unread > 0)
        m_warnings
            << tr("the table ends at the blank line %1; lines after it not read: %2").arg(lineNumber).arg(unread);
    if (!m_error.isEmpty())
        DiagLog::timed(Q_FUNC_INFO) << fileName << m_error;

    std::unique_ptr<LogChannel> temperature;
    std::unique_ptr<LogChannel> pressure;
    const QString coefficients = coefficientPath(fileName);
    const QFileInfo coefficientFile(coefficients);
    bool calibrated = false;
    if (coefficientFile.exists()) {
        if (m_calibration.load(coefficients, &m_calibrationError))
            calibrated = true;
        else
            m_calibrationError = QStringLiteral("%1: %2").arg(coefficients, m_calibrationError);
        if (!m_calibrationError.isEmpty())
            DiagLog::timed(Q_FUNC_INFO) << m_calibrationError;
    }
    if (calibrated && !time->values.isEmpty()) {
        emit titleProgress(QStringLiteral("Calibrating data"));
        const ChannelValues& rawTemperature = temperatureSignal->values;
        const ChannelValues& rawPressure = pressureSignal->values;
        const int n = rawTemperature.size();
        temperature = channel(MeasurementText::Temperature, MeasurementText::Celsius, TemperatureDecimals, true);
        pressure = channel(MeasurementText::Pressure, MeasurementText::Pascal, PressureDecimals, true);
        temperature->values.resize(n);
        pressure->values.resize(n);
        const QVector<double> smooth = smoothed(rawTemperature.toDoubles());
        const bool ratioForm = rawPressure.size() > 10 && rawPressure.at(9) < RatioFormLimit;
        double* temperatureOut = temperature->values.data<double>();
        double* pressureOut = pressure->values.data<double>();
        int percentShown = -1;
        for (int i = 0; i < n; ++i) {
            const int percent = int(qint64(i) * 100 / n);
            if (percent != percentShown) {
                percentShown = percent;
                emit valueProgress(percent);
            }
            const double t = CsvCalibration::signalTemperature(rawTemperature.at(i), ratioForm);
            const double ts = CsvCalibration::signalTemperature(smooth.at(i), ratioForm);
            const double f = m_calibration.frequencyDeviation(rawPressure.at(i));
            temperatureOut[i] = m_calibration.temperature(t);
            pressureOut[i] = m_calibration.pressure(ts, f);
        }
        // The ratio form divides by (2^24 - signal): a signal at 2^24 has no
        // temperature, and its row is left out of every channel.
        LogChannel* const all[] = {time.get(),
                                   temperatureSignal.get(),
                                   pressureSignal.get(),
                                   cycloItem.get(),
                                   temperature.get(),
                                   pressure.get()};
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(temperatureOut[i]) || !std::isfinite(pressureOut[i]))
                continue;
            for (LogChannel* c : all)
                c->values.set(kept, c->values.at(i));
            ++kept;
        }
        if (kept < n) {
            for (LogChannel* c : all)
                c->values.resize(kept);
            m_warnings
                << tr("rows skipped whose temperature signal has no temperature in the ratio form: %1").arg(n - kept);
        }
        temperature->recalcRange();
        pressure->recalcRange();
    }
    if (!m_calibrationError.isEmpty())
        m_warnings << tr("coefficients not used: %1").arg(m_calibrationError);

    auto log = QSharedPointer<DataLog>::create();
    for (auto* c : {&time, &temperatureSignal, &pressureSignal, &cycloItem, &temperature, &pressure}) {
        if (*c)
            log->addChannel(log->count(), c->release());
    }
    m_log = log;
    emit closeProgress();
    return m_error.isEmpty();
}

DataLogPtr TuvoKX_ImportCSV::log() const
{
    return m_log;
}

QString TuvoKX_ImportCSV::errorString() const
{
    return m_error;
}

QStringList TuvoKX_ImportCSV::warnings() const
{
    return m_warnings;
}

QString TuvoKX_ImportCSV::calibrationError() const
{
    return m_calibrationError;
}

const CsvCalibration& TuvoKX_ImportCSV::calibration() const
{
    return m_calibration;
}
