/*
 * Checks the two gauge models and the cyclogram time estimate without any hardware. Helpers build
 * raw reply blocks byte by byte, and the tests feed them to the parsing, identity and calibration
 * methods and compare the decoded fields. Other tests read the protocol tables and constants, or
 * provoke failures that must come back as signals. Qt Test runs a slot once for each row of its
 * matching _data slot, with init and cleanup around every run. Messages logged during a run gather
 * in one shared list, which is emptied before the next run.
 */
#include "framework/CycloEstimate.h"
#include "framework/CycloParams.h"
#include "tuvok1/TuvoK1_V1.h"
#include "tuvok2/TuvoK2_V6.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Filled by collect, emptied by init and read by identityChecks. It is at file level because a Qt
// message handler is a plain function and cannot reach the test object.
QStringList logLines;

// Severity and source position are dropped, so tests can match only on the text of a message.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logLines << message;
}

// Nothing checks the offset: four bytes from it must lie inside the block.
void putWord(QByteArray& block, int offset, quint32 value)
{
    qToLittleEndian(value, block.data() + offset);
}

// Layout: name at 0, hardware version at 32, software version at 48, serial text at 64, unique id
// at 80. Keep the name within 32 bytes and the serial within 16, or they run into the next field.
QByteArray k1Descriptor(const QByteArray& name, std::array<quint32, 4> soft, const QByteArray& serial)
{
    QByteArray block(92, '\0');
    // Replacing as many bytes as are inserted keeps the block at 92 bytes and leaves the later
    // offsets in place.
    block.replace(0, name.size(), name);
    for (int i = 0; i < 4; ++i) {
        // The words 10 to 13 all differ, so a parser that swaps or shifts them fails the
        // comparison.
        putWord(block, 32 + 4 * i, quint32(10 + i));
        putWord(block, 48 + 4 * i, soft[size_t(i)]);
    }
    block.replace(64, serial.size(), serial);
    for (int i = 0; i < 12; ++i)
        block[80 + i] = char(0xA0 + i);
    return block;
}

// Here each version part is one byte and the serial is a binary number, low byte first. 1234567 is
// 0x12D687 and is stored as 87 D6 12; a number above 0xFFFFFF would lose its top byte.
QByteArray k2Descriptor(const QByteArray& name, std::array<quint8, 4> soft, quint32 serial)
{
    QByteArray block(43, '\0');
    block.replace(0, name.size(), name);
    for (int i = 0; i < 4; ++i) {
        block[32 + i] = char(i + 1);
        block[36 + i] = char(soft[size_t(i)]);
    }
    // The reply carries only the three low bytes of the number.
    for (int i = 0; i < 3; ++i)
        block[40 + i] = char((serial >> (8 * i)) & 0xFF);
    return block;
}

QByteArray calibrationBlock(quint8 version, qint64 when)
{
    QByteArray block(256, '\0');
    block[0] = char(version);
    // The time is big-endian, unlike the descriptor words, and fills bytes 1 to 8 right after the
    // version byte.
    qToBigEndian(when, block.data() + 1);
    block[9] = 0;
    return block;
}

} // namespace

