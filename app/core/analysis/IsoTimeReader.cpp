/*
 * Parses one date-time from a range of bytes into seconds since 1970 UTC, with no allocation of
 * its own. read walks a pointer through the text using small helpers that advance it, checks the
 * ranges, and counts the days by integer arithmetic. The zone suffix then decides which offset is
 * taken off. A reader keeps the last zone look-up between calls, so one object should serve a
 * whole column.
 */
#include "analysis/IsoTimeReader.h"

namespace {

constexpr qint64 SecondsPerHour = 3600;

// Takes exactly count digits and leaves p after them. On failure p may already have moved and
// value is untouched, so the callers give up at once.
bool digits(const char*& p, const char* end, int count, int* value)
{
    int result = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (p >= end || *p < '0' || *p > '9')
            return false;
        result = result * 10 + (*p - '0');
    }
    *value = result;
    return true;
}

bool expect(const char*& p, const char* end, char c)
{
    if (p >= end || *p != c)
        return false;
    ++p;
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(int year, int month, int day)
{
    // The year is counted from March, which puts the leap day at its end. For 1970-01-01: y 1969,
    // era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    const qint64 y = year - (month <= 2 ? 1 : 0);
    // Division truncates towards zero, so a negative y is shifted to round down: January of year 0
    // gives y -1, era -1, yoe 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

IsoTimeReader::IsoTimeReader(const TimeZoneChoice& zone)
    : m_zone(zone)
{
}

bool IsoTimeReader::read(const char* begin, const char* end, double* utcSeconds)
{
    while (begin < end && (*begin == ' ' || *begin == '"'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '"'))
        --end;
    const char* p = begin;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(p, end, 4, &year) || !expect(p, end, '-') || !digits(p, end, 2, &month) || !expect(p, end, '-')
        || !digits(p, end, 2, &day))
        return false;
    if (p >= end || (*p != 'T' && *p != ' '))
        return false;
    ++p;
    if (!digits(p, end, 2, &hour) || !expect(p, end, ':') || !digits(p, end, 2, &minute) || !expect(p, end, ':')
        || !digits(p, end, 2, &second))
        return false;
    // The month is tested before daysInMonth, which uses it as an index into its table. A leap
    // second (60) is refused.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return false;
    double fraction = 0.0;
    if (p < end && (*p == '.' || *p == ',')) {
        ++p;
        double scale = 0.1;
        const char* first = p;
        for (; p < end && *p >= '0' && *p <= '9'; ++p, scale /= 10)
            fraction += (*p - '0') * scale;
        // A point or comma with no digit after it is refused.
        if (p == first)
            return false;
    }
    const qint64 local = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    if (p == end) {
        const qint64 localHour = local / SecondsPerHour;
        // Rows within the same local hour share one look-up. Local 12:00 with an offset of 18000 s
        // becomes 07:00 UTC.
        if (localHour != m_cachedHour) {
            // The offset at the instant the local time names: first guessed
            // from the local time taken as UTC, then taken again there.
            m_cachedOffset = m_zone.offsetAt(local - m_zone.offsetAt(local));
            m_cachedHour = localHour;
        }
        *utcSeconds = double(local - m_cachedOffset) + fraction;
        return true;
    }
    if (*p == 'Z' && p + 1 == end) {
        *utcSeconds = double(local) + fraction;
        return true;
    }
    if (*p != '+' && *p != '-')
        return false;
    // The offset is how far local time is ahead of UTC, so it is subtracted: 12:00-03:30 is 15:30
    // UTC.
    const int sign = *p == '-' ? -1 : 1;
    ++p;
    int offsetHours = 0, offsetMinutes = 0;
    if (!digits(p, end, 2, &offsetHours))
        return false;
    if (p < end && *p == ':')
        ++p;
    if (!digits(p, end, 2, &offsetMinutes) || p != end || offsetHours > 14 || offsetMinutes > 59)
        return false;
    *utcSeconds = double(local - sign * (offsetHours * 3600 + offsetMinutes * 60)) + fraction;
    return true;
}
