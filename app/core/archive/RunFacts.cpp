/*
 * Fills an ArchiveRun from a data file in three stages: the digest, what the driver finds in the
 * file, and the read record beside it. The record is optional, and where it has a model or a page
 * count these win over the driver's. The id, the time of adding and the job are left at their
 * defaults.
 */
#include "archive/RunFacts.h"

#include "archive/FileDigest.h"
#include "gauges/ToolManager.h"
#include "import/ReadRecord.h"

#include <QFileInfo>

// run is untouched when the digest fails, but already holds path, hash and size when the driver
// does not know the file.
bool RunFacts::of(const QString& path, const ToolManager& tools, ArchiveRun* run, QString* error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const FileDigest digest = FileDigest::of(absolute);
    if (!digest.isValid()) {
        *error = QStringLiteral("%1: %2").arg(path, digest.error());
        return false;
    }
    *run = ArchiveRun();
    run->path = absolute;
    run->sha256 = digest.sha256();
    run->bytes = digest.bytes();

    // A file nobody recognises gives an empty map, and is refused below along with one whose
    // driver found nothing.
    const QVariantMap info = tools.recognises(absolute) ? tools.fileInfo(absolute) : QVariantMap();
    if (info.contains(QStringLiteral("error"))) {
        *error = QStringLiteral("%1: %2").arg(path, info.value(QStringLiteral("error")).toString());
        return false;
    }
    if (info.isEmpty()) {
        *error = QStringLiteral("%1: not a data or dump file of a gauge model a loaded driver knows").arg(path);
        return false;
    }
    const ReadRecord record = ReadRecord::beside(absolute);
    run->model = info.value(QStringLiteral("model")).toString();
    run->pages = info.value(QStringLiteral("pages")).toLongLong();
    run->calibrationDate = info.value(QStringLiteral("calibrationDate")).toDateTime();
    // Without a record the run is still good: serial and read times stay empty.
    if (!record.isValid())
        return true;
    if (!record.model().isEmpty())
        run->model = record.model();
    run->serial = record.serial();
    run->readAt = record.readAt();
    run->gaugeClockAt = record.gaugeClockAt();
    run->clockOffsetSeconds = record.clockOffsetSeconds();
    // A record without a page count must not wipe the driver's.
    if (record.recordedPages() > 0)
        run->pages = record.recordedPages();
    run->resumed = record.resumed();
    // The trim removes the blank left over when the name or the version is missing.
    run->software = QStringList({record.software(), record.softwareVersion()}).join(QLatin1Char(' ')).trimmed();
    return true;
}
