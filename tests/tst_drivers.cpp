/*
 * Tests two gauge driver plugins, directly and through the ToolManager that loads them, without a
 * real gauge. The GaugeBytes helpers build kdt files in memory, fixture() writes them to a
 * temporary directory, and the tests compare what logOpen(), fileInfo() or canOpen() report with
 * the numbers put in. One ToolManager is shared by the tests: initTestCase() must create it first,
 * and driver() looks up a single plugin in it by name. The remaining tests cover plugin metadata,
 * the rules for editing a measuring program, and the search for a gauge on a port.
 */
#include "export/ExportFormat.h"
#include "gauges/ToolManager.h"
#include "model/IDriver.h"
#include "model/IDriverExtension.h"
#include "tests/GaugeBytes.h"

#include <QDir>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

using namespace GaugeBytes;

namespace {

// Temperature = count / 100; pressure = 0.001 * frequency + 0.5 * t.
QByteArray fullCalibration()
{
    // Each inner brace is a coefficient followed by one exponent per input. For pressure {0.001,
    // {0, 1}} takes the second input, frequency, to the power 1, and {0.5, {1, 0}} takes the
    // first. That first input is the raw temperature count, not degrees: count 1000 adds 500 to
    // the pressure.
    return calibration(1700000000, {{0, 1, {{0.01, {1}}}}, {1, 2, {{0.001, {0, 1}}, {0.5, {1, 0}}}}});
}

// Joins the sections in the order cyclo block, calibration, memory pages. The four samples and
// their times are the numbers that calibratedTuvoK1FileOpens() expects, so a change here must be
// carried over there.
QByteArray k1Payload(const QByteArray& calibrationBlock)
{
    const QByteArray cyclo = k1CycloBlock({record(3600, 1, 1, 10)});
    // Three samples from time 1000 to 1020, with a battery reading of 3300 for the page.
    QByteArray memory = page(1000, 1020, 0, 3300, {{1000, 131072000}, {1100, 131072000}, {1200, 131072000}});
    // A page of one sample begins and ends at the same time, 1030. Its different battery reading,
    // 3290, shows that the value in row 3 comes from this page and not from the first. The zero
    // pressure count exercises the zero frequency case.
    memory += page(1030, 1030, 0, 3290, {{1300, 0}});
    return cyclo + calibrationSection(calibrationBlock) + memory;
}

// Same order of sections as k1Payload(), with the other model's cyclo block and a single page of
// two samples. Tests that add pages append them to the end of this payload.
QByteArray k2Payload(const QByteArray& calibrationBlock)
{
    const QByteArray cyclo = k2CycloBlock({record(3600, 0xFF, 1, 10)});
    return cyclo + calibrationSection(calibrationBlock) + page(10, 20, 0, 3300, samples(2));
}

// What a Tuvo-K2 dump holds: the whole memory, erased after the recording.
QByteArray k2DumpPayload(const QByteArray& calibrationBlock)
{
    // Two pages with two and three samples, so a reader should find 2 pages and 5 rows before the
    // erased area begins.
    QByteArray payload = k2Payload(calibrationBlock) + page(30, 40, 0, 3300, samples(3));
    // The fill shrinks as the recording grows, which keeps the total at 512 + 65024 * 256 =
    // 16646656 bytes.
    payload.append(QByteArray(512 + 0xFE00 * 256 - payload.size(), char(0xFF)));
    return payload;
}

} // namespace

