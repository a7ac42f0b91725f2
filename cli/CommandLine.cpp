/*
 * Turns a command line into one command run and its exit code. describe builds one option set for
 * all commands; run parses it, answers help and version, and sends gauge commands off to
 * GaugeCommands. For the rest it checks the argument counts and the time zone, then branches in a
 * fixed order, each branch leaving before a check that does not suit it. Pack, analyse, gradient,
 * compare and the archive subcommands have classes of their own, while doctor, drivers, info and
 * export are carried out by methods here. All of them write to the same pair of streams.
 */
#include "cli/CommandLine.h"

#include "cli/AnalyseCommand.h"
#include "cli/ArchiveCommands.h"
#include "cli/CompareCommand.h"
#include "cli/DiagnosticFilter.h"
#include "cli/Doctor.h"
#include "cli/ExitCode.h"
#include "cli/GaugeCommands.h"
#include "cli/GradientCommand.h"
#include "cli/LogOpening.h"
#include "cli/PackCommand.h"
#include "cli/ReadRecordBlock.h"
#include "export/ExportFormat.h"
#include "export/ExportWindowText.h"
#include "gauges/ToolManager.h"
#include "import/DataFileOpener.h"
#include "jobs/FolderCheck.h"
#include "model/IDriver.h"
#include "model/SerialPortCatalog.h"
#include "program/AppSettings.h"
#include "text/IsoTime.h"
#include "text/LocalClock.h"
#include "text/TimeZoneChoice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// Used twice: in the help text, where it is converted as Latin-1, and streamed as it stands after
// a missing or unknown command. Plain ASCII reads the same both ways. The text is kept by hand, so
// a new option, default or exit code has to be entered here as well as where it is read.
const char* const Commands =
    "Commands:\n"
    "  drivers                      loaded gauge driver plug-ins: id, name, suffixes\n"
    "  tools [--wait S]             gauges found: id, name, serial, port, state\n"
    "  status                       each gauge's state read now, and its clock\n"
    "  read --folder D              read the gauges' memory into data files in D\n"
    "                               (a recording gauge is stopped first); prints each file\n"
    "       [--restart]             (read) from the first page, not on from where an\n"
    "                               interrupted read stopped\n"
    "  dump --folder D              copy the gauges' raw memory into dump files in D\n"
    "       [--time-zone Z]         (read, dump) zone of the time in the file names:\n"
    "                               local (the default), UTC or an IANA name\n"
    "  erase --yes                  erase the gauges' memory\n"
    "  start --cyclogram F --yes    erase, program the cyclogram of file F, set the\n"
    "                               clock and start recording; warns first about a\n"
    "                               gauge whose calibration (its own date or its\n"
    "                               files' in the archive) is older than\n"
    "                               --calibration-months N (12), or not known\n"
    "  doctor                       check this workstation: plug-ins, ports and access to\n"
    "                               them, ModemManager, folders, time zone\n"
    "  info FILE                    what a data or dump file holds, from its header and\n"
    "                               small sections: model, pages, calibration, channels\n"
    "       [--check]               open it whole: samples, damage, first and last\n"
    "                               sample, each channel's minimum and maximum\n"
    "       [--time-zone Z]         (--check) times in UTC, or in zone Z\n"
    "  export FILE --format F       write a data or CSV file as las, tab, bsp or csv\n"
    "         [--unit U]            TAB pressure unit: MPa, Psi, Bar, Kg/cm2\n"
    "         [--zero-calibration]  LAS pressure from its smallest value\n"
    "         [--out DIR]           (next to FILE unless DIR is given)\n"
    "         [--from TIME]         only samples at or after TIME\n"
    "         [--to TIME]           only samples at or before TIME\n"
    "         [--every S]           at most one sample every S seconds: the first in\n"
    "                               the window, then each S seconds or more after the\n"
    "                               last one kept\n"
    "         [--time-zone Z]       zone of the TAB, BSP and LAS times: local (the\n"
    "                               default), UTC or an IANA name such as Asia/Yekaterinburg\n"
    "         [--force]             replace an existing file of that name\n"
    "  analyse FILE --shut-in TIME  diagnostics of the period from TIME: elapsed and\n"
    "                               equivalent time, pressure, its change and Bourdet\n"
    "                               derivative, wellbore storage and radial flow\n"
    "          [--to TIME]          end of the period (default: the last sample)\n"
    "          --production-hours H hours of flow before the shut-in, or\n"
    "          --rates FILE         one line per rate: start TIME and rate\n"
    "          [--smoothing L]      derivative smoothing, natural-log units (0.2)\n"
    "          [--pressure-unit U]  psi, MPa, kPa, bar, atm, kgf/cm2\n"
    "          [--points-per-cycle N]  printed rows per log cycle (20; 0 all)\n"
    "          [--fit-from H --fit-to H --rate Q --fvf B --viscosity MU\n"
    "           --thickness H --porosity PHI --compressibility CT --well-radius RW]\n"
    "                               semilog (Horner or MDH) line over the elapsed\n"
    "                               hours given: slope, p* or p1h, permeability, skin\n"
    "          [--units oilfield|metric]  STB/d, cp, ft, 1/psi or m3/d, mPa.s, m, 1/MPa\n"
    "          [--format text|csv|json]\n"
    "  analyse FILE --periods       the draw-downs and build-ups found in FILE\n"
    "  gradient FILE --stops D1,D2,...  static gradient survey: the stops found in\n"
    "                               FILE matched to their true vertical depths in\n"
    "                               metres, in the order the stops were made (top\n"
    "                               down going in, bottom up coming out); the pressure\n"
    "                               and temperature gradients between them and the\n"
    "                               fluid level\n"
    "           [--datum D]         the pressure at depth D\n"
    "           [--min-stop M]      the shortest stop in minutes (5)\n"
    "           [--from TIME] [--to TIME]  only the stops in that part of FILE\n"
    "           [--pressure-unit U] psi, MPa, kPa, bar, atm, kgf/cm2\n"
    "           [--format text|json]\n"
    "                               exits 2, listing the stops found, when they are\n"
    "                               not as many as the depths given\n"
    "  compare A B                  two gauges run in tandem: B - A at A's samples over\n"
    "                               the time both recorded, each corrected by its read's\n"
    "                               clock offset; the straight line through it (offset\n"
    "                               at the window's start, drift per day), the RMS about\n"
    "                               it, when each temperature settled, and the verdict\n"
    "          [--from TIME] [--to TIME]  the window fitted (default: all the overlap)\n"
    "          [--tolerance P]      largest line value and RMS allowed (5 psi)\n"
    "          [--stable-rate R]    settled below R degC per minute (0.01)\n"
    "          [--pressure-unit U]  psi, MPa, kPa, bar, atm, kgf/cm2\n"
    "          [--format text|json]\n"
    "  archive add FILE...          keep data files in the job archive (a file already\n"
    "                               there, by its SHA-256, is not added twice)\n"
    "          [--well W] [--field F] [--company C] [--engineer E]   (add, read, dump)\n"
    "                               the job the runs belong to\n"
    "  archive list                 the archived runs: id, model, serial, read time,\n"
    "                               clock offset, pages, well, SHA-256, path\n"
    "          [--serial S] [--model M] [--well W] [--from TIME] [--to TIME]\n"
    "          [--format text|json]\n"
    "  archive verify               hash every archived file again: names each one\n"
    "                               missing or changed\n"
    "  archive export ID --format F export run ID's data file as export FILE does\n"
    "  pack FILE... --out DIR       the client's data pack: one zip in DIR named after the\n"
    "                               job, never replacing a file: a PDF report, each log as\n"
    "                               LAS and CSV, the data files with their read records,\n"
    "                               and SHA256SUMS; prints the zip's path\n"
    "       [--job JOBFILE]         the job (JSON): company, well, field, location,\n"
    "                               engineer, serviceCompany, jobStart, jobEnd, and an\n"
    "                               analysis {shutIn, to, productionHours} to diagnose\n"
    "       [--pressure-unit U]     the report's pressures (psi)\n"
    "\n"
    "FILE of analyse, gradient and export, and A and B of compare, may also be\n"
    "another gauge's table (a header with a time column and Pressure [unit]) or a\n"
    "LAS file indexed by time. In analyse and gradient a TIME may also be hours\n"
    "after the file's first sample, such as 12.5h; in compare, after A's.\n"
    "\n"
    "The job archive is --archive URL, else $VANDREL_ARCHIVE, else the SQLite file\n"
    "archive.sqlite in the user's data folder (~/.local/share/Vandrel): a file path,\n"
    "sqlite:PATH or a postgresql:// URI. read and dump add what they write to it\n"
    "unless --no-archive is given; a file that cannot be archived is a warning and\n"
    "is added at the next read, dump or archive add.\n"
    "\n"
    "TIME is ISO 8601, such as 2024-03-14T10:20:30 or 2024-03-14T07:20:30Z; without\n"
    "Z or an offset it is read in the export's time zone. Both ends are inclusive.\n"
    "\n"
    "Gauge commands work on every gauge found, or on each --tool ID: the id that\n"
    "tools prints, a serial number or a port. They first wait until every port\n"
    "has been searched, at most --wait seconds (default 10).\n"
    "\n"
    "A cyclogram file has one step per line: duration (seconds, or parts such as\n"
    "2h30m with d, h, m, s), sampling on/off, interval in seconds, continuous\n"
    "on/off; a step sampling off may leave out the last two. # starts a comment.\n"
    "\n"
    "Exit codes: 0 everything asked for was done, 1 something failed (standard\n"
    "error tells what), 2 the command line is wrong.\n";

} // namespace

