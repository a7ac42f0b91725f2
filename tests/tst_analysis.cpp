/*
 * Tests the pressure analysis without a window, from samples or files to figures. Synthetic wells
 * with known properties go through a log, the period diagnostics, the flow regimes and the semilog
 * fit, and the results must return to what the data were made with. The derivative, the
 * superposition of rates and the units are checked against values worked out by hand. Files are
 * written to a temporary folder and opened again, both those that must be read and those that must
 * be refused with a stated reason. Times are in seconds, and pressures are psi in the tests,
 * megapascals in a log and pascals in the results.
 */
#include "analysis/BourdetDerivative.h"
#include "analysis/FlowRegimes.h"
#include "analysis/ImportedLog.h"
#include "analysis/PeriodDiagnostics.h"
#include "analysis/PeriodFinder.h"
#include "analysis/PressureUnit.h"
#include "analysis/RateHistory.h"
#include "analysis/SemilogFit.h"
#include "export/CsvWriter.h"
#include "export/LasWriter.h"
#include "gauges/ToolManager.h"
#include "import/DataFileOpener.h"
#include "tests/LineSourceWell.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double Start = 1710396000.0; // 2024-03-14T06:00:00Z
constexpr double PsiInMegapascals = 0.006894757293168361;

// A log holds megapascals, so the psi of a test are converted on the way in: 1000 psi is stored as
// 6.894757 MPa. The two vectors must be of the same length, as they are matched by index.
DataLogPtr logOf(const QVector<double>& times, const QVector<double>& psi)
{
    ImportedLog::Columns columns;
    columns.times = times;
    for (double p : psi)
        columns.megapascals << p * PsiInMegapascals;
    return ImportedLog::make(QStringLiteral("test"), columns);
}

// The units are left at their default here, and the well's numbers are passed on as they are; the
// metric check sets the units itself and converts the numbers.
ReservoirInputs inputsOf(const LineSourceWell& well)
{
    ReservoirInputs in;
    in.rate = well.rate;
    in.formationVolumeFactor = well.fvf;
    in.viscosity = well.viscosity;
    in.thickness = well.thickness;
    in.porosity = well.porosity;
    in.compressibility = well.compressibility;
    in.wellRadius = well.wellRadius;
    return in;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too. The file is closed when it goes out of scope, so its
    // bytes are on disk before a test opens it by path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double psiOf(double pascals)
{
    return PressureUnit::convert(pascals, PressureUnit::Pascal, PressureUnit::Psi);
}

} // namespace

class TestAnalysis : public QObject
{
    Q_OBJECT

private slots:
    // The line source with skin, drawn down then built up: the derivative is
    // flat at m / ln 10 in radial flow and the semilog line gives back the
    // permeability and skin the data were made with.
    void lineSourceGivesBackTheReservoir_data()
    {
        QTest::addColumn<bool>("buildUp");
        QTest::addColumn<double>("fitFrom");
        QTest::addColumn<double>("fitTo");
        QTest::newRow("build-up, Horner") << true << 2.0 << 20.0;
        QTest::newRow("draw-down, MDH") << false << 1.0 << 20.0;
    }

