// LAS, TAB and BSP exports of small logs built here, read back as text, and
// the LAS file once more through las-js, a LAS 2.0 reader we did not write.
#include "export/BspWriter.h"
#include "export/ExportFormat.h"
#include "export/LasWriter.h"
#include "export/TabWriter.h"
#include "export/WriteBehind.h"
#include "import/TuvoKX_ImportCSV.h"
#include "model/DataLog.h"
#include "model/LogChannel.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"
#include "text/DecimalText.h"
#include "text/IsoTimeText.h"
#include "text/LocalClock.h"
#include "text/LocalTimeText.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <charconv>
#include <numeric>
#include <unistd.h>

namespace {

// 2024-03-14 10:20:30 in Moscow (07:20:30 UTC).
constexpr double MarchStart = 1710400830.0;
// 2024-12-01 08:00:00 in Moscow.
constexpr double DecemberMorning = 1733029200.0;

// Describes one channel for makeLog. The tests fill it with plain brace lists, so the order of the
// fields is part of its use: name, unit, decimals, visible, samples. Swapping two fields of like
// type would still compile and would change the meaning of every log built here.
struct Channel
{
    QString name;
    QString unit;
    int precision;
    bool visible;
    QVector<double> values;
};

// Builds a log in memory with no driver or file behind it. Nothing checks that a channel has as
// many values as there are times, so the caller must keep the lengths equal. The default device
// name is the one that tabWholeFile expects on its serial number line.
QSharedPointer<DataLog> makeLog(const QVector<double>& times, const QVector<Channel>& channels,
                                const QString& device = QStringLiteral("Tuvo-K1"))
{
    auto log = QSharedPointer<DataLog>::create(device);
    auto* time = new LogChannel(LogText::Time, LogText::Sec);
    for (double t : times)
        time->append(t);
    // Time takes index 0 and the wanted channels are appended behind it in the order given, so
    // entry i of the list becomes channel i + 1 of the log. The column orders expected in the
    // tests rest on this.
    log->addChannel(0, time);
    for (const Channel& wanted : channels) {
        auto* channel = new LogChannel(wanted.name, wanted.unit);
        channel->precision = wanted.precision;
        channel->visible = wanted.visible;
        for (double v : wanted.values)
            channel->append(v);
        log->addChannel(log->count(), channel);
    }
    return log;
}

// A calibrated log as a driver builds it: five raw channels, then
// temperature in C and pressure in MPa.
QSharedPointer<DataLog> driverLog()
{
    // Three samples ten seconds apart: this is where the STOP value of 20 and the STEP value of 10
    // in the LAS expectations come from.
    const double t0 = MarchStart;
    return makeLog({t0, t0 + 10, t0 + 20},
                   {{MeasurementText::Temperature, LogText::Signal, 0, false, {400000, 400100, 400200}},
                    {MeasurementText::Pressure, LogText::Signal, 0, false, {80000000, 80000500, 79999000}},
                    {LogText::CycloItem, LogText::Signal, 0, false, {0, 0, 1}},
                    {MeasurementText::Battary, LogText::Signal, 0, false, {3600, 3600, 3599}},
                    {MeasurementText::Temperature, MeasurementText::Celsius, 5, true, {20.5, 20.51234, 20.6}},
                    {MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, {10.5, 10.25, 10.0}}});
}

// The lines of an export; every line must end with CR LF.
QStringList crlfLines(const QString& path)
{
    // Trouble is handed back as a list of one line in angle brackets instead of failing here. Such
    // a line equals no expected text, so the caller's comparison fails and shows the reason in its
    // output.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot read %1>").arg(path)};
    const QByteArray bytes = file.readAll();
    // An empty file is caught here too, since it has no CR LF to end with.
    if (!bytes.endsWith("\r\n"))
        return {QStringLiteral("<no CR LF at the end>")};
    QString text = QString::fromUtf8(bytes);
    // The last CR LF goes before the split, or the list would end with an empty line that is not
    // in the file: "a", CR LF, "b", CR LF must give two lines and not three.
    text.chop(2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        // The split has used up the complete CR LF pairs, so a CR or LF still inside a line stood
        // on its own in the file.
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            return {QStringLiteral("<bare line break in: %1>").arg(line)};
    }
    return lines;
}

// The lines after "~ASCII LOG DATA", split into fields.
QVector<QStringList> lasData(const QStringList& lines)
{
    QVector<QStringList> rows;
    // Without the heading, start is -1 and the loop condition stops at once, so the caller gets no
    // rows instead of the whole file taken for data.
    const int start = lines.indexOf(QStringLiteral("~ASCII LOG DATA"));
    for (int i = start + 1; start >= 0 && i < lines.size(); ++i)
        rows << lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return rows;
}

QString wellValue(const QStringList& lines, const QString& mnemonic)
{
    const QRegularExpression row(QStringLiteral("^%1\\.\\S*\\s+(.*?)\\s+: ").arg(mnemonic));
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch())
            return match.captured(1);
    }
    return QStringLiteral("<no %1>").arg(mnemonic);
}

// Sets the time zone of this process for one test.
class ZoneGuard
{
public:
    // The old value is read in the initialiser list, before the body changes it. initTestCase has
    // set TZ by the time a test creates a guard, so there is a value to go back to.
    explicit ZoneGuard(const QByteArray& zone)
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
    }
    // Runs on the early returns of QFAIL and QCOMPARE as well, so a failed row does not hand its
    // zone on to the tests after it.
    ~ZoneGuard() { qputenv("TZ", m_previous); }

private:
    QByteArray m_previous;
};

// Empty when the clock's fields of t are the local time QDateTime gives,
// else both.
QString clockDisagrees(LocalClock& clock, qint64 t)
{
    // The clock comes by reference and the callers use one clock for a whole sweep, so whatever it
    // keeps from one call to the next is tested along with its arithmetic.
    const LocalClock::Fields f = clock.fields(t);
    const QDateTime expected = QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime);
    const QDateTime actual(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
    // Date and time are compared as read off the wall, not as two QDateTime instants. In the hour
    // that repeats when clocks go back, the same fields stand for two instants, and QDateTime
    // might settle on the other one although the fields are right.
    if (actual.date() == expected.date() && actual.time() == expected.time())
        return QString();
    return QStringLiteral("%1: %2, expected %3")
        .arg(t)
        .arg(actual.toString(Qt::ISODate), expected.toString(Qt::ISODate));
}

// Data lines of a TAB or BSP file: everything after the header lines.
QStringList dataLines(const QStringList& lines, int headerLines)
{
    // A file shorter than its header gives an empty list, which then fails the comparison with the
    // expected rows.
    return lines.mid(headerLines);
}

} // namespace

// Qt Test runs the private slots as tests, initTestCase once before the others, and calls a slot
// whose name ends in _data first to fill the table for the slot it is named after. The tests don't
// build on each other's results: they share the folder and the Moscow time zone, and put back what
// else they change in the process, such as the zone or the default locale.
class TstExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lasWholeFile();
    void lasTimeRows_data();
    void lasTimeRows();
    void lasWideWellValue();
    void lasRawOnly();
    void lasPressure_data();
    void lasPressure();
    void lasIndependentReader();
    void tabUnits_data();
    void tabUnits();
    void tabWholeFile();
    void bspWholeFile();
    void pressureChannel_data();
    void pressureChannel();
    void csvImportedLog();
    void progress_data();
    void progress();
    void cancelledExportLeavesNoFile_data();
    void cancelledExportLeavesNoFile();
    void exportFormat();
    void manyRowsInOrder_data();
    void manyRowsInOrder();
    void failures_data();
    void failures();
    void decimalTextMatchesToChars();
    void localClockMatchesQDateTime_data();
    void localClockMatchesQDateTime();
    void localClockMatchesQDateTimeOverTheYears_data();
    void localClockMatchesQDateTimeOverTheYears();
    void wholeSeconds();
    void timeTextsMatchFreshOnes_data();
    void timeTextsMatchFreshOnes();
    void writeBehindErrors_data();
    void writeBehindErrors();

