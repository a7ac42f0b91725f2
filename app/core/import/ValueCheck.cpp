/*
 * Scans an opened log for times and converted temperatures and pressures outside fixed limits, and
 * turns what it finds into sentences for the operator. of() goes over the times first, then over
 * each channel whose name and unit mark it as a converted measurement, and keeps at most one
 * finding per channel and kind of fault. texts() words those findings on demand, and summary() and
 * note() build on it. The log is only read.
 */
#include "import/ValueCheck.h"

#include "export/ChannelNames.h"
#include "model/DiagLog.h"
#include "model/LogColumn.h"
#include "model/MeasurementText.h"
#include "model/TranslateAtUse.h"
#include "text/IsoTime.h"

#include <QCoreApplication>

#include <climits>

namespace {

// The count fills %n and picks the plural form. translate() takes an int, so a larger count is
// capped at INT_MAX rather than wrapped to a negative number.
QString tr(const char* text, qint64 count)
{
    return QCoreApplication::translate("ValueCheck", text, nullptr, int(qMin<qint64>(count, INT_MAX)));
}

ValueCheck::Finding finding(ValueCheck::Kind kind, const QString& channel, const QString& unit = QString(),
                            double low = 0.0, double high = 0.0)
{
    ValueCheck::Finding made;
    made.kind = kind;
    made.channel = channel;
    made.unit = unit;
    made.low = low;
    made.high = high;
    return made;
}

QString number(double value)
{
    // Ten significant digits keep the pascal limits in plain notation: 250000000, where six digits
    // would give 2.5e+08.
    return QString::number(value, 'g', 10);
}

// Expects low and high to be set and samples to be zero. The count doubles as the marker for the
// first fault, whose time and value are kept.
void scanRange(const LogColumn& values, const LogColumn& times, int size, ValueCheck::Finding* finding)
{
    for (int i = 0; i < size; ++i) {
        const double v = values.at(i);
        // Written so that a value that is not a number counts as outside.
        if (v >= finding->low && v <= finding->high)
            continue;
        if (finding->samples++ == 0) {
            finding->firstTime = times.at(i);
            finding->firstValue = v;
        }
    }
}

} // namespace

ValueCheck ValueCheck::of(const IDataLog& log)
{
    ValueCheck check;
    const int size = log.size();
    // An empty log yields no findings, and times.at(0) below needs at least one sample.
    if (size == 0)
        return check;
    const int timeKey = log.timeChannel();
    const LogColumn times(log, timeKey);

    // One pass over the times for both of their faults.
    Finding outside = finding(Kind::OutOfRange, log.name(timeKey), QString(), EarliestTime, LatestTime);
    Finding backwards = finding(Kind::TimeBackwards, log.name(timeKey));
    double before = times.at(0);
    for (int i = 0; i < size; ++i) {
        const double t = times.at(i);
        // The increment runs only for a faulty time, so it counts them all while the body runs for
        // the first. The negated test also catches a time that is not a number.
        if (!(t >= EarliestTime && t <= LatestTime) && outside.samples++ == 0) {
            outside.firstTime = t;
            outside.firstValue = t;
        }
        // An equal time counts too. For the times 10, 5, 7 only 5 is counted, because 7 is later
        // than its direct predecessor.
        if (i > 0 && !(t > before) && backwards.samples++ == 0) {
            backwards.firstTime = t;
            backwards.firstValue = before;
        }
        before = t;
    }
    if (outside.samples > 0)
        check.m_findings << outside;
    if (backwards.samples > 0)
        check.m_findings << backwards;

    // Only converted channels are measurements; raw counts have no range.
    for (int key = 0; key < log.count(); ++key) {
        if (key == timeKey)
            continue;
        const QString name = log.name(key);
        const QString unit = log.unit(key);
        Finding range = finding(Kind::OutOfRange, name, unit);
        if (ChannelNames::isTemperature(name) && (unit == MeasurementText::Celsius || unit == QLatin1String("C"))) {
            range.low = MinCelsius;
            range.high = MaxCelsius;
        } else if (ChannelNames::isPressure(name)
                   && (unit == MeasurementText::MegaPascal || unit == MeasurementText::Pascal
                       || unit == QStringLiteral("МПа") || unit == QStringLiteral("Па"))) {
            // The limits are constants in MPa. For a channel in Pa they are multiplied by 1e6, so
            // -1 to 250 becomes -1000000 to 250000000.
            const double scale = ChannelNames::pressureScale(unit) == ChannelNames::PressureScale::Pascal ? 1e6 : 1.0;
            range.low = MinMegaPascal * scale;
            range.high = MaxMegaPascal * scale;
        } else {
            continue;
        }
        // A pass even when the log's range looks sound: that range skips
        // values that are not numbers.
        scanRange(LogColumn(log, key), times, size, &range);
        if (range.samples > 0)
            check.m_findings << range;
    }
    for (const QString& text : check.texts())
        DiagLog::plain(Q_FUNC_INFO) << text;
    return check;
}

QStringList ValueCheck::texts() const
{
    QStringList texts;
    for (const Finding& found : m_findings) {
        // Channel names and units as the log holds them, in the language
        // of the moment where they are the shared texts.
        const QString channel = trUse(found.channel);
        const QString unit = trUse(found.unit);
        const QString first = QString::fromLatin1(IsoTime::format(found.firstTime));
        if (found.kind == Kind::TimeBackwards) {
            // The multi-argument arg() replaces all places in one pass, so a channel name that
            // contains a percent sign and a digit is not filled in again.
            texts << tr("%1: %n sample(s) not later than the sample before, the first at %2 after %3", found.samples)
                         .arg(channel, first, QString::fromLatin1(IsoTime::format(found.firstValue)));
        } else if (found.unit.isEmpty()) {
            texts << tr("%1: %n sample(s) outside %2 to %3, the first at %4", found.samples)
                         .arg(channel,
                              QString::fromLatin1(IsoTime::format(found.low)),
                              QString::fromLatin1(IsoTime::format(found.high)),
                              first);
        } else {
            texts << tr("%1: %n sample(s) outside the sensor's %2 to %3 %4, the first at %5: %6 %4", found.samples)
                         .arg(channel, number(found.low), number(found.high), unit, first, number(found.firstValue));
        }
    }
    return texts;
}

QString ValueCheck::summary() const
{
    return texts().join(QStringLiteral("; "));
}

QString ValueCheck::note() const
{
    return QCoreApplication::translate("ValueCheck", "values no gauge records, kept as stored: %1").arg(summary());
}
