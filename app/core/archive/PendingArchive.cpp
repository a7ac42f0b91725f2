/*
 * Keeps a JSON array of objects, each pairing a data file's absolute path with the archive it is
 * meant for. add and remove hand an edit to change, which reads the list, applies the edit and
 * writes it back under a lock file. paths reads without the lock; it sees the old list or the new
 * one, never half of one, because the file is replaced whole.
 */
#include "archive/PendingArchive.h"

#include "archive/ArchiveLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

namespace {

// A holder that keeps the lock longer than this has hung: its lock file is
// not taken for stale because the process still lives.
constexpr int LockPatienceMs = 30000;

// Lists already on disk use these keys: under another name their entries would read back as empty
// strings.
const QString PathKey = QStringLiteral("path");
const QString ArchiveKey = QStringLiteral("archive");

} // namespace

PendingArchive::PendingArchive()
    : PendingArchive(QFileInfo(ArchiveLocation::standardSqlitePath()).dir().filePath(QStringLiteral("archive-pending")))
{
}

PendingArchive::PendingArchive(const QString& file)
    : m_file(file)
{
}

QStringList PendingArchive::paths(const ArchiveLocation& location, QString* error) const
{
    QList<Entry> entries;
    if (!read(&entries, error))
        return {};
    QStringList paths;
    for (const Entry& entry : qAsConst(entries)) {
        // Compared as shown(), the form add stores, so a changed password does not orphan the
        // entries.
        if (entry.archive == location.shown())
            paths << entry.path;
    }
    return paths;
}

bool PendingArchive::add(const ArchiveLocation& location, const QStringList& paths, QString* error) const
{
    return change(
        [&](QList<Entry>& entries) {
            for (const QString& path : paths) {
                // Made absolute because the next start may have another working folder; remove
                // builds the same form, or its entries would not match.
                const Entry entry{QFileInfo(path).absoluteFilePath(), location.shown()};
                if (!entries.contains(entry))
                    entries << entry;
            }
        },
        error);
}

bool PendingArchive::remove(const ArchiveLocation& location, const QStringList& paths, QString* error) const
{
    return change(
        [&](QList<Entry>& entries) {
            for (const QString& path : paths)
                entries.removeAll(Entry{QFileInfo(path).absoluteFilePath(), location.shown()});
        },
        error);
}

bool PendingArchive::read(QList<Entry>* entries, QString* error) const
{
    entries->clear();
    QFile file(m_file);
    // No file yet is an empty list, not an error.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(m_file, file.errorString());
        return false;
    }
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parsing);
    // Stops change as well, so a damaged list is reported and not overwritten. An empty file ends
    // here too, as it is not a JSON array.
    if (!document.isArray()) {
        *error = QStringLiteral("%1: not a list of files to archive (%2)").arg(m_file, parsing.errorString());
        return false;
    }
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        *entries << Entry{object.value(PathKey).toString(), object.value(ArchiveKey).toString()};
    }
    return true;
}

bool PendingArchive::change(const std::function<void(QList<Entry>&)>& edit, QString* error) const
{
    // The folder must be there before the lock, since the lock file lies in it.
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
    // Read under the lock, which is held until return. A list read earlier could lack another
    // program's entry, and writing it back would lose that entry.
    QList<Entry> entries;
    if (!read(&entries, error))
        return false;
    const QList<Entry> before = entries;
    edit(entries);
    // Adding a file already listed or removing one that is not changes nothing, so nothing is
    // written and the call succeeds.
    if (entries == before)
        return true;
    QJsonArray array;
    for (const Entry& entry : qAsConst(entries))
        array.append(QJsonObject{{PathKey, entry.path}, {ArchiveKey, entry.archive}});
    const QByteArray bytes = QJsonDocument(array).toJson();
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed or short
    // write leaves the old list as it was.
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(m_file, file.errorString());
        return false;
    }
    return true;
}
