#include "archive/PendingArchive.h"

#include "archive/ArchiveLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace {

// A holder that keeps the lock longer than this has hung: its lock file is
// not taken for stale because the process still lives.
constexpr int LockPatienceMs = 30000;

} // namespace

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

bool PendingArchive::add(const QStringList& paths, QString* error) const
{
    return change(
        [&paths](QStringList& all) {
            for (const QString& path : paths) {
                const QString absolute = QFileInfo(path).absoluteFilePath();
                if (!all.contains(absolute))
                    all << absolute;
            }
        },
        error);
}

bool PendingArchive::remove(const QStringList& paths, QString* error) const
{
    return change(
        [&paths](QStringList& all) {
            for (const QString& path : paths)
                all.removeAll(QFileInfo(path).absoluteFilePath());
        },
        error);
}

bool PendingArchive::change(const std::function<void(QStringList&)>& edit, QString* error) const
{
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("%1: the folder cannot be made").arg(folder);
        return false;
    }
    // The window, its threads and the command line all change the list:
    // each reads it, changes it and writes it back while no other can.
    QLockFile lock(m_file + QStringLiteral(".lock"));
    if (!lock.tryLock(LockPatienceMs)) {
        *error = QStringLiteral("%1: the list is held by another program (lock error %2)")
                     .arg(m_file)
                     .arg(int(lock.error()));
        return false;
    }
    QStringList all = paths();
    const QStringList before = all;
    edit(all);
    if (all == before)
        return true;
    QSaveFile file(m_file);
    QByteArray bytes;
    for (const QString& path : qAsConst(all))
        bytes += path.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(m_file, file.errorString());
        return false;
    }
    return true;
}
