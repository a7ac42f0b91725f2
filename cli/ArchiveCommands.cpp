/*
 * Runs the archive subcommands add, list and verify, and gives the rest of the program its way
 * into the job archive: the location and job header taken from the options, the path of one run,
 * and the archiving of files just written. run settles the location and the argument count first,
 * then hands over to one private method, which opens or fills the archive itself; no archive stays
 * open between calls. Results go to m_out, while messages and warnings go to m_err, so the output
 * can be piped.
 */
#include "cli/ArchiveCommands.h"

#include "archive/Archive.h"
#include "archive/ArchiveKeeper.h"
#include "archive/PendingArchive.h"
#include "cli/ExitCode.h"
#include "cli/GaugeCommands.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

namespace {

// Option name without its dashes, shared by addOptions and location so that the two cannot drift
// apart.
const QString NoArchive = QStringLiteral("no-archive");

// An invalid time becomes JSON null, so the key is still present in the run's object and a reader
// need not test for it.
QJsonValue timeJson(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(ArchiveRun::timeText(time)) : QJsonValue();
}

// QJsonObject keeps its keys sorted, so the order of the entries here does not decide their order
// in the output.
QJsonObject runJson(const ArchiveRun& run)
{
    return {{QStringLiteral("id"), run.id},
            {QStringLiteral("model"), run.model},
            {QStringLiteral("serial"), run.serial},
            {QStringLiteral("readAt"), timeJson(run.readAt)},
            {QStringLiteral("gaugeClockAt"), timeJson(run.gaugeClockAt)},
            {QStringLiteral("clockOffsetSeconds"), run.clockOffsetSeconds},
            {QStringLiteral("pages"), run.pages},
            {QStringLiteral("resumed"), run.resumed},
            {QStringLiteral("software"), run.software},
            {QStringLiteral("calibrationDate"), timeJson(run.calibrationDate)},
            {QStringLiteral("path"), run.path},
            {QStringLiteral("sha256"), run.sha256},
            {QStringLiteral("bytes"), run.bytes},
            {QStringLiteral("well"), run.job.well},
            {QStringLiteral("field"), run.job.field},
            {QStringLiteral("company"), run.job.company},
            {QStringLiteral("engineer"), run.job.engineer},
            {QStringLiteral("addedAt"), timeJson(run.addedAt)}};
}

// Keeps each tab-separated column of the text list filled: an empty field prints as "-", so
// scripts can count columns.
QString orDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : GaugeCommands::printable(text);
}

} // namespace

ArchiveCommands::ArchiveCommands(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err)
{
}

void ArchiveCommands::addOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("archive"),
                      QStringLiteral("The job archive: an SQLite file (PATH or sqlite:PATH) or a postgresql:// URI "
                                     "(default: $VANDREL_ARCHIVE, else the file in the user's data folder)."),
                      QStringLiteral("url")});
    parser.addOption({NoArchive, QStringLiteral("Read, dump: leave the files out of the job archive.")});
    parser.addOption({QStringLiteral("serial"),
                      QStringLiteral("Archive list: runs of this serial number."),
                      QStringLiteral("serial")});
    parser.addOption(
        {QStringLiteral("model"), QStringLiteral("Archive list: runs of this gauge model."), QStringLiteral("model")});
    // One option with two uses: list filters on it, while add, read and dump take it as the job's
    // well.
    parser.addOption({QStringLiteral("well"),
                      QStringLiteral("Archive list: runs of this well; archive add, read, dump: the job's well."),
                      QStringLiteral("well")});
    parser.addOption({QStringLiteral("field"),
                      QStringLiteral("Archive add, read, dump: the job's field."),
                      QStringLiteral("field")});
    parser.addOption({QStringLiteral("company"),
                      QStringLiteral("Archive add, read, dump: the job's company."),
                      QStringLiteral("company")});
    parser.addOption({QStringLiteral("engineer"),
                      QStringLiteral("Archive add, read, dump: the job's engineer."),
                      QStringLiteral("name")});
}

