#pragma once

#include "archive/ArchiveLocation.h"

#include <QString>

// The window's archive settings ("archive/location", "archive/enabled",
// "archive/calibrationMonths"). An empty location is the command line's
// choice: $VANDREL_ARCHIVE, else the standard file. A password is never kept
// here: libpq takes it from ~/.pgpass or PGPASSWORD.
struct ArchiveSettings
{
    QString location;
    bool enabled = true;
    int calibrationMonths = 12;

    static ArchiveSettings load();
    void save() const;

    // Where the window archives to; not valid when archiving is off or,
    // with error set, when the location is wrong.
    ArchiveLocation chosen(QString* error) const;
};
