#pragma once

#include "archive/ArchiveLocation.h"

#include <QString>

class QSqlDatabase;

// The archive's tables, one schema for both back-ends, and the steps that
// bring an older archive forward. The version is kept in schema_version;
// each step runs in the transaction that records its version, under a lock
// so that two programs opening a new archive at once do not both build it.
//   1: runs (data file by SHA-256, model, serial, read time, clock offset, pages)
//   2: gauges and jobs, and the run's gauge clock, resume, program and
//      calibration date
class ArchiveSchema
{
public:
    static constexpr int CurrentVersion = 2;

    // Brings db up to version (CurrentVersion unless an older one is asked
    // for); false with error when a step fails or the archive is newer
    // than this program.
    static bool migrate(QSqlDatabase& db, ArchiveLocation::Kind kind, QString* error, int version = CurrentVersion);
    // The version db holds; 0 for an empty database, -1 with error when it
    // cannot be read.
    static int version(QSqlDatabase& db, ArchiveLocation::Kind kind, QString* error);
};