    void lineSourceGivesBackTheReservoir()
    {
        QFETCH(bool, buildUp);
        QFETCH(double, fitFrom);
        QFETCH(double, fitTo);
        const LineSourceWell well;
        QVector<double> times;
        QVector<double> psi;
        // A sample every 10 s for 48 h gives 360 an hour, so a period of 24 h has the 24 * 360 =
        // 8640 points expected below, whichever half is analysed.
        well.sample(Start, 10, 48.0, &times, &psi);
        const DataLogPtr log = logOf(times, psi);
        const double shutIn = Start + well.flowHours * 3600;
        RateHistory rates;
        Period period;
        if (buildUp) {
            // A build-up needs only the length and rate of the flow before it. The draw-down needs
            // the step at its own start, since the superposition is built on the rate change where
            // the period begins.
            rates = RateHistory::singleFlow(shutIn, well.flowHours, well.rate);
            period = {Period::Kind::BuildUp, shutIn, Start + 48 * 3600};
        } else {
            rates.add(Start, well.rate);
            rates.add(shutIn, 0.0);
            period = {Period::Kind::DrawDown, Start, shutIn};
        }
        PeriodDiagnostics diagnostics;
        QString error;
        QVERIFY2(diagnostics.compute(*log, period, rates, 0.2, &error), qPrintable(error));
        QCOMPARE(diagnostics.points().size(), 24 * 360);

        // The well's slope is per tenfold of time, while the derivative is taken against the
        // natural logarithm. A tenfold is ln 10 = 2.3026, so a slope of 100 psi a cycle stands as
        // a level of 43.4 psi.
        const double level = well.slope() / std::log(10.0);
        const FlowRegimes::Radial radial = FlowRegimes::radialFlow(diagnostics.points());
        QVERIFY(radial.reached);
        QVERIFY(radial.toHours - radial.fromHours > 10.0);
        QVERIFY2(std::abs(psiOf(radial.level) / level - 1.0) < 0.01, qPrintable(QString::number(psiOf(radial.level))));
        for (const DiagnosticPoint& point : diagnostics.points()) {
            // The single points are held to 3 % and only from 1 h to 23 h, while the level of the
            // whole stretch must be within 1 %. Near the last sample there are no longer points a
            // full smoothing length later, so the derivative there rests on a shorter reach.
            if (point.dtHours > 1.0 && point.dtHours < 23.0)
                QVERIFY2(std::abs(psiOf(point.derivative) / level - 1.0) < 0.03,
                         qPrintable(QStringLiteral("%1 h: %2").arg(point.dtHours).arg(psiOf(point.derivative))));
        }

        SemilogFit fit;
        QVERIFY2(fit.fit(diagnostics, fitFrom, fitTo, inputsOf(well), &error), qPrintable(error));
        // The sign of the slope depends on the kind of period, so the size is compared here and
        // the sign of the draw-down is checked separately below.
        QVERIFY(std::abs(std::abs(psiOf(fit.slope)) / well.slope() - 1.0) < 0.005);
        QVERIFY2(std::abs(fit.permeability / well.permeability - 1.0) < 0.005,
                 qPrintable(QString::number(fit.permeability)));
        QVERIFY2(std::abs(fit.skin - well.skin) < 0.05, qPrintable(QString::number(fit.skin)));
        // Only a build-up can be extrapolated to the initial pressure: the line is followed to a
        // Horner time of 1, an endless shut-in. In a draw-down the pressure falls as the logarithm
        // of time grows, so its slope must be negative.
        if (buildUp)
            QVERIFY2(std::abs(psiOf(fit.extrapolated) - well.initialPsi) < 0.5,
                     qPrintable(QString::number(psiOf(fit.extrapolated))));
        else
            QVERIFY(fit.slope < 0.0);
        // Lee's radius of investigation at the period's end.
        const double hours = diagnostics.points().last().dtHours;
        QVERIFY(std::abs(fit.radiusOfInvestigation
                         - std::sqrt(fit.permeability * hours
                                     / (948.0 * well.porosity * well.viscosity * well.compressibility)))
                < 1e-6 * fit.radiusOfInvestigation);

        // The same reservoir in metric inputs gives the same answer.
        ReservoirInputs metric = inputsOf(well);
        metric.units = ReservoirInputs::Units::Metric;
        // Only these four inputs change with the units. The rate goes from barrels to cubic
        // metres, the lengths from feet to metres, and the compressibility from 1/psi to 1/MPa:
        // 1e-5 per psi divided by 0.0068948 is 1.45e-3 per MPa. Viscosity, porosity and the volume
        // factor keep their numbers.
        metric.rate = well.rate * 0.158987294928;
        metric.thickness = well.thickness * 0.3048;
        metric.wellRadius = well.wellRadius * 0.3048;
        metric.compressibility = well.compressibility / PsiInMegapascals;
        SemilogFit metricFit;
        QVERIFY(metricFit.fit(diagnostics, fitFrom, fitTo, metric, &error));
        QVERIFY(std::abs(metricFit.permeability - fit.permeability) < 1e-9 * fit.permeability);
        QVERIFY(std::abs(metricFit.skin - fit.skin) < 1e-9);
        // Permeability and skin must come out the same number in both systems, but the radius
        // follows the units of length and is in metres here.
        QVERIFY(std::abs(metricFit.radiusOfInvestigation - fit.radiusOfInvestigation * 0.3048) < 1e-6);
    }

