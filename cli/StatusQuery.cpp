/*
 * Asks all gauges it finds for their status, then runs a nested event loop until the last one has
 * settled. The first of deviceUpdate, timeOut or deviceRemove settles a gauge; m_pending holds the
 * ids still waiting and m_results the outcome by id.
 */
#include "cli/StatusQuery.h"

#include "gauges/IToolManager.h"
#include "model/IDevice.h"

StatusQuery::StatusQuery(IToolManager& tools)
    : m_tools(tools)
{
}

QList<GaugeResult> StatusQuery::run(const QList<IDeviceId>& ids)
{
    m_pending.clear();
    m_results.clear();
    QList<IDevice*> asked;
    for (IDeviceId id : ids) {
        GaugeResult result;
        result.deviceId = id;
        IDevice* gauge = m_tools.get(id);
        if (!gauge) {
            result.gauge = QStringLiteral("#%1").arg(id);
            result.outcome = GaugeResult::Gone;
            result.text = GaugeResult::describe(GaugeResult::Gone);
            m_results.insert(id, result);
            continue;
        }
        result.gauge = GaugeResult::gaugeText(*gauge);
        m_results.insert(id, result);
        m_pending.insert(id);
        asked << gauge;
        connect(gauge, &IDevice::timeOut, this, [this, id] { settle(id, GaugeResult::NoAnswer); });
    }
    // Connected before the first readStatus(), so that an answer given inside that call is not
    // lost.
    connect(&m_tools, &IToolManager::deviceUpdate, this, [this](IDeviceId id) { settle(id, GaugeResult::Done); });
    connect(&m_tools, &IToolManager::deviceRemove, this, [this](IDeviceId id) { settle(id, GaugeResult::Gone); });
    // A gauge whose port cannot be opened answers inside the call.
    for (IDevice* gauge : qAsConst(asked))
        gauge->readStatus();
    // quit() has no effect on a loop that is not running yet, so entering it with nothing pending
    // would wait forever.
    if (!m_pending.isEmpty())
        m_loop.exec();
    disconnect(&m_tools, nullptr, this, nullptr);
    for (IDevice* gauge : qAsConst(asked))
        disconnect(gauge, nullptr, this, nullptr);

    QList<GaugeResult> results;
    // An id given twice shares one entry and appears twice in the list.
    for (IDeviceId id : ids)
        results << m_results.value(id);
    return results;
}

void StatusQuery::settle(IDeviceId id, GaugeResult::Outcome outcome)
{
    // False for an id that was not asked or has settled already, so a late timeOut cannot
    // overwrite an answer.
    if (!m_pending.remove(id))
        return;
    GaugeResult& result = m_results[id];
    result.outcome = outcome;
    result.text = GaugeResult::describe(outcome);
    if (m_pending.isEmpty())
        m_loop.quit();
}
