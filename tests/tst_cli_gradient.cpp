/*
 * Writes synthetic pressure surveys to CSV, runs the gradient command on them and compares what it
 * prints with the model that made them. Two surveys are written once, before the first test, and
 * read by the later slots; a test that needs another fluid or a read record writes its own file.
 * gradient() starts each run, and json() turns its standard output into an object where JSON was
 * asked for. Expected values come from the SurveyRun itself, so changing its figures moves most
 * expectations along, but not the literal depths, dates and text in the checks. Exit code 2 is
 * expected where the arguments do not fit, 1 where the file is missing.
 */
#include "tests/CliProcess.h"
#include "tests/SurveyRun.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// One psi in pascals. The survey model counts in pascals and the command prints psi unless told
// otherwise, so results are multiplied by this: 0.29008 psi/m comes back as about 2000 Pa/m.
constexpr double PsiInPascals = 6894.757293168361;
// Must name the same depths in the same order as SurveyRun::depths, since the tests match the i-th
// printed stop to the i-th depth of the run.
const QString Depths = QStringLiteral("500,800,1100,1400,1700,2000");

// Takes a time as ISO 8601 text and gives seconds since the epoch. Callers with a plain QString
// rely on its implicit conversion to QJsonValue. Qt reads a text without a zone as local time, so
// the result is right on every machine only if the text ends in Z or an offset.
double secondsOf(const QJsonValue& iso)
{
    return double(QDateTime::fromString(iso.toString(), Qt::ISODate).toSecsSinceEpoch());
}

} // namespace

// vandrel-cli gradient on surveys written as another gauge's table: gas at
// 2 kPa/m over water at 9.8 kPa/m from 1150 m, stops every 300 m from
// 500 m, every second with noise.
class TestCliGradient : public QObject
{
    Q_OBJECT

private:
    // Holds the surveys and is also handed to the command as its components folder. The tests put
    // nothing but CSV files in it, so these runs find no component there.
    QTemporaryDir m_dir;
    // The model behind the expected values. It must stay as it was when the file was written: a
    // test that needs another well copies it first, as absentKeys does.
    SurveyRun m_run;
    QString m_file;
    // The same run after a quarter of an hour's wait at the surface.
    SurveyRun m_waited;
    QString m_waitedFile;

    // Puts the file and the components folder before the options of the test, so a test passes
    // only what it is about.
    CliResult gradient(const QString& file, const QStringList& more) const
    {
        return runCli(QStringList{QStringLiteral("gradient"), file, QStringLiteral("--components"), m_dir.path()}
                      + more);
    }

