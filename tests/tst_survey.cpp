/*
 * Compares what StopFinder and GradientSurvey report with the figures of the made-up run they were
 * fed. Two chains start from a SurveyRun: seriesOf() samples it into a LogSeries for
 * StopFinder::find(), while stopsAt() reads ideal stops off the same profile for
 * GradientSurvey::compute(), so the finder's tolerances stay out of the gradient checks. compute()
 * has to succeed before the tests read a level or a datum pressure. Pressures are in Pa, depths in
 * m and times in s; the log's pressure column is in MPa. No state is shared between the tests.
 */
#include "analysis/GradientSurvey.h"
#include "analysis/ImportedLog.h"
#include "analysis/LogSeries.h"
#include "analysis/StopFinder.h"
#include "tests/SurveyRun.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(PressureUnit::Unit)

namespace {

// Compares unequal even to itself, hence std::isnan() in the checks.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The run's log; every pressureGap-th pressure and every temperatureGap-th
// temperature missing (not a number) when above 0, as another gauge's file
// may leave them.
LogSeries seriesOf(const SurveyRun& run, int pressureGap = 0, int temperatureGap = 0)
{
    ImportedLog::Columns columns;
    QVector<double> pascals;
    QVector<double> celsius;
    run.sample(&columns.times, &pascals, &celsius);
    // Sample 0 is a multiple of any gap, so a log with gaps begins with a missing value; a gap of
    // 97 drops samples 0, 97, 194 and so on. Testing for a gap above 0 first keeps i % 0 from
    // being evaluated.
    for (int i = 0; i < pascals.size(); ++i)
        columns.megapascals << (pressureGap > 0 && i % pressureGap == 0 ? NaN : pascals.at(i) / 1e6);
    if (run.temperature) {
        for (int i = 0; i < celsius.size(); ++i)
            columns.celsius << (temperatureGap > 0 && i % temperatureGap == 0 ? NaN : celsius.at(i));
    }
    LogSeries series;
    QString error;
    // The failure is not passed on to the test, so look for this warning when a stop count is off.
    if (!LogSeries::from(*ImportedLog::make(QStringLiteral("survey"), columns), 0.0, &series, &error))
        qWarning("%s", qPrintable(error));
    return series;
}

// Stops read straight off a profile of gas over water, optionally with a
// pressure error at each stop.
QVector<SurveyStop> stopsAt(const SurveyRun& profile, const QVector<double>& errors = {})
{
    QVector<SurveyStop> stops;
    for (int i = 0; i < profile.depths.size(); ++i) {
        SurveyStop stop;
        stop.start = profile.arrival(i);
        stop.end = profile.departure(i);
        // value() gives 0 past the end, so an empty list means no error at any stop.
        stop.pressure = profile.pressureAt(profile.depths.at(i)) + errors.value(i, 0.0);
        stop.temperature = profile.celsiusAt(profile.depths.at(i));
        stops << stop;
    }
    return stops;
}

} // namespace

