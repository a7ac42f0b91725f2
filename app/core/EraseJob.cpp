#include "EraseJob.h"

#include "IDevice.h"

EraseJob::EraseJob()
    : IJobState(JobReport::Erase)
{
}

void EraseJob::prepare(const QList<IDeviceId>& ids)
{
    m_step = 0;
    prepareGauges(ids);
}

void EraseJob::start()
{
    m_step = 1;
    if (!begin())
        return;
    askAll([](IDeviceId, IDevice* gauge) { gauge->readStatus(); });
}

void EraseJob::nextStep()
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
        askAll([](IDeviceId, IDevice* gauge) { gauge->eraseMemory(); });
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

void EraseJob::onAnswer(IDeviceId id)
{
    if (m_step == 3)
        succeed(id);
}
