#include "export/ExportTarget.h"

#include <QDir>
#include <QFileInfo>

QString ExportTarget::path(const QString& sourceFile, const QString& suffix, const QString& folder)
{
    const QFileInfo source(sourceFile);
    const QDir target(folder.isEmpty() ? source.absolutePath() : folder);
    return target.absoluteFilePath(source.baseName() + QLatin1Char('.') + suffix);
}
