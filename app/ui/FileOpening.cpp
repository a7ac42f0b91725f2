/*
 * Opens a list of files one by one on a worker thread and gathers logs, failures and warnings into
 * one result. start() queues openAll(); the opener's signals come back to this object's thread
 * through relay(), and the watcher emits finished() there at the end. The atomic m_cancelled is
 * the flag both threads share.
 */
#include "ui/FileOpening.h"

#include "import/DataFileOpener.h"
#include "import/ReadRecord.h"
#include "import/ReadRecordCheck.h"
#include "model/DiagLog.h"

#include <QDir>
#include <QFutureWatcher>
#include <QtConcurrent>

FileOpening::FileOpening(QObject* parent)
    : QObject(parent)
    , m_watcher(new QFutureWatcher<Result>(this))
{
    // The opener's percent crosses to this thread under its signal's name.
    qRegisterMetaType<uint32_t>("uint32_t");
    m_thread.setMaxThreadCount(1);
    connect(m_watcher, &QFutureWatcher<Result>::finished, this, [this] {
        // Cleared before the signal, so that a slot of finished() may call start() again at once.
        m_running = false;
        emit finished(m_watcher->result());
    });
}

FileOpening::~FileOpening()
{
    // Cancelling shortens the wait, and disconnecting keeps finished() from being emitted by an
    // object being destroyed. The wait is needed because openAll() uses this object's members.
    m_cancelled = true;
    m_watcher->disconnect(this);
    m_watcher->waitForFinished();
}

bool FileOpening::isRunning() const
{
    return m_running;
}

void FileOpening::start(IToolManager& tools, const QStringList& files, const TimeZoneChoice& zone)
{
    Q_ASSERT(!m_running);
    m_running = true;
    m_cancelled = false;
    m_title.clear();
    m_watcher->setFuture(
        QtConcurrent::run(&m_thread, [this, &tools, files, zone] { return openAll(tools, files, zone); }));
}

void FileOpening::cancel()
{
    m_cancelled = true;
}

FileOpening::Result FileOpening::openAll(IToolManager& tools, const QStringList& files, const TimeZoneChoice& zone)
{
    Result result;
    result.files = files;
    for (const QString& file : files) {
        if (m_cancelled) {
            result.cancelled = true;
            break;
        }
        DataFileOpener opener(tools);
        opener.setTimeZone(zone);
        opener.setCancelCheck([this] { return m_cancelled.load(); });
        // Told on the window's thread, queued: this object lives there.
        connect(&opener, &DataFileOpener::titleProgress, this, [this, file](const QString& title) {
            relay(file, title, 0);
        });
        connect(&opener, &DataFileOpener::valueProgress, this, [this, file](uint32_t percent) {
            relay(file, QString(), int(qMin<uint32_t>(percent, 100)));
        });
        QString error;
        const DataLogPtr log = opener.open(file, &error, &result.warnings);
        // Tested before the null log, so that a file cut short by cancel() is not listed as a
        // failure.
        if (m_cancelled) {
            result.cancelled = true;
            break;
        }
        if (!log) {
            DiagLog::plain(Q_FUNC_INFO) << "not opened:" << file << error;
            result.failures << (error.isEmpty() ? QDir::toNativeSeparators(file) : error);
            result.lastError = error;
            continue;
        }
        const ReadRecord record = ReadRecord::beside(file);
        result.opened << LogSource{file, log, record, ReadRecordCheck::of(record, file), opener.valueCheck()};
    }
    return result;
}

void FileOpening::relay(const QString& file, const QString& title, int percent)
{
    // A percent comes with an empty title and keeps the last phase: after "Pages", a 40 is told as
    // "Pages", 40.
    if (!title.isEmpty())
        m_title = title;
    emit progress(file, m_title, percent);
}
