// Exports of part of a log: a time window, a thinning step and the time
// zone, on a ten-sample log whose rows are known by heart.
#include "export/ExportFormat.h"
#include "export/ExportWindowText.h"
#include "export/RowSelection.h"
#include "model/DataLog.h"
#include "model/LogChannel.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"
#include "text/IsoTime.h"
#include "text/LocalClock.h"
#include "text/TimeZoneChoice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// 2024-03-14 07:20:30 UTC (10:20:30 in Moscow, 12:20:30 in Yekaterinburg).
constexpr double Start = 1710400830.0;
// Seconds after Start of the ten samples; the spacing grows at the end.
const QVector<int> Offsets = {0, 10, 20, 30, 40, 50, 60, 75, 90, 100};

// The values give the row away: row i holds temperature 20 + i and pressure 10 + i, so a pressure
// of 12 can only come from row 2. The times are uneven on purpose of the STEP checks: 10 s apart
// up to row 6, then 15, 15 and 10 s.
QSharedPointer<DataLog> tenSamples()
{
    auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
    auto* time = new LogChannel(LogText::Time, LogText::Sec);
    auto* temperature = new LogChannel(MeasurementText::Temperature, MeasurementText::Celsius);
    auto* pressure = new LogChannel(MeasurementText::Pressure, MeasurementText::MegaPascal);
    temperature->precision = 2;
    pressure->precision = 3;
    for (int i = 0; i < Offsets.size(); ++i) {
        time->append(Start + Offsets.at(i));
        temperature->append(20 + i);
        pressure->append(10 + i);
    }
    log->addChannel(0, time);
    log->addChannel(1, temperature);
    log->addChannel(2, pressure);
    return log;
}

// Splits a CRLF file into its lines. The last line break is cut off first, as split() would
// otherwise add an empty line and spoil the row counts below. A file that can't be opened gives an
// empty list, so callers check that the write succeeded before they index into the result.
QStringList lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// Finds the first line that starts with the mnemonic and a dot, drops that first blank-separated
// field and returns the next one: "STOP.X   100 : text" gives "100". The dot keeps a longer
// mnemonic with the same beginning from matching. If there is no such line, the returned "<no
// STOP>" shows up in the failed comparison.
QString wellValue(const QStringList& las, const QString& mnemonic)
{
    for (const QString& line : las) {
        if (line.startsWith(mnemonic + QLatin1Char('.')))
            return line.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty).section(QLatin1Char(' '), 0, 0);
    }
    return QStringLiteral("<no %1>").arg(mnemonic);
}

// The first field of each line after `skip` header lines (comma- or
// blank-separated).
QStringList firstFields(const QStringList& file, int skip)
{
    // The cut at the comma comes first and leaves a line without commas whole; the cut at the
    // blank then skips leading blanks, so an indented column still yields its number. An ISO time
    // holds no blank and passes the second cut unchanged.
    QStringList fields;
    for (const QString& line : file.mid(skip))
        fields << line.section(QLatin1Char(','), 0, 0).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return fields;
}

} // namespace

// Most tests take the same path: TimeZoneChoice::fromName turns a name into a zone,
// ExportWindowText::parse reads the window's texts in that zone, ExportFormat::write exports
// tenSamples(), and the file is read back with lines(). The slots share one directory and depend
// on the time zone that initTestCase sets before them.
class TstExportWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void emptyWindowWritesNothing();
    void parseErrors_data();
    void parseErrors();
    void localTimesAroundDaylightSaving_data();
    void localTimesAroundDaylightSaving();
    void everyZoneOfTheDatabaseIsTaken_data();
    void everyZoneOfTheDatabaseIsTaken();
    void zones_data();
    void zones();
    void namedClockMatchesQTimeZone();

private:
    // Shared by all slots and removed with its contents when the test object goes. Exports without
    // the replace option therefore need names of their own.
    QTemporaryDir m_dir;
};

void TstExportWindow::initTestCase()
{
    // Pins the zone that "local" stands for, whatever the machine is set to. The expected 10:20:30
    // for 07:20:30 UTC, and the 2010 and 2011 clock changes below, hold only for Moscow.
    qputenv("TZ", "Europe/Moscow");
    QVERIFY(m_dir.isValid());
}

