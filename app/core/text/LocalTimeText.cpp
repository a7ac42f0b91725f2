#include "text/LocalTimeText.h"

#include "text/TwoDigits.h"

#include <cstring>

LocalTimeText::LocalTimeText(const TimeZoneChoice& zone, Layout layout)
    : m_clock(zone)
    , m_layout(layout)
{
}

char* LocalTimeText::write(char* out, double seconds)
{
    const qint64 local = m_clock.localSeconds(LocalClock::wholeSeconds(seconds));
    const qint64 second = local - m_minute;
    if (!m_haveMinute || second < 0 || second >= 60) {
        const LocalClock::Fields fields = m_clock.localFields(local);
        m_length = int(m_layout(m_text, fields) - m_text);
        m_minute = local - fields.second;
        m_haveMinute = true;
    }
    // The whole array, a copy of constant length, and then the seconds
    // over it: rewriting them in the array first made the copy wait for
    // those writes.
    std::memcpy(out, m_text, MaxLength);
    writeTwoDigits(out + m_length - 2, int(local - m_minute));
    return out + m_length;
}
