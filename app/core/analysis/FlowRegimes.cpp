/*
 * Looks for two flow regimes in the derivative of a period. radialFlow() slides a window over the
 * points with a positive derivative and reports the first flat stretch that is long enough on the
 * logarithmic time axis. storage() follows the points from the start for as long as the derivative
 * equals the pressure change. Both expect the points in time order.
 */
#include "analysis/FlowRegimes.h"

#include <cmath>
#include <deque>

namespace {

bool usable(const DiagnosticPoint& point)
{
    return std::isfinite(point.derivative) && point.derivative > 0.0;
}

} // namespace

FlowRegimes::Radial FlowRegimes::radialFlow(const QVector<DiagnosticPoint>& points)
{
    // The points with a positive derivative, in order; each window of them
    // is flat when (max - min) <= 2 * tolerance * (max + min) / 2.
    QVector<int> kept;
    for (int i = 0; i < points.size(); ++i) {
        if (usable(points.at(i)))
            kept << i;
    }
    const int n = kept.size();
    // k counts within kept, so these two helpers translate it to an index into points.
    const auto value = [&](int k) { return points.at(kept.at(k)).derivative; };
    const auto logTime = [&](int k) { return std::log10(points.at(kept.at(k)).dteHours); };
    // The halves of the mean and the doubled tolerance cancel out. Derivatives from 90 to 110
    // pass, as 20 <= 0.1 * 200; from 90 to 111 they fail, as 21 > 20.1.
    const auto flat = [](double lo, double hi) { return hi - lo <= FlatTolerance * (hi + lo); };
    // Two pointers with monotonic queues of the window's minimum and maximum.
    std::deque<int> lows;
    std::deque<int> highs;
    int end = 0;
    Radial radial;
    for (int begin = 0; begin < n; ++begin) {
        if (end < begin)
            end = begin;
        while (end < n) {
            const double v = value(end);
            const double lo = lows.empty() ? v : std::min(value(lows.front()), v);
            const double hi = highs.empty() ? v : std::max(value(highs.front()), v);
            // end stays where it is for the next begin: a flat window remains flat when its first
            // point goes, so the search never has to step back.
            if (!flat(lo, hi))
                break;
            // Earlier values that are not below v can never be the minimum again, since v stays in
            // the window longer than they do. The queue of maxima works the same way.
            while (!lows.empty() && value(lows.back()) >= v)
                lows.pop_back();
            lows.push_back(end);
            while (!highs.empty() && value(highs.back()) <= v)
                highs.pop_back();
            highs.push_back(end);
            ++end;
        }
        // [begin, end) is the longest flat stretch from begin.
        if (end - begin >= 2 && logTime(end - 1) - logTime(begin) >= MinimumCycles) {
            radial.reached = true;
            radial.fromHours = points.at(kept.at(begin)).dtHours;
            radial.toHours = points.at(kept.at(end - 1)).dtHours;
            double sum = 0.0;
            for (int k = begin; k < end; ++k)
                sum += value(k);
            radial.level = sum / (end - begin);
            return radial;
        }
        // The queues hold positions, not values, to show when the front one is the point about to
        // leave the window.
        if (!lows.empty() && lows.front() == begin)
            lows.pop_front();
        if (!highs.empty() && highs.front() == begin)
            highs.pop_front();
    }
    return radial;
}

FlowRegimes::Storage FlowRegimes::storage(const QVector<DiagnosticPoint>& points)
{
    Storage storage;
    int run = 0;
    for (const DiagnosticPoint& point : points) {
        if (!std::isfinite(point.derivative)) {
            // The first points have none; later a gap ends nothing yet.
            continue;
        }
        // While storage dominates, dp grows in proportion to time and its logarithmic derivative
        // equals dp. A dp of 100 with a derivative of 95 is off by 0.05 and counts. The test of dp
        // comes first and keeps the division away from zero.
        if (point.dp > 0.0 && std::abs(point.derivative / point.dp - 1.0) <= UnitSlopeTolerance) {
            ++run;
            storage.endHours = point.dtHours;
            continue;
        }
        // The first finite derivative off the unit slope ends the run, so a later match by chance
        // is not taken for storage.
        break;
    }
    // A run that is too short is dropped along with its end time.
    storage.seen = run >= MinimumStoragePoints;
    if (!storage.seen)
        storage.endHours = 0.0;
    return storage;
}
