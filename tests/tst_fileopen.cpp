/*
 * Builds gauge files byte by byte, writes them to temporary folders and compares what opening them
 * in this process gives with what a vandrel-cli child process prints for the same path. Files go
 * through m_tools directly where the log itself is judged, and through a DataFileOpener built on
 * m_tools where errors, warnings or the choice of reader matter. initTestCase() has to fill
 * m_tools before a test opens a file, and the tests share it until cleanupTestCase(). The tests of
 * ValueCheck and JsonKeys need neither files nor drivers and work on data made in memory. The last
 * test takes its files from a simulated gauge, read and dumped through the command line.
 */
#include "gauges/ToolManager.h"
#include "import/DataFileOpener.h"
#include "import/ReadRecord.h"
#include "import/ValueCheck.h"
#include "model/DataLog.h"
#include "model/JsonKeys.h"
#include "tests/CliProcess.h"
#include "tests/GaugeBytes.h"
#include "tests/SimProcess.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <sys/stat.h>

using namespace GaugeBytes;

// Opening whole files as an operator does: vandrel-cli info --check says
// what the plug-in's open gives, and a memory dump opens to the samples of
// the data file read from the same recording.
class TestFileOpen : public QObject
{
    Q_OBJECT

private:
    // Shared by several tests, which keep apart by file name: check.kdt, unopened.kdt, extra.kdt
    // and a subfolder for each simulated model. QTemporaryDir removes the folder when the test
    // object is destroyed.
    QTemporaryDir m_files;
    // Null until initTestCase() has run. Qt Test skips the test functions when initTestCase()
    // fails, so they dereference it without a check.
    std::unique_ptr<ToolManager> m_tools;

    // The plug-in folder goes at the end, so the subcommand stays the first argument and the child
    // loads drivers from the folder m_tools uses. Only the test with a simulated gauge passes
    // ports; the others leave it empty.
    CliResult cli(const QStringList& arguments, const QString& ports = QString())
    {
        return runCli(arguments + QStringList{QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)}, ports);
    }

    // The value after "key: " on its own line of the output.
    static QString field(const QString& out, const QString& key)
    {
        // The key is escaped so that punctuation in it is matched literally. Without
        // MultilineOption, ^ and $ would match at the ends of the whole output and not of a line.
        const QRegularExpression line(QStringLiteral("^%1: (.*)$").arg(QRegularExpression::escape(key)),
                                      QRegularExpression::MultilineOption);
        // The first matching line wins: "Samples: 30" gives "30". Without a match captured(1) is
        // empty, which a test can use to show that a line is absent, though a line with an empty
        // value looks the same.
        return line.match(out).captured(1);
    }

    // Drops the fraction of a second and ends in Z, as times in the output do: 1700000000 gives
    // 2023-11-14T22:13:20Z.
    static QString utc(double seconds)
    {
        return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toString(Qt::ISODate);
    }

