#pragma once

#include "text/TimeZoneChoice.h"

#include <QtGlobal>

// Reads the ISO 8601 date-times of a table from another gauge, one per row,
// without a QDateTime per row: "YYYY-MM-DD", then "T" or a blank,
// "hh:mm:ss" with an optional fraction, then "Z", "+hh:mm", "-hh:mm",
// "+hhmm" or nothing. A time without a zone is read in the zone given.
class IsoTimeReader
{
public:
    explicit IsoTimeReader(const TimeZoneChoice& zone);

    // False when [begin, end) (blanks around it allowed) is no such time.
    bool read(const char* begin, const char* end, double* utcSeconds);

private:
    TimeZoneChoice m_zone;
    // The zone's offset for the local hour last looked up: rows come in
    // order, so a whole file needs only a few look-ups.
    qint64 m_cachedHour = -1;
    int m_cachedOffset = 0;
};
