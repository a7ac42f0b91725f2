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

QStringList ArchiveKeeper::add(const QStringList& files, const ArchiveJob& job, QStringList* failed)
{
    QStringList warnings;
    Archive archive(m_location);
    if (!archive.open()) {
        *failed = files;
        warnings << QStringLiteral("not archived, tried again at the next start: %1").arg(archive.error());
        return warnings;
    }
    for (const QString& file : files) {
        ArchiveRun run;
        QString error;
        Archive::Added added = Archive::Added::New;
        if (!RunFacts::of(file, m_tools, &run, &error)) {
            // A file that cannot be read now will not be read later either.
            warnings << QStringLiteral("not archived: %1").arg(error);
            continue;
        }
        run.job = job;
        if (!archive.add(&run, &added)) {
            failed->append(file);
            warnings
                << QStringLiteral("%1: not archived, tried again at the next start: %2").arg(file, archive.error());
            continue;
        }
        DiagLog::timed(Q_FUNC_INFO) << (added == Archive::Added::New ? "archived" : "already archived") << file
                                    << "as run" << run.id << "in" << m_location.shown();
    }
    return warnings;
}

QStringList ArchiveKeeper::keep(const QStringList& files, const ArchiveJob& job)
{
    QStringList failed;
    QStringList warnings = add(files, job, &failed);
    QString error;
    if (!failed.isEmpty() && !m_pending.add(failed, &error))
        warnings << QStringLiteral("the list of files to archive later was not written: %1").arg(error);
    return warnings;
}

QStringList ArchiveKeeper::retryPending()
{
    QStringList warnings;
    QStringList present;
    QStringList gone;
    for (const QString& path : m_pending.paths()) {
        if (QFileInfo(path).isFile()) {
            present << path;
        } else {
            gone << path;
            warnings << QStringLiteral("%1: was to be archived but is no longer there").arg(path);
        }
    }
    if (present.isEmpty() && gone.isEmpty())
        return warnings;
    QStringList failed;
    if (!present.isEmpty())
        warnings << add(present, ArchiveJob(), &failed);
    QStringList done = gone;
    for (const QString& path : qAsConst(present)) {
        if (!failed.contains(path))
            done << path;
    }
    QString error;
    if (!m_pending.remove(done, &error))
        warnings << QStringLiteral("the list of files to archive later was not written: %1").arg(error);
    return warnings;
}