private slots:
    // A failure here stops the whole run, which is clearer than the many open errors that would
    // follow from a missing folder or driver.
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        m_tools = std::make_unique<ToolManager>(ToolManager::Options::filesOnly(QStringLiteral(PLUGIN_DIR)));
        // Later tests open files of both Tuvo-K1 and Tuvo-K2. With a plug-in missing from
        // PLUGIN_DIR they would fail with reasons that have nothing to do with the file.
        QCOMPARE(m_tools->loadedDrivers().size(), 2);
    }

    // Runs after the last test, when the logs the tests opened, all of them locals, are gone.
    // m_tools is null from here on.
    void cleanupTestCase() { m_tools.reset(); }

    // Enough pages that the open splits each percent of them over the
    // cores, with pages that are not full (their gaps closed after the
    // split), one that fails its checksum and one of erased flash between.
    void infoCheckSaysWhatTheOpenGives()
    {
        // The second entry has two terms, one for each of its two inputs, so that channel depends
        // on both raw counts of a sample and not on one alone.
        const QByteArray calibrationBlock =
            calibration(1700000000, {{0, 1, {{0.01, {1}}}}, {1, 2, {{0.001, {0, 1}}, {0.5, {1, 0}}}}});
        constexpr int Pages = 13000;
        QByteArray memory;
        quint32 time = 1700000000;
        // Pages follow each other at one sample a second: page 0 covers 1700000000 to 1700000029
        // and page 1 starts at 1700000030. Where p % 7 is 3 a page holds 11 samples, so page 3
        // covers 1700000090 to 1700000100. The last three arguments of page() vary with p, so the
        // lowest and highest values depend on which pages were read.
        for (int p = 0; p < Pages; ++p) {
            const int count = p % 7 == 3 ? 11 : 30;
            QByteArray bytes = page(time,
                                    time + quint32(count - 1),
                                    0,
                                    quint16(3600 - p / 100),
                                    samples(count, 1000 + quint32(p % 50), 131072000 - quint32(p)));
            // Done after page() has built the whole page, so the checksum stored in it no longer
            // fits its bytes. Flipping one bit is the smallest damage that the open has to notice.
            if (p == 7000)
                bytes[40] = char(bytes.at(40) ^ 0x10);
            // Replaces a page of 11 samples, as 11000 % 7 is 3. The time still moves on by 11
            // seconds below, so the pages after it keep their times and the log has a gap there,
            // not a step back.
            if (p == 11000)
                bytes = QByteArray(256, char(0xFF));
            memory += bytes;
            time += quint32(count);
        }
        // The payload has a fixed order: program block, calibration section, then the 256-byte
        // pages to the end.
        const QString path = m_files.filePath(QStringLiteral("check.kdt"));
        QVERIFY(writeFile(
            path,
            dataFile(3, 3, k1CycloBlock({record(864000, 1, 1, 1)}) + calibrationSection(calibrationBlock) + memory)));

        const auto log = m_tools->logOpen(path);
        QVERIFY(log);
        // Time is channel 0, which is why value(0, ...) is taken as a time below.
        QCOMPARE(log->count(), 7);
        // Of the 13000 pages 1857 hold 11 samples and 11143 hold 30, together 354717. The bound
        // leaves room for the two spoilt pages, which had 30 and 11, but not for a larger part of
        // the file lost in the split.
        QVERIFY(log->size() > 300000);
        // The page with the flipped bit is the one entry. Neither the erased page nor the short
        // ones may count as damage.
        QCOMPARE(log->damage().size(), 1);

        // The same file again in a separate process. The log opened above supplies the expected
        // figures, so the test fails if the two ways of opening drift apart.
        const CliResult r = cli({QStringLiteral("info"), QStringLiteral("--check"), path});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(field(r.out, QStringLiteral("Samples")), QString::number(log->size()));
        QCOMPARE(field(r.out, QStringLiteral("Damage")), log->damage().first());
        // Damage has to show on both streams: as a field of the report on standard output and as a
        // warning on standard error. The exit code stays 0.
        QVERIFY2(r.err.contains(log->damage().first()), qPrintable(r.err));
        QCOMPARE(field(r.out, QStringLiteral("First sample")), utc(log->value(0, 0)));
        QCOMPARE(field(r.out, QStringLiteral("Last sample")), utc(log->value(0, log->size() - 1)));
        // A channel's line starts with two spaces and its number, and ends with its two figures.
        // The space after the number keeps channel 1 from matching a line for a channel 10.
        for (int c = 0; c < log->count(); ++c) {
            const QRegularExpression line(QStringLiteral("^  %1 .* min (\\S+) max (\\S+)$").arg(c),
                                          QRegularExpression::MultilineOption);
            const QRegularExpressionMatch range = line.match(r.out);
            QVERIFY2(range.hasMatch(), qPrintable(r.out));
            // The figures of the open, as every value of the channel gives them.
            double low = log->value(c, 0);
            // Starting from sample 0 needs a log that is not empty, which the size check above has
            // made sure of.
            double high = low;
            for (int i = 1; i < log->size(); ++i) {
                low = qMin(low, log->value(c, i));
                high = qMax(high, log->value(c, i));
            }
            // QCOMPARE lets doubles differ by about one part in 10^12. The printed figures may be
            // rounded, but they need about twelve correct digits to pass.
            QCOMPARE(range.captured(1).toDouble(), low);
            QCOMPARE(range.captured(2).toDouble(), high);
            // The log's own minimum and maximum are checked against the same loop, so a wrong
            // range in the log cannot pass just because the command prints the same wrong range.
            QCOMPARE(log->minimum(c), low);
            QCOMPARE(log->maximum(c), high);
        }

        // Plain info reads the header and the small sections only.
        const CliResult plain = cli({QStringLiteral("info"), path});
        QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
        // The count is of pages in the file, whatever they hold: the failing page and the erased
        // one are among the 13000.
        QCOMPARE(field(plain.out, QStringLiteral("Pages")), QString::number(Pages));
        QCOMPARE(field(plain.out, QStringLiteral("Calibration date")), utc(1700000000));
        QVERIFY(plain.out.contains(QStringLiteral("Pressure [MPa]")));
        // An empty field here means that no sample count was printed, as plain info has not read
        // the pages.
        QVERIFY(field(plain.out, QStringLiteral("Samples")).isEmpty());
    }

    // Files that do not open but are not cut short: the open says why,
    // where an empty log alone would show as nothing.
    void aFileThatDoesNotOpenSaysWhy_data()
    {
        // Each row pairs the bytes of a file with a part of the sentence expected in the log's
        // damage.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The three-argument dataFile() takes a payload, here 100 zero bytes, too few for the
        // blocks. The four-argument form in the rows below takes the stated length and the stored
        // stream separately, so that the two can disagree.
        QTest::newRow("blocks incomplete") << dataFile(3, 3, QByteArray(100, '\0')) << "holds no data";
        QTest::newRow("stream longer than stored") << dataFile(3, 2000, 3, deflate(QByteArray(4000, '\x5a')))
                                                   << "the compressed data hold more than the 2000 bytes";
        // One byte short of the stated length is enough to be refused: 4000 came out and 4001 were
        // promised.
        QTest::newRow("stream shorter than stored") << dataFile(3, 4001, 3, deflate(QByteArray(4000, '\x5a')))
                                                    << "the compressed data hold 4000 bytes, the header gives 4001";
        // 0x7FFFFFFF is 2147483647, the largest signed 32-bit value. Only the start of the
        // sentence is compared, so the row does not depend on the limit named after it.
        QTest::newRow("length beyond a gauge")
            << dataFile(3, 0x7FFFFFFF, 3, deflate(QByteArray(4000, '\x5a'))) << "more than the";
        // Compression adds only a few bytes to data it cannot shrink, so 5000 stored bytes for a
        // length of 10 can be refused from the two sizes alone.
        QTest::newRow("stream far too long for its length")
            << dataFile(3, 10, 3, QByteArray(5000, '\x5a')) << "5000 bytes of compressed data cannot hold only";
        // The filler of the row above, but 300 bytes for a length of 4000, sizes that could belong
        // together. The refusal has to come from decompressing, which fails before the first byte
        // is out.
        QTest::newRow("not compressed data")
            << dataFile(3, 4000, 3, QByteArray(300, '\x5a')) << "the compressed data are corrupt after 0 of 4000 bytes";
        QByteArray wrongCheck = deflate(QByteArray(4000, '\x5a'));
        // The last byte belongs to the check value behind the compressed data. XOR with a value
        // other than zero always changes it, and the 4000 bytes before it still come out whole, so
        // nothing but the check value can tell.
        wrongCheck[wrongCheck.size() - 1] = char(wrongCheck.at(wrongCheck.size() - 1) ^ 0x55);
        QTest::newRow("check value wrong") << dataFile(3, 4000, 3, wrongCheck)
                                           << "the check value of the compressed data does not match the 4000 bytes";
        // A file cut after the last byte of data: no position inside it.
        QTest::newRow("cut before the check value")
            << dataFile(3, 4000, 3, deflate(QByteArray(4000, '\x5a')).chopped(4))
            << "the file ends before the end of its compressed data: all 4000 bytes came out";
        // A Tuvo-K2 dump's container: format mark 0, the two 256-byte
        // sections and the whole memory of 65,024 pages.
        const quint32 dumpBytes = 256 + 256 + 65024 * 256;
        // Here the header and the stream agree on 1000 bytes; what is wrong is the size for this
        // model. The expected length works out as 512 + 65024 * 256 = 16646656 bytes.
        QTest::newRow("Tuvo-K2 dump of a shorter length")
            << dataFile(0, 1000, 0, deflate(QByteArray(1000, '\0')))
            << QStringLiteral("a Tuvo-K2 memory dump that is too short: 1000 bytes of the %1 expected").arg(dumpBytes);
        // With 6 bytes left there is no whole header to take a length from, so the shortage is
        // counted against 256 bytes and not against the full dump.
        QTest::newRow("Tuvo-K2 dump cut in its header")
            << dataFile(0, dumpBytes, 0, QByteArray()).left(6)
            << "a Tuvo-K2 memory dump that is too short: 6 bytes of the 256 expected";
    }

    void aFileThatDoesNotOpenSaysWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = m_files.filePath(QStringLiteral("unopened.kdt"));
        QVERIFY(writeFile(path, bytes));
        // logOpen() answers such a file with an empty log that carries the reason as its one
        // damage entry, not with a null pointer. DataFileOpener, used further down, gives null and
        // an error text for a refused file.
        const auto log = m_tools->logOpen(path);
        QVERIFY(log);
        QCOMPARE(log->size(), 0);
        QCOMPARE(log->damage().size(), 1);
        QVERIFY2(log->damage().first().contains(reason), qPrintable(log->damage().first()));
    }

    // A whole stream of the stored length followed by bytes of no use: the
    // data open, and the bytes left out are named.
    void bytesAfterTheDataAreNamed()
    {
        // The calibration section is empty on purpose: a file without coefficients still has to
        // open with its 30 samples.
        const QByteArray payload = k1CycloBlock({record(864000, 1, 1, 1)}) + calibrationSection(QByteArray())
            + page(1700000000, 1700000029, 0, 3600, samples(30));
        // The extra bytes are added after dataFile() has finished, so neither the stated length
        // nor the compressed stream knows of them.
        const QByteArray bytes = dataFile(3, 3, payload) + QByteArray(7, 'x');
        const QString path = m_files.filePath(QStringLiteral("extra.kdt"));
        QVERIFY(writeFile(path, bytes));
        // The opener hands back warnings apart from the error, so a log that opens can still be
        // reported on.
        DataFileOpener opener(*m_tools);
        QString error;
        QStringList warnings;
        const DataLogPtr log = opener.open(path, &error, &warnings);
        QVERIFY2(log, qPrintable(error));
        QCOMPARE(log->size(), 30);
        // Offsets count from 0, so the first extra byte lies at the length of the file without
        // them: if that were 200 bytes, the total would be 207 and the sentence would say byte
        // 200.
        const QString extra =
            QStringLiteral("7 bytes after the end of the compressed data, from byte %1 of the file on")
                .arg(bytes.size() - 7);
        QVERIFY2(warnings.join(QLatin1Char('\n')).contains(extra), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // Values a gauge cannot have recorded, from files whose own checks
    // pass: every way of opening the file says what, where and how many,
    // and the export still writes the values as they are.
    void implausibleValuesAreNamed_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // What the warnings say, or empty for a file with none.
        QTest::addColumn<QStringList>("said");

        // 0.01 degrees a count, 0.001 MPa a hertz: a temperature count of
        // 1000 is 10 degrees, a pressure count of 131072000 is 2000 Hz, 2 MPa.
        const QByteArray calibrationBlock = calibration(1700000000, {{0, 1, {{0.01, {1}}}}, {1, 2, {{0.001, {0, 1}}}}});
        // Rows differ in the averaging count or the pages alone; the program step and the
        // calibration stay the same, so a warning can be traced to the one thing changed.
        const auto file = [&calibrationBlock](quint8 averaging, const QByteArray& pages) {
            return k1CycloBlock({record(864000, 1, averaging, 1)}) + calibrationSection(calibrationBlock) + pages;
        };
        const QByteArray sound = page(1700000000, 1700000029, 0, 3600, samples(30, 1000, 131072000));
        // Starts one second after the last sample of the page above, so the two in this order give
        // 60 evenly spaced samples.
        const QByteArray later = page(1700000030, 1700000059, 0, 3600, samples(30, 1000, 131072000));

        QTest::newRow("sound") << file(1, sound + later) << QStringList();
        // One wrong byte in the program shows twice. The averaging count takes part in the
        // pressure conversion, so the counts that pass with 1 put all 60 samples of both pages out
        // of range with 255.
        QTest::newRow("averaging count 255")
            << file(255, sound + later)
            << QStringList{"program step 1 has an averaging count of 255, above the model's limit of 254",
                           "Pressure: 60 sample(s) outside the sensor's -1 to 250 MPa, the first at "
                           "2023-11-14T22:13:20Z"};
        // 100000 counts at 0.01 degrees make 1000 C. The bad page is the second, so the first time
        // named is its start, 1700000030 or 22:13:50, and not the start of the recording.
        QTest::newRow("temperature beyond the sensor")
            << file(1, sound + page(1700000030, 1700000059, 0, 3600, samples(30, 100000, 131072000)))
            << QStringList{
                   "Temperature: 30 sample(s) outside the sensor's -60 to 250 C, the first at "
                   "2023-11-14T22:13:50Z: 1000 C"};
        // Here the first page is the bad one, so 30 of the 60 samples are counted and the time
        // named is the start of the recording.
        QTest::newRow("pressure far below zero")
            << file(1, page(1700000000, 1700000029, 0, 3600, samples(30, 1000, 140000000)) + later)
            << QStringList{
                   "Pressure: 30 sample(s) outside the sensor's -1 to 250 MPa, the first at "
                   "2023-11-14T22:13:20Z"};
        // The first page ends at 1700000059, 22:14:19, and the next starts at 1700000000,
        // 22:13:20. Only that one step goes back; the other 29 samples of the page rise again, so
        // the count is 1.
        QTest::newRow("pages running backwards")
            << file(1, later + sound)
            << QStringList{
                   "Time: 1 sample(s) not later than the sample before, the first at 2023-11-14T22:13:20Z "
                   "after 2023-11-14T22:14:19Z"};
        // The times 0 to 29 rise properly but lie in 1970, so it is the allowed span of years that
        // catches them, not their order.
        QTest::newRow("clock never set")
            << file(1, page(0, 29, 0, 3600, samples(30, 1000, 131072000)))
            << QStringList{
                   "Time: 30 sample(s) outside 2000-01-01T00:00:00Z to 2100-01-01T00:00:00Z, the first at "
                   "1970-01-01T00:00:00Z"};
    }

    void implausibleValuesAreNamed()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tuvo-K1-1701_2023-11-14_22-13-20.kdt"));
        QVERIFY(writeFile(path, dataFile(3, 3, payload)));

        DataFileOpener opener(*m_tools);
        QString error;
        QStringList warnings;
        const DataLogPtr log = opener.open(path, &error, &warnings);
        QVERIFY2(log, qPrintable(error));
        QVERIFY(log->size() > 0);
        const QString all = warnings.join(QLatin1Char('\n'));
        // The loop over the sentences below has nothing to do for a sound file, so this is where
        // such a row is really tested: a single warning fails it.
        if (said.isEmpty())
            QVERIFY2(warnings.isEmpty(), qPrintable(all));

        const CliResult info = cli({QStringLiteral("info"), QStringLiteral("--check"), path});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        const CliResult exported =
            cli({QStringLiteral("export"), path, QStringLiteral("--format"), QStringLiteral("csv")});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        // export prints the path of the file it wrote, followed by a line break that has to go
        // before the path is used.
        QVERIFY(QFileInfo::exists(exported.out.trimmed()));
        // The sentence must appear by all three routes: the opener, info --check and export. Other
        // warnings beside it are allowed, as the test looks for the text within the whole.
        for (const QString& sentence : qAsConst(said)) {
            QVERIFY2(all.contains(sentence), qPrintable(all));
            QVERIFY2(info.err.contains(sentence), qPrintable(info.err));
            QVERIFY2(exported.err.contains(sentence), qPrintable(exported.err));
        }
        // The plain info reads the program block only: it says what is
        // wrong there.
        const CliResult plain = cli({QStringLiteral("info"), path});
        QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
        // Holds in both directions: plain info must name the averaging count in the row with 255
        // and must not mention it in the others.
        QCOMPARE(plain.err.contains(QStringLiteral("averaging count")),
                 all.contains(QStringLiteral("averaging count")));
    }

    // Each channel is judged by its unit: megapascals, the CSV import's
    // pascals, the Russian units of a driver loaded in Russian; raw counts
    // are no measurement, and a value that is no number is never in range.
    void valueCheckJudgesEachUnit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("flagged");
        // Values lie on both sides of the 250 MPa limit, and the Pa rows repeat them times 10^6:
        // 140e6 Pa is the same 140 MPa. A check that ignored the unit would flag it.
        QTest::newRow("MPa, a deep well") << "Pressure"
                                          << "MPa" << 140.0 << false;
        QTest::newRow("MPa, beyond") << "Pressure"
                                     << "MPa" << 300.0 << true;
        QTest::newRow("Pa, a deep well") << "Pressure"
                                         << "Pa" << 140e6 << false;
        QTest::newRow("Pa, beyond") << "Pressure"
                                    << "Pa" << 300e6 << true;
        QTest::newRow("Russian MPa, beyond") << "Давление"
                                             << "МПа" << 300.0 << true;
        // 4e9 would be too much even in pascals, where the limit is 250e6, so the row passes only
        // if this unit has no range at all.
        QTest::newRow("raw counts") << "Pressure"
                                    << "signal" << 4e9 << false;
        QTest::newRow("temperature, cold") << "Temperature"
                                           << "C" << -45.0 << false;
        // Comparisons with NaN are false, so a test of the form "below low or above high" would
        // let it through.
        QTest::newRow("temperature, no number") << "Temperature"
                                                << "C" << std::nan("") << true;
    }

    void valueCheckJudgesEachUnit()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(double, value);
        QFETCH(bool, flagged);
        DataLog log(QStringLiteral("Tuvo-K1"));
        auto* time = new LogChannel(QStringLiteral("Time"), QStringLiteral("sec"));
        auto* channel = new LogChannel(name, unit);
        // Only the middle sample carries the value under test. The 20.0 around it is in range for
        // each unit here, so a finding must count one sample and name 1700000001, not the start of
        // the log.
        for (int i = 0; i < 3; ++i) {
            time->append(1700000000.0 + i);
            channel->append(i == 1 ? value : 20.0);
        }
        log.addChannel(0, time);
        log.addChannel(1, channel);
        const ValueCheck check = ValueCheck::of(log);
        QCOMPARE(!check.isClean(), flagged);
        if (flagged) {
            QCOMPARE(check.findings().size(), 1);
            QCOMPARE(check.findings().first().samples, qint64(1));
            QCOMPARE(check.findings().first().firstTime, 1700000001.0);
        }
    }

    // Only a key repeated within one object is a repeat; sibling objects,
    // strings that look like JSON and broken text are not.
    void repeatedKeysAreFoundWithinOneObject_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("repeats");
        QTest::addColumn<QString>("key");
        QTest::newRow("flat") << QByteArray("{\"a\": 1, \"b\": 2, \"a\": 3}") << true << "a";
        QTest::newRow("sibling objects") << QByteArray("[{\"a\": 1}, {\"a\": 2}]") << false << "";
        QTest::newRow("nested, same name as outer") << QByteArray("{\"a\": {\"a\": 1}}") << false << "";
        // The scan must return to the keys of the outer object after a nested object and an array
        // have closed, or the second "a" is missed.
        QTest::newRow("after a nested object")
            << QByteArray("{\"a\": {\"b\": 1}, \"c\": [1, {\"d\": 2}], \"a\": 0}") << true << "a";
        // The value is one string with escaped quotes. A scan that ended it at the first of them
        // would take the text behind for a second key "a".
        QTest::newRow("braces and quotes inside a value")
            << QByteArray("{\"a\": \"}, \\\"a\\\": {\", \"b\": 1}") << false << "";
        // An empty key is a key like any other. The result then is true with an empty name, so
        // callers have to go by the returned bool and not by the text.
        QTest::newRow("the empty key") << QByteArray("{\"\": [1], \"\": [2]}") << true << "";
        // The second "a" has no closing quote, so it is not yet a key.
        QTest::newRow("cut short") << QByteArray("{\"a\": 1, \"a") << false << "";
        // The second closing brace has no object to end, and the "a" behind it stands in none, so
        // the scan must get past the surplus brace without reporting a repeat.
        QTest::newRow("closed too often") << QByteArray("{\"a\": 1}}, \"a\": 2}") << false << "";
    }

    void repeatedKeysAreFoundWithinOneObject()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, repeats);
        QFETCH(QString, key);
        // The marker shows that the name is written only when a repeat is found; where there is
        // none the caller's string must stay as it was.
        QString found = QStringLiteral("untouched");
        QCOMPARE(JsonKeys::repeatsKey(json, &found), repeats);
        QCOMPARE(found, repeats ? key : QStringLiteral("untouched"));
    }

    // A read record that is refused says why, wherever it is shown.
    void aRefusedReadRecordSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        // Only the fixed start of the sentence is compared, as the wording of a parse error
        // follows it.
        QTest::newRow("cut short") << QByteArray("{\"readAt\": ") << "not JSON: ";
        QTest::newRow("an array") << QByteArray("[1, 2]") << "not a JSON object";
        QTest::newRow("no read time") << QByteArray("{\"clockOffsetSeconds\": 1}") << "no ISO 8601 readAt";
        QTest::newRow("offset as text") << QByteArray(
            "{\"readAt\": \"2024-03-14T10:00:00Z\", \"clockOffsetSeconds\": \"1\"}")
                                        << "no number clockOffsetSeconds";
        // readAt and clockOffsetSeconds are in order here, so the refusal can come from nothing
        // but the text where pagesRead needs another type.
        QTest::newRow("a key of the wrong kind")
            << QByteArray("{\"readAt\": \"2024-03-14T10:00:00Z\", \"clockOffsetSeconds\": 1, \"pagesRead\": \"x\"}")
            << "pagesRead is not what a read record holds there";
        // Which of two values counts is anyone's guess: the record is refused.
        QTest::newRow("a key given twice") << QByteArray(
            "{\"readAt\": \"2024-03-14T10:00:00Z\", \"clockOffsetSeconds\": 1, \"clockOffsetSeconds\": 2}")
                                           << "the key \"clockOffsetSeconds\" is given twice";
        QTest::newRow("a key given twice, spelt differently") << QByteArray(
            "{\"readAt\": \"2024-03-14T10:00:00Z\", \"clockOffsetSeconds\": 1, \"cyclogram\": [1], "
            "\"\\u0063yclogram\": [2]}") << "the key \"cyclogram\" is given twice";
        // The repeat sits in an object inside an array inside the record, so checking the top
        // level alone would let it pass.
        QTest::newRow("a nested key given twice") << QByteArray(
            "{\"readAt\": \"2024-03-14T10:00:00Z\", \"clockOffsetSeconds\": 1, \"cyclogram\": "
            "[{\"params\": {\"0\": 1, \"0\": 2}}]}")
                                                  << "the key \"0\" is given twice";
    }

    void aRefusedReadRecordSaysWhy()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("Tuvo-K1-1701_2024-03-14_10-00-00.kdt"));
        // A data file with an empty program, no calibration and no pages is enough, as the test is
        // about the record beside it.
        QVERIFY(writeFile(data, dataFile(3, 3, k1CycloBlock({}) + calibrationSection(QByteArray()))));
        QVERIFY(writeFile(ReadRecord::pathFor(data), json));
        const ReadRecord record = ReadRecord::beside(data);
        QVERIFY(!record.isValid());
        QVERIFY2(record.refusal().contains(reason), qPrintable(record.refusal()));
        const CliResult info = cli({QStringLiteral("info"), data});
        // The two-string form of arg() fills both places in one pass, so a percent sign in the
        // path is not taken for a place marker.
        QVERIFY2(info.out.contains(QStringLiteral("Read record: %1: %2").arg(ReadRecord::pathFor(data), reason)),
                 qPrintable(info.out));
    }

    // What lies under a data file's name or its record's is outside input
    // too: info says what it is not, promptly, where a FIFO without a
    // writer or an endless device once held it for good. The process's own
    // time-out is the hang detector, not a target.
    void infoNeverWaitsOnSpecialFiles_data()
    {
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        const QString notRegular = QStringLiteral("is not a regular file");
        // Eight rows: a FIFO or /dev/zero, in place of the data file or of the record, without and
        // with --check. A special data file ends info with 1; a special record is reported but
        // leaves the exit code 0, as the data can still be shown. The suffix keeps the row names
        // apart.
        for (const QStringList& options : {QStringList(), QStringList{QStringLiteral("--check")}}) {
            const QString suffix = options.isEmpty() ? QString() : QStringLiteral(", --check");
            QTest::newRow(qPrintable(QStringLiteral("data file a FIFO") + suffix))
                << "data"
                << "fifo" << options << 1 << QStringLiteral("sp.kdt: %1").arg(notRegular);
            QTest::newRow(qPrintable(QStringLiteral("data file a link to /dev/zero") + suffix))
                << "data"
                << "zero" << options << 1 << QStringLiteral("sp.kdt: %1").arg(notRegular);
            QTest::newRow(qPrintable(QStringLiteral("record a FIFO") + suffix))
                << "record"
                << "fifo" << options << 0 << QStringLiteral("sp.json: %1").arg(notRegular);
            QTest::newRow(qPrintable(QStringLiteral("record a link to /dev/zero") + suffix))
                << "record"
                << "zero" << options << 0 << QStringLiteral("sp.json: %1").arg(notRegular);
        }
    }

    void infoNeverWaitsOnSpecialFiles()
    {
        QFETCH(QString, under);
        QFETCH(QString, kind);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir folder;
        const QString data = QDir(folder.path()).filePath(QStringLiteral("sp.kdt"));
        const QString special = under == QLatin1String("data") ? data : ReadRecord::pathFor(data);
        // When the record is the special file, the data file has to be a sound one, or info would
        // stop at it and never come to the record.
        if (under == QLatin1String("record")) {
            const QByteArray calibrationBlock = calibration(1700000000, {{0, 1, {{0.01, {1}}}}});
            QVERIFY(writeFile(data,
                              dataFile(3,
                                       3,
                                       k1CycloBlock({record(864000, 1, 1, 1)}) + calibrationSection(calibrationBlock)
                                           + page(1700000000, 1700000029, 0, 3600, samples(30)))));
        }
        // Opening a FIFO for reading blocks until a writer appears, and none ever does here.
        // /dev/zero is the opposite case: it opens at once but never reaches an end.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(special).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), special));

        // Calls runCli() directly because cli() cannot pass on the last argument, the time limit
        // that turns a hang into a failed test.
        const CliResult r = runCli(QStringList{QStringLiteral("info")} + options
                                       + QStringList{data, QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)},
                                   QString(),
                                   20000);
        QVERIFY2(r.err != QLatin1String("did not finish"), "info waited on the special file");
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
        // Both streams are searched together, since the sentence may come as an error for the data
        // file and as part of the report for the record.
        QVERIFY2((r.out + r.err).contains(said), qPrintable(r.out + r.err));
    }

    // What a file holds decides how it opens, before its name: a gauge's
    // data file renamed, with ".csv" anywhere in its name or with another
    // suffix, opens through its driver; only a name with ".csv" in it that
    // no driver reads goes to the CSV import. The window and the command
    // line open through the same opener.
    void aFileOpensByWhatItHolds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("reason");

        const QByteArray gauge = dataFile(3,
                                          3,
                                          k1CycloBlock({record(864000, 1, 1, 1)})
                                              + calibrationSection(calibration(1700000000, {{0, 1, {{0.01, {1}}}}}))
                                              + page(1700000000, 1700000029, 0, 3600, samples(30))
                                              + page(1700000030, 1700000059, 0, 3600, samples(30)));
        // Eight lines of three columns separated by tabs, the first a Unix time rising by one
        // second a line.
        QByteArray table;
        for (int i = 0; i < 8; ++i)
            table += QByteArray::number(1710400830 + i) + "\t1000\t2000\n";
        const QByteArray junk("neither a gauge's file nor a table\n");

        QTest::newRow("gauge file, .csv before its suffix") << "well.csv.kdt" << gauge << "Tuvo-K1"
                                                            << "";
        QTest::newRow("gauge file named .csv") << "well.csv" << gauge << "Tuvo-K1"
                                               << "";
        QTest::newRow("gauge file, .csv- suffix") << "Tuvo-K1-1701.csv-backup" << gauge << "Tuvo-K1"
                                                  << "";
        QTest::newRow("gauge file, another suffix") << "Tuvo-K1-1701.kdt.bak" << gauge << "Tuvo-K1"
                                                    << "";
        // A table does not say which gauge it came from; its log then carries the name "UNKNOW",
        // and the comparison below is exact, spelling included.
        QTest::newRow("table named .csv") << "table.csv" << table << "UNKNOW"
                                          << "";
        QTest::newRow("table, .csv inside its name") << "table.csv.txt" << table << "UNKNOW"
                                                     << "";
        // This row and the next hold the same bytes. With ".csv" in the name the import has the
        // last word and says it is no table; without it the refusal is that no driver reads the
        // file.
        QTest::newRow("neither, named .csv") << "junk.csv" << junk << ""
                                             << "not a gauge table";
        QTest::newRow("neither, another name") << "junk.kdt" << junk << ""
                                               << "no driver reads this file";
        // Taken by what its header says, to say what is wrong with it.
        QTest::newRow("Tuvo-K2 dump cut short, another suffix")
            << "dump.bak" << dataFile(0, 1000, 0, deflate(QByteArray(1000, '\0'))) << ""
            << "a Tuvo-K2 memory dump that is too short: 1000 bytes";
    }

    void aFileOpensByWhatItHolds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, model);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeFile(path, bytes));

        DataFileOpener opener(*m_tools);
        QString error;
        const DataLogPtr log = opener.open(path, &error);
        const CliResult r = cli({QStringLiteral("info"), QStringLiteral("--check"), path});
        // A refused file gives a null log here, so the row has to end before the checks on the
        // log. The command must fail for the same reason.
        if (!reason.isEmpty()) {
            QVERIFY(!log);
            QVERIFY2(error.contains(reason), qPrintable(error));
            QVERIFY2(r.exitCode != 0 && r.err.contains(reason), qPrintable(r.err));
            return;
        }
        QVERIFY2(log, qPrintable(error));
        QCOMPARE(log->deviceName(), model);
        QVERIFY(log->size() > 0);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(field(r.out, QStringLiteral("Model")), model);
        QCOMPARE(field(r.out, QStringLiteral("Samples")), QString::number(log->size()));
    }

    void aDumpOpensToTheSamplesOfTheRead_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Tuvo-K1") << "k1";
        QTest::newRow("Tuvo-K2") << "k2";
    }

    void aDumpOpensToTheSamplesOfTheRead()
    {
        QFETCH(QString, model);
        // The simulated gauge's port is made in this folder, and the same path goes to the command
        // line, so it finds this gauge and no other.
        QTemporaryDir ports;
        // sim has to live to the end of both commands below, as the read and the dump talk to the
        // same running gauge.
        auto sim = SimProcess::start(ports.path(),
                                     model,
                                     QStringLiteral("gauge"),
                                     {QStringLiteral("--record-length"), QStringLiteral("7200")},
                                     SimProcess::Log::Discarded);
        QVERIFY(sim);
        const QString folder = m_files.filePath(model);
        QVERIFY(QDir().mkpath(folder));
        // The read stops the recording, so the dump holds the same one.
        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder}, ports.path());
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        const CliResult dump = cli({QStringLiteral("dump"), QStringLiteral("--folder"), folder}, ports.path());
        QVERIFY2(dump.exitCode == 0, qPrintable(dump.err));
        const QString data = read.out.trimmed();
        const QString dumped = dump.out.trimmed();
        // Both commands write into one folder, so the dump must get a name of its own and not
        // replace the data file it is compared with.
        QVERIFY(QFileInfo(data).isFile() && QFileInfo(dumped).isFile() && data != dumped);

        const auto fromData = m_tools->logOpen(data);
        const auto fromDump = m_tools->logOpen(dumped);
        QVERIFY(fromData && fromDump);
        // Two empty logs would agree in everything, so the comparison means something only with a
        // fair number of samples.
        QVERIFY(fromData->size() > 100);
        QCOMPARE(fromDump->deviceName(), fromData->deviceName());
        QCOMPARE(fromDump->count(), fromData->count());
        QCOMPARE(fromDump->size(), fromData->size());
        for (int c = 0; c < fromData->count(); ++c) {
            QCOMPARE(fromDump->name(c), fromData->name(c));
            QCOMPARE(fromDump->unit(c), fromData->unit(c));
            for (int i = 0; i < fromData->size(); ++i) {
                // Compared exactly, not with QCOMPARE, which allows doubles a small difference:
                // both files hold the same raw counts and must convert to identical values. The
                // message names the first channel and sample that differ.
                if (fromDump->value(c, i) != fromData->value(c, i))
                    QFAIL(qPrintable(QStringLiteral("channel %1 sample %2: %3 in the dump, %4 in the data file")
                                         .arg(c)
                                         .arg(i)
                                         .arg(fromDump->value(c, i))
                                         .arg(fromData->value(c, i))));
            }
        }
        // The erased memory after the recording is no damage.
        QVERIFY2(fromDump->damage().isEmpty(), qPrintable(fromDump->damage().join(QLatin1Char('\n'))));

        // info and export take the dump as they take the data file.
        const CliResult info = cli({QStringLiteral("info"), dumped});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY2(info.out.contains(QStringLiteral("Model: ") + fromData->deviceName()), qPrintable(info.out));
        // The first model's dumps are data files; the second's have a
        // container of their own, whose recording is counted in the image.
        QCOMPARE(field(info.out, QStringLiteral("Kind")),
                 model == QLatin1String("k2") ? QStringLiteral("memory dump") : QStringLiteral("data file"));
        // The count must match the data file's and not the size of the memory image, most of which
        // can be erased.
        const CliResult check = cli({QStringLiteral("info"), QStringLiteral("--check"), dumped});
        QVERIFY2(check.exitCode == 0, qPrintable(check.err));
        QCOMPARE(field(check.out, QStringLiteral("Samples")), QString::number(fromData->size()));
        const CliResult exported =
            cli({QStringLiteral("export"), dumped, QStringLiteral("--format"), QStringLiteral("csv")});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        // An existing file could still be empty or hold just a heading; more than 1000 bytes shows
        // that samples were written.
        QVERIFY(QFileInfo(exported.out.trimmed()).size() > 1000);
    }
};

// The guiless form creates a QCoreApplication, so the test runs without a display. The moc file is
// included below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFileOpen)
#include "tst_fileopen.moc"