// The expected column lists row numbers, used as indexes into Offsets, and the step column is the
// STEP value of the LAS file: the common spacing of the rows that are left, or 0 if they have
// none.
void TstExportWindow::rows_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("every");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QVector<int>>("expected");
    QTest::addColumn<QString>("step");

    // The log's spacing changes after the seventh sample: STEP 0.
    QTest::newRow("whole log") << ""
                               << ""
                               << ""
                               << "local" << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << "0";
    // The bounds fall exactly on samples: 07:20:40 is offset 10, row 1, and 07:21:20 is offset 50,
    // row 5. An exclusive comparison at either end would lose one of them.
    QTest::newRow("both ends inclusive") << "2024-03-14T07:20:40Z"
                                         << "2024-03-14T07:21:20Z"
                                         << ""
                                         << "local" << QVector<int>{1, 2, 3, 4, 5} << "10";
    // 10:21:30 without an offset is Moscow time here, so 07:21:30 UTC, offset 60, row 6. The
    // uneven end of the log is cut away and STEP becomes 10.
    QTest::newRow("only an end") << ""
                                 << "2024-03-14T10:21:30"
                                 << ""
                                 << "local" << QVector<int>{0, 1, 2, 3, 4, 5, 6} << "10";
    // 12:21:45 at UTC+5 is offset 75, row 7. Read as Moscow time it would lie two hours later,
    // after the last sample.
    QTest::newRow("no zone: read in the export's zone") << "2024-03-14T12:21:45"
                                                        << ""
                                                        << ""
                                                        << "Asia/Yekaterinburg" << QVector<int>{7, 8, 9} << "0";
    // Start and end are the same instant, offset 60, so exactly one row is left; with no spacing
    // to measure, STEP is 0.
    QTest::newRow("no zone under UTC") << "2024-03-14T07:21:30"
                                       << "2024-03-14T07:21:30"
                                       << ""
                                       << "UTC" << QVector<int>{6} << "0";
    // The distance is counted from the last row kept, not on a fixed grid: 0, then the first
    // offset from 25 on is 30, from 55 on 60, from 85 on 90. A grid of 25 s would have picked 50
    // and 75 instead. The kept rows are 30 s apart, and that is the STEP, not the 25 asked for.
    QTest::newRow("thinned evenly") << ""
                                    << ""
                                    << "25"
                                    << "local" << QVector<int>{0, 3, 6, 8} << "30";
    // Keeps offsets 0, 20, 40, 60 and 90, as nothing lies at 80. The last gap of 30 s breaks the
    // even spacing, hence STEP 0.
    QTest::newRow("thinned unevenly") << ""
                                      << ""
                                      << "20"
                                      << "local" << QVector<int>{0, 2, 4, 6, 8} << "0";
    // Thinning starts at the first row inside the window: the start is offset 15, so row 2 at 20 s
    // comes first, then 60 and 100. Thinning the whole log first would have begun at row 0.
    QTest::newRow("window and thinning") << "2024-03-14T07:20:45Z"
                                         << "2024-03-14T07:22:10Z"
                                         << "35"
                                         << "local" << QVector<int>{2, 6, 9} << "40";
    // No two samples are closer than 10 s, so a step of 9.5 s drops nothing.
    QTest::newRow("fraction of a second") << ""
                                          << ""
                                          << "9.5"
                                          << "local" << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << "0";
}

