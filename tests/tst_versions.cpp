/*
 * Checks how two device models turn a measuring program into bytes and back, and how they read
 * recorded pages into log channels. The helpers at the top build steps, blocks and whole payloads
 * in memory, and tests that need a file write one into a shared temporary directory. Such a test
 * opens the file, parses its pages, may convert the samples, and then reads the channels or takes
 * them over; conversion has to follow parsing. Log output goes to a shared list that is emptied
 * before each row, so tests can count messages. Most tests run for both models, with a data
 * function supplying the rows and the expected values.
 */
#include "framework/Crc16.h"
#include "tests/GaugeBytes.h"
#include "tuvok1/Version_1.h"
#include "tuvok2/Version_6.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace GaugeBytes;

// QTest columns travel as QVariant, so a type used in addColumn and QFETCH must be declared as a
// metatype before its first use. The estimates rows carry whole programs this way.
Q_DECLARE_METATYPE(Cyclogramma)

namespace {

// Filled by collect() and emptied by init(), so a count taken in a test covers the current row
// alone.
QStringList logLines;

// Drops the message type, so a debug line and a warning look the same to the tests, which judge by
// text and number of lines.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logLines << message;
}

// Builds one program step from plain numbers: the duration in seconds, and the three parameters in
// the order on, interval, continuous.
CycloStep step(quint32 duration, int on, int interval, int continuous)
{
    CycloStep s;
    s.interval.setValue(duration);
    // The parameter ids serve as indexes here, so this order holds as long as ParamOnOff,
    // ParamInterval and ParamContinuous are 0, 1 and 2. Renumbering them would swap values or read
    // past the array.
    const int values[] = {on, interval, continuous};
    for (int id : {ParamOnOff, ParamInterval, ParamContinuous}) {
        ParamValue p(id);
        p.setValue(values[id]);
        s.setParam(p);
    }
    return s;
}

Cyclogramma program(std::initializer_list<CycloStep> steps)
{
    Cyclogramma c;
    for (const CycloStep& s : steps)
        c.append(s);
    return c;
}

// The index must be below the number of steps. Callers compare the size first, and QCOMPARE leaves
// the test function on a mismatch, so a short result does not get as far as this access.
int param(const Cyclogramma& c, int index, int id)
{
    return c.at(index).params.value(id).value();
}

// Selects the class, the block layout, the file type and the time base through the helpers below.
// Each of them tests for K1 and treats anything else as K2, so a third model would need a change
// in all of them.
enum Model { K1, K2 };

std::unique_ptr<TuvoVersion> makeVersion(Model model)
{
    if (model == K1)
        return std::make_unique<Version_1>();
    return std::make_unique<Version_6>();
}

QByteArray cycloBlock(Model model, const QList<QByteArray>& records)
{
    return model == K1 ? k1CycloBlock(records) : k2CycloBlock(records);
}

// writeDataFile() puts this number in both type fields of the file. A file that carries the other
// model's number must be refused, as refusedFiles() checks.
qint32 fileType(Model model)
{
    return model == K1 ? 3 : 2;
}

// 2009-01-01 00:00:00 in Moscow (UTC+3), where the tests run.
constexpr double K2Epoch = 1230757200.0;

// Offset between the times stored in a page and those in the time channel. K1 times come back as
// stored, while K2 times count from the start of 2009 in local time: 1230768000 for UTC less 3 *
// 3600 gives 1230757200.
double timeBase(Model model)
{
    return model == K1 ? 0.0 : K2Epoch;
}

// Temperature = count, pressure = frequency: the conversion shows its inputs.
QByteArray identityCalibration()
{
    // A term is a coefficient with one exponent for each input. {1.0, {1}} is 1.0 * count, and
    // {1.0, {0, 1}} is 1.0 * count^0 * frequency^1, which leaves the frequency by itself.
    return calibrationSection(calibration(1600000000, {{0, 1, {{1.0, {1}}}}, {1, 2, {{1.0, {0, 1}}}}}));
}

// The order is fixed: program block, calibration block, then pages of 256 bytes. With the 256-byte
// calibration the pages start at 1024 + 256 = 1280 for K1 and at 256 + 256 = 512 for K2, the
// offsets that the tests with shortened payloads rely on.
QByteArray payload(const QByteArray& cyclo, const QByteArray& calibrationBlock, const QList<QByteArray>& pages)
{
    QByteArray bytes = cyclo + calibrationBlock;
    for (const QByteArray& p : pages)
        bytes += p;
    return bytes;
}

// A missing channel reads as an empty vector, so a row can expect "no result" without a null
// check. A test that must tell a missing channel from an empty one has to look at the pointer
// itself.
QVector<double> values(const LogChannel* channel)
{
    return channel ? channel->values.toDoubles() : QVector<double>();
}

// Each parsePage() call moves position() on, damaged pages included, so the loop ends. After a
// refused openFile() the page count is 0 and the loop does not run.
void parseAll(TuvoVersion& version)
{
    while (version.position() < version.pageCount())
        version.parsePage();
}

// Call this after parseAll(). createResultChannels() starts the position again from 0, and from
// then on position() and pageCount() count samples instead of pages. Without that restart the loop
// would begin part way or not run at all.
void convertAll(TuvoVersion& version)
{
    version.createResultChannels();
    while (version.position() < version.pageCount())
        version.convertSample();
    version.finishResults();
}

} // namespace

// The macro specialises a Qt template and so must stand at global scope, which is why it comes
// after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Model)