    // A period whose pressure change grows in proportion to time (storage)
    // and then with its logarithm: the unit slope ends where it was made to,
    // radial flow starts after it.
    void unitSlopeMarksStorage()
    {
        // At 0.1 h both branches below give a change of 50 psi, and both have a derivative of 50
        // psi against ln dt there, so the curve bends without a jump in either. Before the bend
        // the derivative equals the change itself, which is the unit slope.
        const double bend = 0.1;
        QVector<double> times;
        QVector<double> psi;
        times << Start;
        psi << 1000.0;
        const double shutIn = Start;
        // Steps of 2 % are even in ln dt, about 0.02 apart, so a smoothing of 0.1 spans some five
        // samples anywhere on the curve. From 0.001 h to 100 h that makes about 580 samples.
        for (double dt = 1e-3; dt < 100.0; dt *= 1.02) {
            const double dp = dt <= bend ? 500.0 * dt : 500.0 * bend * (1.0 + std::log(dt / bend));
            times << shutIn + dt * 3600.0;
            psi << 1000.0 + dp;
        }
        const DataLogPtr log = logOf(times, psi);
        // The flow time passed below is 24 * 365 * 100 = 876,000 h. At the longest elapsed time,
        // 100 h, the equivalent time is 876,000 * 100 / 876,100 = 99.99 h, so the bend stays where
        // the data put it.
        PeriodDiagnostics diagnostics;
        QString error;
        // A flow of a year before: the equivalent time is the elapsed time.
        QVERIFY(diagnostics.compute(*log,
                                    {Period::Kind::BuildUp, shutIn, times.last()},
                                    RateHistory::singleFlow(shutIn, 24 * 365 * 100, 100.0),
                                    0.1,
                                    &error));
        // The end is allowed from above 0.05 h to 0.12 h, as smoothing blurs the bend at 0.1 h.
        const FlowRegimes::Storage storage = FlowRegimes::storage(diagnostics.points());
        QVERIFY(storage.seen);
        QVERIFY2(storage.endHours > bend / 2 && storage.endHours <= bend * 1.2,
                 qPrintable(QString::number(storage.endHours)));
        const FlowRegimes::Radial radial = FlowRegimes::radialFlow(diagnostics.points());
        QVERIFY(radial.reached);
        // Flat within +-10 % of the middle lets the stretch begin where the
        // unit slope is within a fifth of the level, just before the bend.
        QVERIFY2(radial.fromHours > bend * 0.8, qPrintable(QString::number(radial.fromHours)));
        // The expression on the right is 50 psi taken to pascals and back, the slope of the
        // logarithmic branch.
        QVERIFY(std::abs(psiOf(radial.level) - 50.0 * PsiInMegapascals * 1e6 / 6894.757293168361) < 1.0);
    }

