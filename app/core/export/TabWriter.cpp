#include "export/TabWriter.h"

#include "export/ChannelNames.h"
#include "export/ExportFile.h"
#include "model/IDataLog.h"
#include "text/LocalClock.h"
#include "model/LogColumn.h"

#include <QObject>

#include <vector>

namespace {

char* twoDigits(char* out, int value)
{
    out[0] = char('0' + value / 10 % 10);
    out[1] = char('0' + value % 10);
    return out + 2;
}

// "dd/MM/yy hh:mm:ss"
void appendTime(TextBuffer& file, LocalClock& clock, double seconds)
{
    const LocalClock::Fields f = clock.fields(LocalClock::wholeSeconds(seconds));
    char text[17];
    char* p = twoDigits(text, f.day);
    *p++ = '/';
    p = twoDigits(p, f.month);
    *p++ = '/';
    p = twoDigits(p, ((f.year % 100) + 100) % 100);
    *p++ = ' ';
    p = twoDigits(p, f.hour);
    *p++ = ':';
    p = twoDigits(p, f.minute);
    *p++ = ':';
    twoDigits(p, f.second);
    file.append(text, int(sizeof text));
}

struct Column
{
    LogColumn values;
    DecimalText::Formatter format;
    bool pressure;
    ChannelNames::PressureScale scale;
};

} // namespace

TabWriter::TabWriter(const IDataLog& log, const QString& sourceFile)
    : m_log(log)
    , m_sourceFile(sourceFile)
{
}

void TabWriter::setUnit(TabUnit::Code unit)
{
    m_unit = unit;
}

void TabWriter::setProgress(const ExportProgress::Callback& progress)
{
    m_progress = progress;
}

bool TabWriter::write(const QString& path, QString* error) const
{
    const int samples = m_log.size();
    if (samples <= 0) {
        if (error)
            *error = QObject::tr("the log holds no samples");
        return false;
    }
    ExportFile file(path);
    if (!file.open(error))
        return false;
    const int timeKey = m_log.timeChannel();
    const int pressureKey = ChannelNames::exportedPressure(m_log);
    const double factor = TabUnit::factor(m_unit);
    LocalClock startClock;

    file.append("Start of job : ", 15);
    appendTime(file, startClock, m_log.value(timeKey, 0));
    file.endLine();
    file.append("Name of File : " + m_sourceFile.toUtf8());
    file.endLine();
    file.append("Serial Number: " + m_log.deviceName().toUtf8());
    file.endLine();
    file.append("Calibration:", 12);
    file.endLine();
    file.endLine();

    std::vector<Column> columns;
    QByteArray names = "      Time       ";
    QByteArray units = "   (Real-Time)   ";
    for (int key = 0; key < m_log.count(); ++key) {
        if (!m_log.isVisible(key))
            continue;
        const bool pressure = key == pressureKey;
        names += ' ' + m_log.name(key).toUtf8();
        units += pressure ? TabUnit::columnText(m_unit) : " (" + m_log.unit(key).toUtf8() + ')';
        columns.push_back({LogColumn(m_log, key),
                           DecimalText::formatter(pressure ? TabUnit::decimals(m_unit) : m_log.precision(key)), pressure,
                           ChannelNames::pressureScale(m_log.unit(key))});
    }
    file.append(names);
    file.endLine();
    file.append(units);
    file.endLine();

    const LogColumn times(m_log, timeKey);
    ExportProgress progress(m_progress, samples);
    file.appendRows(
        samples,
        [&times, &columns, factor](TextBuffer& out, int begin, int end) {
            LocalClock clock;
            for (int i = begin; i < end; ++i) {
                appendTime(out, clock, times.at(i));
                out.append(' ');
                for (const Column& column : columns) {
                    const double value = column.values.at(i);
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
