#pragma once

#include "text/TimeZoneChoice.h"
#include "ui/LogSource.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>

class IToolManager;
template <typename T> class QFutureWatcher;

// The files an operator opens, read one after another off the window's
// thread together with their read records, so that the menus, the gauge
// list and the jobs answer meanwhile. One run at a time: the caller waits
// for finished() before it starts another.
class FileOpening : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        // As asked.
        QStringList files;
        QList<LogSource> opened;
        // One line per file that did not open: why, or its name.
        QStringList failures;
        // Why the last file that failed did not open.
        QString lastError;
        QStringList warnings;
        bool cancelled = false;
    };

    explicit FileOpening(QObject* parent = nullptr);
    // Cancels and waits: no open outlives the tools it reads through.
    ~FileOpening() override;

    void start(IToolManager& tools, const QStringList& files, const TimeZoneChoice& zone);
    // The run stops at its next step and finishes as cancelled.
    void cancel();
    // From start() until finished() is emitted.
    bool isRunning() const;

signals:
    // The file being opened, the phase it is in and how far, in percent.
    void progress(const QString& file, const QString& title, int percent);
    void finished(const FileOpening::Result& result);

private:
    Result openAll(IToolManager& tools, const QStringList& files, const TimeZoneChoice& zone);
    void relay(const QString& file, const QString& title, int percent);

    // The opening's own thread: the opener spreads its pages over the
    // global pool's threads, and would lose one of them to itself there.
    QThreadPool m_thread;
    QFutureWatcher<Result>* m_watcher = nullptr;
    bool m_running = false;
    std::atomic_bool m_cancelled{false};
    // The phase last told, so that a percent alone can be shown with it.
    QString m_title;
};
