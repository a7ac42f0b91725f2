// What stands between the workstation and a gauge: the doctor's checks on a
// machine with and without the fault each looks for, and a gauge port that
// the user may not open, which vandrel-cli must name instead of reporting no
// gauge. The port is a link in a private simulated-ports folder to a file the
// unprivileged user cannot open; run as root, the command line drops to
// nobody with setpriv, since root opens anything.
#include "cli/Doctor.h"
#include "gauges/ToolManager.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

constexpr uint Nobody = 65534;

// False also when the folder is missing or fewer bytes went out than asked. Empty content succeeds
// and leaves an empty file, since 0 bytes written equals size 0.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Matches the line's text only, with case, and keeps the order; the fix is not searched.
QList<Doctor::Line> linesAbout(const QList<Doctor::Line>& lines, const QString& word)
{
    QList<Doctor::Line> found;
    for (const Doctor::Line& line : lines) {
        if (line.text.contains(word))
            found << line;
    }
    return found;
}

} // namespace

class TestWorkstation : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests. Each case works in a subfolder of its own name, so no case finds
    // another's rule, process or port.
    QTemporaryDir m_dir;

    // Makes a small machine under the given name. The ports folder is left to plugIn(), and of the
    // log folder only the home above it exists. No rule file is written, so a case that wants one
    // adds it.
    Doctor::Places places(const QString& name) const
    {
        Doctor::Places places;
        const QString root = m_dir.filePath(name);
        QDir().mkpath(root + QStringLiteral("/proc"));
        QDir().mkpath(root + QStringLiteral("/rules"));
        QDir().mkpath(root + QStringLiteral("/home"));
        places.procRoot = root + QStringLiteral("/proc");
        places.udevRulesDirs = QStringList{root + QStringLiteral("/rules")};
        places.componentsDir = QStringLiteral(PLUGIN_DIR);
        places.portsDir = root + QStringLiteral("/ports");
        places.logFolder = root + QStringLiteral("/home/Documents/VandrelLogs");
        return places;
    }

    // The simulated-ports folder holds one gauge port, a link to devicePath.
    QString plugIn(const QString& portsDir, const QString& devicePath)
    {
        QDir().mkpath(portsDir);
        const QString port = portsDir + QStringLiteral("/gauge");
        // The file beside the link carries the vendor and product number of the port. Linking
        // fails if the name is taken, so a ports folder takes one call only; a failure aborts the
        // whole run, as no test could go on without its port.
        if (!QFile::link(devicePath, port) || !writeFile(port + QStringLiteral(".usb"), "0483:5740\n"))
            qFatal("cannot plug in %s", qPrintable(port));
        return port;
    }

    // HOME moves into the test's folder so that logs do not land in the real one. The runtime
    // folder belongs to the user who runs the tests, and the command line may run as another, so
    // it is not passed on.
    static QProcessEnvironment environmentFor(const QString& portsDir, const QString& home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VANDREL_PORTS_DIR"), portsDir);
        environment.insert(QStringLiteral("HOME"), home);
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        return environment;
    }

    // vandrel-cli as a user who may not open the device.
    static void runAsUnprivileged(QProcess& process, const QStringList& arguments)
    {
        // Clearing the supplementary groups matters as much as the two numbers: a group kept from
        // root could still open the file. For a plain user no switch is needed, because the test
        // takes the file's permissions away instead. This only starts the process; the caller
        // waits for it.
        if (::geteuid() == 0) {
            process.start(QStringLiteral("setpriv"),
                          QStringList{QStringLiteral("--reuid=%1").arg(Nobody),
                                      QStringLiteral("--regid=%1").arg(Nobody),
                                      QStringLiteral("--clear-groups"),
                                      QStringLiteral(CLI_PATH)}
                              + arguments);
        } else {
            process.start(QStringLiteral(CLI_PATH), arguments);
        }
    }