private:
    // Removed with its contents when the test object goes. The rows of one test often write the
    // same file name here, so a later row replaces the file of an earlier one, while tests that
    // look at what lies in a folder use one of their own.
    QTemporaryDir m_dir;
};

void TstExports::initTestCase()
{
    // Sample times are written in local time: the expected texts are Moscow's.
    qputenv("TZ", "Europe/Moscow");
    // When this fails, Qt Test runs none of the tests, so the others needn't check the folder
    // again.
    QVERIFY(m_dir.isValid());
}

// Nobody typed well data here: each well line keeps its mnemonic and
// description with an empty value, as LAS 2.0 allows, and no example
// passes for a fact about the well.
void TstExports::lasWholeFile()
{
    const QString path = m_dir.filePath(QStringLiteral("whole.LAS"));
    QString error;
    QVERIFY2(LasWriter(*driverLog()).write(path, &error), qPrintable(error));
    // The columns show the rules at work. Times count from the first sample. The raw channels are
    // written although they are not visible, and keep their numbers. The calibrated pressure goes
    // from MPa to Pa, so 10.25 becomes 10250000.000, while the temperature keeps its five
    // decimals. Every column is padded to its widest entry, hence the blanks at the line ends.
    const QStringList expected = {
        "~VERSION INFORMATION",
        "VERS.   2.0 : CWLS LOG ASCII STANDART - VERSION 2.0",
        "WRAP.   NO  : ONE LINE PER DEPTH STEP",
        "#END VERSION INFORMATION",
        "#",
        "~WELL INFORMATION",
        "#MNEM.UNIT  DATA                 : DESCRIPTION OF MNEMONIC",
        "#---------  -------------------  : -----------------------",
        "COMP.                            : COMPANY",
        "WELL.                            : WELL NAME",
        "FLD.                             : FIELD NAME",
        "LOC.                             : LOCATION",
        "CNTV.                            : COUNTY",
        "STAT.                            : STATE",
        "CTRY.                            : COUNTRY",
        "SRVC.                            : SERVICE COMPANY",
        "API.                             : API NUMBER",
        "STRT.sec    0                    : Start Time",
        "STOP.sec    20                   : Stop Time",
        "STEP.sec    10                   : Step Time",
        "NULL.       -999.250             : NULL VALUE",
        "DATE.       14.03.2024           : LOG DATE",
        "TIMS.       14.03.2024 10:20:30  : LOG START TIME",
        "#END WELL INFORMATION",
        "#",
        "~CURVE INFORMATION",
        "TIME.sec           : TIME",
        "TEMPERATURE.signal : TEMPERATURE",
        "PRESSURE.signal    : PRESSURE",
        "CYCLOITEM.signal   : CYCLOITEM",
        "BATTARY.signal     : BATTARY",
        "TEMPERATURE.C      : TEMPERATURE",
        "PRESSURE.Pa        : PRESSURE",
        "#END CURVE INFORMATION",
        "#",
        "#TIME TEMPERATURE PRESSURE CYCLOITEM BATTARY TEMPERATURE PRESSURE     ",
        "~ASCII LOG DATA",
        "0    400000      80000000 0         3600    20.50000    10500000.000 ",
        "10   400100      80000500 0         3600    20.51234    10250000.000 ",
        "20   400200      79999000 1         3599    20.60000    10000000.000 ",
    };
    // Comparing line by line first makes a failure show the first line that differs. The loop
    // stops at the shorter list, so the comparison of the sizes after it is needed to notice
    // missing or surplus lines.
    const QStringList actual = crlfLines(path);
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

// STOP is the last time minus the first. STEP is the distance between samples when it is the same
// throughout, otherwise 0: the times 5000, 5001 and 5601 are 1 s and 600 s apart, which gives STOP
// 601 and STEP 0. A single sample has no distance and gives 0 for both.
void TstExports::lasTimeRows_data()
{
    QTest::addColumn<QVector<double>>("times");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("column");

    QTest::newRow("three samples") << QVector<double>{1000, 1010, 1020} << "20"
                                   << "10" << QStringList{"0", "10", "20"};
    QTest::newRow("one sample") << QVector<double>{1000} << "0"
                                << "0" << QStringList{"0"};
    QTest::newRow("uneven steps") << QVector<double>{5000, 5001, 5601} << "601"
                                  << "0" << QStringList{"0", "1", "601"};
}

void TstExports::lasTimeRows()
{
    QFETCH(QVector<double>, times);
    QFETCH(QString, stop);
    QFETCH(QString, step);
    QFETCH(QStringList, column);
    // The values don't matter in this test, but the channel needs one for each time.
    QVector<double> pressure(times.size(), 1.0);
    const auto log = makeLog(times, {{MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, pressure}});
    const QString path = m_dir.filePath(QStringLiteral("time.LAS"));
    QString error;
    QVERIFY2(LasWriter(*log).write(path, &error), qPrintable(error));
    const QStringList lines = crlfLines(path);
    // STRT is 0 in all rows because the file counts from its first sample; a log starting at 5000
    // still begins at 0.
    QCOMPARE(wellValue(lines, QStringLiteral("STRT")), QStringLiteral("0"));
    QCOMPARE(wellValue(lines, QStringLiteral("STOP")), stop);
    QCOMPARE(wellValue(lines, QStringLiteral("STEP")), step);
    QStringList written;
    for (const QStringList& row : lasData(lines))
        written << row.value(0);
    QCOMPARE(written, column);
}

// The value column is as wide as its widest entry. In the plain file that is the 19 characters of
// the start time; a value of 40 characters must move the colon on all lines of the section,
// headings included, and not be cut.
void TstExports::lasWideWellValue()
{
    const QString longValue(40, QLatin1Char('w'));
    QVector<LasRow> rows = LasWriter::defaultWellRows();
    // Index 1 of the default rows is the WELL line, as the expected text further down shows.
    rows[1].value = longValue;
    const auto log = driverLog();
    LasWriter writer(*log);
    writer.setWellRows(rows);
    const QString path = m_dir.filePath(QStringLiteral("wide.LAS"));
    QString error;
    QVERIFY2(writer.write(path, &error), qPrintable(error));
    const QStringList lines = crlfLines(path);
    const int first = lines.indexOf(QStringLiteral("~WELL INFORMATION")) + 1;
    const int end = lines.indexOf(QStringLiteral("#END WELL INFORMATION"));
    // Two heading lines and fifteen mnemonics, from COMP to TIMS. Checking the count first also
    // keeps the loop below from running over nothing, or over the wrong lines, when one of the two
    // markers is missing.
    QCOMPARE(end - first, 2 + 15);
    // Key column 10, two blanks, the 40-character value column, then "  : ".
    for (int i = first; i < end; ++i)
        QCOMPARE(lines.at(i).indexOf(QStringLiteral("  : ")), 10 + 2 + 40);
    QVERIFY(lines.contains(QStringLiteral("WELL.       %1  : WELL NAME").arg(longValue)));
    // The rule of dashes under the headings has to grow along with the column.
    QCOMPARE(lines.at(first + 1), QStringLiteral("#---------  %1  : -----------------------").arg(QString(40, '-')));
}

// A log without calibrated channels: the file holds the time and the four raw columns and nothing
// else.
void TstExports::lasRawOnly()
{
    const auto log = makeLog({1000, 1001},
                             {{MeasurementText::Temperature, LogText::Signal, 0, false, {400000, 400001}},
                              {MeasurementText::Pressure, LogText::Signal, 0, false, {80000000, 80000001}},
                              {LogText::CycloItem, LogText::Signal, 0, false, {0, 0}},
                              {MeasurementText::Battary, LogText::Signal, 0, false, {3600, 3600}}});
    const QString path = m_dir.filePath(QStringLiteral("raw.LAS"));
    QString error;
    LasWriter writer(*log);
    // Switched on to show that it leaves raw signals alone: the pressure signal stays at 80000000
    // and 80000001, although taking off the smallest value would give 0 and 1.
    writer.setZeroCalibration(true);
    QVERIFY2(writer.write(path, &error), qPrintable(error));
    const QStringList lines = crlfLines(path);
    const int first = lines.indexOf(QStringLiteral("~CURVE INFORMATION")) + 1;
    const int end = lines.indexOf(QStringLiteral("#END CURVE INFORMATION"));
    QCOMPARE(lines.mid(first, end - first),
             QStringList({"TIME.sec           : TIME",
                          "TEMPERATURE.signal : TEMPERATURE",
                          "PRESSURE.signal    : PRESSURE",
                          "CYCLOITEM.signal   : CYCLOITEM",
                          "BATTARY.signal     : BATTARY"}));
    const QVector<QStringList> rows = lasData(lines);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), QStringList({"0", "400000", "80000000", "0", "3600"}));
    QCOMPARE(rows.at(1), QStringList({"1", "400001", "80000001", "0", "3600"}));
}

