/*
 * Finds a free name by counting up from the wanted one and holds it in a shared set until
 * release(), so a second claim made before the file exists gets another.
 */
#include "framework/FileNameClaims.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QSet<QString>& FileNameClaims::claimed()
{
    static QSet<QString> names;
    return names;
}

bool FileNameClaims::taken(const QString& path)
{
    struct stat entry;
    return claimed().contains(path) || ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

QString FileNameClaims::claim(const QString& path)
{
    return claim(path, QFileInfo(path).suffix());
}

QString FileNameClaims::claim(const QString& path, const QString& suffix)
{
    // With suffix "partial.kdt", "a.partial.kdt" has the stem "a", and its next candidate is
    // "a-2.partial.kdt".
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    QString free = path;
    for (int n = 2; taken(free); ++n)
        free = suffix.isEmpty() ? QStringLiteral("%1-%2").arg(stem).arg(n)
                                : QStringLiteral("%1-%2.%3").arg(stem).arg(n).arg(suffix);
    claimed().insert(free);
    return free;
}

void FileNameClaims::release(const QString& path)
{
    claimed().remove(path);
}