void TstExportWindow::rows()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, every);
    QFETCH(QString, zone);
    QFETCH(QVector<int>, expected);
    QFETCH(QString, step);

    ExportOptions options;
    QVERIFY(TimeZoneChoice::fromName(zone, &options.zone));
    // The zone has to be resolved before this call, since times without an offset are read in it.
    // An empty string means that the texts were accepted.
    QCOMPARE(ExportWindowText::parse(from, to, every, options.zone, &options.window), QString());
    options.folder = m_dir.path();
    const auto log = tenSamples();
    // Each row gets a source name made from its tag, with blanks turned into underscores. The
    // replace option stays unset, so rows that shared a name would find the files of an earlier
    // one in the way.
    const QString source = m_dir.filePath(QStringLiteral("%1.kdt").arg(QTest::currentDataTag()).replace(' ', '_'));

    QStringList expectedIso;
    QStringList expectedSeconds;
    // CSV times are expected as UTC instants whatever the zone of the row. LAS times are seconds
    // from the first exported row, not from the start of the log: rows 2, 6 and 9 give 0, 40 and
    // 80.
    for (int row : expected) {
        expectedIso << QString::fromLatin1(IsoTime::format(Start + Offsets.at(row)));
        expectedSeconds << QString::number(Offsets.at(row) - Offsets.at(expected.first()));
    }

    QString path;
    QString error;
    QVERIFY2(ExportFormat::write(*log, source, ExportFormat::Csv, options, &path, &error), qPrintable(error));
    QCOMPARE(firstFields(lines(path), 1), expectedIso);

    QVERIFY2(ExportFormat::write(*log, source, ExportFormat::Tab, options, &path, &error), qPrintable(error));
    // Seven header lines come before the data here, and two in the Bsp file below.
    QCOMPARE(lines(path).size() - 7, expected.size());
    QVERIFY2(ExportFormat::write(*log, source, ExportFormat::Bsp, options, &path, &error), qPrintable(error));
    QCOMPARE(lines(path).size() - 2, expected.size());

    QVERIFY2(ExportFormat::write(*log, source, ExportFormat::Las, options, &path, &error), qPrintable(error));
    const QStringList las = lines(path);
    const int data = las.indexOf(QStringLiteral("~ASCII LOG DATA"));
    // indexOf() gives -1 for a missing heading, and the data lines would then be looked for from
    // the top of the file.
    QVERIFY(data > 0);
    QCOMPARE(firstFields(las, data + 1), expectedSeconds);
    QCOMPARE(wellValue(las, QStringLiteral("STRT")), QStringLiteral("0"));
    QCOMPARE(wellValue(las, QStringLiteral("STOP")), expectedSeconds.last());
    QCOMPARE(wellValue(las, QStringLiteral("STEP")), step);
    // The third field of the data lines is the pressure: 10 + the row.
    const QString firstPressure = las.at(data + 1).section(QLatin1Char(' '), 2, 2, QString::SectionSkipEmpty);
    // The log holds megapascals while the LAS file is expected in pascals with three decimals: a
    // first row of 2 means 12 MPa, written as 12000000.000. This also proves that the values were
    // taken from the same row as the times.
    QCOMPARE(firstPressure, QString::number((10 + expected.first()) * 1e6, 'f', 3));
}

void TstExportWindow::emptyWindowWritesNothing()
{
    const auto log = tenSamples();
    ExportOptions options;
    options.folder = m_dir.path();
    // One second past the last sample at offset 100; the end stays open.
    options.window.from = Start + 101;
    // Runs through the enum by number, so a format has to lie between Las and Csv to be covered.
    for (int f = ExportFormat::Las; f <= ExportFormat::Csv; ++f) {
        const auto format = ExportFormat::Format(f);
        const QString target = m_dir.filePath(QStringLiteral("empty.") + ExportFormat::suffix(format));
        QString path;
        QString error;
        QVERIFY(
            !ExportFormat::write(*log, m_dir.filePath(QStringLiteral("empty.kdt")), format, options, &path, &error));
        QVERIFY2(error.contains(QStringLiteral("no sample lies in the chosen time window")), qPrintable(error));
        QVERIFY(!QFile::exists(target));
    }
    // The selection itself comes back empty without an error; turning that into a refusal is left
    // to write().
    QCOMPARE(RowSelection::pick(*log, options.window).count(), 0);
}

// Each row has one wrong text. The reason is a fragment of the message, and for the step it
// includes the refused text itself, so "ten" has to be quoted back as typed.
void TstExportWindow::parseErrors_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("every");
    QTest::addColumn<QString>("reason");
    QTest::newRow("start after end") << "2024-03-14T10:00:01"
                                     << "2024-03-14T10:00:00"
                                     << ""
                                     << "is after the end time";
    QTest::newRow("step 0") << ""
                            << ""
                            << "0"
                            << "above 0, not 0";
    QTest::newRow("negative step") << ""
                                   << ""
                                   << "-5"
                                   << "above 0, not -5";
    QTest::newRow("step no number") << ""
                                    << ""
                                    << "ten"
                                    << "above 0, not ten";
    QTest::newRow("start no time") << "yesterday"
                                   << ""
                                   << ""
                                   << "start time is not an ISO 8601 time";
    QTest::newRow("end no time") << ""
                                 << "2024-13-01"
                                 << ""
                                 << "end time is not an ISO 8601 time";
}

