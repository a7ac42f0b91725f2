/*
 * Writes the selected rows in one pass: the job header, two heading lines, then the data lines.
 * The heading loop also sets each column's number format, which the row callback reads later, so
 * it has to run first. The callback formats a range of written rows at a time into the buffer it
 * is given, and commit() decides the result of the whole write.
 */
#include "export/TabWriter.h"

#include "export/ExportColumn.h"
#include "export/ExportFile.h"
#include "export/RowValues.h"
#include "model/IDataLog.h"
#include "text/LocalTimeText.h"
#include "text/TwoDigits.h"

#include <vector>

namespace {

// "dd/MM/yy hh:mm:ss"
char* writeTime(char* out, const LocalClock::Fields& f)
{
    out = writeTwoDigits(out, f.day);
    *out++ = '/';
    out = writeTwoDigits(out, f.month);
    *out++ = '/';
    // The second remainder keeps a negative year in 0 to 99: -1 gives -1, then 99, while 2024
    // gives 24, then 124, then 24.
    out = writeTwoDigits(out, ((f.year % 100) + 100) % 100);
    *out++ = ' ';
    return writeClockTime(out, f.hour, f.minute, f.second);
}

} // namespace

TabWriter::TabWriter(const IDataLog& log, const QString& sourceFile)
    : TableWriter(log)
    , m_sourceFile(sourceFile)
{
}

void TabWriter::setUnit(TabUnit::Code unit)
{
    m_unit = unit;
}

bool TabWriter::write(const QString& path, QString* error) const
{
    ExportFile file(path);
    if (!open(file, error))
        return false;
    const int samples = m_rows.count();
    const int timeKey = m_log.timeChannel();
    const double factor = TabUnit::factor(m_unit);
    // The job starts at the first row written, not the log's first. Row 0 exists because open()
    // has refused an empty selection.
    const double start = m_log.value(timeKey, m_rows.at(0));

    // The number is the length of the text and has to change with it.
    file.append("Start of job : ", 15);
    LocalTimeText startText(m_zone, &writeTime);
    file.setEnd(startText.write(file.end(LocalTimeText::MaxLength), start));
    file.endLine();
    file.append("Name of File : " + m_sourceFile.toUtf8());
    file.endLine();
    file.append("Serial Number: " + m_log.deviceName().toUtf8());
    file.endLine();
    file.append("Calibration:", 12);
    file.endLine();
    if (!m_zone.isComputer())
        file.append("Time Zone    : " + m_zone.label(LocalClock::wholeSeconds(start)).toUtf8());
    file.endLine();

    std::vector<ExportColumn> columns = ExportColumn::visibleColumns(m_log);
    // Both time headings are 17 characters, the width of "dd/MM/yy hh:mm:ss", so the first
    // channel's heading begins where its values do.
    QByteArray names = "      Time       ";
    QByteArray units = "   (Real-Time)   ";
    for (ExportColumn& column : columns) {
        names += ' ' + m_log.name(column.key).toUtf8();
        units += column.pressure ? TabUnit::columnText(m_unit) : " (" + m_log.unit(column.key).toUtf8() + ')';
        column.format =
            DecimalText::formatter(column.pressure ? TabUnit::decimals(m_unit) : m_log.precision(column.key));
    }
    file.append(names);
    file.endLine();
    file.append(units);
    file.endLine();

    // The times first, then the columns in their order.
    std::vector<LogColumn> read{LogColumn(m_log, timeKey)};
    // The 3 is the blank after the time plus CR LF; each column below adds its number and the
    // blank after it. A longer line format needs more room here, as the row loop writes through a
    // bare pointer.
    int lineRoom = LocalTimeText::MaxLength + 3;
    for (const ExportColumn& column : columns) {
        read.push_back(column.values);
        lineRoom += TextBuffer::numberRoom(0) + 1;
    }
    ExportProgress progress(m_progress, samples);
    file.appendRows(
        samples,
        [this, &read, &columns, factor, lineRoom](TextBuffer& out, int begin, int end) {
            LocalTimeText time(m_zone, &writeTime);
            // Its buffer is overwritten run by run, so each call makes its own instead of sharing
            // one.
            RowValues values(m_rows, read);
            values.forRows(begin, end, [&](int i) {
                char* line = time.write(out.end(lineRoom), values.value(0, i));
                *line++ = ' ';
                for (size_t c = 0; c < columns.size(); ++c) {
                    const ExportColumn& column = columns[c];
                    // Column 0 of the values is the time, hence the shift by one; i counts within
                    // the current run, not from begin.
                    const double value = values.value(int(c) + 1, i);
                    line = TextBuffer::writeNumber(
                        line,
                        column.pressure ? ChannelNames::megapascals(value, column.scale) * factor : value,
                        column.format,
                        0);
                    *line++ = ' ';
                }
                out.setEnd(TextBuffer::writeLineEnd(line));
            });
        },
        progress);
    return file.commit(error);
}
