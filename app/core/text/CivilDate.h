#pragma once

#include <QtGlobal>

// The proleptic Gregorian date of a day count since 1970-01-01, without a
// QDate per value: the exports and the ISO times convert millions of them.
class CivilDate
{
public:
    static void fromDays(qint64 days, int& year, int& month, int& day);
};
