/*
 * Reads and writes the zone by name through QSettings, with "local" standing in when nothing is
 * stored.
 */
#include "ui/ZoneSetting.h"

#include "model/DiagLog.h"

#include <QSettings>

namespace {

const char* const Key = "app/timezone";

} // namespace

TimeZoneChoice ZoneSetting::load()
{
    const QString name = QSettings().value(QString::fromLatin1(Key), QStringLiteral("local")).toString();
    TimeZoneChoice zone;
    QString error;
    if (!TimeZoneChoice::fromName(name, &zone, &error))
        DiagLog::plain(Q_FUNC_INFO) << error << "- the computer's zone is used";
    return zone;
}

void ZoneSetting::save(const TimeZoneChoice& zone)
{
    QSettings settings;
    settings.setValue(QString::fromLatin1(Key), zone.name());
    // Writes the change out now instead of leaving it to QSettings' delayed save.
    settings.sync();
}
