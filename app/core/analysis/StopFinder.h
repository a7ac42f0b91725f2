#pragma once

#include "analysis/SurveyStop.h"

#include <QVector>

#include <limits>

class LogSeries;

// Finds where a gauge stood still in a log. A gauge moving through liquid at
// 10 to 60 m/min sees its pressure change by 100 to 600 kPa/min, and still
// 20 kPa/min crawling at 10 m/min through gas; a gauge standing still drifts
// by well under 1 kPa/min. So a sample is steady when the least-squares
// slope of the pressure over a window centred on it is below
// PressureRate: a stop is a run of steady samples, widened by half a window
// at each end (the windows of its first and last samples still reach into
// the travel), that lasts at least the minimum stop time.
//
// Temperature follows a stop slowly: the sensor takes minutes to reach the
// fluid's temperature. A stop therefore starts where the pressure is
// steady, and it is counted only when the temperature has settled within
// it: the least-squares slope of the temperature over the stop's settled
// part is below TemperatureRate. The settled part is the last share
// SettledShare of the stop, at least SettledMinimumSeconds, but without
// the last half window, where the gauge may already have begun to move
// again. The stop's pressure and temperature are the means over that part.
// A log without temperature has its stops found by the pressure alone.
class StopFinder
{
public:
    // 2 kPa/min: above a standing gauge's drift, ten times below the
    // slowest travel through gas.
    static constexpr double PressureRate = 2000.0 / 60.0;
    // 0.1 degC/min: a tenth of what a gauge moving past the geothermal
    // gradient sees.
    static constexpr double TemperatureRate = 0.1 / 60.0;
    // The window over which a sample's slope is taken: a minute, or four
    // sample intervals (the median one) when the gauge samples more slowly
    // than every 15 s.
    static constexpr double WindowSeconds = 60.0;
    static constexpr int WindowIntervals = 4;
    static constexpr double SettledShare = 0.2;
    static constexpr double SettledMinimumSeconds = 60.0;
    static constexpr double DefaultMinimumSeconds = 300.0;

    void setMinimumSeconds(double seconds) { m_minimumSeconds = seconds; }
    double minimumSeconds() const { return m_minimumSeconds; }
    // Only the samples from from to to (inclusive) are looked at.
    void setRange(double from, double to);

    // The stops in time order.
    QVector<SurveyStop> find(const LogSeries& series) const;

private:
    double m_minimumSeconds = DefaultMinimumSeconds;
    double m_from = -std::numeric_limits<double>::infinity();
    double m_to = std::numeric_limits<double>::infinity();
};
