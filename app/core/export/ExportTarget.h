#pragma once

#include <QString>

// Where an export of a data file goes: next to the file, or into the folder
// the user named, under the file's whole name up to its last suffix
// ("run.1.kdt" gives "run.1", ".hidden.kdt" gives ".hidden") with the
// format's suffix; and whether that place may be written.
class ExportTarget
{
public:
    static QString path(const QString& sourceFile, const QString& suffix, const QString& folder = QString());

    // Why nothing may be written at path, empty when it may: a link, a
    // folder, a FIFO or a device is never written through or replaced; an
    // existing file is replaced only when asked to.
    static QString refusal(const QString& path, bool replace);
    // Whether anything, a dangling link included, has that name.
    static bool exists(const QString& path);
    // Whether path names the data file itself, under any of its names: an
    // export must never replace what it was made from.
    static bool isSource(const QString& sourceFile, const QString& path);
};
