#pragma once

#include "export/ExportProgress.h"
#include "export/RowSelection.h"
#include "export/WriteBehind.h"
#include "text/TextBuffer.h"

#include <QSaveFile>
#include <QString>

#include <functional>
#include <optional>

// Text file of an export, written through QSaveFile: an existing file is
// replaced only when the whole new one is on disk. Header lines are appended
// to the file itself; the lines of the samples are formatted in blocks, on
// as many threads as the machine has cores (a log of millions of samples
// makes hundreds of MiB of text), and written in order by the calling
// thread while the threads format the blocks after them, and flushed to the
// disk behind the writing. A write error is remembered and reported by
// commit().
class ExportFile : public TextBuffer
{
public:
    // Appends the lines of rows [begin, end) to out. Called on several
    // threads at once, for separate blocks: it may only read the log.
    using RowFormatter = std::function<void(TextBuffer& out, int begin, int end)>;

    explicit ExportFile(const QString& path);

    bool open(QString* error);
    // The check every format makes before it opens anything: false with the
    // reason when there are no samples to write.
    static bool hasSamples(int samples, QString* error);
    // The check after it: false with the reason when a time window left no row.
    static bool hasRows(const RowSelection& rows, QString* error);

    // Appends the lines of rows [0, count); progress is told of each row
    // before its block, on the calling thread. When it asks to stop, no more
    // rows are formatted and commit() fails as cancelled.
    void appendRows(int count, const RowFormatter& format, ExportProgress& progress);

    // Writes what is left and replaces the target; false with the reason on any failure.
    bool commit(QString* error);

private:
    void write(TextBuffer& text);
    // Marks the file failed and keeps the first reason: the system's error
    // code, or the file's own error text when there is none.
    void failed(int code);
    void stop(const QString& reason);

    QSaveFile m_file;
    bool m_failed = false;
    QString m_reason;
    // Declared after the file: its flush ends before the file is closed.
    std::optional<WriteBehind> m_behind;
};