// The streams wrap the C standard output and error and buffer what is written. The command classes
// are handed these same two objects, so their text and the text written here keep their order
// within each stream.
CommandLine::CommandLine()
    : m_out(stdout)
    , m_err(stderr)
{
}

// For failures of the work itself, with exit code 1. Command line mistakes are written to m_err
// directly and return ExitUsage, so scripts can tell the two apart.
int CommandLine::fail(const QString& message)
{
    m_err << message << "\n";
    m_err.flush();
    return ExitFailed;
}

// Both commandOf and run call this, so they agree on which words are option values and which are
// positional arguments. Each option name can be registered only once with QCommandLineParser,
// which is why names used by several commands, such as format, from and to, are declared here with
// a text that covers them all.
void CommandLine::describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Vandrel command line: memory gauges and their data files.\n\n")
                                     + QString::fromLatin1(Commands));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do (see Commands)."));
    parser.addOption(
        {QStringLiteral("components"),
         QStringLiteral(
             "Folder with one subfolder of driver plug-ins per gauge model (default: components beside the program)."),
         QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("format"),
         QStringLiteral(
             "Export format: las, tab, bsp or csv; analyse: text, csv or json; gradient and compare: text or json."),
         QStringLiteral("format")});
    parser.addOption({QStringLiteral("unit"),
                      QStringLiteral("Pressure unit of a TAB export: MPa, Psi, Bar or Kg/cm2."),
                      QStringLiteral("unit")});
    parser.addOption(
        {QStringLiteral("zero-calibration"), QStringLiteral("LAS export: pressure from its smallest value.")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Folder for exported files or the data pack."), QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("from"),
         QStringLiteral("Export: the first time written (ISO 8601, inclusive); gradient: the start of the part "
                        "searched for stops; compare: the start of the window fitted."),
         QStringLiteral("time")});
    parser.addOption(
        {QStringLiteral("to"),
         QStringLiteral("Export: the last time written (ISO 8601, inclusive); analyse: the end of the "
                        "period; gradient: the end of the part searched for stops; compare: the end of the "
                        "window fitted."),
         QStringLiteral("time")});
    parser.addOption({QStringLiteral("every"),
                      QStringLiteral("Export: at most one sample every S seconds."),
                      QStringLiteral("seconds")});
    parser.addOption(
        {QStringLiteral("time-zone"),
         QStringLiteral(
             "Export, info, and the names read and dump give their files: time zone of the times, local, UTC "
             "or an IANA name (default local)."),
         QStringLiteral("zone")});
    parser.addOption({QStringLiteral("force"), QStringLiteral("Export: replace an existing file of the same name.")});
    parser.addOption({QStringLiteral("check"),
                      QStringLiteral("Info: open the file whole and give its samples, damage, time range and the "
                                     "range of every channel.")});
    // Each class adds the options that belong to it. A name it shares with another class or with
    // the list above must be added in one place only, since the parser refuses a second option of
    // the same name.
    GaugeCommands::addOptions(parser);
    AnalyseCommand::addOptions(parser);
    GradientCommand::addOptions(parser);
    CompareCommand::addOptions(parser);
    ArchiveCommands::addOptions(parser);
    PackCommand::addOptions(parser);
    parser.addOption({QStringLiteral("verbose"), QStringLiteral("Show diagnostic lines on standard error.")});
}

