#pragma once

#include "text/IsoTime.h"

// ISO 8601 UTC texts of sample times in order (see IsoTime): the date,
// hour and minute are written once a minute, and only the seconds (with
// any milliseconds) for each sample.
class IsoTimeText
{
public:
    // Writes the text at out, which must have room for IsoTime::MaxLength
    // characters, and returns its end.
    char* write(char* out, double secondsSinceEpoch);

private:
    // "YYYY-MM-DDThh:mm:", as long whatever the time.
    static constexpr int MinuteLength = 17;

    // The first second of the minute m_text shows; none before the first.
    qint64 m_minute = 0;
    bool m_haveMinute = false;
    char m_text[IsoTime::MaxLength] = {};
};
