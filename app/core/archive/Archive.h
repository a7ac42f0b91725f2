#pragma once

#include "archive/ArchiveFilter.h"
#include "archive/ArchiveLocation.h"
#include "archive/ArchiveRun.h"

#include <QList>
#include <QString>
#include <QVariantList>

class QSqlQuery;

// The job archive behind one interface for both back-ends (Qt SQL's SQLite
// and PostgreSQL drivers). Open brings the schema forward. A run is known by
// its data file's SHA-256: adding the same content again finds the run that
// is there. Each add is one transaction, and the database's unique
// constraints, not a look beforehand, keep two programs adding at once from
// making the same run, gauge or job twice; a connection lost in the middle
// leaves nothing of that add behind.
class Archive
{
public:
    enum class Added { New, AlreadyThere };

    struct Problem
    {
        ArchiveRun run;
        // "missing" or "changed", and why.
        QString what;
    };

    explicit Archive(const ArchiveLocation& location);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Connects and migrates; false with error() when either fails.
    bool open();
    QString error() const { return m_error; }
    const ArchiveLocation& location() const { return m_location; }

    // Keeps run (its sha256 set) and sets its id. Already there: a path that
    // no longer holds a file is replaced by run's, and a run without a job
    // takes run's.
    bool add(ArchiveRun* run, Added* added);
    // Oldest read first; runs without a read time before them.
    bool list(const ArchiveFilter& filter, QList<ArchiveRun>* runs);
    // False with error() when there is no run id.
    bool find(qint64 id, ArchiveRun* run);
    // Hashes every run's file again; problems holds each one that is
    // missing or holds other content. False only when the archive cannot
    // be read.
    bool verify(QList<Problem>* problems, int* checked);

private:
    bool exec(QSqlQuery& query, const char* what);
    bool statement(const QString& text);
    bool addInTransaction(ArchiveRun* run, Added* added);
    // 0 when the run names no gauge or job.
    bool gaugeId(const ArchiveRun& run, qint64* id);
    bool jobId(const ArchiveJob& job, qint64* id);
    bool select(const QString& where, const QVariantList& values, QList<ArchiveRun>* runs);

    ArchiveLocation m_location;
    QString m_connection;
    QString m_error;
};
