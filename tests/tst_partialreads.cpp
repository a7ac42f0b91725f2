/*
 * Checks what an early end of a gauge read leaves on disk and what the next read makes of it. The
 * tests start simulator processes loaded from a recorded data file, let the shared tool manager
 * find them as devices, and then judge the files written and the requests seen in the simulator's
 * log. initTestCase has to run first: it records that file for both models and stores the bytes
 * and request count of an uninterrupted read, which the tests compare against. Folders and
 * simulator names are numbered from one counter, so no test meets another's files, and cleanup
 * stops the simulators between tests.
 */
#include "framework/DataFile.h"
#include "gauges/ToolManager.h"
#include "import/ReadRecord.h"
#include "model/IDevice.h"
#include "model/IDeviceExtension.h"
#include "model/IDriver.h"
#include "model/RegularFile.h"
#include "tests/SimProcess.h"
#include "tests/SimulatedTools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

// Reads that end early keep their pages, and the next read of the same
// gauge continues them: the real plug-ins against simulated gauges whose
// memory comes from one data file, so that every gauge of a model holds the
// same bytes.
class TestPartialReads : public QObject
{
    Q_OBJECT

private:
    // Handed to the tools when they are created. Several tests sit through a gauge that no longer
    // answers, so the length of the time-outs decides how long the run takes.
    static constexpr double TimeoutScale = 0.2;

    // What a model's gauges hold and how a read of them goes on the wire.
    struct Model
    {
        QString id;
        // Requests of the identification: a Tuvo-K2 is asked five times for
        // the first model's descriptor before its own driver finds it.
        int identification = 0;
        // First byte of a memory request, by which memoryRequests() tells page requests from the
        // others: 8 is looked for in the log as the hex text "08".
        int memoryCode = 0;
        // Converts between requests and pages throughout: 10 answered requests at 4 pages each are
        // 40 kept pages.
        int pagesPerRequest = 0;
        // The data file the simulators load, and an uninterrupted read of a
        // simulator loaded from it.
        QString memoryFile;
        // The whole file, header included, so a continued read has to match it byte for byte and
        // not only in its pages.
        QByteArray uninterrupted;
        // Number of different memory requests in a full read; resumed and restarted reads are
        // measured against it.
        int requests = 0;
    };

    // Silent and Unplugged are simulator options fixed when it starts; Cancelled comes from the
    // test itself, through the device's extension. The data tables carry these values as int.
    enum Fault { Silent, Unplugged, Cancelled };
    // The first three are options given to the second simulator. Restart leaves the gauge as it is
    // and switches resuming off on the device instead.
    enum Change { OtherBytes, OtherFirstBytes, OtherSerial, Restart };

    // All three pointers are null when plugging failed, so callers check device or extension
    // before going on. The sim is borrowed from m_sims and dangles once cleanup() has run.
    struct Plugged
    {
        SimProcess* sim = nullptr;
        IDevice* device = nullptr;
        IDeviceExtension* extension = nullptr;
    };

    QTemporaryDir m_ports;
    QTemporaryDir m_files;
    std::unique_ptr<ToolManager> m_tools;
    // Owns the simulator processes of the running test; a Plugged only points into it.
    std::vector<std::unique_ptr<SimProcess>> m_sims;
    QMap<QString, Model> m_models;
    // Shared by plug() and freshFolder(), so the numbers in either series have gaps, but no name
    // comes up twice.
    int m_counter = 0;

    Plugged plug(const QString& model, const QStringList& extra = {})
    {
        Plugged result;
        auto sim = SimProcess::start(m_ports.path(), model, QStringLiteral("%1-%2").arg(model).arg(++m_counter), extra);
        if (!sim)
            return result;
        // The spy has to exist before refresh(), or a device announced early would go unrecorded.
        // It is new for each plug, so its first entry belongs to this search and not to a gauge
        // found before.
        QSignalSpy found(m_tools.get(), &IToolManager::deviceFound);
        m_tools->refresh();
        if (!found.wait(15000))
            return result;
        result.device = m_tools->get(found.first().first().toInt());
        result.extension = qobject_cast<IDeviceExtension*>(result.device);
        result.sim = sim.get();
        // Ownership moves only now that the device has been found. On the earlier returns the
        // local pointer ends the simulator, and the caller gets a result without one.
        m_sims.push_back(std::move(sim));
        return result;
    }

