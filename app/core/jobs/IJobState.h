#pragma once

#include "jobs/GaugeResult.h"
#include "jobs/JobReport.h"
#include "model/DeviceIds.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>

class IDevice;
class IToolManager;

// A multi-step conversation with several gauges at once. Each step asks some
// gauges for one operation; the step is complete when every gauge asked has
// answered, failed or gone. Only an answer that is awaited counts: a second
// answer to the same operation (an erase reports both closeProgress and
// deviceUpdate, a lost gauge both timeOut and deviceUpdate) finds nothing
// awaited and is ignored. The job manager moves a complete step on with
// advance(), from a queued call, so that such late answers arrive first.
class IJobState
{
public:
    virtual ~IJobState();

    virtual void start() = 0;
    virtual void onDeviceUpdate(IDeviceId id);
    // The gauge was unplugged; a read it was copying kept keptPages for the
    // next read (what the device said before it went).
    virtual void onDeviceRemove(IDeviceId id, qint64 keptPages = 0);
    virtual void onValueProgress(IDeviceId id, uint32_t value);
    virtual void onCloseProgress(IDeviceId id);
    virtual void onTimeOut(const QString& interfaceName);
    virtual void nextStep() = 0;

    bool isRunning() const { return m_running; }
    int progress() const { return m_progress; }

    // Nothing asked in the current step is still awaited.
    bool stepComplete() const { return m_doneCount == m_stepDone.size(); }
    // The job's next step; its end instead once a gauge has failed or no
    // gauge is left.
    void advance();
    JobReport report() const;

    void setToolManager(IToolManager* tools) { m_tools = tools; }
    JobReport::Job kind() const { return m_kind; }

    // Whether the operator may stop this job half-way: a copy of memory
    // can be taken again, an erase or a start left half-done cannot.
    virtual bool cancellable() const { return false; }
    // Ends the job as soon as the gauges asked in this step have answered;
    // every gauge not done by then is reported cancelled. False, and
    // nothing changed, for a job that is not cancellable or not running.
    bool cancel();

    // A cyclogram or clock that does not verify is written this many times
    // in all; a gauge that keeps recording is stopped this many times.
    static constexpr int MaxAttempts = 3;

protected:
    explicit IJobState(JobReport::Job kind);

    // Common preparation: the gauges of the job, each with progress 100.
    // A gauge the tool manager does not know is reported gone at once.
    void prepareGauges(const QList<IDeviceId>& ids);
    // Marks the job running; false when no gauge is left to ask, and the
    // job then ends at its first advance with every gauge reported gone.
    bool begin();
    // A gauge gave the awaited answer of the current step. The last step
    // settles each gauge here, so a gauge that finished is reported done
    // even when another one fails in the same step.
    virtual void onAnswer(IDeviceId id);
    // The awaited operation of a gauge ended in a time-out; by default the
    // gauge did not answer.
    virtual void onSilence(IDeviceId id);

    using Operation = std::function<void(IDeviceId id, IDevice* gauge)>;
    // Issues one operation to each of these gauges; every one is awaited
    // before the first call, since a gauge may answer inside the call.
    void ask(const QList<IDeviceId>& ids, const Operation& operation);
    void askAll(const Operation& operation) { ask(m_devices, operation); }
    // Between the steps every gauge left in the job is known to the tool manager.
    IDevice* device(IDeviceId id) const;
    QList<IDeviceId> recordingGauges() const;
    // Asks recording gauges to stop; a gauge still recording after
    // MaxAttempts stops in one job fails it instead.
    void stop(const QList<IDeviceId>& recording);

    // The gauge failed: the job issues nothing more and ends with this step.
    void fail(IDeviceId id, GaugeResult::Outcome outcome, const QString& text = QString());
    void succeed(IDeviceId id, const QString& fileName = QString());
    // Outcome of a read or dump from what the device reports about its file.
    void settleFile(IDeviceId id);
    // Outcome of a read or dump that ended in a time-out: cancelled or not
    // answered, with what the device says went wrong.
    void settleInterruptedCopy(IDeviceId id);
    void finish() { m_running = false; }
    // Something the job did to the gauge, reported with its outcome.
    void noteDone(IDeviceId id, const QString& action);
    // What a job does at once when cancelled, beyond waiting for the step.
    virtual void cancelling() { }

    bool m_running = false;
    QList<IDeviceId> m_devices;
    QMap<IDeviceId, bool> m_stepDone;
    int m_doneCount = 0;
    QMap<IDeviceId, uint32_t> m_deviceProgress;
    int m_progress = 0;

private:
    // False when no answer of that gauge was awaited.
    bool markDone(IDeviceId id);
    void drop(IDeviceId id);
    void record(IDeviceId id, GaugeResult::Outcome outcome, const QString& text, const QString& fileName);
    void computeProgress();
    void describeRead(GaugeResult& result) const;

    JobReport::Job m_kind;
    IToolManager* m_tools = nullptr;
    QList<IDeviceId> m_requested;
    QMap<IDeviceId, QString> m_labels;
    QMap<IDeviceId, QString> m_ports;
    QMap<IDeviceId, GaugeResult> m_results;
    QMap<IDeviceId, QStringList> m_actions;
    // Pages a read kept for the next one, of gauges already gone.
    QMap<IDeviceId, qint64> m_keptOfGone;
    bool m_failed = false;
    bool m_cancelled = false;
    bool m_issued = false;
    int m_stops = 0;
};
