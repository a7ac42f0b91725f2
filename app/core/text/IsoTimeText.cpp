/*
 * Keeps the text up to the minute and writes only the seconds for each sample, formatting afresh
 * when a time leaves that minute in either direction.
 */
#include "text/IsoTimeText.h"

#include "text/TwoDigits.h"

#include <cstring>

char* IsoTimeText::write(char* out, double secondsSinceEpoch)
{
    const IsoTime::Instant time = IsoTime::instant(secondsSinceEpoch);
    qint64 second = time.seconds - m_minute;
    if (!m_haveMinute || second < 0 || second >= 60) {
        // Before 1970 the remainder can be negative: -1 becomes second 59 of the minute starting
        // at -60.
        second = time.seconds % 60;
        if (second < 0)
            second += 60;
        m_minute = time.seconds - second;
        m_haveMinute = true;
        IsoTime::write(m_text, IsoTime::Instant{m_minute, 0});
    }
    // The whole array: a copy of constant length is a few instructions.
    std::memcpy(out, m_text, sizeof m_text);
    out = writeTwoDigits(out + MinuteLength, int(second));
    if (time.millis > 0) {
        *out++ = '.';
        *out++ = char('0' + time.millis / 100);
        out = writeTwoDigits(out, time.millis);
    }
    *out++ = 'Z';
    return out;
}