private slots:
    // QTemporaryDir makes its folder for the owner alone, which would stop another user at the
    // top, before the blocked device is even reached.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The unprivileged user must reach the ports folder below it.
        QVERIFY(QFile::setPermissions(m_dir.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    }

    // The rule's line depends on the rule alone: Warn without it, Ok with it. ModemManager's line
    // is a Warn only when it runs and no rule keeps it away, so three of the four cases expect Ok
    // there.
    void modemManagerAndRule_data()
    {
        QTest::addColumn<bool>("modemManager");
        QTest::addColumn<bool>("rule");
        QTest::addColumn<int>("ruleStatus");
        QTest::addColumn<int>("modemStatus");

        QTest::newRow("neither") << false << false << int(Doctor::Status::Warn) << int(Doctor::Status::Ok);
        QTest::newRow("rule only") << false << true << int(Doctor::Status::Ok) << int(Doctor::Status::Ok);
        QTest::newRow("ModemManager without rule")
            << true << false << int(Doctor::Status::Warn) << int(Doctor::Status::Warn);
        QTest::newRow("ModemManager kept away") << true << true << int(Doctor::Status::Ok) << int(Doctor::Status::Ok);
    }

    void modemManagerAndRule()
    {
        QFETCH(bool, modemManager);
        QFETCH(bool, rule);
        QFETCH(int, ruleStatus);
        QFETCH(int, modemStatus);

        const Doctor::Places where = places(QString::fromLatin1(QTest::currentDataTag()));
        // One process in the made-up proc folder, its name ending in a newline as the kernel
        // writes it. The case without ModemManager still has a process, so the check has to read
        // the name and not just find a folder.
        QDir().mkpath(where.procRoot + QStringLiteral("/4242"));
        QVERIFY(writeFile(where.procRoot + QStringLiteral("/4242/comm"), modemManager ? "ModemManager\n" : "bash\n"));
        if (rule)
            QVERIFY(writeFile(where.udevRulesDirs.first() + QStringLiteral("/60-vandrel.rules"), "# rule\n"));

        const ToolManager tools(ToolManager::Options::filesOnly(where.componentsDir));
        const QList<Doctor::Line> lines = Doctor::check(tools, where);
        const QList<Doctor::Line> ruleLines = linesAbout(lines, QStringLiteral("60-vandrel.rules"));
        // The longer phrase keeps out lines that merely mention ModemManager.
        const QList<Doctor::Line> modemLines = linesAbout(lines, QStringLiteral("ModemManager is"));
        QCOMPARE(ruleLines.size(), 1);
        QCOMPARE(modemLines.size(), 1);
        QCOMPARE(int(ruleLines.first().status), ruleStatus);
        QCOMPARE(int(modemLines.first().status), modemStatus);
        // A fix is given exactly when the status is not Ok.
        QCOMPARE(modemLines.first().fix.isEmpty(), modemStatus == int(Doctor::Status::Ok));
    }

    // The last column is a part of the one failing line's text; empty means that nothing may fail.
    // No test makes the folder "empty", so that case has a components folder that does not exist.
    void pluginsAndLogFolder_data()
    {
        QTest::addColumn<QString>("components");
        QTest::addColumn<bool>("logUnderAFile");
        QTest::addColumn<QString>("failing");

        QTest::newRow("healthy") << QStringLiteral(PLUGIN_DIR) << false << QString();
        QTest::newRow("a library that is no plug-in")
            << QStringLiteral(TEST_COMPONENTS_DIR) << false << QStringLiteral("libnotaplugin.so did not load");
        QTest::newRow("no plug-ins") << m_dir.filePath(QStringLiteral("empty")) << false
                                     << QStringLiteral("no gauge driver plug-in");
        QTest::newRow("log folder under a file")
            << QStringLiteral(PLUGIN_DIR) << true << QStringLiteral("cannot be written");
    }

    void pluginsAndLogFolder()
    {
        QFETCH(QString, components);
        QFETCH(bool, logUnderAFile);
        QFETCH(QString, failing);

        Doctor::Places where = places(QString::fromLatin1(QTest::currentDataTag()));
        where.componentsDir = components;
        if (logUnderAFile) {
            // No folder can be made below a plain file, not even by root, so this case holds
            // whoever runs the tests. Taking away permissions would not stop root.
            const QString file = m_dir.filePath(QStringLiteral("not-a-folder"));
            QVERIFY(writeFile(file, "x"));
            where.logFolder = file + QStringLiteral("/Documents/VandrelLogs");
        }
        const ToolManager tools(ToolManager::Options::filesOnly(components));
        const QList<Doctor::Line> lines = Doctor::check(tools, where);
        QStringList failures;
        // Only Fail counts. The missing rule file gives a Warn in every case here, and that must
        // not spoil the healthy one.
        for (const Doctor::Line& line : lines) {
            if (line.status == Doctor::Status::Fail) {
                failures << line.text;
                QVERIFY2(!line.fix.isEmpty(), qPrintable(line.text));
            }
        }
        if (failing.isEmpty()) {
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
            // Without this, a check that reported nothing about plug-ins would pass as healthy.
            QVERIFY(!linesAbout(lines, QStringLiteral("plug-in")).isEmpty());
        } else {
            // Exactly one, so a single fault must not make other checks fail along with it.
            QCOMPARE(failures.size(), 1);
            QVERIFY2(failures.first().contains(failing), qPrintable(failures.first()));
        }
    }

    // The udev rule the package installs names every vendor the drivers serve.
    void udevRuleMatchesTheDrivers()
    {
        QFile rule(QStringLiteral(RULE_FILE));
        QVERIFY(rule.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(rule.readAll());
        const ToolManager tools(ToolManager::Options::filesOnly(QStringLiteral(PLUGIN_DIR)));
        const QSet<quint16> vendors = tools.gaugeVendorIds();
        // A driver for a second vendor stops the test here, so the count has to change together
        // with the rule file.
        QCOMPARE(vendors.size(), 1);
        for (quint16 vendor : vendors) {
            // Four hex digits, lower case, filled with zeros: vendor 0x0483 is looked for as
            // "0483", not "483".
            const QString match = QStringLiteral("ATTRS{idVendor}==\"%1\"").arg(vendor, 4, 16, QLatin1Char('0'));
            QVERIFY2(text.contains(match), qPrintable(match));
        }
        // The uaccess tag gives the user logged in at the machine access to the device; the next
        // property tells ModemManager to leave it alone.
        QVERIFY(text.contains(QStringLiteral("TAG+=\"uaccess\"")));
        QVERIFY(text.contains(QStringLiteral("ENV{ID_MM_DEVICE_IGNORE}=\"1\"")));
    }

    void gaugePortThatOpens()
    {
        // Comes first because it makes the folder "opens", in which the device file is then
        // written.
        Doctor::Places where = places(QStringLiteral("opens"));
        const QString device = m_dir.filePath(QStringLiteral("opens/device"));
        QVERIFY(writeFile(device, QByteArray()));
        where.ports = QStringList{plugIn(where.portsDir, device)};
        // Set before the ToolManager is made, so that it is in place for both the manager and the
        // check.
        qputenv("VANDREL_PORTS_DIR", where.portsDir.toLocal8Bit());
        const ToolManager tools(ToolManager::Options::filesOnly(where.componentsDir));
        const QList<Doctor::Line> lines = linesAbout(Doctor::check(tools, where), where.ports.first());
        // Unset before the comparisons: a failing one returns at once and would leave the folder
        // set for later tests.
        qunsetenv("VANDREL_PORTS_DIR");
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().status, Doctor::Status::Ok);
        // The numbers come from the .usb file that plugIn() wrote, as the device itself is an
        // empty file.
        QVERIFY2(lines.first().text.contains(QStringLiteral("0483:5740")), qPrintable(lines.first().text));
        QVERIFY2(lines.first().text.contains(QStringLiteral("can open")), qPrintable(lines.first().text));
    }

    // The user may not open the gauge's device: both commands name the port,
    // say "permission" and tell what to do, and tools exits 1 (no gauge).
    void portThatCannotBeOpened_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");

        QTest::newRow("tools") << QStringList{"tools", "--wait", "10"} << "cannot be opened: permission denied";
        QTest::newRow("doctor") << QStringList{"doctor"} << "cannot be opened: permission denied";
    }

    void portThatCannotBeOpened()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);

        // The row's name is part of the folder, so the second row does not meet the link left by
        // the first.
        const QString root = m_dir.filePath(QStringLiteral("blocked-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/home")));
        const QString device = root + QStringLiteral("/device");
        // Written before its permissions go, since a plain user could not write it afterwards.
        QVERIFY(writeFile(device, QByteArray()));
        // Root's own file, rw for root only; a plain user takes away even its
        // own access.
        QVERIFY(QFile::setPermissions(
            device, ::geteuid() == 0 ? QFile::ReadOwner | QFile::WriteOwner : QFileDevice::Permissions()));
        const QString portsDir = root + QStringLiteral("/ports");
        const QString port = plugIn(portsDir, device);
        // Set outright because mkpath() follows the umask. With both folders open to pass through,
        // the device file alone is what refuses the user.
        for (const QString& path : {root, portsDir})
            QVERIFY(QFile::setPermissions(
                path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        // The log folder is the unprivileged user's to make.
        QVERIFY(QFile::setPermissions(root + QStringLiteral("/home"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther));

        QProcess cli;
        cli.setProcessEnvironment(environmentFor(portsDir, root + QStringLiteral("/home")));
        runAsUnprivileged(cli, QStringList{QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)} + arguments);
        // Also false when the process could not start, for example because setpriv is not
        // installed.
        QVERIFY2(cli.waitForFinished(60000), "vandrel-cli did not finish");
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        // Holds for both rows: doctor, too, exits 1 for a port it cannot open.
        QCOMPARE(cli.exitCode(), 1);
        QStringList matching;
        // Only standard output is searched, by the link's path and not the device's. The error
        // output just helps to explain a failure.
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.contains(port))
                matching << line;
        }
        QCOMPARE(matching.size(), 1);
        QVERIFY2(matching.first().contains(said), qPrintable(out + err));
        // The advice must stand on the same line as the port.
        QVERIFY2(matching.first().contains(QStringLiteral("udev rule")), qPrintable(matching.first()));
    }
};

// No window is opened here, so the tests run without a display.
QTEST_GUILESS_MAIN(TestWorkstation)
#include "tst_workstation.moc"
