/*
 * Splits a day count into 400-year eras and counts years from 1 March, so that a leap day falls
 * last.
 */
#include "text/CivilDate.h"

void CivilDate::fromDays(qint64 days, int& year, int& month, int& day)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Index 0 is March: day count 0 gives index 10, January, and the year moves from 1969 to 1970.
    month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = int(qint64(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}