// Whether a column is converted depends on both name and unit: a pressure in MPa is multiplied by
// a million, one in Pa is kept, and a raw signal is left as it is. Zero calibration takes the
// smallest pressure of the log off every sample, so 10.5, 10.25 and 10.0 MPa become 500000, 250000
// and 0 Pa. The expected curve text holds the upper-case name and the unit that is written.
void TstExports::lasPressure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("zero");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QString>("curve");
    QTest::addColumn<QStringList>("written");

    const QVector<double> mpa{10.5, 10.25, 10.0};
    QTest::newRow("MPa to pascals") << "Pressure"
                                    << "MPa" << 3 << false << mpa << "PRESSURE.Pa"
                                    << QStringList{"10500000.000", "10250000.000", "10000000.000"};
    QTest::newRow("zero calibration") << "Pressure"
                                      << "MPa" << 3 << true << mpa << "PRESSURE.Pa"
                                      << QStringList{"500000.000", "250000.000", "0.000"};
    // The channel asks for six decimals but pressure in pascals gets three: 0.1234567 MPa is
    // 123456.7 Pa and is written as 123456.700.
    QTest::newRow("precision becomes 3") << "Pressure"
                                         << "MPa" << 6 << false << QVector<double>{0.1234567, 2, 3} << "PRESSURE.Pa"
                                         << QStringList{"123456.700", "2000000.000", "3000000.000"};
    // The smallest value stands in the middle here, so a zero taken from the first or the last
    // sample would not give the expected column: 12500000.0 less 12400000.5 is 99999.5.
    const QVector<double> pa{12500000.0, 12400000.5, 12450000.0};
    QTest::newRow("Pa is not multiplied again")
        << "Pressure"
        << "Pa" << 3 << false << pa << "PRESSURE.Pa" << QStringList{"12500000.000", "12400000.500", "12450000.000"};
    QTest::newRow("Pa with zero calibration")
        << "Pressure"
        << "Pa" << 3 << true << pa << "PRESSURE.Pa" << QStringList{"99999.500", "0.000", "49999.500"};
    QTest::newRow("Russian pressure name") << "Давление"
                                           << "MPa" << 3 << false << QVector<double>{1.5, 1, 2} << "ДАВЛЕНИЕ.Pa"
                                           << QStringList{"1500000.000", "1000000.000", "2000000.000"};
    QTest::newRow("raw pressure signal") << "Pressure"
                                         << "signal" << 0 << true << QVector<double>{80000000, 2, 3}
                                         << "PRESSURE.signal" << QStringList{"80000000", "2", "3"};
    // Zero calibration is on and the smallest value is 1.5, yet nothing is taken off, because it
    // applies to pressure and not to other channels.
    QTest::newRow("temperature untouched")
        << "Temperature"
        << "C" << 3 << true << QVector<double>{1.5, 2, 3} << "TEMPERATURE.C" << QStringList{"1.500", "2.000", "3.000"};
}

void TstExports::lasPressure()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(int, precision);
    QFETCH(bool, zero);
    QFETCH(QVector<double>, values);
    QFETCH(QString, curve);
    QFETCH(QStringList, written);
    // One channel besides the time, so its curve line and its data column are easy to find below.
    const auto log = makeLog({1000, 1010, 1020}, {{name, unit, precision, true, values}});
    LasWriter writer(*log);
    writer.setZeroCalibration(zero);
    const QString path = m_dir.filePath(QStringLiteral("pressure.LAS"));
    QString error;
    QVERIFY2(writer.write(path, &error), qPrintable(error));
    const QStringList lines = crlfLines(path);
    const int curves = lines.indexOf(QStringLiteral("~CURVE INFORMATION"));
    QVERIFY(curves > 0);
    // The heading is followed by the TIME line and then by the tested channel, hence the + 2. The
    // blank after the curve text makes sure that the unit ends there, so that a longer unit
    // beginning with "Pa" would not pass.
    QVERIFY2(lines.value(curves + 2).startsWith(curve + QLatin1Char(' ')), qPrintable(lines.value(curves + 2)));
    QStringList column;
    // Column 0 is the time, so column 1 is the tested channel. Asking with value() turns a row
    // that is too short into an empty text, which shows up in the comparison.
    for (const QStringList& row : lasData(lines))
        column << row.value(1);
    QCOMPARE(column, written);
}

