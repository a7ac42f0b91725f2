#include "import/TuvoKX_ImportCSV.h"

#include "model/DataLog.h"
#include "text/DecimalNumber.h"
#include "model/DiagLog.h"
#include "model/LogChannel.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// One field: the text up to the next TAB (or the end of the line); a field
// that does not begin with a number is 0.
double field(const char*& p, const char* lineEnd)
{
    const char* fieldEnd = p;
    while (fieldEnd < lineEnd && *fieldEnd != '\t' && *fieldEnd != '\r')
        ++fieldEnd;
    double value = 0.0;
    if (!DecimalNumber::parse(p, fieldEnd, &value))
        value = 0.0;
    p = fieldEnd < lineEnd && *fieldEnd == '\t' ? fieldEnd + 1 : lineEnd;
    return value;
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
    if (file.open(QIODevice::ReadOnly)) {
        const qint64 size = file.size();
        if (const uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
            begin = reinterpret_cast<const char*>(mapped);
            end = begin + size;
        } else {
            // Not mappable (a pipe, an empty file): read it instead.
            file.unsetError();
            content = file.readAll();
            begin = content.constData();
            end = begin + content.size();
        }
        if (file.error() != QFileDevice::NoError) {
            // Rows of a file read only in part would pass for the whole log.
            m_error = file.errorString();
            begin = end = nullptr;
        }
    } else {
        m_error = file.errorString();
    }

    const quint64 estimate = quint64((end - begin) / BytesPerRow);
    for (LogChannel* c : {time.get(), temperatureSignal.get(), pressureSignal.get(), cycloItem.get()})
        c->values.reserve(int(qMin<quint64>(estimate, MaxRows)));
    qint64 shown = -1;
    quint64 row = 0;
    for (const char* p = begin; p < end; ++row) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        const char* next = lineEnd < end ? lineEnd + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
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
        time->append(field(p, lineEnd));
        temperatureSignal->append(field(p, lineEnd));
        pressureSignal->append(field(p, lineEnd));
        cycloItem->append(0.0);
        p = next;
    }
    if (!m_error.isEmpty())
        DiagLog::timed(Q_FUNC_INFO) << fileName << m_error;

    std::unique_ptr<LogChannel> temperature;
    std::unique_ptr<LogChannel> pressure;
    const QString coefficients = coefficientPath(fileName);
    const QFileInfo coefficientFile(coefficients);
    bool calibrated = false;
    if (coefficientFile.exists()) {
        if (!coefficientFile.isFile())
            m_calibrationError = tr("%1 is not a file").arg(coefficients);
        else if (m_calibration.load(coefficients, &m_calibrationError))
            calibrated = true;
        else
            m_calibrationError = QStringLiteral("%1: %2").arg(coefficients, m_calibrationError);
        if (!m_calibrationError.isEmpty())
            DiagLog::timed(Q_FUNC_INFO) << m_calibrationError;
    }
    if (calibrated && !time->values.isEmpty()) {
        emit titleProgress(QStringLiteral("Calibrating data"));
        const QVector<double>& rawTemperature = temperatureSignal->values;
        const QVector<double>& rawPressure = pressureSignal->values;
        const int n = rawTemperature.size();
        temperature = channel(MeasurementText::Temperature, MeasurementText::Celsius, TemperatureDecimals, true);
        pressure = channel(MeasurementText::Pressure, MeasurementText::Pascal, PressureDecimals, true);
        temperature->values.resize(n);
        pressure->values.resize(n);
        const QVector<double> smooth = smoothed(rawTemperature);
        const bool ratioForm = rawPressure.size() > 10 && rawPressure.at(9) < RatioFormLimit;
        double* temperatureOut = temperature->values.data();
        double* pressureOut = pressure->values.data();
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
        temperature->recalcRange();
        pressure->recalcRange();
    }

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

QString TuvoKX_ImportCSV::calibrationError() const
{
    return m_calibrationError;
}

const CsvCalibration& TuvoKX_ImportCSV::calibration() const
{
    return m_calibration;
}
