/*
 * Drives both gauge models from start to end: a simulator process puts a port link into a folder,
 * the tool manager finds it on refresh() and lets its drivers identify the gauge, and the test
 * then works with the resulting device. Device operations return at once and end with
 * deviceUpdate, after a failure as well, so a test sets up its signal spies first, starts the
 * operation and waits. Results are judged by the request codes the simulator logged, by the
 * device's state and by the files written. One tool manager serves the whole run; cleanup() stops
 * the simulators after each test and refreshes it, so that the next test starts without devices.
 */
#include "gauges/ToolManager.h"
#include "model/IDevice.h"
#include "model/IDriver.h"
#include "tests/SimProcess.h"
#include "tests/SimulatedTools.h"

#include <QDateTime>
#include <QDir>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The real driver plug-ins over real pseudo-terminals, against simulated
// gauges: everything between a device operation and the bytes on the line.
class TestDevices : public QObject
{
    Q_OBJECT

private:
    // Reply time-outs at a fifth: 100 ms for most requests, 1.6 s for the slow
    // ones, so that the cases of a silent gauge end quickly.
    static constexpr double TimeoutScale = 0.2;
    // The cases that compare the exact requests a gauge saw wait the whole
    // time-out: on a loaded machine a reply now and then takes longer than
    // 100 ms, and the request sent again would be counted as one more.
    static constexpr double FullTimeouts = 1.0;

    // Holds the links of the simulated ports. The same folder is the tool manager's list of
    // present ports and the place where the drivers look up USB ids, so a port exists for them
    // exactly as long as its link is in here.
    QTemporaryDir m_ports;
    QTemporaryDir m_files;
    std::unique_ptr<ToolManager> m_tools;
    // Keeps the simulators running for the length of a test. Plugged holds plain pointers to them,
    // so an entry must not be removed while a test still uses its gauge.
    std::vector<std::unique_ptr<SimProcess>> m_sims;
    // Shared by port names and output folders and not set back between tests, so neither a link
    // nor a folder name comes up twice in a run.
    int m_counter = 0;

    QStringList presentPorts() const { return SimProcess::linksIn(m_ports.path()); }

    // Owns nothing: the simulator belongs to m_sims and the device to the tool manager. If
    // plugging in fails, `device` stays null, which is why the tests check it before anything
    // else. After cleanup() neither pointer may be used.
    struct Plugged
    {
        SimProcess* sim = nullptr;
        IDevice* device = nullptr;
        IDeviceId id = -1;
    };

    // For the devices made from now on.
    void scaleTimeouts(double scale)
    {
        for (const auto& entry : m_tools->loadedDrivers())
            qobject_cast<IDriverExtension*>(m_tools->driver(entry.id).data())->setTimeoutScale(scale);
    }

    // Starts a simulated gauge and waits until the tool manager registered it;
    // its device waits for replies with the time-outs scaled by `scale`.
    Plugged plug(const QString& model, const QStringList& extra = {}, double scale = TimeoutScale)
    {
        // Returns an empty result on failure and does not assert, as a QVERIFY in here would not
        // stop the calling test. The scale is set before the simulator starts, because it applies
        // only to devices made later.
        Plugged result;
        scaleTimeouts(scale);
        const QString name = QStringLiteral("%1-%2").arg(model).arg(++m_counter);
        auto sim = SimProcess::start(m_ports.path(), model, name, extra);
        if (!sim)
            return result;
        // The spy has to exist before refresh(), or a deviceFound sent early would be missed and
        // the wait would run its full 15 seconds for nothing.
        QSignalSpy found(m_tools.get(), &IToolManager::deviceFound);
        m_tools->refresh();
        if (!found.wait(15000))
            return result;
        result.id = found.first().first().toInt();
        result.device = m_tools->get(result.id);
        result.sim = sim.get();
        // Handed over last, when the gauge is known to be registered. On the earlier returns the
        // local pointer still owns the simulator and disposes of it. The plain pointer taken above
        // stays valid, since moving a unique_ptr does not move the object it points to.
        m_sims.push_back(std::move(sim));
        return result;
    }

    // Waits for the end of a sequence; true when it ended with deviceUpdate.
    static bool finishes(QSignalSpy& updates, int timeoutMs = 30000)
    {
        // The size is looked at first because wait() counts only signals that arrive after it is
        // called. For the same reason a spy used for a second operation has to be cleared
        // beforehand, or this returns at once on the old signal.
        return updates.size() > 0 || updates.wait(timeoutMs);
    }