// Writes a LAS file, has a Node.js script read it with las-js and print what it found as JSON, and
// compares that with the log. The other LAS tests check the text we expect; this one checks that a
// foreign reader takes the same numbers out of it.
void TstExports::lasIndependentReader()
{
#ifndef LAS_READER_DIR
    // The build leaves LAS_READER_DIR undefined when the reader is switched off, and the test then
    // counts as skipped, not as passed.
    QSKIP("built with VANDREL_LAS_READER=OFF: the independent LAS reader is not installed");
#else
    const QString readerDir = QStringLiteral(LAS_READER_DIR);
    // Once the build has asked for the reader, a missing package is a failure and not a skip, so
    // that the check can't drop out unnoticed.
    if (!QFile::exists(readerDir + QStringLiteral("/node_modules/las-js/package.json")))
        QFAIL(qPrintable(QStringLiteral("las-js is not installed in %1: ctest installs it before this test (its "
                                        "las_reader_install step, which needs npm and the npm registry), or run "
                                        "npm ci --prefix %1")
                             .arg(readerDir)));
    const QString path = m_dir.filePath(QStringLiteral("reader.LAS"));
    QString error;
    // One well value typed, the others left empty.
    const auto log = driverLog();
    LasWriter writer(*log);
    QVector<LasRow> wellRows = LasWriter::defaultWellRows();
    wellRows[1].value = QStringLiteral("Well 42");
    writer.setWellRows(wellRows);
    QVERIFY2(writer.write(path, &error), qPrintable(error));

    QProcess node;
    node.start(QStringLiteral(NODE_EXECUTABLE), {readerDir + QStringLiteral("/read_las.js"), path});
    // Checked apart from the exit code, because a program that can't be started leaves no error
    // output; the reason comes from QProcess.
    QVERIFY2(node.waitForStarted(),
             qPrintable(QStringLiteral("cannot run Node.js (\"%1\"): %2")
                            .arg(QStringLiteral(NODE_EXECUTABLE), node.errorString())));
    QVERIFY(node.waitForFinished(60000));
    // A crash and a non-zero exit code are different things to QProcess, so both are looked at.
    // The script's own error output becomes the failure message.
    QVERIFY2(node.exitStatus() == QProcess::NormalExit && node.exitCode() == 0,
             node.readAllStandardError().constData());
    QJsonParseError parseError{};
    // Text that isn't JSON gives an empty object, so the parse error has to be checked before the
    // fields, or each would merely look missing.
    const QJsonObject read = QJsonDocument::fromJson(node.readAllStandardOutput(), &parseError).object();
    QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(parseError.errorString()));

    QCOMPARE(read.value("version").toDouble(), 2.0);
    // The default of true makes a missing "wrap" entry fail; with a default of false it would pass
    // for the right answer.
    QCOMPARE(read.value("wrap").toBool(true), false);
    const QStringList header = read.value("header").toVariant().toStringList();
    QCOMPARE(header,
             QStringList({"TIME", "TEMPERATURE", "PRESSURE", "CYCLOITEM", "BATTARY", "TEMPERATURE", "PRESSURE"}));
    // The reader keys curves by mnemonic: the later of two equal ones wins.
    const QJsonObject units = read.value("curveUnits").toObject();
    QCOMPARE(units.value("TIME").toString(), QStringLiteral("sec"));
    // The log has PRESSURE twice, first as a raw signal and then in pascals, so the unit found
    // here belongs to the second. The full list of columns is checked through the header above.
    QCOMPARE(units.value("PRESSURE").toString(), QStringLiteral("Pa"));
    QCOMPARE(units.value("TEMPERATURE").toString(), QStringLiteral("C"));
    QCOMPARE(units.value("CYCLOITEM").toString(), QStringLiteral("signal"));
    // las-js loses a well value made of word characters alone between runs
    // of blanks (our STRT, STOP and STEP), a fault of its own: lasTimeRows
    // reads those rows. The rows it does read must hold our values.
    const QJsonObject well = read.value("well").toObject();
    QCOMPARE(well.value("NULL").toString(), QStringLiteral("-999.250"));
    QCOMPARE(well.value("WELL").toString(), QStringLiteral("Well 42"));
    // An empty value is read as empty, and the lines after it as they are.
    for (const char* empty : {"COMP", "FLD", "LOC", "CNTV", "STAT", "CTRY", "SRVC", "API"}) {
        // A missing entry also turns into an empty text, so its presence has to be checked before
        // its emptiness.
        QVERIFY2(well.contains(QLatin1String(empty)), empty);
        QVERIFY2(well.value(QLatin1String(empty)).toString().isEmpty(), empty);
    }
    QCOMPARE(well.value("DATE").toString(), QStringLiteral("14.03.2024"));

    const QJsonArray rows = read.value("rows").toArray();
    // The same samples as in driverLog, with the time counted from the start and the calibrated
    // pressure in pascals.
    const QVector<QVector<double>> expected = {
        {0, 400000, 80000000, 0, 3600, 20.5, 10500000},
        {10, 400100, 80000500, 0, 3600, 20.51234, 10250000},
        {20, 400200, 79999000, 1, 3599, 20.6, 10000000},
    };
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonArray row = rows.at(i).toArray();
        // The inner loop runs over the columns that were read, so a row cut short would pass
        // without this check.
        QCOMPARE(row.size(), expected.at(i).size());
        for (int c = 0; c < row.size(); ++c)
            QCOMPARE(row.at(c).toDouble(), expected.at(i).at(c));
    }
#endif
}

// The factors from MPa are 1, 145.0377378, 10 and 10.19716213. The number of decimals goes with
// the unit as well: Bar gets four, so 12.345678 MPa is written as 123.4568, and the other three
// get eight. The unit travels as an int and is cast back in tabUnits.
void TstExports::tabUnits_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("pressure");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("written");

    QTest::newRow("MPa") << int(TabUnit::MPa) << 12.345678 << " (MPa)"
                         << "12.34567800";
    QTest::newRow("Psi") << int(TabUnit::Psi) << 1.0 << " (Psi)"
                         << "145.03773780";
    QTest::newRow("Bar") << int(TabUnit::Bar) << 12.345678 << " (BarA)"
                         << "123.4568";
    QTest::newRow("Kg/cm2") << int(TabUnit::KgPerCm2) << 10.0 << " (Kg/cm2)"
                            << "101.97162130";
}

void TstExports::tabUnits()
{
    QFETCH(int, unit);
    QFETCH(double, pressure);
    QFETCH(QString, heading);
    QFETCH(QString, written);
    const auto log =
        makeLog({MarchStart}, {{MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, {pressure}}});
    // The path is what the header names as the source of the data; the test creates no such file.
    TabWriter writer(*log, QStringLiteral("/data/source.kdt"));
    writer.setUnit(TabUnit::Code(unit));
    const QString path = m_dir.filePath(QStringLiteral("units.tab"));
    QString error;
    QVERIFY2(writer.write(path, &error), qPrintable(error));
    const QStringList lines = crlfLines(path);
    // Index 6 is the last of the seven header lines. Each unit brings its own leading blank, which
    // is why the expected headings start with one.
    QCOMPARE(lines.value(6), QStringLiteral("   (Real-Time)   ") + heading);
    // The whole row is compared, with the blank that follows every value, also the last.
    QCOMPARE(dataLines(lines, 7), QStringList{QStringLiteral("14/03/24 10:20:30 ") + written + QLatin1Char(' ')});
}

void TstExports::tabWholeFile()
{
    // Raw channels are not visible and stay out; the fraction of a second is dropped.
    const auto log = makeLog({MarchStart + 0.9, DecemberMorning},
                             {{MeasurementText::Temperature, LogText::Signal, 0, false, {400000, 400001}},
                              {MeasurementText::Pressure, LogText::Signal, 0, false, {80000000, 80000001}},
                              {MeasurementText::Temperature, MeasurementText::Celsius, 2, true, {85.3, -4.256}},
                              {MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, {10.0, 0.25}}});
    // Unlike in tabUnits the header is compared in full, so this path must turn up unchanged,
    // folder and all, on its second line.
    TabWriter writer(*log, QStringLiteral("/data/Tuvo-K1-0042_2024-03-14_10-20-30.kdt"));
    writer.setUnit(TabUnit::KgPerCm2);
    const QString path = m_dir.filePath(QStringLiteral("whole.tab"));
    QString error;
    QVERIFY2(writer.write(path, &error), qPrintable(error));
    // Temperature follows the precision of its channel, so -4.256 with two decimals gives -4.26.
    // Pressure doesn't: its channel says three, but the unit decides, and 10 MPa comes out as
    // 101.97162130 kg/cm2.
    QCOMPARE(crlfLines(path),
             QStringList({
                 "Start of job : 14/03/24 10:20:30",
                 "Name of File : /data/Tuvo-K1-0042_2024-03-14_10-20-30.kdt",
                 "Serial Number: Tuvo-K1",
                 "Calibration:",
                 "",
                 "      Time        Temperature Pressure",
                 "   (Real-Time)    (C) (Kg/cm2)",
                 "14/03/24 10:20:30 85.30 101.97162130 ",
                 "01/12/24 08:00:00 -4.26 2.54929053 ",
             }));
}

void TstExports::bspWholeFile()
{
    // The month names stay English whatever the language around them.
    const QLocale previous;
    // Changes the default for the whole process, so the old locale is kept above and must be put
    // back before the test can return.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const auto log = makeLog({MarchStart + 0.9, DecemberMorning},
                             {{MeasurementText::Pressure, LogText::Signal, 0, false, {80000000, 80000001}},
                              {MeasurementText::Temperature, MeasurementText::Celsius, 5, true, {20.06, 85.3}},
                              {MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, {0.0001, 10.0}},
                              {MeasurementText::Battary, LogText::Sec, 0, true, {3600, 3599}}});
    const QString path = m_dir.filePath(QStringLiteral("whole.bsp"));
    QString error;
    // The result is kept in a variable and checked after the locale is restored. A failing
    // QVERIFY2 returns at once, and the tests after this one would then run in Russian.
    const bool written = BspWriter(*log).write(path, &error);
    QLocale::setDefault(previous);
    QVERIFY2(written, qPrintable(error));
    // Temperature has one decimal whatever its channel says, so 20.06 becomes 20.1. Pressure is in
    // kPa with two: 0.0001 MPa is 0.10 and 10 MPa is 10000.00. The third visible channel stands
    // under "Event" with one decimal, and the raw pressure is left out.
    QCOMPARE(crlfLines(path),
             QStringList({
                 "  Date       Time    Temp   Press   Event       ",
                 "dd-mmm-yy  hh:mm:ss  degC   kPaA",
                 "14-Mar-24  10:20:30 20.1  0.10  3600.0  ",
                 "01-Dec-24  08:00:00 85.3  10000.00  3599.0  ",
             }));
}

