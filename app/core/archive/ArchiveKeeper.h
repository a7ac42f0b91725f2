#pragma once

#include "archive/ArchiveLocation.h"
#include "archive/ArchiveRun.h"
#include "archive/PendingArchive.h"

#include <QStringList>

class ToolManager;

// Puts the files a read or dump wrote into the archive by itself. A file
// that cannot be archived fails nothing: it is named in a warning and noted
// in the pending list, which retryPending() works off at the next start.
class ArchiveKeeper
{
public:
    ArchiveKeeper(const ArchiveLocation& location, const ToolManager& tools, const PendingArchive& pending);

    // The warnings, one per file not archived (or one for all when the
    // archive cannot be opened).
    QStringList keep(const QStringList& files, const ArchiveJob& job = ArchiveJob());
    // Adds the files left over from before; a file that is gone is dropped
    // from the list with a warning.
    QStringList retryPending();

private:
    // Adds files, returns the warnings and, in failed, those to try again.
    QStringList add(const QStringList& files, const ArchiveJob& job, QStringList* failed);

    ArchiveLocation m_location;
    const ToolManager& m_tools;
    PendingArchive m_pending;
};
