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
// progress and, at its end, what it did with each gauge.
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

signals:
    void valueProgress(uint32_t val);
    // Before each valueProgress: the largest share of requests re-sent by
    // the links of the job's gauges (0.5: one re-send per two requests).
    void resentProgress(double share);
    void titleProgress(QString str);
    // Emitted right after jobFinished, when a job has ended.
    void closeProgress();
    void jobFinished(JobReport report);
};
