#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class ToolManager;

// The checks of `vandrel-cli doctor`: what stands between this workstation
// and a gauge. Read-only and quick, so that its lines can be pasted into a
// support request as they are.
class Doctor
{
public:
    enum class Status { Ok, Warn, Fail };

    struct Line
    {
        Status status = Status::Ok;
        QString text;
        // What to do; empty on OK lines.
        QString fix;
    };

    // Where the checks look; the defaults are this machine's.
    struct Places
    {
        QString procRoot = QStringLiteral("/proc");
        QStringList udevRulesDirs{QStringLiteral("/etc/udev/rules.d"),
                                  QStringLiteral("/usr/lib/udev/rules.d"),
                                  QStringLiteral("/lib/udev/rules.d")};
        QString componentsDir;
        QString portsDir;
        QString logFolder;
        QStringList ports;
    };

    static constexpr const char* RuleFileName = "60-vandrel.rules";

    // tools has loaded the plug-ins from places.componentsDir, without a search.
    static QList<Line> check(const ToolManager& tools, const Places& places);
    static QString format(const Line& line);

private:
    static void checkPlugins(const ToolManager& tools, const Places& places, QList<Line>* lines);
    static void checkPorts(const QSet<quint16>& gaugeVendors, const Places& places, QList<Line>* lines);
    static void checkModemManager(const Places& places, QList<Line>* lines);
    static void checkPortsFolder(const Places& places, QList<Line>* lines);
    static void checkLogFolder(const Places& places, QList<Line>* lines);
    static void checkTimeZone(QList<Line>* lines);
};