    // Each row gives the points, the smoothing length L in units of x, and the derivative expected
    // at each point. A point's derivative mixes the slope to a point on its left with the slope to
    // one on its right, each weighted by the distance to the other side.
    void derivativeEdges_data()
    {
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<QVector<double>>("y");
        QTest::addColumn<double>("smoothing");
        // NaN where no derivative is expected.
        QTest::addColumn<QVector<double>>("expected");
        const double none = std::numeric_limits<double>::quiet_NaN();
        // The first point has nothing to its left and the last nothing to its right, so even a
        // straight line has no derivative there.
        QTest::newRow("even, first and last have none")
            << QVector<double>{0, 1, 2, 3, 4} << QVector<double>{0, 2, 4, 6, 8} << 1.0
            << QVector<double>{none, 2, 2, 2, none};
        // A weighted central difference is exact for a parabola, however
        // uneven the spacing; an unweighted mean of the slopes is not.
        QTest::newRow("uneven, parabola")
            << QVector<double>{0, 0.1, 0.5, 0.6, 2.0, 2.05} << QVector<double>{0, 0.01, 0.25, 0.36, 4.0, 4.2025} << 0.0
            << QVector<double>{none, 0.2, 1.0, 1.2, 4.0, none};
        // On a cubic the points chosen show: the ends for an L beyond the
        // data, else the nearest points at least L away (the farthest one
        // near an end).
        QTest::newRow("L beyond the data: the ends are taken")
            << QVector<double>{0, 1, 3, 4} << QVector<double>{0, 1, 27, 64} << 50.0
            << QVector<double>{none, 6, 30, none};
        // With L = 0.3, the point at 0.1 has no neighbour far enough on the left and takes 0, with
        // a slope of 0.01 over 0.1. On the right it takes 0.5, with a slope of 0.31 over 0.4.
        // Weighted, (0.01 * 0.4 + 0.31 * 0.1) / 0.5 = 0.07.
        QTest::newRow("L picks the points L away") << QVector<double>{0, 0.1, 0.2, 0.5, 0.8, 0.9, 1.0}
                                                   << QVector<double>{0, 0.001, 0.008, 0.125, 0.512, 0.729, 1.0} << 0.3
                                                   << QVector<double>{none, 0.07, 0.18, 0.84, 1.98, 2.47, none};
        // Both points at 1 lack an earlier time and both at 3 lack a later one. Those at 2 reach
        // past their twin to 1 and 3, where both slopes are 2; using the twin would divide by
        // zero.
        QTest::newRow("repeated times are never differenced")
            << QVector<double>{1, 1, 2, 2, 3, 3} << QVector<double>{5, 5, 7, 7, 9, 9} << 0.5
            << QVector<double>{none, none, 2, 2, none, none};
        QTest::newRow("one point") << QVector<double>{1} << QVector<double>{1} << 0.2 << QVector<double>{none};
    }

    void derivativeEdges()
    {
        QFETCH(QVector<double>, x);
        QFETCH(QVector<double>, y);
        QFETCH(double, smoothing);
        QFETCH(QVector<double>, expected);
        const QVector<double> derivative = BourdetDerivative::compute(x, y, smoothing);
        QCOMPARE(derivative.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // NaN compares unequal even to itself, so it is tested apart; a number where none is
            // expected fails as well.
            if (std::isnan(expected.at(i)))
                QVERIFY2(std::isnan(derivative.at(i)), qPrintable(QString::number(i)));
            else
                QVERIFY2(std::abs(derivative.at(i) - expected.at(i)) < 1e-12,
                         qPrintable(QStringLiteral("%1: %2").arg(i).arg(derivative.at(i))));
        }
    }

    void superpositionOfRates()
    {
        // One rate: Agarwal's tp dt / (tp + dt).
        RateHistory::Superposition single;
        QString error;
        QVERIFY(RateHistory::singleFlow(Start, 10.0, 300.0).superposition(Start, &single, &error));
        // A flow of 10 h and 5 h of shut-in make an equivalent time of 10 * 5 / 15 = 3.33 h.
        QVERIFY(std::abs(std::exp(single.lnEquivalent(5.0)) - 10.0 * 5.0 / 15.0) < 1e-12);
        // The offset is -ln tp. Added to the logarithm of the equivalent time it gives ln(dt / (tp
        // + dt)), the Horner time's logarithm with its sign turned.
        QVERIFY(std::abs(single.offset + std::log(10.0)) < 1e-12);
        // Two rates then a shut-in: q1 for 10 h, q2 for 5 h.
        RateHistory two;
        two.add(Start, 100.0);
        two.add(Start + 10 * 3600, 300.0);
        two.add(Start + 15 * 3600, 0.0);
        RateHistory::Superposition multi;
        QVERIFY(two.superposition(Start + 15 * 3600, &multi, &error));
        const double dt = 2.0;
        // Each earlier change of rate is weighted by its share of the 300 shut in: 100 when the
        // well was opened 15 h before, 200 more when the rate rose 5 h before. For dt = 2 h this
        // is 0.6931 - 0.0417 - 0.2243 = 0.4271.
        const double expected = std::log(dt) - (100.0 / 300.0) * std::log((15.0 + dt) / 15.0)
            - (200.0 / 300.0) * std::log((5.0 + dt) / 5.0);
        QVERIFY(std::abs(multi.lnEquivalent(dt) - expected) < 1e-12);
        // No change of rate where the period starts.
        QVERIFY(!two.superposition(Start + 12 * 3600, &multi, &error));
        QVERIFY(error.contains(QStringLiteral("does not change")));
    }

