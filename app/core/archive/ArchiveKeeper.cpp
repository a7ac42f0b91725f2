#include "archive/ArchiveKeeper.h"

#include "archive/Archive.h"
#include "archive/RunFacts.h"
#include "model/DiagLog.h"

#include <QFileInfo>

ArchiveKeeper::ArchiveKeeper(const ArchiveLocation& location, const ToolManager& tools, const PendingArchive& pending)
    : m_location(location)
    , m_tools(tools)
    , m_pending(pending)
{
}

ArchiveKeeper::Batch ArchiveKeeper::collect(const QStringList& files, const ArchiveJob& job) const
{
    Batch batch;
    for (const QString& file : files) {
        ArchiveRun run;
        QString error;
        if (!RunFacts::of(file, m_tools, &run, &error)) {
            // A file that cannot be read now will not be read later either.
            batch.warnings << QStringLiteral("not archived: %1").arg(error);
            continue;
        }
        run.job = job;
        batch.runs << run;
    }
    return batch;
}

ArchiveKeeper::Batch ArchiveKeeper::collectPending() const
{
    QStringList present;
    QStringList gone;
    for (const QString& path : m_pending.paths()) {
        if (QFileInfo(path).isFile())
            present << path;
        else
            gone << path;
    }
    Batch batch = collect(present);
    batch.pending = true;
    batch.taken = present + gone;
    for (const QString& path : qAsConst(gone))
        batch.warnings << QStringLiteral("%1: was to be archived but is no longer there").arg(path);
    return batch;
}

QStringList ArchiveKeeper::store(const ArchiveLocation& location, PendingArchive pending, const Batch& batch)
{
    QStringList warnings = batch.warnings;
    QStringList failed;
    if (!batch.runs.isEmpty()) {
        Archive archive(location);
        const bool opened = archive.open();
        if (!opened)
            warnings << QStringLiteral("not archived, tried again at the next start: %1").arg(archive.error());
        for (ArchiveRun run : batch.runs) {
            Archive::Added added = Archive::Added::New;
            if (!opened) {
                failed << run.path;
            } else if (!archive.add(&run, &added)) {
                failed << run.path;
                warnings << QStringLiteral("%1: not archived, tried again at the next start: %2")
                                .arg(run.path, archive.error());
            } else {
                DiagLog::timed(Q_FUNC_INFO) << (added == Archive::Added::New ? "archived" : "already archived")
                                            << run.path << "as run" << run.id << "in" << location.shown();
            }
        }
    }
    QString error;
    bool written = true;
    if (batch.pending) {
        QStringList done;
        for (const QString& path : batch.taken) {
            if (!failed.contains(QFileInfo(path).absoluteFilePath()))
                done << path;
        }
        if (!done.isEmpty())
            written = pending.remove(done, &error);
    } else if (!failed.isEmpty()) {
        written = pending.add(failed, &error);
    }
    if (!written)
        warnings << QStringLiteral("the list of files to archive later was not written: %1").arg(error);
    return warnings;
}

QStringList ArchiveKeeper::keep(const QStringList& files, const ArchiveJob& job)
{
    return store(m_location, m_pending, collect(files, job));
}

QStringList ArchiveKeeper::retryPending()
{
    return store(m_location, m_pending, collectPending());
}
