/*
 * Places the record beside its data file: logs/a.b.kdt gives logs/a.b.json.
 */
#include "model/ReadRecordName.h"

#include <QDir>
#include <QFileInfo>

QString ReadRecordName::pathFor(const QString& dataFile)
{
    const QFileInfo data(dataFile);
    return data.dir().filePath(data.completeBaseName() + QStringLiteral(".json"));
}
