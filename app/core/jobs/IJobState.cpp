/*
 * Keeps the books of a job that asks several gauges at once. prepareGauges() and begin() set it
 * up; then each advance() either ends the job or calls nextStep(), which issues requests through
 * ask(). Answers, time-outs and removals update m_stepDone and m_doneCount, which must agree for
 * stepComplete() to be right. Results are written through record(), which keeps the first one for
 * each gauge, and report() gathers them at the end. A failure or a cancel only sets a flag that
 * the next advance() acts on.
 */
#include "jobs/IJobState.h"

#include "gauges/IToolManager.h"
#include "jobs/CopyEnding.h"
#include "model/DiagLog.h"
#include "model/IDevice.h"
#include "model/IDeviceExtension.h"
#include "model/WorkState.h"

IJobState::IJobState(JobReport::Job kind)
    : m_kind(kind)
{
}

IJobState::~IJobState() = default;

void IJobState::prepareGauges(const QList<IDeviceId>& ids)
{
    // A job object is used again for later jobs, so whatever the last run left is cleared; the
    // tool manager stays set.
    m_running = false;
    m_devices.clear();
    m_stepDone.clear();
    m_doneCount = 0;
    m_deviceProgress.clear();
    m_progress = 0;
    m_requested.clear();
    m_labels.clear();
    m_ports.clear();
    m_results.clear();
    m_actions.clear();
    m_keptOfGone.clear();
    m_failed = false;
    m_cancelled = false;
    m_stops = 0;
    for (IDeviceId id : ids) {
        // A repeated id is taken once; otherwise the gauge would be asked and reported twice.
        if (m_requested.contains(id))
            continue;
        m_requested << id;
        const IDevice* gauge = device(id);
        if (!gauge) {
            // The label must be in place before record(), which copies it into the result.
            m_labels.insert(id, QStringLiteral("#%1").arg(id));
            record(id, GaugeResult::Gone, QString(), QString());
            continue;
        }
        m_labels.insert(id, GaugeResult::gaugeText(*gauge));
        // Time-outs name a port, not an id: onTimeOut() finds the gauge through this map.
        m_ports.insert(id, gauge->interfaceName());
        m_devices << id;
        m_deviceProgress.insert(id, 100);
    }
}

bool IJobState::begin()
{
    // Set even when no gauge is left, because advance() ignores a job that is not running and
    // could not end it.
    m_running = true;
    return !m_devices.isEmpty();
}

IDevice* IJobState::device(IDeviceId id) const
{
    return m_tools ? m_tools->get(id) : nullptr;
}

QList<IDeviceId> IJobState::recordingGauges() const
{
    QList<IDeviceId> recording;
    for (IDeviceId id : m_devices) {
        const IDevice* gauge = device(id);
        if (gauge && WorkState::isRecording(gauge->workState()))
            recording << id;
    }
    return recording;
}

void IJobState::stop(const QList<IDeviceId>& recording)
{
    // The count covers the whole job, not each gauge: calls one to three ask for a stop, and a
    // fourth fails the gauges still recording.
    if (m_stops >= MaxAttempts) {
        for (IDeviceId id : recording)
            fail(id, GaugeResult::NotStopped);
        finish();
        return;
    }
    ++m_stops;
    ask(recording, [](IDeviceId, IDevice* gauge) { gauge->stopWork(); });
}

void IJobState::ask(const QList<IDeviceId>& ids, const Operation& operation)
{
    m_stepDone.clear();
    m_doneCount = 0;
    m_issued = true;
    QList<QPair<IDeviceId, IDevice*>> targets;
    // askAll() passes m_devices itself, which drop() shrinks inside the loop; the copy keeps the
    // iteration valid.
    const QList<IDeviceId> wanted = ids;
    for (IDeviceId id : wanted) {
        if (!m_devices.contains(id))
            continue;
        IDevice* gauge = device(id);
        if (!gauge) {
            drop(id);
            continue;
        }
        m_stepDone.insert(id, false);
        targets.append({id, gauge});
    }
    for (const auto& target : qAsConst(targets)) {
        // An earlier call may have dropped this gauge from the step; its pointer is then no longer
        // used.
        if (!m_stepDone.contains(target.first))
            continue;
        // A gauge that failed inside an earlier call of this step ends the
        // job: the gauges not yet asked are left as they are.
        if (m_failed) {
            // Taken out of the step, since an answer to a request never sent would be awaited for
            // ever.
            m_stepDone.remove(target.first);
            continue;
        }
        operation(target.first, target.second);
    }
}