// Finds the command without running it. The full option set is needed for that: in "--format las
// export x.dat" the parser has to know that las is the value of --format to arrive at export. The
// first argument must be the program's name, which parse skips. The result is empty both when
// parsing fails and when no command was given; run then reports the reason.
QString CommandLine::commandOf(const QStringList& arguments)
{
    QCommandLineParser parser;
    describe(parser);
    return parser.parse(arguments) ? parser.positionalArguments().value(0) : QString();
}

// The order of the steps matters. Cheap checks of the command line come first and return
// ExitUsage, plug-ins are loaded only afterwards, and each command leaves before the first check
// that would wrongly stop it. A new command needs a place in the dispatch, in the check for
// unknown commands and in the checks of the argument count.
int CommandLine::run(const QStringList& arguments)
{
    QCommandLineParser parser;
    describe(parser);

    // parse, unlike process, neither prints nor ends the program, so errors, --help and --version
    // have to be dealt with here.
    if (!parser.parse(arguments)) {
        m_err << parser.errorText() << "\n";
        return ExitUsage;
    }
    // Help and version come before the check for a command, since both are valid with no
    // positional argument at all.
    if (parser.isSet(QStringLiteral("help"))) {
        m_out << parser.helpText();
        return ExitOk;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        m_out << QCoreApplication::applicationName() << " " << QCoreApplication::applicationVersion() << "\n";
        return ExitOk;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        m_err << "no command given\n\n" << Commands;
        return ExitUsage;
    }

    // The standard options are changed only by --components, whose folder is made absolute, so
    // messages that name it show the full path.
    ToolManager::Options options = ToolManager::Options::standard();
    if (parser.isSet(QStringLiteral("components")))
        options.componentsDir = QDir(parser.value(QStringLiteral("components"))).absolutePath();

    // Installed before a ToolManager exists, so that the filter is already in force while plug-ins
    // are being loaded.
    DiagnosticFilter::install(parser.isSet(QStringLiteral("verbose")));
    const QString command = positional.first();
    // Gauge commands leave here with their own parsing and their own request. Nothing further down
    // applies to them, including the argument counts and the time zone check, so whatever they
    // need must come through GaugeCommands::parse.
    if (GaugeCommands::handles(command)) {
        GaugeCommands::Request request;
        const QString usage = GaugeCommands::parse(parser, &request);
        if (!usage.isEmpty()) {
            m_err << usage << "\n";
            return ExitUsage;
        }
        request.componentsDir = options.componentsDir;
        return GaugeCommands(m_out, m_err).run(request);
    }
    const bool analyse = command == QLatin1String("analyse");
    const bool gradient = command == QLatin1String("gradient");
    const bool compare = command == QLatin1String("compare");
    const bool archiveCommand = command == QLatin1String("archive");
    // archive export is split from the other archive subcommands: the archive only supplies the
    // path, and the rest runs as an ordinary export.
    const bool archiveExport = archiveCommand && positional.value(1) == QLatin1String("export");
    // These commands work on the contents of one data file. archiveExport belongs to them although
    // its argument is a run ID, so the count check for FILE has to leave it out.
    const bool fileCommand =
        command == QLatin1String("info") || command == QLatin1String("export") || analyse || gradient || archiveExport;
    const bool doctor = command == QLatin1String("doctor");
    const bool pack = command == QLatin1String("pack");
    // positional includes the command itself, so the sizes tested below are one more than the
    // number of arguments: "archive" alone has size 1, "archive export 12" and "compare A B" have
    // size 3, and "info FILE" has size 2.
    if (archiveCommand && positional.size() < 2) {
        m_err << "archive needs add, list, verify or export\n";
        return ExitUsage;
    }
    if (archiveExport && positional.size() != 3) {
        m_err << "archive export takes exactly one ID\n";
        return ExitUsage;
    }
    if (compare && positional.size() != 3) {
        m_err << "compare takes two files, A and B\n";
        return ExitUsage;
    }
    if (command != QLatin1String("drivers") && !fileCommand && !doctor && !archiveCommand && !compare && !pack) {
        m_err << "unknown command: " << command << "\n\n" << Commands;
        return ExitUsage;
    }
    if (fileCommand && !archiveExport && positional.size() != 2) {
        m_err << command << " takes exactly one FILE\n";
        return ExitUsage;
    }
    // Only drivers and doctor are left for this check. Archive subcommands count their arguments
    // in ArchiveCommands::run, and pack is passed its list as it is.
    if (!fileCommand && !archiveCommand && !compare && !pack && positional.size() != 1) {
        m_err << command << " takes no argument: " << positional.mid(1).join(QLatin1Char(' ')) << "\n";
        return ExitUsage;
    }
    TimeZoneChoice zone;
    // Whether the option was given is remembered apart from its value, because info prints in UTC
    // without it, while the other users of zone take the default choice.
    const bool zoneGiven = parser.isSet(QStringLiteral("time-zone"));
    QString error;
    if (zoneGiven && !TimeZoneChoice::fromName(parser.value(QStringLiteral("time-zone")), &zone, &error)) {
        m_err << error << "\n";
        return ExitUsage;
    }
    // Pack, analyse, gradient and compare branch off before --from and --to are parsed as an
    // export window. They get the parser and read those options themselves, since their times may
    // take other forms, such as 12.5h after the first sample. Each builds its own ToolManager with
    // the file-only options, so no gauge is searched for.
    if (pack) {
        ToolManager tools(ToolManager::Options::filesOnly(options.componentsDir));
        return PackCommand(m_out, m_err).run(tools, positional.mid(1), parser, zone);
    }
    if (analyse) {
        // Other gauges' tables need no plug-in; a gauge's data file says so when none is loaded.
        ToolManager tools(ToolManager::Options::filesOnly(options.componentsDir));
        return AnalyseCommand(m_out, m_err).run(tools, positional.at(1), parser, zone);
    }
    if (gradient) {
        ToolManager tools(ToolManager::Options::filesOnly(options.componentsDir));
        return GradientCommand(m_out, m_err).run(tools, positional.at(1), parser, zone);
    }
    if (compare) {
        ToolManager tools(ToolManager::Options::filesOnly(options.componentsDir));
        return CompareCommand(m_out, m_err).run(tools, positional.mid(1), parser, zone);
    }
    // From here on the commands share the export window. The zone goes in first because a time
    // without Z or an offset is read in it. The window is parsed for every command that gets this
    // far, so a malformed --from also stops info or doctor with ExitUsage.
    ExportOptions exportOptions;
    exportOptions.zone = zone;
    error = ExportWindowText::parse(parser.value(QStringLiteral("from")),
                                    parser.value(QStringLiteral("to")),
                                    parser.value(QStringLiteral("every")),
                                    zone,
                                    &exportOptions.window);
    if (!error.isEmpty()) {
        m_err << error << "\n";
        return ExitUsage;
    }
    ToolManager tools(ToolManager::Options::filesOnly(options.componentsDir));
    // Archive add, list and verify go before the check for loaded drivers below, so a workstation
    // without plug-ins can still list its archive. The window serves list, which filters on the
    // read time.
    if (archiveCommand && !archiveExport)
        return ArchiveCommands(m_out, m_err).run(positional.mid(1), parser, exportOptions.window, tools);
    // doctor has to run before the driver check too: plug-ins that fail to load are among the
    // things it is there to report.
    if (doctor)
        return checkWorkstation(tools, options.componentsDir);
    // Drivers, info and both kinds of export stop here when no plug-in is loaded, and the message
    // names the folder that was searched. This holds for a CSV file too, although no driver reads
    // it.
    if (tools.loadedDrivers().isEmpty())
        return fail(QStringLiteral("no driver plug-in could be loaded from %1").arg(options.componentsDir));
    if (command == QLatin1String("drivers"))
        return listDrivers(tools);
    if (command == QLatin1String("info"))
        return showInfo(tools, positional.at(1), zoneGiven ? &zone : nullptr, parser.isSet(QStringLiteral("check")));
    if (!archiveExport)
        return exportFile(tools, positional.at(1), parser, exportOptions);
    // The whole argument has to be a decimal number that fits 64 bits: "12" is accepted, while
    // "12a" and a number too large leave number false and end in a usage error.
    bool number = false;
    const qint64 id = positional.at(2).toLongLong(&number);
    if (!number) {
        m_err << "archive export takes the id of a run, as archive list prints it, not \"" << positional.at(2)
              << "\"\n";
        return ExitUsage;
    }
    const ArchiveLocation archive = ArchiveCommands::location(parser, &error);
    if (!error.isEmpty()) {
        m_err << error << "\n";
        return ExitUsage;
    }
    const QString file = ArchiveCommands(m_out, m_err).pathOf(id, archive);
    // pathOf has already printed the reason when the path is empty, so only the exit code is
    // returned. Otherwise the archived file goes through the same checks and options as a file
    // named directly.
    return file.isEmpty() ? ExitFailed : exportFile(tools, file, parser, exportOptions);
}

