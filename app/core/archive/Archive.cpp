/*
 * Stores and reads archived runs through a Qt SQL connection that each object opens under its own
 * name, so one object never touches another's connection. open() has to succeed before any other
 * call. add() wraps addInTransaction() in a transaction: gauge and job rows are found or made
 * first, because the run row carries their ids, and any failure rolls all three back. Reads go
 * through select(), whose column list and runFrom() must agree on order. Failures return false and
 * leave their text in m_error.
 */
#include "archive/Archive.h"

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveSchema.h"
#include "archive/FileDigest.h"
#include "model/DiagLog.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Only distinct numbers matter here, not ordering against other memory, so a relaxed increment is
// enough even when archives are made on several threads.
QAtomicInt connections;

// runFrom() reads these columns by position, 0 for r.id to 17 for j.engineer, so a column added in
// the middle shifts every index after it. The LEFT JOIN keeps runs that have no job; an inner join
// would drop them from listings.
const QString RunColumns = QStringLiteral(
    "SELECT r.id, r.path, r.sha256, r.bytes, r.model, r.serial, r.read_at, r.gauge_clock_at, r.clock_offset_s, "
    "r.pages, r.resumed, r.software, r.calibration_date, r.added_at, j.well, j.field, j.company, j.engineer "
    "FROM runs r LEFT JOIN jobs j ON j.id = r.job_id");

// A time as bound: NULL when invalid.
QVariant timeValue(const QDateTime& time)
{
    // The NULL still carries a type, String, the same as a time that is set.
    return time.isValid() ? QVariant(ArchiveRun::timeText(time)) : QVariant(QVariant::String);
}

// Text as bound: Qt binds a null string as NULL, which the NOT NULL columns
// refuse.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// query must stand on a row. The job columns of a run without a job are NULL and become empty
// strings.
ArchiveRun runFrom(const QSqlQuery& query)
{
    ArchiveRun run;
    run.id = query.value(0).toLongLong();
    run.path = query.value(1).toString();
    run.sha256 = query.value(2).toString();
    run.bytes = query.value(3).toLongLong();
    run.model = query.value(4).toString();
    run.serial = query.value(5).toString();
    run.readAt = ArchiveRun::timeFrom(query.value(6).toString());
    run.gaugeClockAt = ArchiveRun::timeFrom(query.value(7).toString());
    run.clockOffsetSeconds = query.value(8).toDouble();
    run.pages = query.value(9).toLongLong();
    run.resumed = query.value(10).toInt() != 0;
    run.software = query.value(11).toString();
    run.calibrationDate = ArchiveRun::timeFrom(query.value(12).toString());
    run.addedAt = ArchiveRun::timeFrom(query.value(13).toString());
    run.job.well = query.value(14).toString();
    run.job.field = query.value(15).toString();
    run.job.company = query.value(16).toString();
    run.job.engineer = query.value(17).toString();
    return run;
}

} // namespace

// Only picks the connection's name, the first being vandrel-archive-0. Nothing is connected until
// open().
Archive::Archive(const ArchiveLocation& location)
    : m_location(location)
    , m_connection(QStringLiteral("vandrel-archive-%1").arg(connections.fetchAndAddRelaxed(1)))
{
}

Archive::~Archive()
{
    // There is nothing to remove when open() was never called or gave up before the connection was
    // registered.
    if (!QSqlDatabase::contains(m_connection))
        return;
    // The handle is a temporary that is gone at the end of this statement. Kept in a variable, it
    // would still be in use when removeDatabase() runs, which Qt warns about. The false keeps the
    // lookup from opening a closed connection.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool Archive::open()
{
    QString error;
    QSqlDatabase db = ArchiveConnection::open(m_location, m_connection, &error);
    if (!db.isOpen()) {
        m_error = error;
        return false;
    }
    // Runs before any other query, since the statements below rely on the tables, columns and
    // unique constraints being there.
    if (!ArchiveSchema::migrate(db, m_location.kind(), &error)) {
        m_error = QStringLiteral("%1: the archive's schema: %2").arg(m_location.shown(), error);
        DiagLog::timed(Q_FUNC_INFO) << m_error;
        return false;
    }
    return true;
}

// Runs a query already prepared and bound. what names the step, so that the error reads as
// location, step, then the driver's own text.
bool Archive::exec(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    m_error = QStringLiteral("%1: %2: %3").arg(m_location.shown(), QLatin1String(what), query.lastError().text());
    return false;
}

// For plain text without bound values: BEGIN, COMMIT and ROLLBACK. All of them must go through
// m_connection, as a transaction belongs to one connection.
bool Archive::statement(const QString& text)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (query.exec(text))
        return true;
    m_error = QStringLiteral("%1: %2").arg(m_location.shown(), query.lastError().text());
    return false;
}

