#pragma once

#include "text/TimeZoneChoice.h"

#include <QString>

// A time that bounds a period or starts a rate, as the operator types it:
// an ISO 8601 date and time (read in the zone given when it names none), or
// hours after the log's first sample as "12.5h". A local time the zone
// skips is no time.
class PeriodTime
{
public:
    static bool parse(const QString& text, const TimeZoneChoice& zone, double firstSample, double* seconds);
};