// Gathers the places to look at, so that Doctor::check gets them as data, and prints every line it
// returns. One line with status Fail is enough for exit code 1, but the loop goes on so that the
// remaining findings are shown as well; other statuses leave the code at 0.
int CommandLine::checkWorkstation(const ToolManager& tools, const QString& componentsDir)
{
    Doctor::Places places;
    places.componentsDir = componentsDir;
    places.portsDir = SerialPortCatalog::simulatedPortsDir();
    places.logFolder = AppSettings::logFolder();
    places.ports = SerialPortCatalog::availablePorts();
    bool failed = false;
    const QList<Doctor::Line> lines = Doctor::check(tools, places);
    for (const Doctor::Line& line : lines) {
        m_out << Doctor::format(line) << "\n";
        failed = failed || line.status == Doctor::Status::Fail;
    }
    m_out.flush();
    return failed ? ExitFailed : ExitOk;
}

// One tab-separated line per driver: id, name, and suffixes joined by commas. The name in the
// plug-in's metadata is preferred, and the driver is asked for its own only when the metadata has
// none.
int CommandLine::listDrivers(ToolManager& tools)
{
    for (const auto& entry : tools.loadedDrivers()) {
        const auto driver = tools.driver(entry.id);
        QString name = entry.metaData.value(QStringLiteral("Name")).toString();
        if (name.isEmpty())
            name = driver->driverName();
        m_out << entry.id << "\t" << name << "\t" << driver->suffixes().join(QLatin1Char(',')) << "\n";
    }
    m_out.flush();
    return ExitOk;
}

