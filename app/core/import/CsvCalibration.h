#pragma once

#include "model/PressureFrequency.h"

#include <QString>
#include <QtGlobal>

// Calibration of raw gauge signals imported from CSV: a temperature
// polynomial, a pressure polynomial in the smoothed temperature and the
// frequency deviation of the pressure signal, and the four parameters of
// that deviation. The coefficient file holds one number a line (text after
// a comma is a comment): c0..c2, c3..c8, then the period count, divider,
// reference clock and frequency offset.
class CsvCalibration
{
public:
    static constexpr int CoefficientCount = 13;

    // Takes the coefficients of the file at path. When the file is not a
    // regular file of at most RegularFile::SmallFileBytes (thirteen numbers
    // with their comments fit many times over), cannot be read, ends before
    // the 13th number, holds a line that is not a number,
    // or a parameter that is negative or too large for a 64-bit counter,
    // nothing changes and error says why.
    bool load(const QString& path, QString* error);

    // Temperature of a temperature signal, given as a resistance ratio
    // (ratioForm) or as a plain count.
    static double signalTemperature(double signal, bool ratioForm);
    // Frequency deviation of a pressure signal; 0 for a signal of 0.
    double frequencyDeviation(double pressureSignal) const;
    // Degrees Celsius from a signal temperature.
    double temperature(double t) const;
    // Pascals from the smoothed signal temperature and the frequency deviation.
    double pressure(double smoothedT, double frequency) const;

    quint64 periodCount() const { return m_periodCount; }
    quint64 divider() const { return m_divider; }
    quint64 referenceClock() const { return m_referenceClock; }
    quint64 frequencyOffset() const { return m_frequencyOffset; }

private:
    double m_c[9] = {};
    quint64 m_periodCount = 8192;
    quint64 m_divider = 4;
    quint64 m_referenceClock = 25000000;
    quint64 m_frequencyOffset = 48000;
    // Made once per coefficient file: the import converts every row with it.
    PressureFrequency m_frequency{m_periodCount, m_divider, m_referenceClock, m_frequencyOffset};
};
