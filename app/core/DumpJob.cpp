/*
 * Dumps gauge memory in three steps kept in m_step: 1 asks for status, 2 stops the gauges still
 * recording, 3 reads the dumps. prepare() must come before start(), which gives up when the folder
 * is empty.
 */
#include "DumpJob.h"

#include "DiagLog.h"
#include "IDevice.h"

DumpJob::DumpJob()
    : IJobState(JobReport::Dump)
{
}

void DumpJob::prepare(const QList<IDeviceId>& ids, const QString& folder)
{
    m_folder = folder;
    m_step = 0;
    prepareGauges(ids);
}

void DumpJob::start()
{
    if (m_folder.isEmpty()) {
        DiagLog::plain(Q_FUNC_INFO) << " no folder to dump into";
        return;
    }
    m_step = 1;
    if (!begin())
        return;
    askAll([](IDeviceId, IDevice* gauge) { gauge->readStatus(); });
}

void DumpJob::nextStep()
{
    switch (m_step) {
    case 1: {
        const QList<IDeviceId> recording = recordingGauges();
        if (!recording.isEmpty()) {
            m_step = 2;
            stop(recording);
            return;
        }
        m_step = 3;
        askAll([this](IDeviceId, IDevice* gauge) { gauge->readDump(m_folder); });
        return;
    }
    // After a stop the status is asked again, so step 3 is reached only when a status round finds
    // no gauge recording.
    case 2:
        m_step = 1;
        askAll([](IDeviceId, IDevice* gauge) { gauge->readStatus(); });
        return;
    case 3:
        finish();
        return;
    }
}

void DumpJob::onAnswer(IDeviceId id)
{
    // Answers to the status and stop rounds bring no dump file to settle.
    if (m_step == 3)
        settleFile(id);
}
