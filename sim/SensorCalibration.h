#pragma once

#include "sim/SensorPolynomial.h"

#include <QByteArray>

class GaugeModel;

// The gauge's sensors and the calibration that describes them. The
// temperature polynomial maps the temperature count to degrees C; the
// pressure polynomial maps the temperature count and the pressure
// frequency (derived from the pressure count) to MPa. Recording runs them
// backwards: from the conditions down the well to the counts the sensors
// would give, so that converting what was recorded gives those conditions.
class SensorCalibration
{
public:
    struct Counts
    {
        quint32 temperature = 0;
        quint32 pressure = 0;
    };

    // Every gauge gets slightly different sensors, derived from its serial.
    SensorCalibration(const GaugeModel& model, quint32 seed);

    // The calibration block: version 1, date, both polynomials, big-endian,
    // zero-filled to size.
    QByteArray block(int size) const;

    // Counts of one measurement; each stays at most maxCount so that the
    // gauge's sums over an averaging run fit 32 bits. guess is the previous
    // sample's counts (or zeros).
    Counts countsFor(double pressureMPa, double temperatureC, quint32 maxCount, const Counts& guess, bool* exact) const;

    double temperature(double temperatureCount) const;
    double pressure(double temperatureCount, double pressureCount) const;

private:
    double frequency(double pressureCount) const;

    double m_frequencyProduct;
    double m_frequencyOffset;
    qint64 m_calibratedAt; // seconds since 1970 UTC
    SensorPolynomial m_temperature{1};
    SensorPolynomial m_pressure{2};
};
