/*
 * Writes a log as a text table: two heading lines, then a line per sample with the local time and
 * the visible columns, pressures in kPa. write collects the columns to read with the time channel
 * in front, works out how long a line can get, and hands appendRows a function that formats a
 * range of samples straight into the buffer. The rows reach their final place through the commit
 * at the end, whose result is the method's own.
 */
#include "export/BspWriter.h"

#include "export/ExportColumn.h"
#include "export/ExportFile.h"
#include "export/RowValues.h"
#include "model/IDataLog.h"
#include "text/LocalTimeText.h"
#include "text/TwoDigits.h"

#include <cstring>
#include <vector>

namespace {

// Fixed English names, whatever the user's locale.
constexpr char Months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int PressureDecimals = 2;
constexpr int OtherDecimals = 1;

// "dd-MMM-yy  hh:mm:ss"
char* writeTime(char* out, const LocalClock::Fields& f)
{
    out = writeTwoDigits(out, f.day);
    *out++ = '-';
    // Three letters without the closing null; f.month must be 1 to 12.
    std::memcpy(out, Months[f.month - 1], 3);
    out += 3;
    *out++ = '-';
    // 2024 gives 24. The added 100 keeps a year below zero from giving a negative remainder: -1
    // becomes 99.
    out = writeTwoDigits(out, ((f.year % 100) + 100) % 100);
    *out++ = ' ';
    *out++ = ' ';
    return writeClockTime(out, f.hour, f.minute, f.second);
}

} // namespace

BspWriter::BspWriter(const IDataLog& log)
    : TableWriter(log)
{
}

bool BspWriter::write(const QString& path, QString* error) const
{
    ExportFile file(path);
    if (!open(file, error))
        return false;
    const int samples = m_rows.count();

    const std::vector<ExportColumn> columns = ExportColumn::visibleColumns(m_log);
    QByteArray names = "  Date       Time ";
    QByteArray units = "dd-mmm-yy  hh:mm:ss ";
    for (const ExportColumn& column : columns) {
        const QString name = m_log.name(column.key);
        if (ChannelNames::isPressure(name)) {
            names += "   Press";
            units += "   kPaA";
        } else if (ChannelNames::isTemperature(name)) {
            names += "   Temp";
            units += " degC";
        }
    }
    file.append(names + "   Event       ");
    file.endLine();
    file.append(units);
    file.endLine();

    // The times first, then the columns in their order.
    std::vector<LogColumn> read{LogColumn(m_log, m_log.timeChannel())};
    // The most characters a line can take: the time, a blank and two for the line end, then for
    // each column a number and two blanks. Lines are written through a bare pointer without
    // checks, so whatever is added to a line must be added here too.
    int lineRoom = LocalTimeText::MaxLength + 3;
    for (const ExportColumn& column : columns) {
        read.push_back(column.values);
        lineRoom += TextBuffer::numberRoom(0) + 2;
    }
    const DecimalText::Formatter pressureText = DecimalText::formatter(PressureDecimals);
    const DecimalText::Formatter otherText = DecimalText::formatter(OtherDecimals);
    ExportProgress progress(m_progress, samples);
    file.appendRows(
        samples,
        [&](TextBuffer& out, int begin, int end) {
            // Made anew for each range, so ranges share no formatter or reader state.
            LocalTimeText time(m_zone, &writeTime);
            RowValues values(m_rows, read);
            values.forRows(begin, end, [&](int i) {
                // Reserves room for a whole line; nothing counts as part of the buffer until
                // setEnd below. Column 0 is the time.
                char* line = time.write(out.end(lineRoom), values.value(0, i));
                *line++ = ' ';
                for (size_t c = 0; c < columns.size(); ++c) {
                    const ExportColumn& column = columns[c];
                    // One further on than in columns, because the time channel comes first in
                    // read.
                    const double value = values.value(int(c) + 1, i);
                    // Pressures go to megapascals by the column's scale and then to kPa: 12.5 MPa
                    // is written as 12500.00. Other values keep their unit and get one decimal.
                    if (column.pressure)
                        line = TextBuffer::writeNumber(
                            line, ChannelNames::megapascals(value, column.scale) * 1000.0, pressureText, 0);
                    else
                        line = TextBuffer::writeNumber(line, value, otherText, 0);
                    *line++ = ' ';
                    *line++ = ' ';
                }
                out.setEnd(TextBuffer::writeLineEnd(line));
            });
        },
        progress);
    return file.commit(error);
}