// A pressure is known by its name, English or Russian, together with its unit. 1.5 MPa and 1500000
// Pa are the same pressure and must give the same text, 15.0000 bar or 1500.00 kPa. A raw signal,
// or a channel of another name, is written as an ordinary number.
void TstExports::pressureChannel_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("written");

    QTest::newRow("TAB, Russian name") << "tab"
                                       << "Давление"
                                       << "MPa" << 1.5 << "15.0000";
    QTest::newRow("TAB, pascals") << "tab"
                                  << "Pressure"
                                  << "Pa" << 1500000.0 << "15.0000";
    QTest::newRow("TAB, raw signal") << "tab"
                                     << "Pressure"
                                     << "signal" << 1500000.0 << "1500000.0";
    // The unit alone doesn't make a pressure: this one says MPa but isn't named as one, so 1.5
    // stays 1.5 where a pressure would become 15.0000.
    QTest::newRow("TAB, other name") << "tab"
                                     << "Depth"
                                     << "MPa" << 1.5 << "1.5";
    QTest::newRow("BSP, Russian name") << "bsp"
                                       << "Давление"
                                       << "MPa" << 1.5 << "1500.00";
    QTest::newRow("BSP, pascals") << "bsp"
                                  << "Pressure"
                                  << "Pa" << 1500000.0 << "1500.00";
    QTest::newRow("BSP, Russian temperature") << "bsp"
                                              << "Температура"
                                              << "C" << 20.06 << "20.1";
}

void TstExports::pressureChannel()
{
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(double, value);
    QFETCH(QString, written);
    // With one decimal set, a channel written as an ordinary number is easy to tell from a
    // converted pressure, which has two or four.
    const auto log = makeLog({MarchStart}, {{name, unit, 1, true, {value}}});
    ExportFormat::Format kind = ExportFormat::Csv;
    QVERIFY(ExportFormat::fromName(format, &kind));
    ExportOptions options;
    // Matters to the TAB rows; the BSP rows get their kPa regardless of it.
    options.unit = TabUnit::Bar;
    // Every row writes the same name.
    options.replace = true;
    QString path;
    QString error;
    QVERIFY2(ExportFormat::write(*log, m_dir.filePath(QStringLiteral("named.kdt")), kind, options, &path, &error),
             qPrintable(error));
    const QStringList lines = crlfLines(path);
    // The log has one sample and one channel besides the time, so the last field of the last line
    // is the value under test.
    const QStringList fields = lines.constLast().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(fields.constLast(), written);
    if (format == QLatin1String("bsp")) {
        // The heading names just the columns the file has, so it must say "Press" or "Temp"
        // according to the channel and not both.
        const bool pressure = name != QStringLiteral("Температура");
        QCOMPARE(lines.at(0),
                 QStringLiteral("  Date       Time ") + (pressure ? "   Press" : "   Temp") + "   Event       ");
    }
}

void TstExports::csvImportedLog()
{
    // c3 = 12.5 and every other pressure term 0: the import gives 12.5 MPa,
    // held in pascals; no export may multiply it by a million again.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("well7.csv"));
    QFile data(csv);
    QVERIFY(data.open(QIODevice::WriteOnly));
    for (int i = 0; i < 12; ++i)
        data.write(QByteArray::number(MarchStart + i) + "\t8388608\t1000000\n");
    // Closed before the import, as the text may still sit in the buffer of QFile and the importer
    // opens the file by its name. The same goes for the coefficients below.
    data.close();
    // The importer is given the path of the CSV file alone, so the coefficients lie beside it
    // under the same base name.
    QFile coefficients(dir.filePath(QStringLiteral("well7.coeff")));
    QVERIFY(coefficients.open(QIODevice::WriteOnly));
    coefficients.write("20\n0\n0\n12.5\n0\n0\n0\n0\n0\n8192\n4\n25000000\n48000\n");
    coefficients.close();
    TuvoKX_ImportCSV importer;
    QVERIFY(importer.readFile(csv));
    const DataLogPtr log = importer.log();
    QCOMPARE(log->count(), 6);
    // The pressure is the last of the six channels and so the last field of each exported row,
    // which the loop below depends on.
    QCOMPARE(log->unit(5), MeasurementText::Pascal);

    // One export format and the text that 12.5 MPa must have in it: pascals for LAS, MPa for TAB
    // with default options, and kPa for BSP.
    struct Case
    {
        ExportFormat::Format format;
        QString last;
    };
    for (const Case& c : {Case{ExportFormat::Las, QStringLiteral("12500000.000")},
                          Case{ExportFormat::Tab, QStringLiteral("12.50000000")},
                          Case{ExportFormat::Bsp, QStringLiteral("12500.00")}}) {
        QString path;
        QString error;
        QVERIFY2(ExportFormat::write(*log, csv, c.format, ExportOptions(), &path, &error), qPrintable(error));
        // The options name no folder, so the export has to land next to its source.
        QCOMPARE(QFileInfo(path).path(), dir.path());
        const QStringList fields = crlfLines(path).constLast().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(fields.constLast(), c.last);
    }
}

// Sample i of n stands for i * 100 / n percent, rounded down, and a percentage is told when it
// first comes up. Three samples give 0, 33 and 66. The last sample is still short of the end, so
// 100 is not told: with 250 samples the highest is 249 * 100 / 250, which is 99.
void TstExports::progress_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QVector<int>>("percentages");

    for (const QString format : {"las", "tab", "bsp"}) {
        QTest::addRow("%s, 3 samples", qPrintable(format)) << format << 3 << QVector<int>{0, 33, 66};
        QTest::addRow("%s, 1 sample", qPrintable(format)) << format << 1 << QVector<int>{0};
    }
    QVector<int> all(100);
    std::iota(all.begin(), all.end(), 0);
    QTest::newRow("las, 250 samples") << "las" << 250 << all;
    // Told block by block: each percentage once, also across blocks.
    QTest::newRow("tab, 40000 samples") << "tab" << 40000 << all;
}

void TstExports::progress()
{
    QFETCH(QString, format);
    QFETCH(int, samples);
    QFETCH(QVector<int>, percentages);
    QVector<double> times(samples);
    // One sample a second from the start time; iota counts up in doubles, which hold these whole
    // numbers exactly.
    std::iota(times.begin(), times.end(), MarchStart);
    const auto log = makeLog(
        times, {{MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, QVector<double>(samples, 1.0)}});
    ExportFormat::Format kind = ExportFormat::Csv;
    QVERIFY(ExportFormat::fromName(format, &kind));
    QVector<int> seen;
    ExportOptions options;
    // Returning true tells the writer to go on; cancelledExportLeavesNoFile covers the other
    // answer.
    options.progress = [&seen](int percent) {
        seen << percent;
        return true;
    };
    // Every row writes the same name.
    options.replace = true;
    QString path;
    QString error;
    QVERIFY2(ExportFormat::write(*log, m_dir.filePath(QStringLiteral("progress.kdt")), kind, options, &path, &error),
             qPrintable(error));
    // The full list is compared in order, so a percentage that is left out, told twice or told
    // late fails.
    QCOMPARE(seen, percentages);
}

void TstExports::cancelledExportLeavesNoFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("existing");
    for (const QString format : {"las", "tab", "bsp", "csv"}) {
        QTest::addRow("%s", qPrintable(format)) << format << false;
        QTest::addRow("%s over an earlier file", qPrintable(format)) << format << true;
    }
}