    // An empty refusal means that the text must be read. A line number in a refusal counts from 1
    // and includes each line before the bad one.
    void rateFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("comma, comment") << QByteArray("# start, rate\n0, 100\n10,250 # choke\n15,0\n") << 3 << "";
        QTest::newRow("tab and blanks") << QByteArray("0\t100\n  10   0\n") << 2 << "";
        QTest::newRow("a word") << QByteArray("0,100\n10,lots\n") << 0 << "line 2: not a time and a rate";
        QTest::newRow("times back") << QByteArray("10,100\n5,0\n") << 0 << "line 2: the time is not after";
        QTest::newRow("empty") << QByteArray("# nothing\n") << 0 << "no rates";
    }

    void rateFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, steps);
        QFETCH(QString, refusal);
        RateHistory history;
        QString error;
        // The parser is handed the reading of times, so a caller decides what a time looks like;
        // here it is a number of hours, turned into the seconds the history keeps.
        const auto hours = [](const QString& t, double* s) {
            bool ok = false;
            *s = t.toDouble(&ok) * 3600;
            return ok;
        };
        const bool read = RateHistory::parse(text, hours, &history, &error);
        QCOMPARE(read, refusal.isEmpty());
        // Any text contains the empty string, so this line tests only the rows that are refused.
        QVERIFY2(error.contains(refusal), qPrintable(error));
        if (read) {
            QCOMPARE(history.steps().size(), steps);
            // At 10.5 h the step at 10 h is in force: 250 in the file with three steps, and the
            // closing 0 in the one with two.
            QCOMPARE(history.rateAt(10.5 * 3600), steps == 3 ? 250.0 : 0.0);
        }
    }

    void pressureUnits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("psi");
        // The odd capitals in some names check that case is ignored, and the last two rows that
        // both spellings mean the same unit.
        QTest::newRow("psi") << "psi" << 1.0;
        QTest::newRow("MPa") << "MPa" << 145.03773773;
        QTest::newRow("kPa") << "kPa" << 0.14503773773;
        QTest::newRow("bar") << "BAR" << 14.503773773;
        QTest::newRow("atm") << "atm" << 14.695948775;
        QTest::newRow("kgf/cm2") << "kgf/cm2" << 14.223343307;
        QTest::newRow("kg/cm2") << "Kg/cm2" << 14.223343307;
    }

    void pressureUnits()
    {
        QFETCH(QString, name);
        QFETCH(double, psi);
        // Left unset on purpose: it is read only after the QVERIFY below has confirmed that the
        // name was known, since a failed check leaves the test.
        PressureUnit::Unit unit;
        QVERIFY(PressureUnit::fromName(name, &unit));
        QVERIFY(std::abs(PressureUnit::convert(1.0, unit, PressureUnit::Psi) - psi) < 1e-8 * psi);
    }

    void unknownPressureUnit()
    {
        PressureUnit::Unit unit;
        QVERIFY(!PressureUnit::fromName(QStringLiteral("mmHg"), &unit));
    }

    // Other gauges' tables and LAS files, and our own exports, open as logs
    // with the same times and pressures.
    void foreignFilesOpen_data()
    {
        // The expected values are those of the second row of the log, not of the file. The zone
        // matters only where the file's times carry none, and a NaN temperature means that the
        // file has no such column.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<double>("secondTime");
        QTest::addColumn<double>("secondMegapascals");
        QTest::addColumn<double>("secondCelsius");
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("CSV, ISO with Z")
            << "a.csv" << QByteArray("Time,Pressure [psi]\n2024-03-14T06:00:00Z,1000\n2024-03-14T06:00:05Z,1000.5\n")
            << "UTC" << Start + 5 << 1000.5 * PsiInMegapascals << none;
        // Eleven o'clock in this zone, five hours ahead of UTC, is 06:00 UTC, which is Start. The
        // row also covers semicolons, Windows line ends, a fraction of a second, and 201 bar as
        // 20.1 MPa.
        QTest::newRow("CSV, no zone, read in the zone chosen")
            << "b.csv"
            << QByteArray("Date/Time;Pressure (bar)\r\n2024-03-14 11:00:00;200\r\n2024-03-14 11:00:01.5;201\r\n")
            << "Asia/Yekaterinburg" << Start + 1.5 << 20.1 << none;
        // The offset in each time wins over the zone chosen, with or without its colon: 09:00 at
        // +03:00 is 06:00 UTC.
        QTest::newRow("CSV, offset") << "c.txt"
                                     << QByteArray(
                                            "Time,Pressure [kPa]\n2024-03-14T09:00:00+03:00,1\n"
                                            "2024-03-14T09:00:10+0300,2\n")
                                     << "UTC" << Start + 10 << 0.002 << none;
        // Elapsed hours without a date are counted from zero, so half an hour is 1800 s and not a
        // moment after Start. 212 F must come out as 100 C.
        QTest::newRow("TSV, hours, Fahrenheit")
            << "d.tsv" << QByteArray("Time [h]\tPressure [atm]\tTemperature [F]\n0\t1\t32\n0.5\t2\t212\n") << "UTC"
            << 1800.0 << 2 * 0.101325 << 100.0;
        // The date and time of the header are added to the elapsed hours: 0.25 h is 900 s after
        // Start. The first row has the null value for its pressure and is left out, which makes
        // the row of 1001 psi the second. Temperature stands before pressure here, yet pressure
        // must still be the log's channel 1.
        QTest::newRow("LAS, hours, psi") << "e.las"
                                         << QByteArray(
                                                "~Version\nVERS. 2.0 :\nWRAP. NO :\n~Well\n"
                                                "DATE. 2024-03-14 : date\nTIME. 06:00:00 : start\n"
                                                "NULL. -999.25 :\n~Curve\nETIM.H : elapsed\n"
                                                "TEMP.DEGC : temperature\nPRES.PSI : pressure\n~A\n"
                                                "0 80 -999.25\n0 80 1000\n0.25 81 1001\n")
                                         << "UTC" << Start + 900 << 1001 * PsiInMegapascals << 81.0;
    }

    void foreignFilesOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, zone);
        QFETCH(double, secondTime);
        QFETCH(double, secondMegapascals);
        QFETCH(double, secondCelsius);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeFile(path, bytes));
        TimeZoneChoice choice;
        QVERIFY(TimeZoneChoice::fromName(zone, &choice));
        ToolManager tools(ToolManager::Options::filesOnly(dir.filePath(QStringLiteral("none"))));
        DataFileOpener opener(tools);
        opener.setTimeZone(choice);
        QString error;
        QStringList warnings;
        const DataLogPtr log = opener.open(path, &error, &warnings);
        QVERIFY2(log, qPrintable(error));
        QCOMPARE(log->size(), 2);
        // Channel 0 is time, channel 1 pressure and channel 2, where there is one, temperature,
        // whatever the order of the columns in the file.
        QVERIFY2(std::abs(log->value(0, 1) - secondTime) < 1e-6, qPrintable(QString::number(log->value(0, 1), 'f', 3)));
        QCOMPARE(log->unit(1), QStringLiteral("MPa"));
        QVERIFY(std::abs(log->value(1, 1) - secondMegapascals) < 1e-9);
        QCOMPARE(log->count(), std::isnan(secondCelsius) ? 2 : 3);
        if (!std::isnan(secondCelsius))
            QVERIFY(std::abs(log->value(2, 1) - secondCelsius) < 1e-9);
        // The LAS file's row with the null value is said, not read as a pressure.
        QCOMPARE(warnings.size(), name.endsWith(QLatin1String(".las")) ? 1 : 0);
    }

    void ourExportsOpenAgain_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("CSV") << "csv";
        QTest::newRow("LAS") << "las";
    }

    void ourExportsOpenAgain()
    {
        QFETCH(QString, suffix);
        ImportedLog::Columns columns;
        for (int i = 0; i < 5; ++i) {
            columns.times << Start + 10 * i;
            // Steps of 0.125 are exact in binary, so a difference after the round trip comes from
            // the writing or the reading, not from the test's own numbers.
            columns.megapascals << 20.0 + 0.125 * i;
            columns.celsius << 80.0 + i;
        }
        const DataLogPtr original = ImportedLog::make(QStringLiteral("exported"), columns);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.") + suffix);
        QString error;
        if (suffix == QLatin1String("csv")) {
            QVERIFY2(CsvWriter::write(*original, path, &error), qPrintable(error));
        } else {
            LasWriter writer(*original);
            writer.setZone(TimeZoneChoice::utc());
            QVERIFY2(writer.write(path, &error), qPrintable(error));
        }
        ToolManager tools(ToolManager::Options::filesOnly(dir.filePath(QStringLiteral("none"))));
        DataFileOpener opener(tools);
        const DataLogPtr log = opener.open(path, &error);
        QVERIFY2(log, qPrintable(error));
        QCOMPARE(log->size(), 5);
        for (int i = 0; i < 5; ++i) {
            // QCOMPARE allows doubles a relative difference of about one part in 1e12, which at
            // these times is some 2 ms.
            QCOMPARE(log->value(0, i), Start + 10 * i);
            QVERIFY(std::abs(log->value(1, i) - (20.0 + 0.125 * i)) < 1e-9);
            QVERIFY(std::abs(log->value(2, i) - (80.0 + i)) < 1e-9);
        }
    }

    // Each reason is a fragment of the message expected, picked to show that the file failed for
    // its own fault and not for another one.
    void foreignFilesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no time column") << "a.csv" << QByteArray("Depth [m],Pressure [psi]\n1,2\n")
                                        << "names no time column";
        QTest::newRow("unknown pressure unit")
            << "b.csv" << QByteArray("Time [s],Pressure [mmHg]\n1,2\n") << "unknown pressure unit: mmHg";
        QTest::newRow("no pressure column")
            << "c.tsv" << QByteArray("Time [s]\tTemperature [C]\n1\t2\n") << "names no pressure column";
        QTest::newRow("unknown time unit") << "d.csv" << QByteArray("Time [fortnight],Pressure [psi]\n1,2\n")
                                           << "unknown unit of the time column: fortnight";
        QTest::newRow("no row read") << "e.csv" << QByteArray("Time,Pressure [psi]\nyesterday,2\n")
                                     << "no row of the table could be read (the first: line 2)";
        // The first curve is the index. Depth is in metres here, so the pressure curve, though
        // present, has no times to go with.
        QTest::newRow("LAS by depth") << "f.las" << QByteArray("~V\nVERS. 2.0 :\n~C\nDEPT.M :\nPRES.PSI :\n~A\n1 2\n")
                                      << "not indexed by time: its index is DEPT [M]";
        QTest::newRow("LAS wrapped") << "g.las"
                                     << QByteArray("~V\nVERS. 2.0 :\nWRAP. YES :\n~C\nTIME.S :\nPRES.PSI :\n~A\n1\n2\n")
                                     << "wrapped";
        QTest::newRow("LAS with a NULL that is no number")
            << "j.las" << QByteArray("~V\n~W\nNULL. none :\n~C\nTIME.S :\nPRES.PSI :\n~A\n1 2\n")
            << "NULL value is no number: none";
        QTest::newRow("LAS without pressure")
            << "h.las" << QByteArray("~V\n~C\nTIME.S :\nTEMP.C :\n~A\n1 2\n") << "no pressure curve";
        // The text has a comma but no known column, so it fails as a table after failing as the
        // other formats, and the message says both.
        QTest::newRow("neither") << "i.csv" << QByteArray("hello, world\n")
                                 << "nor is it a table with a header naming a time column";
    }

    void foreignFilesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeFile(path, bytes));
        ToolManager tools(ToolManager::Options::filesOnly(dir.filePath(QStringLiteral("none"))));
        DataFileOpener opener(tools);
        QString error;
        QVERIFY(!opener.open(path, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Running in, a draw-down, a build-up, a second draw-down and build-up,
    // pulling out: the two draw-downs and build-ups are found, at the
    // samples where the pressure turns.
    void periodsAreFound()
    {
        QVector<double> times;
        QVector<double> psi;
        double t = Start;
        // Adds one leg in steps of 10 s. The value at its end is left to the next leg, which
        // starts from it, so no time is sampled twice. The last term makes a ripple of 0, 0.01 and
        // 0.02 psi over three samples, small turns that must not be taken for periods.
        const auto add = [&](int seconds, double from, double to) {
            for (int s = 0; s < seconds; s += 10) {
                times << t;
                psi << from + (to - from) * s / seconds + (times.size() % 3) * 0.01;
                t += 10;
            }
        };
        add(3600, 15, 4000);   // running in
        add(1800, 4000, 4000); // at depth
        add(7200, 4000, 3200); // draw-down
        const double firstShutIn = t;
        add(7200, 3200, 3980); // build-up
        add(3600, 3980, 3300); // draw-down
        const double secondShutIn = t;
        add(10800, 3300, 3970); // build-up
        add(3600, 3970, 15);    // pulling out
        const QVector<Period> periods = PeriodFinder::find(*logOf(times, psi));
        // Seven legs make five periods. Running in and the stay at depth are not periods of their
        // own, while pulling out lowers the pressure like a draw-down and is the fifth.
        QCOMPARE(periods.size(), 5);
        const Period::Kind kinds[] = {Period::Kind::DrawDown,
                                      Period::Kind::BuildUp,
                                      Period::Kind::DrawDown,
                                      Period::Kind::BuildUp,
                                      Period::Kind::DrawDown};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(periods.at(i).kind, kinds[i]);
        // 30 s is three samples, the room the ripple gets to shift the turning point.
        QVERIFY(std::abs(periods.at(1).start - firstShutIn) <= 30);
        QVERIFY(std::abs(periods.at(3).start - secondShutIn) <= 30);
        // Neighbouring periods share the sample where the pressure turns, without a gap between
        // them.
        QCOMPARE(periods.at(1).start, periods.at(0).end);
    }

    void tooFewSamplesAreRefused()
    {
        const LineSourceWell well;
        QVector<double> times;
        QVector<double> psi;
        well.sample(Start, 10, 25.0, &times, &psi);
        const double shutIn = Start + well.flowHours * 3600;
        PeriodDiagnostics diagnostics;
        QString error;
        // The period is 60 s long, so at 10 s a sample it holds those at 10, 20 and so on to 60 s:
        // six, as the message must say. The sample at the shut-in itself is not counted.
        QVERIFY(!diagnostics.compute(*logOf(times, psi),
                                     {Period::Kind::BuildUp, shutIn, shutIn + 60},
                                     RateHistory::singleFlow(shutIn, 24, 1),
                                     0.2,
                                     &error));
        QVERIFY2(error.contains(QStringLiteral("6 samples after its start")), qPrintable(error));
    }
};

// Nothing here draws, so an application without a GUI is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