bool IJobState::markDone(IDeviceId id)
{
    const auto it = m_stepDone.find(id);
    // An id not asked in this step, or one that has already answered, changes nothing.
    if (it == m_stepDone.end() || it.value())
        return false;
    it.value() = true;
    ++m_doneCount;
    return true;
}

void IJobState::drop(IDeviceId id)
{
    m_devices.removeAll(id);
    m_deviceProgress.remove(id);
    const auto it = m_stepDone.find(id);
    if (it != m_stepDone.end()) {
        // An answer already counted leaves with its gauge: of three asked and two answered,
        // dropping an answered one leaves one of two, so the step still waits for the third.
        if (it.value())
            --m_doneCount;
        m_stepDone.erase(it);
    }
    record(id, GaugeResult::Gone, QString(), QString());
}

void IJobState::onDeviceUpdate(IDeviceId id)
{
    if (markDone(id))
        onAnswer(id);
}

void IJobState::onCloseProgress(IDeviceId id)
{
    if (markDone(id))
        onAnswer(id);
}

void IJobState::onAnswer(IDeviceId) { }

void IJobState::onSilence(IDeviceId id)
{
    fail(id, GaugeResult::NoAnswer);
}

void IJobState::onDeviceRemove(IDeviceId id, qint64 keptPages)
{
    if (!m_devices.contains(id))
        return;
    // Stored now, because describeRead() can no longer ask a gauge that is gone.
    if (keptPages > 0)
        m_keptOfGone.insert(id, keptPages);
    drop(id);
}

void IJobState::onTimeOut(const QString& interfaceName)
{
    for (IDeviceId id : qAsConst(m_devices)) {
        if (m_ports.value(id) != interfaceName)
            continue;
        // A gauge not asked in this step counts as answered by the default, so a stray time-out
        // does not fail it.
        if (m_stepDone.value(id, true))
            return;
        // Marked before the silence is handled, so a late update from the same gauge finds nothing
        // awaited.
        markDone(id);
        onSilence(id);
        return;
    }
}

void IJobState::onValueProgress(IDeviceId id, uint32_t value)
{
    if (!m_devices.contains(id) || m_deviceProgress.value(id) == value)
        return;
    m_deviceProgress.insert(id, value);
    computeProgress();
}

void IJobState::computeProgress()
{
    const int count = m_devices.size();
    if (m_deviceProgress.isEmpty() || count == 0) {
        m_progress = 0;
        return;
    }
    double sum = 0.0;
    for (uint32_t percent : qAsConst(m_deviceProgress))
        sum += percent * (1.0 / count);
    // The mean over the gauges, with the fraction cut off: 50 and 75 give 62. A gauge that has not
    // reported yet counts with its initial 100.
    m_progress = static_cast<int>(sum);
}

void IJobState::advance()
{
    if (!m_running)
        return;
    // A copy, as drop() edits m_devices. This pass also catches gauges that vanished without a
    // removal event, so nextStep() starts with known gauges only.
    const QList<IDeviceId> ids = m_devices;
    for (IDeviceId id : ids) {
        if (!device(id))
            drop(id);
    }
    // Judged before failure: after a cancel, gauges without a result are reported cancelled even
    // if another one failed. Results already recorded stand.
    if (m_cancelled) {
        for (IDeviceId id : qAsConst(m_devices))
            record(id, GaugeResult::Cancelled, QString(), QString());
        finish();
        return;
    }
    if (m_failed || m_devices.isEmpty()) {
        finish();
        return;
    }
    // ask() sets this again; after nextStep() it tells a step that is waiting from one that asked
    // nothing.
    m_issued = false;
    nextStep();
    // A step that asks no gauge would never complete.
    if (m_running && !m_issued) {
        DiagLog::plain(Q_FUNC_INFO) << " problem";
        finish();
    }
}

bool IJobState::cancel()
{
    if (!m_running || !cancellable())
        return false;
    // A second cancel also returns true but does not run cancelling() again.
    if (!m_cancelled) {
        DiagLog::plain(Q_FUNC_INFO) << " cancelled by the operator";
        m_cancelled = true;
        cancelling();
    }
    return true;
}

