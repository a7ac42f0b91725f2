#include "model/LogChannel.h"

LogChannel::LogChannel(const QString& channelName, const QString& channelUnit)
    : name(channelName)
    , unit(channelUnit)
{
}

void LogChannel::recalcRange()
{
    double hi = std::numeric_limits<double>::lowest();
    double lo = std::numeric_limits<double>::max();
    for (double v : qAsConst(values)) {
        if (v > hi)
            hi = v;
        if (v < lo)
            lo = v;
    }
    maximum = hi;
    minimum = lo;
}
