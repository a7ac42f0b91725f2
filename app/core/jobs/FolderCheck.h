#pragma once

#include <QString>

// Whether files can be written into a folder before a job does anything to
// a gauge: a read stops a recording gauge, and a gauge stopped for a read
// that cannot be saved has lost its recording time for nothing.
class FolderCheck
{
public:
    // Why files of this many bytes in all cannot go into folder; empty
    // when they can. Writing is tried, not guessed from the permissions,
    // so read-only file systems and the superuser are judged right.
    static QString refusal(const QString& folder, qint64 bytes);
    // Why folder is no folder (not there, or a file); empty when it is one.
    static QString notAFolder(const QString& folder);
};
