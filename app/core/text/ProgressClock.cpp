/*
 * Formats a duration cut to whole seconds, and estimates the time left in proportion to the
 * percent done.
 */
#include "text/ProgressClock.h"

QString ProgressClock::clock(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return seconds >= 3600 ? QStringLiteral("%1:%2:%3")
                                 .arg(seconds / 3600)
                                 .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                           : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

qint64 ProgressClock::leftMs(uint32_t percent, qint64 elapsedMs)
{
    if (percent == 0 || percent >= 100)
        return -1;
    // At 25 percent after 10000 ms, 10000 * 75 / 25 gives 30000 ms left.
    return elapsedMs * (100 - percent) / percent;
}
