#pragma once

#include "jobs/DumpJob.h"
#include "jobs/EraseJob.h"
#include "jobs/IJobManager.h"
#include "jobs/ReadJob.h"
#include "jobs/StartJob.h"

#include <QMap>
#include <QPointer>
#include <QSet>

class IDevice;
class IToolManager;

// Drives the current job with the answers of its gauges, which reach it from
// the tool manager (deviceUpdate, deviceRemove) and from the devices
// themselves (progress, closeProgress, timeOut). The gauges are those of the
// tool manager in appContext when a job is requested.
class DeviceJobManager : public IJobManager
{
    Q_OBJECT
public:
    explicit DeviceJobManager(QObject* parent = nullptr);
    ~DeviceJobManager() override;

    void startWork(const Cyclograms& cyclograms) override;
    void readData(const QList<IDeviceId>& ids, const QString& folder) override;
    void eraseMemory(const QList<IDeviceId>& ids) override;
    void dumpMemory(const QList<IDeviceId>& ids, const QString& folder) override;
    bool isBusy() const override;
    bool cancel() override;

    // The job being driven; null when idle.
    const IJobState* currentJob() const { return m_current; }

public slots:
    void onDeviceUpdate(IDeviceId id);
    void onDeviceRemove(IDeviceId id);
    void onValueProgress(IDeviceId id, uint32_t value);
    void onCloseProgress(IDeviceId id);
    void onTimeOut(QString interfaceName);

private:
    template <typename Prepare>
    void begin(IJobState& job, const QList<IDeviceId>& ids, const QString& title, Prepare prepare);
    // After every event: a complete step moves on from a queued call, once
    // the answers that arrive together with the last one are in.
    void review();
    void advance(int generation);
    void endJob();
    void detach();
    void tellResume(IDeviceId id);

    IJobState* m_current = nullptr;
    StartJob m_startJob;
    ReadJob m_readJob;
    EraseJob m_eraseJob;
    DumpJob m_dumpJob;
    int m_lastProgress = 0;

    IToolManager* m_tools = nullptr;
    QMap<IDeviceId, QPointer<IDevice>> m_gauges;
    // Tells a queued advance of an earlier job from one of the current job.
    int m_generation = 0;
    bool m_advancePending = false;
    // Gauges of the current read whose resume has been told or ruled out.
    QSet<IDeviceId> m_resumeTold;
};
