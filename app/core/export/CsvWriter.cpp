#include "export/CsvWriter.h"

#include "export/ExportFile.h"
#include "model/IDataLog.h"
#include "model/LogColumn.h"
#include "text/IsoTime.h"

#include <vector>

namespace {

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
    LogColumn values;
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
    for (int c = 0; c < channels; ++c) {
        if (c)
            file.append(',');
        file.append(quoted(QStringLiteral("%1 [%2]").arg(log.name(c), log.unit(c))));
        columns.push_back({LogColumn(log, c),
                           DecimalText::formatter(qBound(0, log.precision(c), DecimalText::MaxDecimals)),
                           c == log.timeChannel()});
    }
    file.endLine();

    ExportProgress shown(progress, qMax(1, rows.count()));
    file.appendRows(
        rows.count(),
        [&columns, &rows](TextBuffer& out, int begin, int end) {
            char time[IsoTime::MaxLength];
            for (int r = begin; r < end; ++r) {
                const int i = rows.at(r);
                bool first = true;
                for (const Column& column : columns) {
                    if (!first)
                        out.append(',');
                    first = false;
                    if (column.time)
                        out.append(time, int(IsoTime::write(time, column.values.at(i)) - time));
                    else
                        out.appendNumber(column.values.at(i), column.format);
                }
                out.endLine();
            }
        },
        shown);
    return file.commit(error);
}
