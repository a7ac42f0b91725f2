#pragma once

#include <QString>

// Where an export of a data file goes: next to the file, or into the folder
// the user named, under the file's base name (up to its first dot) with the
// format's suffix.
class ExportTarget
{
public:
    static QString path(const QString& sourceFile, const QString& suffix, const QString& folder = QString());
};
