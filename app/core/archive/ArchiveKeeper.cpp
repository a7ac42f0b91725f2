/*
 * Turns files into archive runs and stores them, keeping the list of files to try again in step
 * with the outcome. collect() and collectPending() build a Batch using the tool manager; store()
 * is static, works only from its arguments and writes the batch to the database. keep() and
 * retryPending() chain the two halves on the calling thread. A Batch's pending flag decides
 * whether store() takes finished files off the list or puts failed ones on it.
 */
#include "archive/ArchiveKeeper.h"

#include "archive/RunFacts.h"
#include "model/DiagLog.h"

#include <QFileInfo>

ArchiveKeeper::ArchiveKeeper(const ArchiveLocation& location, const ToolManager& tools, const PendingArchive& pending)
    : m_location(location)
    , m_tools(tools)
    , m_pending(pending)
{
}

// Each file ends up either in runs or in unread, and unread and reasons grow together, one reason
// per file.
ArchiveKeeper::Batch ArchiveKeeper::collect(const QStringList& files, const ArchiveJob& job) const
{
    Batch batch;
    for (const QString& file : files) {
        ArchiveRun run;
        QString error;
        // A driver missing or a file held by another program now says
        // nothing of later: the file is tried again.
        if (!RunFacts::of(file, m_tools, &run, &error)) {
            // Made absolute because store() looks for absolute paths among the failed ones.
            batch.unread << QFileInfo(file).absoluteFilePath();
            batch.reasons << error;
            continue;
        }
        run.job = job;
        batch.runs << run;
    }
    return batch;
}

ArchiveKeeper::Batch ArchiveKeeper::collectPending() const
{
    QString error;
    const QStringList listed = m_pending.paths(m_location, &error);
    QStringList present;
    QStringList gone;
    for (const QString& path : listed) {
        if (QFileInfo::exists(path))
            present << path;
        else
            gone << path;
    }
    // The pending list gives only paths, so these runs carry an empty job.
    Batch batch = collect(present);
    batch.pending = true;
    // Includes the files that are gone. They never count as failed, so store() takes them off the
    // list.
    batch.taken = listed;
    if (!error.isEmpty())
        batch.warnings << QStringLiteral("the list of files to archive later cannot be read: %1").arg(error);
    for (const QString& path : qAsConst(gone))
        batch.warnings << QStringLiteral("%1: was to be archived but is no longer there").arg(path);
    return batch;
}

// An archive that cannot be opened fails every run but gives one message. A run that fails does
// not stop those after it, as each add() is its own transaction.
ArchiveKeeper::Stored ArchiveKeeper::store(const ArchiveLocation& location, const PendingArchive& pending,
                                           const Batch& batch, Failures failures)
{
    const bool retried = failures == Failures::Retried;
    const auto failure = [retried](const QString& why) {
        return retried ? QStringLiteral("not archived, tried again at the next start: %1").arg(why) : why;
    };
    Stored stored;
    stored.messages = batch.warnings;
    QStringList failed = batch.unread;
    for (const QString& reason : batch.reasons)
        stored.messages << failure(reason);
    // With nothing to store, no connection is made, so a server that is down gives no message.
    if (!batch.runs.isEmpty()) {
        Archive archive(location);
        const bool opened = archive.open();
        if (!opened)
            stored.messages << failure(archive.error());
        // A copy, because add() writes the id into it while the batch is const.
        for (ArchiveRun run : batch.runs) {
            Archive::Added added = Archive::Added::New;
            if (!opened) {
                failed << run.path;
            } else if (!archive.add(&run, &added)) {
                failed << run.path;
                stored.messages << failure(QStringLiteral("%1: %2").arg(run.path, archive.error()));
            } else {
                DiagLog::timed(Q_FUNC_INFO) << (added == Archive::Added::New ? "archived" : "already archived")
                                            << run.path << "as run" << run.id << "in" << location.shown();
                stored.runs << run;
                stored.added << added;
            }
        }
    }
    stored.failed = !failed.isEmpty();
    // With Failures::Errors the pending list is left untouched and the caller acts on the messages
    // and failed.
    if (!retried)
        return stored;
    QString error;
    bool written = true;
    if (batch.pending) {
        QStringList done;
        // If A was stored, B could not be read and C is gone, A and C leave the list and B stays.
        for (const QString& path : batch.taken) {
            if (!failed.contains(QFileInfo(path).absoluteFilePath()))
                done << path;
        }
        if (!done.isEmpty())
            written = pending.remove(location, done, &error);
    } else if (!failed.isEmpty()) {
        // Files from the pending list never get here: those that failed are still on it.
        written = pending.add(location, failed, &error);
    }
    if (!written)
        stored.messages << QStringLiteral("the list of files to archive later was not written: %1").arg(error);
    return stored;
}

QStringList ArchiveKeeper::keep(const QStringList& files, const ArchiveJob& job) const
{
    return store(m_location, m_pending, collect(files, job)).messages;
}

QStringList ArchiveKeeper::retryPending() const
{
    return store(m_location, m_pending, collectPending()).messages;
}
