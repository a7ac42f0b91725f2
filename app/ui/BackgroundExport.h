#pragma once

#include "export/ExportProgress.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>

template <typename T> class QFutureWatcher;

// An export written off the window's thread, so that the menus, the gauge
// list and the jobs answer while hundreds of MiB of text are formatted: one
// at a time, with its progress, and a cancel that leaves no file behind.
class BackgroundExport : public QObject
{
    Q_OBJECT
public:
    // What an export writes, run on the export's thread: it may only read
    // the log and its own copies of the choices. False with the reason on
    // failure.
    using Writing = std::function<bool(const ExportProgress::Callback& progress, QString* error)>;

    struct Result
    {
        QString path;
        bool written = false;
        bool cancelled = false;
        // Why the file was not written.
        QString error;
        // Given to start(), given back.
        QString remark;
    };

    explicit BackgroundExport(QObject* parent = nullptr);
    // Cancels and waits: a half-written export is thrown away, not left.
    ~BackgroundExport() override;

    // Starts writing path, unless an export is running (false, nothing
    // started). remark comes back with the result.
    bool start(const QString& path, const Writing& write, const QString& remark = QString());
    // The export stops at its next percent and finishes as cancelled.
    void cancel();
    // From start() until finished() is emitted.
    bool isRunning() const { return m_running; }
    // The file being written, while isRunning().
    QString path() const { return m_result.path; }

signals:
    // On the window's thread, from start().
    void started(const QString& path);
    // Emitted on the export's thread: connect queued, or forward at once.
    void progress(const QString& path, int percent);
    void finished(const BackgroundExport::Result& result);

private:
    // The export's own thread: the writers spread their formatting over
    // threads of their own, and the opener over the global pool's.
    QThreadPool m_thread;
    QFutureWatcher<bool>* m_watcher = nullptr;
    bool m_running = false;
    std::atomic_bool m_cancelled{false};
    Result m_result;
    QString m_error;
};

Q_DECLARE_METATYPE(BackgroundExport::Result)
