#include "export/BspWriter.h"

#include "export/ExportColumn.h"
#include "export/ExportFile.h"
#include "model/IDataLog.h"
#include "text/LocalClock.h"
#include "text/TwoDigits.h"

#include <cstring>
#include <vector>

namespace {

constexpr char Months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int PressureDecimals = 2;
constexpr int OtherDecimals = 1;

// "dd-MMM-yy  hh:mm:ss"
void appendTime(TextBuffer& file, LocalClock& clock, double seconds)
{
    const LocalClock::Fields f = clock.fields(LocalClock::wholeSeconds(seconds));
    char text[19];
    char* p = writeTwoDigits(text, f.day);
    *p++ = '-';
    std::memcpy(p, Months[f.month - 1], 3);
    p += 3;
    *p++ = '-';
    p = writeTwoDigits(p, ((f.year % 100) + 100) % 100);
    *p++ = ' ';
    *p++ = ' ';
    writeClockTime(p, f.hour, f.minute, f.second);
    file.append(text, int(sizeof text));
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

    const LogColumn times(m_log, m_log.timeChannel());
    const DecimalText::Formatter pressureText = DecimalText::formatter(PressureDecimals);
    const DecimalText::Formatter otherText = DecimalText::formatter(OtherDecimals);
    ExportProgress progress(m_progress, samples);
    file.appendRows(
        samples,
        [&](TextBuffer& out, int begin, int end) {
            LocalClock clock(m_zone);
            for (int i = begin; i < end; ++i) {
                const int row = m_rows.at(i);
                appendTime(out, clock, times.at(row));
                out.append(' ');
                for (const ExportColumn& column : columns) {
                    const double value = column.values.at(row);
                    if (column.pressure)
                        out.appendNumber(ChannelNames::megapascals(value, column.scale) * 1000.0, pressureText);
                    else
                        out.appendNumber(value, otherText);
                    out.append("  ", 2);
                }
                out.endLine();
            }
        },
        progress);
    return file.commit(error);
}
