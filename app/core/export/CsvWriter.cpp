/*
 * Writes the header in one pass over the channels, which also fills two parallel vectors, the
 * formats and the value readers; the row formatter indexes both by channel number. Blocks of rows
 * are formatted on several threads, which share these vectors for reading only.
 */
#include "export/CsvWriter.h"

#include "export/ExportFile.h"
#include "export/RowValues.h"
#include "model/IDataLog.h"
#include "model/LogColumn.h"
#include "text/IsoTimeText.h"

#include <vector>

namespace {

// Quotes only a field that needs it, and doubles the quotes inside: a"b becomes "a""b".
QByteArray quoted(const QString& field)
{
    QByteArray text = field.toUtf8();
    if (text.contains(',') || text.contains('"') || text.contains('\n') || text.contains('\r')) {
        text.replace('"', "\"\"");
        text = '"' + text + '"';
    }
    return text;
}

struct Column
{
    DecimalText::Formatter format;
    bool time;
};

} // namespace

bool CsvWriter::write(const IDataLog& log, const QString& path, QString* error,
                      const ExportProgress::Callback& progress)
{
    return write(log, RowSelection::whole(log.size()), path, error, progress);
}

bool CsvWriter::write(const IDataLog& log, const RowSelection& rows, const QString& path, QString* error,
                      const ExportProgress::Callback& progress)
{
    // A log without samples still gets its header line, as it always did.
    if (log.size() > 0 && !ExportFile::hasRows(rows, error))
        return false;
    ExportFile file(path);
    if (!file.open(error))
        return false;
    const int channels = log.count();
    std::vector<Column> columns;
    std::vector<LogColumn> read;
    // Bytes reserved for one line: two for CR LF, then the longest text and a comma for each
    // channel. The formatter writes through a bare pointer, so anything added to a line must be
    // counted here.
    int lineRoom = 2;
    for (int c = 0; c < channels; ++c) {
        if (c)
            file.append(',');
        file.append(quoted(QStringLiteral("%1 [%2]").arg(log.name(c), log.unit(c))));
        const bool time = c == log.timeChannel();
        columns.push_back({DecimalText::formatter(qBound(0, log.precision(c), DecimalText::MaxDecimals)), time});
        read.emplace_back(log, c);
        lineRoom += (time ? IsoTime::MaxLength : TextBuffer::numberRoom(0)) + 1;
    }
    file.endLine();

    // ExportProgress divides by this total, so a log without samples passes 1, not 0.
    ExportProgress shown(progress, qMax(1, rows.count()));
    file.appendRows(
        rows.count(),
        [&columns, &rows, &read, lineRoom](TextBuffer& out, int begin, int end) {
            // Made anew for each block, so that no two threads share one.
            IsoTimeText time;
            RowValues values(rows, read);
            values.forRows(begin, end, [&](int i) {
                char* line = out.end(lineRoom);
                for (size_t c = 0; c < columns.size(); ++c) {
                    if (c > 0)
                        *line++ = ',';
                    const double value = values.value(int(c), i);
                    line = columns[c].time ? time.write(line, value)
                                           : TextBuffer::writeNumber(line, value, columns[c].format, 0);
                }
                out.setEnd(TextBuffer::writeLineEnd(line));
            });
        },
        shown);
    return file.commit(error);
}
