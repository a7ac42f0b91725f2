#include "export/TabWriter.h"

#include "export/ExportColumn.h"
#include "export/ExportFile.h"
#include "model/IDataLog.h"
#include "text/LocalClock.h"
#include "text/TwoDigits.h"

#include <vector>

namespace {

// "dd/MM/yy hh:mm:ss"
void appendTime(TextBuffer& file, LocalClock& clock, double seconds)
{
    const LocalClock::Fields f = clock.fields(LocalClock::wholeSeconds(seconds));
    char text[17];
    char* p = writeTwoDigits(text, f.day);
    *p++ = '/';
    p = writeTwoDigits(p, f.month);
    *p++ = '/';
    p = writeTwoDigits(p, ((f.year % 100) + 100) % 100);
    *p++ = ' ';
    writeClockTime(p, f.hour, f.minute, f.second);
    file.append(text, int(sizeof text));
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
    LocalClock startClock(m_zone);
    const double start = m_log.value(timeKey, m_rows.at(0));

    file.append("Start of job : ", 15);
    appendTime(file, startClock, start);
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

    const LogColumn times(m_log, timeKey);
    ExportProgress progress(m_progress, samples);
    file.appendRows(
        samples,
        [this, &times, &columns, factor](TextBuffer& out, int begin, int end) {
            LocalClock clock(m_zone);
            for (int i = begin; i < end; ++i) {
                const int row = m_rows.at(i);
                appendTime(out, clock, times.at(row));
                out.append(' ');
                for (const ExportColumn& column : columns) {
                    const double value = column.values.at(row);
                    out.appendNumber(column.pressure ? ChannelNames::megapascals(value, column.scale) * factor : value,
                                     column.format);
                    out.append(' ');
                }
                out.endLine();
            }
        },
        progress);
    return file.commit(error);
}