    // QVERIFY cannot be used here because it returns without a value. On bad JSON the function
    // warns with the first 200 characters and returns an empty object, and the caller's own checks
    // then have to fail.
    QJsonObject json(const CliResult& r) const
    {
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        if (error.error != QJsonParseError::NoError)
            qWarning("not JSON: %s %s", qPrintable(r.out.left(200)), qPrintable(r.err));
        return object;
    }

private slots:
    // Qt Test runs this before the other slots and skips them all if it fails, so they may take
    // both survey files as written.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("survey.csv"));
        QVERIFY(m_run.writeCsv(m_file));
        // Has to be set before writeCsv, which writes the run as it stands. 900 s is the 0.25 h
        // that fromLeavesOutTheWait cuts off again.
        m_waited.surfaceSeconds = 900.0;
        m_waitedFile = m_dir.filePath(QStringLiteral("waited.csv"));
        QVERIFY(m_waited.writeCsv(m_waitedFile));
    }

    // Follows each figure of the JSON back to the model: stops, gradients between neighbouring
    // stops, fluid level and datum pressure. The datum of 1550 m lies between the stops at 1400 m
    // and 1700 m, so its pressure is not simply that of a stop.
    void jsonGivesTheSurvey()
    {
        const CliResult r = gradient(m_file,
                                     {QStringLiteral("--stops"),
                                      Depths,
                                      QStringLiteral("--datum"),
                                      QStringLiteral("1550"),
                                      QStringLiteral("--format"),
                                      QStringLiteral("json")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject result = json(r);
        QCOMPARE(result.value(QStringLiteral("pressureUnit")).toString(), QStringLiteral("psi"));
        const QJsonArray stops = result.value(QStringLiteral("stops")).toArray();
        // Checked before the loop because the index i is used on both the printed stops and the
        // run's depths.
        QCOMPARE(stops.size(), m_run.depths.size());
        for (int i = 0; i < stops.size(); ++i) {
            const QJsonObject stop = stops.at(i).toObject();
            const double depth = m_run.depths.at(i);
            QCOMPARE(stop.value(QStringLiteral("depth")).toDouble(), depth);
            // Without the Z, secondsOf would read the time in the zone of the machine, and the two
            // checks below would pass or fail by where they run.
            QVERIFY(stop.value(QStringLiteral("start")).toString().endsWith(QLatin1Char('Z')));
            QVERIFY(std::abs(secondsOf(stop.value(QStringLiteral("start"))) - m_run.arrival(i)) <= 10.0);
            QVERIFY(std::abs(secondsOf(stop.value(QStringLiteral("end"))) - m_run.departure(i)) <= 10.0);
            // 60 Pa is about 0.0087 psi, so a printed pressure has to keep at least the second
            // decimal of a psi to pass.
            QVERIFY(std::abs(stop.value(QStringLiteral("pressure")).toDouble() * PsiInPascals - m_run.pressureAt(depth))
                    < 60.0);
            QVERIFY(std::abs(stop.value(QStringLiteral("temperature")).toDouble() - m_run.celsiusAt(depth)) < 0.03);
        }
        const QJsonArray gradients = result.value(QStringLiteral("gradients")).toArray();
        // A gradient belongs to a pair of neighbouring stops, so six stops give five.
        QCOMPARE(gradients.size(), stops.size() - 1);
        // Only the outer intervals are held to a fluid's own gradient. The one from 1100 m to 1400
        // m crosses the contact and mixes both: 50 m at 2 kPa/m and 250 m at 9.8 kPa/m give 8.5
        // kPa/m.
        QVERIFY(std::abs(gradients.first().toDouble() * PsiInPascals - m_run.upperGradient) < 1.0);
        QVERIFY(std::abs(gradients.last().toDouble() * PsiInPascals - m_run.lowerGradient) < 1.0);
        const QJsonArray temperatures = result.value(QStringLiteral("temperatureGradients")).toArray();
        QCOMPARE(temperatures.size(), stops.size() - 1);
        // The limit fits that on the stops: two temperatures each 0.03 off in opposite directions
        // are 0.06 apart, and over 300 m that makes 2e-4 per metre.
        for (const QJsonValue& value : temperatures)
            QVERIFY(std::abs(value.toDouble() - m_run.geothermal) < 2e-4);
        // No stop is at the contact, so the level has to come from the two fluids' lines. Pressure
        // rises 2550 kPa from 1100 m to 1400 m; the gas line from above and the water line from
        // below meet where 7.8 d = 8970, at 1150 m.
        QVERIFY(std::abs(result.value(QStringLiteral("fluidLevel")).toDouble() - m_run.contact) < 0.5);
        QVERIFY(
            std::abs(result.value(QStringLiteral("datumPressure")).toDouble() * PsiInPascals - m_run.pressureAt(1550.0))
            < 60.0);
    }

    // The second column is the size of the unit in pascals. The gas gradient of 2000 Pa/m has to
    // be printed as 2 in kPa, 0.002 in MPa and 0.02 in bar.
    void pressureUnits_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("pascals");

        QTest::newRow("kPa") << QStringLiteral("kPa") << 1000.0;
        QTest::newRow("MPa") << QStringLiteral("MPa") << 1.0e6;
        QTest::newRow("bar") << QStringLiteral("bar") << 1.0e5;
    }

    void pressureUnits()
    {
        QFETCH(QString, unit);
        QFETCH(double, pascals);
        const CliResult r = gradient(m_file,
                                     {QStringLiteral("--stops"),
                                      Depths,
                                      QStringLiteral("--pressure-unit"),
                                      unit,
                                      QStringLiteral("--format"),
                                      QStringLiteral("json")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject result = json(r);
        QCOMPARE(result.value(QStringLiteral("pressureUnit")).toString(), unit);
        const QJsonArray gradients = result.value(QStringLiteral("gradients")).toArray();
        // Gradients and stop pressures are both checked, so a unit applied to one of them and not
        // to the other is noticed.
        QVERIFY(std::abs(gradients.first().toDouble() * pascals - m_run.upperGradient) < 1.0);
        const double first = result.value(QStringLiteral("stops"))
                                 .toArray()
                                 .first()
                                 .toObject()
                                 .value(QStringLiteral("pressure"))
                                 .toDouble();
        QVERIFY(std::abs(first * pascals - m_run.pressureAt(500.0)) < 60.0);
    }

    // Without a datum there is no datum pressure; with one fluid, no level.
    void absentKeys()
    {
        // Works on a copy, because the other tests still compare against m_run. Equal gradients
        // above and below leave nothing to tell two fluids apart, although the copy still has a
        // contact depth.
        SurveyRun water = m_run;
        water.upperGradient = water.lowerGradient;
        const QString file = m_dir.filePath(QStringLiteral("water.csv"));
        QVERIFY(water.writeCsv(file));
        const CliResult r =
            gradient(file, {QStringLiteral("--stops"), Depths, QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject result = json(r);
        // Comes first for a reason: json() returns an empty object for bad output, and the two
        // checks for absent keys would pass on that.
        QVERIFY(result.contains(QStringLiteral("gradients")));
        QVERIFY(!result.contains(QStringLiteral("fluidLevel")));
        QVERIFY(!result.contains(QStringLiteral("datumPressure")));

        const CliResult text = gradient(file, {QStringLiteral("--stops"), Depths});
        QCOMPARE(text.exitCode, 0);
        // The margin in the unit printed.
        QVERIFY2(text.out.contains(QStringLiteral("Fluid level: none (the gradients above and below differ by less "
                                                  "than 0.0725 psi/m)")),
                 qPrintable(text.out));
    }

    void textGivesTheSurvey()
    {
        const CliResult r = gradient(m_file,
                                     {QStringLiteral("--stops"),
                                      Depths,
                                      QStringLiteral("--datum"),
                                      QStringLiteral("0"),
                                      QStringLiteral("--pressure-unit"),
                                      QStringLiteral("kPa")});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("Stops (at least 5 min each):"));
        QCOMPARE(lines.at(1), QStringLiteral("depth [m]\tstart\tend\tpressure [kPa]\ttemperature [C]"));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("500\t2024-03-14T")));
        const int gradients = lines.indexOf(QStringLiteral("Gradients:"));
        // This also catches a missing heading, for which indexOf gives -1.
        QCOMPARE(gradients, 2 + m_run.depths.size());
        QCOMPARE(lines.at(gradients + 1), QStringLiteral("from [m]\tto [m]\tpressure [kPa/m]\ttemperature [C/m]"));
        const QStringList first = lines.at(gradients + 2).split(QLatin1Char('\t'));
        QCOMPARE(first.mid(0, 2), (QStringList{QStringLiteral("500"), QStringLiteral("800")}));
        // The same limit as in the JSON test: 1e-3 kPa/m is 1 Pa/m.
        QVERIFY(std::abs(first.at(2).toDouble() - 2.0) < 1e-3);
        const QString level = lines.at(gradients + 2 + m_run.depths.size() - 1);
        QVERIFY2(level.startsWith(QStringLiteral("Fluid level: ")), qPrintable(level));
        // Split at spaces, "Fluid" is field 0, "level:" field 1 and the number field 2.
        QVERIFY2(std::abs(level.section(QLatin1Char(' '), 2, 2).toDouble() - m_run.contact) < 0.5, qPrintable(level));
        QVERIFY(level.endsWith(QStringLiteral(" kPa/m)")));
        const QString datum = lines.at(gradients + 2 + m_run.depths.size());
        QVERIFY2(datum.startsWith(QStringLiteral("Pressure at the datum 0 m: ")), qPrintable(datum));
        // The datum 0 m lies 500 m above the first stop, so the pressure there is extrapolated up
        // the gas and must come out as the head pressure. The number is field 6, after "Pressure
        // at the datum 0 m:".
        QVERIFY(std::abs(datum.section(QLatin1Char(' '), 6, 6).toDouble() - m_run.headPascals / 1000.0) < 0.1);
    }

    // Stops found that are not as many as the depths given are listed on
    // standard error for the operator to match.
    void mismatchListsTheStopsFound_data()
    {
        QTest::addColumn<bool>("waited");
        QTest::addColumn<QString>("depths");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("found");

        QTest::newRow("one depth missing") << false << QStringLiteral("500,800,1100,1400,1700")
                                           << QStringLiteral("stops found: 6; depths given: 5") << 6;
        QTest::newRow("the wait at the surface is a stop")
            << true << Depths << QStringLiteral("stops found: 7; depths given: 6") << 7;
        QTest::newRow("one depth") << false << QStringLiteral("500")
                                   << QStringLiteral("stops found: 6; depths given: 1") << 6;
    }

    // The list has to show the stops well enough to be matched by hand, so the test counts its
    // rows and then checks the last one against the run.
    void mismatchListsTheStopsFound()
    {
        QFETCH(bool, waited);
        QFETCH(QString, depths);
        QFETCH(QString, message);
        QFETCH(int, found);
        const CliResult r = gradient(waited ? m_waitedFile : m_file, {QStringLiteral("--stops"), depths});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Dropping empty parts removes the one after the final newline, which would otherwise
        // count as a stop below.
        const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const int header = lines.indexOf(QStringLiteral("stop\tstart\tend\tpressure [psi]\ttemperature [C]"));
        // Above 0 and not merely found: the message with the two counts has to stand before the
        // table.
        QVERIFY2(header > 0, qPrintable(r.err));
        QCOMPARE(lines.size() - header - 1, found);
        const QStringList last = lines.last().split(QLatin1Char('\t'));
        QCOMPARE(last.size(), 5);
        QCOMPARE(last.at(0), QString::number(found));
        const SurveyRun& run = waited ? m_waited : m_run;
        // The last row is the stop at 2000 m in each case, index 5 in the run. With the wait it is
        // numbered 7, since the surface is stop 1, but the run's own index does not move.
        QVERIFY(std::abs(secondsOf(last.at(1)) - run.arrival(5)) <= 10.0);
        QVERIFY(std::abs(last.at(3).toDouble() * PsiInPascals - run.pressureAt(2000.0)) < 60.0);
    }

    // --from leaves the wait at the surface out, as hours after the first
    // sample or as a time.
    void fromLeavesOutTheWait_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("hours") << QStringLiteral("0.25h");
        QTest::newRow("ISO 8601") << QStringLiteral("2024-03-14T06:15:00Z");
    }

    // Without --from this file and these depths are refused with seven stops against six, so exit
    // code 0 already shows that the wait was left out.
    void fromLeavesOutTheWait()
    {
        QFETCH(QString, from);
        const CliResult r = gradient(m_waitedFile,
                                     {QStringLiteral("--stops"),
                                      Depths,
                                      QStringLiteral("--from"),
                                      from,
                                      QStringLiteral("--format"),
                                      QStringLiteral("json")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(std::abs(json(r).value(QStringLiteral("fluidLevel")).toDouble() - m_waited.contact) < 0.5);
    }

    // A read record beside the file that agrees moves its times by its
    // clock offset; one that disagrees or cannot be read moves nothing,
    // and the warning says why.
    void readRecordBesideTheFile_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<double>("shift");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("warning");

        QTest::newRow("agrees") << QByteArray(R"({"readAt": "2024-03-14T12:00:00Z", "clockOffsetSeconds": 120})")
                                << -120.0 << "Clock correction: -120 s, from its read record" << QString();
        QTest::newRow("disagrees with its clocks")
            << QByteArray(R"({"readAt": "2024-03-14T12:00:00Z", "gaugeClockAt": "2024-03-14T12:00:00Z", )"
                          R"("clockOffsetSeconds": 120})")
            << 0.0 << "Clock correction: not applied (its read record disagrees)"
            << "disagrees: its clock offset 120 s is not the gauge clock minus the read time, 0 s; its clock offset is "
               "not applied";
        QTest::newRow("not JSON") << QByteArray("clockOffsetSeconds = 120") << 0.0
                                  << "Clock correction: not applied (its read record cannot be read)"
                                  << ".json: not JSON: ";
    }

    void readRecordBesideTheFile()
    {
        QFETCH(QByteArray, record);
        QFETCH(double, shift);
        QFETCH(QString, line);
        QFETCH(QString, warning);
        // A new folder for each row, so no record from an earlier row can lie beside the survey.
        // The record is tied to it by the shared base name "corrected".
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("corrected.csv"));
        QVERIFY(m_run.writeCsv(file));
        QFile json(dir.filePath(QStringLiteral("corrected.json")));
        QVERIFY(json.open(QIODevice::WriteOnly) && json.write(record) == record.size());
        // Closing flushes the record to disk before the other process looks for it.
        json.close();
        const CliResult r = gradient(file, {QStringLiteral("--stops"), Depths});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), line);
        // Looked up and not taken by number, because the clock correction line comes before the
        // stops here.
        const int header = lines.indexOf(QStringLiteral("depth [m]\tstart\tend\tpressure [psi]\ttemperature [C]"));
        QVERIFY2(header > 0, qPrintable(r.out));
        const double start = secondsOf(lines.at(header + 1).section(QLatin1Char('\t'), 1, 1));
        // The 10 s allowed are far below the 120 s shift, so a correction left out or applied with
        // the wrong sign fails.
        QVERIFY2(std::abs(start - (m_run.arrival(0) + shift)) <= 10.0, qPrintable(lines.at(header + 1)));
        if (warning.isEmpty()) {
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        } else {
            QVERIFY2(r.err.startsWith(QStringLiteral("Warning: read record ")), qPrintable(r.err));
            QVERIFY2(r.err.contains(warning), qPrintable(r.err));
        }
    }

    // Each row is an argument mistake, so each expects code 2. The message column is a part of the
    // text that names the offending value or option where there is one.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const QStringList stops{QStringLiteral("--stops"), Depths};
        QTest::newRow("no stops") << QStringList{} << 2 << "gradient needs --stops D1,D2,...";
        QTest::newRow("depths not increasing")
            << QStringList{QStringLiteral("--stops"), QStringLiteral("500,800,1100,1000,1700,2000")} << 2
            << "the depths must increase from stop to stop: 1000 m follows 1100 m";
        // This list falls all the way, where the row above turns back only once, and so it gets a
        // message about the order of the stops.
        QTest::newRow("depths bottom up for stops made going in")
            << QStringList{QStringLiteral("--stops"), QStringLiteral("2000,1700,1400,1100,800,500")} << 2
            << "give the depths in the order the stops were made";
        // The second value is an 8 and two letters O. A parser that stopped at the first bad
        // character would take it for 8.
        QTest::newRow("a depth no number")
            << QStringList{QStringLiteral("--stops"), QStringLiteral("500,8OO")} << 2 << "\"8OO\" is no number";
        QTest::newRow("datum no number") << stops + QStringList{QStringLiteral("--datum"), QStringLiteral("deep")} << 2
                                         << "--datum is no depth: deep";
        QTest::newRow("minimum stop zero") << stops + QStringList{QStringLiteral("--min-stop"), QStringLiteral("0")}
                                           << 2 << "--min-stop must be minutes above 0, not 0";
        QTest::newRow("unknown format") << stops + QStringList{QStringLiteral("--format"), QStringLiteral("csv")} << 2
                                        << "unknown format of gradient: csv (text|json)";
        QTest::newRow("unknown pressure unit")
            << stops + QStringList{QStringLiteral("--pressure-unit"), QStringLiteral("mmHg")} << 2
            << "unknown pressure unit: mmHg";
        QTest::newRow("from no time") << stops + QStringList{QStringLiteral("--from"), QStringLiteral("dawn")} << 2
                                      << "--from is no time: dawn";
        QTest::newRow("to before from") << stops
                + QStringList{QStringLiteral("--from"),
                              QStringLiteral("2h"),
                              QStringLiteral("--to"),
                              QStringLiteral("1h")}
                                        << 2 << "is before --from";
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const CliResult r = gradient(m_file, arguments);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refused run must leave standard output empty, so that a script reading it gets no half
        // result.
        QVERIFY(r.out.isEmpty());
    }

    void missingFileFails()
    {
        const CliResult r = gradient(m_dir.filePath(QStringLiteral("none.csv")), {QStringLiteral("--stops"), Depths});
        // Code 1 and not 2: the arguments are in order, but the file is not there.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file included after it
// is required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCliGradient)
#include "tst_cli_gradient.moc"