// Stops found in synthetic survey logs, and the gradients, fluid level and
// datum pressure of stops at known depths.
class TestSurvey : public QObject
{
    Q_OBJECT

private slots:
    void findsTheStops_data()
    {
        // step and lag are in seconds, noise in Pa, speed in m/s, lagError in Pa for each degree
        // the sensor lags; a gap of 0 means nothing is missing.
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("noise");
        QTest::addColumn<double>("lag");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("lagError");
        QTest::addColumn<bool>("temperature");
        QTest::addColumn<int>("pressureGap");
        QTest::addColumn<int>("temperatureGap");

        QTest::newRow("clean, every second") << 1 << 0.0 << 60.0 << 0.5 << 0.0 << true << 0 << 0;
        QTest::newRow("noise of 200 Pa") << 1 << 200.0 << 60.0 << 0.5 << 0.0 << true << 0 << 0;
        QTest::newRow("noise of 1 kPa") << 1 << 1000.0 << 60.0 << 0.5 << 0.0 << true << 0 << 0;
        QTest::newRow("every 5 s") << 5 << 200.0 << 60.0 << 0.5 << 0.0 << true << 0 << 0;
        QTest::newRow("every 30 s") << 30 << 200.0 << 60.0 << 0.5 << 0.0 << true << 0 << 0;
        // 10.0 / 60.0 is about 0.17 m/s; the usual 0.5 is 30 m/min.
        QTest::newRow("crawling at 10 m/min") << 1 << 200.0 << 60.0 << 10.0 / 60.0 << 0.0 << true << 0 << 0;
        QTest::newRow("running at 60 m/min") << 1 << 200.0 << 60.0 << 1.0 << 0.0 << true << 0 << 0;
        QTest::newRow("slow sensor") << 1 << 200.0 << 90.0 << 0.5 << 0.0 << true << 0 << 0;
        QTest::newRow("pressure follows the sensor's lag") << 1 << 0.0 << 60.0 << 0.5 << 2000.0 << true << 0 << 0;
        QTest::newRow("no temperature") << 1 << 200.0 << 60.0 << 0.5 << 0.0 << false << 0 << 0;
        QTest::newRow("pressure missing now and then") << 1 << 200.0 << 60.0 << 0.5 << 0.0 << true << 97 << 0;
        QTest::newRow("temperature missing now and then") << 1 << 200.0 << 60.0 << 0.5 << 0.0 << true << 0 << 89;
        // One pressure in 13 and one temperature in 11 are gone, so both are missing together
        // every 143 samples, 715 s at this step.
        QTest::newRow("both missing, every 5 s") << 5 << 200.0 << 60.0 << 0.5 << 0.0 << true << 13 << 11;
    }

    void findsTheStops()
    {
        QFETCH(int, step);
        QFETCH(double, noise);
        QFETCH(double, lag);
        QFETCH(double, speed);
        QFETCH(double, lagError);
        QFETCH(bool, temperature);
        QFETCH(int, pressureGap);
        QFETCH(int, temperatureGap);
        SurveyRun run;
        run.stepSeconds = step;
        run.noisePascals = noise;
        run.lagSeconds = lag;
        run.speed = speed;
        run.pascalsPerLagDegree = lagError;
        run.temperature = temperature;

        const QVector<SurveyStop> stops = StopFinder().find(seriesOf(run, pressureGap, temperatureGap));
        // Stops the test on a wrong count, so the depth looked up for each stop below exists and
        // belongs to it.
        QCOMPARE(stops.size(), run.depths.size());
        // A stop's edge can only be placed to a sample, so the allowance grows with the step: 11 s
        // at 1 s, 40 s at 30 s.
        const double slack = 10.0 + step;
        // Four standard deviations of the mean of the uniform noise over
        // the samples of a stop's settled part.
        const double settledSamples = std::max(StopFinder::SettledShare * run.stopSeconds, 60.0) / step;
        // Uniform noise of up to ±N has a standard deviation of N/√3, and a mean over n samples
        // one of N/√(3n). The 60 s floor leaves at least two samples at a step of 30 s, so 200 Pa
        // of noise allows at most 10 + 800/√6, about 337 Pa.
        const double pressureSlack = 10.0 + 4.0 * noise / std::sqrt(3.0 * settledSamples);
        for (int i = 0; i < stops.size(); ++i) {
            const SurveyStop& stop = stops.at(i);
            const double depth = run.depths.at(i);
            QVERIFY2(std::abs(stop.start - run.arrival(i)) <= slack, qPrintable(QString::number(stop.start)));
            QVERIFY2(std::abs(stop.end - run.departure(i)) <= slack, qPrintable(QString::number(stop.end)));
            // The mean over the last part of a stop: the noise averages out
            // and the early error of a sensor still settling is left out.
            QVERIFY2(std::abs(stop.pressure - run.pressureAt(depth)) < pressureSlack,
                     qPrintable(QString::number(stop.pressure - run.pressureAt(depth))));
            if (temperature)
                QVERIFY2(std::abs(stop.temperature - run.celsiusAt(depth)) < 0.03,
                         qPrintable(QString::number(stop.temperature - run.celsiusAt(depth))));
            else
                QVERIFY(std::isnan(stop.temperature));
        }
    }

