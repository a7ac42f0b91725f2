/*
 * Turns seconds since 1970 into UTC text: the time is held to a range and rounded to milliseconds,
 * then split into days and seconds of the day, whose fields are written at fixed widths.
 */
#include "text/IsoTime.h"

#include "text/CivilDate.h"

#include <cmath>

namespace {

// Fills the field from its last digit back, so 7 at width 2 gives "07"; digits beyond the width
// are dropped.
char* digits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

} // namespace

IsoTime::Instant IsoTime::rounded(double secondsSinceEpoch)
{
    // Beyond what a gauge or a file can hold, and keeps the fields in range.
    const double clamped = std::isfinite(secondsSinceEpoch) ? qBound(First, secondsSinceEpoch, Last) : 0.0;
    const double whole = std::floor(clamped);
    Instant time;
    time.seconds = qint64(whole);
    const double fraction = clamped - whole;
    time.millis = fraction == 0.0 ? 0 : int(std::lround(fraction * 1000.0));
    // A fraction such as 0.9996 rounds to 1000, which must carry into the seconds, as the field
    // has three digits.
    if (time.millis == 1000) {
        time.millis = 0;
        ++time.seconds;
    }
    return time;
}

char* IsoTime::write(char* out, const Instant& time)
{
    qint64 days = time.seconds / 86400;
    qint64 rest = time.seconds % 86400;
    // Division truncates toward zero: -1 gives day 0, rest -1, corrected here to day -1, second
    // 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    CivilDate::fromDays(days, year, month, day);
    out = digits(out, year, 4);
    *out++ = '-';
    out = digits(out, month, 2);
    *out++ = '-';
    out = digits(out, day, 2);
    *out++ = 'T';
    const int secondOfDay = int(rest);
    out = digits(out, secondOfDay / 3600, 2);
    *out++ = ':';
    out = digits(out, secondOfDay % 3600 / 60, 2);
    *out++ = ':';
    out = digits(out, secondOfDay % 60, 2);
    if (time.millis > 0) {
        *out++ = '.';
        out = digits(out, time.millis, 3);
    }
    *out++ = 'Z';
    return out;
}

QByteArray IsoTime::format(double secondsSinceEpoch)
{
    char text[MaxLength];
    return QByteArray(text, int(write(text, secondsSinceEpoch) - text));
}