class TestModels : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Without this, a message from an earlier row could satisfy or spoil the log checks of the
        // current one.
        logLines.clear();
        qInstallMessageHandler(collect);
    }

    // Runs even when a comparison has failed and left the test early, so the handler never stays
    // installed between tests.
    void cleanup() { qInstallMessageHandler(nullptr); }

    void tuvoK1DescriptorLayout()
    {
        TuvoK1_V1 gauge;
        const Descriptor d = gauge.parseDescriptor(k1Descriptor("K1", {1, 0, 0, 9}, "SN-0042"));
        QCOMPARE(d.name, QStringLiteral("K1"));
        // The outer parentheses keep the preprocessor from splitting the braced list at its commas
        // into extra macro arguments.
        QCOMPARE(d.hard_version, (std::array<quint32, 4>{10, 11, 12, 13}));
        QCOMPARE(d.soft_version, (std::array<quint32, 4>{1, 0, 0, 9}));
        QCOMPARE(d.serial, QStringLiteral("SN-0042"));
        // This model's serial is text, so the numeric field stays at zero; the K2 test below
        // expects both forms to be filled.
        QCOMPARE(d.serial_number, 0u);
        QCOMPARE(d.uid, QStringLiteral("a0a1a2a3a4a5a6a7a8a9aaab"));
        QVERIFY(!d.calibration_date.isValid());
        // A short block gives what it holds and neutral values for the rest.
        const Descriptor shortOne = gauge.parseDescriptor(QByteArray("Tuvo"));
        QCOMPARE(shortOne.name, QStringLiteral("Tuvo"));
        QCOMPARE(shortOne.soft_version[0], 0u);
        QVERIFY(shortOne.serial.isEmpty());
    }

    void tuvoK2DescriptorLayout_data()
    {
        QTest::addColumn<quint32>("number");
        QTest::addColumn<QString>("shown");
        // Short numbers are padded with zeros to five digits, while longer ones are shown whole.
        QTest::newRow("short number") << 42u << "#00042";
        QTest::newRow("seven digits") << 1234567u << "#1234567";
    }

    void tuvoK2DescriptorLayout()
    {
        QFETCH(quint32, number);
        TuvoK2_V6 gauge;
        const Descriptor d = gauge.parseDescriptor(k2Descriptor("K2", {1, 0, 0, 6}, number));
        QCOMPARE(d.name, QStringLiteral("K2"));
        QCOMPARE(d.hard_version, (std::array<quint32, 4>{1, 2, 3, 4}));
        QCOMPARE(d.soft_version, (std::array<quint32, 4>{1, 0, 0, 6}));
        QCOMPARE(d.serial_number, number);
        QTEST(d.serial, "shown");
        QVERIFY(d.uid.isEmpty());
    }

    void identityChecks_data()
    {
        QTest::addColumn<bool>("k1");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("logged");
        // The K1 rows accept a last version part of 9 as well as 0, so that part does not decide;
        // the K2 rows accept 6 and refuse 5.
        QTest::newRow("k1 last two letters of its name") << true << k1Descriptor("K1", {1, 0, 0, 9}, "7") << true << "";
        QTest::newRow("k1 empty name") << true << k1Descriptor("", {1, 0, 0, 0}, "7") << true << "";
        QTest::newRow("k1 name with more text")
            << true << k1Descriptor("Tuvo-K1X", {1, 0, 0, 0}, "7") << false << "descriptor name is not valid";
        // Only the second version part differs from an accepted block. The double space in the
        // expected text matters, because contains compares it literally.
        QTest::newRow("k1 other firmware")
            << true << k1Descriptor("K1", {1, 1, 0, 0}, "7") << false << "descriptor soft_version is not valid:  1";
        // The version would pass for a K1, so the name alone must cause the refusal.
        QTest::newRow("k1 gauge of the other model")
            << true << k1Descriptor("Tuvo-K2", {1, 0, 0, 6}, "7") << false << "descriptor name is not valid";
        QTest::newRow("k2 own gauge") << false << k2Descriptor("Tuvo-K2", {1, 0, 0, 6}, 5) << true << "";
        // K2 refusals expect an empty log text, meaning the model must refuse without an isNeeded
        // message.
        QTest::newRow("k2 other firmware") << false << k2Descriptor("K2", {1, 0, 0, 5}, 5) << false << "";
        QTest::newRow("k2 gauge of the other model")
            << false << k2Descriptor("Tuvo-K1", {1, 0, 0, 6}, 5) << false << "";
    }

    void identityChecks()
    {
        QFETCH(bool, k1);
        QFETCH(QByteArray, block);
        QFETCH(bool, accepted);
        QFETCH(QString, logged);
        std::unique_ptr<TuvoDevice> gauge;
        if (k1)
            gauge = std::make_unique<TuvoK1_V1>();
        else
            gauge = std::make_unique<TuvoK2_V6>();
        QCOMPARE(gauge->isNeeded(block), accepted);
        // An accepted block must be stored in the gauge, and a refused one must leave the fresh
        // descriptor untouched. In the empty-name row both sides are empty, so this line proves
        // nothing there.
        QCOMPARE(gauge->descriptor().name, accepted ? gauge->parseDescriptor(block).name : QString());
        if (logged.isEmpty()) {
            QVERIFY2(logLines.filter(QStringLiteral("isNeeded")).isEmpty(), qPrintable(logLines.join('\n')));
        } else {
            // Exactly one message means that a refusal reports a single reason.
            QCOMPARE(logLines.filter(QStringLiteral("isNeeded")).size(), 1);
            QVERIFY2(logLines.filter(QStringLiteral("isNeeded")).first().contains(logged),
                     qPrintable(logLines.join('\n')));
        }
    }

    void calibrationDateComesFromTheBlock()
    {
        TuvoK1_V1 gauge;
        gauge.parsingCalibration(calibrationBlock(1, 1700000000));
        QVERIFY(gauge.descriptor().calibration_valid);
        QCOMPARE(gauge.descriptor().calibration_date.toSecsSinceEpoch(), 1700000000);
        // A re-read identity after a serial-number write keeps the date.
        QVERIFY(gauge.isNeeded(k1Descriptor("K1", {1, 0, 0, 1}, "new")));
        QVERIFY(gauge.descriptor().calibration_valid);

        // The time is the same as before and only the version byte changes, so the version alone
        // must invalidate the block and also clear the date kept from the first one.
        gauge.parsingCalibration(calibrationBlock(2, 1700000000));
        QVERIFY(!gauge.descriptor().calibration_valid);
        QVERIFY(!gauge.descriptor().calibration_date.isValid());
    }

    void commandLengths_data()
    {
        QTest::addColumn<bool>("k1");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("reply");
        // The reply is one byte longer than the 92-byte descriptor block; the K2 row has the same
        // relation, 44 to 43.
        QTest::newRow("k1 descriptor") << true << 1 << 1 << 93;
        QTest::newRow("k1 memory block") << true << 8 << 5 << 1029;
        QTest::newRow("k1 cyclogram write") << true << 11 << 1025 << 5;
        QTest::newRow("k1 calibration write") << true << 14 << 257 << 5;
        // Codes outside a table must give zero lengths. Codes are also per model: 11 writes a
        // cyclogram on K1 but is the busy query on K2.
        QTest::newRow("k1 unknown code") << true << 15 << 0 << 0;
        QTest::newRow("k2 descriptor") << false << 2 << 1 << 44;
        QTest::newRow("k2 memory page") << false << 6 << 5 << 257;
        QTest::newRow("k2 busy") << false << 11 << 1 << 3;
        QTest::newRow("k2 calibration write") << false << 16 << 133 << 5;
        QTest::newRow("k2 last code") << false << 18 << 1 << 14;
        QTest::newRow("k2 past the table") << false << 19 << 0 << 0;
    }

    void commandLengths()
    {
        QFETCH(bool, k1);
        QFETCH(int, code);
        const ProtocolTable& table = k1 ? TuvoK1::protocol() : TuvoK2::protocol();
        QTEST(table.requestLength(code), "request");
        QTEST(table.replyLength(code), "reply");
    }

    void everyCommandHasItsOwnRow_data()
    {
        QTest::addColumn<bool>("k1");
        QTest::newRow("k1") << true;
        QTest::newRow("k2") << false;
    }

    // A command without a row would go out as nothing and wait forever.
    void everyCommandHasItsOwnRow()
    {
        QFETCH(bool, k1);
        const ProtocolTable& table = k1 ? TuvoK1::protocol() : TuvoK2::protocol();
        // This list is kept by hand, so a new command is not covered until it is added here.
        const GaugeCommand sent[] = {
            GaugeCommand::Descriptor,
            GaugeCommand::Status,
            GaugeCommand::ClockRead,
            GaugeCommand::ClockWrite,
            GaugeCommand::DataLength,
            GaugeCommand::EraseSector,
            GaugeCommand::Busy,
            GaugeCommand::MemoryRead,
            GaugeCommand::StartStop,
            GaugeCommand::CycloRead,
            GaugeCommand::CycloWrite,
            GaugeCommand::SerialWrite,
            GaugeCommand::CalibrationRead,
            GaugeCommand::CalibrationWrite,
        };
        for (const GaugeCommand command : sent) {
            const quint8 code = table.code(command);
            QVERIFY2(code != 0, qPrintable(QString::number(int(command))));
            // The way back from code to command catches two commands sharing one code, since the
            // lookup could return only one of them.
            QVERIFY(table.command(code) == command);
            QVERIFY(table.requestLength(code) > 0);
            QVERIFY(table.replyLength(code) > 0);
        }
        QVERIFY(table.command(0) == GaugeCommand::Unused);
    }

    void modelConstants()
    {
        TuvoK1_V1 k1;
        TuvoK2_V6 k2;
        QCOMPARE(k1.fileType(), 3);
        QCOMPARE(k2.fileType(), 2);
        QCOMPARE(k1.protocolVersion(), 1);
        QCOMPARE(k2.protocolVersion(), 6);
        QCOMPARE(k1.maxCycloSteps(), 16);
        QCOMPARE(k2.fileSuffix(), QStringLiteral("kdt"));
        QCOMPARE(k1.workState(), 0);
        QVERIFY(k1.lastFileName().isEmpty());
        // Before any status read the stop time is the clock's zero.
        k1.fixStopTime();
        QVERIFY(k1.stopTimeValid());
        QCOMPARE(k1.stopTime(), qint64(0));
        // The base is midnight in local time, so its value in seconds depends on the time zone of
        // the machine.
        QCOMPARE(TuvoK2::clockBase(), QDateTime(QDate(2009, 1, 1), QTime(0, 0)).toSecsSinceEpoch());
    }

    void recordingSecondsFollowTheProgram_data()
    {
        QTest::addColumn<quint64>("pages");
        QTest::addColumn<qint64>("seconds");
        // The program below: 3600 s at 10 s (360 samples, 12 pages), 600 s
        // idle, 95 s at 1 s (95 samples: 4 pages, the last one short).
        QTest::newRow("empty memory") << quint64(0) << qint64(0);
        // A page holds 30 samples here: 5 pages × 30 samples × 10 s = 1500 s.
        QTest::newRow("inside the first step") << quint64(5) << qint64(1500);
        QTest::newRow("the first step exactly: the idle step is not reached") << quint64(12) << qint64(3600);
        // Twelve pages use up the first step; the thirteenth lies beyond the idle step, so its 600
        // s are added before the page's 30 samples at 1 s.
        QTest::newRow("a page of the last step counts whole") << quint64(13) << qint64(3600 + 600 + 30);
        // Three full pages and one with 5 samples make 95 s, hence 3600 + 600 + 95 = 4295.
        QTest::newRow("the last step's short page ends at the step") << quint64(16) << qint64(4295);
        QTest::newRow("pages the program cannot fill") << quint64(40) << qint64(4295);
    }

    void recordingSecondsFollowTheProgram()
    {
        QFETCH(quint64, pages);
        Cyclogramma program;
        program.append(CycloParams::makeStep(3600, 1, 10, 0));
        program.append(CycloParams::makeStep(600, 0, 10, 0));
        program.append(CycloParams::makeStep(95, 1, 1, 0));
        QTEST(CycloEstimate::recordingSeconds(program, pages), "seconds");
        // With no steps the result must be zero however many pages are reported.
        QCOMPARE(CycloEstimate::recordingSeconds(Cyclogramma(), pages), qint64(0));
    }

    void fileNamesKeepOnlySafeCharacters_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "12345"
                               << "Tuvo-K1-12345_2024-05-06_07-08-09.kdt";
        QTest::newRow("hash kept") << "#00042"
                                   << "Tuvo-K1-#00042_2024-05-06_07-08-09.kdt";
        // Each dot, slash and space becomes one underscore, so "../" turns into three.
        QTest::newRow("path and spaces") << "../x y/z"
                                         << "Tuvo-K1-___x_y_z_2024-05-06_07-08-09.kdt";
    }

    void fileNamesKeepOnlySafeCharacters()
    {
        QFETCH(QString, serial);
        TuvoK1_V1 gauge;
        const QString path =
            gauge.dataFilePath(QStringLiteral("/data"), serial, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        // A slash surviving from the serial would show up here as a deeper or different directory.
        QCOMPARE(QFileInfo(path).path(), QStringLiteral("/data"));
        QTEST(QFileInfo(path).fileName(), "name");
    }

    // Each refused write must emit one timeOut and one deviceUpdate before it returns, because no
    // event loop runs between the calls and the counts.
    void wrongLengthsAreRefusedWithoutTouchingThePort()
    {
        TuvoK1_V1 gauge;
        QSignalSpy timeOuts(&gauge, &IDevice::timeOut);
        QSignalSpy updates(&gauge, &IDevice::deviceUpdate);
        gauge.writeSerialNumber(QByteArray(17, 'x'));
        gauge.writeCalibration(QByteArray(257, 'x'));
        QCOMPARE(timeOuts.size(), 2);
        QCOMPARE(updates.size(), 2);
    }

    void operationOnAPortThatCannotOpenReportsAtOnce()
    {
        TuvoK2_V6 gauge;
        QSignalSpy another(&gauge, &IDevice::anotheToolFound);
        QSignalSpy timeOuts(&gauge, &IDevice::timeOut);
        gauge.find(QStringLiteral("/nonexistent/port"));
        QCOMPARE(another.size(), 1);
        QCOMPARE(another.first().first().toString(), QStringLiteral("/nonexistent/port"));
        gauge.readStatus();
        // The spy has been listening since before find, so a count of one also shows that the
        // failed find emitted no timeOut of its own.
        QCOMPARE(timeOuts.size(), 1);
        QCOMPARE(gauge.interfaceName(), QStringLiteral("/nonexistent/port"));
    }
};

// Uses a core application without a GUI, so the tests need no display. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