// An export stopped halfway leaves neither a part of the file nor a
// temporary one, and a file of that name from before stays as it was.
void TstExports::cancelledExportLeavesNoFile()
{
    QFETCH(QString, format);
    QFETCH(bool, existing);
    // Enough samples for each percentage from 0 to 99 to come up, so that 50 itself is told:
    // sample 125 of 250.
    const int samples = 250;
    QVector<double> times(samples);
    std::iota(times.begin(), times.end(), MarchStart);
    const auto log = makeLog(
        times, {{MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, QVector<double>(samples, 1.0)}});
    ExportFormat::Format kind = ExportFormat::Csv;
    QVERIFY(ExportFormat::fromName(format, &kind));
    // Each row has a folder of its own, named after the row, so the listing at the end can't show
    // files left by another.
    const QDir dir(m_dir.filePath(QStringLiteral("cancelled-%1").arg(QTest::currentDataTag())));
    QVERIFY(dir.mkpath(QStringLiteral(".")));
    // The name the export would write to, made from the base name of the source and the suffix of
    // the format. It has to match the real target, or the earlier file would not be in the way.
    const QString target = dir.filePath(QStringLiteral("source.") + ExportFormat::suffix(kind));
    if (existing) {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    ExportOptions options;
    // With replacing allowed, an earlier file is no reason to refuse, and the failure has to come
    // from the cancelling itself, as the check of the message confirms.
    options.replace = true;
    int last = -1;
    // Goes along up to 49 percent and refuses at 50. The last percentage is kept outside the
    // callback, so that a further call after the refusal would show.
    options.progress = [&last](int percent) {
        last = percent;
        return percent < 50;
    };
    QString path;
    QString error;
    QVERIFY(!ExportFormat::write(*log, dir.filePath(QStringLiteral("source.kdt")), kind, options, &path, &error));
    QVERIFY2(error.contains(QStringLiteral("cancelled")), qPrintable(error));
    // Asked to stop, the writer asks no more.
    QCOMPARE(last, 50);
    // The path is filled in on success; after a failure the caller must not be given the name of a
    // file that was not written.
    QVERIFY(path.isEmpty());
    // Hidden files are listed too, since a temporary file may have a name that begins with a dot.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden),
             existing ? QStringList{QFileInfo(target).fileName()} : QStringList());
    if (existing) {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }
}

void TstExports::exportFormat()
{
    // The names stand in the order of the enum values, which is also the order of the suffixes in
    // the loop below.
    QCOMPARE(ExportFormat::names(), QStringList({"las", "tab", "bsp", "csv"}));
    ExportFormat::Format format = ExportFormat::Csv;
    QVERIFY(ExportFormat::fromName(QStringLiteral("LAS"), &format));
    QCOMPARE(format, ExportFormat::Las);
    // An unknown name is refused and leaves the variable as it was, so the caller's earlier choice
    // survives; the next line sees Las still there.
    QVERIFY(!ExportFormat::fromName(QStringLiteral("xls"), &format));
    QCOMPARE(format, ExportFormat::Las);
    TabUnit::Code unit = TabUnit::MPa;
    // Unit names, like format names, are matched without regard to case.
    QVERIFY(TabUnit::fromName(QStringLiteral("kg/cm2"), &unit));
    QCOMPARE(unit, TabUnit::KgPerCm2);
    QVERIFY(!TabUnit::fromName(QStringLiteral("atm"), &unit));

    // Into a named folder, under the source's base name with each suffix.
    QTemporaryDir out;
    const auto log = driverLog();
    // Needed for its name alone: this test creates no such file, since the log already is in
    // memory.
    const QString source = m_dir.filePath(QStringLiteral("Tuvo-K1-0042_2024-03-14.kdt"));
    ExportOptions options;
    options.folder = out.path();
    // Indexed by the value of the format, so a format added to the enum needs its suffix at the
    // same place here. LAS has its suffix in capitals although the name of the format is in small
    // letters.
    const QStringList suffixes{"LAS", "tab", "bsp", "csv"};
    for (int f = ExportFormat::Las; f <= ExportFormat::Csv; ++f) {
        QString path;
        QString error;
        QVERIFY2(ExportFormat::write(*log, source, ExportFormat::Format(f), options, &path, &error), qPrintable(error));
        // The folder comes from the options and the base name from the source; the .kdt of the
        // source is replaced and not kept in front of the new suffix.
        QCOMPARE(path, out.filePath(QStringLiteral("Tuvo-K1-0042_2024-03-14.") + suffixes.at(f)));
        QVERIFY(QFileInfo(path).size() > 0);
    }
}

// TAB and BSP have headers of fixed length. For LAS, -1 tells the test to look for the line that
// opens the data instead.
void TstExports::manyRowsInOrder_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("headerLines");

    QTest::newRow("las") << "las" << -1;
    QTest::newRow("tab") << "tab" << 7;
    QTest::newRow("bsp") << "bsp" << 2;
}

void TstExports::manyRowsInOrder()
{
    // Long logs are formatted in blocks on several threads: every sample
    // must come out once, in order. The pressure column counts the samples.
    QFETCH(QString, format);
    QFETCH(int, headerLines);
    // An odd number, so that blocks of any even size leave a last one that is not full, where a
    // sample is easily lost.
    const int samples = 70001;
    QVector<double> times(samples);
    QVector<double> counts(samples);
    for (int i = 0; i < samples; ++i) {
        times[i] = MarchStart + i;
        // Sample i holds i thousandths of a MPa, which three decimals of MPa can still tell apart.
        // Sample 1234 is 1.234 MPa and must read 1234000.000 in LAS, 1.23400000 in TAB and 1234.00
        // in BSP.
        counts[i] = i / 1000.0;
    }
    const auto log = makeLog(times, {{MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, counts}});
    ExportFormat::Format kind = ExportFormat::Csv;
    QVERIFY(ExportFormat::fromName(format, &kind));
    QString path;
    QString error;
    QVERIFY2(
        ExportFormat::write(*log, m_dir.filePath(QStringLiteral("long.kdt")), kind, ExportOptions(), &path, &error),
        qPrintable(error));
    QStringList lines = crlfLines(path);
    lines = headerLines < 0 ? lines.mid(lines.indexOf(QStringLiteral("~ASCII LOG DATA")) + 1) : lines.mid(headerLines);
    // Lost or doubled rows show up here first, and the loop below can then index the lines without
    // a further check.
    QCOMPARE(lines.size(), samples);
    // The pressure in the unit each format writes: Pa, MPa with 8 decimals, kPa.
    const double factor = format == QLatin1String("las") ? 1e6 : format == QLatin1String("bsp") ? 1e3 : 1.0;
    // Neighbouring samples differ by at least 0.001 in the units written, far more than the
    // tolerance of 0.000001, so two rows that changed places can't pass.
    for (int i = 0; i < samples; ++i) {
        const QString last = lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts).constLast();
        if (qAbs(last.toDouble() - i / 1000.0 * factor) > 1e-6)
            QFAIL(qPrintable(QStringLiteral("line %1: %2").arg(i).arg(lines.at(i))));
    }
}

// A reason is given where the program words it itself. An empty one stands for a text that comes
// from the system and may differ between machines; the test then just asks that there is one.
void TstExports::failures_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");

    for (const QString format : {"las", "tab", "bsp"}) {
        QTest::addRow("%s of an empty log", qPrintable(format))
            << format << true << "log.kdt" << QString() << "the log holds no samples";
        QTest::addRow("%s into a missing folder", qPrintable(format)) << format << false << "log.kdt"
                                                                      << "no/such/folder"
                                                                      << "";
    }
    // The source is itself a .csv, so exporting it as CSV into its own folder would land on the
    // file that the log came from.
    QTest::newRow("csv onto its own source")
        << "csv" << false << "log.csv" << QString() << "this is the file the log was read from";
}

