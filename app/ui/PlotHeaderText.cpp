/*
 * Builds the one-line description of a log from up to four parts: the gauge's name, the time
 * range, the read record and a note on the values. The parts are appended in that order with "; "
 * between the later ones, and a part with nothing to say is left out. Everything is computed from
 * the arguments and no state is kept, so the text has to be asked for again when the log, the zone
 * or the language changes.
 */
#include "ui/PlotHeaderText.h"

#include "import/ReadRecord.h"
#include "import/ReadRecordCheck.h"
#include "import/ValueCheck.h"
#include "model/IDataLog.h"
#include "text/LocalClock.h"
#include "text/TimeZoneChoice.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PlotHeaderText", text);
}

QString timeText(const TimeZoneChoice& zone, double seconds)
{
    return zone.toDateTime(LocalClock::wholeSeconds(seconds)).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

// With the model "Tuvo-K1", "Tuvo-K1-1701_2024.dat" has the base "Tuvo-K1-1701_2024"; cutting the
// prefix "Tuvo-K1-" and taking the part before the first underscore leaves "1701", so the name is
// "Tuvo-K1 1701".
QString PlotHeaderText::gaugeName(const QString& fileName, const IDataLog& log)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    const QString model = log.deviceName();
    const QString prefix = model + QLatin1Char('-');
    // Without a model the prefix would be a bare "-", and a file name starting with a dash would
    // pass for a match.
    if (!model.isEmpty() && base.startsWith(prefix)) {
        const QString serial = base.mid(prefix.size()).section(QLatin1Char('_'), 0, 0);
        if (!serial.isEmpty())
            return model + QLatin1Char(' ') + serial;
    }
    return QFileInfo(fileName).fileName();
}

QString PlotHeaderText::of(const QString& fileName, const IDataLog& log, const TimeZoneChoice& zone,
                           const ReadRecord& record, const ReadRecordCheck& check, const ValueCheck& values)
{
    QString text = gaugeName(fileName, log);
    // An empty log has no first or last sample to read, so the range is built only when there is
    // one.
    if (log.size() > 0) {
        const int time = log.timeChannel();
        const double first = log.value(time, 0);
        // The zone's label is taken at the first sample and stands for the whole range.
        text += QStringLiteral(": %1 – %2 (%3)")
                    .arg(timeText(zone, first),
                         timeText(zone, log.value(time, log.size() - 1)),
                         zone.label(LocalClock::wholeSeconds(first)));
    } else {
        text += QStringLiteral(": ") + tr("no samples");
    }
    // The clock offset is given to six significant digits, so 12.3456789 reads 12.3457.
    if (record.isValid()) {
        text += QStringLiteral("; ")
            + tr("read %1, clock offset %2 s")
                  .arg(timeText(zone, double(record.readAt().toSecsSinceEpoch())))
                  .arg(QString::number(record.clockOffsetSeconds(), 'g', 6));
        // The disagreement follows the offset it concerns; the offset itself is still shown.
        if (!check.agrees())
            text += QStringLiteral("; ")
                + tr("the read record disagrees, its clock offset is not applied: %1").arg(check.summary());
    }
    if (!values.isClean())
        text += QStringLiteral("; ") + values.note();
    return text;
}
