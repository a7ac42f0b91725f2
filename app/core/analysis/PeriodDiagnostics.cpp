/*
 * Turns the samples of a period into points of elapsed time, superposition time, pressure change
 * and derivative. compute finds the pressure channel, prepares the superposition from the rates,
 * locates the period by bisection and fills the points in two passes, values first and derivatives
 * second. The log's times must not decrease for the bisection to hold. thinned then picks indices
 * from the stored points and changes nothing.
 */
#include "analysis/PeriodDiagnostics.h"

#include "analysis/BourdetDerivative.h"
#include "analysis/PressureUnit.h"
#include "model/LogColumn.h"

#include <cmath>

namespace {

constexpr double SecondsPerHour = 3600.0;

} // namespace

int PeriodDiagnostics::pressureChannel(const IDataLog& log, double* pascals)
{
    // The first channel with a known pressure unit is taken. When there is none, pascals is left
    // untouched.
    for (int c = 0; c < log.count(); ++c) {
        if (c == log.timeChannel())
            continue;
        PressureUnit::Unit unit;
        QString name = log.unit(c);
        // Units written in Cyrillic are put into the Latin spelling before the look-up by name.
        if (name == QStringLiteral("МПа"))
            name = QStringLiteral("MPa");
        else if (name == QStringLiteral("Па"))
            name = QStringLiteral("Pa");
        if (PressureUnit::fromName(name, &unit)) {
            *pascals = PressureUnit::pascals(unit);
            return c;
        }
    }
    return -1;
}

bool PeriodDiagnostics::compute(const IDataLog& log, const Period& period, const RateHistory& rates, double smoothing,
                                QString* error)
{
    // Cleared before anything can fail, so a failed run leaves no points of an earlier one.
    m_points.clear();
    m_period = period;
    m_smoothing = smoothing;
    double pascals = 1.0;
    const int channel = pressureChannel(log, &pascals);
    if (channel < 0) {
        *error = tr("the log has no pressure in a unit we know");
        return false;
    }
    // Fills the superposition for this start; the loop below reads both its lnEquivalent and its
    // offset.
    if (!rates.superposition(period.start, &m_superposition, error))
        return false;
    const LogColumn time(log, log.timeChannel());
    const LogColumn pressure(log, channel);
    const int n = log.size();
    // The last sample at or before the start.
    int lo = 0;
    // Ends with lo one past the last sample at or before the start: for times 0, 10, 20, 30 and a
    // start of 20, lo is 3 and the start pressure comes from sample 2.
    int hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (time.at(mid) <= period.start)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) {
        *error = tr("no sample at or before the period's start");
        return false;
    }
    m_startPressure = pressure.at(lo - 1) * pascals;
    // Pressure rises in a build-up and falls in a draw-down; the sign makes the expected change
    // positive in both.
    const double sign = period.kind == Period::Kind::BuildUp ? 1.0 : -1.0;
    // One past the last sample at or before the end: the vectors are sized
    // once, as growing a week of samples by copies cost more than the rest.
    int last = lo;
    // Searches from lo on, so last is at least lo and the sizes reserved below are not negative.
    hi = n;
    while (last < hi) {
        const int mid = last + (hi - last) / 2;
        if (time.at(mid) <= period.end)
            last = mid + 1;
        else
            hi = mid;
    }
    m_points.reserve(last - lo);
    QVector<double> x;
    QVector<double> dp;
    x.reserve(last - lo);
    dp.reserve(last - lo);
    for (int i = lo; i < last; ++i) {
        // Samples from lo on are later than the start, so dt is above 0 and its logarithm in
        // thinned is finite.
        const double dt = (time.at(i) - period.start) / SecondsPerHour;
        const double ln = m_superposition.lnEquivalent(dt);
        const double p = pressure.at(i) * pascals;
        // The final 0.0 holds the place of the derivative, which is worked out once all the points
        // are there.
        m_points.append({dt, std::exp(ln), ln + m_superposition.offset, p, sign * (p - m_startPressure), 0.0});
        x << ln;
        dp << sign * (p - m_startPressure);
    }
    if (m_points.size() < MinimumPoints) {
        *error = tr("the period holds %1 samples after its start; at least %2 are needed")
                     .arg(m_points.size())
                     .arg(MinimumPoints);
        m_points.clear();
        return false;
    }
    // x and dp were filled in step with the points, so the same index fits all three.
    const QVector<double> derivative = BourdetDerivative::compute(x, dp, smoothing);
    for (int i = 0; i < m_points.size(); ++i)
        m_points[i].derivative = derivative.at(i);
    return true;
}

QVector<int> PeriodDiagnostics::thinned(int perCycle) const
{
    QVector<int> result;
    // Below any slice, so the first point is kept.
    double lastSlice = -HUGE_VAL;
    for (int i = 0; i < m_points.size(); ++i) {
        if (perCycle <= 0) {
            result << i;
            continue;
        }
        // Cuts each tenfold span of time into perCycle equal slices and keeps the first point in
        // each. With 200 per cycle, 1 h falls in slice 0, 1.01 h also in 0 and is left out, and
        // 1.02 h in slice 1 and is kept.
        const double slice = std::floor(std::log10(m_points.at(i).dtHours) * perCycle);
        if (slice > lastSlice) {
            result << i;
            lastSlice = slice;
        }
    }
    return result;
}