void TstExports::failures()
{
    QFETCH(QString, format);
    QFETCH(bool, empty);
    QFETCH(QString, source);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(source);
    QFile sourceFile(sourcePath);
    QVERIFY(sourceFile.open(QIODevice::WriteOnly));
    // Known contents, so that the end of the test can tell whether the failed export touched the
    // source.
    sourceFile.write("the source stays as it is\n");
    sourceFile.close();
    // The empty log still has its time and pressure channels, but no samples in them.
    const auto log =
        empty ? makeLog({}, {{MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, {}}}) : driverLog();
    ExportFormat::Format kind = ExportFormat::Csv;
    QVERIFY(ExportFormat::fromName(format, &kind));
    ExportOptions options;
    // The folder is named but not created, and the export has to fail rather than create it.
    if (!folder.isEmpty())
        options.folder = dir.filePath(folder);
    // A value the export would not give, so that writing to the path on failure shows.
    QString path = QStringLiteral("untouched");
    QString error;
    QVERIFY(!ExportFormat::write(*log, sourcePath, kind, options, &path, &error));
    QCOMPARE(path, QStringLiteral("untouched"));
    // The message names the file that was not written, then why.
    const QString target = QDir::toNativeSeparators((folder.isEmpty() ? dir.path() : dir.filePath(folder))
                                                    + QLatin1Char('/') + QFileInfo(source).completeBaseName()
                                                    + QLatin1Char('.') + ExportFormat::suffix(kind));
    QVERIFY2(error.startsWith(target + QStringLiteral(": ")), qPrintable(error));
    // The 2 stands for the colon and the blank after the file name: something must follow them,
    // even where the exact reason isn't known.
    QVERIFY2(error.size() > target.size() + 2, qPrintable(error));
    if (!reason.isEmpty())
        QCOMPARE(error.mid(target.size() + 2), reason);
    QVERIFY(sourceFile.open(QIODevice::ReadOnly));
    QCOMPARE(sourceFile.readAll(), QByteArray("the source stays as it is\n"));
    // The source is the one file left, so the failed export has not left a part of its own behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{source});
}

void TstExports::decimalTextMatchesToChars()
{
    // Values near rounding ties, large and tiny magnitudes, and the kinds of
    // numbers logs hold: every text must be what std::to_chars gives.
    QRandomGenerator random(7);
    QVector<double> values{0.0,
                           -0.0,
                           0.5,
                           1.5,
                           2.5,
                           0.125,
                           0.375,
                           1.005,
                           2.675,
                           1e15,
                           1e16,
                           123456789012345.5,
                           -0.0001,
                           12.345678,
                           145.037737797,
                           1e-300,
                           1.7976931348623157e308,
                           -2.5e-7,
                           9.9999999,
                           // Rounding carries through every digit, and
                           // numbers at the edges of a count of digits.
                           9.9995,
                           0.9995,
                           99999999.5,
                           99999999.49,
                           99999999.0,
                           100000000.0,
                           100000001.0,
                           9999999999999999.0,
                           999999999999999.9,
                           1e17,
                           12345678.123456789,
                           0.00000001,
                           -0.5,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
    // From 1 to 1e16, with neighbours and halves in both signs. These are the places where the
    // number of digits changes, as from 999.5 to 1000 when no decimals are asked for.
    for (double power = 1.0; power < 1e17; power *= 10.0) {
        for (double near : {power - 1.0, power, power + 1.0, power * 0.5, power - 0.5})
            values << near << -near;
    }
    for (int i = 0; i < 200000; ++i) {
        // The exponent falls between -8 and 16, so small and large numbers come up equally often;
        // numbers drawn evenly over the whole range would nearly all be huge.
        const double magnitude = std::pow(10.0, random.bounded(-8.0) + random.bounded(16.0));
        double v = (random.bounded(2) ? -1.0 : 1.0) * magnitude * random.generateDouble();
        // Every third number is rounded to three decimals, like the values in a log. About half of
        // these get 0.0005 added, which puts them next to a tie at the third decimal, where a
        // wrong rounding shows.
        if (i % 3 == 0)
            v = std::round(v * 1000.0) / 1000.0 + (random.bounded(2) ? 0.0005 : 0.0);
        values << v;
    }
    for (double value : qAsConst(values)) {
        for (int decimals = 0; decimals <= DecimalText::MaxDecimals; ++decimals) {
            // Neither function ends its text with a zero byte: both return the place after the
            // last character, and the length is the distance from the start. The buffers must hold
            // the largest double written out in full, which has 309 digits before the point.
            char ours[DecimalText::MaxLength];
            char exact[DecimalText::MaxLength];
            const QByteArray a(ours, int(DecimalText::write(ours, value, decimals) - ours));
            const QByteArray b(
                exact,
                int(std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed, decimals).ptr - exact));
            // The texts are compared byte by byte, signs included. The message gives the value
            // with 17 digits, which is enough to get exactly the same double back.
            if (a != b)
                QFAIL(qPrintable(QStringLiteral("%1 with %2 decimals: %3, exact %4")
                                     .arg(value, 0, 'g', 17)
                                     .arg(decimals)
                                     .arg(a.constData(), b.constData())));
        }
    }
}

// Each row names a zone and a moment in UTC seconds to look around: a change of the offset, the
// start of 1970, or the start of 2038.
void TstExports::localClockMatchesQDateTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("change");

    // Moscow changed its offset in spring and autumn until 2010, moved to
    // +4 in March 2011 and back to +3 in October 2014.
    QTest::newRow("Moscow, summer time 2010") << QByteArray("Europe/Moscow") << qint64(1269730800);
    // At 23:00 UTC clocks in Moscow went from 03:00 back to 02:00, so the local hour from 02:00 to
    // 03:00 comes twice.
    QTest::newRow("Moscow, winter time 2010") << QByteArray("Europe/Moscow") << qint64(1288479600);
    QTest::newRow("Moscow, +4 from 2011") << QByteArray("Europe/Moscow") << qint64(1301180400);
    QTest::newRow("Moscow, +3 from 2014") << QByteArray("Europe/Moscow") << qint64(1414274400);
    // The two days before this moment have negative seconds, where dividing and cutting towards
    // zero would give the wrong minute or day.
    QTest::newRow("Moscow, before 1970") << QByteArray("Europe/Moscow") << qint64(0);
    // Monrovia left its -0:44:30 at 00:44:30 UTC, inside a quarter of an hour.
    QTest::newRow("Monrovia 1972") << QByteArray("Africa/Monrovia") << qint64(63593070);
    // Half an hour of summer time; and the end of 2037, where Qt stops
    // taking the system's local time as it is.
    QTest::newRow("Lord Howe, summer time 2020") << QByteArray("Australia/Lord_Howe") << qint64(1601737200);
    QTest::newRow("Berlin, end of 2037") << QByteArray("Europe/Berlin") << qint64(2145916800);
    QTest::newRow("New York, end of 2037") << QByteArray("America/New_York") << qint64(2145916800);
}

void TstExports::localClockMatchesQDateTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, change);
    const ZoneGuard guard(zone);
    // Made after the guard, so that it works in the zone of the row, and kept for the whole sweep,
    // so that it has to cross the change with whatever it remembers from before.
    LocalClock clock;
    // Every second near the change, a sample every 97 s for two days around it.
    for (qint64 t = change - 2 * 86400; t < change + 2 * 86400; t += qAbs(t - change) < 1000 ? 1 : 97) {
        const QString wrong = clockDisagrees(clock, t);
        if (!wrong.isEmpty())
            QFAIL(qPrintable(wrong));
    }
}

// Besides Moscow, zones that are unlike it: Tehran has an offset with half an hour in it, and Lord
// Howe moves its clocks by half an hour.
void TstExports::localClockMatchesQDateTimeOverTheYears_data()
{
    QTest::addColumn<QByteArray>("zone");

    QTest::newRow("Moscow") << QByteArray("Europe/Moscow");
    QTest::newRow("Sao Paulo") << QByteArray("America/Sao_Paulo");
    QTest::newRow("Lord Howe") << QByteArray("Australia/Lord_Howe");
    QTest::newRow("Tehran") << QByteArray("Asia/Tehran");
}

