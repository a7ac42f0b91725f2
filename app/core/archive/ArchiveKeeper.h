#pragma once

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
    // What is to be stored: the runs of the files the drivers read and a
    // warning for each file that could not be read. Files taken from the
    // pending list leave it unless storing them fails; other files that
    // fail join it.
    struct Batch
    {
        QList<ArchiveRun> runs;
        QStringList warnings;
        bool pending = false;
        QStringList taken;
    };

    ArchiveKeeper(const ArchiveLocation& location, const ToolManager& tools, const PendingArchive& pending);

    // The warnings, one per file not archived (or one for all when the
    // archive cannot be opened).
    QStringList keep(const QStringList& files, const ArchiveJob& job = ArchiveJob());
    // Adds the files left over from before; a file that is gone is dropped
    // from the list with a warning.
    QStringList retryPending();

    Batch collect(const QStringList& files, const ArchiveJob& job = ArchiveJob()) const;
    Batch collectPending() const;
    // Safe on any thread: opens its own connection. The warnings of the
    // batch and of the storing.
    static QStringList store(const ArchiveLocation& location, PendingArchive pending, const Batch& batch);

private:
    ArchiveLocation m_location;
    const ToolManager& m_tools;
    PendingArchive m_pending;
};
