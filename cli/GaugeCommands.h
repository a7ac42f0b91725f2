#pragma once

#include "archive/ArchiveLocation.h"
#include "archive/ArchiveRun.h"
#include "jobs/JobReport.h"
#include "model/DeviceIds.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;
class QTextStream;
class ToolManager;

// The vandrel-cli commands that talk to gauges: they search the ports with
// the program's tool manager, then list the gauges, read their status or run
// one of the program's jobs on them.
class GaugeCommands
{
public:
    struct Request
    {
        QString command;
        // Empty: every gauge found. Otherwise an id as "tools" prints it, a
        // serial number or a port name, each.
        QStringList tools;
        // How long the search of the ports may take, in seconds.
        int waitSeconds = 10;
        QString folder;
        QString cyclogramFile;
        // Read and dump: zone of the time in the file names, as
        // IDeviceExtension::setFileNameTimeZone() takes it.
        QByteArray fileNameZone;
        bool confirmed = false;
        // Read: from the first page, whatever an interrupted read left.
        bool restart = false;
        // Where the driver plug-ins are loaded from.
        QString componentsDir;
        // Read and dump: where their files are archived, not valid when
        // they are not, and the job they belong to. Start: where the
        // gauges' calibration dates are looked up.
        ArchiveLocation archive;
        ArchiveJob job;
        // Start: a gauge calibrated longer ago is warned about.
        int calibrationMonths = 12;
    };

    GaugeCommands(QTextStream& out, QTextStream& err);

    static bool handles(const QString& command);
    static void addOptions(QCommandLineParser& parser);
    // The request of a parsed command line whose command this class
    // handles; what is wrong with the command line, empty when nothing.
    static QString parse(const QCommandLineParser& parser, Request* request);

    int run(const Request& request);

    // Text a gauge reports, safe on one line of a tab-separated listing:
    // tab, line feed and other control characters escaped as \t, \n, \xNN,
    // a backslash doubled.
    static QString printable(const QString& text);

private:
    bool waitForSearch(ToolManager& tools, int seconds);
    bool select(ToolManager& tools, const QStringList& wanted, QList<IDeviceId>* ids);
    int listTools(ToolManager& tools, const QList<IDeviceId>& ids, bool searchComplete);
    int listAllTools(ToolManager& tools, bool searchComplete);
    void reportBlockedPorts(const ToolManager& tools);
    // Why a --tool name found nothing when it names a gauge port that could
    // not be opened or did not answer, as ": ..."; empty otherwise.
    static QString whyNotFound(const ToolManager& tools, const QString& name);
    int showStatus(ToolManager& tools, const QList<IDeviceId>& ids);
    int reportJob(const JobReport& report);
    // Per data file: its pages and the gauge clock's offset, from the read record.
    void reportReadRecords(const JobReport& report);
    int fail(const QString& message);

    QTextStream& m_out;
    QTextStream& m_err;
};