    void shortStopsNeedAShorterMinimum_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QVector<double>>("found");

        // The pressures tell which stops were found: those with 480 s and 900 s pass the default,
        // the 240 s one at 800 m needs the 3 min minimum, and 10 min leaves just the 900 s one at
        // 2000 m.
        QTest::newRow("default 5 min") << StopFinder::DefaultMinimumSeconds
                                       << QVector<double>{500.0, 1100.0, 1400.0, 1700.0, 2000.0};
        QTest::newRow("3 min") << 180.0 << QVector<double>{500.0, 800.0, 1100.0, 1400.0, 1700.0, 2000.0};
        QTest::newRow("10 min") << 600.0 << QVector<double>{2000.0};
    }

    void shortStopsNeedAShorterMinimum()
    {
        QFETCH(double, minimum);
        QFETCH(QVector<double>, found);
        SurveyRun run;
        run.stopLengths = {480.0, 240.0, 480.0, 480.0, 480.0, 900.0};
        StopFinder finder;
        finder.setMinimumSeconds(minimum);
        const QVector<SurveyStop> stops = finder.find(seriesOf(run));
        QCOMPARE(stops.size(), found.size());
        // Neighbouring stops lie 300 m apart, at least 600 kPa even in the lighter fluid, so 50 Pa
        // also settles which stop this is.
        for (int i = 0; i < stops.size(); ++i)
            QVERIFY2(std::abs(stops.at(i).pressure - run.pressureAt(found.at(i))) < 50.0,
                     qPrintable(QStringLiteral("stop %1").arg(i + 1)));
    }

    // A sensor that takes five minutes to follow the well is still drifting
    // at the end of an eight-minute stop, and settled after twenty.
    void aStopCountsWhenTheTemperatureSettles_data()
    {
        QTest::addColumn<double>("stopSeconds");
        QTest::addColumn<int>("found");

        // 480 s is 1.6 times the sensor's lag of 300 s, 1200 s is four times. The stop is long
        // enough in both rows, so it is the temperature that decides.
        QTest::newRow("8 min") << 480.0 << 0;
        QTest::newRow("20 min") << 1200.0 << 6;
    }

    void aStopCountsWhenTheTemperatureSettles()
    {
        QFETCH(double, stopSeconds);
        QFETCH(int, found);
        SurveyRun run;
        run.lagSeconds = 300.0;
        run.stopSeconds = stopSeconds;
        QCOMPARE(StopFinder().find(seriesOf(run)).size(), found);
    }

    // The gauge waiting at the surface is a stop too, until the part of the
    // log searched starts after it.
    void theRangeLeavesOutTheWaitAtTheSurface()
    {
        SurveyRun run;
        run.surfaceSeconds = 900.0;
        const LogSeries series = seriesOf(run);
        StopFinder finder;
        const QVector<SurveyStop> all = finder.find(series);
        QCOMPARE(all.size(), run.depths.size() + 1);
        QVERIFY(std::abs(all.first().pressure - run.headPascals) < 50.0);

        finder.setRange(run.start + run.surfaceSeconds, run.end());
        const QVector<SurveyStop> stops = finder.find(series);
        QCOMPARE(stops.size(), run.depths.size());
        QVERIFY(std::abs(stops.first().pressure - run.pressureAt(run.depths.first())) < 50.0);

        // Stops are numbered from 0: the range runs from 60 s before the third stop to 60 s after
        // the fourth, at 1100 m and 1400 m, so two are expected.
        finder.setRange(run.arrival(2) - 60.0, run.departure(3) + 60.0);
        QCOMPARE(finder.find(series).size(), 2);
    }

    void gradientsAndLevel_data()
    {
        // upper and lower are the gradients in Pa/m above and below contact, errors are added to
        // the stops' pressures from the shallowest down, and split is the number of stops above
        // the level, where 0 leaves it unchecked.
        QTest::addColumn<QVector<double>>("depths");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("contact");
        QTest::addColumn<QVector<double>>("errors");
        QTest::addColumn<bool>("level");
        QTest::addColumn<int>("split");
        QTest::addColumn<bool>("comingOut");

        const QVector<double> six{500.0, 800.0, 1100.0, 1400.0, 1700.0, 2000.0};
        const QVector<double> none;
        QTest::newRow("gas over water, contact mid-way")
            << six << 2000.0 << 9800.0 << 1150.0 << none << true << 3 << false;
        QTest::newRow("two stops above") << six << 2000.0 << 9800.0 << 900.0 << none << true << 2 << false;
        QTest::newRow("two stops below") << six << 2000.0 << 9800.0 << 1500.0 << none << true << 4 << false;
        // The stop at 1100 m lies on both lines, so it can be counted above or below and no split
        // is asked for.
        QTest::newRow("oil over water, contact at a stop")
            << six << 8300.0 << 9800.0 << 1100.0 << none << true << 0 << false;
        QTest::newRow("stops off by 100 Pa")
            << six << 2000.0 << 9800.0 << 1150.0 << QVector<double>{100.0, -100.0, 100.0, -100.0, 100.0, -100.0} << true
            << 3 << false;
        QTest::newRow("one fluid") << six << 9800.0 << 9800.0 << 1150.0 << none << false << 0 << false;
        // 300 Pa/m apart, under the margin of 500 Pa/m that noLevelReasonInTheUnitShown names; oil
        // over water above is 1500 apart and shows a level.
        QTest::newRow("gradients closer than the margin")
            << six << 9500.0 << 9800.0 << 1150.0 << none << false << 0 << false;
        // Each line takes two stops, so a level needs at least four: three stops show none,
        // however sharp the contact.
        QTest::newRow("three stops") << QVector<double>{500.0, 1100.0, 2000.0} << 2000.0 << 9800.0 << 1150.0 << none
                                     << false << 0 << false;
        QTest::newRow("two stops") << QVector<double>{500.0, 2000.0} << 2000.0 << 9800.0 << 1150.0 << none << false << 0
                                   << false;
        // The same stops made on the way out, their depths given bottom up.
        QTest::newRow("coming out, gas over water") << six << 2000.0 << 9800.0 << 1150.0 << none << true << 3 << true;
        QTest::newRow("coming out, stops off by 100 Pa")
            << six << 2000.0 << 9800.0 << 1150.0 << QVector<double>{100.0, -100.0, 100.0, -100.0, 100.0, -100.0} << true
            << 3 << true;
        QTest::newRow("coming out, two stops")
            << QVector<double>{500.0, 2000.0} << 2000.0 << 9800.0 << 1150.0 << none << false << 0 << true;
    }

    void gradientsAndLevel()
    {
        QFETCH(QVector<double>, depths);
        QFETCH(double, upper);
        QFETCH(double, lower);
        QFETCH(double, contact);
        QFETCH(QVector<double>, errors);
        QFETCH(bool, level);
        QFETCH(int, split);
        QFETCH(bool, comingOut);
        SurveyRun profile;
        profile.depths = depths;
        profile.upperGradient = upper;
        profile.lowerGradient = lower;
        profile.contact = contact;

        QVector<SurveyStop> stops = stopsAt(profile, errors);
        QVector<double> given = depths;
        // Both lists are turned round together, so each stop keeps its own depth.
        if (comingOut) {
            std::reverse(stops.begin(), stops.end());
            std::reverse(given.begin(), given.end());
        }
        GradientSurvey survey;
        QString error;
        QVERIFY2(survey.compute(stops, given, &error), qPrintable(error));
        // Whichever way the gauge went, the survey reads top down.
        QCOMPARE(survey.depths(), depths);
        QCOMPARE(survey.stops().first().pressure, profile.pressureAt(depths.first()) + errors.value(0, 0.0));
        QCOMPARE(survey.gradients().size(), depths.size() - 1);
        for (int i = 0; i + 1 < depths.size(); ++i) {
            const double top = depths.at(i);
            const double bottom = depths.at(i + 1);
            // A segment within one fluid has that fluid's gradient; one across the contact has
            // their average by length. Between 1100 m and 1400 m with the contact at 1150 m that
            // is (2000 × 50 + 9800 × 250) / 300 = 8500 Pa/m.
            const double expected = bottom <= contact ? upper
                : top >= contact                      ? lower
                                 : (upper * (contact - top) + lower * (bottom - contact)) / (bottom - top);
            // A pressure error tilts the segment between two stops: from 100 to -100 Pa over 300 m
            // is -0.67 Pa/m. gradients() is expected to contain it, not to smooth it away.
            const double offset = (errors.value(i + 1, 0.0) - errors.value(i, 0.0)) / (bottom - top);
            QVERIFY2(std::abs(survey.gradients().at(i) - expected - offset) < 1e-6,
                     qPrintable(QStringLiteral("segment %1: %2").arg(i).arg(survey.gradients().at(i))));
            QVERIFY(std::abs(survey.temperatureGradients().at(i) - profile.geothermal) < 1e-9);
        }
        QCOMPARE(survey.hasFluidLevel(), level);
        // A reason is given exactly when there is no level.
        QCOMPARE(survey.noLevelReason(PressureUnit::KiloPascal).isEmpty(), level);
        if (!level)
            return;
        // The errors 100, -100, 100 over three evenly spaced stops have a mean of 33 Pa and no
        // slope, so a least-squares line is shifted and not tilted. The lines above and below move
        // 67 Pa apart, and 67 / (9800 - 2000) puts the level off by about 0.009 m.
        QVERIFY2(std::abs(survey.fluidLevel() - contact) < 0.1, qPrintable(QString::number(survey.fluidLevel())));
        QVERIFY(std::abs(survey.levelPressure() - profile.pressureAt(contact)) < 100.0);
        QVERIFY(std::abs(survey.gradientAbove() - upper) < 2.0);
        QVERIFY(std::abs(survey.gradientBelow() - lower) < 2.0);
        if (split > 0)
            QCOMPARE(survey.split(), split);
    }

    // Gas above at 2 kPa/m through the first three stops, water below at
    // 9.8 kPa/m through the last three, the two lines drawn to meet at a
    // depth: the level stands only between the stops each line was fitted
    // to, where the split that drew the lines puts it.
    void levelLiesBetweenTheLinesStops_data()
    {
        // Each meeting depth here keeps three stops on each line, so the split stays 3 and the
        // depth decides whether a level is given.
        QTest::addColumn<double>("meeting");
        QTest::addColumn<bool>("level");
        QTest::addColumn<QString>("reason");

        QTest::newRow("between the stops above and below") << 1250.0 << true << QString();
        QTest::newRow("among the stops fitted above")
            << 900.0 << false
            << "the lines above and below meet at 900.0 m, not between the deepest stop fitted above (1100 m) and "
               "the shallowest fitted below (1400 m)";
        QTest::newRow("among the stops fitted below") << 1600.0 << false << "meet at 1600.0 m, not between";
        QTest::newRow("above the survey") << 300.0 << false << "meet at 300.0 m, not between";
    }

    void levelLiesBetweenTheLinesStops()
    {
        QFETCH(double, meeting);
        QFETCH(bool, level);
        QFETCH(QString, reason);
        const SurveyRun profile;
        QVector<SurveyStop> stops = stopsAt(profile);
        for (int i = 0; i < stops.size(); ++i) {
            const double depth = profile.depths.at(i);
            // The two formulas agree at the meeting depth. With 1600 m the stop at 1400 m gets
            // 6.24 MPa, less than the 7.2 MPa at 1100 m; compute() must accept this, since the
            // pressure still rises from the first stop to the last.
            stops[i].pressure = i < 3 ? 5.0e6 + 2000.0 * depth : 5.0e6 + 2000.0 * meeting + 9800.0 * (depth - meeting);
        }
        GradientSurvey survey;
        QString error;
        QVERIFY2(survey.compute(stops, profile.depths, &error), qPrintable(error));
        // The split is known even when the level is refused.
        QCOMPARE(survey.split(), 3);
        QCOMPARE(survey.hasFluidLevel(), level);
        const QString why = survey.noLevelReason(PressureUnit::KiloPascal);
        if (level) {
            QVERIFY(std::abs(survey.fluidLevel() - meeting) < 1e-6);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        } else {
            QVERIFY2(why.startsWith(reason) || why.contains(reason), qPrintable(why));
        }
    }

    // The margin the two gradients must differ by, in the unit shown.
    void noLevelReasonInTheUnitShown_data()
    {
        QTest::addColumn<PressureUnit::Unit>("unit");
        QTest::addColumn<QString>("unitName");
        QTest::addColumn<QString>("reason");

        QTest::newRow("kPa") << PressureUnit::KiloPascal << QString()
                             << "the gradients above and below differ by less than 0.5 kPa/m";
        // The margin is 500 Pa/m: divided by 6894.76 Pa to the psi it is 0.0725, and in bar it is
        // 0.005.
        QTest::newRow("psi") << PressureUnit::Psi << QString() << "differ by less than 0.0725 psi/m";
        QTest::newRow("MPa") << PressureUnit::MegaPascal << QString() << "differ by less than 0.0005 MPa/m";
        QTest::newRow("bar, named by the caller")
            << PressureUnit::Bar << QStringLiteral("бар") << "differ by less than 0.005 бар/m";
    }

    void noLevelReasonInTheUnitShown()
    {
        QFETCH(PressureUnit::Unit, unit);
        QFETCH(QString, unitName);
        QFETCH(QString, reason);
        SurveyRun water;
        water.upperGradient = water.lowerGradient;
        GradientSurvey survey;
        QString error;
        QVERIFY2(survey.compute(stopsAt(water), water.depths, &error), qPrintable(error));
        QVERIFY(!survey.hasFluidLevel());
        const QString why = survey.noLevelReason(unit, unitName);
        QVERIFY2(why.endsWith(reason), qPrintable(why));
    }

    void datumPressure_data()
    {
        QTest::addColumn<double>("datum");
        QTest::addColumn<double>("expected");

        // Gas at 2 kPa/m over water at 9.8 kPa/m from 1150 m; stops every
        // 300 m from 500 m; 5 MPa at the surface.
        QTest::newRow("between two stops in water") << 1550.0 << 5.0e6 + 2000.0 * 1150.0 + 9800.0 * 400.0;
        QTest::newRow("at a stop") << 800.0 << 5.0e6 + 2000.0 * 800.0;
        // The survey knows pressures at the stops, not the contact, so it goes from 1100 m by the
        // segment's 8500 Pa/m to 8.05 MPa; the profile itself has 7.79 MPa at 1200 m.
        QTest::newRow("across the contact, by that segment's gradient")
            << 1200.0 << 5.0e6 + 2000.0 * 1100.0 + 100.0 * (2000.0 * 50.0 + 9800.0 * 250.0) / 300.0;
        QTest::newRow("above the first stop, extended up") << 0.0 << 5.0e6;
        // 500 m past the last stop, by the gradient of the last segment; the row above uses the
        // first one's in the same way.
        QTest::newRow("below the last stop, extended down") << 2500.0 << 5.0e6 + 2000.0 * 1150.0 + 9800.0 * 1350.0;
    }

    void datumPressure()
    {
        QFETCH(double, datum);
        QFETCH(double, expected);
        const SurveyRun profile;
        GradientSurvey survey;
        QString error;
        QVERIFY2(survey.compute(stopsAt(profile), profile.depths, &error), qPrintable(error));
        QVERIFY2(std::abs(survey.pressureAt(datum) - expected) < 1e-3,
                 qPrintable(QString::number(survey.pressureAt(datum) - expected)));
    }

    void temperatureGradientWithoutTemperature()
    {
        const SurveyRun profile;
        QVector<SurveyStop> stops = stopsAt(profile);
        // Stands for a log without temperatures: their gradient is NaN, but compute() still
        // succeeds and the pressure gradients are as usual.
        for (SurveyStop& stop : stops)
            stop.temperature = NaN;
        GradientSurvey survey;
        QString error;
        QVERIFY(survey.compute(stops, profile.depths, &error));
        QVERIFY(std::isnan(survey.temperatureGradients().first()));
        QVERIFY(std::abs(survey.gradients().first() - profile.upperGradient) < 1e-6);
    }

    void refusals_data()
    {
        // stops is how many of the profile's stops are handed over, from the shallowest.
        QTest::addColumn<int>("stops");
        QTest::addColumn<bool>("comingOut");
        QTest::addColumn<QVector<double>>("depths");
        QTest::addColumn<QString>("reason");

        const QString fallingPressure = QStringLiteral(
            "the pressure falls from the shallowest depth given to the deepest: give the depths in the order the "
            "stops were made");
        QTest::newRow("no stop") << 0 << false << QVector<double>{} << QStringLiteral("at least two stops; 0 found");
        QTest::newRow("one stop") << 1 << false << QVector<double>{500.0}
                                  << QStringLiteral("at least two stops; 1 found");
        QTest::newRow("more depths than stops") << 3 << false << QVector<double>{500.0, 800.0, 1100.0, 1400.0}
                                                << QStringLiteral("stops found: 3; depths given: 4");
        QTest::newRow("fewer depths than stops")
            << 3 << false << QVector<double>{500.0, 800.0} << QStringLiteral("stops found: 3; depths given: 2");
        // A wrong count is reported before too few stops: one stop with three depths breaks both
        // rules, and the counts are what the message names.
        QTest::newRow("one stop, several depths")
            << 1 << false << QVector<double>{500.0, 800.0, 1100.0} << QStringLiteral("stops found: 1; depths given: 3");
        QTest::newRow("no stop, two depths")
            << 0 << false << QVector<double>{500.0, 800.0} << QStringLiteral("stops found: 0; depths given: 2");
        QTest::newRow("a depth repeated") << 3 << false << QVector<double>{500.0, 800.0, 800.0}
                                          << QStringLiteral("must increase from stop to stop: 800 m follows 800 m");
        QTest::newRow("depths going up") << 3 << false << QVector<double>{500.0, 1100.0, 800.0}
                                         << QStringLiteral("must increase from stop to stop: 800 m follows 1100 m");
        // The first pair sets the direction: 1100 to 500 is falling, so it is 800 after 500 that
        // breaks the order.
        QTest::newRow("depths going down, then up")
            << 3 << true << QVector<double>{1100.0, 500.0, 800.0}
            << QStringLiteral("must decrease from stop to stop: 800 m follows 500 m");
        // Depths are numbered from 1 in the messages. NaN needs a check of its own, as both < and
        // > are false for it.
        QTest::newRow("no number") << 3 << false << QVector<double>{500.0, NaN, 1100.0}
                                   << QStringLiteral("depth 2 is not a number");
        QTest::newRow("stops made coming out, depths given top down")
            << 3 << true << QVector<double>{500.0, 800.0, 1100.0} << fallingPressure;
        // Depths in steady order can still run against the stops. Here 500 m, the shallowest, is
        // paired with the pressure found at 1100 m, so the pressure falls with depth.
        QTest::newRow("stops made going in, depths given bottom up")
            << 3 << false << QVector<double>{1100.0, 800.0, 500.0} << fallingPressure;
    }

    void refusals()
    {
        QFETCH(int, stops);
        QFETCH(bool, comingOut);
        QFETCH(QVector<double>, depths);
        QFETCH(QString, reason);
        QVector<SurveyStop> found = stopsAt(SurveyRun()).mid(0, stops);
        if (comingOut)
            std::reverse(found.begin(), found.end());
        GradientSurvey survey;
        QString error;
        QVERIFY(!survey.compute(found, depths, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // What was found is kept, for the operator to match to the depths.
        QCOMPARE(survey.stops().size(), stops);
        QVERIFY(survey.gradients().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSurvey)
#include "tst_survey.moc"
