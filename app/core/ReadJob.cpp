/*
 * Reads gauge data in three steps kept in m_step: 1 asks for status, 2 stops the gauges still
 * recording, 3 reads the data files. Step 2 leads back to step 1, so reading starts only when a
 * status round finds no gauge recording. prepare() must run before each job: it sets the folder,
 * without which start() does nothing, and clears the mark that the stop times are fixed.
 */
#include "ReadJob.h"

#include "DiagLog.h"
#include "IDevice.h"

ReadJob::ReadJob()
    : IJobState(JobReport::Read)
{
}

void ReadJob::prepare(const QList<IDeviceId>& ids, const QString& folder)
{
    m_folder = folder;
    m_step = 0;
    m_stopTimesFixed = false;
    prepareGauges(ids);
}

void ReadJob::start()
{
    if (m_folder.isEmpty()) {
        DiagLog::plain(Q_FUNC_INFO) << " no folder to read into";
        return;
    }
    m_step = 1;
    if (!begin())
        return;
    for (IDeviceId id : qAsConst(m_devices))
        DiagLog::plain(Q_FUNC_INFO) << id << " start " << device(id)->interfaceName();
    askAll([](IDeviceId, IDevice* gauge) { gauge->readStatus(); });
}

void ReadJob::nextStep()
{
    switch (m_step) {
    case 1: {
        const QList<IDeviceId> recording = recordingGauges();
        if (!recording.isEmpty()) {
            DiagLog::plain(Q_FUNC_INFO) << " stop devices";
            m_step = 2;
            // Once per job: a later round must not move the stop time of a
            // gauge that stopped in the first.
            if (!m_stopTimesFixed) {
                // Covers all gauges of the job, not just the recording ones, and comes before the
                // stop command is sent.
                for (IDeviceId id : qAsConst(m_devices))
                    device(id)->fixStopTime();
                m_stopTimesFixed = true;
            }
            stop(recording);
            return;
        }
        // The step is set before the requests go out, because onAnswer() uses it to tell a data
        // answer from a status answer.
        m_step = 3;
        for (IDeviceId id : qAsConst(m_devices))
            DiagLog::plain(Q_FUNC_INFO) << id << " Read " << device(id)->interfaceName();
        askAll([this](IDeviceId, IDevice* gauge) { gauge->readData(m_folder); });
        return;
    }
    case 2:
        m_step = 1;
        askAll([](IDeviceId, IDevice* gauge) { gauge->readStatus(); });
        return;
    case 3:
        finish();
        return;
    }
}

void ReadJob::onAnswer(IDeviceId id)
{
    // Only the answers of the reading step have a file to settle.
    if (m_step == 3)
        settleFile(id);
}
