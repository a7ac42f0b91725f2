#pragma once

#include "archive/ArchiveLocation.h"

#include <QSqlDatabase>
#include <QString>

// A Qt SQL connection to an archive's database, as the archive opens it:
// PostgreSQL through libpq's own keywords (a password from the URI, else
// ~/.pgpass or PGPASSWORD, as libpq finds it), SQLite in WAL mode with
// foreign keys, waiting for another program's write rather than failing.
class ArchiveConnection
{
public:
    // The open connection named name; not open, with error (the password
    // left out), when it cannot be.
    static QSqlDatabase open(const ArchiveLocation& location, const QString& name, QString* error);
};