void TstExportWindow::parseErrors()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, every);
    QFETCH(QString, reason);
    ExportWindow window;
    // A marker value: a refused parse must leave the step in the caller's window as it was, even
    // where the step is the text at fault.
    window.every = 7;
    const QString error = ExportWindowText::parse(from, to, every, TimeZoneChoice(), &window);
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(window.every, 7.0);
}

// A time without an offset is read in the export's zone: one the zone
// skips is refused as such, not as a text that is no time; one the zone has
// twice is its first occurrence.
void TstExportWindow::localTimesAroundDaylightSaving_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("from");
    // The instant, or empty where the time is refused.
    QTest::addColumn<QString>("utc");
    QTest::addColumn<QString>("reason");
    // Berlin went from 02:00 straight to 03:00 that night, so no instant has the local time 02:30.
    QTest::newRow("in the spring gap") << "Europe/Berlin"
                                       << "2024-03-31T02:30:00"
                                       << ""
                                       << "2024-03-31T02:30:00 does not exist in the time zone Europe/Berlin";
    // Moscow skipped the same hour on 27 March 2011. The message has to give the zone's real name,
    // although the choice was "local".
    QTest::newRow("in the computer's gap") << "local"
                                           << "2011-03-27T02:30:00"
                                           << ""
                                           << "does not exist in the time zone Europe/Moscow";
    // 02:30 came twice: at UTC+2, which is 00:30 UTC, and an hour later at UTC+1, which is 01:30
    // UTC. The earlier one is expected.
    QTest::newRow("repeated hour, first") << "Europe/Berlin"
                                          << "2024-10-27T02:30:00"
                                          << "2024-10-27T00:30:00Z"
                                          << "";
    QTest::newRow("repeated hour, fraction") << "Europe/Berlin"
                                             << "2024-10-27T02:30:00.250"
                                             << "2024-10-27T00:30:00.250Z"
                                             << "";
    // Moscow went back from UTC+4 to UTC+3 that night. The first 02:30 is at UTC+4, so it falls on
    // the previous day in UTC.
    QTest::newRow("computer's repeated hour") << "local"
                                              << "2010-10-31T02:30:00"
                                              << "2010-10-30T22:30:00Z"
                                              << "";
    // The first local time after the gap is the instant of the change itself, and must not be
    // refused with the hour before it.
    QTest::newRow("hour after the gap") << "Europe/Berlin"
                                        << "2024-03-31T03:00:00"
                                        << "2024-03-31T01:00:00Z"
                                        << "";
    // A written offset settles the instant without the zone, so the same clock reading that is
    // refused above is accepted here.
    QTest::newRow("gap hour with an offset") << "Europe/Berlin"
                                             << "2024-03-31T02:30:00+01:00"
                                             << "2024-03-31T01:30:00Z"
                                             << "";
    // A bare date means midnight in the zone, which at UTC+2 is 22:00 UTC of the day before.
    QTest::newRow("a date alone") << "Europe/Berlin"
                                  << "2024-06-01"
                                  << "2024-05-31T22:00:00Z"
                                  << "";
    QTest::newRow("summer") << "Europe/Berlin"
                            << "2024-06-01T12:00:00"
                            << "2024-06-01T10:00:00Z"
                            << "";
}

void TstExportWindow::localTimesAroundDaylightSaving()
{
    QFETCH(QString, zone);
    QFETCH(QString, from);
    QFETCH(QString, utc);
    QFETCH(QString, reason);
    TimeZoneChoice choice;
    QVERIFY(TimeZoneChoice::fromName(zone, &choice));
    ExportWindow window;
    const QString error = ExportWindowText::parse(from, QString(), QString(), choice, &window);
    if (!reason.isEmpty()) {
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("ISO 8601")));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The start is optional, and an accepted parse alone doesn't show that it was set; it is
    // dereferenced just below.
    QVERIFY(window.from.has_value());
    QCOMPARE(QString::fromLatin1(IsoTime::format(*window.from)), utc);
}

