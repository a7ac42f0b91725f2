/*
 * Turns the text that names an archive into either an absolute SQLite path or a map of libpq
 * parameters, and back into text fit for messages. chosen() picks the text and parse() decides by
 * its prefix which kind it is. PostgreSQL URIs are cut up by hand in parsePostgres(), which splits
 * first and decodes the parts afterwards. The password lies in the map under one key, which
 * shown() leaves out.
 */
#include "archive/ArchiveLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Must stay the word libpq uses, since a URI can also give it as ?password=..., which then lands
// under the same key and is hidden by shown() as well.
const QString Password = QStringLiteral("password");

bool postgresScheme(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"));
}

// Called on parts already split off: an encoded %40 in a password becomes @ without being taken
// for the end of the user part.
QString decoded(const QString& part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// libpq's URI by hand: QUrl refuses a percent-encoded socket folder as host
// and a list of hosts, both of which libpq takes.
bool parsePostgres(const QString& text, QMap<QString, QString>* parameters, QString* error)
{
    QString rest = text.mid(text.indexOf(QLatin1String("://")) + 3);
    QString query;
    // Cut off first, because a parameter's value may hold slashes, as in ?host=/run/db, which
    // would otherwise be taken for the start of the database name.
    const int question = rest.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        query = rest.mid(question + 1);
        rest = rest.left(question);
    }
    QString database;
    const int slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        database = rest.mid(slash + 1);
        rest = rest.left(slash);
    }
    // The last @ ends the user part, so one left unencoded in the password still works. The first
    // colon below ends the user name, so the password may hold colons too.
    const int at = rest.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userInfo = rest.left(at);
        rest = rest.mid(at + 1);
        const int colon = userInfo.indexOf(QLatin1Char(':'));
        parameters->insert(QStringLiteral("user"), decoded(colon >= 0 ? userInfo.left(colon) : userInfo));
        if (colon >= 0)
            parameters->insert(Password, decoded(userInfo.mid(colon + 1)));
    }
    if (!rest.isEmpty()) {
        QStringList hosts;
        QStringList ports;
        for (const QString& hostPort : rest.split(QLatin1Char(','))) {
            const bool bracketed = hostPort.startsWith(QLatin1Char('['));
            // An IPv6 address has colons of its own, so the port's colon is looked for only from
            // the closing bracket on. In [::1]:5433 the bracket is at 4 and the colon at 5, which
            // gives host ::1 and port 5433.
            const int close = bracketed ? hostPort.indexOf(QLatin1Char(']')) : -1;
            const int colon = hostPort.indexOf(QLatin1Char(':'), bracketed ? close : 0);
            const QString host = colon >= 0 ? hostPort.left(colon) : hostPort;
            hosts << decoded(bracketed ? host.mid(1, host.size() - 2) : host);
            // A host without a port adds an empty entry, as libpq pairs the two lists by position:
            // a:5433,b gives hosts "a,b" and ports "5433,". If no host has a port, the parameter
            // is left out.
            ports << (colon >= 0 ? hostPort.mid(colon + 1) : QString());
        }
        parameters->insert(QStringLiteral("host"), hosts.join(QLatin1Char(',')));
        if (!ports.join(QString()).isEmpty())
            parameters->insert(QStringLiteral("port"), ports.join(QLatin1Char(',')));
    }
    if (!database.isEmpty())
        parameters->insert(QStringLiteral("dbname"), decoded(database));
    // Comes last, so a parameter here replaces the same one from the front of the URI.
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const int equals = pair.indexOf(QLatin1Char('='));
        // Catches both a missing equals sign (-1) and an empty name (0). An empty value, as in
        // name=, is accepted.
        if (equals <= 0) {
            *error = QStringLiteral("the archive URI's parameter \"%1\" has no value").arg(decoded(pair));
            return false;
        }
        parameters->insert(decoded(pair.left(equals)), decoded(pair.mid(equals + 1)));
    }
    return true;
}

} // namespace

ArchiveLocation ArchiveLocation::parse(const QString& text, QString* error)
{
    ArchiveLocation location;
    const QString trimmed = text.trimmed();
    // The kind is set only after the whole URI has been taken apart, so a URI that fails halfway
    // is not returned as a PostgreSQL location.
    if (postgresScheme(trimmed)) {
        if (parsePostgres(trimmed, &location.m_parameters, error))
            location.m_kind = Kind::Postgres;
        return location;
    }
    QString path = trimmed;
    if (path.startsWith(QLatin1String("sqlite:")))
        path = path.mid(7);
    if (path.startsWith(QLatin1String("//")))
        path = path.mid(2);
    if (path.isEmpty() || path.contains(QLatin1String("://"))) {
        // Only the scheme is named: the rest of a URI may hold a password.
        *error = path.isEmpty() ? QStringLiteral("the archive location is empty")
                                : QStringLiteral(
                                      "the archive location \"%1://...\" is neither an SQLite file (PATH or "
                                      "sqlite:PATH) nor a postgresql:// URI")
                                      .arg(path.left(path.indexOf(QLatin1String("://"))));
        return location;
    }
    location.m_kind = Kind::Sqlite;
    // Fixed against the current folder now, so a later change of folder does not move the archive.
    location.m_sqlitePath = QFileInfo(path).absoluteFilePath();
    return location;
}

QString ArchiveLocation::standardSqlitePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Vandrel/archive.sqlite"));
}

// The first text that is not empty decides. If it is wrong, the error is returned and the next
// source is not tried, so a typing mistake does not lead to another archive. A variable set to
// nothing counts as not set.
ArchiveLocation ArchiveLocation::chosen(const QString& given, QString* error)
{
    if (!given.isEmpty())
        return parse(given, error);
    const QString environment = qEnvironmentVariable(EnvironmentVariable);
    if (!environment.isEmpty())
        return parse(environment, error);
    return parse(standardSqlitePath(), error);
}

bool ArchiveLocation::hasPassword() const
{
    return m_parameters.contains(Password);
}

QString ArchiveLocation::shown() const
{
    if (m_kind == Kind::Sqlite)
        return m_sqlitePath;
    if (m_kind == Kind::None)
        return QStringLiteral("(no archive)");
    QStringList keys;
    // The map is sorted by key, so the same location always gives the same text, such as
    // "postgresql: dbname=runs host=a user=u".
    for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it) {
        if (it.key() != Password)
            keys << it.key() + QLatin1Char('=') + it.value();
    }
    return QStringLiteral("postgresql: ") + keys.join(QLatin1Char(' '));
}
