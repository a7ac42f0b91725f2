/*
 * Builds the path of an export and checks what already has that name. The checks use lstat(), so a
 * link is judged as a link and not by what it points to.
 */
#include "export/ExportTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <sys/stat.h>

QString ExportTarget::path(const QString& sourceFile, const QString& suffix, const QString& folder)
{
    const QFileInfo source(sourceFile);
    const QDir target(folder.isEmpty() ? source.absolutePath() : folder);
    const QString name = source.fileName();
    // A leading dot starts a hidden name, not a suffix.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    return target.absoluteFilePath(stem + QLatin1Char('.') + suffix);
}

QString ExportTarget::refusal(const QString& path, bool replace)
{
    struct stat entry;
    // Any failure of lstat() gives no refusal, so a missing folder shows up only when the file is
    // opened.
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return QString();
    if (!S_ISREG(entry.st_mode))
        return QObject::tr("is not a regular file");
    if (!replace)
        return QObject::tr("exists already");
    return QString();
}

bool ExportTarget::exists(const QString& path)
{
    struct stat entry;
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

bool ExportTarget::isSource(const QString& sourceFile, const QString& path)
{
    const QFileInfo source(sourceFile);
    // canonicalFilePath() is empty for a file that does not exist; without exists(), two missing
    // files would count as the same.
    return source.exists() && source.canonicalFilePath() == QFileInfo(path).canonicalFilePath();
}
