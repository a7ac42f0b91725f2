#include "jobs/MemoryJob.h"

#include "jobs/FolderCheck.h"
#include "model/IDevice.h"
#include "model/IDeviceExtension.h"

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
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        // Before any gauge is asked anything: a recording gauge keeps recording.
        const QString text = GaugeResult::describe(GaugeResult::FileNotWritten) + QStringLiteral(": ") + refused;
        for (IDeviceId id : qAsConst(m_devices))
            fail(id, GaugeResult::FileNotWritten, text);
        return;
    }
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
    else if (m_step == StopRecording)
        noteDone(id, GaugeResult::recordingStoppedText());
}

void MemoryJob::onSilence(IDeviceId id)
{
    // Only the last step's device error belongs to this job: a status read
    // or a stop leaves the previous copy's error in place.
    if (m_step == MemoryOperation)
        finalSilence(id);
    else
        IJobState::onSilence(id);
}

void MemoryJob::cancelling()
{
    if (m_step != MemoryOperation)
        return;
    // A gauge may answer inside cancel(): the awaited ones are taken first.
    QList<IDeviceId> copying;
    for (auto it = m_stepDone.cbegin(); it != m_stepDone.cend(); ++it) {
        if (!it.value())
            copying << it.key();
    }
    for (IDeviceId id : qAsConst(copying)) {
        // A device without the extension cannot stop a copy half-way: its
        // copy is waited for, and only then does the job end.
        if (auto* extension = qobject_cast<IDeviceExtension*>(device(id)))
            extension->cancel();
    }
}

QString MemoryJob::folderRefusal(const QString& folder) const
{
    qint64 bytes = 0;
    for (IDeviceId id : m_devices) {
        // A device without the extension cannot say: only writing is checked.
        if (const auto* extension = qobject_cast<IDeviceExtension*>(device(id)))
            bytes += extension->memoryFileBytes();
    }
    return FolderCheck::refusal(folder, bytes);
}
