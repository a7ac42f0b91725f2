/*
 * Examines the workstation and reports each finding as a line with a status, a text and, where
 * something is wrong, a way to mend it. check runs the separate checks in a fixed order; each
 * appends to the same list and none stops the others, so one pass shows all the findings together.
 * The folders, ports and process root come in through Places, while the time zone is read from the
 * system. format turns a finished line into printable text.
 */
#include "cli/Doctor.h"

#include "gauges/PortAccess.h"
#include "gauges/ToolManager.h"
#include "model/IDriver.h"
#include "model/SerialPortCatalog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

namespace {

// The empty fix is what makes format leave out the " -- " part.
Doctor::Line ok(const QString& text)
{
    return {Doctor::Status::Ok, text, QString()};
}

// Vendor 0 stands for a port without USB ids. Otherwise both ids are padded to four hex digits:
// 0x12 and 0xab give 0012:00ab.
QString usbText(const SerialPortCatalog::UsbIds& ids)
{
    if (ids.vendor == 0)
        return QStringLiteral("no USB ids");
    return QStringLiteral("%1:%2").arg(ids.vendor, 4, 16, QLatin1Char('0')).arg(ids.product, 4, 16, QLatin1Char('0'));
}

// Looks through procRoot for a folder whose comm file holds name. Folders without that file, and
// processes that end between the listing and the open, fail to open and are passed over. The trim
// removes the newline that ends comm.
bool processRunning(const QString& procRoot, const QString& name)
{
    const QDir proc(procRoot);
    const QStringList pids = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toUtf8())
            return true;
    }
    return false;
}

} // namespace

QString Doctor::format(const Line& line)
{
    // Indexed by Status, so the order must follow that enum. Each word fills four characters,
    // which keeps the texts aligned.
    static const char* const Words[] = {"OK  ", "WARN", "FAIL"};
    QString text = QString::fromLatin1(Words[int(line.status)]) + QLatin1Char(' ') + line.text;
    if (!line.fix.isEmpty())
        text += QStringLiteral(" -- ") + line.fix;
    return text;
}

QList<Doctor::Line> Doctor::check(const ToolManager& tools, const Places& places)
{
    QList<Line> lines;
    checkPlugins(tools, places, &lines);
    checkPorts(tools.gaugeVendorIds(), places, &lines);
    checkModemManager(places, &lines);
    checkPortsFolder(places, &lines);
    checkLogFolder(places, &lines);
    checkTimeZone(&lines);
    return lines;
}

void Doctor::checkPlugins(const ToolManager& tools, const Places& places, QList<Line>* lines)
{
    const QList<ToolManager::LoadedDriver> loaded = tools.loadedDrivers();
    for (const ToolManager::LoadedDriver& entry : loaded) {
        const auto driver = tools.driver(entry.id);
        lines->append(ok(QStringLiteral("plug-in %1: %2 (%3)")
                             .arg(entry.fileName, driver->driverName(), driver->suffixes().join(QLatin1Char(',')))));
    }
    const QList<ToolManager::FailedDriver> failed = tools.failedDrivers();
    for (const ToolManager::FailedDriver& entry : failed) {
        lines->append({Status::Fail,
                       QStringLiteral("plug-in %1 did not load: %2").arg(entry.fileName, entry.error),
                       QStringLiteral("reinstall the vandrel package, or remove that file")});
    }
    // Tested apart from the failures above: a single plug-in that did not load gives two Fail
    // lines, one for the file and one for having no driver at all.
    if (loaded.isEmpty()) {
        lines->append({Status::Fail,
                       QStringLiteral("no gauge driver plug-in in %1").arg(places.componentsDir),
                       QStringLiteral("reinstall the vandrel package, or pass --components DIR")});
    }
}

// Tells a gauge by its USB vendor id alone, and asks PortAccess only about those ports. Ports that
// are no gauge are still listed, as Ok, so the user can see they were found.
void Doctor::checkPorts(const QSet<quint16>& gaugeVendors, const Places& places, QList<Line>* lines)
{
    int gauges = 0;
    for (const QString& port : places.ports) {
        const SerialPortCatalog::UsbIds ids = SerialPortCatalog::usbIds(port);
        const QString what = QStringLiteral("port %1 (%2)").arg(port, usbText(ids));
        if (!gaugeVendors.contains(ids.vendor)) {
            lines->append(ok(what + QStringLiteral(": not a gauge")));
            continue;
        }
        // Counted before the access test, so a gauge port that cannot be opened still counts as
        // present and the closing "no gauge port" line stays away.
        ++gauges;
        const PortAccess::Problem problem = PortAccess::check(port, places.procRoot);
        if (problem.isNull())
            lines->append(ok(what + QStringLiteral(": a gauge port, this user can open it")));
        else
            lines->append({Status::Fail,
                           what + QStringLiteral(": a gauge port that cannot be opened: ") + problem.reason,
                           problem.fix});
    }
    if (gauges == 0)
        lines->append(ok(QStringLiteral("no gauge port present (%1 serial ports)").arg(places.ports.size())));
}