// What run and added hold counts only when this returns true: addInTransaction() may have set an
// id whose row is then rolled back.
bool Archive::add(ArchiveRun* run, Added* added)
{
    const bool postgres = m_location.kind() == ArchiveLocation::Kind::Postgres;
    // SQLite takes the write lock at once, so that two programs never both
    // read and then wait for each other to write.
    if (!statement(postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    // COMMIT is part of the condition because it can fail too, and then the add must be reported
    // as failed.
    if (addInTransaction(run, added) && statement(QStringLiteral("COMMIT")))
        return true;
    // A ROLLBACK that fails writes its own text to m_error and would hide the reason the add
    // failed.
    const QString error = m_error;
    statement(QStringLiteral("ROLLBACK"));
    m_error = error;
    DiagLog::timed(Q_FUNC_INFO) << "not archived:" << run->path << m_error;
    return false;
}

// Finds or makes the gauge's row in one statement. In the update, gauges is the stored row and
// excluded the one offered. A comparison with an offered NULL is not true, so a run without a
// calibration date leaves the stored date alone. Likewise, if the row was last seen in May and a
// run read in March is added, last_seen stays at May while first_seen may move back to March.
bool Archive::gaugeId(const ArchiveRun& run, qint64* id)
{
    *id = 0;
    if (run.model.isEmpty() || run.serial.isEmpty())
        return true;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The latest calibration and the widest span of reads win, whichever
    // program adds first.
    query.prepare(QStringLiteral(
        "INSERT INTO gauges (model, serial, calibration_date, first_seen, last_seen) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (model, serial) DO UPDATE SET "
        "calibration_date = CASE WHEN gauges.calibration_date IS NULL "
        "OR excluded.calibration_date > gauges.calibration_date "
        "THEN excluded.calibration_date ELSE gauges.calibration_date END, "
        "first_seen = CASE WHEN gauges.first_seen IS NULL OR excluded.first_seen < gauges.first_seen "
        "THEN excluded.first_seen ELSE gauges.first_seen END, "
        "last_seen = CASE WHEN gauges.last_seen IS NULL OR excluded.last_seen > gauges.last_seen "
        "THEN excluded.last_seen ELSE gauges.last_seen END "
        "RETURNING id"));
    // Falls back on addedAt, which addInTransaction() has filled in before calling here. It is
    // bound twice below: a new gauge starts with first_seen and last_seen equal.
    const QVariant seen = timeValue(run.readAt.isValid() ? run.readAt : run.addedAt);
    query.addBindValue(textValue(run.model));
    query.addBindValue(textValue(run.serial));
    query.addBindValue(timeValue(run.calibrationDate));
    query.addBindValue(seen);
    query.addBindValue(seen);
    // A failed exec() has set m_error. If the statement ran but gave no row, m_error is still
    // empty, as addInTransaction() cleared it, and gets a text of its own.
    if (!exec(query, "the gauge") || !query.next()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("the gauge row was not returned");
        return false;
    }
    *id = query.value(0).toLongLong();
    return true;
}

// Same pattern as gaugeId(). All four texts together identify a job, so the same well with another
// engineer is another row.
bool Archive::jobId(const ArchiveJob& job, qint64* id)
{
    *id = 0;
    if (job.isEmpty())
        return true;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The update changes nothing; it is there so that the row that exists
    // is returned too.
    query.prepare(
        QStringLiteral("INSERT INTO jobs (well, field, company, engineer) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT (well, field, company, engineer) DO UPDATE SET well = excluded.well "
                       "RETURNING id"));
    query.addBindValue(textValue(job.well));
    query.addBindValue(textValue(job.field));
    query.addBindValue(textValue(job.company));
    query.addBindValue(textValue(job.engineer));
    if (!exec(query, "the job") || !query.next()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("the job row was not returned");
        return false;
    }
    *id = query.value(0).toLongLong();
    return true;
}

// Must run inside the transaction that add() opens, and leaves undoing to it: every false return
// here relies on the ROLLBACK there.
bool Archive::addInTransaction(ArchiveRun* run, Added* added)
{
    // gaugeId() and jobId() test m_error for emptiness, so a text left from an earlier call would
    // be taken for theirs.
    m_error.clear();
    // A time the caller has set is kept. This has to come before gaugeId(), which may use it.
    if (!run->addedAt.isValid())
        run->addedAt = QDateTime::currentDateTimeUtc();
    qint64 gauge = 0;
    qint64 job = 0;
    if (!gaugeId(*run, &gauge) || !jobId(run->job, &job))
        return false;
    // An id of 0 means none and is stored as NULL. A stored 0 would point at no row, and the
    // isNull() test below would take it for a job.
    const QVariant gaugeValue = gauge > 0 ? QVariant(gauge) : QVariant(QVariant::LongLong);
    const QVariant jobValue = job > 0 ? QVariant(job) : QVariant(QVariant::LongLong);
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery insert(db);
    // On a conflict nothing is inserted and RETURNING gives no row, which is how the code below
    // tells a new run from a known one.
    insert.prepare(QStringLiteral(
        "INSERT INTO runs (sha256, bytes, path, model, serial, read_at, clock_offset_s, pages, added_at, gauge_id, "
        "job_id, gauge_clock_at, resumed, software, calibration_date) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (sha256) DO NOTHING RETURNING id"));
    // The order must match the 15 columns named in the INSERT, which is not the order of
    // RunColumns.
    for (const QVariant& value : {textValue(run->sha256),
                                  QVariant(run->bytes),
                                  textValue(run->path),
                                  textValue(run->model),
                                  textValue(run->serial),
                                  timeValue(run->readAt),
                                  QVariant(run->clockOffsetSeconds),
                                  QVariant(run->pages),
                                  timeValue(run->addedAt),
                                  gaugeValue,
                                  jobValue,
                                  timeValue(run->gaugeClockAt),
                                  QVariant(run->resumed ? 1 : 0),
                                  textValue(run->software),
                                  timeValue(run->calibrationDate)})
        insert.addBindValue(value);
    if (!exec(insert, "the run"))
        return false;
    if (insert.next()) {
        run->id = insert.value(0).toLongLong();
        *added = Added::New;
        return true;
    }
    *added = Added::AlreadyThere;
    QSqlQuery found(db);
    found.prepare(QStringLiteral("SELECT id, path, job_id FROM runs WHERE sha256 = ?"));
    found.addBindValue(run->sha256);
    if (!exec(found, "the run already there"))
        return false;
    // Can happen when another program deletes the row between the two statements.
    if (!found.next()) {
        m_error = QStringLiteral("%1: the run of %2 is neither new nor there").arg(m_location.shown(), run->sha256);
        return false;
    }
    run->id = found.value(0).toLongLong();
    const QString oldPath = found.value(1).toString();
    // A second copy does not take over: with the old path still a file, adding the same content
    // from another folder keeps the old path. Only when that file is gone does the new path
    // replace it.
    const bool moved = oldPath != run->path && !QFileInfo(oldPath).isFile();
    // A job already recorded is never replaced, even when this run names a different one.
    const bool takesJob = found.value(2).isNull() && job > 0;
    if (!moved && !takesJob)
        return true;
    QSqlQuery update(db);
    // One statement serves both changes, so the column that does not change is bound to its old
    // value.
    update.prepare(QStringLiteral("UPDATE runs SET path = ?, job_id = ? WHERE id = ?"));
    update.addBindValue(moved ? run->path : oldPath);
    update.addBindValue(takesJob ? QVariant(job) : found.value(2));
    update.addBindValue(run->id);
    return exec(update, "the run's new place");
}

// where is appended to RunColumns as it is, so it must be empty or start with a space. values are
// bound in the order of its question marks.
bool Archive::select(const QString& where, const QVariantList& values, QList<ArchiveRun>* runs)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Rows are read once from first to last, so the query need not keep those already passed.
    query.setForwardOnly(true);
    // NULLS FIRST is spelled out because the back-ends differ: SQLite sorts NULL first by default,
    // PostgreSQL last. The id settles equal read times.
    query.prepare(RunColumns + where + QStringLiteral(" ORDER BY r.read_at NULLS FIRST, r.id"));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!exec(query, "the runs"))
        return false;
    // Cleared only after the query has succeeded, so a failure leaves the caller's list as it was.
    runs->clear();
    while (query.next())
        runs->append(runFrom(query));
    return true;
}

