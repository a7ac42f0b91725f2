#pragma once

#include "text/LocalClock.h"

// The texts of sample times in a zone, in a writer's own layout (TAB's
// "dd/MM/yy hh:mm:ss", BSP's "dd-MMM-yy  hh:mm:ss"). Samples come in order,
// mostly many to a minute: the layout runs once a minute, and within it
// only the seconds are rewritten, which a layout therefore ends with.
class LocalTimeText
{
public:
    static constexpr int MaxLength = 32;
    // Writes the fields at out (at most MaxLength characters, the last two
    // the seconds) and returns the end.
    using Layout = char* (*)(char* out, const LocalClock::Fields& fields);

    LocalTimeText(const TimeZoneChoice& zone, Layout layout);

    // Writes the text of a sample time, its fraction cut (see
    // LocalClock::wholeSeconds), at out, which must have room for
    // MaxLength characters; returns the end of the text.
    char* write(char* out, double seconds);

private:
    LocalClock m_clock;
    Layout m_layout;
    // The local time of the minute m_text shows; none before the first.
    qint64 m_minute = 0;
    bool m_haveMinute = false;
    char m_text[MaxLength] = {};
    int m_length = 0;
};
