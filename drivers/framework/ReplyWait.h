#pragma once

#include <QtGlobal>

#include <array>

// How long the link waits for a reply before it sends the request again.
//
// A gauge answers an ordinary request within milliseconds, while the
// protocol's time-out covers its slowest healthy answer. Waiting the whole
// time-out for every lost reply made a link that loses one reply in three
// take minutes for a job of seconds. So once the link has lost a reply, the
// first wait follows the reply times it has shown for the request's command
// (a smoothed mean and deviation), and doubles with each re-send up to the
// full time-out; after CalmRequests answered at the first sending the link
// waits the full time-out again. A link that loses nothing is never sent to
// early, however slow it is. How long the link waits in all before it gives
// up does not change: at least the full time-out for each of
// MaxTransmissions sendings.
class ReplyWait
{
public:
    static constexpr int MaxTransmissions = 5;
    // The shortest wait is this share of the full time-out (50 ms of the
    // usual 500): a USB serial adapter and a loaded workstation add tens of
    // milliseconds to a reply now and then.
    static constexpr int FloorDivisor = 10;
    static constexpr int CalmRequests = 64;

    // A new request of this command code goes out now; fullMs is its time-out.
    void begin(quint8 code, int fullMs, qint64 nowMs);
    // How long this sending waits, from the last byte heard.
    int waitMs() const { return m_waitMs; }
    int transmissions() const { return m_transmissions; }
    // The wait ran out: true when the request is to be sent again (the
    // wait grows), false when the link has waited long enough to give up.
    bool resend(qint64 nowMs);
    // The whole reply arrived now: learns the reply time, counted from the
    // last sending. When the reply was to an earlier one, the time is short
    // of the truth; the floor keeps that from making the waits too short.
    void answered(qint64 nowMs);
    // The first wait for a request of this code and time-out.
    int firstWait(quint8 code, int fullMs) const;
    // Whether the link has lost a reply lately.
    bool losing() const { return m_losing; }
    static int floorMs(int fullMs) { return qMax(1, fullMs / FloorDivisor); }
    // After the reply to a re-sent request, how long the line has to be
    // quiet before the next request: the reply to the other sending, if it
    // comes, comes within the wait learned for the command, or twice the
    // time this one took.
    int settleMs() const { return m_settleMs; }

private:
    void learn(double sample);

    struct ReplyTime
    {
        bool known = false;
        double meanMs = 0.0;
        double deviationMs = 0.0;
    };

    std::array<ReplyTime, 256> m_times{};
    quint8 m_code = 0;
    int m_fullMs = 0;
    int m_waitMs = 0;
    int m_transmissions = 0;
    qint64 m_firstSentMs = 0;
    qint64 m_sentMs = 0;
    int m_settleMs = 0;
    bool m_losing = false;
    int m_calm = 0;
};
