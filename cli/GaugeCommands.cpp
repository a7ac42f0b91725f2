/*
 * Searches the ports for gauges, then lists them, queries their status or runs one read, dump,
 * erase or start job on them. parse() turns the command line into a Request and refuses what can
 * be judged without a gauge; run() loads the drivers, waits for the search, picks the gauges and
 * goes on to the listing, the status or the job. Both managers live only inside run(), which
 * publishes them in appContext and turns an event loop until the job's report arrives. Results go
 * to m_out, refusals, warnings and progress to m_err, so a script can take the results alone.
 */
#include "cli/GaugeCommands.h"

#include "archive/CalibrationCheck.h"
#include "cli/ArchiveCommands.h"
#include "cli/ExitCode.h"
#include "cli/InterruptWatch.h"
#include "cli/StatusQuery.h"
#include "cli/TerminalProgress.h"
#include "gauges/ToolManager.h"
#include "import/ReadRecord.h"
#include "jobs/CyclogramFile.h"
#include "jobs/DeviceJobManager.h"
#include "jobs/FolderCheck.h"
#include "jobs/GaugeLines.h"
#include "jobs/GaugeResult.h"
#include "jobs/ProgramCheck.h"
#include "model/IDevice.h"
#include "model/IDeviceExtension.h"
#include "model/WorkState.h"
#include "program/AppContext.h"
#include "text/IsoTime.h"
#include "text/TimeZoneChoice.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

// handles(), parse() and run() share these names, and a new command has to be fitted into all
// three.
const QString Tools = QStringLiteral("tools");
const QString Status = QStringLiteral("status");
const QString Read = QStringLiteral("read");
const QString Dump = QStringLiteral("dump");
const QString Erase = QStringLiteral("erase");
const QString Start = QStringLiteral("start");
const QString SilentFix = QStringLiteral("check the gauge's battery and cable, then plug it in again");

// A port as --tool names it: its whole name or the last part of its path.
bool namesPort(const QString& port, const QString& name)
{
    // "/dev/ttyUSB0" is named by itself or by "ttyUSB0", but not by "USB0": the last part has to
    // match whole.
    return port == name || QFileInfo(port).fileName() == name;
}

// The managers are reachable through appContext only while they exist.
struct ContextScope
{
    // Declare a scope after both managers: locals are destroyed in reverse order, so the pointers
    // are cleared before what they point to goes away.
    ContextScope(IToolManager* tools, IJobManager* jobs)
    {
        appContext.setToolManager(tools);
        appContext.setJobManager(jobs);
    }
    ~ContextScope()
    {
        // Runs on every return below the declaration, so an early failure leaves no dangling
        // pointers either.
        appContext.setToolManager(nullptr);
        appContext.setJobManager(nullptr);
    }
};

} // namespace

// Both streams are kept as references and have to outlive this object.
GaugeCommands::GaugeCommands(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err)
{
}

bool GaugeCommands::handles(const QString& command)
{
    return QStringList({Tools, Status, Read, Dump, Erase, Start}).contains(command);
}

