#include "framework/ReplyWait.h"

#include <algorithm>
#include <cmath>

int ReplyWait::firstWait(quint8 code, int fullMs) const
{
    const ReplyTime& time = m_times[code];
    if (!m_losing || !time.known)
        return fullMs;
    // Twice the usual reply time and four deviations beyond it: a healthy
    // link that is slow, or slow now and then, stays inside it.
    const double wait = 2.0 * time.meanMs + 4.0 * time.deviationMs;
    return std::clamp(int(std::ceil(wait)), floorMs(fullMs), fullMs);
}

void ReplyWait::begin(quint8 code, int fullMs, qint64 nowMs)
{
    m_code = code;
    m_fullMs = std::max(1, fullMs);
    m_waitMs = firstWait(code, m_fullMs);
    m_transmissions = 1;
    m_firstSentMs = nowMs;
    m_sentMs = nowMs;
}

bool ReplyWait::resend(qint64 nowMs)
{
    const qint64 patienceMs = qint64(MaxTransmissions) * m_fullMs;
    if (m_transmissions >= MaxTransmissions && nowMs - m_firstSentMs >= patienceMs)
        return false;
    ++m_transmissions;
    m_losing = true;
    m_calm = 0;
    m_waitMs = std::min(m_fullMs, 2 * m_waitMs);
    m_sentMs = nowMs;
    return true;
}

void ReplyWait::answered(qint64 nowMs)
{
    const qint64 tookMs = std::max<qint64>(0, nowMs - m_sentMs);
    learn(double(tookMs));
    if (m_transmissions == 1 && ++m_calm >= CalmRequests)
        m_losing = false;
    // A late reply to an earlier sending can make this one look quick: the
    // wait learned for the command bounds the quiet from below.
    const qint64 quietMs = std::max<qint64>(2 * tookMs, firstWait(m_code, m_fullMs));
    m_settleMs = int(std::clamp<qint64>(quietMs, floorMs(m_fullMs), m_fullMs));
}

void ReplyWait::learn(double sample)
{
    ReplyTime& time = m_times[m_code];
    if (!time.known) {
        time = {true, sample, sample / 2.0};
        return;
    }
    // The weights of TCP's retransmission timer: they follow a link that
    // becomes slower within a few replies.
    time.deviationMs = 0.75 * time.deviationMs + 0.25 * std::abs(sample - time.meanMs);
    time.meanMs = 0.875 * time.meanMs + 0.125 * sample;
}