void TstExportWindow::everyZoneOfTheDatabaseIsTaken_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("local");
    // The instant, or empty where the name is refused.
    QTest::addColumn<QString>("utc");
    QTest::newRow("region") << "Asia/Yekaterinburg"
                            << "2024-01-01T05:00:00"
                            << "2024-01-01T00:00:00Z";
    // Names in the Etc area carry the sign the other way round: GMT-14 is 14 hours ahead of UTC,
    // so 14:00 there is 00:00 UTC.
    QTest::newRow("fixed Etc zone") << "Etc/GMT-14"
                                    << "2024-01-01T14:00:00"
                                    << "2024-01-01T00:00:00Z";
    // A name with summer time rules of its own: in July it is four hours behind UTC, not the five
    // in the name.
    QTest::newRow("POSIX-style zone, summer") << "EST5EDT"
                                              << "2024-07-01T08:00:00"
                                              << "2024-07-01T12:00:00Z";
    QTest::newRow("no such zone") << "Mars/Olympus"
                                  << ""
                                  << "";
    QTest::newRow("an offset, not a zone") << "UTC+05:00"
                                           << ""
                                           << "";
    // Joined to a zoneinfo folder, this path would lead back to the existing Berlin file. The name
    // has to be refused all the same, so finding a file can't be the only test.
    QTest::newRow("a path out of the database") << "../zoneinfo/Europe/Berlin"
                                                << ""
                                                << "";
}

void TstExportWindow::everyZoneOfTheDatabaseIsTaken()
{
    QFETCH(QString, zone);
    QFETCH(QString, local);
    QFETCH(QString, utc);
    TimeZoneChoice choice;
    QString error;
    const bool taken = TimeZoneChoice::fromName(zone, &choice, &error);
    // An empty utc column marks a name that must be refused, and such a row ends before its empty
    // local time is parsed.
    QCOMPARE(taken, !utc.isEmpty());
    if (!taken) {
        QVERIFY2(error.contains(QStringLiteral("unknown time zone")), qPrintable(error));
        return;
    }
    ExportWindow window;
    QCOMPARE(ExportWindowText::parse(local, QString(), QString(), choice, &window), QString());
    QCOMPARE(QString::fromLatin1(IsoTime::format(*window.from)), utc);
}

// All rows describe the first sample, 07:20:30 UTC, as each format spells it. The zoneLine column
// is the text with the zone's name and its offset at that time of the year, and is empty where the
// file must not mention a zone.
void TstExportWindow::zones_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("tabTime");
    QTest::addColumn<QString>("zoneLine");
    QTest::addColumn<QString>("bspTime");
    QTest::addColumn<QString>("tims");

    // The computer's zone names none: the files stay as they always were.
    QTest::newRow("local") << "local"
                           << "14/03/24 10:20:30"
                           << ""
                           << "14-Mar-24  10:20:30"
                           << "14.03.2024 10:20:30";
    // Lower case here and upper case in the window rows: both spellings are taken.
    QTest::newRow("UTC") << "utc"
                         << "14/03/24 07:20:30"
                         << "UTC+00:00"
                         << "14-Mar-24  07:20:30"
                         << "14.03.2024 07:20:30";
    QTest::newRow("named") << "Asia/Yekaterinburg"
                           << "14/03/24 12:20:30"
                           << "Asia/Yekaterinburg, UTC+05:00"
                           << "14-Mar-24  12:20:30"
                           << "14.03.2024 12:20:30";
    // New York is on summer time since 10 March.
    QTest::newRow("summer time") << "America/New_York"
                                 << "14/03/24 03:20:30"
                                 << "America/New_York, UTC-04:00"
                                 << "14-Mar-24  03:20:30"
                                 << "14.03.2024 03:20:30";
}

