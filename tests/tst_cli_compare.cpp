/*
 * Runs the compare command on two gauge logs whose difference is known beforehand and checks the
 * fitted line, the clock correction, the verdict and the refusals. initTestCase writes the logs
 * once into m_dir, and most slots read them from there through compare(). Corrected for its clock,
 * B reads 2 psi above A at Start and gains 1 psi a day, and the expected offsets and verdicts
 * follow from that. The slot for read records that cannot be used writes its own copy of the logs,
 * so the shared ones stay as they are.
 */
#include "tests/CliProcess.h"
#include "tests/TandemGauges.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr double Start = TandemGauges::Start;
constexpr double Day = TandemGauges::Day;
constexpr double SettledSeconds = TandemGauges::SettledSeconds;

// Output that is not JSON gives an empty object, from which numbers read as 0, flags as false and
// strings as empty. A check that expects one of these values therefore proves little by itself;
// the exit code and the verdict text are checked beside it.
QJsonObject jsonOf(const CliResult& r)
{
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

} // namespace

// vandrel-cli compare on the tandem gauges of TandemGauges.h as a user has
// them in files, and on a third log that starts after A ends.
class TestCliCompare : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_a;
    QString m_b;
    QString m_later;

    // Puts the two logs and the components folder before the options under test. That folder is
    // m_dir, which holds the logs and no plug-ins of its own, so the tables have to be read
    // without a driver.
    CliResult compare(const QStringList& more, const QString& b = QString()) const
    {
        return runCli(
            QStringList{
                QStringLiteral("compare"), m_a, b.isEmpty() ? m_b : b, QStringLiteral("--components"), m_dir.path()}
            + more);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_a = m_dir.filePath(QStringLiteral("a.csv"));
        m_b = m_dir.filePath(QStringLiteral("b.csv"));
        m_later = m_dir.filePath(QStringLiteral("later.csv"));
        QVERIFY(TandemGauges::writeTo(QDir(m_dir.path())));
        // Starts 60 s after A's last sample and goes on to the end of the second day, so the two
        // logs have no moment in common.
        QVERIFY(
            TandemGauges::write(m_later, TandemGauges::table(Day + 60.0, 2.0 * Day, 10.0, TandemGauges::wellPsi, {})));
    }

    void jsonFollowsTheContract()
    {
        const CliResult r = compare({QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(r.exitCode, 0);
        QJsonParseError parseError;
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8(), &parseError).object();
        QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(r.out.left(300)));
        // With its clock put right, B begins 3 s after A, and the overlap begins with the later of
        // the two.
        QCOMPARE(json.value(QStringLiteral("overlapFrom")).toString(), QStringLiteral("2024-03-14T06:00:03Z"));
        QCOMPARE(json.value(QStringLiteral("overlapTo")).toString(), QStringLiteral("2024-03-15T06:00:00Z"));
        // A has a sample every 10 s from 0 to 86400 s, which is 8641. The first lies 3 s before
        // the overlap and drops out.
        QCOMPARE(json.value(QStringLiteral("samples")).toInt(), 8640);
        QCOMPARE(json.value(QStringLiteral("skipped")).toInt(), 0);
        QCOMPARE(json.value(QStringLiteral("pressureUnit")).toString(), QStringLiteral("psi"));
        // The offset is the difference at the window's start, not at Start: after 3 s the drift of
        // 1 psi a day has added 3 / 86400 = 0.0000347 psi to the 2 psi.
        QVERIFY(std::abs(json.value(QStringLiteral("offset")).toDouble() - (2.0 + 3.0 / Day)) < 1e-5);
        QVERIFY(std::abs(json.value(QStringLiteral("driftPerDay")).toDouble() - 1.0) < 1e-5);
        QVERIFY(json.value(QStringLiteral("rms")).toDouble() < 1e-5);
        // No --tolerance is given, so this is the default, and the largest difference of about 3
        // psi passes it.
        QCOMPARE(json.value(QStringLiteral("tolerance")).toDouble(), 5.0);
        QCOMPARE(json.value(QStringLiteral("pass")).toBool(), true);
        QVERIFY(json.value(QStringLiteral("verdict")).toString().startsWith(QStringLiteral("PASS")));
        const QJsonObject correction = json.value(QStringLiteral("clockCorrection")).toObject();
        QCOMPARE(correction.value(QStringLiteral("A")).toDouble(), 0.0);
        // Negative because B's clock is 120 s ahead, so its times have to be moved back.
        QCOMPARE(correction.value(QStringLiteral("B")).toDouble(), -120.0);

        const QJsonObject settled = json.value(QStringLiteral("stabilisedFrom")).toObject();
        // Without a temperature channel there is no settling time to give, and null says so where
        // a made-up time would mislead.
        QVERIFY(settled.value(QStringLiteral("B")).isNull());
        const QDateTime a = QDateTime::fromString(settled.value(QStringLiteral("A")).toString(), Qt::ISODate);
        QVERIFY2(a.isValid(), qPrintable(settled.value(QStringLiteral("A")).toString()));
        const double at = a.toSecsSinceEpoch() - Start;
        // The first of A's samples after the time worked out by hand, and a
        // few seconds for the slope over five minutes.
        QVERIFY2(at >= SettledSeconds && at <= SettledSeconds + 15.0, qPrintable(QString::number(at)));
        QCOMPARE(json.value(QStringLiteral("temperature")).toObject().value(QStringLiteral("B")).toString(),
                 QStringLiteral("no temperature channel"));
    }

    // One figure a line, the verdict last; the clock correction applied is
    // named with its size.
    void textGivesOneFigureALine()
    {
        const CliResult r = compare({});
        QCOMPARE(r.exitCode, 0);
        // Trimmed first, because the final line break would otherwise leave an empty last entry
        // and the verdict would not be found in lines.last().
        const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
        for (const QString& expected : {QStringLiteral("Clock correction of A: none"),
                                        QStringLiteral("Clock correction of B: -120 s, from its read record"),
                                        QStringLiteral("Overlap: 2024-03-14T06:00:03Z to 2024-03-15T06:00:00Z"),
                                        QStringLiteral("Samples: 8640"),
                                        QStringLiteral("Left out where B has a gap: 0"),
                                        QStringLiteral("Drift: 1 psi/day"),
                                        QStringLiteral("Tolerance: 5 psi"),
                                        QStringLiteral("Temperature of B (settled below 0.01 °C/min): no "
                                                       "temperature channel")})
            QVERIFY2(lines.contains(expected), qPrintable(expected + QStringLiteral(" not in\n") + r.out));
        QVERIFY(lines.contains(QStringLiteral("Offset (B - A at the window's start): 2.0000347 psi")));
        // The text stops at the minute, since the second depends on the slope taken over several
        // minutes. Requiring exactly one match also catches a line printed twice.
        QVERIFY(
            lines.filter(QStringLiteral("Temperature of A (settled below 0.01 °C/min): from 2024-03-14T07:45")).size()
            == 1);
        QVERIFY2(lines.last().startsWith(QStringLiteral("Verdict: PASS: the fitted difference stays within 3 psi")),
                 qPrintable(lines.last()));
    }

    // B's read record beside b.csv when it cannot be believed: the
    // comparison goes on with B's own clock, says so, and warns why.
    void readRecordNotApplied_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("warning");

        // The record claims a data file of 1 byte, which b.csv is not. One statement that does not
        // fit is enough to leave the clock offset unused as well.
        QTest::newRow("disagrees with the file")
            << QByteArray(R"({"readAt": "2024-03-15T08:00:00Z", "clockOffsetSeconds": 120, "dataFileBytes": 1})")
            << "Clock correction of B: not applied (its read record disagrees)"
            << "b.json disagrees: the data file has ";
        // Many JSON parsers would quietly keep one of the two values, 120 or 0, and the correction
        // would depend on which. The record is refused instead.
        QTest::newRow("a key given twice")
            << QByteArray(R"({"readAt": "2024-03-15T08:00:00Z", "clockOffsetSeconds": 120, "clockOffsetSeconds": 0})")
            << "Clock correction of B: not applied (its read record cannot be read)"
            << "b.json: the key \"clockOffsetSeconds\" is given twice; its clock offset is not applied";
    }

    void readRecordNotApplied()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, line);
        QFETCH(QString, warning);
        // A folder of its own, because b.json is changed here and the logs in m_dir are shared
        // with the other slots.
        QTemporaryDir dir;
        QVERIFY(TandemGauges::writeTo(QDir(dir.path())));
        // Comes after writeTo, so that this record is the one lying beside b.csv when the program
        // runs.
        QVERIFY(TandemGauges::write(dir.filePath(QStringLiteral("b.json")), record));
        const QStringList files{dir.filePath(QStringLiteral("a.csv")), dir.filePath(QStringLiteral("b.csv"))};
        const CliResult text = runCli(QStringList{QStringLiteral("compare")} + files
                                      + QStringList{QStringLiteral("--components"), m_dir.path()});
        QCOMPARE(text.exitCode, 0);
        QVERIFY2(text.out.split(QLatin1Char('\n')).contains(line), qPrintable(text.out));
        // The exit code stays 0, so only err and the correction line tell the user that B's clock
        // was left alone.
        QVERIFY2(text.err.startsWith(QStringLiteral("Warning: read record ")), qPrintable(text.err));
        QVERIFY2(text.err.contains(warning), qPrintable(text.err));
        // B two minutes off A and not put right: the wave no longer lines up.
        const CliResult json = runCli(
            QStringList{QStringLiteral("compare")} + files
            + QStringList{
                QStringLiteral("--components"), m_dir.path(), QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(jsonOf(json).value(QStringLiteral("clockCorrection")).toObject().value(QStringLiteral("B")).toDouble(),
                 0.0);
        // With the correction the scatter about the fitted line is below 1e-5 psi; 120 s of shift
        // raise it above 5.
        QVERIFY(jsonOf(json).value(QStringLiteral("rms")).toDouble() > 5.0);
    }

    // Whatever the verdict, a comparison made exits 0; tolerance and
    // figures in the unit asked for.
    void verdicts_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("pass");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("default") << QStringList() << true << "PASS";
        // The fitted difference is largest at the end of the day, 2 + 1 = 3 psi. That is above 1
        // psi but within the default of 5 psi used by the first row.
        QTest::newRow("1 psi") << QStringList{QStringLiteral("--tolerance"), QStringLiteral("1")} << false
                               << "FAIL: the fitted difference reaches 3 psi, above the tolerance of 1 psi";
        // The tolerance is read in the unit asked for. 3 psi * 6.894757 is 20.68 kPa, so 10 kPa
        // fails here and 30 kPa passes in the next row.
        QTest::newRow("10 kPa") << QStringList{QStringLiteral("--pressure-unit"),
                                               QStringLiteral("kPa"),
                                               QStringLiteral("--tolerance"),
                                               QStringLiteral("10")}
                                << false
                                << "FAIL: the fitted difference reaches 20.68 kPa, above the tolerance of 10 kPa";
        QTest::newRow("30 kPa") << QStringList{QStringLiteral("--pressure-unit"),
                                               QStringLiteral("kPa"),
                                               QStringLiteral("--tolerance"),
                                               QStringLiteral("30")}
                                << true << "PASS";
    }

    void verdicts()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, pass);
        QFETCH(QString, verdict);
        const CliResult r = compare(options + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject json = jsonOf(r);
        QCOMPARE(json.value(QStringLiteral("pass")).toBool(), pass);
        // Also guards the failing rows, where a missing "pass" would read as the expected false.
        QVERIFY2(json.value(QStringLiteral("verdict")).toString().startsWith(verdict),
                 qPrintable(json.value(QStringLiteral("verdict")).toString()));
    }

    // --from and --to narrow the fit, as ISO 8601 or hours after A's first
    // sample; the offset is the line's value at the window's start.
    void window_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("stabilised");
        // After 12 of 24 hours the difference is 2 + 0.5 = 2.5 psi. The window of 8 h has 8 * 360
        // = 2880 steps of 10 s, and with a sample on both ends that is 2881.
        QTest::newRow("hours") << "12h"
                               << "20h" << 2.5 << 2881 << "2024-03-14T18:00:00Z";
        QTest::newRow("ISO 8601") << "2024-03-14T18:00:00Z"
                                  << "2024-03-15T02:00:00Z" << 2.5 << 2881 << "2024-03-14T18:00:00Z";
        // With no end given the window runs to the end of the overlap, 6 h later: 6 * 360 + 1 =
        // 2161 samples. The offset is 2 + 18 / 24 = 2.75 psi.
        QTest::newRow("from alone") << "18h"
                                    << "" << 2.75 << 2161 << "2024-03-15T00:00:00Z";
    }

    void window()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(double, offset);
        QFETCH(int, samples);
        QFETCH(QString, stabilised);
        QStringList options{QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--from"), from};
        // An empty entry stands for an option not given; passing it on would hand the program an
        // empty time instead.
        if (!to.isEmpty())
            options << QStringLiteral("--to") << to;
        const CliResult r = compare(options);
        QCOMPARE(r.exitCode, 0);
        const QJsonObject json = jsonOf(r);
        QVERIFY2(std::abs(json.value(QStringLiteral("offset")).toDouble() - offset) < 1e-5, qPrintable(r.out));
        QVERIFY(std::abs(json.value(QStringLiteral("driftPerDay")).toDouble() - 1.0) < 1e-5);
        QCOMPARE(json.value(QStringLiteral("samples")).toInt(), samples);
        // Settled long before: from the window's start.
        QCOMPARE(json.value(QStringLiteral("stabilisedFrom")).toObject().value(QStringLiteral("A")).toString(),
                 stabilised);
    }

    // Exit code 2 goes with arguments that are wrong in themselves or do not suit the logs' times,
    // 1 with logs that cannot be compared or opened. The paths can be built here because
    // initTestCase has run before the rows are made.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString a = m_dir.filePath(QStringLiteral("a.csv"));
        const QString b = m_dir.filePath(QStringLiteral("b.csv"));
        const QStringList both{QStringLiteral("compare"), a, b};
        QTest::newRow("one log only") << QStringList{QStringLiteral("compare"), a} << 2
                                      << "compare takes two files, A and B";
        QTest::newRow("three logs") << both + QStringList{a} << 2 << "compare takes two files, A and B";
        QTest::newRow("unknown pressure unit")
            << both + QStringList{QStringLiteral("--pressure-unit"), QStringLiteral("mmHg")} << 2
            << "unknown pressure unit: mmHg";
        QTest::newRow("no time") << both + QStringList{QStringLiteral("--from"), QStringLiteral("noon")} << 2
                                 << "--from is no time: noon";
        QTest::newRow("tolerance not above 0")
            << both + QStringList{QStringLiteral("--tolerance"), QStringLiteral("-1")} << 2
            << "--tolerance must be a pressure above 0, not -1";
        QTest::newRow("stable rate not a number")
            << both + QStringList{QStringLiteral("--stable-rate"), QStringLiteral("slow")} << 2
            << "--stable-rate must be degC per minute above 0, not slow";
        QTest::newRow("unknown format") << both + QStringList{QStringLiteral("--format"), QStringLiteral("csv")} << 2
                                        << "unknown format of compare: csv";
        // An hour before A's first sample. No --to is given, so the end named in the message is
        // that of the overlap.
        QTest::newRow("window outside the overlap")
            << both + QStringList{QStringLiteral("--from"), QStringLiteral("2024-03-14T05:00:00Z")} << 2
            << "the window from 2024-03-14T05:00:00Z to 2024-03-15T06:00:00Z is not inside the overlap";
        // The two forms of time can be mixed. 10h counts from A's first sample at 06:00 and gives
        // 16:00, two hours before the start asked for.
        QTest::newRow("window ends before it starts")
            << both
                + QStringList{QStringLiteral("--from"),
                              QStringLiteral("2024-03-14T18:00:00Z"),
                              QStringLiteral("--to"),
                              QStringLiteral("10h")}
            << 2 << "the window ends at 2024-03-14T16:00:00Z, not after its start at 2024-03-14T18:00:00Z";
        QTest::newRow("no overlap") << QStringList{QStringLiteral("compare"),
                                                   a,
                                                   m_dir.filePath(QStringLiteral("later.csv"))}
                                    << 1 << "the logs do not overlap in time";
        QTest::newRow("missing file") << QStringList{QStringLiteral("compare"),
                                                     a,
                                                     m_dir.filePath(QStringLiteral("none.csv"))}
                                      << 1 << "none.csv";
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Calls runCli itself, because compare() fills in two logs while these rows need one,
        // three or a different second one.
        const CliResult r = runCli(arguments + QStringList{QStringLiteral("--components"), m_dir.path()});
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refused comparison must not leave figures that could be taken for a result.
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliCompare)
#include "tst_cli_compare.moc"
