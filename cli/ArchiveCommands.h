#pragma once

#include "archive/ArchiveLocation.h"
#include "archive/ArchiveRun.h"
#include "export/ExportWindow.h"

#include <QStringList>

class QCommandLineParser;
class QTextStream;
class ToolManager;

// vandrel-cli archive add|list|verify, the archive's side of archive export,
// and the archiving of what read and dump write.
class ArchiveCommands
{
public:
    ArchiveCommands(QTextStream& out, QTextStream& err);

    static void addOptions(QCommandLineParser& parser);
    // The archive the command line chooses (--archive, then VANDREL_ARCHIVE,
    // then the standard file); not valid with --no-archive or, with error
    // set, when the location is wrong.
    static ArchiveLocation location(const QCommandLineParser& parser, QString* error);
    // The job header given with --well, --field, --company and --engineer.
    static ArchiveJob job(const QCommandLineParser& parser);

    // add FILE..., list, verify; window narrows list by read time.
    int run(const QStringList& arguments, const QCommandLineParser& parser, const ExportWindow& window,
            const ToolManager& tools);
    // The data file of run id, for its export; empty with the reason on
    // standard error when there is none.
    QString pathOf(qint64 id, const ArchiveLocation& location);
    // Adds the files a read or dump wrote and those left over from before;
    // what cannot be archived is a warning.
    void keep(const QStringList& files, const ArchiveLocation& location, const ToolManager& tools,
              const ArchiveJob& job);

private:
    int add(const QStringList& files, const ArchiveLocation& location, const ArchiveJob& job, const ToolManager& tools);
    int list(const ArchiveLocation& location, const QCommandLineParser& parser, const ExportWindow& window);
    int verify(const ArchiveLocation& location);
    void warn(const QStringList& warnings);
    int fail(const QString& message);

    QTextStream& m_out;
    QTextStream& m_err;
};
