/*
 * Turns seconds since the epoch into UTC text with integer arithmetic. append() splits the value
 * into days, seconds of the day and milliseconds, and civilFromDays() makes the date from the
 * days; format() wraps append() for a single value.
 */
#include "IsoTime.h"

#include <cmath>
#include <cstdio>

namespace {

// Proleptic Gregorian date of a day count since 1970-01-01.
void civilFromDays(qint64 days, qint64& year, unsigned& month, unsigned& day)
{
    // Counts days from 0000-03-01 instead, so that a leap day is the last day of its year.
    days += 719468;
    // An era is 400 years, or 146097 days. The subtraction makes the division round down for
    // negative days.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. For 1970-01-01 dayOfYear is 306, which gives monthIndex 10,
    // day 1 and month 1; January and February belong to the next calendar year, hence the 1 added
    // to the year.
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = qint64(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

void IsoTime::append(QByteArray& out, double secondsSinceEpoch)
{
    const double whole = std::floor(secondsSinceEpoch);
    const qint64 seconds = qint64(whole);
    const int millis = int(std::lround((secondsSinceEpoch - whole) * 1000.0));
    qint64 days = seconds / 86400;
    qint64 rest = seconds % 86400;
    // The remainder of a negative number is negative in C++: -1 second gives day 0 and rest -1,
    // corrected to day -1 and 86399, which is 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    qint64 year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, year, month, day);
    char text[48];
    int length = std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02d", static_cast<long long>(year), month,
                               day, int(rest / 3600), int(rest % 3600 / 60), int(rest % 60));
    if (millis > 0 && millis < 1000)
        length += std::snprintf(text + length, sizeof text - size_t(length), ".%03d", millis);
    out.append(text, length);
    out.append('Z');
}

QByteArray IsoTime::format(double secondsSinceEpoch)
{
    QByteArray out;
    append(out, secondsSinceEpoch);
    return out;
}