void IJobState::record(IDeviceId id, GaugeResult::Outcome outcome, const QString& text, const QString& fileName)
{
    // The first result stands: a gauge that was done and is then unplugged stays done.
    if (m_results.contains(id))
        return;
    GaugeResult result;
    result.deviceId = id;
    result.gauge = m_labels.value(id);
    result.outcome = outcome;
    result.text = text.isEmpty() ? GaugeResult::describe(outcome) : text;
    result.fileName = fileName;
    // A device without the extension cannot tell how its link fared.
    IDevice* gauge = device(id);
    const auto* extension = gauge ? qobject_cast<IDeviceExtension*>(gauge) : nullptr;
    if (extension && GaugeResult::isUnreliable(extension->resentShare())) {
        result.warnings << GaugeResult::unreliableLink(extension->resentShare());
        DiagLog::plain(Q_FUNC_INFO) << result.gauge << result.warnings.last();
    }
    m_results.insert(id, result);
    if (result.isFailure())
        DiagLog::plain(Q_FUNC_INFO) << result.toString();
}

void IJobState::fail(IDeviceId id, GaugeResult::Outcome outcome, const QString& text)
{
    record(id, outcome, text, QString());
    m_failed = true;
}

void IJobState::noteDone(IDeviceId id, const QString& action)
{
    QStringList& actions = m_actions[id];
    // An action repeated by a further attempt is listed once.
    if (!actions.contains(action))
        actions << action;
}

void IJobState::succeed(IDeviceId id, const QString& fileName)
{
    record(id, GaugeResult::Done, QString(), fileName);
}

// Decides by what the device reports, in this order: a file name means done, an error means the
// file was not written, and neither means that nothing was recorded.
void IJobState::settleFile(IDeviceId id)
{
    IDevice* gauge = device(id);
    if (!gauge) {
        drop(id);
        return;
    }
    // A device without the extension has no reason to give.
    const auto* extension = qobject_cast<IDeviceExtension*>(gauge);
    const QString fileName = gauge->lastFileName();
    if (!fileName.isEmpty()) {
        succeed(id, fileName);
        if (extension && !extension->lastDamage().isEmpty()) {
            // Only valid after succeed(), which makes sure the gauge has an entry to add to.
            m_results[id].warnings << extension->lastDamage();
            DiagLog::plain(Q_FUNC_INFO) << m_results[id].gauge << extension->lastDamage();
        }
        return;
    }
    // A copy that ended at a cancel ends in a time-out; one that ends here
    // was complete, and a cancel that came too late does not explain a file
    // that could not be written.
    const QString error = extension ? extension->lastError() : QString();
    if (!error.isEmpty()) {
        fail(id,
             GaugeResult::FileNotWritten,
             GaugeResult::describe(GaugeResult::FileNotWritten) + QStringLiteral(": ") + error);
        return;
    }
    record(id, GaugeResult::Empty, QString(), QString());
}

void IJobState::settleInterruptedCopy(IDeviceId id)
{
    // A device without the extension cannot be cancelled nor say more: it
    // did not answer.
    const auto* extension = qobject_cast<IDeviceExtension*>(device(id));
    // A gauge that is gone gives a null extension too, and is treated like a device without one.
    const CopyEnding ending =
        extension ? CopyEnding::of(extension->lastCopyCancelled(), extension->lastError()) : CopyEnding::of(false, {});
    fail(id, ending.outcome, ending.text);
}

void IJobState::describeRead(GaugeResult& result) const
{
    // A device without the extension tells nothing of its pages.
    const auto* extension = qobject_cast<IDeviceExtension*>(device(result.deviceId));
    // Page counts are asked of the device when the report is made, not when the gauge was settled.
    if (result.outcome == GaugeResult::Done && extension) {
        result.pages = extension->recordedPages();
        result.resumedFromPage = extension->resumedFromPage();
    } else if (result.outcome == GaugeResult::Gone) {
        result.keptPages = m_keptOfGone.value(result.deviceId);
    } else if (result.isFailure() && extension) {
        result.keptPages = extension->keptPages();
    }
}

JobReport IJobState::report() const
{
    JobReport report;
    report.job = m_kind;
    // Follows the order of the request. A gauge without a result is filled in as not done in the
    // report only; m_results stays as it is.
    for (IDeviceId id : m_requested) {
        GaugeResult result = m_results.value(id);
        if (!m_results.contains(id)) {
            result.deviceId = id;
            result.gauge = m_labels.value(id);
            result.outcome = GaugeResult::NotDone;
            result.text = GaugeResult::describe(GaugeResult::NotDone);
        }
        result.actions = m_actions.value(id);
        if (m_kind == JobReport::Read)
            describeRead(result);
        report.gauges << result;
    }
    return report;
}
