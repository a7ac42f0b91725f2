#include "export/ExportFile.h"

#include "export/ExportTarget.h"

#include <QObject>
#include <QThread>

#include <cerrno>
#include <future>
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
    if (text.size() > 0 && !m_failed && m_file.write(text.data(), text.size()) != text.size())
        failed();
    text.clear();
}

void ExportFile::failed()
{
    // Taken at once: QSaveFile reports a full disk as "Unknown error", the
    // system's reason is in errno only until the next call.
    const int code = errno;
    m_failed = true;
    if (m_reason.isEmpty())
        m_reason = code != 0 ? qt_error_string(code) : m_file.errorString();
}

void ExportFile::appendRows(int count, const RowFormatter& format, ExportProgress& progress)
{
    write(*this);
    const int threads = qBound(1, QThread::idealThreadCount(), MaxThreads);
    std::vector<Block> blocks(static_cast<size_t>(threads));
    std::vector<std::future<void>> running;
    const qint64 batchRows = qint64(BlockRows) * threads;
    for (qint64 start = 0; start < count && !m_failed; start += batchRows) {
        const int batch = int(start);
        const int batchEnd = int(qMin<qint64>(count, start + batchRows));
        for (int row = batch; row < batchEnd; ++row)
            progress.at(row);
        // Every block but the first goes to a thread of its own; the first is
        // formatted here meanwhile. Where no thread can be started, the
        // deferred block is formatted by get() below.
        running.clear();
        for (int t = 1; t < threads; ++t) {
            const qint64 begin = start + qint64(t) * BlockRows;
            if (begin >= batchEnd)
                break;
            const int end = int(qMin<qint64>(batchEnd, begin + BlockRows));
            TextBuffer& out = blocks[size_t(t)].text;
            running.push_back(std::async(std::launch::async | std::launch::deferred,
                                         [&format, &out, begin = int(begin), end] { format(out, begin, end); }));
        }
        format(blocks[0].text, batch, int(qMin<qint64>(batchEnd, start + BlockRows)));
        for (std::future<void>& block : running)
            block.get();
        for (size_t t = 0; t <= running.size(); ++t)
            write(blocks[t].text);
    }
}

bool ExportFile::commit(QString* error)
{
    write(*this);
    errno = 0;
    if (!m_failed && !m_file.commit())
        failed();
    if (m_failed) {
        if (error)
            *error = m_reason;
        m_file.cancelWriting();
        return false;
    }
    return true;
}