// Only fixed text goes into the SQL and the filter's values are bound. With serial and from set,
// the clause is " WHERE r.serial = ? AND r.read_at >= ?" with two values. An empty filter lists
// every run.
bool Archive::list(const ArchiveFilter& filter, QList<ArchiveRun>* runs)
{
    QStringList conditions;
    QVariantList values;
    // Adds condition and value together, which keeps the question marks and the bound values in
    // step.
    const auto match = [&](const QString& condition, const QVariant& value) {
        conditions << condition;
        values << value;
    };
    if (!filter.serial.isEmpty())
        match(QStringLiteral("r.serial = ?"), filter.serial);
    if (!filter.model.isEmpty())
        match(QStringLiteral("r.model = ?"), filter.model);
    // A run without a job has NULL here and never matches.
    if (!filter.well.isEmpty())
        match(QStringLiteral("j.well = ?"), filter.well);
    // Runs without a read time drop out as soon as either bound is set, since comparing NULL is
    // not true.
    if (filter.from.isValid())
        match(QStringLiteral("r.read_at >= ?"), ArchiveRun::timeText(filter.from));
    if (filter.to.isValid())
        match(QStringLiteral("r.read_at <= ?"), ArchiveRun::timeText(filter.to));
    return select(conditions.isEmpty() ? QString()
                                       : QStringLiteral(" WHERE ") + conditions.join(QLatin1String(" AND ")),
                  values,
                  runs);
}