// Takes one of three ways. An error entry in the header information ends in failure; without
// --check, usable header information goes to showHeader, which is quick because the samples are
// not read; otherwise the whole file is opened and described. zone is null when --time-zone was
// not given, and the sample times are then printed by IsoTime instead of in a zone.
int CommandLine::showInfo(ToolManager& tools, const QString& file, const TimeZoneChoice* zone, bool check)
{
    // A file no driver reads (a CSV file, or one that is not there) has no
    // header to look at: it is opened whole, which says why it cannot be.
    const QVariantMap info = tools.fileInfo(file);
    if (info.contains(QStringLiteral("error")))
        return fail(QStringLiteral("%1: %2").arg(file, info.value(QStringLiteral("error")).toString()));
    if (!check && !info.isEmpty())
        return showHeader(file, info);

    // LogOpening::open is given m_err for what it has to report, so a null log needs no further
    // message here.
    DataFileOpener opener(tools);
    const DataLogPtr log = LogOpening::open(opener, file, m_err);
    if (!log)
        return ExitFailed;

    m_out << "File: " << QFileInfo(file).absoluteFilePath() << "\n";
    // info may be empty at this point, as for a CSV file. The model then comes from the log, and
    // the kind, file type and pages lines are left out rather than printed with made-up zeros.
    m_out << "Model: " << info.value(QStringLiteral("model"), log->deviceName()).toString() << "\n";
    if (info.contains(QStringLiteral("dump")))
        m_out << "Kind: " << (info.value(QStringLiteral("dump")).toBool() ? "memory dump" : "data file") << "\n";
    if (info.contains(QStringLiteral("fileType")))
        m_out << "File type: " << info.value(QStringLiteral("fileType")).toInt() << "\n";
    if (info.contains(QStringLiteral("pages")))
        m_out << "Pages: " << info.value(QStringLiteral("pages")).toLongLong() << "\n";
    const int samples = log->size();
    m_out << "Samples: " << samples << "\n";
    // Damage is information, not failure: each sentence gets a line of its own, or "none" is
    // printed, and the exit code does not depend on it.
    const QStringList damage = log->damage();
    for (const QString& sentence : damage)
        m_out << "Damage: " << sentence << "\n";
    if (damage.isEmpty())
        m_out << "Damage: none\n";
    // Guards the reads of the first and last sample: with no samples, index 0 and samples - 1
    // would lie outside the log. With 500 samples the last index is 499.
    if (samples > 0) {
        const int time = log->timeChannel();
        const double first = log->value(time, 0);
        const double last = log->value(time, samples - 1);
        if (zone) {
            // The label is taken at the first sample's time, since a zone's offset can differ
            // between dates. The log's times are doubles and are reduced to whole seconds before
            // conversion.
            m_out << "Time zone: " << zone->label(LocalClock::wholeSeconds(first)) << "\n";
            m_out << "First sample: " << zone->toDateTime(LocalClock::wholeSeconds(first)).toString(Qt::ISODate)
                  << "\n";
            m_out << "Last sample: " << zone->toDateTime(LocalClock::wholeSeconds(last)).toString(Qt::ISODate) << "\n";
        } else {
            m_out << "First sample: " << IsoTime::format(first) << "\n";
            m_out << "Last sample: " << IsoTime::format(last) << "\n";
        }
    }
    // A missing entry converts to an invalid date and prints as "none". The date is given in UTC
    // even when --time-zone chooses another zone, which applies to the sample times only.
    const QDateTime calibrated = info.value(QStringLiteral("calibrationDate")).toDateTime();
    m_out << "Calibration date: "
          << (calibrated.isValid() ? calibrated.toUTC().toString(Qt::ISODate) : QStringLiteral("none")) << "\n";
    m_out << "Channels:\n";
    for (int c = 0; c < log->count(); ++c) {
        m_out << "  " << c << " " << log->name(c) << " [" << log->unit(c) << "] precision " << log->precision(c)
              << (log->isVisible(c) ? " shown" : "");
        // An empty log has no minimum or maximum to print. Fifteen significant digits keep nearly
        // all of a double's precision without showing its binary rounding: 0.1 prints as 0.1,
        // where 17 digits would give 0.10000000000000001.
        if (samples > 0)
            m_out << " min " << QString::number(log->minimum(c), 'g', 15) << " max "
                  << QString::number(log->maximum(c), 'g', 15);
        m_out << "\n";
    }
    for (const QString& line : ReadRecordBlock::lines(file))
        m_out << line << "\n";
    m_out.flush();
    // Tested last, so that the model, channels and read record of an empty file are still printed
    // before the command ends with exit code 1.
    if (samples == 0)
        return fail(QStringLiteral("%1: the file holds no samples").arg(file));
    return ExitOk;
}