    Plugged plugLoaded(const Model& model, const QStringList& extra = {})
    {
        return plug(model.id, QStringList{QStringLiteral("--from-file"), model.memoryFile} + extra);
    }

    // Reads into folder; true when the read ended (with a file or without).
    static bool read(const Plugged& gauge, const QString& folder)
    {
        // wait() counts only signals that arrive while it runs the event loop, so this relies on
        // deviceUpdate coming after readData() has returned. A true result says nothing about
        // success: callers look at lastFileName() for that.
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        gauge.device->readData(folder);
        return updates.wait(60000);
    }

    QString freshFolder()
    {
        const QString folder = m_files.filePath(QStringLiteral("out%1").arg(++m_counter));
        QDir().mkpath(folder);
        return folder;
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that can't be opened gives the same empty array as an empty one, so a comparison
        // means something only if one side is known to have bytes. initTestCase checks this for
        // the uninterrupted read.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList partialsIn(const QString& folder)
    {
        return QDir(folder).entryList({QStringLiteral("*.partial.kdt")}, QDir::Files);
    }

    static QByteArray payloadOf(const QString& path)
    {
        DataFileHeader header;
        QByteArray payload;
        DataFile::readDataFile(path, header, &payload);
        return payload;
    }

    // Bytes that stand before the first page in a payload: 1024 + 256 = 1280 for k1 and 256 + 256
    // = 512 for k2. Page n, counted from 0, starts at this size plus n * 256.
    static int blocksSize(const QString& model) { return (model == QLatin1String("k1") ? 1024 : 256) + 256; }

    // The memory requests in a stretch of a simulator's log: the requests
    // it received (by their bytes, so that a re-sent one counts once) and
    // those it answered.
    struct Wire
    {
        QSet<QByteArray> asked;
        QSet<QByteArray> answered;
    };

    // Requests are collected as sets of their bytes, so sizes are numbers of different requests,
    // not of transmissions. Pass only the log after the point of interest, or requests of an
    // earlier read are counted too.
    static Wire memoryRequests(const QByteArray& log, int memoryCode)
    {
        // Captures the direction, the request number and the bytes as hex pairs. The number is
        // what ties a tx line to its rx line.
        static const QRegularExpression line(QStringLiteral("(rx|tx) #(\\d+) ([0-9a-f]{2}[0-9a-f ]*)"));
        const QByteArray code = QByteArray::number(memoryCode, 16).rightJustified(2, '0');
        Wire wire;
        QMap<QString, QByteArray> byNumber;
        auto it = line.globalMatch(QString::fromLatin1(log));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QByteArray bytes = m.captured(3).trimmed().toLatin1();
            if (m.captured(1) == QLatin1String("rx") && bytes.startsWith(code)) {
                wire.asked.insert(bytes);
                // Needed because a reply line doesn't repeat the request: the tx branch looks the
                // request's bytes up by number. Replies to other kinds of request find no entry
                // and are ignored.
                byNumber.insert(m.captured(2), bytes);
            } else if (m.captured(1) == QLatin1String("tx") && byNumber.contains(m.captured(2))) {
                wire.answered.insert(byNumber.value(m.captured(2)));
            }
        }
        return wire;
    }

