/*
 * Reads thirteen numbers from a text file and uses them to turn raw gauge signals into temperature
 * and pressure. For one row, signalTemperature() feeds temperature(), while pressure() takes a
 * smoothed signal temperature together with the result of frequencyDeviation(). Smoothing is left
 * to the caller.
 */
#include "import/CsvCalibration.h"

#include "model/RegularFile.h"
#include "text/DecimalNumber.h"

#include <QObject>

#include <cmath>

namespace {

// 2^64: the first value a 64-bit counter cannot hold.
constexpr double CounterLimit = 18446744073709551616.0;

} // namespace

bool CsvCalibration::load(const QString& path, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QByteArray content;
    QString refusal;
    if (!RegularFile::read(path, RegularFile::SmallFileBytes, &content, &refusal))
        return fail(refusal);
    // Values gather here and reach the members only after every check, so a failed load leaves the
    // earlier calibration whole.
    double values[CoefficientCount];
    int count = 0;
    int position = 0;
    while (count < CoefficientCount && position < content.size()) {
        int lineEnd = content.indexOf('\n', position);
        if (lineEnd < 0)
            lineEnd = content.size();
        const QByteArray line = content.mid(position, lineEnd - position);
        position = lineEnd + 1;
        const int comma = line.indexOf(',');
        const QByteArray text = (comma < 0 ? line : line.left(comma)).trimmed();
        // A blank line ends the reading, so one among the numbers makes the count too small. Lines
        // after the thirteenth number are not looked at.
        if (text.isEmpty() && comma < 0)
            break;
        double value = 0.0;
        const char* end = text.constData() + text.size();
        if (DecimalNumber::parse(text.constData(), end, &value) != end)
            return fail(QObject::tr("line %1 is not a number: \"%2\"").arg(count + 1).arg(QString::fromUtf8(text)));
        values[count++] = value;
    }
    if (count < CoefficientCount)
        return fail(QObject::tr("%1 numbers, %2 needed").arg(count).arg(CoefficientCount));
    // Checked before the casts below, because converting a negative, infinite or too large double
    // to quint64 is undefined. A fraction passes and is cut off: 4.7 becomes 4.
    for (int i = 9; i < CoefficientCount; ++i) {
        if (!std::isfinite(values[i]) || values[i] < 0.0 || values[i] >= CounterLimit)
            return fail(QObject::tr("line %1 is no 64-bit counter value: %2").arg(i + 1).arg(values[i], 0, 'g', 17));
    }
    for (int i = 0; i < 9; ++i)
        m_c[i] = values[i];
    m_periodCount = quint64(values[9]);
    m_divider = quint64(values[10]);
    m_referenceClock = quint64(values[11]);
    m_frequencyOffset = quint64(values[12]);
    // Built from the four parameters, so it must be renewed whenever they change.
    m_frequency = PressureFrequency(m_periodCount, m_divider, m_referenceClock, m_frequencyOffset);
    return true;
}

// In ratio form a signal of 8388608, half of 16777216, gives a ratio of 1 and so a result of 0. As
// a plain count, 106110 gives 2.
double CsvCalibration::signalTemperature(double signal, bool ratioForm)
{
    if (ratioForm)
        return (signal / (16777216.0 - signal) - 1.0) / 0.00375;
    return signal / 53055.0;
}

double CsvCalibration::frequencyDeviation(double pressureSignal) const
{
    return m_frequency.frequency(pressureSignal);
}

double CsvCalibration::temperature(double t) const
{
    return m_c[0] + m_c[1] * t + m_c[2] * t * t;
}

double CsvCalibration::pressure(double smoothedT, double frequency) const
{
    const double ts = smoothedT;
    const double f = frequency;
    // The factor brings the polynomial to pascals: with c3 at 2 and the other terms at 0, the
    // result is 2000000.
    return 1000000.0 * (m_c[3] + m_c[4] * ts + m_c[5] * ts * ts + m_c[6] * f + m_c[7] * f * f + m_c[8] * f * ts);
}
