/*
 * Loads and saves the window's archive settings through QSettings and turns them into the location
 * to archive to.
 */
#include "archive/ArchiveSettings.h"

#include "archive/CalibrationCheck.h"

#include <QSettings>

namespace {

const char* const KeyLocation = "archive/location";
const char* const KeyEnabled = "archive/enabled";
const char* const KeyCalibrationMonths = "archive/calibrationMonths";

} // namespace

ArchiveSettings ArchiveSettings::load()
{
    const QSettings settings;
    ArchiveSettings loaded;
    loaded.location = settings.value(QString::fromLatin1(KeyLocation)).toString();
    loaded.enabled = settings.value(QString::fromLatin1(KeyEnabled), true).toBool();
    // At least one month: a stored 0, a negative number or text that is no number (toInt gives 0)
    // all become 1.
    loaded.calibrationMonths =
        qMax(1, settings.value(QString::fromLatin1(KeyCalibrationMonths), CalibrationCheck::DefaultMonths).toInt());
    return loaded;
}

void ArchiveSettings::save() const
{
    QSettings settings;
    settings.setValue(QString::fromLatin1(KeyLocation), location);
    settings.setValue(QString::fromLatin1(KeyEnabled), enabled);
    settings.setValue(QString::fromLatin1(KeyCalibrationMonths), calibrationMonths);
    // Written out now instead of when the event loop gets round to it.
    settings.sync();
}

ArchiveLocation ArchiveSettings::chosen(QString* error) const
{
    // Off gives an invalid location and leaves error untouched, which is how a caller tells it
    // from a wrong location.
    if (!enabled)
        return ArchiveLocation();
    return ArchiveLocation::chosen(location.trimmed(), error);
}