    // A read cut short by the fault, its partial, and how many pages it holds.
    QString interruptedRead(const Model& model, Fault fault, int afterMemoryReplies, const QString& folder,
                            int* keptPages)
    {
        // The simulator counts every reply from its start, so the identification and the two
        // requests ahead of the pages are added. For k1 with 10 memory replies that is 5 + 2 + 10
        // = 17; for k2 with 30 it is 10 + 2 + 30 = 42. A wrong identification count would shift
        // the fault to another page.
        const int answered = model.identification + 2 + afterMemoryReplies;
        QStringList extra;
        if (fault == Silent)
            extra << QStringLiteral("--silent-after") << QString::number(answered);
        else if (fault == Unplugged)
            extra << QStringLiteral("--unplug-after") << QString::number(answered);
        const Plugged gauge = plugLoaded(model, extra);
        if (!gauge.extension)
            return QString();
        QSignalSpy timeOuts(gauge.device, &IDevice::timeOut);
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        // The log already holds the identification; only what follows this offset belongs to the
        // read.
        const int before = gauge.sim->log().size();
        QMetaObject::Connection canceller;
        if (fault == Cancelled) {
            // Asked while the request after the one this progress came from is on the wire.
            canceller = connect(gauge.device, &IDevice::valueProgress, this, [gauge](IDeviceId, uint32_t percent) {
                // At 0 percent there may be no page yet, and then there would be no partial to
                // return. Later progress signals may call cancel() again until the read ends.
                if (percent > 0)
                    gauge.extension->cancel();
            });
        }
        gauge.device->readData(folder);
        const bool ended = updates.wait(60000);
        // The tool manager may hand the same device to the next gauge.
        disconnect(canceller);
        // A read that was cut short must have reported a time-out, after a cancel as well, and
        // must name no finished file. An empty return tells the caller that the interruption
        // didn't go as planned; *keptPages may then be unset.
        if (!ended || timeOuts.isEmpty() || !gauge.device->lastFileName().isEmpty())
            return QString();
        if (fault == Cancelled && !gauge.extension->lastCopyCancelled())
            return QString();
        *keptPages =
            memoryRequests(gauge.sim->log().mid(before), model.memoryCode).answered.size() * model.pagesPerRequest;
        // What the device says it kept is what came over the line.
        if (gauge.extension->keptPages() != *keptPages) {
            qWarning() << "kept pages said:" << gauge.extension->keptPages() << "received:" << *keptPages;
            return QString();
        }
        const QStringList partials = partialsIn(folder);
        // Exactly one partial is expected, so the folder passed in must not hold one from an
        // earlier read.
        return partials.size() == 1 ? QDir(folder).filePath(partials.first()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ports.isValid());
        QVERIFY(m_files.isValid());
        qputenv("VANDREL_PORTS_DIR", m_ports.path().toUtf8());
        // The ports are given as a callback that lists the links in m_ports, because simulators
        // come and go while the same tool manager lives on. The callback uses this object, and
        // cleanupTestCase() drops the manager while it still exists.
        m_tools = simulatedGaugeTools([this] { return SimProcess::linksIn(m_ports.path()); }, TimeoutScale);
        QVERIFY(m_tools);
        // In order: id, identification requests, memory code, pages per request. The empty fields
        // are filled in by the loop below, which changes the map's entries in place.
        m_models.insert(QStringLiteral("k1"), Model{QStringLiteral("k1"), 5, 8, 4, {}, {}, 0});
        m_models.insert(QStringLiteral("k2"), Model{QStringLiteral("k2"), 10, 6, 1, {}, {}, 0});
        for (Model& model : m_models) {
            // This gauge's own recording becomes the data file for all later simulators. It must
            // be longer than any planned interruption: the furthest fault in the tables comes
            // after 45 pages, and more than 100 are required here.
            const Plugged recorded = plug(model.id, {QStringLiteral("--record-length"), QStringLiteral("6000")});
            QVERIFY(recorded.device);
            // The program's pages hold the whole recording.
            QCOMPARE(recorded.extension->recordedSeconds(), qint64(6000));
            QVERIFY(recorded.extension->recordedPages() > 100);
            QVERIFY(read(recorded, freshFolder()));
            model.memoryFile = recorded.device->lastFileName();
            QVERIFY(QFileInfo(model.memoryFile).isFile());

            // The baseline is taken from a simulator loaded from the file and not from the
            // recording one, since the tests read loaded simulators too.
            const Plugged loaded = plugLoaded(model);
            QVERIFY(loaded.device);
            const int before = loaded.sim->log().size();
            QVERIFY(read(loaded, freshFolder()));
            model.uninterrupted = contents(loaded.device->lastFileName());
            model.requests = memoryRequests(loaded.sim->log().mid(before), model.memoryCode).asked.size();
            QVERIFY(!model.uninterrupted.isEmpty());
            // 0 stands for a read that was not continued; pages are counted from 1 here, so it
            // can't be mistaken for a first page.
            QCOMPARE(loaded.extension->resumedFromPage(), qint64(0));
        }
    }

