/*
 * Runs one gauge job at a time and passes its progress and result on as signals. The public calls
 * all go through begin(), which connects the gauges and the tool manager, prepares the job object
 * and starts it. Each later signal is handed to the current job, and those that can complete a
 * step are followed by review(), which queues advance() once the step is complete. When the job no
 * longer runs, endJob() reports it and detach() drops the connections.
 */
#include "jobs/DeviceJobManager.h"

#include "gauges/IToolManager.h"
#include "model/DiagLog.h"
#include "model/IDevice.h"
#include "model/IDeviceExtension.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"
#include "program/AppContext.h"

#include <QTimer>

namespace {

// No percentage takes this value, so the first one of a job is always emitted.
constexpr int NoProgress = 1111111;

} // namespace

DeviceJobManager::DeviceJobManager(QObject* parent)
    : IJobManager(parent)
{
}

DeviceJobManager::~DeviceJobManager() = default;

void DeviceJobManager::startWork(const Cyclograms& cyclograms)
{
    begin(m_startJob, cyclograms.keys(), trUse(InterfaceText::EraseFlash), [&] { m_startJob.prepare(cyclograms); });
}

void DeviceJobManager::readData(const QList<IDeviceId>& ids, const QString& folder)
{
    begin(m_readJob, ids, trUse(InterfaceText::ReadData), [&] { m_readJob.prepare(ids, folder); });
}

void DeviceJobManager::eraseMemory(const QList<IDeviceId>& ids)
{
    begin(m_eraseJob, ids, trUse(InterfaceText::EraseFlash), [&] { m_eraseJob.prepare(ids); });
}

void DeviceJobManager::dumpMemory(const QList<IDeviceId>& ids, const QString& folder)
{
    begin(m_dumpJob, ids, trUse(InterfaceText::ReadDumpOfMemory), [&] { m_dumpJob.prepare(ids, folder); });
}

// prepare runs only after the checks have passed, so a refused call does not touch the data of the
// running job. It runs before begin() returns, which lets the callers' lambdas capture their
// arguments by reference.
template <typename Prepare>
void DeviceJobManager::begin(IJobState& job, const QList<IDeviceId>& ids, const QString& title, Prepare prepare)
{
    if (ids.isEmpty())
        return;
    IToolManager* tools = appContext.toolManager();
    if (!tools) {
        DiagLog::plain(Q_FUNC_INFO) << " no tool manager: the job is not started";
        return;
    }
    if (isBusy()) {
        // Replacing it would leave its gauges half-way and report them silent.
        DiagLog::plain(Q_FUNC_INFO) << " refused: a job is running";
        emit jobRefused(busyText());
        return;
    }
    // A job that never began (a read without a folder) holds nothing.
    if (m_current)
        detach();
    m_tools = tools;
    emit titleProgress(title);
    for (IDeviceId id : ids) {
        IDevice* gauge = tools->get(id);
        // An id listed twice is connected once; a second connection would deliver each of its
        // signals twice.
        if (!gauge || m_gauges.contains(id))
            continue;
        connect(gauge, &IDevice::valueProgress, this, &DeviceJobManager::onValueProgress);
        connect(gauge, &IDevice::closeProgress, this, &DeviceJobManager::onCloseProgress);
        connect(gauge, &IDevice::timeOut, this, &DeviceJobManager::onTimeOut);
        m_gauges.insert(id, gauge);
    }
    m_lastProgress = NoProgress;
    m_resumeTold.clear();
    job.setToolManager(tools);
    prepare();
    // Set before start(), because the slots ignore signals while there is no current job.
    m_current = &job;
    connect(tools, &IToolManager::deviceUpdate, this, &DeviceJobManager::onDeviceUpdate);
    connect(tools, &IToolManager::deviceRemove, this, &DeviceJobManager::onDeviceRemove);
    job.start();
    // The first step may already be complete after start(), and then no later signal need come to
    // move the job on.
    review();
}

bool DeviceJobManager::isBusy() const
{
    return m_current && m_current->isRunning();
}

bool DeviceJobManager::cancel()
{
    if (!m_current || !m_current->cancel()) {
        DiagLog::plain(Q_FUNC_INFO) << " nothing to cancel";
        return false;
    }
    // Cancelling can complete the current step without any signal from a gauge.
    review();
    return true;
}