void TstExportWindow::zones()
{
    QFETCH(QString, zone);
    QFETCH(QString, tabTime);
    QFETCH(QString, zoneLine);
    QFETCH(QString, bspTime);
    QFETCH(QString, tims);
    ExportOptions options;
    QVERIFY(TimeZoneChoice::fromName(zone, &options.zone));
    options.folder = m_dir.path();
    // Each zone writes the same name over the last.
    options.replace = true;
    const auto log = tenSamples();
    const QString source = m_dir.filePath(QStringLiteral("zone.kdt"));
    QString path;
    QString error;

    QVERIFY2(ExportFormat::write(*log, source, ExportFormat::Tab, options, &path, &error), qPrintable(error));
    const QStringList tab = lines(path);
    QCOMPARE(tab.size(), 7 + Offsets.size());
    QCOMPARE(tab.at(0), QStringLiteral("Start of job : ") + tabTime);
    // The fifth header line is there in any case, and blank for the computer's zone, so the data
    // starts at the same line for every zone.
    QCOMPARE(tab.at(4), zoneLine.isEmpty() ? QString() : QStringLiteral("Time Zone    : ") + zoneLine);
    // The first data line has to show the same time as the start of the job; the blank after it
    // makes sure that the time ends there.
    QVERIFY2(tab.at(7).startsWith(tabTime + QLatin1Char(' ')), qPrintable(tab.at(7)));

    QVERIFY2(ExportFormat::write(*log, source, ExportFormat::Bsp, options, &path, &error), qPrintable(error));
    QVERIFY2(lines(path).at(2).startsWith(bspTime + QLatin1Char(' ')), qPrintable(lines(path).at(2)));

    QVERIFY2(ExportFormat::write(*log, source, ExportFormat::Las, options, &path, &error), qPrintable(error));
    const QStringList las = lines(path);
    // indexOf() wants the expression to match the whole line, so the trailing ".*" is needed to
    // find a line by its beginning.
    const int timsLine = las.indexOf(QRegularExpression(QStringLiteral("^TIMS\\..*")));
    QVERIFY(timsLine > 0);
    QVERIFY2(las.at(timsLine).contains(tims), qPrintable(las.at(timsLine)));
    const int other = las.indexOf(QStringLiteral("~OTHER INFORMATION"));
    // For the computer's zone the whole section has to be absent, not just empty. For any other
    // zone it stands after the TIMS line and before the data.
    if (zoneLine.isEmpty()) {
        QCOMPARE(other, -1);
    } else {
        QVERIFY(other > timsLine);
        QCOMPARE(las.at(other + 1), QStringLiteral("DATE and TIMS are in time zone ") + zoneLine);
        QVERIFY(other < las.indexOf(QStringLiteral("~ASCII LOG DATA")));
    }
}

void TstExportWindow::namedClockMatchesQTimeZone()
{
    // Across the change to summer time in New York, 10 March 2024 07:00 UTC.
    const qint64 change = 1710054000;
    TimeZoneChoice zone;
    QVERIFY(TimeZoneChoice::fromName(QStringLiteral("America/New_York"), &zone));
    const QTimeZone reference("America/New_York");
    // One clock serves the whole run, so it has to cross the change with whatever it keeps from
    // earlier calls.
    LocalClock clock(zone);
    // Steps of 97 s far from the change keep the run short and vary the minutes and seconds;
    // within 1000 s of it every second is checked. From a day before, 881 long steps lead to 943 s
    // before the change, and single seconds follow until 1000 s after it.
    for (qint64 t = change - 86400; t < change + 86400; t += qAbs(t - change) < 1000 ? 1 : 97) {
        const LocalClock::Fields f = clock.fields(t);
        const QDateTime expected = QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toTimeZone(reference);
        const QDateTime actual(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
        // Date and time are compared apart because the two objects carry different zones: actual
        // is built in the computer's zone, and comparing the objects themselves would compare
        // instants.
        if (actual.date() != expected.date() || actual.time() != expected.time())
            QFAIL(qPrintable(QStringLiteral("%1: %2, expected %3")
                                 .arg(t)
                                 .arg(actual.toString(Qt::ISODate), expected.toString(Qt::ISODate))));
    }
    // Offsets are seconds east of UTC, so New York's are negative: -18000 in the last second of
    // winter time and -14400 from the instant of the change on.
    QCOMPARE(zone.offsetAt(change - 1), -5 * 3600);
    QCOMPARE(zone.offsetAt(change), -4 * 3600);
}

// Runs without a GUI application, so no display is needed. The .moc include after it has to stay,
// as the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstExportWindow)
#include "tst_exportwindow.moc"
