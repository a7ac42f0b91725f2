/*
 * Puts into words what gauges report at the moment of the call. confirmation() takes one line per
 * id from holding(), which turns recorded seconds into text through duration(). Nothing is stored,
 * so a later call can give other words for the same gauge.
 */
#include "jobs/GaugeLines.h"

#include "gauges/IToolManager.h"
#include "jobs/GaugeResult.h"
#include "model/DurationParts.h"
#include "model/IDevice.h"
#include "model/IDeviceExtension.h"
#include "model/WorkState.h"

#include <climits>

QString GaugeLines::holding(const IDevice& gauge)
{
    // Tested before the extension is asked, so a recording gauge is described as such whatever its
    // page count.
    if (WorkState::isRecording(gauge.workState()))
        return tr("recording");
    // qobject_cast takes no const interface; only const members are called.
    const auto* extension = qobject_cast<IDeviceExtension*>(const_cast<IDevice*>(&gauge));
    if (!extension)
        return tr("contents unknown");
    const qint64 pages = extension->recordedPages();
    if (pages <= 0)
        return tr("empty");
    const qint64 seconds = extension->recordedSeconds();
    // Pages without a known time are still named, so that data is not taken for an empty memory.
    // The plural form takes an int, hence the clamp.
    if (seconds <= 0)
        return tr("%n page(s) of data", nullptr, int(qMin<qint64>(pages, INT_MAX)));
    return tr("%n page(s), %1 of data", nullptr, int(qMin<qint64>(pages, INT_MAX))).arg(duration(seconds));
}

QStringList GaugeLines::confirmation(const IToolManager& tools, const QList<IDeviceId>& ids)
{
    QStringList lines;
    for (IDeviceId id : ids) {
        const IDevice* gauge = tools.get(id);
        // An id the tool manager does not know keeps its line, so the list matches the ids one to
        // one; names() leaves such ids out.
        if (gauge)
            lines << GaugeResult::modelAndSerial(*gauge) + QStringLiteral(": ") + holding(*gauge);
        else
            lines << QStringLiteral("#%1: %2").arg(id).arg(GaugeResult::describe(GaugeResult::Gone));
    }
    return lines;
}

QString GaugeLines::names(const IToolManager& tools, const QList<IDeviceId>& ids)
{
    QStringList names;
    for (IDeviceId id : ids) {
        if (const IDevice* gauge = tools.get(id))
            names << GaugeResult::modelAndSerial(*gauge);
    }
    return names.join(QStringLiteral(", "));
}

QString GaugeLines::resumed(qint64 page)
{
    return tr("continuing an interrupted read from page %1").arg(page);
}

QString GaugeLines::duration(qint64 seconds)
{
    // Clamped first, so that a negative value gives 0 s and a huge one does not wrap in the cast.
    // 7500 s gives "2 h 5 min"; seconds are shown only below one minute.
    const DurationParts parts = splitDuration(quint32(qBound<qint64>(0, seconds, UINT_MAX)));
    if (parts.days > 0)
        return tr("%1 d %2 h %3 min").arg(parts.days).arg(parts.hours).arg(parts.minutes);
    if (parts.hours > 0)
        return tr("%1 h %2 min").arg(parts.hours).arg(parts.minutes);
    if (parts.minutes > 0)
        return tr("%1 min").arg(parts.minutes);
    return tr("%1 s").arg(parts.seconds);
}
