/*
 * Drives gauges from status check to recording as a state machine kept in m_step. start() checks
 * the programs and asks for status; nextStep() then judges the current step and sends the next
 * request: 1 status, 3 erase, 4 write program, 6 set clock, 7 start. Steps 4 and 6 repeat until
 * their check passes or MaxAttempts is reached, and a gauge that fails there ends the job for all.
 */
#include "jobs/StartJob.h"

#include "jobs/ProgramCheck.h"
#include "model/DiagLog.h"
#include "model/IDevice.h"
#include "model/WorkState.h"

#include <QDateTime>

StartJob::StartJob()
    : IJobState(JobReport::Start)
{
}

void StartJob::prepare(const Cyclograms& cyclograms)
{
    m_cyclograms = cyclograms;
    m_step = 0;
    // Attempts used up by an earlier run must not count against this one.
    m_cyclogramWrites = 0;
    m_clockWrites = 0;
    prepareGauges(cyclograms.keys());
}

void StartJob::start()
{
    m_step = 1;
    // One refused program is enough to stop here, before any status request or erase.
    if (!begin() || !programsValid())
        return;
    askAll([](IDeviceId, IDevice* gauge) { gauge->readStatus(); });
}

bool StartJob::programsValid()
{
    bool valid = true;
    // Carries on after a fault, so each bad program gets its own result.
    for (IDeviceId id : qAsConst(m_devices)) {
        const QString fault = ProgramCheck::fault(*device(id), m_cyclograms.value(id));
        if (!fault.isEmpty()) {
            fail(id, GaugeResult::ProgramRejected, fault);
            valid = false;
        }
    }
    return valid;
}

void StartJob::writeCyclograms()
{
    // The pointers can be dereferenced because programsValid() has already refused null programs.
    askAll([this](IDeviceId id, IDevice* gauge) { gauge->writeCyclogramma(*m_cyclograms.value(id)); });
}

void StartJob::nextStep()
{
    switch (m_step) {
    case 1: {
        const QList<IDeviceId> recording = recordingGauges();
        if (!recording.isEmpty()) {
            DiagLog::timed(Q_FUNC_INFO) << " devices is work";
            for (IDeviceId id : recording)
                fail(id, GaugeResult::Recording);
            // Step 2 has no case in the switch, so a further call would do nothing.
            m_step = 2;
            finish();
            return;
        }
        // Set before askAll(), because onAnswer() reads the step to tell what an answer means.
        m_step = 3;
        askAll([](IDeviceId, IDevice* gauge) { gauge->eraseMemory(); });
        return;
    }
    case 3:
        m_step = 4;
        DiagLog::timed(Q_FUNC_INFO) << " WriteCyclo";
        writeCyclograms();
        return;
    case 4: {
        ++m_cyclogramWrites;
        QList<IDeviceId> differing;
        for (IDeviceId id : qAsConst(m_devices)) {
            if (!device(id)->cyclogramma().isEqual(*m_cyclograms.value(id)))
                differing << id;
        }
        if (!differing.isEmpty()) {
            DiagLog::timed(Q_FUNC_INFO) << " cyclogramma is not equal";
            // The count already includes the write just compared: with a limit of 3, the third
            // mismatch fails.
            if (m_cyclogramWrites >= MaxAttempts) {
                for (IDeviceId id : qAsConst(differing))
                    fail(id, GaugeResult::CyclogramNotVerified);
                finish();
                return;
            }
            // Writes to all gauges again, not only the differing ones; the step stays 4, so the
            // next call compares afresh.
            writeCyclograms();
            return;
        }
        DiagLog::timed(Q_FUNC_INFO) << " cyclogramma is equal";
        for (IDeviceId id : qAsConst(m_devices))
            noteDone(id, GaugeResult::programWrittenText());
        m_step = 6;
        askAll([](IDeviceId, IDevice* gauge) { gauge->syncTime(); });
        return;
    }
    case 6: {
        ++m_clockWrites;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QList<IDeviceId> wrong;
        for (IDeviceId id : qAsConst(m_devices)) {
            // Fast and slow clocks are treated alike: 5 seconds off passes, 6 does not.
            if (qAbs(now - device(id)->rtcTime()) > ClockTolerance)
                wrong << id;
        }
        if (!wrong.isEmpty()) {
            DiagLog::timed(Q_FUNC_INFO) << " rtc is wrong ";
            if (m_clockWrites >= MaxAttempts) {
                for (IDeviceId id : qAsConst(wrong))
                    fail(id, GaugeResult::ClockNotVerified);
                finish();
                return;
            }
            askAll([](IDeviceId, IDevice* gauge) { gauge->syncTime(); });
            return;
        }
        DiagLog::timed(Q_FUNC_INFO) << " rtc is ok ";
        for (IDeviceId id : qAsConst(m_devices))
            noteDone(id, GaugeResult::clockSetText());
        m_step = 7;
        askAll([](IDeviceId, IDevice* gauge) { gauge->startWork(); });
        return;
    }
    case 7:
        finish();
        DiagLog::timed(Q_FUNC_INFO) << " is started";
        return;
    }
}

void StartJob::onAnswer(IDeviceId id)
{
    const IDevice* gauge = device(id);
    if (!gauge)
        return;
    // A program and a clock count as set once they read back right.
    if (m_step == 3)
        noteDone(id, GaugeResult::erasedText());
    if (m_step != 7)
        return;
    // An answer alone is not success; the gauge's work state must also say that it records.
    if (WorkState::isRecording(gauge->workState()))
        succeed(id);
    else
        fail(id, GaugeResult::NotStarted);
}
