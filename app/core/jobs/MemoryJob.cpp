#include "jobs/MemoryJob.h"

#include "model/IDevice.h"

namespace {

enum Step { Idle = 0, AskStatus = 1, StopRecording = 2, MemoryOperation = 3 };

} // namespace

MemoryJob::MemoryJob(JobReport::Job job)
    : IJobState(job)
{
}

void MemoryJob::prepareMemory(const QList<IDeviceId>& ids)
{
    m_step = Idle;
    prepareGauges(ids);
}

void MemoryJob::askStatus()
{
    m_step = AskStatus;
    askAll([](IDeviceId, IDevice* gauge) { gauge->readStatus(); });
}

void MemoryJob::start()
{
    if (!ready())
        return;
    m_step = AskStatus;
    if (!begin())
        return;
    started();
    askStatus();
}

void MemoryJob::nextStep()
{
    switch (m_step) {
    case AskStatus: {
        const QList<IDeviceId> recording = recordingGauges();
        if (!recording.isEmpty()) {
            m_step = StopRecording;
            stopping();
            stop(recording);
            return;
        }
        m_step = MemoryOperation;
        operating();
        askAll([this](IDeviceId, IDevice* gauge) { operate(gauge); });
        return;
    }
    case StopRecording:
        askStatus();
        return;
    case MemoryOperation:
        finish();
        return;
    }
}

void MemoryJob::onAnswer(IDeviceId id)
{
    if (m_step == MemoryOperation)
        finalAnswer(id);
}
