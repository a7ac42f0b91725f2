/*
 * Collects bytes in m_pending and cuts whole requests off its front, taking each length from the
 * model's command table. An incomplete tail waits for the next feed, which drops it if more than
 * 200 ms have passed. Both counters survive reset.
 */
#include "sim/RequestFramer.h"

#include "sim/GaugeModel.h"

namespace {

// Well below the program's shortest reply time-out (500 ms), well above
// the gaps inside one request written at once.
constexpr qint64 GiveUpAfterMs = 200;

} // namespace

RequestFramer::RequestFramer(const GaugeModel& model)
    : m_model(model)
{
}

void RequestFramer::reset()
{
    m_pending.clear();
}

QList<QByteArray> RequestFramer::feed(const QByteArray& bytes)
{
    // The age is checked only when new bytes arrive; until then a stale fragment just stays in
    // m_pending.
    if (!m_pending.isEmpty() && m_sinceLast.isValid() && m_sinceLast.elapsed() > GiveUpAfterMs) {
        ++m_abandoned;
        m_pending.clear();
    }
    m_sinceLast.start();
    m_pending += bytes;

    QList<QByteArray> requests;
    int at = 0;
    while (at < m_pending.size()) {
        const GaugeModel::Command* command = m_model.command(quint8(m_pending.at(at)));
        if (!command) {
            ++m_skipped;
            ++at;
            continue;
        }
        if (m_pending.size() - at < command->requestLength)
            break;
        requests.append(m_pending.mid(at, command->requestLength));
        at += command->requestLength;
    }
    // Removed once, after the loop: if the command is 3 bytes long and 4 bytes are pending, one
    // request leaves and 1 byte stays.
    m_pending.remove(0, at);
    return requests;
}
