#pragma once

// What may stand at an export's target, made in a test's folder: none,
// a regular file, a link to the "victim" file, a dangling link, a FIFO or a
// folder. The victim holds "kept\n", so a test can tell it was not touched.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// False when the thing could not be made; victim is the file a link points to.
inline bool placeAtTarget(const QString& kind, const QString& path, const QString& victim)
{
    QFile victimFile(victim);
    if (!victimFile.open(QIODevice::WriteOnly) || victimFile.write("kept\n") != 5)
        return false;
    victimFile.close();
    if (kind == QLatin1String("file"))
        return QFile::copy(victim, path);
    if (kind == QLatin1String("link"))
        return QFile::link(victim, path);
    if (kind == QLatin1String("dangling"))
        return QFile::link(QFileInfo(victim).absolutePath() + QStringLiteral("/nowhere"), path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    return kind == QLatin1String("none");
}
