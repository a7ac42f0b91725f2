#include "archive/ArchiveConnection.h"

#include "model/DiagLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

namespace {

const QString SqliteBusy = QStringLiteral("5");
constexpr int BusyRetryMs = 20;
constexpr int BusyRetries = 1500;

// libpq's keyword=value form, as Qt's driver passes the options on.
QString quoted(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

bool configurePostgres(QSqlDatabase& db, const ArchiveLocation& location, QString* error)
{
    QStringList options;
    const QMap<QString, QString> parameters = location.parameters();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        if (it.key() == QLatin1String("password")) {
            db.setPassword(it.value());
            continue;
        }
        // The driver turns every semicolon into a separator.
        if (it.value().contains(QLatin1Char(';')) || it.key().contains(QLatin1Char(';'))) {
            *error = QStringLiteral(
                         "the archive URI's %1 holds a semicolon, which Qt's PostgreSQL driver "
                         "cannot pass on")
                         .arg(it.key());
            return false;
        }
        options << it.key() + QLatin1Char('=') + quoted(it.value());
    }
    // An unreachable server fails the archive, not the read, and soon.
    if (!parameters.contains(QStringLiteral("connect_timeout")))
        options << QStringLiteral("connect_timeout=10");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return true;
}

bool configureSqlite(QSqlDatabase& db, const ArchiveLocation& location, QString* error)
{
    const QString folder = QFileInfo(location.sqlitePath()).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("%1: the folder cannot be made").arg(folder);
        return false;
    }
    db.setDatabaseName(location.sqlitePath());
    // Another program adding at the same moment holds the file for
    // milliseconds: wait for it rather than fail.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    return true;
}

} // namespace

QSqlDatabase ArchiveConnection::open(const ArchiveLocation& location, const QString& name, QString* error)
{
    const bool postgres = location.kind() == ArchiveLocation::Kind::Postgres;
    if (!location.isValid()) {
        *error = QStringLiteral("no archive location");
        return QSqlDatabase();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    if (!db.isValid()) {
        *error = QStringLiteral("Qt's %1 driver is not installed (Debian package %2)")
                     .arg(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"),
                          postgres ? QStringLiteral("libqt5sql5-psql") : QStringLiteral("libqt5sql5-sqlite"));
        return db;
    }
    if (!(postgres ? configurePostgres(db, location, error) : configureSqlite(db, location, error)))
        return db;
    if (!db.open()) {
        *error = QStringLiteral("%1: %2").arg(location.shown(), db.lastError().text());
        DiagLog::timed(Q_FUNC_INFO) << "archive not opened:" << *error;
        return db;
    }
    if (postgres)
        return db;
    QSqlQuery query(db);
    // A listing reads every run: the file mapped, not copied page by page
    // through a cache smaller than a year's archive.
    for (const QString& pragma : {QStringLiteral("PRAGMA journal_mode = WAL"),
                                  QStringLiteral("PRAGMA foreign_keys = ON"),
                                  QStringLiteral("PRAGMA mmap_size = 1073741824")}) {
        // Switching a new file to WAL takes it whole for a moment; SQLite
        // answers "locked" at once then instead of waiting its busy time-out,
        // as when another program is making the same new archive.
        bool done = query.exec(pragma);
        for (int tries = 0; !done && tries < BusyRetries && query.lastError().nativeErrorCode() == SqliteBusy;
             ++tries) {
            QThread::msleep(BusyRetryMs);
            done = query.exec(pragma);
        }
        if (!done) {
            *error = QStringLiteral("%1: %2").arg(location.shown(), query.lastError().text());
            db.close();
            return db;
        }
    }
    return db;
}
