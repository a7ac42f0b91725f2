#include "export/ExportWindowText.h"

#include "text/TimeZoneChoice.h"

#include <QObject>

#include <cmath>

QString ExportWindowText::parse(const QString& from, const QString& to, const QString& every,
                                const TimeZoneChoice& zone, ExportWindow* window)
{
    ExportWindow result;
    double seconds = 0.0;
    if (!from.isEmpty()) {
        if (!zone.parseIso(from, &seconds))
            return QObject::tr("the start time is not an ISO 8601 time: %1").arg(from);
        result.from = seconds;
    }
    if (!to.isEmpty()) {
        if (!zone.parseIso(to, &seconds))
            return QObject::tr("the end time is not an ISO 8601 time: %1").arg(to);
        result.to = seconds;
    }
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
