#include "CommandLine.h"

#include "IDriver.h"
#include "ToolManager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

const char* const Commands =
    "Commands:\n"
    "  drivers    list the loaded gauge driver plug-ins: id, name, suffixes\n";

} // namespace

CommandLine::CommandLine()
    : m_out(stdout)
    , m_err(stderr)
{
}

int CommandLine::run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vandrel command line: memory gauges and their data files.\n\n")
                                     + QString::fromLatin1(Commands));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do (see Commands)."));
    const QCommandLineOption componentsOption(
        QStringLiteral("components"),
        QStringLiteral("Folder with one subfolder of driver plug-ins per gauge model (default: components beside the program)."),
        QStringLiteral("dir"));
    parser.addOption(componentsOption);

    if (!parser.parse(arguments)) {
        m_err << parser.errorText() << "\n";
        return ExitUsage;
    }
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

    ToolManager::Options options = ToolManager::Options::standard();
    if (parser.isSet(componentsOption))
        options.componentsDir = QDir(parser.value(componentsOption)).absolutePath();

    const QString command = positional.first();
    if (command == QLatin1String("drivers")) {
        options.watchDevices = false;
        ToolManager tools(options);
        return listDrivers(tools);
    }
    m_err << "unknown command: " << command << "\n\n" << Commands;
    return ExitUsage;
}

int CommandLine::listDrivers(ToolManager& tools)
{
    const auto loaded = tools.loadedDrivers();
    if (loaded.isEmpty()) {
        m_err << "no driver plug-in could be loaded\n";
        return ExitFailed;
    }
    for (const auto& entry : loaded) {
        const auto driver = tools.driver(entry.id);
        QString name = entry.metaData.value(QStringLiteral("Name")).toString();
        if (name.isEmpty())
            name = driver->driverName();
        m_out << entry.id << "\t" << name << "\t" << driver->suffixes().join(QLatin1Char(',')) << "\n";
    }
    m_out.flush();
    return ExitOk;
}
