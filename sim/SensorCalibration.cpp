#include "sim/SensorCalibration.h"

#include "sim/GaugeModel.h"
#include "sim/RootFinder.h"

#include <QDataStream>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Temperature: T = 20 + A (x - x0) + B (x - x0)^2, rising over every count
// a measurement can give, so it has one inverse.
constexpr double TempSlope = 1.25e-4; // degrees C per count
constexpr double TempCurve = 1.0e-11;
// Pressure, with u = f - f0 and v = x - x0:
//   P = S1 u + S2 u^2 + K1 v + K2 u v
// rising with the frequency over every count the gauge can store.
constexpr double PressSlope = 4.0e-4; // MPa per Hz
constexpr double PressCurve = 1.0e-10;
constexpr double PressTemp = -2.0e-6; // MPa per temperature count
constexpr double PressCross = 1.0e-11;

constexpr quint8 TemperatureKey = 0;
constexpr quint8 PressureKey = 1;

quint32 roundedCount(double x, quint32 maxCount)
{
    return quint32(std::clamp(std::llround(x), 1LL, qint64(maxCount)));
}

} // namespace

SensorCalibration::SensorCalibration(const GaugeModel& model, quint32 seed)
    : m_frequencyProduct(model.frequencyProduct)
    , m_frequencyOffset(model.frequencyOffset)
    , m_calibratedAt(QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC).addDays(seed % 300).toSecsSinceEpoch())
{
    const double x0 = 200000.0 + (seed % 50) * 1000.0;
    const double f0 = 900000.0 + (seed % 37) * 100.0;

    m_temperature.addTerm(20.0 - TempSlope * x0 + TempCurve * x0 * x0, {0});
    m_temperature.addTerm(TempSlope - 2 * TempCurve * x0, {1});
    m_temperature.addTerm(TempCurve, {2});

    m_pressure.addTerm(-PressSlope * f0 + PressCurve * f0 * f0 - PressTemp * x0 + PressCross * x0 * f0, {0, 0});
    m_pressure.addTerm(PressSlope - 2 * PressCurve * f0 - PressCross * x0, {0, 1});
    m_pressure.addTerm(PressCurve, {0, 2});
    m_pressure.addTerm(PressTemp - PressCross * f0, {1, 0});
    m_pressure.addTerm(PressCross, {1, 1});
}

QByteArray SensorCalibration::block(int size) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << quint8(1) << qint64(m_calibratedAt) << quint8(2);
    m_temperature.write(out, TemperatureKey);
    m_pressure.write(out, PressureKey);
    Q_ASSERT(bytes.size() <= size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

double SensorCalibration::frequency(double pressureCount) const
{
    return pressureCount == 0.0 ? 0.0 : m_frequencyProduct / pressureCount - m_frequencyOffset;
}

double SensorCalibration::temperature(double temperatureCount) const
{
    return m_temperature.value(&temperatureCount);
}

double SensorCalibration::pressure(double temperatureCount, double pressureCount) const
{
    const double arguments[2] = {temperatureCount, frequency(pressureCount)};
    return m_pressure.value(arguments);
}

SensorCalibration::Counts SensorCalibration::countsFor(double pressureMPa, double temperatureC, quint32 maxCount,
                                                       const Counts& guess, bool* exact) const
{
    const double hi = double(maxCount);
    const RootFinder::Result t =
        RootFinder::solve([&](double x) { return temperature(x) - temperatureC; }, 1.0, hi, double(guess.temperature));
    Counts counts;
    counts.temperature = roundedCount(t.x, maxCount);

    // Solved against the stored temperature count, so that the reader's
    // conversion, which only sees that count, lands on the same pressure.
    const double tCount = counts.temperature;
    const RootFinder::Result p =
        RootFinder::solve([&](double c) { return pressure(tCount, c) - pressureMPa; }, 1.0, hi, double(guess.pressure));
    counts.pressure = roundedCount(p.x, maxCount);
    *exact = t.found && p.found;
    return counts;
}
