#pragma once

#include "text/TimeZoneChoice.h"

// The time zone the window plots and exports in, kept in the settings
// ("app/timezone": "local", "UTC" or an IANA name). A value that names no
// zone the system knows falls back to the computer's zone, with a log line.
class ZoneSetting
{
public:
    static TimeZoneChoice load();
    static void save(const TimeZoneChoice& zone);
};