class TestVersions : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests; if it fails, QTest does not run them. The handler stays
    // installed for the whole run, so Qt messages from the tested classes land in logLines rather
    // than in the test output.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qInstallMessageHandler(collect);
    }

    // QTest calls this before each data row, not just once per test function, which keeps the
    // checks on the number of log lines independent of earlier rows.
    void init() { logLines.clear(); }

    void crc16_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("check string") << QByteArray("123456789");
        QTest::newRow("empty") << QByteArray();
        // 37 is odd, so i * 37 + 11 does not repeat modulo 256 within the 254 bytes: 11, 48, 85
        // and so on. With all bytes different, a swapped or skipped byte has a chance to show in
        // the sum.
        QByteArray mixed;
        for (int i = 0; i < 254; ++i)
            mixed.append(char((i * 37 + 11) & 0xFF));
        // 7 to 9 and 15 to 17 lie around multiples of 8, where a routine that takes several bytes
        // at a time would switch to its remainder. 254 is the length that a page's checksum
        // covers, as the sum itself begins at byte 254.
        for (int length : {1, 2, 7, 8, 9, 15, 16, 17, 253, 254})
            QTest::newRow(qPrintable(QStringLiteral("mixed %1 bytes").arg(length))) << mixed.left(length);
    }

    void crc16()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(Crc16::checksum(bytes), referenceCrc(bytes));
    }

    // crc16() compares two implementations with each other, which would miss an error that both
    // share. These fixed results tie the checksum to actual numbers.
    void crc16KnownValues()
    {
        QCOMPARE(Crc16::checksum(QByteArray("123456789")), quint16(0xD64E));
        // 254 bytes of 0xFF sum to 0xFDFD, while an erased page holds 0xFFFF in the checksum
        // field. The two differ, so erased flash cannot pass as a valid page.
        QCOMPARE(Crc16::checksum(QByteArray(254, char(0xFF))), quint16(0xFDFD));
    }

    // Records start after 16 bytes and take 8 bytes each: duration, mode, averaging count,
    // interval. An off step is written as mode 0 with count and interval 1, so its interval of 5
    // is lost. A continuous step gets mode 2 and a count equal to its interval, capped at 254:
    // interval 300 gives count 254 and still stores 300.
    void k1PackingLayout()
    {
        const QByteArray block =
            Version_1::cyclo_packing(program({step(3600, 1, 10, 0), step(600, 0, 5, 0), step(86400, 1, 300, 1)}));
        // The block is zero except for the table of 16 * 8 = 128 bytes, whose unused records stay
        // 0xFF. That filling is what marks the end of the program when it is read back.
        QByteArray expected(1024, '\0');
        expected.replace(16, 128, QByteArray(128, char(0xFF)));
        expected.replace(16, 8, record(3600, 1, 1, 10));
        expected.replace(24, 8, record(600, 0, 1, 1));
        expected.replace(32, 8, record(86400, 2, 254, 300));
        QCOMPARE(block.toHex(), expected.toHex());
    }

    // This layout has no leading bytes and no mode. An interval of 0 means off, and a count above
    // 1 means continuous, with the count holding the measuring interval. So 300 continuous becomes
    // count 254 and interval 1, and the last step, continuous but off, becomes count 20 and
    // interval 0.
    void k2PackingLayout()
    {
        const QByteArray block = Version_6::cyclo_packing(
            program({step(3600, 1, 10, 0), step(600, 0, 5, 0), step(86400, 1, 300, 1), step(60, 0, 20, 1)}));
        QByteArray expected(256, char(0xFF));
        // The byte that holds the mode for K1 stays 0xFF here.
        const auto k2Record = [](quint32 d, quint8 averaging, quint16 interval) {
            return record(d, 0xFF, averaging, interval);
        };
        expected.replace(0, 8, k2Record(3600, 1, 10));
        expected.replace(8, 8, k2Record(600, 1, 0));
        expected.replace(16, 8, k2Record(86400, 254, 1));
        expected.replace(24, 8, k2Record(60, 20, 0));
        QCOMPARE(block.toHex(), expected.toHex());
    }

    // Seventeen steps last 100 to 116 seconds. The last slot must hold the sixteenth, 115, and the
    // one with 116 is dropped. For K1 the table ends at 16 + 16 * 8 = 144, and the bytes behind it
    // must stay 0, so an extra step may not spill over.
    void packingKeepsSixteenSteps()
    {
        Cyclogramma many;
        for (int i = 0; i < 17; ++i)
            many.append(step(100 + quint32(i), 1, 2, 0));
        const QByteArray k1 = Version_1::cyclo_packing(many);
        QCOMPARE(k1.size(), 1024);
        QCOMPARE(k1.mid(16 + 8 * 15, 8), record(115, 1, 1, 2));
        QCOMPARE(k1.mid(144), QByteArray(1024 - 144, '\0'));
        const QByteArray k2 = Version_6::cyclo_packing(many);
        QCOMPARE(k2.size(), 256);
        QCOMPARE(k2.mid(128), QByteArray(128, char(0xFF)));
        // The two packing calls together log two lines that name the function.
        QVERIFY(logLines.filter(QStringLiteral("cyclo_packing")).size() == 2);
    }

    // The count of a continuous step comes from its interval. Both 0 and 65536, whose low 16 bits
    // are 0, must give 1, because a K1 record with count 0 ends the program on reading: both steps
    // would be gone from the parsed result.
    void continuousIntervalZeroNeverPacksCountZero()
    {
        const QByteArray k1 = Version_1::cyclo_packing(program({step(60, 1, 0, 1), step(60, 1, 65536, 1)}));
        QCOMPARE(quint8(k1.at(16 + 5)), quint8(1));
        QCOMPARE(quint8(k1.at(24 + 5)), quint8(1));
        Cyclogramma back;
        Version_1::cyclo_parsing(back, k1);
        QCOMPARE(back.size(), 2);
    }

    // The columns ending in Back hold what survives packing, which is not always what went in. An
    // off step comes back with interval 1.
    void roundTrip_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("continuous");
        QTest::addColumn<int>("onBack");
        QTest::addColumn<int>("intervalBack");
        QTest::addColumn<int>("continuousBack");

        for (int interval : {1, 2, 254, 255, 300, 65535}) {
            QTest::addRow("K1 on, interval %d", interval) << K1 << 1 << interval << 0 << 1 << interval << 0;
            QTest::addRow("K1 continuous, interval %d", interval) << K1 << 1 << interval << 1 << 1 << interval << 1;
            QTest::addRow("K2 on, interval %d", interval) << K2 << 1 << interval << 0 << 1 << interval << 0;
        }
        QTest::newRow("K1 off") << K1 << 0 << 30 << 0 << 0 << 1 << 0;
        QTest::newRow("K2 off") << K2 << 0 << 30 << 0 << 0 << 1 << 0;
        for (int interval : {2, 30, 254})
            QTest::addRow("K2 continuous, interval %d", interval) << K2 << 1 << interval << 1 << 1 << interval << 1;
        // K2 keeps a continuous interval in the one-byte count, so 255 and 1000 both come back as
        // 254.
        QTest::newRow("K2 continuous, interval 255") << K2 << 1 << 255 << 1 << 1 << 254 << 1;
        QTest::newRow("K2 continuous, interval 1000") << K2 << 1 << 1000 << 1 << 1 << 254 << 1;
        // Interval 1 gives count 1, which for K2 is the same record as a plain step, so the
        // continuous flag cannot survive.
        QTest::newRow("K2 continuous, interval 1") << K2 << 1 << 1 << 1 << 1 << 1 << 0;
    }

    void roundTrip()
    {
        QFETCH(Model, model);
        QFETCH(int, on);
        QFETCH(int, interval);
        QFETCH(int, continuous);
        // The second step has the longest duration that is not the erased pattern 0xFFFFFFFF. It
        // shows that the full 32 bits are kept and that parsing goes on past the first step.
        const Cyclogramma original = program({step(7200, on, interval, continuous), step(0xFFFFFFFE, 1, 1, 0)});
        Cyclogramma back;
        if (model == K1)
            Version_1::cyclo_parsing(back, Version_1::cyclo_packing(original));
        else
            Version_6::cyclo_parsing(back, Version_6::cyclo_packing(original));
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0).interval.value(), quint32(7200));
        QTEST(param(back, 0, ParamOnOff), "onBack");
        QTEST(param(back, 0, ParamInterval), "intervalBack");
        QTEST(param(back, 0, ParamContinuous), "continuousBack");
        QCOMPARE(back.at(1).interval.value(), quint32(0xFFFFFFFE));
        QVERIFY(back.at(1).params.contains(ParamOnOff) && back.at(1).params.contains(ParamContinuous));
    }

    // A K1 block is read from 656 bytes on and a K2 block from 128, the size of 16 records; one
    // byte less gives no steps. An averaging count of 0 ends a K1 program but is an ordinary
    // record for K2, so the same three records give 1 step or 3.
    void parsingEnds_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("steps");

        const QByteArray one = record(60, 1, 1, 5);
        QTest::newRow("K1 655 bytes") << K1 << k1CycloBlock({one}).left(655) << 0;
        QTest::newRow("K1 656 bytes") << K1 << k1CycloBlock({one}).left(656) << 1;
        QTest::newRow("K1 first record erased") << K1 << k1CycloBlock({erasedRecord(), one}) << 0;
        QTest::newRow("K1 averaging count 0 ends") << K1 << k1CycloBlock({one, record(60, 1, 0, 5), one}) << 1;
        // With all sixteen slots in use there is no end marker in the table, so parsing must stop
        // by the number of records.
        QTest::newRow("K1 sixteen records")
            << K1
            << k1CycloBlock(QList<QByteArray>() << one << one << one << one << one << one << one << one << one << one
                                                << one << one << one << one << one << one)
            << 16;
        QTest::newRow("K2 127 bytes") << K2 << k2CycloBlock({one}).left(127) << 0;
        QTest::newRow("K2 128 bytes") << K2 << k2CycloBlock({one}).left(128) << 1;
        QTest::newRow("K2 first record erased") << K2 << k2CycloBlock({erasedRecord(), one}) << 0;
        QTest::newRow("K2 averaging count 0 goes on") << K2 << k2CycloBlock({one, record(60, 0xFF, 0, 5), one}) << 3;
        // Not the end marker: only duration, count and interval all erased are.
        QTest::newRow("K2 erased duration only") << K2 << k2CycloBlock({record(0xFFFFFFFF, 0xFF, 1, 5)}) << 1;
    }

    void parsingEnds()
    {
        QFETCH(Model, model);
        QFETCH(QByteArray, block);
        QFETCH(int, steps);
        // The target starts with one step of its own, so the rows that expect 0 also prove that
        // parsing empties it, even when the block is too short to read.
        Cyclogramma parsed = program({step(1, 1, 1, 1)});
        if (model == K1)
            Version_1::cyclo_parsing(parsed, block);
        else
            Version_6::cyclo_parsing(parsed, block);
        QCOMPARE(parsed.size(), steps);
    }

    // The stored interval is 40000, which a signed 16-bit read would turn negative. Mode 0 ignores
    // it and gives 1. An unknown mode still yields a step with its duration, but its three
    // parameters read 0.
    void k1ParsingModes_data()
    {
        QTest::addColumn<quint8>("mode");
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("continuous");
        QTest::newRow("off") << quint8(0) << 0 << 1 << 0;
        QTest::newRow("on") << quint8(1) << 1 << 40000 << 0;
        QTest::newRow("continuous") << quint8(2) << 1 << 40000 << 1;
        QTest::newRow("unknown mode") << quint8(7) << 0 << 0 << 0;
    }

    void k1ParsingModes()
    {
        QFETCH(quint8, mode);
        Cyclogramma parsed;
        Version_1::cyclo_parsing(parsed, k1CycloBlock({record(90, mode, 3, 40000)}));
        QCOMPARE(parsed.size(), 1);
        QCOMPARE(parsed.at(0).interval.value(), quint32(90));
        QTEST(param(parsed, 0, ParamOnOff), "on");
        QTEST(param(parsed, 0, ParamInterval), "interval");
        QTEST(param(parsed, 0, ParamContinuous), "continuous");
        // Parsing logs one line, which begins with the function's full signature and contains the
        // whole block in hex. The signature is spelled out below, so a log text that follows the
        // function's name or parameters must be matched here when these change.
        QCOMPARE(logLines.size(), 1);
        QVERIFY(logLines.first().startsWith(
            QStringLiteral("static void Version_1::cyclo_parsing(Cyclogramma&, const QByteArray&)")));
        QVERIFY(logLines.first().contains(QString::fromLatin1(k1CycloBlock({record(90, mode, 3, 40000)}).toHex())));
    }

    // A count above 1 makes the step continuous and supplies the interval: count 25 with value 1
    // reads as 25. With count 0 or 1 the value is the interval. A value of 0 switches sampling off
    // in either case and sets the interval to 1, so a count of 25 is not kept there.
    void k2ParsingRules_data()
    {
        QTest::addColumn<quint8>("count");
        QTest::addColumn<quint16>("value");
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("continuous");
        QTest::newRow("off") << quint8(1) << quint16(0) << 0 << 1 << 0;
        QTest::newRow("on") << quint8(1) << quint16(600) << 1 << 600 << 0;
        QTest::newRow("count 0 is not continuous") << quint8(0) << quint16(600) << 1 << 600 << 0;
        QTest::newRow("continuous") << quint8(25) << quint16(1) << 1 << 25 << 1;
        QTest::newRow("continuous, sampling off") << quint8(25) << quint16(0) << 0 << 1 << 1;
    }

    void k2ParsingRules()
    {
        QFETCH(quint8, count);
        QFETCH(quint16, value);
        Cyclogramma parsed;
        Version_6::cyclo_parsing(parsed, k2CycloBlock({record(90, 0xFF, count, value)}));
        QCOMPARE(parsed.size(), 1);
        QTEST(param(parsed, 0, ParamOnOff), "on");
        QTEST(param(parsed, 0, ParamInterval), "interval");
        QTEST(param(parsed, 0, ParamContinuous), "continuous");
    }

    // Flash is a whole percentage, rounded down, and power is the draw summed over the program's
    // time. Per hour K1 uses 5.0 while measuring and 0.5 while idle; K2 uses 5.6 and 1.0.
    void estimates_data()
    {
        QTest::addColumn<Cyclogramma>("cyclogram");
        QTest::addColumn<int>("k1Flash");
        QTest::addColumn<int>("k2Flash");
        QTest::addColumn<double>("k1Power");
        QTest::addColumn<double>("k2Power");

        QTest::newRow("empty") << Cyclogramma() << 0 << 0 << 0.0 << 0.0;
        // 86400 samples at 30 to a page fill 2880 pages. That is 288000 / 0x3FFFC = 1 percent for
        // K1 and 288000 / 0xFE00 = 4 percent for K2. Power is 24 * 5.0 = 120 and 24 * 5.6 = 134.4.
        QTest::newRow("a day at one second") << program({step(86400, 1, 1, 0)}) << 1 << 4 << 120.0 << 134.4;
        QTest::newRow("an hour off") << program({step(3600, 0, 1, 0)}) << 0 << 0 << 0.5 << 1.0;
        // 360 samples, each 9 idle seconds and one measuring second.
        QTest::newRow("an hour every 10 s") << program({step(3600, 1, 10, 0)}) << 0 << 0 << 0.95 << 1.46;
        // A continuous step measures without idle seconds, so the whole hour costs the full rate
        // whatever its interval is.
        QTest::newRow("an hour continuous") << program({step(3600, 1, 10, 1)}) << 0 << 0 << 5.0 << 5.6;
        QTest::newRow("interval 0 counts as 1") << program({step(86400, 1, 0, 0)}) << 1 << 4 << 120.0 << 134.4;
        // A step that fills less than a page counts no page.
        QTest::newRow("partial pages truncate")
            << program({step(29, 1, 1, 0), step(29, 1, 1, 0)}) << 0 << 0 << 58 * 5.0 / 3600 << 58 * 5.6 / 3600;
        Cyclogramma longest;
        for (int i = 0; i < 16; ++i)
            longest.append(step(0xFFFFFFFF, 1, 1, 0));
        // 16 * (4294967295 / 30) pages = 2290649216; times 100 needs 64 bits.
        QTest::newRow("sixteen longest steps")
            << longest << 873826 << 3522775 << 16 * 4294967295.0 * 5 / 3600 << 16 * 4294967295.0 * 5.6 / 3600;
    }

    void estimates()
    {
        QFETCH(Cyclogramma, cyclogram);
        QTEST(Version_1::flash_usage(cyclogram), "k1Flash");
        QTEST(Version_6::flash_usage(cyclogram), "k2Flash");
        QFETCH(double, k1Power);
        QFETCH(double, k2Power);
        // qFuzzyCompare does not work when one value is 0, as in the row for the empty program.
        // Adding 1 to both sides avoids that.
        QVERIFY(qFuzzyCompare(1.0 + Version_1::power_usage(cyclogram), 1.0 + k1Power));
        QVERIFY(qFuzzyCompare(1.0 + Version_6::power_usage(cyclogram), 1.0 + k2Power));
    }

    // A page stores its first and last time, and the samples between get a whole-second spacing:
    // with span = last - first it is (round(span / (count - 1)) + span) / count, cut to an
    // integer. For 1000 to 1290 with 30 samples this is (10 + 290) / 30 = 10.
    void pageTimes_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<quint32>("firstTime");
        QTest::addColumn<quint32>("lastTime");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<double>>("times");

        QVector<double> tenSeconds;
        for (int i = 0; i < 30; ++i)
            tenSeconds.append(1000 + 10 * i);
        QTest::newRow("K1 t0 1000, t1 1290, 30 samples") << K1 << 1000u << 1290u << 30 << tenSeconds;
        // One sample leaves no gap to divide by, so it takes the first time and the last time is
        // ignored.
        QTest::newRow("K1 one sample") << K1 << 5000u << 9999u << 1 << QVector<double>{5000};
        QTest::newRow("K1 no sample") << K1 << 5000u << 9999u << 0 << QVector<double>();
        // (round(10 / 3) + 10) / 4 = 3
        QTest::newRow("K1 uneven span") << K1 << 100u << 110u << 4 << QVector<double>{100, 103, 106, 109};
        // round(5 / 2) = 3 (half away from zero); (3 + 5) / 3 = 2
        QTest::newRow("K1 half rounds up") << K1 << 0u << 5u << 3 << QVector<double>{0, 2, 4};
        // The span is signed: (-1 + -1) / 2 = -1, so the times run backwards. Unsigned arithmetic
        // would give a huge step instead.
        QTest::newRow("K1 last time before first") << K1 << 10u << 9u << 2 << QVector<double>{10, 9};
        QTest::newRow("K2 from 2009 local time") << K2 << 0u << 60u << 2 << QVector<double>{K2Epoch, K2Epoch + 60};
    }

    void pageTimes()
    {
        QFETCH(Model, model);
        QFETCH(quint32, firstTime);
        QFETCH(quint32, lastTime);
        QFETCH(int, count);
        QFETCH(QVector<double>, times);
        const QString path = writeDataFile(
            model, cycloBlock(model, {}), identityCalibration(), {page(firstTime, lastTime, 0, 3300, samples(count))});
        auto version = makeVersion(model);
        QVERIFY(version->openFile(path));
        QCOMPARE(version->pageCount(), quint64(1));
        parseAll(*version);
        QCOMPARE(values(version->timeChannel()), times);
        QCOMPARE(version->sampleCount(), count);
        // A page with no samples is still a valid page and must not count as skipped.
        QCOMPARE(version->skippedPages(), quint64(0));
    }

    // Step number and battery are stored once per page but repeated for each of its samples, so
    // the channels stay equal in length: a page of two samples and a page of one give 4, 4, 9.
    // Minimum and maximum must cover both pages.
    void pageChannels()
    {
        const QString path =
            writeDataFile(K1,
                          cycloBlock(K1, {}),
                          identityCalibration(),
                          {page(100, 101, 4, 3321, {{11, 21}, {12, 22}}), page(200, 200, 9, 3100, {{13, 23}})});
        Version_1 version;
        QVERIFY(version.openFile(path));
        parseAll(version);
        QCOMPARE(values(version.timeChannel()), QVector<double>({100, 101, 200}));
        QCOMPARE(values(version.temperatureSignal()), QVector<double>({11, 12, 13}));
        QCOMPARE(values(version.pressureSignal()), QVector<double>({21, 22, 23}));
        QCOMPARE(values(version.cycloItemChannel()), QVector<double>({4, 4, 9}));
        QCOMPARE(values(version.batteryChannel()), QVector<double>({3321, 3321, 3100}));
        QCOMPARE(version.temperatureSignal()->maximum, 13.0);
        QCOMPARE(version.batteryChannel()->minimum, 3100.0);
    }

    // Damage comes in three forms: a changed checksum byte, a changed sample byte that the
    // checksum no longer matches, and a stored sample count above the 30 that a page can hold.
    void damagedPagesSkipped_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<QByteArray>("damaged");

        for (Model model : {K1, K2}) {
            const char* name = model == K1 ? "K1" : "K2";
            QByteArray badCrc = page(500, 520, 0, 1, samples(3));
            badCrc[254] = char(badCrc.at(254) ^ 0x01);
            QTest::addRow("%s bad checksum", name) << model << badCrc;
            QByteArray badByte = page(500, 520, 0, 1, samples(3));
            badByte[100] = char(badByte.at(100) ^ 0x40);
            QTest::addRow("%s changed sample byte", name) << model << badByte;
            QTest::addRow("%s 31 samples", name) << model << page(500, 520, 0, 1, samples(30), 31);
            QTest::addRow("%s 255 samples", name) << model << page(500, 520, 0, 1, samples(30), 255);
            QTest::addRow("%s erased flash", name) << model << QByteArray(256, char(0xFF));
        }
    }

    void damagedPagesSkipped()
    {
        QFETCH(Model, model);
        QFETCH(QByteArray, damaged);
        // The damaged page sits between two good ones, so the test also shows that reading resumes
        // at the next page and adds no samples for the lost one.
        const QList<QByteArray> pages{page(100, 102, 0, 1, samples(3)), damaged, page(900, 901, 0, 1, samples(2))};
        const QString path = writeDataFile(model, cycloBlock(model, {}), identityCalibration(), pages);
        auto version = makeVersion(model);
        QVERIFY(version->openFile(path));
        QCOMPARE(version->pageCount(), quint64(3));
        parseAll(*version);
        const double base = timeBase(model);
        QCOMPARE(values(version->timeChannel()),
                 QVector<double>({base + 100, base + 101, base + 102, base + 900, base + 901}));
        QCOMPARE(version->skippedPages(), quint64(1));
        QCOMPARE(logLines.filter(QStringLiteral("pages skipped")).size(), 1);
    }

    // The pages of one call are split over the cores; the pieces must join
    // to what decoding page by page gives, across pages that are not full,
    // damaged or erased, and where a whole piece holds no sample.
    void parsingInOneCallMatchesPageByPage_data()
    {
        QTest::addColumn<int>("erasedFrom");
        QTest::addColumn<int>("expectedSamples");
        // 480 full pages and 120 of 7 samples, less the damaged and the erased one.
        QTest::newRow("mixed pages") << 600 << 480 * 30 + 120 * 7 - 2 * 30;
        // Of pages 0 to 299, 60 have 7 samples and 240 are full. Page 250 is damaged and takes
        // away 30, which leaves 7200 + 420 - 30 = 7590. Page 333 lies in the erased half, so it is
        // not subtracted again.
        QTest::newRow("second half erased") << 300 << 240 * 30 + 60 * 7 - 30;
    }

    void parsingInOneCallMatchesPageByPage()
    {
        QFETCH(int, erasedFrom);
        QFETCH(int, expectedSamples);
        QList<QByteArray> pages;
        for (int p = 0; p < 600; ++p) {
            // Times, step numbers, battery values and counts all depend on the page number, so
            // pieces joined in the wrong order or at the wrong offset would give different
            // channels.
            QByteArray bytes = page(quint32(100 * p),
                                    quint32(100 * p + 29),
                                    quint8(p % 3),
                                    quint16(3000 + p),
                                    samples(p % 5 == 2 ? 7 : 30, 500 + quint32(p), 900000 - quint32(p)));
            // One bit is flipped after the page was built, so its checksum no longer fits. Page
            // 250 is a full one, since 250 % 5 is 0.
            if (p == 250)
                bytes[20] = char(bytes.at(20) ^ 0x04);
            if (p == 333 || p >= erasedFrom)
                bytes = QByteArray(256, char(0xFF));
            pages << bytes;
        }
        const QString path = writeDataFile(K1, cycloBlock(K1, {}), identityCalibration(), pages);
        Version_1 byPage;
        Version_1 atOnce;
        QVERIFY(byPage.openFile(path));
        QVERIFY(atOnce.openFile(path));
        parseAll(byPage);
        atOnce.parsePages(atOnce.pageCount());
        QCOMPARE(atOnce.position(), quint64(600));
        QCOMPARE(atOnce.sampleCount(), byPage.sampleCount());
        QCOMPARE(atOnce.sampleCount(), expectedSamples);
        QCOMPARE(atOnce.skippedPages(), byPage.skippedPages());
        QCOMPARE(atOnce.erasedPages(), byPage.erasedPages());
        // Just the 30 samples of damaged page 250 count as missing. Erased pages add nothing here,
        // which is why both rows expect the same number.
        QCOMPARE(atOnce.missingSamples(), quint64(30));
        const QList<QPair<const LogChannel*, const LogChannel*>> channels{
            {atOnce.timeChannel(), byPage.timeChannel()},
            {atOnce.temperatureSignal(), byPage.temperatureSignal()},
            {atOnce.pressureSignal(), byPage.pressureSignal()},
            {atOnce.cycloItemChannel(), byPage.cycloItemChannel()},
            {atOnce.batteryChannel(), byPage.batteryChannel()}};
        // Each piece sees only its own samples, so the extremes have to be merged when the pieces
        // are joined. Checking them against the finished values would reveal one that was left
        // out.
        for (const auto& pair : channels) {
            QCOMPARE(values(pair.first), values(pair.second));
            const QVector<double> all = values(pair.first);
            QCOMPARE(pair.first->minimum, *std::min_element(all.cbegin(), all.cend()));
            QCOMPARE(pair.first->maximum, *std::max_element(all.cbegin(), all.cend()));
        }
        // Pages 0 and 1 give 60 samples and page 2 gives 7, so index 67 is the first sample of
        // page 3, which starts at 3 * 100 = 300.
        QCOMPARE(values(atOnce.timeChannel()).at(30 * 2 + 7), 300.0);

        convertAll(atOnce);
        const QVector<double> temperatures = values(atOnce.temperature());
        // With the identity calibration and an empty program, which averages over 1, the converted
        // temperature must equal the raw signal.
        QCOMPARE(temperatures, values(atOnce.temperatureSignal()));
        QCOMPARE(atOnce.temperature()->minimum, *std::min_element(temperatures.cbegin(), temperatures.cend()));
        QCOMPARE(atOnce.temperature()->maximum, *std::max_element(temperatures.cbegin(), temperatures.cend()));
    }

    // A K2 dump must hold exactly 0xFE00 pages; with one page less it is refused.
    void dumpRecordingEndsAtTheFirstErasedPage_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("opens");
        QTest::newRow("K2 whole memory") << K2 << 0xFE00 << true;
        QTest::newRow("K2 one page short") << K2 << 0xFE00 - 1 << false;
        // The first model's dumps are data files: no container of its own.
        QTest::newRow("K1 container") << K1 << 0x3FFFC << false;
    }

    // Pages 0 and 1 are written, page 2 is erased and page 3 is written again. The recording ends
    // at page 2, so the count is 2, and what follows is neither parsed nor reported as skipped.
    void dumpRecordingEndsAtTheFirstErasedPage()
    {
        QFETCH(Model, model);
        QFETCH(int, pages);
        QFETCH(bool, opens);
        QByteArray memory(pages * 256, char(0xFF));
        memory.replace(0, 256, page(10, 11, 0, 1, samples(2)));
        memory.replace(256, 256, page(20, 20, 0, 1, samples(1)));
        // Past the first erased page: not part of the recording.
        memory.replace(3 * 256, 256, page(40, 40, 0, 1, samples(1)));
        const QString path = m_dir.filePath(QStringLiteral("dump.kdt"));
        // A 0 in the first field marks the file as a dump of the whole memory rather than a data
        // file of one model.
        QVERIFY(writeFile(path, dataFile(0, 0, payload(cycloBlock(model, {}), identityCalibration(), {memory}))));
        auto version = makeVersion(model);
        QCOMPARE(version->openFile(path), opens);
        parseAll(*version);
        if (!opens) {
            QCOMPARE(version->sampleCount(), 0);
            return;
        }
        QCOMPARE(version->pageCount(), quint64(2));
        const double base = timeBase(model);
        QCOMPARE(values(version->timeChannel()), QVector<double>({base + 10, base + 11, base + 20}));
        QCOMPARE(version->skippedPages(), quint64(0));
    }

    void averagingTable_data()
    {
        QTest::addColumn<Model>("model");
        QTest::newRow("K1") << K1;
        QTest::newRow("K2") << K2;
    }

    // Stored counts are sums over the step's averaging count, so parsing divides them: step 0
    // gives 800 / 4 = 200 and 1600 / 4 = 400. Steps without a usable count divide by 1: a stored
    // 0, a step behind the end marker, and step 200, which lies beyond the sixteen records and
    // must not be looked up in the table.
    void averagingTable()
    {
        QFETCH(Model, model);
        const quint8 mode = model == K1 ? 1 : 0xFF;
        // Step 0 sums 4 measurements, step 1 stores 0 (counts as 1), step 2
        // is the end marker, so step 3 is not in the program.
        const QByteArray cyclo =
            cycloBlock(model, {record(60, mode, 4, 1), record(60, mode, 0, 1), erasedRecord(), record(60, mode, 8, 1)});
        QList<QByteArray> pages;
        for (quint8 s : {0, 1, 3, 200})
            pages << page(10 * s, 10 * s, s, 1, {{800, 1600}});
        auto version = makeVersion(model);
        QVERIFY(version->openFile(writeDataFile(model, cyclo, identityCalibration(), pages)));
        parseAll(*version);
        QCOMPARE(values(version->temperatureSignal()), QVector<double>({200, 800, 800, 800}));
        QCOMPARE(values(version->pressureSignal()), QVector<double>({400, 1600, 1600, 1600}));
    }

    // 10 / 3 must stay a fraction. Integer division would give 3, and a signal kept in an integer
    // type would lose the rest.
    void averagingKeepsFraction()
    {
        const QByteArray cyclo = cycloBlock(K1, {record(60, 2, 3, 3)});
        Version_1 version;
        QVERIFY(version.openFile(writeDataFile(K1, cyclo, identityCalibration(), {page(0, 0, 0, 1, {{10, 20}})})));
        parseAll(version);
        QCOMPARE(values(version.temperatureSignal()), QVector<double>({10.0 / 3}));
        QCOMPARE(values(version.pressureSignal()), QVector<double>({20.0 / 3}));
    }

    // Counts, step and battery are stored in their own widths: the widest
    // values of each must come back whole, in a data file of either model.
    void widestValuesReadBackWhole_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<quint8>("step");
        QTest::addColumn<quint16>("battery");
        QTest::addColumn<quint32>("temperature");
        QTest::addColumn<quint32>("pressure");
        QTest::newRow("K1 highest") << K1 << quint8(255) << quint16(65535) << quint32(0xFFFFFFFF)
                                    << quint32(0xFFFFFFFE);
        // Here the top bit of each field is set with little else, so a field read as signed would
        // come back negative.
        QTest::newRow("K1 above 31 bits")
            << K1 << quint8(128) << quint16(32768) << quint32(0x80000000) << quint32(0x80000001);
        QTest::newRow("K1 zero") << K1 << quint8(0) << quint16(0) << quint32(0) << quint32(0);
        QTest::newRow("K2 highest") << K2 << quint8(255) << quint16(65535) << quint32(0xFFFFFFFF)
                                    << quint32(0xFFFFFFFE);
    }

    void widestValuesReadBackWhole()
    {
        QFETCH(Model, model);
        // Inside this test the name step means the fetched number and hides the helper function
        // step().
        QFETCH(quint8, step);
        QFETCH(quint16, battery);
        QFETCH(quint32, temperature);
        QFETCH(quint32, pressure);
        const QString path = writeDataFile(model,
                                           cycloBlock(model, {}),
                                           identityCalibration(),
                                           {page(0, 1, step, battery, {{temperature, pressure}, {1, 2}})});
        auto version = makeVersion(model);
        QVERIFY(version->openFile(path));
        parseAll(*version);
        QCOMPARE(values(version->cycloItemChannel()), QVector<double>({double(step), double(step)}));
        QCOMPARE(values(version->batteryChannel()), QVector<double>({double(battery), double(battery)}));
        QCOMPARE(values(version->temperatureSignal()), QVector<double>({double(temperature), 1}));
        QCOMPARE(values(version->pressureSignal()), QVector<double>({double(pressure), 2}));
        QCOMPARE(version->temperatureSignal()->maximum, qMax(double(temperature), 1.0));
        QCOMPARE(version->batteryChannel()->minimum, double(battery));
    }

    // This constant divided by a stored pressure count gives a frequency, from which 48000 is then
    // subtracted. The two models differ in both the first and the last factor.
    void conversion_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<double>("ticksHz");
        QTest::newRow("K1") << K1 << 32768.0 * 4 * 50000000;
        QTest::newRow("K2") << K2 << 8192.0 * 4 * 25000000;
    }

    // Temperature is 2 * count - 5, so 10, 20 and 30 give 15, 35 and 55. Pressure is frequency +
    // 0.5 * temperature count, using the raw count and not the converted value. For K1 the first
    // sample is 6.5536e12 / 131072000 - 48000 + 5 = 2005; for K2 it is 6250 - 48000 + 5 = -41745.
    void conversion()
    {
        QFETCH(Model, model);
        QFETCH(double, ticksHz);
        const QByteArray cal = calibrationSection(
            calibration(1600000000, {{0, 1, {{2.0, {1}}, {-5.0, {0}}}}, {1, 2, {{1.0, {0, 1}}, {0.5, {1, 0}}}}}));
        // The second sample has a pressure count of 0, which cannot be divided by. Its frequency
        // is taken as 0, so only 0.5 * 20 = 10 remains.
        const QString path =
            writeDataFile(model,
                          cycloBlock(model, {}),
                          cal,
                          {page(0, 1, 0, 1, {{10, 131072000}, {20, 0}}), page(2, 2, 0, 1, {{30, 16384000}})});
        auto version = makeVersion(model);
        QVERIFY(version->openFile(path));
        QVERIFY(version->hasCalibration());
        parseAll(*version);
        convertAll(*version);
        // After conversion both numbers count samples: the file has two pages but three samples.
        QCOMPARE(version->position(), quint64(3));
        QCOMPARE(version->pageCount(), quint64(3));

        const LogChannel* temperature = version->temperature();
        const LogChannel* pressure = version->pressure();
        QVERIFY(temperature && pressure);
        QCOMPARE(temperature->values.toDoubles(), QVector<double>({15.0, 35.0, 55.0}));
        const QVector<double> pressures{ticksHz / 131072000 - 48000 + 5.0, 10.0, ticksHz / 16384000 - 48000 + 15.0};
        QCOMPARE(pressure->values.toDoubles(), pressures);
        QCOMPARE(temperature->maximum, 55.0);
        QCOMPARE(temperature->minimum, 15.0);
        QCOMPARE(pressure->minimum, *std::min_element(pressures.cbegin(), pressures.cend()));
        QCOMPARE(pressure->maximum, *std::max_element(pressures.cbegin(), pressures.cend()));
        QVERIFY(temperature->visible && pressure->visible);
        QCOMPARE(temperature->precision, 5);
        QCOMPARE(pressure->precision, 3);
        QCOMPARE(temperature->unit, QStringLiteral("C"));
        QCOMPARE(pressure->unit, QStringLiteral("MPa"));
    }

    // A caller may stop converting part way: what it did not reach reads 0,
    // whether it finishes the results or only takes the channels.
    void conversionStoppedPartWay_data()
    {
        QTest::addColumn<bool>("finishFirst");
        QTest::newRow("finished") << true;
        QTest::newRow("only taken") << false;
    }

    void conversionStoppedPartWay()
    {
        QFETCH(bool, finishFirst);
        const QByteArray cal = calibrationSection(
            calibration(1600000000, {{0, 1, {{2.0, {1}}, {-5.0, {0}}}}, {1, 2, {{1.0, {0, 1}}, {0.5, {1, 0}}}}}));
        Version_1 version;
        QVERIFY(version.openFile(writeDataFile(
            K1, cycloBlock(K1, {}), cal, {page(0, 2, 0, 1, {{10, 131072000}, {20, 131072000}, {30, 131072000}})})));
        parseAll(version);
        {
            // Memory freed just before is where the result channels are
            // likely to land: unset values would read as these.
            QVector<double> dirt(3, 99.0);
            QVector<double> moreDirt(3, 99.0);
        }
        version.createResultChannels();
        version.convertSample();
        // The single page had already moved the position to 1, so reading 1 here also shows that
        // conversion began again at 0.
        QCOMPARE(version.position(), quint64(1));
        if (finishFirst)
            version.finishResults();
        // Ownership passes to the caller, hence the qDeleteAll at the end. The five signal
        // channels come first, then temperature at index 5 and pressure at index 6.
        const QList<LogChannel*> channels = version.takeChannels();
        QCOMPARE(channels.size(), 7);
        const LogChannel* temperature = channels.at(5);
        QCOMPARE(temperature->values.toDoubles(), QVector<double>({15.0, 0.0, 0.0}));
        // The minimum takes in the samples that were not reached, which read 0, although the one
        // converted value is 15.
        QCOMPARE(temperature->minimum, 0.0);
        QCOMPARE(temperature->maximum, 15.0);
        QCOMPARE(channels.at(6)->values.toDoubles().mid(1), QVector<double>({0.0, 0.0}));
        qDeleteAll(channels);
    }

    // hasCalibration() needs both polynomials, so temperature alone does not count. K2 can be
    // converted all the same: a missing polynomial gives 0, and the one present is used, 3 * 10 =
    // 30 and 3 * 20 = 60.
    void calibrations_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<QVector<double>>("temperatures");
        QTest::addColumn<QVector<double>>("pressures");

        const QByteArray erased(256, char(0xFF));
        const QByteArray temperatureOnly = calibrationSection(calibration(1, {{0, 1, {{3.0, {1}}}}}));
        QTest::newRow("K1 erased calibration") << K1 << erased << false << QVector<double>() << QVector<double>();
        QTest::newRow("K1 temperature only")
            << K1 << temperatureOnly << false << QVector<double>() << QVector<double>();
        QTest::newRow("K2 erased calibration converts to 0")
            << K2 << erased << false << QVector<double>{0, 0} << QVector<double>{0, 0};
        QTest::newRow("K2 temperature only")
            << K2 << temperatureOnly << false << QVector<double>{30, 60} << QVector<double>{0, 0};
    }

    void calibrations()
    {
        QFETCH(Model, model);
        QFETCH(QByteArray, block);
        QFETCH(bool, calibrated);
        QFETCH(QVector<double>, temperatures);
        QFETCH(QVector<double>, pressures);
        auto version = makeVersion(model);
        QVERIFY(version->openFile(
            writeDataFile(model, cycloBlock(model, {}), block, {page(0, 1, 0, 1, {{10, 100}, {20, 200}})})));
        QCOMPARE(version->hasCalibration(), calibrated);
        parseAll(*version);
        QCOMPARE(version->sampleCount(), 2);
        // What the drivers do: Tuvo-K1 converts only with a calibration.
        if (model == K2 || version->hasCalibration())
            convertAll(*version);
        // Without conversion the result channels do not exist, and values() turns that into the
        // empty vectors that the K1 rows expect.
        QCOMPARE(values(version->temperature()), temperatures);
        QCOMPARE(values(version->pressure()), pressures);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray k1Payload = payload(cycloBlock(K1, {}), identityCalibration(), {page(0, 0, 0, 1, samples(1))});
        const QByteArray k2Payload = payload(cycloBlock(K2, {}), identityCalibration(), {page(0, 0, 0, 1, samples(1))});
        QTest::newRow("K2 file opened as K1") << K1 << dataFile(2, 2, k2Payload);
        QTest::newRow("K1 file opened as K2") << K2 << dataFile(3, 3, k1Payload);
        // Mark 0 announces a dump, but this payload has a single page where the whole memory is
        // required.
        QTest::newRow("K2 dump, format mark 0") << K2 << dataFile(0, 2, k2Payload);
        // One byte less than the two leading blocks: 1024 + 256 - 1 = 1279 here, and 256 + 256 - 1
        // = 511 for K2 in the next row.
        QTest::newRow("K1 payload shorter than the blocks") << K1 << dataFile(3, 3, k1Payload.left(1279));
        QTest::newRow("K2 payload shorter than the blocks") << K2 << dataFile(2, 2, k2Payload.left(511));
        // The file still states the full payload size, but the last 10 bytes of the compressed
        // stream are cut off.
        QTest::newRow("K1 truncated stream")
            << K1 << dataFile(3, quint32(k1Payload.size()), 3, deflate(k1Payload).chopped(10));
        QTest::newRow("K1 empty file") << K1 << QByteArray();
    }

    // A refused file must leave a usable object: there are no pages, parsing has nothing to do,
    // and the five signal channels exist but are empty. No result channels are expected, as
    // nothing was converted.
    void refusedFiles()
    {
        QFETCH(Model, model);
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("refused.kdt"));
        QVERIFY(writeFile(path, bytes));
        auto version = makeVersion(model);
        QVERIFY(!version->openFile(path));
        QCOMPARE(version->pageCount(), quint64(0));
        parseAll(*version);
        QVERIFY(version->timeChannel());
        QCOMPARE(version->sampleCount(), 0);
        const QList<LogChannel*> channels = version->takeChannels();
        QCOMPARE(channels.size(), 5);
        for (LogChannel* channel : channels) {
            QVERIFY(channel->values.isEmpty());
            delete channel;
        }
    }

    void blocksWithoutPagesAndPartialPage_data()
    {
        QTest::addColumn<int>("extraBytes");
        QTest::addColumn<quint64>("pages");
        QTest::newRow("blocks only") << 0 << quint64(0);
        QTest::newRow("one page and a half") << 256 + 128 << quint64(1);
    }

    void blocksWithoutPagesAndPartialPage()
    {
        QFETCH(int, extraBytes);
        QFETCH(quint64, pages);
        QByteArray bytes = payload(cycloBlock(K1, {}), identityCalibration(), {page(7, 7, 0, 1, samples(1))});
        bytes.append(QByteArray(256, char(0x55)));
        // The payload was built with a second page of filler. The cut keeps either just the 1280
        // bytes of blocks, or one page and 128 bytes of the filler, which is too short to count as
        // a page.
        bytes.truncate(1280 + extraBytes);
        const QString path = m_dir.filePath(QStringLiteral("partial.kdt"));
        QVERIFY(writeFile(path, dataFile(3, 3, bytes)));
        Version_1 version;
        QVERIFY(version.openFile(path));
        QCOMPARE(version.pageCount(), pages);
        parseAll(version);
        // The page holds a single sample, so the number of samples equals the number of pages in
        // both rows.
        QCOMPARE(quint64(version.sampleCount()), pages);
    }

    void takeChannelsInLogOrder_data()
    {
        QTest::addColumn<bool>("convert");
        QTest::newRow("with results") << true;
        QTest::newRow("signals only") << false;
    }

    // Each channel is described as name/unit, with a star if it is visible, so one comparison
    // covers order, names, units and visibility. The signals are hidden and the results shown.
    void takeChannelsInLogOrder()
    {
        QFETCH(bool, convert);
        Version_1 version;
        QVERIFY(version.openFile(
            writeDataFile(K1, cycloBlock(K1, {}), identityCalibration(), {page(0, 1, 0, 1, samples(2))})));
        parseAll(version);
        if (convert)
            convertAll(version);
        const QList<LogChannel*> channels = version.takeChannels();
        QStringList described;
        for (LogChannel* channel : channels) {
            QCOMPARE(channel->values.size(), 2);
            described << channel->name + QLatin1Char('/') + channel->unit + (channel->visible ? "*" : "");
            delete channel;
        }
        QStringList expected{"Time/sec", "Temperature/signal", "Pressure/signal", "CycloItem/signal", "Battary/signal"};
        if (convert)
            expected << "Temperature/C*"
                     << "Pressure/MPa*";
        QCOMPARE(described, expected);

        // Once the channels are handed over, the object behaves as if no file were open. The two
        // calls at the end have no check of their own: they must simply return without touching
        // channels that are already deleted.
        QVERIFY(!version.timeChannel());
        QVERIFY(!version.temperature());
        QCOMPARE(version.pageCount(), quint64(0));
        QVERIFY(version.takeChannels().isEmpty());
        version.parsePage();
        version.convertSample();
    }

    // The second file has an erased calibration and another start time, so a calibration, result
    // or sample left over from the first would show. Both files are written before either is
    // opened, which is why they need different names.
    void reopeningStartsAfresh()
    {
        Version_1 version;
        const QString first = writeDataFile(
            K1, cycloBlock(K1, {}), identityCalibration(), {page(0, 1, 0, 1, samples(2))}, QStringLiteral("first.kdt"));
        const QString second = writeDataFile(K1,
                                             cycloBlock(K1, {}),
                                             QByteArray(256, char(0xFF)),
                                             {page(50, 50, 0, 1, samples(1))},
                                             QStringLiteral("second.kdt"));
        QVERIFY(version.openFile(first));
        parseAll(version);
        convertAll(version);
        QVERIFY(version.openFile(second));
        QVERIFY(!version.hasCalibration());
        QVERIFY(!version.temperature());
        parseAll(version);
        QCOMPARE(values(version.timeChannel()), QVector<double>({50}));
    }

private:
    // Files with the default name overwrite one another, which suits tests that use one file at a
    // time. If writing fails the path is empty, so callers need to check the result of openFile().
    QString writeDataFile(Model model, const QByteArray& cyclo, const QByteArray& calibrationBlock,
                          const QList<QByteArray>& pages, const QString& name = QStringLiteral("data.kdt"))
    {
        const QString path = m_dir.filePath(name);
        const qint32 type = fileType(model);
        if (!writeFile(path, dataFile(type, type, payload(cyclo, calibrationBlock, pages))))
            return QString();
        return path;
    }

    // Shared by the tests for the whole run. The directory and its files are removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

// Creates a main() with a QCoreApplication, so the tests need no display. The moc include after it
// is required because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestVersions)
#include "tst_versions.moc"
