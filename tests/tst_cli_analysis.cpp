/*
 * Runs the analyse command on a table made by LineSourceWell and compares the figures it prints
 * with the parameters of that model. initTestCase writes the table once, and the slots reach it
 * through analyse(), which puts the options under test after the fixed arguments. One day of flow
 * comes before one day of build-up, so 24 production hours describe the whole flow. Results are
 * checked as JSON, as CSV and as a list of periods, while refused options must leave out empty and
 * name the cause in err.
 */
#include "tests/CliProcess.h"
#include "tests/LineSourceWell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr double Start = 1710396000.0; // 2024-03-14T06:00:00Z
// Has to stay 24 h after Start: the production hours, the rate file and the expected periods below
// all count on it.
const QString ShutIn = QStringLiteral("2024-03-15T06:00:00Z");

} // namespace

// vandrel-cli analyse on a table another gauge wrote: a day of flow and a
// day of build-up of the line source with skin, every 10 s.
class TestCliAnalysis : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;
    LineSourceWell m_well;

    // The components folder is the test's own directory, where only tables and a rate file are
    // written, so the table has to be read without help from a driver plug-in.
    CliResult analyse(const QStringList& more) const
    {
        return runCli(QStringList{QStringLiteral("analyse"), m_file, QStringLiteral("--components"), m_dir.path()}
                      + more);
    }

    // The range of 2 to 20 h lies inside the 24 h build-up. The well's parameters come from the
    // model that wrote the table, so the permeability and skin found can be held against it.
    // QString::number writes six significant digits; a parameter with more would reach the program
    // rounded.
    QStringList fit() const
    {
        return {QStringLiteral("--fit-from"),
                QStringLiteral("2"),
                QStringLiteral("--fit-to"),
                QStringLiteral("20"),
                QStringLiteral("--rate"),
                QString::number(m_well.rate),
                QStringLiteral("--fvf"),
                QString::number(m_well.fvf),
                QStringLiteral("--viscosity"),
                QString::number(m_well.viscosity),
                QStringLiteral("--thickness"),
                QString::number(m_well.thickness),
                QStringLiteral("--porosity"),
                QString::number(m_well.porosity),
                QStringLiteral("--compressibility"),
                QString::number(m_well.compressibility),
                QStringLiteral("--well-radius"),
                QString::number(m_well.wellRadius)};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("other-gauge.csv"));
        // A sample every 10 s over 48 h, which makes 360 an hour.
        QVERIFY(m_well.writeCsv(m_file, Start, 10, 48.0));
    }

    void jsonFollowsTheContract()
    {
        const CliResult r = analyse(QStringList{QStringLiteral("--shut-in"),
                                                ShutIn,
                                                QStringLiteral("--production-hours"),
                                                QStringLiteral("24"),
                                                QStringLiteral("--format"),
                                                QStringLiteral("json"),
                                                QStringLiteral("--points-per-cycle"),
                                                QStringLiteral("5")}
                                    + fit());
        QCOMPARE(r.exitCode, 0);
        QJsonParseError parseError;
        // Text that is not JSON gives an empty object here, and the next check then shows how the
        // output began.
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8(), &parseError).object();
        QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(r.out.left(200)));
        const QJsonArray points = json.value(QStringLiteral("points")).toArray();
        // 10 s to 24 h is 3.9 cycles: at most 5 rows in each of its 5 slices.
        QVERIFY(points.size() >= 15 && points.size() <= 25);
        const QJsonObject first = points.first().toObject();
        for (const char* key : {"dt_h", "dte_h", "p", "dp", "derivative"})
            QVERIFY2(first.contains(QLatin1String(key)), key);
        QVERIFY(first.value(QStringLiteral("derivative")).isNull());
        QVERIFY(std::abs(first.value(QStringLiteral("dt_h")).toDouble() - 10.0 / 3600) < 1e-9);
        // The equivalent time is tp * dt / (tp + dt). With tp = 24 h and dt = 10 s, 0.00277778 h
        // becomes 0.00277746 h, a difference the bound of 1e-9 can tell.
        QVERIFY(std::abs(first.value(QStringLiteral("dte_h")).toDouble() - 24.0 * (10.0 / 3600) / (24.0 + 10.0 / 3600))
                < 1e-9);
        // A row far from both ends of the period. The model's slope is pressure per factor of ten
        // in time and the derivative is per unit of ln time, hence the division by ln 10 = 2.3026.
        const QJsonObject middle = points.at(points.size() / 2).toObject();
        QVERIFY(
            std::abs(middle.value(QStringLiteral("derivative")).toDouble() / (m_well.slope() / std::log(10.0)) - 1.0)
            < 0.03);
        const QJsonObject fitted = json.value(QStringLiteral("fit")).toObject();
        QVERIFY(std::abs(fitted.value(QStringLiteral("slope")).toDouble() / m_well.slope() - 1.0) < 0.005);
        // Pressure and skin get an absolute bound, slope and permeability a relative one. A skin
        // can be zero or negative, where a ratio would say little.
        QVERIFY(std::abs(fitted.value(QStringLiteral("pStar")).toDouble() - m_well.initialPsi) < 0.5);
        QVERIFY(std::abs(fitted.value(QStringLiteral("permeability")).toDouble() / m_well.permeability - 1.0) < 0.005);
        QVERIFY(std::abs(fitted.value(QStringLiteral("skin")).toDouble() - m_well.skin) < 0.05);
        const QJsonObject radial = json.value(QStringLiteral("radialFlow")).toObject();
        QVERIFY(radial.value(QStringLiteral("reached")).toBool());
        QVERIFY(radial.value(QStringLiteral("from_h")).toDouble() < radial.value(QStringLiteral("to_h")).toDouble());
    }

    // Pressures in the unit asked for; every sample with 0 points per cycle;
    // the fit is left out when not asked for.
    void unitsAndThinning()
    {
        const QStringList base{QStringLiteral("--shut-in"),
                               ShutIn,
                               QStringLiteral("--production-hours"),
                               QStringLiteral("24"),
                               QStringLiteral("--format"),
                               QStringLiteral("json")};
        const CliResult psi = analyse(base);
        const CliResult bar = analyse(base
                                      + QStringList{QStringLiteral("--pressure-unit"),
                                                    QStringLiteral("bar"),
                                                    QStringLiteral("--points-per-cycle"),
                                                    QStringLiteral("0")});
        QCOMPARE(psi.exitCode, 0);
        QCOMPARE(bar.exitCode, 0);
        const QJsonObject inPsi = QJsonDocument::fromJson(psi.out.toUtf8()).object();
        const QJsonObject inBar = QJsonDocument::fromJson(bar.out.toUtf8()).object();
        QVERIFY(!inPsi.contains(QStringLiteral("fit")));
        // 24 h at 360 samples an hour, 8640 in all; the sample at the shut-in itself is not among
        // them.
        QCOMPARE(inBar.value(QStringLiteral("points")).toArray().size(), 24 * 360);
        const double p =
            inPsi.value(QStringLiteral("points")).toArray().first().toObject().value(QStringLiteral("p")).toDouble();
        const double b =
            inBar.value(QStringLiteral("points")).toArray().first().toObject().value(QStringLiteral("p")).toDouble();
        // The ratio is one psi in bar, which holds only if both tables start with the same sample,
        // although the psi run keeps the default thinning. Were the value missing from both, 0 / 0
        // would be NaN and the check would fail.
        QVERIFY(std::abs(b / p - 0.0689475729) < 1e-8);
    }

    // A rate file of one flow gives the table the production time gives.
    void rateFileEqualsProductionHours()
    {
        const QString rates = m_dir.filePath(QStringLiteral("rates.txt"));
        QFile file(rates);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A flow of 500 from Start, then none from 24 h on, which is ShutIn: the same history as
        // 24 production hours.
        file.write("# start, STB/d\n2024-03-14T06:00:00Z, 500\n24h, 0\n");
        // Closed before the run, so that the buffered text is in the file when the other process
        // opens it.
        file.close();
        const QStringList period{
            QStringLiteral("--shut-in"), ShutIn, QStringLiteral("--format"), QStringLiteral("csv")};
        const CliResult fromFile = analyse(period + QStringList{QStringLiteral("--rates"), rates});
        const CliResult fromHours =
            analyse(period + QStringList{QStringLiteral("--production-hours"), QStringLiteral("24")});
        QCOMPARE(fromFile.exitCode, 0);
        // The header is checked first because two empty outputs would also pass as equal in the
        // next comparison.
        QVERIFY(fromFile.out.startsWith(
            QStringLiteral("dt [h],dte [h],superposition [ln h],p [psi],dp [psi],derivative [psi]\n")));
        QCOMPARE(fromFile.out, fromHours.out);
    }

    void periodsAreListed()
    {
        // Neither a shut-in time nor rates are given, so the two periods have to be found from the
        // table. The expected lines hold number, kind, start, end and length in hours, and the
        // build-up starts at the very time the draw-down ends.
        const CliResult r = analyse({QStringLiteral("--periods")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out,
                 QStringLiteral("1\tdraw-down\t2024-03-14T06:00:00Z\t2024-03-15T06:00:00Z\t24\n"
                                "2\tbuild-up\t2024-03-15T06:00:00Z\t2024-03-16T06:00:00Z\t24\n"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QStringList buildUp{
            QStringLiteral("--shut-in"), ShutIn, QStringLiteral("--production-hours"), QStringLiteral("24")};
        QTest::newRow("no shut-in") << QStringList{QStringLiteral("--production-hours"), QStringLiteral("24")} << 2
                                    << "analyse needs --shut-in TIME";
        QTest::newRow("no rates") << QStringList{QStringLiteral("--shut-in"), ShutIn} << 2
                                  << "either --production-hours H or --rates FILE";
        // Up to one minute after the shut-in there are samples at 10, 20, 30, 40, 50 and 60 s, so
        // 6; the one at 0 s does not count.
        QTest::newRow("too few points") << buildUp
                + QStringList{QStringLiteral("--to"), QStringLiteral("2024-03-15T06:01:00Z")}
                                        << 2 << "the period holds 6 samples after its start";
        QTest::newRow("shut-in no time") << QStringList{QStringLiteral("--shut-in"),
                                                        QStringLiteral("noon"),
                                                        QStringLiteral("--production-hours"),
                                                        QStringLiteral("24")}
                                         << 2 << "--shut-in is no time: noon";
        QTest::newRow("unknown pressure unit")
            << buildUp + QStringList{QStringLiteral("--pressure-unit"), QStringLiteral("mmHg")} << 2
            << "unknown pressure unit: mmHg";
        QTest::newRow("unknown format") << buildUp + QStringList{QStringLiteral("--format"), QStringLiteral("las")} << 2
                                        << "unknown format of analyse: las";
        QTest::newRow("fit half given") << buildUp + QStringList{QStringLiteral("--fit-from"), QStringLiteral("1")} << 2
                                        << "a fit needs also --fit-to";
        // Starts from a complete set of options and overwrites the value after one of them, so
        // that nothing else can be the cause of the refusal. 30 h is past the end of the 24 h
        // build-up. The two cases below work the same way.
        QStringList outside = buildUp + fit();
        outside[outside.indexOf(QStringLiteral("--fit-to")) + 1] = QStringLiteral("30");
        QTest::newRow("fit range outside the period") << outside << 2 << "is not inside the period";
        QStringList negative = buildUp + fit();
        negative[negative.indexOf(QStringLiteral("--viscosity")) + 1] = QStringLiteral("-1");
        QTest::newRow("non-positive parameter") << negative << 2 << "--viscosity must be above 0, not -1";
        QStringList porosity = buildUp + fit();
        porosity[porosity.indexOf(QStringLiteral("--porosity")) + 1] = QStringLiteral("1.5");
        QTest::newRow("porosity above 1") << porosity << 2 << "--porosity is a fraction below 1";
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const CliResult r = analyse(arguments);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refused run must not leave part of a table behind.
        QVERIFY(r.out.isEmpty());
    }

    void aFileThatIsNeitherFails()
    {
        const QString junk = m_dir.filePath(QStringLiteral("junk.csv"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello, world\n");
        file.close();
        // Calls runCli itself, because analyse() would put m_file in the place of the junk file.
        const CliResult r = runCli({QStringLiteral("analyse"),
                                    junk,
                                    QStringLiteral("--periods"),
                                    QStringLiteral("--components"),
                                    m_dir.path()});
        // 1 and not 2: the command line is in order, it is the content of the file that cannot be
        // used.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("nor is it a table with a header naming a time column")),
                 qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCliAnalysis)
#include "tst_cli_analysis.moc"