bool Archive::find(qint64 id, ArchiveRun* run)
{
    QList<ArchiveRun> runs;
    if (!select(QStringLiteral(" WHERE r.id = ?"), {QVariant(id)}, &runs))
        return false;
    // The query succeeded but matched nothing, so the error has to be set here.
    if (runs.isEmpty()) {
        m_error = QStringLiteral("the archive holds no run %1").arg(id);
        return false;
    }
    *run = runs.first();
    return true;
}

// Reads the whole list first and hashes afterwards, so no query is open while files are read.
// checked counts every run, the missing ones included.
bool Archive::verify(QList<Problem>* problems, int* checked)
{
    QList<ArchiveRun> runs;
    if (!list(ArchiveFilter(), &runs))
        return false;
    problems->clear();
    *checked = runs.size();
    for (const ArchiveRun& run : qAsConst(runs)) {
        const FileDigest digest = FileDigest::of(run.path);
        // Asked before the digest is looked at, so that a file that is gone is reported as missing
        // and not as unreadable. Content is judged by hash alone: an edit that keeps the length is
        // still reported, with the same byte count twice.
        if (!QFileInfo::exists(run.path))
            problems->append({run, QStringLiteral("missing")});
        else if (!digest.isValid())
            problems->append({run, QStringLiteral("unreadable (%1)").arg(digest.error())});
        else if (digest.sha256() != run.sha256)
            problems->append({run, QStringLiteral("changed (%1 bytes, was %2)").arg(digest.bytes()).arg(run.bytes)});
    }
    return true;
}
