#pragma once

#include "jobs/GaugeResult.h"
#include "model/DeviceIds.h"

#include <QEventLoop>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

class IToolManager;

// Reads the status of several gauges at once and waits for each: an answer
// (deviceUpdate), no answer (timeOut) or the gauge unplugged.
class StatusQuery : public QObject
{
    Q_OBJECT
public:
    explicit StatusQuery(IToolManager& tools);

    // One result per gauge, in the order given: Done, NoAnswer or Gone.
    QList<GaugeResult> run(const QList<IDeviceId>& ids);

private:
    void settle(IDeviceId id, GaugeResult::Outcome outcome);

    IToolManager& m_tools;
    QEventLoop m_loop;
    QSet<IDeviceId> m_pending;
    QMap<IDeviceId, GaugeResult> m_results;
};
