/*
 * Splits a log into draw-downs and build-ups in two passes. The first walks the pressure and
 * records turning points, ignoring reversals no larger than a share of the range; the second
 * classes the leg between each pair of neighbouring turns. A build-up depends on the period
 * appended last, so the legs must be taken in time order. No pressure channel, fewer than three
 * samples or a flat pressure gives an empty list.
 */
#include "analysis/PeriodFinder.h"

#include "analysis/PeriodDiagnostics.h"
#include "model/LogColumn.h"

namespace {

struct Turn
{
    int index;
    bool low;
};

} // namespace

QVector<Period> PeriodFinder::find(const IDataLog& log)
{
    QVector<Period> periods;
    double pascals = 1.0;
    const int channel = PeriodDiagnostics::pressureChannel(log, &pascals);
    const int n = log.size();
    if (channel < 0 || n < 3)
        return periods;
    const LogColumn time(log, log.timeChannel());
    const LogColumn pressure(log, channel);
    const double swing = SwingShare * (log.maximum(channel) - log.minimum(channel));
    // Negated so that a swing that is not a number is refused along with a flat log.
    if (!(swing > 0.0))
        return periods;

    // Turning points with hysteresis: the extreme so far becomes a turn once
    // the pressure has moved away from it by more than swing.
    QVector<Turn> turns;
    int high = 0;
    int low = 0;
    int extreme = 0;
    int direction = 0;
    for (int i = 1; i < n; ++i) {
        const double p = pressure.at(i);
        if (direction == 0) {
            if (p > pressure.at(high))
                high = i;
            if (p < pressure.at(low))
                low = i;
            if (pressure.at(high) - pressure.at(low) > swing) {
                // The later extreme tells the direction: a low at sample 3 and a high at sample 9
                // mean a rise, and sample 3 becomes the first turn.
                direction = high > low ? 1 : -1;
                turns.append({direction > 0 ? low : high, direction > 0});
                extreme = direction > 0 ? high : low;
            }
        } else if (direction > 0) {
            // The last sample at the highest pressure: the moment before it falls.
            if (p >= pressure.at(extreme)) {
                extreme = i;
            } else if (pressure.at(extreme) - p > swing) {
                turns.append({extreme, false});
                direction = -1;
                extreme = i;
            }
        } else if (p <= pressure.at(extreme)) {
            // Equal pressures move the extreme on, so a flat bottom ends at its last sample.
            extreme = i;
        } else if (p - pressure.at(extreme) > swing) {
            turns.append({extreme, true});
            direction = 1;
            extreme = i;
        }
    }
    // The last sample closes the leg still in progress.
    turns.append({n - 1, direction < 0});

    for (int k = 0; k + 1 < turns.size(); ++k) {
        const Turn& from = turns.at(k);
        const Turn& to = turns.at(k + 1);
        const double start = time.at(from.index);
        const double end = time.at(to.index);
        if (!from.low) {
            // A fall: a draw-down when it lasts.
            if (end - start >= MinimumDrawDownSeconds)
                periods.append({Period::Kind::DrawDown, start, end});
        } else if (!periods.isEmpty() && periods.last().kind == Period::Kind::DrawDown && periods.last().end == start) {
            periods.append({Period::Kind::BuildUp, start, end});
        }
    }
    return periods;
}
