#pragma once

#include "model/IDataLog.h"

// The pressure of one log minus the pressure of a reference log on the
// first log's sample times, where both logs have samples: the reference is
// interpolated linearly between its two samples around each time. Each log
// may be shifted in time (its clock correction) first. The result is a log
// of a time channel and one visible channel in the unit of the log; null
// when the two do not overlap or either has no pressure.
class PressureDifference
{
public:
    static DataLogPtr of(const IDataLog& log, double shift, const IDataLog& reference, double referenceShift);
    // The key of the visible channel named as pressure; -1 when there is none.
    static int pressureKey(const IDataLog& log);
};
