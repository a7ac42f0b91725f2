#pragma once

#include "archive/Archive.h"
#include "archive/ArchiveLocation.h"
#include "archive/ArchiveRun.h"
#include "archive/PendingArchive.h"

#include <QList>
#include <QStringList>

class ToolManager;

// Puts the files a read or dump wrote into the archive by itself. A file
// that cannot be archived fails nothing: it is named in a warning and noted
// in the pending list, which retryPending() works off at the next start.
//
// The work comes in two halves: collecting the runs needs the drivers, so it
// runs where the tool manager lives; storing them talks only to the database
// and the pending list, so a window can leave it to another thread while a
// slow server answers.
class ArchiveKeeper
{
public:
    // What a file that cannot be archived is: a warning, and the file is
    // tried again at the next start; or an error the caller reports, as
    // when the operator asked for the file to be added.
    enum class Failures { Retried, Errors };

    // What is to be stored: the runs of the files the drivers read, the
    // files they could not read now with why, and warnings. Files taken
    // from the pending list leave it unless storing them fails; other files
    // that fail join it.
    struct Batch
    {
        QList<ArchiveRun> runs;
        QStringList unread;
        QStringList reasons;
        QStringList warnings;
        bool pending = false;
        QStringList taken;
    };

    // What storing came to: the runs archived, with their ids and whether
    // each was new, and one message per file not archived (one for all when
    // the archive cannot be opened) after the batch's warnings.
    struct Stored
    {
        QList<ArchiveRun> runs;
        QList<Archive::Added> added;
        QStringList messages;
        bool failed = false;
    };

    ArchiveKeeper(const ArchiveLocation& location, const ToolManager& tools, const PendingArchive& pending);

    // The warnings, one per file not archived (or one for all when the
    // archive cannot be opened).
    QStringList keep(const QStringList& files, const ArchiveJob& job = ArchiveJob()) const;
    // Adds the files left over from before for this archive; a file that is
    // gone is dropped from the list with a warning, one that cannot be read
    // now stays on it.
    QStringList retryPending() const;

    Batch collect(const QStringList& files, const ArchiveJob& job = ArchiveJob()) const;
    Batch collectPending() const;
    // Safe on any thread: opens its own connection.
    static Stored store(const ArchiveLocation& location, const PendingArchive& pending, const Batch& batch,
                        Failures failures = Failures::Retried);

private:
    ArchiveLocation m_location;
    const ToolManager& m_tools;
    PendingArchive m_pending;
};
