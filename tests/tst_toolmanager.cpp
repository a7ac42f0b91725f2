/*
 * Tests how the tool manager loads driver plugins, offers them serial ports, gives found gauges
 * their ids and opens log files. Fake drivers from a test folder record each call made to them,
 * and the tests read these records back through Qt's meta-object system. The list of ports is a
 * plain member that a test edits and then announces with refresh(). Searches run later from the
 * event loop, so results are awaited, while the handling of vanished ports is checked straight
 * after refresh(). Captured log lines serve as evidence where no other state shows that a step has
 * happened.
 */
#include "gauges/ToolManager.h"
#include "model/IDevice.h"
#include "model/IDriver.h"
#include "model/IDriverExtension.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Kept outside the class because a Qt message handler is a plain function without access to the
// test object. init() empties it before each test.
QStringList logLines;

// Keeps the text and drops the type and context, so a check on the log cannot tell a warning from
// a plain message.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logLines << message;
}

// True if some captured line contains the part, in any position. qAsConst keeps the loop from
// detaching the shared list.
bool logged(const QString& part)
{
    for (const QString& line : qAsConst(logLines)) {
        if (line.contains(part))
            return true;
    }
    return false;
}

} // namespace

class TestToolManager : public QObject
{
    Q_OBJECT

private:
    // The ports that seem to be plugged in. The manager reads this through a callback each time it
    // lists ports, so an edit counts from the next listing.
    QStringList m_ports;

    // Builds a manager cut off from the machine's real ports: the list comes from m_ports and
    // device watching is off, so refresh() stands in for a plug notice. The callback holds this
    // object's pointer, so a manager must not outlive the test object.
    std::unique_ptr<ToolManager> makeManager(const QString& components = QStringLiteral(TEST_COMPONENTS_DIR))
    {
        ToolManager::Options options;
        options.componentsDir = components;
        options.listPorts = [this] { return m_ports; };
        options.watchDevices = false;
        return std::make_unique<ToolManager>(options);
    }

    // Asks a fake driver for its record by method name, since the plugin's class is not known
    // here. The direct connection runs the call at once, which the return value needs. A driver
    // that cannot answer aborts the run, as an empty list would pass for a driver that was never
    // called.
    static QStringList calls(const ToolManager& manager, DriverId id)
    {
        QStringList result;
        const bool ok = QMetaObject::invokeMethod(
            manager.driver(id).data(), "calls", Qt::DirectConnection, Q_RETURN_ARG(QStringList, result));
        if (!ok)
            qFatal("fake driver %d does not answer", id);
        return result;
    }

    // The ports this driver was asked to search, in order, one entry per request. Repeated entries
    // show a repeated search.
    static QStringList finds(const ToolManager& manager, DriverId id)
    {
        return calls(manager, id).filter(QStringLiteral("find "));
    }

    // Makes the fake driver find a gauge on that port. Call it after makeManager() and before the
    // event loop runs: the constructor searches nothing itself, so the setting is in time for the
    // first search.
    static void acceptPort(const ToolManager& manager, DriverId id, const QString& port)
    {
        QMetaObject::invokeMethod(manager.driver(id).data(), "acceptPort", Qt::DirectConnection, Q_ARG(QString, port));
    }

private slots:
    void init()
    {
        m_ports.clear();
        logLines.clear();
        qInstallMessageHandler(collect);
    }

    // Passing null brings back Qt's default handler, so messages outside a test are no longer
    // collected.
    void cleanup() { qInstallMessageHandler(nullptr); }