// Finds the udev rule first, because it decides what a running ModemManager means: Ok with the
// rule, Warn without it. With no rule and ModemManager running, two Warn lines come out.
void Doctor::checkModemManager(const Places& places, QList<Line>* lines)
{
    QString rule;
    for (const QString& dir : places.udevRulesDirs) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(RuleFileName));
        if (QFileInfo(path).isFile()) {
            rule = path;
            // The first folder in udevRulesDirs that has the file wins, and its path is the one
            // shown.
            break;
        }
    }
    if (rule.isEmpty())
        lines->append({Status::Warn,
                       QStringLiteral("the gauges' udev rule %1 is not installed").arg(QLatin1String(RuleFileName)),
                       QStringLiteral("install the vandrel package (it gives the seated user access to gauges)")});
    else
        lines->append(ok(QStringLiteral("udev rule %1").arg(rule)));

    const bool running = processRunning(places.procRoot, QStringLiteral("ModemManager"));
    if (!running)
        lines->append(ok(QStringLiteral("ModemManager is not running")));
    else if (rule.isEmpty())
        lines->append({Status::Warn,
                       QStringLiteral("ModemManager is running and opens new USB serial ports, gauges too"),
                       QStringLiteral("install the vandrel package's udev rule, or stop ModemManager "
                                      "(sudo systemctl stop ModemManager)")});
    else
        lines->append(ok(QStringLiteral("ModemManager is running; the udev rule keeps it away from gauges")));
}

void Doctor::checkPortsFolder(const Places& places, QList<Line>* lines)
{
    const QFileInfo folder(places.portsDir);
    // A missing folder is no fault, since it is there only once the simulator has been used; one
    // that exists but cannot be read is a Warn.
    if (!folder.exists()) {
        lines->append(
            ok(QStringLiteral("simulated-ports folder %1: none (vandrel-gauge-sim makes it)").arg(places.portsDir)));
        return;
    }
    if (!folder.isDir() || !folder.isReadable()) {
        lines->append({Status::Warn,
                       QStringLiteral("simulated-ports folder %1 cannot be read").arg(places.portsDir),
                       QStringLiteral("set VANDREL_PORTS_DIR to a folder of yours")});
        return;
    }
    // System is needed to count device files and links to them, which Files alone leaves out.
    // Subfolders are not counted.
    const int links = QDir(places.portsDir).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot).size();
    lines->append(ok(QStringLiteral("simulated-ports folder %1 (%2 entries)").arg(places.portsDir).arg(links)));
}

void Doctor::checkLogFolder(const Places& places, QList<Line>* lines)
{
    if (places.logFolder.isEmpty()) {
        lines->append({Status::Fail,
                       QStringLiteral("no documents folder for the log"),
                       QStringLiteral("set HOME to this user's home folder")});
        return;
    }
    // The folder is made at the first start; until then its parent must take it.
    QFileInfo target(places.logFolder);
    // Climbs to the nearest path that exists. For /home/u/Documents/logs with no Documents yet, it
    // ends at /home/u, whose write access is then tested. The root test ends the loop, as the root
    // has no parent to climb to.
    while (!target.exists() && !target.isRoot())
        target = QFileInfo(target.absolutePath());
    // The isDir test catches a plain file standing where a folder is needed. The fix names target,
    // the place where access is lacking, which may be above the log folder.
    if (target.isDir() && target.isWritable())
        lines->append(ok(QStringLiteral("log folder %1").arg(places.logFolder)));
    else
        lines->append({Status::Fail,
                       QStringLiteral("log folder %1 cannot be written").arg(places.logFolder),
                       QStringLiteral("give this user write access to %1").arg(target.absoluteFilePath())});
}

void Doctor::checkTimeZone(QList<Line>* lines)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Taken for the present moment, so daylight saving time counts when it is in force.
    const int offset = zone.offsetFromUtc(now);
    const QString sign = offset < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // The sign is split off first because the hours alone could lose it: -1800 s is 30 minutes,
    // shown as -00:30, and -12600 s is 210 minutes, shown as -03:30.
    const int minutes = qAbs(offset) / 60;
    lines->append(ok(QStringLiteral("time zone %1 (UTC%2%3:%4); file names and TAB, BSP and LAS times use it")
                         .arg(QString::fromUtf8(zone.id()), sign)
                         .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                         .arg(minutes % 60, 2, 10, QLatin1Char('0'))));
}
