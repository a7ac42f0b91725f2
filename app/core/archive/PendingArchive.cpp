#include "archive/PendingArchive.h"

#include "archive/ArchiveLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

PendingArchive::PendingArchive()
    : PendingArchive(QFileInfo(ArchiveLocation::standardSqlitePath()).dir().filePath(QStringLiteral("archive-pending")))
{
}

PendingArchive::PendingArchive(const QString& file)
    : m_file(file)
{
}

QStringList PendingArchive::paths() const
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool PendingArchive::add(const QStringList& paths, QString* error)
{
    QStringList all = this->paths();
    for (const QString& path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (!all.contains(absolute))
            all << absolute;
    }
    return write(all, error);
}

bool PendingArchive::remove(const QStringList& paths, QString* error)
{
    QStringList all = this->paths();
    for (const QString& path : paths)
        all.removeAll(QFileInfo(path).absoluteFilePath());
    return write(all, error);
}

bool PendingArchive::write(const QStringList& paths, QString* error)
{
    if (paths.isEmpty() && !QFileInfo::exists(m_file))
        return true;
    if (!QDir().mkpath(QFileInfo(m_file).absolutePath())) {
        *error = QStringLiteral("%1: the folder cannot be made").arg(QFileInfo(m_file).absolutePath());
        return false;
    }
    QSaveFile file(m_file);
    QByteArray bytes;
    for (const QString& path : paths)
        bytes += path.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(m_file, file.errorString());
        return false;
    }
    return true;
}
