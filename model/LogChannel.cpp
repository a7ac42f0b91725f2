/*
 * Names a channel and recomputes its range from the stored values.
 */
#include "model/LogChannel.h"

LogChannel::LogChannel(const QString& channelName, const QString& channelUnit)
    : name(channelName)
    , unit(channelUnit)
{
}

void LogChannel::recalcRange()
{
    // With no samples both limits keep these starting values, maximum below minimum; a NaN fails
    // both comparisons and changes neither.
    double hi = std::numeric_limits<double>::lowest();
    double lo = std::numeric_limits<double>::max();
    const int n = values.size();
    for (int i = 0; i < n; ++i) {
        const double v = values.at(i);
        if (v > hi)
            hi = v;
        if (v < lo)
            lo = v;
    }
    maximum = hi;
    minimum = lo;
}