// --no-archive wins over --archive and yields an invalid location without touching *error, so a
// caller has to check both the error and isValid, as run does.
ArchiveLocation ArchiveCommands::location(const QCommandLineParser& parser, QString* error)
{
    if (parser.isSet(NoArchive))
        return ArchiveLocation();
    return ArchiveLocation::chosen(parser.value(QStringLiteral("archive")), error);
}

// Options that were not given leave their fields as empty strings; nothing is checked here.
ArchiveJob ArchiveCommands::job(const QCommandLineParser& parser)
{
    ArchiveJob job;
    job.well = parser.value(QStringLiteral("well"));
    job.field = parser.value(QStringLiteral("field"));
    job.company = parser.value(QStringLiteral("company"));
    job.engineer = parser.value(QStringLiteral("engineer"));
    return job;
}

// Returns the exit code so that a caller can report and leave in one statement; pathOf uses it for
// the message alone.
int ArchiveCommands::fail(const QString& message)
{
    m_err << message << "\n";
    m_err.flush();
    return ExitFailed;
}

void ArchiveCommands::warn(const QStringList& warnings)
{
    for (const QString& warning : warnings)
        m_err << "warning: " << warning << "\n";
    m_err.flush();
}

// arguments starts with the subcommand, "archive" itself already removed by CommandLine::run,
// which also makes sure there is at least one. Wrong usage returns ExitUsage before any archive is
// opened.
int ArchiveCommands::run(const QStringList& arguments, const QCommandLineParser& parser, const ExportWindow& window,
                         const ToolManager& tools)
{
    const QString command = arguments.value(0);
    QString error;
    const ArchiveLocation where = location(parser, &error);
    if (!error.isEmpty()) {
        m_err << error << "\n";
        return ExitUsage;
    }
    // With no error set, an invalid location means --no-archive was given, which leaves these
    // subcommands nothing to work on.
    if (!where.isValid()) {
        m_err << "archive " << command << " and --no-archive contradict each other\n";
        return ExitUsage;
    }
    if (command == QLatin1String("add")) {
        if (arguments.size() < 2) {
            m_err << "archive add takes one FILE or more\n";
            return ExitUsage;
        }
        return add(arguments.mid(1), where, job(parser), tools);
    }
    if (arguments.size() != 1) {
        m_err << "archive " << command << " takes no argument: " << arguments.mid(1).join(QLatin1Char(' ')) << "\n";
        return ExitUsage;
    }
    if (command == QLatin1String("list"))
        return list(where, parser, window);
    if (command == QLatin1String("verify"))
        return verify(where);
    // export is named although it is not handled here: CommandLine::run takes it out earlier,
    // because it needs the export options as well.
    m_err << "unknown archive command: " << command << " (add, list, verify, export)\n";
    return ExitUsage;
}

// Files left over from earlier runs are tried before the new ones. A failure does not hide what
// succeeded: the stored runs are listed on m_out first, then the messages go to m_err, and
// stored.failed alone decides the exit code.
int ArchiveCommands::add(const QStringList& files, const ArchiveLocation& location, const ArchiveJob& job,
                         const ToolManager& tools)
{
    const PendingArchive pending;
    const ArchiveKeeper keeper(location, tools, pending);
    warn(keeper.retryPending());
    const ArchiveKeeper::Stored stored =
        ArchiveKeeper::store(location, pending, keeper.collect(files, job), ArchiveKeeper::Failures::Errors);
    // stored.runs and stored.added are parallel lists: entry i of one belongs to entry i of the
    // other.
    for (int i = 0; i < stored.runs.size(); ++i) {
        const ArchiveRun& run = stored.runs.at(i);
        m_out << (stored.added.at(i) == Archive::Added::New ? "added" : "already there") << "\t" << run.id << "\t"
              << GaugeCommands::printable(run.path) << "\n";
    }
    for (const QString& message : stored.messages)
        m_err << message << "\n";
    m_out.flush();
    m_err.flush();
    return stored.failed ? ExitFailed : ExitOk;
}

