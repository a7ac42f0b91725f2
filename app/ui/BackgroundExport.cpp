/*
 * Runs one export at a time on a pool of one thread and reports its start, progress and end by
 * signals. start() resets the shared state before the worker begins; the worker leaves its reason
 * in m_error, and the handler of the watcher reads it after the worker has ended.
 */
#include "ui/BackgroundExport.h"

#include "model/DiagLog.h"

#include <QFutureWatcher>
#include <QtConcurrent>

BackgroundExport::BackgroundExport(QObject* parent)
    : QObject(parent)
    , m_watcher(new QFutureWatcher<bool>(this))
{
    qRegisterMetaType<BackgroundExport::Result>();
    m_thread.setMaxThreadCount(1);
    connect(m_watcher, &QFutureWatcher<bool>::finished, this, [this] {
        Result result = m_result;
        result.written = m_watcher->result();
        // A cancel that comes after the writing succeeded counts as written, not cancelled.
        result.cancelled = !result.written && m_cancelled;
        if (!result.written)
            result.error = m_error;
        // The state is cleared before finished() goes out, so a slot may start the next export at
        // once.
        m_running = false;
        m_result = Result();
        if (result.written)
            DiagLog::plain(Q_FUNC_INFO) << "written:" << result.path;
        else
            DiagLog::plain(Q_FUNC_INFO) << "not written:" << result.path << result.error;
        emit finished(result);
    });
}

BackgroundExport::~BackgroundExport()
{
    m_cancelled = true;
    // Disconnected first, so that no finished() leaves a dying object; the wait is needed because
    // the worker uses its members.
    m_watcher->disconnect(this);
    m_watcher->waitForFinished();
}

bool BackgroundExport::start(const QString& path, const Writing& write, const QString& remark)
{
    if (m_running)
        return false;
    m_running = true;
    m_cancelled = false;
    m_error.clear();
    m_result = Result();
    m_result.path = path;
    m_result.remark = remark;
    m_watcher->setFuture(QtConcurrent::run(&m_thread, [this, write, path] {
        const ExportProgress::Callback progressed = [this, path](int percent) {
            emit progress(path, percent);
            return !m_cancelled.load();
        };
        return write(progressed, &m_error);
    }));
    emit started(path);
    return true;
}

void BackgroundExport::cancel()
{
    if (m_running)
        m_cancelled = true;
}