// Prints what the header alone tells, without opening the log. showInfo calls it only with
// information that is not empty and holds no error entry, so the keys are read without a check;
// one that is absent would print as an empty text or 0.
int CommandLine::showHeader(const QString& file, const QVariantMap& info)
{
    const bool dump = info.value(QStringLiteral("dump")).toBool();
    m_out << "File: " << QFileInfo(file).absoluteFilePath() << "\n";
    m_out << "Model: " << info.value(QStringLiteral("model")).toString() << "\n";
    m_out << "Kind: " << (dump ? "memory dump" : "data file") << "\n";
    m_out << "File type: " << info.value(QStringLiteral("fileType")).toInt() << "\n";
    m_out << "Pages: " << info.value(QStringLiteral("pages")).toLongLong();
    // A data file's header gives its pages; a dump's recording had to be
    // looked for in its memory image.
    if (dump)
        m_out << " recorded (counted in the memory image up to its first erased page)";
    m_out << "\n";
    const QDateTime calibrated = info.value(QStringLiteral("calibrationDate")).toDateTime();
    m_out << "Calibration date: "
          << (calibrated.isValid() ? calibrated.toUTC().toString(Qt::ISODate) : QStringLiteral("none")) << "\n";
    // An empty text means there is nothing special to say about the calibration, and is shown as
    // "applied"; any other text is printed as it came.
    const QString calibration = info.value(QStringLiteral("calibration")).toString();
    m_out << "Calibration: " << (calibration.isEmpty() ? QStringLiteral("applied") : calibration) << "\n";
    // Warnings go to m_err with the file's name in front, which keeps them out of piped output.
    // They do not change the exit code.
    for (const QString& warning : info.value(QStringLiteral("warnings")).toStringList())
        m_err << QStringLiteral("%1: %2").arg(file, warning) << "\n";
    m_out << "Channels:\n";
    const QStringList channels = info.value(QStringLiteral("channels")).toStringList();
    for (int c = 0; c < channels.size(); ++c)
        m_out << "  " << c << " " << channels.at(c) << "\n";
    for (const QString& line : ReadRecordBlock::lines(file))
        m_out << line << "\n";
    // Points to the slower form, because the figures that need the samples are missing from this
    // output.
    m_out << "Samples, damage and time range: info --check\n";
    m_out.flush();
    return ExitOk;
}