// The filter combines the serial, model and well options with the read-time window. No matching
// run is still a success: the JSON form prints an empty array and the text form prints nothing.
int ArchiveCommands::list(const ArchiveLocation& location, const QCommandLineParser& parser, const ExportWindow& window)
{
    const QString format = parser.value(QStringLiteral("format"));
    // --format is shared with the other commands, so the names this one accepts are checked here;
    // leaving it out means text.
    if (!format.isEmpty() && format != QLatin1String("text") && format != QLatin1String("json")) {
        m_err << "unknown format for archive list: " << format << " (text|json)\n";
        return ExitUsage;
    }
    ArchiveFilter filter;
    filter.serial = parser.value(QStringLiteral("serial"));
    filter.model = parser.value(QStringLiteral("model"));
    filter.well = parser.value(QStringLiteral("well"));
    // The bounds are rounded inwards to whole seconds, so that no second outside the window gets
    // in: from 10.2 becomes 11 and to 20.7 becomes 20. A bound that was not given stays unset in
    // the filter.
    if (window.from)
        filter.from = QDateTime::fromSecsSinceEpoch(qint64(std::ceil(*window.from)), Qt::UTC);
    if (window.to)
        filter.to = QDateTime::fromSecsSinceEpoch(qint64(std::floor(*window.to)), Qt::UTC);
    Archive archive(location);
    QList<ArchiveRun> runs;
    if (!archive.open() || !archive.list(filter, &runs))
        return fail(archive.error());
    if (format == QLatin1String("json")) {
        QJsonArray array;
        for (const ArchiveRun& run : qAsConst(runs))
            array.append(runJson(run));
        m_out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    } else {
        for (const ArchiveRun& run : qAsConst(runs)) {
            // Rounded to whole seconds, with a plus sign added by hand because numbers print only
            // a minus: 2.6 shows as "+3 s", -2.6 as "-3 s" and 0.3 as "0 s".
            const qint64 offset = qRound64(run.clockOffsetSeconds);
            m_out << run.id << "\t" << orDash(run.model) << "\t" << orDash(run.serial) << "\t"
                  << orDash(ArchiveRun::timeText(run.readAt)) << "\t" << (offset > 0 ? "+" : "") << offset << " s\t"
                  << run.pages << " pages\t" << orDash(run.job.well) << "\t" << run.sha256 << "\t"
                  << GaugeCommands::printable(run.path) << "\n";
        }
    }
    m_out.flush();
    return ExitOk;
}

// Two kinds of failure share exit code 1: an archive that cannot be opened or gone through ends in
// fail with no count, while files with problems are each named on m_err and the count still
// follows. With 12 checked and 2 problems it prints "12 runs checked, 10 match".
int ArchiveCommands::verify(const ArchiveLocation& location)
{
    Archive archive(location);
    QList<Archive::Problem> problems;
    int checked = 0;
    if (!archive.open() || !archive.verify(&problems, &checked))
        return fail(archive.error());
    for (const Archive::Problem& problem : qAsConst(problems))
        m_err << problem.run.path << ": " << problem.what << " (run " << problem.run.id << ")\n";
    m_out << checked << " runs checked, " << (checked - problems.size()) << " match\n";
    m_out.flush();
    m_err.flush();
    return problems.isEmpty() ? ExitOk : ExitFailed;
}

QString ArchiveCommands::pathOf(qint64 id, const ArchiveLocation& location)
{
    Archive archive(location);
    ArchiveRun run;
    // The result of fail is dropped: the caller sees the empty path and turns it into its own exit
    // code.
    if (!archive.open() || !archive.find(id, &run))
        fail(archive.error());
    return run.path;
}

// Returns nothing on purpose of its contract: whatever goes wrong is printed as a warning, so the
// exit code of the read or dump is not affected.
void ArchiveCommands::keep(const QStringList& files, const ArchiveLocation& location, const ToolManager& tools,
                           const ArchiveJob& job)
{
    ArchiveKeeper keeper(location, tools, PendingArchive());
    warn(keeper.retryPending());
    warn(keeper.keep(files, job));
}
