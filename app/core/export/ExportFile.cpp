#include "export/ExportFile.h"

#include "export/ExportTarget.h"

#include <QObject>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace {

// Rows a thread formats at a time: about a MiB of text.
constexpr int BlockRows = 16384;
// More threads than this gain nothing against the disk.
constexpr int MaxThreads = 8;

// The text of one block. Each on a cache line of its own: the threads
// update their buffer's length after every field, and two lengths sharing a
// line made two threads three times slower than one.
struct alignas(64) Block
{
    TextBuffer text;
};

} // namespace

ExportFile::ExportFile(const QString& path)
    : m_file(path)
{
}

bool ExportFile::open(QString* error)
{
    // QSaveFile would write through a link, and its rename would put a
    // regular file in place of a FIFO or a device.
    const QString refused = ExportTarget::refusal(m_file.fileName(), true);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    if (!m_file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    m_failed = false;
    m_reason.clear();
    m_behind.emplace(m_file.handle());
    return true;
}

bool ExportFile::hasSamples(int samples, QString* error)
{
    if (samples > 0)
        return true;
    if (error)
        *error = QObject::tr("the log holds no samples");
    return false;
}

bool ExportFile::hasRows(const RowSelection& rows, QString* error)
{
    if (!rows.isEmpty())
        return true;
    if (error)
        *error = QObject::tr("no sample lies in the chosen time window");
    return false;
}

void ExportFile::write(TextBuffer& text)
{
    if (text.size() > 0 && !m_failed) {
        // Taken at once: QSaveFile reports a full disk as "Unknown error",
        // the system's reason is in errno only until the next call.
        errno = 0;
        if (!m_behind || m_file.write(text.data(), text.size()) != text.size())
            failed(errno);
        else
            m_behind->written(text.size());
        if (m_behind && m_behind->error() != 0)
            failed(m_behind->error());
    }
    text.clear();
}

void ExportFile::failed(int code)
{
    m_failed = true;
    if (m_reason.isEmpty())
        m_reason = code != 0 ? qt_error_string(code) : m_file.errorString();
}

void ExportFile::stop(const QString& reason)
{
    m_failed = true;
    if (m_reason.isEmpty())
        m_reason = reason;
}

void ExportFile::appendRows(int count, const RowFormatter& format, ExportProgress& progress)
{
    write(*this);
    const int threads = qBound(1, QThread::idealThreadCount(), MaxThreads);
    // Twice as many blocks as threads: while the oldest is written here, the
    // threads format the next ones, and a thread that finishes early has a
    // block to go on with.
    const int inFlight = 2 * threads;
    std::vector<Block> blocks(static_cast<size_t>(inFlight));
    std::deque<std::future<void>> running;
    // Declared after the blocks: its destructor waits for the tasks still
    // formatting into them when a write failed.
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    int written = 0;
    int next = 0;
    for (int submitted = 0; written < submitted || (next < count && !m_failed);) {
        while (next < count && !m_failed && submitted - written < inFlight) {
            const int begin = next;
            const int end = int(qMin<qint64>(count, qint64(begin) + BlockRows));
            progress.run(begin, end);
            if (progress.stopped()) {
                stop(QObject::tr("the export was cancelled"));
                break;
            }
            TextBuffer& out = blocks[size_t(submitted % inFlight)].text;
            auto task =
                std::make_shared<std::packaged_task<void()>>([&format, &out, begin, end] { format(out, begin, end); });
            running.push_back(task->get_future());
            pool.start(QRunnable::create([task] { (*task)(); }));
            next = end;
            ++submitted;
        }
        if (running.empty())
            break;
        running.front().get();
        running.pop_front();
        write(blocks[size_t(written % inFlight)].text);
        ++written;
    }
}

bool ExportFile::commit(QString* error)
{
    write(*this);
    if (m_behind) {
        m_behind->finish();
        if (m_behind->error() != 0)
            failed(m_behind->error());
    }
    errno = 0;
    if (!m_failed && !m_file.commit())
        failed(errno);
    if (m_failed) {
        if (error)
            *error = m_reason;
        m_file.cancelWriting();
        return false;
    }
    return true;
}
