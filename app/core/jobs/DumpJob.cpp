/*
 * Supplies what a dump adds to a memory job: the target folder, the check that one was given, and
 * the request sent to each gauge.
 */
#include "jobs/DumpJob.h"

#include "model/DiagLog.h"
#include "model/DiagSignature.h"
#include "model/IDevice.h"

DumpJob::DumpJob()
    : MemoryJob(JobReport::Dump)
{
}

void DumpJob::prepare(const QList<IDeviceId>& ids, const QString& folder)
{
    m_folder = folder;
    prepareMemory(ids);
}

bool DumpJob::ready() const
{
    if (m_folder.isEmpty())
        DiagLog::plain(DiagSignature::DumpJobStart) << " no folder to dump into";
    return !m_folder.isEmpty();
}

void DumpJob::operate(IDevice* gauge)
{
    gauge->readDump(m_folder);
}