void DeviceJobManager::onValueProgress(IDeviceId id, uint32_t value)
{
    if (!m_current)
        return;
    // Comes first so that listeners learn of the resumed page before the progress that belongs to
    // it.
    tellResume(id);
    m_current->onValueProgress(id, value);
    if (m_current->progress() != m_lastProgress) {
        m_lastProgress = m_current->progress();
        // A device without the extension cannot tell how its link fares.
        double resent = 0.0;
        // The worst link counts: shares of 0.02 and 0.10 are reported as 0.10. A gauge that has
        // been deleted is a null pointer here and is skipped.
        for (const QPointer<IDevice>& gauge : qAsConst(m_gauges)) {
            if (const auto* extension = qobject_cast<IDeviceExtension*>(gauge.data()))
                resent = qMax(resent, extension->resentShare());
        }
        emit resentProgress(resent);
        emit valueProgress(static_cast<uint32_t>(m_lastProgress));
    }
}

void DeviceJobManager::tellResume(IDeviceId id)
{
    if (m_current->kind() != JobReport::Read || m_resumeTold.contains(id))
        return;
    // A device without the extension always reads from the first page. The
    // page is known once the gauge gave back the end of the kept pages; the
    // progress before that says nothing yet.
    const auto* extension = qobject_cast<IDeviceExtension*>(m_gauges.value(id).data());
    const qint64 page = extension ? extension->resumedFromPage() : 0;
    if (page <= 0)
        return;
    // Remembered for the whole job, so each gauge is announced at most once; begin() empties the
    // set.
    m_resumeTold.insert(id);
    emit readResumed(id, page);
}

void DeviceJobManager::onCloseProgress(IDeviceId id)
{
    if (!m_current)
        return;
    m_current->onCloseProgress(id);
    review();
}

void DeviceJobManager::onDeviceUpdate(IDeviceId id)
{
    if (!m_current)
        return;
    m_current->onDeviceUpdate(id);
    review();
}

void DeviceJobManager::onTimeOut(QString interfaceName)
{
    if (!m_current)
        return;
    m_current->onTimeOut(interfaceName);
    review();
}

void DeviceJobManager::onDeviceRemove(IDeviceId id)
{
    if (!m_current)
        return;
    // The device is asked while it is still at hand: its driver kept what a
    // read had copied before it announced the unplug.
    const auto* extension = qobject_cast<IDeviceExtension*>(m_gauges.value(id).data());
    m_current->onDeviceRemove(id, extension ? extension->keptPages() : 0);
    DiagLog::plain(Q_FUNC_INFO) << "begin";
    // Taken out of the map as well, so the progress loop and detach() no longer meet this gauge.
    if (IDevice* gauge = m_gauges.take(id))
        disconnect(gauge, nullptr, this, nullptr);
    DiagLog::plain(Q_FUNC_INFO) << "end";
    review();
}

// Does nothing unless the running job's step is complete. The zero timer lets the signal that
// completed the step return before the job advances, and m_advancePending keeps several signals
// from queuing several advances.
void DeviceJobManager::review()
{
    if (!m_current || m_advancePending || !m_current->isRunning() || !m_current->stepComplete())
        return;
    m_advancePending = true;
    const int generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] { advance(generation); });
}

void DeviceJobManager::advance(int generation)
{
    // detach() raises the generation, so a timer queued for an earlier job finds another number
    // and does nothing to the present one.
    if (generation != m_generation || !m_current)
        return;
    // Cleared before the job advances, so that a step completed meanwhile can queue the next
    // advance.
    m_advancePending = false;
    m_current->advance();
    if (!m_current->isRunning()) {
        endJob();
        return;
    }
    review();
}

void DeviceJobManager::endJob()
{
    // The report is taken before detach() clears m_current. Detaching comes before the signal
    // because a listener may start a new job from it, which a later detach() would tear down.
    const JobReport report = m_current->report();
    detach();
    emit jobFinished(report);
    emit closeProgress();
}

void DeviceJobManager::detach()
{
    if (m_tools)
        disconnect(m_tools, nullptr, this, nullptr);
    // Gauges are held by guarded pointers, so one deleted during the job is null here. The job
    // object itself is not touched and is prepared again at its next start.
    for (const QPointer<IDevice>& gauge : qAsConst(m_gauges)) {
        if (gauge)
            disconnect(gauge, nullptr, this, nullptr);
    }
    m_gauges.clear();
    m_current = nullptr;
    ++m_generation;
    m_advancePending = false;
}
