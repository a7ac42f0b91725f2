/*
 * Reads the start, the end and the step in that order and returns the reason of the first one that
 * fails. The values gather in a local window that is copied out at the very end, so after a
 * failure the caller's window is unchanged.
 */
#include "export/ExportWindowText.h"

#include "text/TimeZoneChoice.h"

#include <QObject>
#include <QTimeZone>

#include <cmath>

namespace {

// Used in messages only: the choice that follows the computer is shown by the system zone's
// identifier.
QString zoneName(const TimeZoneChoice& zone)
{
    return zone.kind() == TimeZoneChoice::Kind::Computer ? QString::fromUtf8(QTimeZone::systemTimeZoneId())
                                                         : zone.name();
}

} // namespace

QString ExportWindowText::parse(const QString& from, const QString& to, const QString& every,
                                const TimeZoneChoice& zone, ExportWindow* window)
{
    ExportWindow result;
    double seconds = 0.0;
    if (!from.isEmpty()) {
        switch (zone.parseIso(from, &seconds)) {
        case TimeZoneChoice::Parsed::Time:
            result.from = seconds;
            break;
        case TimeZoneChoice::Parsed::NotIso:
            return QObject::tr("the start time is not an ISO 8601 time: %1").arg(from);
        case TimeZoneChoice::Parsed::Skipped:
            return QObject::tr("the start time %1 does not exist in the time zone %2: its clocks skip it")
                .arg(from, zoneName(zone));
        }
    }
    if (!to.isEmpty()) {
        switch (zone.parseIso(to, &seconds)) {
        case TimeZoneChoice::Parsed::Time:
            result.to = seconds;
            break;
        case TimeZoneChoice::Parsed::NotIso:
            return QObject::tr("the end time is not an ISO 8601 time: %1").arg(to);
        case TimeZoneChoice::Parsed::Skipped:
            return QObject::tr("the end time %1 does not exist in the time zone %2: its clocks skip it")
                .arg(to, zoneName(zone));
        }
    }
    // Compared as seconds, not as text: 12:00+03:00 is 09:00 UTC and so comes before 10:00Z of the
    // same day. Equal ends pass, since both belong to the window.
    if (result.from && result.to && *result.from > *result.to)
        return QObject::tr("the start time %1 is after the end time %2").arg(from, to);
    if (!every.isEmpty()) {
        bool ok = false;
        result.every = every.toDouble(&ok);
        if (!ok || !std::isfinite(result.every) || result.every <= 0.0)
            return QObject::tr("the thinning step needs a number of seconds above 0, not %1").arg(every);
    }
    *window = result;
    return QString();
}
