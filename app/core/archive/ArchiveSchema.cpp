/*
 * Builds the archive's tables and brings older ones forward, one version at a time, inside a
 * single transaction. migrate opens the transaction, asks version what the database holds, runs
 * the statements that step lists for each missing version and records the new number after them. A
 * failure on the way rolls back the whole climb: a database at 0 that fails in step 2 is at 0
 * again. SQLite and PostgreSQL share the statements; kind decides the id column, the catalogue
 * query and the locking.
 */
#include "archive/ArchiveSchema.h"

#include "model/DiagLog.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Any number, the same in every program: the lock two PostgreSQL sessions
// take while one of them builds or migrates the schema.
constexpr qint64 MigrationLock = 0x56616e6472656c;

// The statements that lead from the version before to this one, in the order they must run.
// Whatever is not 1 gets the step to 2, so a further version needs a branch of its own here as
// well as a higher CurrentVersion.
QStringList step(int version, ArchiveLocation::Kind kind)
{
    // Both forms number new rows by themselves, which the INSERT INTO gauges below relies on: it
    // gives no id.
    const QString id = kind == ArchiveLocation::Kind::Postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY")
                                                               : QStringLiteral("INTEGER PRIMARY KEY");
    // schema_version starts with a row holding 0 because migrate records versions with UPDATE,
    // which would change nothing in an empty table.
    if (version == 1)
        return {QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
                QStringLiteral("CREATE TABLE runs (id %1, sha256 TEXT NOT NULL UNIQUE, bytes BIGINT NOT NULL, "
                               "path TEXT NOT NULL, model TEXT NOT NULL DEFAULT '', serial TEXT NOT NULL DEFAULT '', "
                               "read_at TEXT, clock_offset_s DOUBLE PRECISION NOT NULL DEFAULT 0, "
                               "pages BIGINT NOT NULL DEFAULT 0, added_at TEXT NOT NULL)")
                    .arg(id),
                QStringLiteral("CREATE INDEX runs_serial ON runs (serial)"),
                QStringLiteral("CREATE INDEX runs_read_at ON runs (read_at)"),
                QStringLiteral("INSERT INTO schema_version (version) VALUES (0)")};
    // Columns added to runs are nullable or carry a default, since rows may already be there. Two
    // kept runs of one model and serial, read in January and in June, become one gauge first seen
    // in January and last seen in June. A run without a model or serial finds no gauge and keeps a
    // NULL gauge_id.
    return {QStringLiteral("CREATE TABLE gauges (id %1, model TEXT NOT NULL, serial TEXT NOT NULL, "
                           "calibration_date TEXT, first_seen TEXT, last_seen TEXT, UNIQUE (model, serial))")
                .arg(id),
            QStringLiteral("CREATE TABLE jobs (id %1, well TEXT NOT NULL, field TEXT NOT NULL, "
                           "company TEXT NOT NULL, engineer TEXT NOT NULL, UNIQUE (well, field, company, engineer))")
                .arg(id),
            QStringLiteral("ALTER TABLE runs ADD COLUMN gauge_id BIGINT REFERENCES gauges (id)"),
            QStringLiteral("ALTER TABLE runs ADD COLUMN job_id BIGINT REFERENCES jobs (id)"),
            QStringLiteral("ALTER TABLE runs ADD COLUMN gauge_clock_at TEXT"),
            QStringLiteral("ALTER TABLE runs ADD COLUMN resumed INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("ALTER TABLE runs ADD COLUMN software TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE runs ADD COLUMN calibration_date TEXT"),
            QStringLiteral("CREATE INDEX runs_job ON runs (job_id)"),
            // The gauges of the runs already kept, seen when they were read.
            QStringLiteral("INSERT INTO gauges (model, serial, first_seen, last_seen) "
                           "SELECT model, serial, MIN(read_at), MAX(read_at) FROM runs "
                           "WHERE model <> '' AND serial <> '' GROUP BY model, serial"),
            QStringLiteral("UPDATE runs SET gauge_id = (SELECT g.id FROM gauges g "
                           "WHERE g.model = runs.model AND g.serial = runs.serial)")};
}

// Writes error on failure alone, so a statement that works leaves an earlier message standing.
bool run(QSqlDatabase& db, const QString& statement, QString* error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace

int ArchiveSchema::version(QSqlDatabase& db, ArchiveLocation::Kind kind, QString* error)
{
    QSqlQuery query(db);
    // Asked of the catalogue: a failed statement would spoil a PostgreSQL
    // transaction under way.
    const QString exists = kind == ArchiveLocation::Kind::Postgres
        ? QStringLiteral(
            "SELECT 1 FROM information_schema.tables WHERE table_name = 'schema_version' "
            "AND table_schema = current_schema()")
        : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
    if (!query.exec(exists)) {
        *error = query.lastError().text();
        return -1;
    }
    // No such table means an empty database: version 0, not an error, and migrate begins at step
    // 1.
    if (!query.next())
        return 0;
    // A missing row is no SQL error, so it needs a message of its own.
    if (!query.exec(QStringLiteral("SELECT version FROM schema_version")) || !query.next()) {
        *error = query.lastError().isValid() ? query.lastError().text() : QStringLiteral("schema_version is empty");
        return -1;
    }
    return query.value(0).toInt();
}

bool ArchiveSchema::migrate(QSqlDatabase& db, ArchiveLocation::Kind kind, QString* error, int target)
{
    const bool postgres = kind == ArchiveLocation::Kind::Postgres;
    // SQLite takes its write lock here and not at the first write, so two programs cannot both
    // find the old version and build on it. For PostgreSQL the advisory lock on the next line does
    // this, and the end of the transaction frees it.
    if (!run(db, postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    bool done = !postgres || run(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(MigrationLock), error);
    // Read once the lock is held, so that a program that had to wait sees what the other one
    // committed.
    int found = done ? version(db, kind, error) : -1;
    done = found >= 0;
    if (done && found > CurrentVersion) {
        *error = QStringLiteral(
                     "the archive's schema is version %1, newer than this program knows (%2): "
                     "use a newer Vandrel")
                     .arg(found)
                     .arg(CurrentVersion);
        done = false;
    }
    // With found 0 and target 2 this runs steps 1 and 2; with found 2 it runs none and goes on to
    // the commit.
    for (int next = found + 1; done && next <= target; ++next) {
        for (const QString& statement : step(next, kind)) {
            done = run(db, statement, error);
            if (!done)
                break;
        }
        done = done && run(db, QStringLiteral("UPDATE schema_version SET version = %1").arg(next), error);
        if (done)
            DiagLog::timed(Q_FUNC_INFO) << "archive schema brought to version" << next;
    }
    if (done && run(db, QStringLiteral("COMMIT"), error))
        return true;
    // The rollback reports into a string of its own, so that error still names the failure that
    // led here.
    QString ignored;
    run(db, QStringLiteral("ROLLBACK"), &ignored);
    return false;
}