void TstExports::localClockMatchesQDateTimeOverTheYears()
{
    // The clock reads the system's local time itself where Qt would, and
    // leaves the rest to Qt: from 1938 to 2042, at a different hour of the
    // week each time, both must agree.
    QFETCH(QByteArray, zone);
    const ZoneGuard guard(zone);
    LocalClock clock;
    // A step is a week, an hour and seven seconds, so the samples drift through the hours of the
    // day and the days of the week as well as through minutes and seconds.
    for (qint64 t = -1000000000; t < 2300000000; t += 7 * 86400 + 3607) {
        const QString wrong = clockDisagrees(clock, t);
        if (!wrong.isEmpty())
            QFAIL(qPrintable(wrong));
    }
}

void TstExports::wholeSeconds()
{
    QCOMPARE(LocalClock::wholeSeconds(1710400830.9), qint64(1710400830));
    // The fraction is cut off towards zero, so -10.9 gives -10 and not -11. The time texts for
    // moments before 1970 depend on this.
    QCOMPARE(LocalClock::wholeSeconds(-10.9), qint64(-10));
    // A time that is not a number gives 0, a value the clock can still turn into a date.
    QCOMPARE(LocalClock::wholeSeconds(std::numeric_limits<double>::quiet_NaN()), qint64(0));
}

// The step decides what is put to the test: small steps stay within one minute, where the kept
// text can be patched, while large or negative ones force it to be written anew.
void TstExports::timeTextsMatchFreshOnes_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");

    // 2024-03-14 23:58:00 in Moscow.
    const double beforeMidnight = 1710446280.0;
    // Midnight comes after 120 of the 300 samples, so the date has to change along with the
    // minute.
    QTest::newRow("seconds across minutes and midnight") << "local" << beforeMidnight << 1.0 << 300;
    // With 61 seconds between samples each falls into a new minute, and the seconds move on by one
    // at the same time.
    QTest::newRow("samples minutes apart") << "local" << beforeMidnight << 61.0 << 300;
    QTest::newRow("quarter seconds") << "local" << MarchStart + 0.25 << 0.25 << 600;
    // Milliseconds that round up to the next second, and minute.
    QTest::newRow("fractions rounding up") << "UTC" << MarchStart + 29.9993 << 0.0001 << 200;
    QTest::newRow("going back in time") << "local" << beforeMidnight << -7.0 << 300;
    // Passes the start of 1970 on the way, from -200.5 to about 219, and so covers the change of
    // sign with fractions of a second.
    QTest::newRow("before 1970") << "UTC" << -200.5 << 0.7 << 600;
    QTest::newRow("before 1970, going back") << "UTC" << -0.5 << -1.0 << 200;
    // Clocks go back at 01:00 UTC: the local minutes repeat.
    QTest::newRow("Berlin, summer time ends") << "Europe/Berlin" << 1698537600.0 << 13.0 << 800;
    // An offset of -0:44:30: local minutes start at UTC's half minutes.
    QTest::newRow("Monrovia, minutes at half minutes") << "Africa/Monrovia" << 63590000.0 << 1.0 << 400;
    // An offset of 5:45, which moves the local hour against the UTC hour by something other than a
    // half.
    QTest::newRow("Kathmandu") << "Asia/Kathmandu" << MarchStart << 17.0 << 300;
}

void TstExports::timeTextsMatchFreshOnes()
{
    // The texts written once a minute and patched for each second must be
    // what a clock asked afresh for every sample writes.
    QFETCH(QString, zone);
    QFETCH(double, start);
    QFETCH(double, step);
    QFETCH(int, count);
    TimeZoneChoice choice;
    QVERIFY(TimeZoneChoice::fromName(zone, &choice));
    // Writes the fields and returns the end of the text, as LocalTimeText expects of a layout.
    // sprintf counts the 19 characters without the closing zero byte, but does write that byte, so
    // the buffer needs room for 20.
    const LocalTimeText::Layout layout = [](char* out, const LocalClock::Fields& f) {
        return out
            + std::sprintf(out, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    };
    // Both live through the whole loop, so each text may build on the one before; that is what
    // this test is about.
    LocalTimeText local(choice, layout);
    IsoTimeText iso;
    for (int i = 0; i < count; ++i) {
        // Counted from the start for each sample, not added up, so rounding errors of steps such
        // as 0.7 don't pile up.
        const double t = start + i * step;
        char text[LocalTimeText::MaxLength];
        char expected[LocalTimeText::MaxLength];
        // A new clock for each sample has nothing to remember, which makes its answer the
        // reference for the one that does.
        LocalClock fresh(choice);
        QCOMPARE(QByteArray(text, int(local.write(text, t) - text)),
                 QByteArray(expected, int(layout(expected, fresh.fields(LocalClock::wholeSeconds(t))) - expected)));
        char isoText[IsoTime::MaxLength];
        // IsoTime::format is handed the time alone and keeps no object between calls here, so it
        // serves as the reference for the ISO text.
        QCOMPARE(QByteArray(isoText, int(iso.write(isoText, t) - isoText)), IsoTime::format(t));
    }
}

// The target says what kind of descriptor the flushing gets, and the error is the errno value that
// must come back, 0 for none.
void TstExports::writeBehindErrors_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("error");

    // Only Linux flushes behind the writing; elsewhere nothing can fail
    // before the commit.
#ifdef Q_OS_LINUX
    const int failedFlush = EBADF;
#else
    const int failedFlush = 0;
#endif
    QTest::newRow("regular file, flushed") << "file" << WriteBehind::FlushStep << 0;
    // The commit flushes what such a file system allows; the export goes on.
    QTest::newRow("pipe, which cannot be flushed") << "pipe" << WriteBehind::FlushStep << 0;
    QTest::newRow("failing flush") << "closed" << WriteBehind::FlushStep << failedFlush;
    // The second step fails too, and the error must still be the same.
    QTest::newRow("failing flush, two steps") << "closed" << 2 * WriteBehind::FlushStep << failedFlush;
    // One byte short of a step: no flush starts, so the closed descriptor goes unnoticed and no
    // error is reported.
    QTest::newRow("too little for a flush") << "closed" << WriteBehind::FlushStep - 1 << 0;
}

void TstExports::writeBehindErrors()
{
    // Only the counting matters here, not the bytes: the flush of a file
    // that cannot be written (a descriptor already closed) must come back
    // as the export's failure.
    QFETCH(QString, target);
    QFETCH(qint64, bytes);
    QFETCH(int, error);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("behind.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("some text") == 9);
    // Pushes the text out of the buffer of QFile to the descriptor, which is what WriteBehind is
    // given below.
    QVERIFY(file.flush());
    int descriptor = file.handle();
    int pipeEnds[2] = {-1, -1};
    if (target == QLatin1String("pipe")) {
        QCOMPARE(::pipe(pipeEnds), 0);
        // The writing end. Flushing to disk means nothing for a pipe, and that refusal must not
        // count as an error.
        descriptor = pipeEnds[1];
    } else if (target == QLatin1String("closed")) {
        // A descriptor number no file holds.
        descriptor = ::dup(file.handle());
        QVERIFY(descriptor >= 0);
        // The number is free from here on, and the system gives out the lowest free number next.
        // Opening any file between this line and the use of the descriptor could bring it back to
        // life, and the flush would then succeed.
        QCOMPARE(::close(descriptor), 0);
    }
    {
        WriteBehind behind(descriptor);
        for (qint64 left = bytes; left > 0; left -= WriteBehind::FlushStep / 4) {
            // A step is told in four parts, so the object has to add up what it is told before a
            // flush is due. The last call reports whatever is left.
            behind.written(qMin(left, WriteBehind::FlushStep / 4));
            // Each flush is waited for, so that every step starts one.
            behind.finish();
        }
        // Read after finish, so no flush is still under way that could add its error later.
        QCOMPARE(behind.error(), error);
    }
    // Ends that were never opened still hold -1 and are passed over. WriteBehind is already gone
    // here, thanks to the inner block, so the pipe is not closed while it is in use.
    for (int end : pipeEnds) {
        if (end >= 0)
            ::close(end);
    }
}

// Runs the tests with a QCoreApplication, so no display is needed, for instance on a build
// machine.
QTEST_GUILESS_MAIN(TstExports)
#include "tst_exports.moc"
