#pragma once

#include "jobs/JobReport.h"
#include "model/Cyclogramma.h"
#include "model/DeviceIds.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <cstdint>

// Runs one job at a time over the gauges the operator chose and reports its
// progress and, at its end, what it did with each gauge. A request while a
// job runs is refused (jobRefused): the running job goes on.
class IJobManager : public QObject
{
    Q_OBJECT
public:
    using Cyclograms = QMap<IDeviceId, QSharedPointer<Cyclogramma>>;

    explicit IJobManager(QObject* parent = nullptr);
    ~IJobManager() override;

    virtual void startWork(const Cyclograms& cyclograms) = 0;
    virtual void readData(const QList<IDeviceId>& ids, const QString& folder) = 0;
    virtual void eraseMemory(const QList<IDeviceId>& ids) = 0;
    virtual void dumpMemory(const QList<IDeviceId>& ids, const QString& folder) = 0;
    // A job is running: every other request is refused until it ends.
    virtual bool isBusy() const = 0;
    // Stops the running read or dump once the requests on the wire are
    // answered; its report names the gauges not done as cancelled. False
    // when no job runs or the running one cannot be cancelled (erase, start).
    virtual bool cancel() = 0;

    // "A job is running on the tools: wait for its end." in the current language.
    static QString busyText();

signals:
    void valueProgress(uint32_t val);
    // Before each valueProgress: the largest share of requests re-sent by
    // the links of the job's gauges (0.5: one re-send per two requests).
    void resentProgress(double share);
    void titleProgress(QString str);
    // Emitted right after jobFinished, when a job has ended.
    void closeProgress();
    void jobFinished(JobReport report);
    // A request was not carried out, and why; no job began.
    void jobRefused(QString reason);
    // A read of that gauge continues an interrupted one from this page
    // (1-based), told once per gauge at its first progress.
    void readResumed(IDeviceId id, qint64 page);
};