// --wait and --calibration-months have their defaults as text, so parse() converts and checks them
// just like typed values. --time-zone, which parse() also reads, is not added here and has to be
// defined on the parser elsewhere.
void GaugeCommands::addOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("tool"),
                      QStringLiteral("A gauge to work on: id, serial number or port (repeatable)."),
                      QStringLiteral("id")});
    parser.addOption({QStringLiteral("wait"),
                      QStringLiteral("Longest wait for the search of the ports, in seconds."),
                      QStringLiteral("seconds"),
                      QStringLiteral("10")});
    parser.addOption(
        {QStringLiteral("folder"), QStringLiteral("Folder for data or dump files."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("cyclogram"),
                      QStringLiteral("Cyclogram file to program the gauges with."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Go ahead with erase or start.")});
    parser.addOption({QStringLiteral("restart"),
                      QStringLiteral("Read from the first page, not on from where an interrupted read stopped.")});
    parser.addOption({QStringLiteral("calibration-months"),
                      QStringLiteral("Start: warn about a gauge calibrated longer ago than this many months."),
                      QStringLiteral("months"),
                      QString::number(CalibrationCheck::DefaultMonths)});
}

// The first check that fails decides the message. The request is filled along the way, so it is
// complete only when the returned string is empty.
QString GaugeCommands::parse(const QCommandLineParser& parser, Request* request)
{
    const QStringList positional = parser.positionalArguments();
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    const QString command = positional.value(0);
    if (positional.size() != 1)
        return QStringLiteral("%1 takes no argument: %2").arg(command, positional.mid(1).join(QLatin1Char(' ')));
    request->command = command;
    request->tools = parser.values(QStringLiteral("tool"));
    const QString wait = parser.value(QStringLiteral("wait"));
    // toInt() returns 0 on failure, and 0 is a valid wait, so only this flag tells "abc" or "2.5"
    // from "0".
    bool number = false;
    request->waitSeconds = wait.toInt(&number);
    if (!number || request->waitSeconds < 0)
        return QStringLiteral("--wait takes a whole number of seconds, not \"%1\"").arg(wait);
    request->folder = parser.value(QStringLiteral("folder"));
    request->cyclogramFile = parser.value(QStringLiteral("cyclogram"));
    request->confirmed = parser.isSet(QStringLiteral("yes"));
    request->restart = parser.isSet(QStringLiteral("restart"));
    if (request->restart && command != Read)
        return QStringLiteral("--restart is an option of read only");

    if ((command == Read || command == Dump) && request->folder.isEmpty())
        return QStringLiteral("%1 needs --folder DIR").arg(command);
    // Without the option fileNameZone stays empty, and run() then leaves the drivers' file naming
    // as it is.
    if ((command == Read || command == Dump) && parser.isSet(QStringLiteral("time-zone"))) {
        TimeZoneChoice zone;
        QString error;
        if (!TimeZoneChoice::fromName(parser.value(QStringLiteral("time-zone")), &zone, &error))
            return error;
        if (zone.kind() == TimeZoneChoice::Kind::Utc)
            request->fileNameZone = QByteArrayLiteral("UTC");
        else
            request->fileNameZone = zone.ianaId();
    }
    // Failure is told by the error text alone. A location that is not valid but comes without an
    // error is accepted, and run() then skips the archiving.
    if (command == Read || command == Dump || command == Start) {
        QString error;
        request->archive = ArchiveCommands::location(parser, &error);
        if (!error.isEmpty())
            return error;
        request->job = ArchiveCommands::job(parser);
    }
    if (command == Start) {
        const QString months = parser.value(QStringLiteral("calibration-months"));
        // The flag is set afresh by this toInt(), so the earlier use for --wait does not matter.
        // "0" and "-3" are numbers but are refused by the range test.
        request->calibrationMonths = months.toInt(&number);
        if (!number || request->calibrationMonths < 1)
            return QStringLiteral("--calibration-months takes a whole number of months from 1, not \"%1\"").arg(months);
    }
    if (command == Start && request->cyclogramFile.isEmpty())
        return QStringLiteral("start needs --cyclogram FILE");
    // Confirmation is asked for before run() creates the tool manager, so a forgotten --yes
    // touches no gauge.
    if (command == Erase && !request->confirmed)
        return QStringLiteral("erase deletes everything the gauges recorded: add --yes to go ahead");
    if (command == Start && !request->confirmed)
        return QStringLiteral(
            "start erases everything the gauges recorded before programming them: add --yes to go ahead");
    return QString();
}

// Returns the exit code so that a caller can write the message and leave in one statement.
// select() answers with a bool and ignores it.
int GaugeCommands::fail(const QString& message)
{
    m_err << message << "\n";
    m_err.flush();
    return ExitFailed;
}

// The steps go from what can be refused without a gauge to what cannot be undone: folder, program
// file, drivers, search, selection, program check and only then the job. A new check for erase or
// start belongs before the job is started.
int GaugeCommands::run(const Request& request)
{
    const QString& command = request.command;
    if (command == Read || command == Dump) {
        const QString refusal = FolderCheck::notAFolder(request.folder);
        if (!refusal.isEmpty())
            return fail(refusal);
    }

    ToolManager::Options options = ToolManager::Options::standard();
    options.componentsDir = request.componentsDir;
    ToolManager tools(options);
    // Read against what the loaded drivers' models take, before anything is
    // said of the gauges.
    CyclogramFile program(tools.programLimits());
    if (command == Start && !program.load(request.cyclogramFile))
        return fail(QStringLiteral("%1: %2").arg(request.cyclogramFile, program.errorString()));
    // Stop here rather than wait out the search and report that no gauge was found, which would
    // hide the real cause.
    if (tools.loadedDrivers().isEmpty())
        return fail(QStringLiteral("no driver plug-in could be loaded from %1").arg(options.componentsDir));
    DeviceJobManager jobs;
    const ContextScope context(&tools, &jobs);

    const bool searchComplete = waitForSearch(tools, request.waitSeconds);
    // An unfinished search is fatal when it would decide what "all gauges" means: an erase without
    // --tool could miss one unnoticed. Named gauges are looked up among those found so far, and
    // "tools" prints what it has, then fails.
    if (!searchComplete && command != Tools && request.tools.isEmpty())
        return fail(QStringLiteral("the search for gauges did not finish within %1 s, so not every gauge is known "
                                   "(raise --wait or name the gauges with --tool)")
                        .arg(request.waitSeconds));
    if (command == Tools && request.tools.isEmpty())
        return listAllTools(tools, searchComplete);
    // Plain "tools" has returned by now, as it lists these ports in its own rows. For the other
    // commands this is a notice only: the gauges that were found are still worked on.
    reportBlockedPorts(tools);
    QList<IDeviceId> ids;
    // select() has already written the reason.
    if (!select(tools, request.tools, &ids))
        return ExitFailed;
    if (command == Tools)
        return listTools(tools, ids, searchComplete);

    if (command == Status)
        return showStatus(tools, ids);

    IJobManager::Cyclograms programs;
    if (command == Start) {
        // Each gauge gets a cyclogram object of its own, copied from the one loaded from the file.
        for (IDeviceId id : qAsConst(ids))
            programs.insert(id, QSharedPointer<Cyclogramma>::create(program.cyclogram()));
        // A refusal for one gauge stops the start for all of them, at a point where none has been
        // erased yet.
        const QStringList refused = ProgramCheck::refusals(tools, programs);
        if (!refused.isEmpty())
            return fail(refused.join(QLatin1Char('\n')));
    }
    // What is about to be lost, as the window's question lists it.
    if (command == Erase || command == Start) {
        for (const QString& line : GaugeLines::confirmation(tools, ids))
            m_err << line << "\n";
        m_err.flush();
    }
    if (command == Start) {
        // These lines only warn: the start goes ahead whatever they say.
        const CalibrationCheck calibration(request.archive, request.calibrationMonths, QDateTime::currentDateTime());
        for (const QString& line : calibration.lines(tools, ids))
            m_err << "warning: " << line << "\n";
        m_err.flush();
    }

    // The progress display and the handlers below are set up before the job is started, so that no
    // early signal is missed.
    TerminalProgress progress(jobs, m_err);
    QEventLoop loop;
    JobReport report;
    bool ended = false;
    // The report is copied because the reference need not outlive the signal. The flag remembers
    // an end that comes before the loop runs.
    QObject::connect(&jobs, &IJobManager::jobFinished, &loop, [&](const JobReport& finished) {
        report = finished;
        ended = true;
        loop.quit();
    });
    QObject::connect(&jobs, &IJobManager::readResumed, &loop, [&](IDeviceId id, qint64 page) {
        progress.note(GaugeLines::names(tools, {id}) + QStringLiteral(": ") + GaugeLines::resumed(page));
    });
    if ((command == Read || command == Dump) && !request.fileNameZone.isEmpty()) {
        for (IDeviceId id : qAsConst(ids)) {
            // No extension and a refused zone are treated alike: the command ends before a job
            // starts, since files would otherwise be named in a zone other than the one asked for.
            auto* extension = qobject_cast<IDeviceExtension*>(tools.get(id));
            if (!extension || !extension->setFileNameTimeZone(request.fileNameZone))
                return fail(QStringLiteral("gauge %1: its driver cannot name files in the zone %2")
                                .arg(id)
                                .arg(QString::fromUtf8(request.fileNameZone)));
        }
    }
    if (request.restart) {
        for (IDeviceId id : qAsConst(ids)) {
            // A device without the extension resumes nothing: it starts at page 1 anyway.
            if (auto* extension = qobject_cast<IDeviceExtension*>(tools.get(id)))
                extension->setResumeReads(false);
        }
    }
    // A copy stopped by Ctrl+C ends with its report; what was copied stays
    // for the next read to go on from.
    std::unique_ptr<InterruptWatch> interrupts;
    // The pointer is declared outside this block so that the watch lasts until run() returns.
    // Erase and start get no watch, so Ctrl+C is not turned into a cancel for them.
    if (command == Read || command == Dump) {
        interrupts = std::make_unique<InterruptWatch>();
        QObject::connect(interrupts.get(), &InterruptWatch::interrupted, &loop, [&] {
            // Cancelling does not leave the loop: it keeps turning until jobFinished brings the
            // report. The note is written only when cancel() returns true.
            if (jobs.cancel())
                progress.note(QStringLiteral("cancelling: each gauge finishes the request under way"));
        });
    }
    if (command == Read) {
        jobs.readData(ids, request.folder);
    } else if (command == Dump) {
        jobs.dumpMemory(ids, request.folder);
    } else if (command == Erase) {
        jobs.eraseMemory(ids);
    } else {
        // Only start should be left here, since tools and status have returned above. A command
        // added to handles() needs a branch before this one, or it would start work on the gauges.
        jobs.startWork(programs);
    }
    // A job that ended within the call above has already called quit(), which has no effect on a
    // loop that is not running yet; exec() would then wait for ever.
    if (!ended)
        loop.exec();
    const int code = reportJob(report);
    if (command == Read)
        reportReadRecords(report);
    if ((command == Read || command == Dump) && request.archive.isValid())
        ArchiveCommands(m_out, m_err).keep(report.files(), request.archive, tools, request.job);
    return code;
}

bool GaugeCommands::waitForSearch(ToolManager& tools, int seconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The search is asked before the clock, so --wait 0 succeeds when the search is already done
    // and gives up at once otherwise.
    while (!tools.searchIdle()) {
        // Widened before the multiplication: from 2147484 s on, the product in milliseconds would
        // not fit an int.
        if (elapsed.elapsed() >= qint64(seconds) * 1000)
            return false;
        // A short event loop instead of a sleep, so that pending events are handled between two
        // looks. The wait can run over its limit by about one pause of 50 ms.
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return true;
}

// Named gauges are appended to the list, so it should be empty on entry. After a failure it may
// hold the names matched before the bad one.
bool GaugeCommands::select(ToolManager& tools, const QStringList& wanted, QList<IDeviceId>* ids)
{
    const QList<IDeviceId> found = tools.devices();
    if (wanted.isEmpty()) {
        if (found.isEmpty()) {
            fail(QStringLiteral("no gauge found"));
            return false;
        }
        *ids = found;
        return true;
    }
    for (const QString& name : wanted) {
        QList<IDeviceId> matches;
        // The id goes first and settles the name: if gauge 7 exists and another has the serial
        // number "7", "--tool 7" means the id. Ids are compared as text, so "07" is not gauge 7.
        for (IDeviceId id : found) {
            if (QString::number(id) == name)
                matches = {id};
        }
        if (matches.isEmpty()) {
            for (IDeviceId id : found) {
                const IDevice* gauge = tools.get(id);
                if (namesPort(gauge->interfaceName(), name) || gauge->descriptor().serial == name)
                    matches << id;
            }
        }
        if (matches.isEmpty()) {
            fail(QStringLiteral("no gauge found as \"%1\"%2").arg(name, whyNotFound(tools, name)));
            return false;
        }
        // Two gauges can report the same serial number, or one's serial can equal another's port
        // name. Picking one could erase the wrong gauge.
        if (matches.size() > 1) {
            fail(QStringLiteral("\"%1\" names more than one gauge: use the id that \"tools\" prints").arg(name));
            return false;
        }
        // "--tool 7 --tool ttyUSB0" may name one gauge twice. It is taken once, and the gauges
        // keep the order in which they were first named.
        if (!ids->contains(matches.first()))
            ids->append(matches.first());
    }
    return true;
}

void GaugeCommands::reportBlockedPorts(const ToolManager& tools)
{
    const QMap<QString, PortAccess::Problem> blocked = tools.blockedPorts();
    for (auto it = blocked.cbegin(); it != blocked.cend(); ++it)
        m_err << it.key() << ": a gauge port that cannot be opened: " << it.value().reason << " -- " << it.value().fix
              << "\n";
    for (const QString& port : tools.silentPorts())
        m_err << "no answer from " << port << " -- " << SilentFix << "\n";
    m_err.flush();
}

// Only port names can match here, because a gauge that was never reached has not told its serial
// number.
QString GaugeCommands::whyNotFound(const ToolManager& tools, const QString& name)
{
    const QMap<QString, PortAccess::Problem> blocked = tools.blockedPorts();
    for (auto it = blocked.cbegin(); it != blocked.cend(); ++it) {
        if (namesPort(it.key(), name))
            return QStringLiteral(": %1 cannot be opened: %2").arg(it.key(), it.value().reason);
    }
    for (const QString& port : tools.silentPorts()) {
        if (namesPort(port, name))
            return QStringLiteral(": no answer from %1").arg(port);
    }
    return QString();
}

// The columns are id, name, serial number, port and state. Name and serial number are reported by
// the gauge, so they go through printable() to keep a stray tab from shifting the columns.
int GaugeCommands::listTools(ToolManager& tools, const QList<IDeviceId>& ids, bool searchComplete)
{
    for (IDeviceId id : ids) {
        const IDevice* gauge = tools.get(id);
        const Descriptor info = gauge->descriptor();
        m_out << id << "\t" << printable(info.name) << "\t" << printable(info.serial) << "\t" << gauge->interfaceName()
              << "\t" << (WorkState::isRecording(gauge->workState()) ? "recording" : "ready") << "\n";
    }
    m_out.flush();
    // The rows are out already; the failure tells a script that the list may be short.
    if (!searchComplete)
        return fail(QStringLiteral("the search for gauges did not finish: more gauges may be plugged in"));
    return ExitOk;
}

int GaugeCommands::listAllTools(ToolManager& tools, bool searchComplete)
{
    // A gauge port this user may not open, or where no gauge answered, is
    // listed with why, so that it is not taken for a port without a gauge.
    const QMap<QString, PortAccess::Problem> blocked = tools.blockedPorts();
    // The dashes stand for id, name and serial number, which keeps the port in the fourth column
    // as in listTools().
    for (auto it = blocked.cbegin(); it != blocked.cend(); ++it)
        m_out << "-\t-\t-\t" << it.key() << "\tcannot be opened: " << it.value().reason << " -- " << it.value().fix
              << "\n";
    for (const QString& port : tools.silentPorts())
        m_out << "-\t-\t-\t" << port << "\tno answer -- " << SilentFix << "\n";
    m_out.flush();
    // Finding no gauge is a failure even when the search has finished, but the port rows above
    // have been written by then.
    if (tools.count() == 0)
        return fail(QStringLiteral("no gauge found"));
    return listTools(tools, tools.devices(), searchComplete);
}

int GaugeCommands::showStatus(ToolManager& tools, const QList<IDeviceId>& ids)
{
    StatusQuery query(tools);
    const QList<GaugeResult> results = query.run(ids);
    bool allAnswered = true;
    for (const GaugeResult& result : results) {
        // A gauge that did not answer costs only its own row: the others are still printed, and
        // the exit code becomes ExitFailed.
        if (result.outcome != GaugeResult::Done) {
            m_err << result.toString() << "\n";
            allAnswered = false;
            continue;
        }
        const IDevice* gauge = tools.get(result.deviceId);
        const Descriptor info = gauge->descriptor();
        const qint64 clock = gauge->rtcTime();
        // The same five columns as in listTools(), then the gauge's clock. A reading of 0 or less
        // is shown as "-", which keeps the sixth column filled.
        m_out << result.deviceId << "\t" << printable(info.name) << "\t" << printable(info.serial) << "\t"
              << gauge->interfaceName() << "\t" << (WorkState::isRecording(gauge->workState()) ? "recording" : "ready")
              << "\t" << (clock > 0 ? QString::fromLatin1(IsoTime::format(double(clock))) : QStringLiteral("-"))
              << "\n";
    }
    m_out.flush();
    m_err.flush();
    return allAnswered ? ExitOk : ExitFailed;
}

QString GaugeCommands::printable(const QString& text)
{
    QString shown;
    for (const QChar c : text) {
        // Doubling the backslash keeps a reported backslash and "t" apart from a real tab: they
        // come out as \\t and \t. Characters are read from text and added to shown, so an escape's
        // own backslash is not escaped again.
        if (c == QLatin1Char('\\'))
            shown += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            shown += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            shown += QStringLiteral("\\n");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

void GaugeCommands::reportReadRecords(const JobReport& report)
{
    for (const QString& file : report.files()) {
        const ReadRecord record = ReadRecord::beside(file);
        // A missing or unusable record is only mentioned, and the loop goes on to the next file.
        if (!record.isValid()) {
            m_err << file << ": no read record beside it (" << ReadRecord::pathFor(file) << ")\n";
            continue;
        }
        // Rounded to whole seconds. Below, the plus sign is added by hand, as a negative number
        // brings its own sign: 12.4 gives +12, 0 gives +0 and -3.2 gives -3.
        const qint64 offset = qRound64(record.clockOffsetSeconds());
        m_err << file << ": " << record.recordedPages() << " pages";
        if (record.resumed())
            m_err << " (" << record.pagesRead() << " read now, on from page " << record.resumedFromPage() << ")";
        m_err << ", gauge clock " << (offset >= 0 ? QStringLiteral("+") : QString()) << offset
              << " s against the computer's\n";
    }
    m_err.flush();
}

int GaugeCommands::reportJob(const JobReport& report)
{
    for (const QString& warning : report.warnings())
        m_err << warning << "\n";
    for (const GaugeResult& result : report.gauges) {
        // The file name goes first whatever the outcome, so a file left by a gauge that did not
        // finish is still named on m_out. Gauges without a file are told in words, on the stream
        // that fits their outcome.
        if (!result.fileName.isEmpty())
            m_out << result.fileName << "\n";
        else if (result.outcome == GaugeResult::Done)
            m_out << result.toString() << "\n";
        else
            m_err << result.toString() << "\n";
    }
    m_out.flush();
    m_err.flush();
    return report.succeeded() ? ExitOk : ExitFailed;
}
