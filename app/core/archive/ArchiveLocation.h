#pragma once

#include <QMap>
#include <QString>

// Where the archive is: an SQLite file (a path, or sqlite:PATH) or a
// PostgreSQL database named by a libpq URI, postgresql://[user@][host][:port]
// [/dbname][?key=value&...] (host=/socket/dir in the query names a Unix
// socket folder). A password belongs in ~/.pgpass or PGPASSWORD; one in the
// URI is used but never shown.
class ArchiveLocation
{
public:
    enum class Kind { None, Sqlite, Postgres };

    static constexpr const char* EnvironmentVariable = "VANDREL_ARCHIVE";

    // Not valid when text is neither; error says why.
    static ArchiveLocation parse(const QString& text, QString* error);
    // The SQLite file in the user's data folder (~/.local/share/Vandrel),
    // shared by the window and the command line.
    static QString standardSqlitePath();
    // The first of given, the environment variable and the standard file.
    static ArchiveLocation chosen(const QString& given, QString* error);

    bool isValid() const { return m_kind != Kind::None; }
    Kind kind() const { return m_kind; }
    QString sqlitePath() const { return m_sqlitePath; }
    // PostgreSQL: the connection keywords as libpq knows them (host, port,
    // dbname, user, password, and the query's others).
    QMap<QString, QString> parameters() const { return m_parameters; }
    bool hasPassword() const;
    // For messages and logs: the location with any password left out.
    QString shown() const;

private:
    Kind m_kind = Kind::None;
    QString m_sqlitePath;
    QMap<QString, QString> m_parameters;
};
