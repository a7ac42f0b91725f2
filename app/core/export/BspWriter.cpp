#include "export/BspWriter.h"

#include "export/ChannelNames.h"
#include "export/ExportFile.h"
#include "model/IDataLog.h"
#include "text/LocalClock.h"
#include "model/LogColumn.h"

#include <QObject>

#include <cstring>
#include <vector>

namespace {

constexpr char Months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int PressureDecimals = 2;
constexpr int OtherDecimals = 1;

char* twoDigits(char* out, int value)
{
    out[0] = char('0' + value / 10 % 10);
    out[1] = char('0' + value % 10);
    return out + 2;
}

// "dd-MMM-yy  hh:mm:ss"
void appendTime(TextBuffer& file, LocalClock& clock, double seconds)
{
    const LocalClock::Fields f = clock.fields(LocalClock::wholeSeconds(seconds));
    char text[19];
    char* p = twoDigits(text, f.day);
    *p++ = '-';
    std::memcpy(p, Months[f.month - 1], 3);
    p += 3;
    *p++ = '-';
    p = twoDigits(p, ((f.year % 100) + 100) % 100);
    *p++ = ' ';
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
    bool pressure;
    ChannelNames::PressureScale scale;
};

} // namespace

BspWriter::BspWriter(const IDataLog& log)
    : m_log(log)
{
}

void BspWriter::setProgress(const ExportProgress::Callback& progress)
{
    m_progress = progress;
}

bool BspWriter::write(const QString& path, QString* error) const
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
    const int pressureKey = ChannelNames::exportedPressure(m_log);

    std::vector<Column> columns;
    QByteArray names = "  Date       Time ";
    QByteArray units = "dd-mmm-yy  hh:mm:ss ";
    for (int key = 0; key < m_log.count(); ++key) {
        if (!m_log.isVisible(key))
            continue;
        const QString name = m_log.name(key);
        if (ChannelNames::isPressure(name)) {
            names += "   Press";
            units += "   kPaA";
        } else if (ChannelNames::isTemperature(name)) {
            names += "   Temp";
            units += " degC";
        }
        columns.push_back({LogColumn(m_log, key), key == pressureKey, ChannelNames::pressureScale(m_log.unit(key))});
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
            LocalClock clock;
            for (int i = begin; i < end; ++i) {
                appendTime(out, clock, times.at(i));
                out.append(' ');
                for (const Column& column : columns) {
                    const double value = column.values.at(i);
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