    void cleanup()
    {
        // Runs after every data row. The simulators are gone before refresh(), so that the manager
        // looks at the ports without them and the next plug() starts from an empty bench.
        for (auto& sim : m_sims)
            sim->stop();
        m_sims.clear();
        m_tools->refresh();
    }

    void cleanupTestCase() { m_tools.reset(); }

    void interruptedReadIsContinued_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("fault");
        // Memory requests still answered before the fault. The Cancelled rows give 0 because
        // interruptedRead() uses the number only for the simulator's options.
        QTest::addColumn<int>("afterMemoryReplies");
        QTest::newRow("tuvo-k1 falls silent") << "k1" << int(Silent) << 10;
        QTest::newRow("tuvo-k2 falls silent") << "k2" << int(Silent) << 30;
        QTest::newRow("tuvo-k1 unplugged") << "k1" << int(Unplugged) << 7;
        QTest::newRow("tuvo-k2 unplugged") << "k2" << int(Unplugged) << 45;
        // The partial holds what came up to the request on the wire at the cancel.
        QTest::newRow("tuvo-k1 cancelled") << "k1" << int(Cancelled) << 0;
        QTest::newRow("tuvo-k2 cancelled") << "k2" << int(Cancelled) << 0;
    }

    void interruptedReadIsContinued()
    {
        QFETCH(QString, model);
        QFETCH(int, fault);
        QFETCH(int, afterMemoryReplies);
        const Model& m = m_models[model];
        const QString folder = freshFolder();
        int keptPages = 0;
        const QString partial = interruptedRead(m, Fault(fault), afterMemoryReplies, folder, &keptPages);
        QVERIFY(!partial.isEmpty());

        // Exactly the pages received, behind blocks of zeros: nothing else came.
        const QByteArray kept = payloadOf(partial);
        const int blocks = blocksSize(model);
        // For k1 silent after 10 replies: 40 pages, so 1280 + 40 * 256 = 11520 bytes.
        QCOMPARE(kept.size(), blocks + keptPages * 256);
        QCOMPARE(kept.left(blocks), QByteArray(blocks, '\0'));
        QCOMPARE(kept.mid(blocks), payloadOf(m.memoryFile).mid(blocks, keptPages * 256));
        QVERIFY(m_tools->logOpen(partial));
        QVERIFY(QFileInfo::exists(ReadRecord::pathFor(partial)));

        const Plugged healthy = plugLoaded(m);
        QVERIFY(healthy.device);
        const int before = healthy.sim->log().size();
        // It has to be the folder that holds the partial, since that is what this read is meant to
        // find.
        QVERIFY(read(healthy, folder));
        const QString file = healthy.device->lastFileName();
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(contents(file), m.uninterrupted);
        // Only the partial's first and last requests are asked for again:
        // one request when it holds no more.
        const int keptRequests = keptPages / m.pagesPerRequest;
        const int requests = memoryRequests(healthy.sim->log().mid(before), m.memoryCode).asked.size();
        // With 10 of N requests kept, N - 10 are still to be fetched and the kept first and last
        // are repeated as a check, which makes N - 8. With a single request kept, first and last
        // are the same one: N - 1 + 1 = N.
        QCOMPARE(requests, m.requests - keptRequests + (keptRequests > 1 ? 2 : 1));
        // The first page that was not kept, counted from 1: after 40 kept pages it is 41.
        QCOMPARE(healthy.extension->resumedFromPage(), qint64(keptPages + 1));
        QVERIFY(!QFileInfo::exists(partial));
        QVERIFY(!QFileInfo::exists(ReadRecord::pathFor(partial)));

        const ReadRecord record = ReadRecord::beside(file);
        QVERIFY(record.isValid());
        QVERIFY(record.resumed());
        QCOMPARE(record.resumedFromPage(), qint64(keptPages + 1));
        // Pages fetched by this read alone, the repeated check requests included, and not the
        // pages of the finished file.
        QCOMPARE(record.pagesRead(), qint64(requests * m.pagesPerRequest));
        // The new data file and its record; the partial and its record must have gone.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    void continuedOnlyWhereTheGaugeStillHoldsThePages_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("change");
        QTest::newRow("tuvo-k1 other bytes at the check") << "k1" << int(OtherBytes);
        QTest::newRow("tuvo-k2 other bytes at the check") << "k2" << int(OtherBytes);
        QTest::newRow("tuvo-k1 other bytes in the first request") << "k1" << int(OtherFirstBytes);
        QTest::newRow("tuvo-k2 other bytes in the first request") << "k2" << int(OtherFirstBytes);
        QTest::newRow("tuvo-k2 other serial") << "k2" << int(OtherSerial);
        QTest::newRow("tuvo-k1 asked to restart") << "k1" << int(Restart);
    }

    void continuedOnlyWhereTheGaugeStillHoldsThePages()
    {
        QFETCH(QString, model);
        QFETCH(int, change);
        const Model& m = m_models[model];
        const QString folder = freshFolder();
        int keptPages = 0;
        // Five memory replies leave 20 pages for k1 and 5 for k2, so the first and the last kept
        // request are different ones and each can be changed on its own.
        const QString partial = interruptedRead(m, Silent, 5, folder, &keptPages);
        QVERIFY(!partial.isEmpty());
        const QByteArray partialBytes = contents(partial);
        const QByteArray recordBytes = contents(ReadRecord::pathFor(partial));

        QStringList extra;
        // Page numbers are counted from 0 here, so keptPages - 1 is the last kept page: 19 for k1,
        // 4 for k2. It lies in the last kept request, while page 0 lies in the first.
        if (change == OtherBytes)
            extra << QStringLiteral("--bad-crc-pages") << QString::number(keptPages - 1);
        else if (change == OtherFirstBytes)
            extra << QStringLiteral("--bad-crc-pages") << QStringLiteral("0");
        else if (change == OtherSerial)
            extra << QStringLiteral("--serial") << QStringLiteral("2043");
        const Plugged gauge = plugLoaded(m, extra);
        QVERIFY(gauge.device);
        if (change == Restart)
            gauge.extension->setResumeReads(false);
        const int before = gauge.sim->log().size();
        const bool ended = read(gauge, folder);
        // Set back before any check on the result, because a failing QVERIFY leaves the function
        // at once and the device may be reused for a later gauge with resuming still off.
        gauge.extension->setResumeReads(true);
        QVERIFY(ended);
        QVERIFY(QFileInfo(gauge.device->lastFileName()).isFile());
        QCOMPARE(gauge.extension->resumedFromPage(), qint64(0));
        // Every request from the first page (the check requests, if any were made, among them).
        QCOMPARE(memoryRequests(gauge.sim->log().mid(before), m.memoryCode).asked.size(), m.requests);
        // The kept pages may still be of use with the gauge they came from, so a read that can't
        // continue them must leave both files as they were.
        QCOMPARE(contents(partial), partialBytes);
        QCOMPARE(contents(ReadRecord::pathFor(partial)), recordBytes);
    }

    void junkUnderAPartialNameIsLeftAlone()
    {
        const Model& m = m_models[QStringLiteral("k2")];
        const QString folder = freshFolder();
        // The name fits the pattern of partials, but the content is no data file and there is no
        // record beside it.
        const QString junk = QDir(folder).filePath(QStringLiteral("Tuvo-K2-02042_2026-01-01_00-00-00.partial.kdt"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        const Plugged gauge = plugLoaded(m);
        QVERIFY(gauge.device);
        QVERIFY(read(gauge, folder));
        QCOMPARE(contents(gauge.device->lastFileName()), m.uninterrupted);
        QCOMPARE(gauge.extension->resumedFromPage(), qint64(0));
        QCOMPARE(contents(junk), QByteArray(4096, 'x'));
    }

    // A record that is no file of records (a FIFO no writer comes to, a
    // link to an endless device, one far too large, a folder), or one that
    // gives a key twice (the later value would win, unseen), does not hold
    // up the next read: the partial is passed over and left as it is, and
    // the read runs from the first page.
    void aSpecialRecordBesideAPartialIsPassedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("too large") << "large";
        QTest::newRow("folder") << "folder";
        QTest::newRow("a key given twice") << "repeated";
    }

    void aSpecialRecordBesideAPartialIsPassedOver()
    {
        QFETCH(QString, kind);
        const Model& m = m_models[QStringLiteral("k2")];
        const QString folder = freshFolder();
        int keptPages = 0;
        const QString partial = interruptedRead(m, Silent, 5, folder, &keptPages);
        QVERIFY(!partial.isEmpty());
        const QByteArray partialBytes = contents(partial);
        const QString record = ReadRecord::pathFor(partial);
        // Saved before the record is removed, since the variant with a repeated key is built from
        // the real text.
        const QByteArray recordText = contents(record);
        QVERIFY(QFile::remove(record));
        if (kind == QLatin1String("repeated")) {
            QVERIFY(recordText.startsWith('{'));
            QFile repeated(record);
            QVERIFY(repeated.open(QIODevice::WriteOnly));
            // Puts a second dataFileSha256 ahead of the real one: '{' plus the false entry plus
            // the old text without its brace. As the real value comes last, a parser that keeps
            // the later value would see nothing wrong. The check for '{' above makes sure that
            // mid(1) cuts off the brace and nothing else.
            QVERIFY(repeated.write("{\"dataFileSha256\": \"0\", " + recordText.mid(1)) > 0);
        } else if (kind == QLatin1String("fifo")) {
            // Opening a FIFO for reading normally blocks until a writer opens it, and here none
            // does; a read that tried would run into the wait in read().
            QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), record));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(record));
        } else {
            QFile large(record);
            QVERIFY(large.open(QIODevice::WriteOnly));
            // One byte over the limit is enough. resize() sets the length without any content
            // having to be written.
            QVERIFY(large.resize(RegularFile::SmallFileBytes + 1));
        }

        const Plugged gauge = plugLoaded(m);
        QVERIFY(gauge.device);
        QVERIFY(read(gauge, folder));
        QCOMPARE(contents(gauge.device->lastFileName()), m.uninterrupted);
        QCOMPARE(gauge.extension->resumedFromPage(), qint64(0));
        QCOMPARE(contents(partial), partialBytes);
    }

    void cancelledDumpWritesNothing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("tuvo-k1") << "k1";
        QTest::newRow("tuvo-k2") << "k2";
    }

    void cancelledDumpWritesNothing()
    {
        QFETCH(QString, model);
        const Plugged gauge = plugLoaded(m_models[model]);
        QVERIFY(gauge.device);
        const QString folder = freshFolder();
        QSignalSpy updates(gauge.device, &IDevice::deviceUpdate);
        QSignalSpy timeOuts(gauge.device, &IDevice::timeOut);
        // Cancels at the first progress of any value, without the percent check of
        // interruptedRead(): no pages need to have arrived, as nothing is to be kept.
        const auto canceller =
            connect(gauge.device, &IDevice::valueProgress, this, [gauge] { gauge.extension->cancel(); });
        gauge.device->readDump(folder);
        const bool ended = updates.wait(60000);
        // Comes before the checks, so that a failing one can't leave the connection on a device
        // that is used again.
        disconnect(canceller);
        QVERIFY(ended);
        QCOMPARE(timeOuts.size(), 1);
        QVERIFY(gauge.extension->lastCopyCancelled());
        QVERIFY(gauge.device->lastFileName().isEmpty());
        // Hidden files are listed too, so a temporary file left under a dot name would also fail
        // the test.
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void silentGaugeAfterAFullReadKeepsNothing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("tuvo-k1") << "k1";
        QTest::newRow("tuvo-k2") << "k2";
    }

    // A read that stops before its first page has nothing of its own to
    // keep: the device's last image (the full read before it) must not be
    // kept as its pages.
    void silentGaugeAfterAFullReadKeepsNothing()
    {
        QFETCH(QString, model);
        const Model& m = m_models[model];
        const Plugged counted = plugLoaded(m);
        QVERIFY(counted.device);
        QVERIFY(read(counted, freshFolder()));
        QVERIFY(QFileInfo(counted.device->lastFileName()).isFile());
        counted.sim->log();
        // Identification and a full read; the next read's length request is still answered.
        const int answered = counted.sim->requests().size() + 1;

        const Plugged gauge = plugLoaded(m, {QStringLiteral("--silent-after"), QString::number(answered)});
        QVERIFY(gauge.device);
        const QString folder = freshFolder();
        QVERIFY(read(gauge, folder));
        QVERIFY(QFileInfo(gauge.device->lastFileName()).isFile());
        const QStringList written = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // A data file and its record. The list is kept to show that the silent read adds, removes
        // or renames nothing.
        QCOMPARE(written.size(), 2);

        QSignalSpy timeOuts(gauge.device, &IDevice::timeOut);
        // Same device and same folder on purpose: the device still has the image of the read
        // before. read() returns true here as well, because deviceUpdate also ends a failed read.
        QVERIFY(read(gauge, folder));
        QCOMPARE(timeOuts.size(), 1);
        gauge.sim->log();
        // The length came, and the clock was asked for.
        QVERIFY(gauge.sim->requests().size() > answered);
        QVERIFY(partialsIn(folder).isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), written);
    }

    void recordBesideTheDataFile_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<qint64>("clockOffset");
        QTest::newRow("tuvo-k1 clock ahead") << "k1" << qint64(3600);
        QTest::newRow("tuvo-k2 clock behind") << "k2" << qint64(-125);
    }

    void recordBesideTheDataFile()
    {
        QFETCH(QString, model);
        QFETCH(qint64, clockOffset);
        const Model& m = m_models[model];
        // The offset must show up in the record only; the data file is still compared with the
        // uninterrupted one below.
        const Plugged gauge = plugLoaded(m, {QStringLiteral("--clock-offset"), QString::number(clockOffset)});
        QVERIFY(gauge.device);
        QVERIFY(read(gauge, freshFolder()));
        const QString file = gauge.device->lastFileName();
        const QByteArray bytes = contents(file);
        QCOMPARE(bytes, m.uninterrupted);

        QFile json(ReadRecord::pathFor(file));
        QVERIFY(json.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(json.readAll()).object();
        // QJsonObject gives its keys sorted, so this list is alphabetical. It is compared as a
        // whole: a key added to the record has to be added here in its sorted place.
        const QStringList keys = QStringLiteral(
                                     "clockOffsetSeconds cyclogram dataFileBytes dataFileSha256 "
                                     "gaugeClockAt model pagesRead port readAt recordedPages resumed "
                                     "resumedFromPage serial software softwareVersion usbProductId "
                                     "usbVendorId")
                                     .split(QLatin1Char(' '));
        QCOMPARE(object.keys(), keys);

        const ReadRecord record = ReadRecord::beside(file);
        QVERIFY(record.isValid());
        QVERIFY(qAbs(record.clockOffsetSeconds() - double(clockOffset)) <= 1.0);
        // The cast drops the fraction, since secsTo() gives whole seconds. With the gauge 125
        // seconds behind, gaugeClockAt lies before readAt and both sides are negative.
        QCOMPARE(record.readAt().secsTo(record.gaugeClockAt()), qint64(record.clockOffsetSeconds()));
        QVERIFY(qAbs(record.readAt().secsTo(QDateTime::currentDateTimeUtc())) < 120);
        QCOMPARE(record.dataFileBytes(), qint64(bytes.size()));
        QCOMPARE(record.dataFileSha256(),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(record.model(), gauge.device->descriptor().name);
        // The serial has to stand in the file name between a hyphen and an underscore, exactly as
        // the record writes it, leading zeros included.
        QVERIFY(QFileInfo(file).fileName().contains(QLatin1Char('-') + record.serial() + QLatin1Char('_')));
        QCOMPARE(record.port(), gauge.device->interfaceName());
        QCOMPARE(record.usbVendorId(), QStringLiteral("0483"));
        QCOMPARE(record.usbProductId(), QStringLiteral("5740"));
        QCOMPARE(record.recordedPages(), gauge.extension->recordedPages());
        // Counted in whole requests, so for k1 it is a multiple of 4, whatever recordedPages()
        // says.
        QCOMPARE(record.pagesRead(), qint64(m.requests * m.pagesPerRequest));
        QVERIFY(!record.resumed());
        QCOMPARE(record.resumedFromPage(), qint64(0));
        QVERIFY(record.cyclogram().isEqual(gauge.device->cyclogramma()));
        QVERIFY(!record.cyclogram().isEmpty());
        QCOMPARE(record.software(), QCoreApplication::applicationName());
    }
};

// Supplies a QCoreApplication without a GUI. The signal spies need its event loop, and its
// application name is what the record's software field is compared with. The moc include below is
// needed because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestPartialReads)
#include "tst_partialreads.moc"
