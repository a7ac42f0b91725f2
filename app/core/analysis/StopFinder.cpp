/*
 * Finds the stops of a gauge in three stages: it marks each sample steady or not by the pressure
 * slope in a window around it, joins neighbouring steady samples into runs, and keeps the runs
 * that last long enough with a settled temperature. The slopes and means skip values that are not
 * numbers. Marks are stored relative to the first sample of the range, so an index into them is
 * shifted by first.
 */
#include "analysis/StopFinder.h"

#include "analysis/LogSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The least-squares slope of values over the samples first to last, those
// that are no number left out (another gauge's file may hold gaps); not a
// number with fewer than two distinct times. Times are taken from the
// first one's so that their squares keep their precision.
double slope(const QVector<double>& times, const QVector<double>& values, int first, int last)
{
    const double origin = times.at(first);
    int n = 0;
    double meanTime = 0.0;
    double meanValue = 0.0;
    for (int i = first; i <= last; ++i) {
        if (!std::isfinite(values.at(i)))
            continue;
        ++n;
        meanTime += times.at(i) - origin;
        meanValue += values.at(i);
    }
    if (n < 2)
        return NaN;
    meanTime /= n;
    meanValue /= n;
    double sxx = 0.0;
    double sxy = 0.0;
    for (int i = first; i <= last; ++i) {
        if (!std::isfinite(values.at(i)))
            continue;
        const double dt = times.at(i) - origin - meanTime;
        sxx += dt * dt;
        sxy += dt * (values.at(i) - meanValue);
    }
    return sxx > 0.0 ? sxy / sxx : NaN;
}

// The mean of the values that are numbers; not a number when none is.
double mean(const QVector<double>& values, int first, int last)
{
    int n = 0;
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
        if (std::isfinite(values.at(i))) {
            ++n;
            sum += values.at(i);
        }
    }
    return n > 0 ? sum / n : NaN;
}

bool below(double rate, double limit)
{
    // A slope that is not a number compares false, so a window without a usable slope does not
    // count as steady or settled.
    return std::abs(rate) < limit;
}

} // namespace

void StopFinder::setRange(double from, double to)
{
    m_from = from;
    m_to = to;
}

QVector<SurveyStop> StopFinder::find(const LogSeries& series) const
{
    const QVector<double>& times = series.times();
    const QVector<double>& pascals = series.pascals();
    const QVector<double>& celsius = series.celsius();
    const int first = series.firstAtOrAfter(m_from);
    // The last sample at or before m_to; one less than first when the range holds none.
    const int last = int(std::upper_bound(times.cbegin(), times.cend(), m_to) - times.cbegin()) - 1;
    QVector<SurveyStop> stops;
    if (last - first < 2)
        return stops;

    // With a median interval of 30 s the window is max(60, 4 * 30) = 120 s, so half is 60 s.
    const double half = std::max(WindowSeconds, WindowIntervals * LogSeries::medianInterval(times, first, last)) / 2.0;
    QVector<bool> steady(last - first + 1, false);
    int lo = first;
    int hi = first;
    for (int i = first; i <= last; ++i) {
        // Both edges only move forward as i does, so the windows are found in one sweep. At the
        // ends of the range they are cut short.
        while (times.at(lo) < times.at(i) - half)
            ++lo;
        while (hi < last && times.at(hi + 1) <= times.at(i) + half)
            ++hi;
        // At least three samples are needed, as a slope through two would follow their noise.
        steady[i - first] = hi - lo >= 2 && below(slope(times, pascals, lo, hi), PressureRate);
    }

    for (int a = first; a <= last; ++a) {
        if (!steady.at(a - first))
            continue;
        int b = a;
        while (b < last && steady.at(b + 1 - first))
            ++b;
        SurveyStop stop;
        stop.start = std::max(times.at(a) - half, times.at(first));
        stop.end = std::min(times.at(b) + half, times.at(last));
        // A stop of 600 s gives 120 s; one of 200 s would give 40 s and is raised to 60 s.
        const double settled = std::max(SettledShare * (stop.end - stop.start), SettledMinimumSeconds);
        // Counted back from the last steady sample, not from the widened end, and held inside the
        // run.
        int from = std::max(series.firstAtOrAfter(times.at(b) - settled), a);
        // One sample has no slope, so a sparsely sampled stop is judged over its whole run.
        if (from == b)
            from = a;
        const bool longEnough = stop.end - stop.start >= m_minimumSeconds && b > a;
        const bool settledTemperature = celsius.isEmpty() || below(slope(times, celsius, from, b), TemperatureRate);
        if (longEnough && settledTemperature) {
            stop.pressure = mean(pascals, from, b);
            stop.temperature = celsius.isEmpty() ? NaN : mean(celsius, from, b);
            stops << stop;
        }
        // Continues after the run, whether it was kept or not.
        a = b;
    }
    return stops;
}
