/*
 * Fills in what is particular to reading in the stepwise memory job. prepare() has to supply the
 * folder before start(), since ready() turns down an empty one; the hooks then log, fix stop times
 * and pass the folder to readData().
 */
#include "jobs/ReadJob.h"

#include "model/DiagLog.h"
#include "model/DiagSignature.h"
#include "model/IDevice.h"

ReadJob::ReadJob()
    : MemoryJob(JobReport::Read)
{
}

void ReadJob::prepare(const QList<IDeviceId>& ids, const QString& folder)
{
    m_folder = folder;
    // Left true from an earlier run, this would make stopping() skip the stop times.
    m_stopTimesFixed = false;
    prepareMemory(ids);
}

bool ReadJob::ready() const
{
    if (m_folder.isEmpty())
        DiagLog::plain(DiagSignature::ReadJobStart) << " no folder to read into";
    return !m_folder.isEmpty();
}

void ReadJob::started()
{
    for (IDeviceId id : qAsConst(m_devices))
        DiagLog::plain(DiagSignature::ReadJobStart) << id << " start " << device(id)->interfaceName();
}

void ReadJob::stopping()
{
    DiagLog::plain(DiagSignature::ReadJobNextStep) << " stop devices";
    // Once per job: a later round must not move the stop time of a gauge
    // that stopped in the first.
    if (m_stopTimesFixed)
        return;
    // Goes over m_devices, not just the gauges found recording.
    for (IDeviceId id : qAsConst(m_devices))
        device(id)->fixStopTime();
    m_stopTimesFixed = true;
}

void ReadJob::operating()
{
    for (IDeviceId id : qAsConst(m_devices))
        DiagLog::plain(DiagSignature::ReadJobNextStep) << id << " Read " << device(id)->interfaceName();
}

void ReadJob::operate(IDevice* gauge)
{
    gauge->readData(m_folder);
}
