/*
 * Tests a folder in three stages: it must exist as a folder, accept a new file, and have room
 * enough. The first stage that fails gives the text.
 */
#include "jobs/FolderCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QStorageInfo>
#include <QTemporaryFile>

QString FolderCheck::refusal(const QString& folder, qint64 bytes)
{
    const QString name = QDir::toNativeSeparators(folder);
    const QString missing = notAFolder(folder);
    if (!missing.isEmpty())
        return missing;
    // The XXXXXX part is replaced to make a unique name, and the probe is deleted when it goes out
    // of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vandrel-probe-XXXXXX")));
    if (!probe.open())
        return QObject::tr("%1: cannot be written: %2").arg(name, probe.errorString());
    const qint64 free = QStorageInfo(folder).bytesAvailable();
    // A negative figure means the free space is unknown, which refuses nothing.
    if (free >= 0 && free < bytes) {
        const double mebibyte = 1024.0 * 1024.0;
        return QObject::tr("%1: %2 MiB free, the gauges' memory may need %3 MiB")
            .arg(name)
            .arg(free / mebibyte, 0, 'f', 1)
            .arg(bytes / mebibyte, 0, 'f', 1);
    }
    return QString();
}

QString FolderCheck::notAFolder(const QString& folder)
{
    const QFileInfo place(folder);
    const QString name = QDir::toNativeSeparators(folder);
    if (!place.exists())
        return QObject::tr("%1: no such folder").arg(name);
    if (!place.isDir())
        return QObject::tr("%1: is a file, not a folder").arg(name);
    return QString();
}