    void loadsEveryPluginFolderAndSkipsWhatIsNoDriver()
    {
        auto manager = makeManager();
        const auto loaded = manager->loadedDrivers();
        // Two of the folders hold a usable driver. Ids are given from 0 without gaps, and since
        // both fakes carry the same name, the folder in the path tells them apart.
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0).id, 0);
        QVERIFY(loaded.at(0).fileName.contains(QStringLiteral("/fake_a/")));
        QCOMPARE(loaded.at(1).id, 1);
        QVERIFY(loaded.at(1).fileName.contains(QStringLiteral("/fake_b/")));
        QCOMPARE(loaded.at(0).metaData.value(QStringLiteral("Name")).toString(), QStringLiteral("FakeDriver"));
        // A driver must know its id before anything else is asked of it, hence the check that this
        // is the first call.
        QCOMPARE(calls(*manager, 0).first(), QStringLiteral("setDriverId 0"));
        QCOMPARE(calls(*manager, 1).first(), QStringLiteral("setDriverId 1"));

        // A library that is no plugin is reported by name, while a folder without any library is
        // passed over in silence.
        QVERIFY(logged(QStringLiteral(" is not load ")));
        QVERIFY(logged(QStringLiteral("libnotaplugin")));
        QVERIFY(!logged(QStringLiteral("no_library")));
        // One entry per driver, with duplicates kept, so the list is not a set of distinct
        // suffixes.
        QCOMPARE(manager->suffixes(), QStringList({QStringLiteral("fkd"), QStringLiteral("fkd")}));
    }

    void portsGoToEveryDriverInTurnThenCountAsEmpty()
    {
        m_ports = QStringList{QStringLiteral("ttyA"), QStringLiteral("ttyB")};
        auto manager = makeManager();
        // Nothing has been offered yet, but the manager is not idle either: the first search is
        // already due and starts once the event loop runs.
        QVERIFY(finds(*manager, 0).isEmpty());
        QVERIFY(!manager->searchIdle());

        // A port counts as empty after both drivers have had it and found nothing, so two empty
        // ports mean that the whole round is over.
        QTRY_COMPARE_WITH_TIMEOUT(manager->emptyPorts().size(), 2, 3000);
        QCOMPARE(finds(*manager, 0), QStringList({QStringLiteral("find ttyA"), QStringLiteral("find ttyB")}));
        QCOMPARE(finds(*manager, 1), QStringList({QStringLiteral("find ttyA"), QStringLiteral("find ttyB")}));
        QCOMPARE(manager->searchedPorts(), m_ports);
        QVERIFY(logged(QStringLiteral(" search finished")));
        QVERIFY(manager->searchIdle());
        QCOMPARE(manager->count(), 0);

        // Nothing new: a later search offers no port again.
        logLines.clear();
        manager->refresh();
        // Waits for the log line of the second search, the earlier lines having been cleared.
        // Without it the unchanged count of 2 could just mean that the search had not run yet.
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral(" new: ")), 3000);
        QCOMPARE(finds(*manager, 0).size(), 2);
    }

    void foundGaugeIsRegisteredUnderProgramId()
    {
        m_ports = QStringList{QStringLiteral("ttyA"), QStringLiteral("ttyB")};
        auto manager = makeManager();
        acceptPort(*manager, 1, QStringLiteral("ttyB"));
        QSignalSpy found(manager.get(), &IToolManager::deviceFound);
        QSignalSpy updates(manager.get(), &IToolManager::deviceUpdate);

        QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 3000);
        QCOMPARE(found.first().first().toInt(), 0);
        // The driver knew the gauge under its own number 100 and is told to use 0, the first id of
        // the program. Ids therefore do not clash between drivers.
        QVERIFY(calls(*manager, 1).contains(QStringLiteral("setDeviceId 100 0")));
        QCOMPARE(manager->devices(), QList<IDeviceId>{0});
        QVERIFY(manager->contains(0));
        QVERIFY(!manager->contains(1));
        IDevice* device = manager->get(0);
        QVERIFY(device);
        QCOMPARE(device->interfaceName(), QStringLiteral("ttyB"));
        QCOMPARE(manager->driverName(0), QStringLiteral("FakeDriver"));
        QCOMPARE(manager->get(7), nullptr);

        // The port that held a gauge is not empty; the other one is.
        QTRY_VERIFY_WITH_TIMEOUT(manager->searchIdle(), 3000);
        QCOMPARE(manager->emptyPorts(), QStringList{QStringLiteral("ttyA")});

        // The fake driver sends the update with the new id 0, and the manager must pass it on once
        // with that id unchanged.
        QMetaObject::invokeMethod(manager->driver(1).data(), "emitDeviceUpdate", Qt::DirectConnection, Q_ARG(int, 0));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.first().first().toInt(), 0);
    }

    void unplugRemovesGaugeAndReplugGivesHigherId()
    {
        m_ports = QStringList{QStringLiteral("ttyA")};
        auto manager = makeManager();
        acceptPort(*manager, 0, QStringLiteral("ttyA"));
        QSignalSpy found(manager.get(), &IToolManager::deviceFound);
        QSignalSpy removed(manager.get(), &IToolManager::deviceRemove);
        QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 3000);

        m_ports.clear();
        manager->refresh();
        // Read without waiting: a vanished port is handled within refresh() itself, unlike a new
        // one. Both drivers are told, although only driver 0 had a gauge there.
        QCOMPARE(calls(*manager, 0).filter(QStringLiteral("interfaceRemoved")),
                 QStringList{QStringLiteral("interfaceRemoved ttyA")});
        QCOMPARE(calls(*manager, 1).filter(QStringLiteral("interfaceRemoved")),
                 QStringList{QStringLiteral("interfaceRemoved ttyA")});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().toInt(), 0);
        QCOMPARE(manager->count(), 0);
        // The port must be forgotten as searched as well, or it would not be offered again when it
        // comes back.
        QVERIFY(manager->searchedPorts().isEmpty());
        QVERIFY(manager->emptyPorts().isEmpty());

        m_ports << QStringLiteral("ttyA");
        manager->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(found.size(), 2, 3000);
        // The same port with the same gauge gets id 1 and not 0 again, so an id kept from before
        // the unplugging cannot point to the new entry.
        QCOMPARE(found.last().first().toInt(), 1);
        QCOMPARE(manager->devices(), QList<IDeviceId>{1});
    }

    void vanishedEmptyPortIsSearchedAgainWhenItReturns()
    {
        m_ports = QStringList{QStringLiteral("ttyA")};
        auto manager = makeManager();
        QTRY_COMPARE_WITH_TIMEOUT(manager->emptyPorts().size(), 1, 3000);
        m_ports.clear();
        manager->refresh();
        QVERIFY(manager->emptyPorts().isEmpty());
        m_ports << QStringLiteral("ttyA");
        manager->refresh();
        // Two requests in all, one from before the port vanished and one after its return.
        // Dropping it from the empty ports is what allows the second.
        QTRY_COMPARE_WITH_TIMEOUT(finds(*manager, 0).size(), 2, 3000);
    }

    void burstOfNoticesDelaysSearchUntilAfterTheLast()
    {
        auto manager = makeManager();
        // Lets the first search finish with no ports, so that a later request can only come from
        // the burst.
        QTRY_VERIFY_WITH_TIMEOUT(manager->searchIdle(), 3000);
        m_ports = QStringList{QStringLiteral("ttyA")};

        QElapsedTimer sinceLast;
        for (int i = 0; i < 3; ++i) {
            manager->refresh();
            // Restarted after each notice, so that it measures from the last one.
            sinceLast.start();
            QTest::qWait(300);
            // By the third check about 900 ms have passed since the first notice. A delay of 1 s
            // that ran from that notice would end some 400 ms after the last one, well short of
            // the 950 ms asked for below.
            QVERIFY(finds(*manager, 0).isEmpty());
        }
        QTRY_COMPARE_WITH_TIMEOUT(finds(*manager, 0).size(), 1, 3000);
        // A single-shot timer may fire up to 5 % early.
        QVERIFY2(sinceLast.elapsed() >= 950, qPrintable(QString::number(sinceLast.elapsed())));
    }

    void logOpenMatchesSuffixCaseSensitively()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The three files exist, so the refusals of data.FKD and data.txt come from their suffixes
        // and not from a missing file.
        for (const char* name : {"data.fkd", "data.FKD", "data.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        auto manager = makeManager();
        const auto log = manager->logOpen(dir.filePath(QStringLiteral("data.fkd")));
        QVERIFY(log);
        QCOMPARE(log->deviceName(), QStringLiteral("Fake"));
        // Both drivers list the suffix fkd. The first one opens the file, and the second is then
        // not asked.
        QCOMPARE(calls(*manager, 0).filter(QStringLiteral("logOpen")), QStringList{QStringLiteral("logOpen data.fkd")});
        QVERIFY(calls(*manager, 1).filter(QStringLiteral("logOpen")).isEmpty());

        QVERIFY(!manager->logOpen(dir.filePath(QStringLiteral("data.FKD"))));
        QVERIFY(!manager->logOpen(dir.filePath(QStringLiteral("data.txt"))));
        // The suffix is right but there is no such file, and the result is null here as well.
        QVERIFY(!manager->logOpen(dir.filePath(QStringLiteral("missing.fkd"))));
    }

    void driverWithoutTheExtensionOpensFilesButTellsNothingMore()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("data.fkd"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto manager = makeManager();
        // Confirms the premise: the cast gives null, so this driver does not offer the extension
        // interface.
        QVERIFY(!qobject_cast<IDriverExtension*>(manager->driver(0).data()));
        QVERIFY(manager->logOpen(path));
        // File information needs the extension, so the answer is empty, while opening the same
        // file works without it.
        QVERIFY(manager->fileInfo(path).isEmpty());
    }

    void withoutDriversNoPortIsSearched()
    {
        QTemporaryDir empty;
        m_ports = QStringList{QStringLiteral("ttyA")};
        // An existing folder with nothing in it, so the manager starts without a single driver.
        auto manager = makeManager(empty.path());
        QVERIFY(manager->loadedDrivers().isEmpty());
        QVERIFY(logged(QStringLiteral(" Tool Manager has not drivers")));
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral(" new: ")), 3000);
        // The port was listed, but no driver has looked at it, so it must not be called empty. The
        // search still has to end, or the manager would stay busy for good.
        QVERIFY(manager->emptyPorts().isEmpty());
        QVERIFY(manager->searchIdle());
    }

    void simulatedPortReachesDriversWithoutHelp()
    {
        QTemporaryDir portsDir;
        QVERIFY(portsDir.isValid());
        // Set before the options and the manager are made, so that both find it in place.
        qputenv("VANDREL_PORTS_DIR", portsDir.path().toUtf8());
        ToolManager::Options options = ToolManager::Options::standard();
        // Only the plugin folder is replaced; listing and watching ports stay as in the standard
        // options, which is what this test is about.
        options.componentsDir = QStringLiteral(TEST_COMPONENTS_DIR);
        ToolManager manager(options);
        // The link must appear after the first search is done, so that finding it depends on the
        // manager noticing a change.
        QTRY_VERIFY_WITH_TIMEOUT(manager.searchIdle(), 5000);

        const QString link = QDir(portsDir.path()).filePath(QStringLiteral("gauge1"));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
        // No refresh() is called: the manager has to notice the new link itself. The driver is
        // given the full path of the link and not the target it points to.
        QTRY_VERIFY_WITH_TIMEOUT(finds(manager, 0).contains(QStringLiteral("find ") + link), 2500);
        qunsetenv("VANDREL_PORTS_DIR");
    }
};

// No widgets are used, so a core application is enough; it still supplies the event loop that the
// searches need.
QTEST_GUILESS_MAIN(TestToolManager)
#include "tst_toolmanager.moc"
