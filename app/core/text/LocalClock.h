#pragma once

#include "text/TimeZoneChoice.h"

#include <QTimeZone>
#include <QtGlobal>

// Calendar date and time in a chosen zone (the computer's unless told) of
// instants in seconds since 1970-01-01 UTC, for exports that show millions
// of sample times. The zone's offset is asked
// once per quarter of an hour of samples (and per sample only in a quarter
// that holds a change of offset); the date once per local day.
class LocalClock
{
public:
    struct Fields
    {
        int year = 1970;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    explicit LocalClock(const TimeZoneChoice& zone = TimeZoneChoice());

    Fields fields(qint64 utcSeconds) { return localFields(localSeconds(utcSeconds)); }
    // The same in two steps: the local time as seconds since 1970-01-01
    // (the instant plus the zone's offset then), and its calendar fields.
    qint64 localSeconds(qint64 utcSeconds);
    Fields localFields(qint64 localSeconds);

    // A sample time as whole seconds, the fraction cut toward zero; a value
    // that is no time at all (not finite, or beyond any calendar we show)
    // is held to the range instead of overflowing.
    static qint64 wholeSeconds(double seconds);

private:
    int offsetAt(qint64 utcSeconds) const;

    TimeZoneChoice::Kind m_kind;
    // A zone object of this clock's own: clocks run on several threads.
    QTimeZone m_zone;

    qint64 m_block = 0;
    bool m_haveBlock = false;
    bool m_blockUniform = false;
    int m_blockOffset = 0;
    // The date of the last local day asked for: samples come in order.
    qint64 m_day = 0;
    bool m_haveDay = false;
    Fields m_date;
};