// Serves both export FILE and archive export ID. options arrives by value with the zone and window
// already set, and the remaining fields are filled in here. All options are checked before the
// file is opened, so a mistyped format or unit is reported at once and not after a long read.
int CommandLine::exportFile(ToolManager& tools, const QString& file, const QCommandLineParser& parser,
                            ExportOptions options)
{
    ExportFormat::Format format = ExportFormat::Csv;
    const QString formatName = parser.value(QStringLiteral("format"));
    // There is no default format: a missing name is refused like an unknown one, with a different
    // message, and both list the names allowed.
    if (!ExportFormat::fromName(formatName, &format)) {
        m_err << (formatName.isEmpty() ? QStringLiteral("export needs --format")
                                       : QStringLiteral("unknown format: ") + formatName)
              << " (" << ExportFormat::names().join(QLatin1Char('|')) << ")\n";
        return ExitUsage;
    }
    const QString unit = parser.value(QStringLiteral("unit"));
    // A unit given with another format is refused and not ignored, so nobody takes the written
    // pressures to be in a unit that was never applied.
    if (!unit.isEmpty() && format != ExportFormat::Tab) {
        m_err << "--unit is for the tab format only\n";
        return ExitUsage;
    }
    if (!unit.isEmpty() && !TabUnit::fromName(unit, &options.unit)) {
        m_err << "unknown unit: " << unit << " (" << TabUnit::names().join(QLatin1Char('|')) << ")\n";
        return ExitUsage;
    }
    options.zeroCalibration = parser.isSet(QStringLiteral("zero-calibration"));
    options.folder = parser.value(QStringLiteral("out"));
    options.replace = parser.isSet(QStringLiteral("force"));
    // The folder is looked at only when --out was given; left empty, it means that the result goes
    // next to the source file. A bad folder counts as a failure with exit code 1, not as wrong
    // usage.
    const QString refusal = options.folder.isEmpty() ? QString() : FolderCheck::notAFolder(options.folder);
    if (!refusal.isEmpty())
        return fail(refusal);

    DataFileOpener opener(tools);
    const DataLogPtr log = LogOpening::open(opener, file, m_err);
    if (!log)
        return ExitFailed;
    // An empty log is turned away before the writer is called, so no output file without samples
    // is made.
    if (log->size() == 0)
        return fail(QStringLiteral("%1: the file holds no samples").arg(file));

    QString error;
    QString written;
    // write reports the path it wrote through written and its reason for failing through error.
    // The path is printed only on success and alone on its line, so a script can take it straight
    // from standard output.
    if (!ExportFormat::write(*log, file, format, options, &written, &error))
        return fail(QStringLiteral("not written: %1").arg(error));
    m_out << written << "\n";
    m_out.flush();
    return ExitOk;
}