    static bool portIsFree(const QString& link)
    {
        // Opening the port here is the proof: it fails while a driver still holds the port. It is
        // closed again straight away, so the check itself does not block the next operation.
        QSerialPort port(link);
        const bool opened = port.open(QIODevice::ReadWrite);
        port.close();
        return opened;
    }

    static Cyclogramma program(std::initializer_list<std::array<int, 4>> steps)
    {
        Cyclogramma cyclogram;
        for (const auto& s : steps) {
            CycloStep step;
            step.interval.setValue(quint32(s[0]));
            // The first number of a step is its interval in seconds and the next three are the
            // parameters 0, 1 and 2. {3600, 1, 10, 0} gives an interval of 3600 with parameter 0
            // at 1, parameter 1 at 10 and parameter 2 at 0.
            for (int id = 0; id < 3; ++id) {
                ParamValue p(id);
                p.setValue(s[size_t(id) + 1]);
                step.setParam(p);
            }
            cyclogram.append(step);
        }
        return cyclogram;
    }

    QString freshFolder()
    {
        // A new, empty folder at each call, so a test can count the files in it, or expect none,
        // without regard to what earlier reads have left.
        const QString folder = m_files.filePath(QStringLiteral("out%1").arg(++m_counter));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ports.isValid());
        QVERIFY(m_files.isValid());
        // The drivers learn the simulated ports' USB ids from this folder.
        qputenv("VANDREL_PORTS_DIR", m_ports.path().toUtf8());
        // The tool manager asks this callback for the ports instead of the system, so real devices
        // plugged into the machine play no part. The environment variable is set before the
        // drivers are loaded here.
        m_tools = simulatedGaugeTools([this] { return presentPorts(); }, TimeoutScale);
        QVERIFY(m_tools);
        QCOMPARE(m_tools->loadedDrivers().size(), 2);
    }

    void cleanup()
    {
        // The simulators go first and the refresh follows, so that the tool manager sees the ports
        // gone and drops their devices. The scale is put back last, for a test that asked for full
        // time-outs.
        for (auto& sim : m_sims)
            sim->stop();
        m_sims.clear();
        m_tools->refresh();
        scaleTimeouts(TimeoutScale);
    }

    void cleanupTestCase() { m_tools.reset(); }

    void identificationOrder_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("name");
        QTest::newRow("tuvo-k1") << "k1" << QList<int>{1, 2, 5, 13, 10} << "Tuvo-K1";
        QTest::newRow("tuvo-k2") << "k2" << QList<int>{2, 1, 9, 15, 12} << "Tuvo-K2";
    }

    void identificationOrder()
    {
        QFETCH(QString, model);
        QFETCH(QList<int>, codes);
        // Full time-outs, because the exact list of codes is compared and one repeated request
        // would spoil it.
        const Plugged gauge = plug(model, {}, FullTimeouts);
        QVERIFY(gauge.device);
        QList<int> seen = gauge.sim->requests();
        // The first driver asks for its own descriptor first and gives up on a
        // gauge of the other model after five tries.
        if (model == QLatin1String("k2")) {
            // A Tuvo-K2 sees ten requests in all: five times code 1 from the other driver, then
            // the five of its own. Cutting off the first five leaves the list that the data row
            // names.
            QCOMPARE(seen.mid(0, 5), (QList<int>{1, 1, 1, 1, 1}));
            seen = seen.mid(5);
        }
        QCOMPARE(seen, codes);
        QTEST(gauge.device->descriptor().name, "name");
        QVERIFY(!gauge.device->descriptor().serial.isEmpty());
        QVERIFY(gauge.device->descriptor().calibration_valid);
        // Polled, since the device may be announced a moment before its port is closed. Between
        // operations a port has to be free for other programs.
        QTRY_VERIFY(portIsFree(gauge.sim->link()));
    }

    void foreignVendorIsNotOpened()
    {
        const QString name = QStringLiteral("foreign");
        // Started directly and not through plug(), which would wait for a deviceFound that must
        // not come. The gauge itself is a working k1; only its USB id is not one the drivers look
        // for.
        auto sim = SimProcess::start(
            m_ports.path(), QStringLiteral("k1"), name, {QStringLiteral("--usb"), QStringLiteral("1a86:7523")});
        QVERIFY(sim);
        m_tools->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(m_tools->emptyPorts().contains(sim->link()), 10000);
        // Not a single request may have reached the port. It is passed over by its USB id alone,
        // so unrelated equipment gets no bytes it did not ask for.
        QVERIFY(sim->requests().isEmpty());
        QCOMPARE(m_tools->count(), 0);
        m_sims.push_back(std::move(sim));
    }

    // A gauge port no driver took is explained: held by another program
    // (here the test itself, through QSerialPort's lock file) it is a
    // blocked port naming the holder; open but silent, a port with no answer.
    void portNoDriverTookIsExplained_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("held by a program") << true;
        QTest::newRow("silent gauge") << false;
    }

    void portNoDriverTookIsExplained()
    {
        QFETCH(bool, held);
        const QString name = QStringLiteral("unexplained-%1").arg(++m_counter);
        // With 0 the simulator is silent from the very first request, so the port opens but
        // identification gets no reply. In the held case the gauge is in order and only the port
        // is taken.
        const QStringList fault = held ? QStringList() : QStringList{QStringLiteral("--silent-after"), "0"};
        auto sim = SimProcess::start(m_ports.path(), QStringLiteral("k1"), name, fault, SimProcess::Log::Discarded);
        QVERIFY(sim);
        QSerialPort holder(sim->link());
        if (held)
            QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        // The holder opened the port above, before this refresh, so the drivers already find it
        // taken on their first attempt.
        m_tools->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(m_tools->emptyPorts().contains(sim->link()), 20000);
        QCOMPARE(m_tools->count(), 0);
        // The port counts as empty in both cases, and then as exactly one of silent or blocked. A
        // port that could not be opened must not be reported as a gauge that gave no answer.
        QCOMPARE(m_tools->silentPorts().contains(sim->link()), !held);
        QCOMPARE(m_tools->blockedPorts().contains(sim->link()), held);
        if (held) {
            const QString reason = m_tools->blockedPorts().value(sim->link()).reason;
            QCOMPARE(reason, QStringLiteral("in use by tst_devices (pid %1)").arg(QCoreApplication::applicationPid()));
        }
        m_sims.push_back(std::move(sim));
    }

    void statusAndClock()
    {
        const Plugged k1 = plug(QStringLiteral("k1"));
        QVERIFY(k1.device);
        QSignalSpy updates(k1.device, &IDevice::deviceUpdate);
        k1.device->readStatus();
        QVERIFY(finishes(updates));
        QCOMPARE(k1.device->workState(), 0);
        // Five seconds of tolerance cover the whole seconds in which the clock is told and the
        // time the exchange itself takes.
        QVERIFY(qAbs(k1.device->rtcTime() - QDateTime::currentSecsSinceEpoch()) <= 5);

        const Plugged k2 =
            plug(QStringLiteral("k2"), {QStringLiteral("--clock-off"), QStringLiteral("100")}, FullTimeouts);
        QVERIFY(k2.device);
        QSignalSpy k2Updates(k2.device, &IDevice::deviceUpdate);
        k2.device->syncTime();
        QVERIFY(finishes(k2Updates));
        // After the first sync rtcTime() still shows the 100 seconds by which the gauge was ahead,
        // and only the second sync shows the corrected clock. Whoever displays the value after one
        // sync sees the old lead.
        QVERIFY(qAbs(k2.device->rtcTime() - QDateTime::currentSecsSinceEpoch() - 100) <= 5);
        k2Updates.clear();
        k2.device->syncTime();
        QVERIFY(finishes(k2Updates));
        QVERIFY(qAbs(k2.device->rtcTime() - QDateTime::currentSecsSinceEpoch()) <= 5);
        // Two syncs, each sending code 4 and then code 3. Looking at the last four requests leaves
        // out those of the identification.
        QCOMPARE(k2.sim->requests().mid(k2.sim->requests().size() - 4), (QList<int>{4, 3, 4, 3}));

        const Plugged refusing = plug(QStringLiteral("k2"), {QStringLiteral("--refuse-clock")}, FullTimeouts);
        QVERIFY(refusing.device);
        QSignalSpy refused(refusing.device, &IDevice::deviceUpdate);
        refusing.device->syncTime();
        QVERIFY(finishes(refused));
        // When the gauge refuses to have its clock set, the sequence still ends with deviceUpdate,
        // but rtcTime() stays 0 and code 4 is the last request: the code 3 that otherwise follows
        // it is not sent.
        QCOMPARE(refusing.device->rtcTime(), qint64(0));
        QCOMPARE(refusing.sim->requests().last(), 4);
    }

    void cyclogramWriteAndReadBack_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QList<int>>("codes");
        // The gauge reports busy twice, so code 7 is sent three times, the third finding it ready.
        // Code 10 then reads the program back. The Tuvo-K2 row has no such polling, just the write
        // and the read.
        QTest::newRow("tuvo-k1 polls busy") << "k1" << QStringList{"--busy", "2"} << QList<int>{11, 7, 7, 7, 10};
        QTest::newRow("tuvo-k2") << "k2" << QStringList() << QList<int>{13, 12};
    }

    void cyclogramWriteAndReadBack()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, extra);
        const Plugged gauge = plug(model, extra, FullTimeouts);
        QVERIFY(gauge.device);
        // Counted after identification, so that mid(before) holds the requests of the write alone.
        const int before = gauge.sim->requests().size();
        const Cyclogramma written = program({{3600, 1, 10, 0}, {7200, 0, 1, 0}, {600, 1, 5, 1}});
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        gauge.device->writeCyclogramma(written);
        QVERIFY(finishes(updates));
        // cyclogramma() holds what was read back from the gauge after the write, as the last code
        // of each data row shows, so this compares the gauge's memory with the program and not the
        // program with itself.
        QVERIFY2(gauge.device->cyclogramma().isEqual(written), qPrintable(gauge.device->cyclogramma().toString()));
        QTEST(gauge.sim->requests().mid(before), "codes");
    }

    void startStopSerialAndCalibration()
    {
        const Plugged gauge = plug(QStringLiteral("k1"));
        QVERIFY(gauge.device);
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        gauge.device->writeCyclogramma(program({{3600, 1, 10, 0}}));
        QVERIFY(finishes(updates));
        updates.clear();
        gauge.device->startWork();
        QVERIFY(finishes(updates));
        QCOMPARE(gauge.device->workState(), 1);
        updates.clear();
        // A recording gauge keeps its serial number.
        gauge.device->writeSerialNumber("NEW-7");
        QVERIFY(finishes(updates));
        // The attempt ends with deviceUpdate like a successful one, so the signal alone says
        // nothing about success. The serial has to be looked at, and the same request goes through
        // once the gauge is stopped.
        QVERIFY(gauge.device->descriptor().serial != QStringLiteral("NEW-7"));
        updates.clear();
        gauge.device->stopWork();
        QVERIFY(finishes(updates));
        QCOMPARE(gauge.device->workState(), 0);
        updates.clear();
        gauge.device->writeSerialNumber("NEW-7");
        QVERIFY(finishes(updates));
        QCOMPARE(gauge.device->descriptor().serial, QStringLiteral("NEW-7"));

        const Plugged k2 = plug(QStringLiteral("k2"));
        QVERIFY(k2.device);
        QSignalSpy k2Updates(k2.device, &IDevice::deviceUpdate);
        k2.device->writeSerialNumber("123");
        QVERIFY(finishes(k2Updates));
        // A Tuvo-K2 has a numeric serial: the text "123" is stored as the number 123 and shown as
        // #00123, filled up to five digits. The Tuvo-K1 above keeps its serial as free text.
        QCOMPARE(k2.device->descriptor().serial_number, 123u);
        QCOMPARE(k2.device->descriptor().serial, QStringLiteral("#00123"));
        k2Updates.clear();
        QByteArray calibration(132, '\0');
        calibration[0] = 1;
        // The date is written as eight bytes, most significant first, into bytes 1 to 8 of the
        // 132-byte block, as seconds since 1970. The same number has to come back from the
        // descriptor.
        qToBigEndian(qint64(1600000000), calibration.data() + 1);
        k2.device->writeCalibration(calibration);
        QVERIFY(finishes(k2Updates));
        QCOMPARE(k2.device->descriptor().calibration_date.toSecsSinceEpoch(), 1600000000);
    }

    void readDecodesBackToTheProfile_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("tuvo-k1") << "k1";
        QTest::newRow("tuvo-k2") << "k2";
    }

    void readDecodesBackToTheProfile()
    {
        QFETCH(QString, model);
        const Plugged gauge = plug(model, {QStringLiteral("--record-length"), QStringLiteral("7200")});
        QVERIFY(gauge.device);
        const QString folder = freshFolder();
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        QSignalSpy progress(gauge.device, &IDevice::valueProgress);
        gauge.device->readData(folder);
        QVERIFY(finishes(updates));
        const QString file = gauge.device->lastFileName();
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(QFileInfo(file).path(), folder);
        QVERIFY(QFileInfo(file).fileName().startsWith(model == QLatin1String("k1") ? "Tuvo-K1-" : "Tuvo-K2-"));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.first().at(1).toUInt(), 0u);
        // The percentages count the recorded pages: they rise and never pass 100.
        for (int i = 1; i < progress.size(); ++i) {
            // A value may repeat but not fall. The comparison with the previous signal also
            // catches a counter that starts over when a request is sent again.
            const uint percent = progress.at(i).at(1).toUInt();
            QVERIFY2(percent >= progress.at(i - 1).at(1).toUInt() && percent <= 100,
                     qPrintable(QString::number(percent)));
        }

        const auto log = m_tools->logOpen(file);
        QVERIFY(log);
        QVERIFY(log->size() > 100);
        QCOMPARE(log->count(), 7);
        // The simulator's well test: 20 to 115 degrees, 0.1 to 33.5 MPa.
        QVERIFY2(log->minimum(5) > 15 && log->maximum(5) < 120, qPrintable(QString::number(log->maximum(5))));
        QVERIFY2(log->minimum(6) > 0.05 && log->maximum(6) < 35, qPrintable(QString::number(log->maximum(6))));
        // The upper limits alone would be met by a log that is nearly flat. This asks for a real
        // rise in pressure, so a wrongly decoded channel with tiny values fails.
        QVERIFY(log->maximum(6) > 10);
        for (int i = 1; i < log->size(); ++i)
            QVERIFY(log->value(0, i) >= log->value(0, i - 1));
    }

    void readOfAnEmptyGaugeWritesNothing()
    {
        const Plugged gauge = plug(QStringLiteral("k2"), {}, FullTimeouts);
        QVERIFY(gauge.device);
        const int before = gauge.sim->requests().size();
        const QString folder = freshFolder();
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        gauge.device->readData(folder);
        QVERIFY(finishes(updates));
        QVERIFY(gauge.device->lastFileName().isEmpty());
        QVERIFY(QDir(folder).isEmpty());
        // One request is enough to learn that nothing is recorded. The read ends there: no pages
        // are asked for, no file is created and lastFileName() stays empty.
        QCOMPARE(gauge.sim->requests().mid(before), QList<int>{9});
    }

    void eraseGoesDownTheSectors_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("eraseCode");
        QTest::addColumn<int>("sectors");
        QTest::addColumn<uint>("lastPercent");
        // The two models do not end on the same percentage: the last value signalled is 99 for a
        // Tuvo-K1 and 100 for a Tuvo-K2. The end of an erase is therefore told by closeProgress
        // and deviceUpdate, not by reaching 100.
        QTest::newRow("tuvo-k1") << "k1" << 6 << 1024 << 99u;
        QTest::newRow("tuvo-k2") << "k2" << 5 << 254 << 100u;
    }

    void eraseGoesDownTheSectors()
    {
        QFETCH(QString, model);
        QFETCH(int, eraseCode);
        QFETCH(int, sectors);
        const Plugged gauge = plug(model, {QStringLiteral("--record-length"), QStringLiteral("600")}, FullTimeouts);
        QVERIFY(gauge.device);
        const int before = gauge.sim->requests().size();
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        QSignalSpy progress(gauge.device, &IDevice::valueProgress);
        QSignalSpy closed(gauge.device, &IDevice::closeProgress);
        gauge.device->eraseMemory();
        // Twice the usual wait, as a Tuvo-K1 takes 1024 separate erase requests.
        QVERIFY(finishes(updates, 60000));
        QCOMPARE(closed.size(), 1);
        const QList<int> codes = gauge.sim->requests().mid(before);
        QCOMPARE(codes.count(eraseCode), sectors);
        QCOMPARE(progress.first().at(1).toUInt(), 0u);
        QTEST(progress.last().at(1).toUInt(), "lastPercent");
        const QByteArray log = gauge.sim->log();
        // The requests carry the sector number, lowest byte first on a Tuvo-K1 and highest first
        // on a Tuvo-K2. ff 03 is 0x03ff, sector 1023, the last of 1024; 00 00 00 fd is sector 253,
        // the last of 254. Both then count down to sector 0.
        const QString first =
            model == QLatin1String("k1") ? QStringLiteral("06 ff 03 00 00") : QStringLiteral("05 00 00 00 fd");
        const QString last =
            model == QLatin1String("k1") ? QStringLiteral("06 00 00 00 00") : QStringLiteral("05 00 00 00 00");
        QVERIFY(log.indexOf(first.toLatin1()) >= 0);
        QVERIFY(log.indexOf(first.toLatin1()) < log.lastIndexOf(last.toLatin1()));

        // Nothing is left to read.
        const QString folder = freshFolder();
        updates.clear();
        gauge.device->readData(folder);
        QVERIFY(finishes(updates));
        QVERIFY(QDir(folder).isEmpty());
    }

    void dumpOfEachModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("tuvo-k1") << "k1";
        QTest::newRow("tuvo-k2") << "k2";
    }

    void dumpOfEachModel()
    {
        QFETCH(QString, model);
        const Plugged gauge = plug(model, {QStringLiteral("--record-length"), QStringLiteral("600")});
        QVERIFY(gauge.device);
        const QString folder = freshFolder();
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        QSignalSpy closed(gauge.device, &IDevice::closeProgress);
        gauge.device->readDump(folder);
        // A dump copies the memory whatever has been recorded, so it takes far longer than a read
        // of the short record set up here, hence the wait of up to four minutes.
        QVERIFY(finishes(updates, 240000));
        QCOMPARE(closed.size(), 1);
        const QString file = gauge.device->lastFileName();
        QVERIFY(QFileInfo(file).isFile());
        // Named by the serial the gauge reports: Tuvo-K1 by its serial text,
        // as its numeric serial is always 0.
        const Descriptor identity = gauge.device->descriptor();
        // For a Tuvo-K2 the number is filled up with zeros to five digits, so 123 would appear in
        // the name as 00123. The check below refuses 00000, which would mean that the name was
        // made before the serial was known.
        const QString serial = model == QLatin1String("k1")
            ? identity.serial
            : QStringLiteral("%1").arg(identity.serial_number, 5, 10, QLatin1Char('0'));
        QVERIFY(!serial.isEmpty() && serial != QLatin1String("00000"));
        QVERIFY2(QFileInfo(file).fileName().contains(QLatin1Char('-') + serial + QLatin1Char('_')), qPrintable(file));
        QFile dump(file);
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray header = dump.read(256);
        // Both words are stored with the lowest byte first: the mark in bytes 0 to 3 and the
        // length in bytes 4 to 7. The mark is what tells the two kinds of dump apart here.
        const quint32 mark = qFromLittleEndian<quint32>(header.constData());
        const quint32 length = qFromLittleEndian<quint32>(header.constData() + 4);
        if (model == QLatin1String("k1")) {
            QCOMPARE(mark, 3u);
            // 0x3FFFC pages of 256 bytes are 67107840 bytes, and 1280 more in front of them make
            // 67109120.
            QCOMPARE(length, quint32(1024 + 256 + 0x3FFFC * 256));
            // A Tuvo-K1 dump is an ordinary data file.
            QVERIFY(m_tools->logOpen(file));
        } else {
            QCOMPARE(mark, 0u);
            // 0xFE00 pages are 65024, or 16646144 bytes, and with the 512 in front 16646656.
            QCOMPARE(length, quint32(256 + 256 + 0xFE00 * 256));
            // A Tuvo-K2 dump has a container of its own, which opens too.
            const auto log = m_tools->logOpen(file);
            QVERIFY(log && log->size() > 0);
        }
    }

    void everySequenceEndsAndFreesThePort_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("succeeds");
        // Identification takes 5 requests, 10 for a Tuvo-K2 (the first driver tries five times).
        QTest::newRow("silent at the status") << "k1" << QStringList{"--silent-after", "5"} << "status" << false;
        QTest::newRow("silent at the clock") << "k1" << QStringList{"--silent-after", "5"} << "clock" << false;
        QTest::newRow("silent at the cyclogram") << "k2" << QStringList{"--silent-after", "10"} << "cyclogram" << false;
        QTest::newRow("silent at the start") << "k2" << QStringList{"--silent-after", "10"} << "start" << false;
        // Five of the twelve answered requests go to identification, so the gauge falls silent
        // after seven of the read's own. The long record makes sure that the read is not finished
        // by then.
        QTest::newRow("silent in the middle of a read")
            << "k1" << QStringList{"--record-length", "20000", "--silent-after", "12"} << "read" << false;
        QTest::newRow("silent in the middle of an erase")
            << "k2" << QStringList{"--silent-after", "30"} << "erase" << false;
        // Every fourth reply has the wrong code, yet the read has to succeed: a faulty reply leads
        // to another try and does not end the sequence.
        QTest::newRow("wrong reply codes")
            << "k1" << QStringList{"--record-length", "3000", "--wrong-code-every", "4"} << "read" << true;
        QTest::newRow("dropped replies") << "k2" << QStringList{"--record-length", "3000", "--drop-every", "5"}
                                         << "read" << true;
        QTest::newRow("replies in chunks")
            << "k1" << QStringList{"--record-length", "3000", "--chunk-size", "128"} << "read" << true;
        QTest::newRow("busy for a while") << "k1" << QStringList{"--busy", "3"} << "erase" << true;
        QTest::newRow("unplugged during a read")
            << "k2" << QStringList{"--record-length", "20000", "--unplug-after", "30"} << "read" << false;
    }

    void everySequenceEndsAndFreesThePort()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, extra);
        QFETCH(QString, operation);
        QFETCH(bool, succeeds);
        const Plugged gauge = plug(model, extra);
        QVERIFY(gauge.device);
        const QString folder = freshFolder();
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        // Watched beside deviceUpdate because the latter comes in either case. A timeOut means the
        // driver gave up, so it has to be absent exactly in the rows that succeed, even where
        // single replies were dropped.
        QSignalSpy timeOuts(gauge.device, &IDevice::timeOut);
        if (operation == QLatin1String("status"))
            gauge.device->readStatus();
        else if (operation == QLatin1String("clock"))
            gauge.device->syncTime();
        else if (operation == QLatin1String("cyclogram"))
            gauge.device->writeCyclogramma(program({{600, 1, 10, 0}}));
        else if (operation == QLatin1String("start"))
            gauge.device->startWork();
        else if (operation == QLatin1String("read"))
            gauge.device->readData(folder);
        else
            gauge.device->eraseMemory();
        QVERIFY(finishes(updates, 120000));
        QCOMPARE(timeOuts.isEmpty(), succeeds);
        if (operation == QLatin1String("read")) {
            // Hidden files are listed as well, so a leftover under a hidden name would be counted
            // too.
            const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            if (succeeds) {
                // The data file and its read record.
                QCOMPARE(files.size(), 2);
                QVERIFY(m_tools->logOpen(gauge.device->lastFileName()));
            } else {
                // At most the pages received, kept for the next read, and their record.
                QVERIFY2(files.size() <= 2, qPrintable(files.join(' ')));
                for (const QString& name : files)
                    QVERIFY2(name.contains(QLatin1String(".partial.")), qPrintable(name));
                // After a failed read no finished file may be announced, even though pages may lie
                // in the folder under a .partial. name.
                QVERIFY(gauge.device->lastFileName().isEmpty());
            }
        }
        // An unplugged gauge has no port left to free.
        if (gauge.sim->running() && QFileInfo::exists(gauge.sim->link()))
            QVERIFY(portIsFree(gauge.sim->link()));
    }

    void unplugIsLearnedFromTheToolManager()
    {
        const Plugged gauge = plug(QStringLiteral("k1"),
                                   {QStringLiteral("--record-length"),
                                    QStringLiteral("20000"),
                                    QStringLiteral("--unplug-after"),
                                    QStringLiteral("20")});
        QVERIFY(gauge.device);
        QSignalSpy removed(m_tools.get(), &IToolManager::deviceRemove);
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        gauge.device->readData(freshFolder());
        QVERIFY(finishes(updates, 30000));
        // The failed read alone does not remove the device. The tool manager notices the missing
        // port on this refresh, and deviceRemove is expected by the time the call returns. From
        // here on the test uses the id and leaves the device pointer alone.
        m_tools->refresh();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().toInt(), gauge.id);
        QVERIFY(!m_tools->contains(gauge.id));
    }
};

// Runs without a display: a QCoreApplication is enough for the event loop that the serial ports,
// timers and signal spies depend on. The program's name, tst_devices, is part of the text
// portNoDriverTookIsExplained expects.
QTEST_GUILESS_MAIN(TestDevices)
#include "tst_devices.moc"