// Qt Test calls initTestCase() before the other slots and cleanupTestCase() after them. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestDrivers : public QObject
{
    Q_OBJECT

private:
    // Holds the fixtures, and is removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
    // Created in initTestCase() rather than in a constructor, so that a failure to load the
    // plugins is reported as a test failure.
    std::unique_ptr<ToolManager> m_tools;

    // Writes the bytes under the given name and returns the full path. Tables that pass the same
    // name for several rows put new bytes at the same path, so a path stands for the current row
    // only.
    QString fixture(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        // QVERIFY would not compile here, since on failure it returns without a value and this
        // method returns a string. qFatal ends the whole run instead.
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Compares with driverName(), such as "TuvoK1_V1", and not with the plugin's class name,
    // "TuvoK1_version_1". A name that matches no loaded driver gives null. The caller does not own
    // the result.
    IDriver* driver(const QString& name) const
    {
        for (const auto& entry : m_tools->loadedDrivers()) {
            if (m_tools->driver(entry.id)->driverName() == name)
                return m_tools->driver(entry.id).data();
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // PLUGIN_DIR must be defined by the build as a string literal, because QStringLiteral
        // accepts nothing else.
        m_tools = std::make_unique<ToolManager>(ToolManager::Options::filesOnly(QStringLiteral(PLUGIN_DIR)));
        // Later tests use the result of driver() for both names, so a missing plugin has to stop
        // the run here. A failure in initTestCase() keeps the test slots from running.
        QCOMPARE(m_tools->loadedDrivers().size(), 2);
    }

    void cleanupTestCase() { m_tools.reset(); }

    void pluginMetadata_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("descr");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("driverName");
        QTest::newRow("first") << "tuvok1/libtuvok1_version_1.so"
                               << "TuvoK1_version_1"
                               << "TuvoK1 version 1.0"
                               << "TuvoK1_version_1"
                               << "TuvoK1_V1";
        QTest::newRow("second") << "tuvok2/libTuvoK2_version_6_0.so"
                                << "TuvoK2_version_6_0"
                                << "TuvoK2 version 6.0"
                                << "TuvoK2_version_6_0"
                                << "TuvoK2_V6";
    }

    void pluginMetadata()
    {
        QFETCH(QString, file);
        // This loader only reads the JSON embedded in the library; metaData() does not need the
        // plugin to be loaded. The live object checked further down comes from the ToolManager
        // instead.
        QPluginLoader loader(QDir(QStringLiteral(PLUGIN_DIR)).filePath(file));
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("com.Corvane.Share.IDriver./1.0"));
        // QTEST compares with the named column of the current row, so these columns need no QFETCH
        // of their own.
        QTEST(meta.value(QStringLiteral("className")).toString(), "className");
        const QJsonObject user = meta.value(QStringLiteral("MetaData")).toObject();
        QTEST(user.value(QStringLiteral("Descr")).toString(), "descr");
        QTEST(user.value(QStringLiteral("Name")).toString(), "name");
        QCOMPARE(user.value(QStringLiteral("Version")).toString(), QStringLiteral("0.0.1"));

        QFETCH(QString, className);
        QFETCH(QString, driverName);
        IDriver* d = driver(driverName);
        QVERIFY(d);
        // inherits() compares the class name held by the meta-object, which ties the running
        // driver to the className in the library's metadata without including its header.
        QVERIFY(d->inherits(className.toLatin1().constData()));
        QCOMPARE(d->type(), 1);
        QCOMPARE(d->suffixes(), QStringList{QStringLiteral("kdt")});
        QVERIFY(!d->hasLanguage(QStringLiteral("ru")));
        QCOMPARE(d->translator(QStringLiteral("ru")), nullptr);
        // An empty language name still yields a translator, while "ru", which the driver says it
        // lacks, yields null.
        QVERIFY(d->translator(QString()) != nullptr);
    }

    // The two flags are the expected canOpen() answers of the K1 and K2 drivers. In no row are
    // both true, so a file is never claimed twice.
    void eachDriverOpensOnlyItsOwnFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("k1");
        QTest::addColumn<bool>("k2");
        QTest::newRow("tuvo-k1 data") << dataFile(3, 3, k1Payload(fullCalibration())) << true << false;
        QTest::newRow("tuvo-k2 data") << dataFile(2, 2, k2Payload(fullCalibration())) << false << true;
        // A dump container shorter than the Tuvo-K2's memory is that model's
        // dump cut short: its driver takes it, to say so.
        QTest::newRow("container of a few pages") << dataFile(0, 0, k2Payload(fullCalibration())) << false << true;
        QTest::newRow("tuvo-k2 dump") << dataFile(0, 0, k2DumpPayload(fullCalibration())) << false << true;
        // A K1 payload under the numbers 3 and 2: one fits the K1 row above and the other the K2
        // row. Agreement on one number is not enough, and both drivers must refuse.
        QTest::newRow("mark and type disagree") << dataFile(3, 2, k1Payload(fullCalibration())) << false << false;
        QTest::newRow("not a data file") << QByteArray("hello") << false << false;
    }

    void eachDriverOpensOnlyItsOwnFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString path = fixture(QStringLiteral("own.kdt"), bytes);
        QTEST(driver(QStringLiteral("TuvoK1_V1"))->canOpen(path), "k1");
        QTEST(driver(QStringLiteral("TuvoK2_V6"))->canOpen(path), "k2");
    }

    void calibratedTuvoK1FileOpens()
    {
        const QString path = fixture(QStringLiteral("k1.kdt"), dataFile(3, 3, k1Payload(fullCalibration())));
        // The spies must be attached before logOpen(), as they record only what is emitted after
        // they are created.
        QSignalSpy titles(m_tools.get(), &IToolManager::titleProgress);
        QSignalSpy values(m_tools.get(), &IToolManager::valueProgress);
        QSignalSpy closes(m_tools.get(), &IToolManager::closeProgress);
        const auto log = m_tools->logOpen(path);
        QVERIFY(log);
        QCOMPARE(log->deviceName(), QStringLiteral("Tuvo-K1"));
        // Five raw channels, 0 to 4, followed by the two calibrated ones, 5 and 6. value() takes
        // the channel first and the row second.
        QCOMPARE(log->count(), 7);
        QCOMPARE(log->size(), 4);
        const QStringList names{"Time", "Temperature", "Pressure", "CycloItem", "Battary", "Temperature", "Pressure"};
        const QStringList units{"sec", "signal", "signal", "signal", "signal", "C", "MPa"};
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(log->name(c), names.at(c));
            QCOMPARE(log->unit(c), units.at(c));
            // With a usable calibration only the converted channels are shown at first. The raw
            // Temperature and Pressure have the same names, so the unit and the index tell them
            // apart.
            QCOMPARE(log->isVisible(c), c >= 5);
        }
        QCOMPARE(log->value(0, 0), 1000.0);
        QCOMPARE(log->value(0, 2), 1020.0);
        QCOMPARE(log->value(0, 3), 1030.0);
        QCOMPARE(log->value(4, 3), 3290.0);
        // Count 131072000 is a pressure frequency of 50000 - 48000 Hz.
        QCOMPARE(log->value(5, 0), 10.0);
        // Frequency 2000 gives 2 and raw temperature count 1000 gives 500, so the pressure is 502.
        QCOMPARE(log->value(6, 0), 0.001 * 2000 + 0.5 * 1000);
        // A pressure count of 0 is a frequency of 0.
        QCOMPARE(log->value(6, 3), 0.5 * 1300);
        QCOMPARE(log->precision(5), 5);
        QCOMPARE(log->precision(6), 3);
        // The counts run from 1000 to 1300, and 0.01 of each gives 10 to 13.
        QCOMPARE(log->minimum(5), 10.0);
        QCOMPARE(log->maximum(5), 13.0);

        QStringList shown;
        for (const auto& t : titles)
            shown << t.first().toString();
        QCOMPARE(shown, QStringList({"Reading data from file", "Calibrating data"}));
        QVERIFY(!values.isEmpty());
        // Progress starts at 0 and stays below 100 in both phases. The end is signalled by
        // closeProgress, which must come once for the whole open and not once for each title.
        QCOMPARE(values.first().first().toUInt(), 0u);
        for (const auto& v : values)
            QVERIFY(v.first().toUInt() < 100);
        QCOMPARE(closes.size(), 1);

        const QVariantMap info = m_tools->fileInfo(path);
        QCOMPARE(info.value(QStringLiteral("model")).toString(), QStringLiteral("Tuvo-K1"));
        QCOMPARE(info.value(QStringLiteral("fileType")).toInt(), 3);
        QCOMPARE(info.value(QStringLiteral("pages")).toInt(), 2);
        QCOMPARE(info.value(QStringLiteral("calibrationDate")).toDateTime().toSecsSinceEpoch(), 1700000000);
    }

    // Plain info reads the header and the small sections: a stream cut
    // after them is seen only by an open of the whole file.
    void fileInfoStopsAfterTheSmallSections()
    {
        QByteArray payload = k2Payload(fullCalibration());
        // Adds 400 pages to the one in k2Payload(), hence the 401 pages expected below. Each
        // covers 30 seconds and starts one second after the previous one ends: 100 to 129, then
        // 130 to 159.
        for (quint32 p = 0; p < 400; ++p)
            payload += page(100 + 30 * p, 129 + 30 * p, 0, 3300, samples(30, 1000 + p, 5000000 + 977 * p));
        const QByteArray stream = deflate(payload);
        // This form of dataFile() takes the payload size and the deflated stream separately. The
        // header can therefore announce the full size while the last 100 bytes of the stream are
        // absent.
        const QString path = fixture(QStringLiteral("cut.kdt"),
                                     dataFile(2, quint32(payload.size()), 2, stream.left(stream.size() - 100)));
        const QVariantMap info = m_tools->fileInfo(path);
        QVERIFY(!info.contains(QStringLiteral("error")));
        QCOMPARE(info.value(QStringLiteral("pages")).toInt(), 401);
        QCOMPARE(info.value(QStringLiteral("dump")).toBool(), false);
        QCOMPARE(info.value(QStringLiteral("calibrationDate")).toDateTime().toSecsSinceEpoch(), 1700000000);
        // An empty text here means there is no complaint about the calibration; its date was read
        // as well, so the cut lies beyond that block.
        QVERIFY(info.value(QStringLiteral("calibration")).toString().isEmpty());
        QCOMPARE(info.value(QStringLiteral("channels")).toStringList().last(), QStringLiteral("Pressure [MPa]"));

        const auto log = m_tools->logOpen(path);
        // A cut stream still yields a log object, with no rows and the reason in damage(). Callers
        // have to look at damage() and not only test for null.
        QVERIFY(log);
        QCOMPARE(log->size(), 0);
        QVERIFY2(log->damage().join(QString()).contains(QStringLiteral("ends at byte")),
                 qPrintable(log->damage().join(QString())));
    }

    void fileInfoCountsADumpsRecording()
    {
        const QString path = fixture(QStringLiteral("dump.kdt"), dataFile(0, 0, k2DumpPayload(fullCalibration())));
        const QVariantMap info = m_tools->fileInfo(path);
        QCOMPARE(info.value(QStringLiteral("model")).toString(), QStringLiteral("Tuvo-K2"));
        QCOMPARE(info.value(QStringLiteral("dump")).toBool(), true);
        // Only the two written pages count, not the erased ones that fill the rest of the memory.
        QCOMPARE(info.value(QStringLiteral("pages")).toInt(), 2);
        const auto log = m_tools->logOpen(path);
        QVERIFY(log);
        QCOMPARE(log->size(), 5);
        QVERIFY(log->damage().isEmpty());
    }

    // Each row pairs a calibration block with a piece of the warning it must cause. The bad number
    // sits in the temperature polynomial in some rows and in the pressure polynomial in the
    // infinite one, so both need checking by the driver.
    void untrustedCalibrationsGiveRawSignalsAndAWarning_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("warning");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QByteArray temperatureOnly = calibration(1700000000, {{0, 1, {{0.01, {1}}}}});
        // A block that announces more polynomials than it holds.
        QByteArray cut = fullCalibration();
        cut[9] = char(0xFF);
        const QByteArray notANumber = calibration(1700000000, {{0, 1, {{nan, {1}}}}, {1, 2, {{1.0, {0, 1}}}}});
        const QByteArray infinite = calibration(1700000000, {{0, 1, {{1.0, {1}}}}, {1, 2, {{inf, {0, 1}}}}});
        // 1e200 is a finite number, so a check for NaN and infinity alone would let it through.
        // The expected "out of range" calls for a limit on magnitude too.
        const QByteArray huge = calibration(1700000000, {{0, 1, {{1e200, {1}}}}, {1, 2, {{1.0, {0, 1}}}}});
        const QByteArray highPower = calibration(1700000000, {{0, 1, {{1.0, {40}}}}, {1, 2, {{1.0, {0, 1}}}}});
        for (const QString model : {"k1", "k2"}) {
            // Row names must differ between models, so the tag goes into each. addRow() formats
            // the name into its own storage, which lets the tag go out of scope after the
            // iteration.
            const QByteArray tag = model.toLatin1();
            QTest::addRow("%s damaged block", tag.constData()) << model << cut << "calibration block is damaged";
            QTest::addRow("%s NaN coefficient", tag.constData()) << model << notANumber << "out of range";
            QTest::addRow("%s infinite coefficient", tag.constData()) << model << infinite << "out of range";
            QTest::addRow("%s huge coefficient", tag.constData()) << model << huge << "out of range";
            QTest::addRow("%s exponent beyond a sensor curve", tag.constData()) << model << highPower << "out of range";
        }
        // The models differ here: K1 gives up conversion when the pressure polynomial is absent,
        // while K2 still converts, as tuvoK2ConvertsEvenWithAPartialCalibration() checks.
        QTest::newRow("k1 temperature only") << "k1" << temperatureOnly << "no calibration";
        QTest::newRow("k2 blank block") << "k2" << QByteArray(256, '\0') << "no calibration";
    }

    void untrustedCalibrationsGiveRawSignalsAndAWarning()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, block);
        QFETCH(QString, warning);
        const bool k1 = model == QLatin1String("k1");
        const QString path = fixture(model + QStringLiteral(".kdt"),
                                     k1 ? dataFile(3, 3, k1Payload(block)) : dataFile(2, 2, k2Payload(block)));
        const auto log = m_tools->logOpen(path);
        QVERIFY(log);
        // The two converted channels are left out altogether instead of being filled with zeros,
        // so only the five raw ones remain.
        QCOMPARE(log->count(), 5);
        QVERIFY(log->size() > 0);
        for (int c = 0; c < log->count(); ++c) {
            QVERIFY2(log->unit(c) != QLatin1String("C") && log->unit(c) != QLatin1String("MPa"),
                     qPrintable(log->name(c)));
            // With nothing converted to show, the raw Temperature and Pressure, channels 1 and 2,
            // become the visible ones.
            QCOMPARE(log->isVisible(c), c == 1 || c == 2);
        }
        // One bad block gives one warning, even though a single block feeds two channels.
        QCOMPARE(log->damage().size(), 1);
        QVERIFY2(log->damage().first().contains(warning), qPrintable(log->damage().first()));

        // Whatever is exported holds numbers only.
        for (const QString& format : ExportFormat::names()) {
            ExportFormat::Format kind = ExportFormat::Csv;
            QVERIFY(ExportFormat::fromName(format, &kind));
            ExportOptions options;
            // Rows of one model share the same source path, so an earlier row may have left an
            // export behind. Without this option that could be taken for a conflict.
            options.replace = true;
            QString written;
            QString error;
            QVERIFY2(ExportFormat::write(*log, path, kind, options, &written, &error), qPrintable(error));
            QFile file(written);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The lookarounds accept a match only when no letter touches it: "NaN" and "-inf" are
            // caught, while "Info" is not, because an "o" follows.
            static const QRegularExpression notNumbers(QStringLiteral("(?<![a-z])(nan|inf)(?![a-z])"),
                                                       QRegularExpression::CaseInsensitiveOption);
            QVERIFY2(!QString::fromUtf8(file.readAll()).contains(notNumbers), qPrintable(format));
        }
    }

    void tuvoK2ConvertsEvenWithAPartialCalibration()
    {
        const QByteArray temperatureOnly = calibration(1700000000, {{0, 1, {{0.01, {1}}}}});
        const QString path = fixture(QStringLiteral("k2.kdt"), dataFile(2, 2, k2Payload(temperatureOnly)));
        const auto log = m_tools->logOpen(path);
        QVERIFY(log);
        QCOMPARE(log->deviceName(), QStringLiteral("Tuvo-K2"));
        QCOMPARE(log->count(), 7);
        QCOMPARE(log->size(), 2);
        // The second sample has count 1001, and 0.01 * 1001 is 10.01.
        QCOMPARE(log->value(5, 1), 10.01);
        // The pressure channel exists but reads 0 where there is no polynomial for it. Zero in
        // this channel is thus not proof of a measured zero.
        QCOMPARE(log->value(6, 0), 0.0);
        QCOMPARE(log->value(6, 1), 0.0);
    }

    void unreadableFileGivesFiveEmptyChannels()
    {
        IDriver* k1 = driver(QStringLiteral("TuvoK1_V1"));
        QSignalSpy titles(k1, &IDriver::titleProgress);
        QSignalSpy closes(k1, &IDriver::closeProgress);
        // Asked directly, the driver answers a missing file with an empty log of five channels,
        // whereas the ToolManager returns null for the same path, as the last check shows. Code
        // that calls a driver itself cannot rely on null to detect failure.
        const auto log = k1->logOpen(m_dir.filePath(QStringLiteral("missing.kdt")));
        QVERIFY(log);
        QCOMPARE(log->count(), 5);
        QCOMPARE(log->size(), 0);
        QCOMPARE(titles.size(), 1);
        // The close must be sent on failure too, or a progress display opened by the title would
        // stay up.
        QCOMPARE(closes.size(), 1);
        QVERIFY(!m_tools->logOpen(m_dir.filePath(QStringLiteral("missing.kdt"))));
    }

    // The first three columns are the step, the rest the rules expected for it. The continuous
    // flag alone picks the interval range: 2 to 30 when set, 1 to 65535 otherwise. With it clear
    // and sampling on, interval 10 leaves Continuous editable, but 60 does not, being above the
    // continuous maximum of 30.
    void cycloHeaderAndEditingRules_data()
    {
        QTest::addColumn<int>("onOff");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("continuous");
        QTest::addColumn<bool>("onOffEnabled");
        QTest::addColumn<bool>("intervalEnabled");
        QTest::addColumn<int>("intervalMin");
        QTest::addColumn<int>("intervalMax");
        QTest::addColumn<bool>("continuousEnabled");
        QTest::newRow("continuous, sampling off") << 0 << 10 << 1 << false << true << 2 << 30 << false;
        // Interval 1 lies below the continuous minimum of 2. The rule still reports 2 to 30; it
        // describes what is allowed and is not widened to fit the current value.
        QTest::newRow("continuous, sampling on") << 1 << 1 << 1 << true << true << 2 << 30 << true;
        QTest::newRow("sampling on, short interval") << 1 << 10 << 0 << false << true << 1 << 65535 << true;
        QTest::newRow("sampling on, long interval") << 1 << 60 << 0 << false << true << 1 << 65535 << false;
        QTest::newRow("sampling off") << 0 << 1 << 0 << true << false << 1 << 65535 << false;
    }

    void cycloHeaderAndEditingRules()
    {
        QFETCH(int, onOff);
        QFETCH(int, interval);
        QFETCH(int, continuous);
        // Both drivers must give the same answers for every row, so a rule changed for one model
        // alone fails here.
        for (const QString& name : {QStringLiteral("TuvoK1_V1"), QStringLiteral("TuvoK2_V6")}) {
            IDriver* d = driver(name);
            const QList<CycloColumn> header = d->CycloHeader();
            QCOMPARE(header.size(), 3);
            QCOMPARE(header.at(0).label, QStringLiteral("On/Off"));
            QCOMPARE(header.at(1).kind, int(CycloColumn::Numeric));
            QCOMPARE(header.at(1).caption, QStringLiteral("Interval"));
            QCOMPARE(header.at(1).defaultValue, 10);
            QCOMPARE(header.at(2).caption, QStringLiteral("Continuous"));
            QCOMPARE(header.at(2).id, 2);

            CycloStep step;
            ParamValue p0(ParamOnOff);
            p0.setValue(onOff);
            ParamValue p1(ParamInterval);
            p1.setValue(interval);
            ParamValue p2(ParamContinuous);
            p2.setValue(continuous);
            step.setParam(p0);
            step.setParam(p1);
            step.setParam(p2);
            // The rules depend on the three values together, so the step has to be complete before
            // this call.
            const QMap<int, ParamRule> rules = d->invariantCycloStep(step);
            QTEST(rules.value(ParamOnOff).enabled, "onOffEnabled");
            QTEST(rules.value(ParamInterval).enabled, "intervalEnabled");
            QTEST(rules.value(ParamInterval).minimum, "intervalMin");
            QTEST(rules.value(ParamInterval).maximum, "intervalMax");
            QCOMPARE(rules.value(ParamInterval).step, 1);
            QTEST(rules.value(ParamContinuous).enabled, "continuousEnabled");
        }
    }

    // A program file and the editor keep to the same limits: the model's
    // table gives both.
    void programLimitsAreTheEditingRules()
    {
        for (const QString& name : {QStringLiteral("TuvoK1_V1"), QStringLiteral("TuvoK2_V6")}) {
            IDriver* d = driver(name);
            // The cast yields null if the driver does not declare this interface, which is why it
            // is checked before use.
            const auto* extension = qobject_cast<IDriverExtension*>(d);
            QVERIFY(extension);
            const ProgramLimits limits = extension->programLimits();
            QCOMPARE(limits.maxSteps, 16);
            QCOMPARE(limits.minInterval, 1);
            QCOMPARE(limits.maxInterval, 65535);
            QCOMPARE(limits.minContinuousInterval, 2);
            QCOMPARE(limits.maxContinuousInterval, 30);

            CycloStep step;
            // Interval 10 lies inside the continuous range, so the step is a valid one and the
            // rule returned is the plain continuous case.
            const QList<QPair<int, int>> continuousStep{{ParamOnOff, 1}, {ParamInterval, 10}, {ParamContinuous, 1}};
            for (const auto& [param, value] : continuousStep) {
                ParamValue p(param);
                p.setValue(value);
                step.setParam(p);
            }
            const ParamRule continuous = d->invariantCycloStep(step).value(ParamInterval);
            QCOMPARE(continuous.minimum, limits.minContinuousInterval);
            QCOMPARE(continuous.maximum, limits.maxContinuousInterval);
        }
        // The manager's limits stand for both drivers together. As the two report equal numbers,
        // the result must equal either one.
        const ProgramLimits both = m_tools->programLimits();
        QCOMPARE(both.maxSteps, 16);
        QCOMPARE(both.maxInterval, 65535);
        QCOMPARE(both.minContinuousInterval, 2);
        QCOMPARE(both.maxContinuousInterval, 30);
    }

    void foreignVendorIsRefusedWithoutOpeningThePort()
    {
        QTemporaryDir ports;
        // Must be set before find(), which is expected to take port details from this directory in
        // place of the system's. The link to /dev/null plays the port, and the .usb file beside it
        // holds its vendor and product numbers.
        qputenv("VANDREL_PORTS_DIR", ports.path().toUtf8());
        const QString port = QDir(ports.path()).filePath(QStringLiteral("other"));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), port));
        QVERIFY(writeFile(port + QStringLiteral(".usb"), "1a86:7523"));
        IDriver* k1 = driver(QStringLiteral("TuvoK1_V1"));
        QSignalSpy finished(k1, &IDriver::findFinished);
        QSignalSpy found(k1, &IDriver::found);
        k1->find(port);
        // Checked straight after find(), with no event loop in between: the refusal of a foreign
        // vendor must be reported before find() returns.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toString(), port);
        QVERIFY(found.isEmpty());
        // A gauge's vendor on a port that is no serial port: refused after the open fails.
        QVERIFY(writeFile(port + QStringLiteral(".usb"), "0483:5740"));
        k1->find(port);
        // Here the answer may arrive later, so QTRY_COMPARE runs the event loop while it waits.
        // The count is 2 because the spy still holds the first search.
        QTRY_COMPARE(finished.size(), 2);
        QVERIFY(found.isEmpty());
        qunsetenv("VANDREL_PORTS_DIR");
    }
};

// Supplies main() with a QCoreApplication, so events are delivered but no display is needed. The
// moc output is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestDrivers)
#include "tst_drivers.moc"
