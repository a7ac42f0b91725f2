#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

// The times beside a job's percent, as the command line and the window's
// progress dialog both show them.
class ProgressClock
{
public:
    // "m:ss", or "h:mm:ss" from an hour on.
    static QString clock(qint64 ms);
    // What is left at this percent if the rest goes as fast as the part
    // done; -1 when there is no estimate (nothing done yet, or all of it).
    static qint64 leftMs(uint32_t percent, qint64 elapsedMs);
};
