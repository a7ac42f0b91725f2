#include "analysis/ImportedLog.h"
#include "analysis/LogSeries.h"
#include "analysis/TandemComparison.h"
#include "analysis/TemperatureStabilisation.h"
#include "model/DataLog.h"
#include "model/LogChannel.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"
#include "tests/TandemGauges.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

Q_DECLARE_METATYPE(TandemComparison::Refusal)
Q_DECLARE_METATYPE(TemperatureStabilisation::State)

namespace {

constexpr double Start = TandemGauges::Start;
constexpr double Psi = TandemGauges::Psi;
constexpr double Day = TandemGauges::Day;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Both gauges below sample at the corners of the well's triangle wave (A
// every 10 s from 0, B every 7 s from 3 s), so a straight line between B's
// samples gives its pressure at A's times exactly, and any difference found
// is the one put in.
constexpr auto wellPsi = TandemGauges::wellPsi;

// A log sampled every step seconds from first to last (seconds after
// Start), its times moved by clockAhead as a gauge clock ahead would write
// them; pressure from psi(t), temperature from celsius(t) when given.
DataLogPtr sampled(double first, double last, double step, const std::function<double(double)>& psi,
                   const std::function<double(double)>& celsius = {}, double clockAhead = 0.0)
{
    ImportedLog::Columns columns;
    for (double t = first; t <= last; t += step) {
        columns.times << Start + t + clockAhead;
        columns.megapascals << psi(t) * Psi / 1e6;
        if (celsius)
            columns.celsius << celsius(t);
    }
    return ImportedLog::make(QStringLiteral("test"), columns);
}

// A log at the times given (seconds after Start), pressure from psi(t).
DataLogPtr sampledAt(const QVector<double>& times, const std::function<double(double)>& psi)
{
    ImportedLog::Columns columns;
    for (const double t : times) {
        columns.times << Start + t;
        columns.megapascals << psi(t) * Psi / 1e6;
    }
    return ImportedLog::make(QStringLiteral("test"), columns);
}

// What B reads above A: offset psi, and from kink (seconds after Start) on
// a drift of psiPerDay.
std::function<double(double)> gaugeB(double offset, double psiPerDay, double kink)
{
    return [=](double t) { return wellPsi(t) + offset + psiPerDay * std::max(0.0, t - kink) / Day; };
}

double exponential(double t, double tau, double delta)
{
    return 90.0 + delta * std::exp(-t / tau);
}

} // namespace

class TestTandem : public QObject
{
    Q_OBJECT

private slots:
    // A every 10 s and B every 7 s from 3 s later, both for a day: B's
    // offset and drift come back at the window's start, with nothing left
    // about the line.
    void offsetAndDrift_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("drift");
        QTest::addColumn<double>("kink");
        QTest::addColumn<double>("clockAhead");
        QTest::addColumn<double>("fromHours");
        QTest::addColumn<double>("toHours");
        QTest::addColumn<double>("expectedOffset");
        QTest::addColumn<double>("expectedDrift");
        QTest::addColumn<int>("samples");
        // The overlap starts with B, 3 s in: the drift has added 3 s of itself.
        QTest::newRow("offset only") << 2.0 << 0.0 << 0.0 << 0.0 << NaN << NaN << 2.0 << 0.0 << 8640;
        QTest::newRow("offset and drift")
            << 2.0 << 3.0 << 0.0 << 0.0 << NaN << NaN << 2.0 + 3.0 * 3.0 / Day << 3.0 << 8640;
        QTest::newRow("below A") << -4.0 << -1.5 << 0.0 << 0.0 << NaN << NaN << -4.0 - 1.5 * 3.0 / Day << -1.5 << 8640;
        QTest::newRow("B's clock two minutes ahead, corrected")
            << 2.0 << 3.0 << 0.0 << 120.0 << NaN << NaN << 2.0 + 3.0 * 3.0 / Day << 3.0 << 8640;
        QTest::newRow("window before the drift starts")
            << 2.0 << 3.0 << 12.0 * 3600 << 0.0 << 1.0 << 12.0 << 2.0 << 0.0 << 3961;
        QTest::newRow("window after the drift starts")
            << 2.0 << 3.0 << 12.0 * 3600 << 0.0 << 14.0 << 20.0 << 2.0 + 3.0 * 2.0 / 24.0 << 3.0 << 2161;
    }

    void offsetAndDrift()
    {
        QFETCH(double, offset);
        QFETCH(double, drift);
        QFETCH(double, kink);
        QFETCH(double, clockAhead);
        QFETCH(double, fromHours);
        QFETCH(double, toHours);
        QFETCH(double, expectedOffset);
        QFETCH(double, expectedDrift);
        QFETCH(int, samples);
        const DataLogPtr a = sampled(0.0, Day, 10.0, wellPsi);
        const DataLogPtr b = sampled(3.0, Day + 5.0, 7.0, gaugeB(offset, drift, kink), {}, clockAhead);
        TandemComparison::Options options;
        options.from = Start + fromHours * 3600.0;
        options.to = Start + toHours * 3600.0;
        TandemComparison comparison;
        QString error;
        QVERIFY2(comparison.compare(*a, 0.0, *b, -clockAhead, options, &error), qPrintable(error));
        QCOMPARE(comparison.refusal(), TandemComparison::Refusal::None);
        QCOMPARE(comparison.overlapFrom(), Start + 3.0);
        QCOMPARE(comparison.overlapTo(), Start + Day);
        QCOMPARE(comparison.samples(), samples);
        QVERIFY2(std::abs(comparison.offset() / Psi - expectedOffset) < 1e-6,
                 qPrintable(QString::number(comparison.offset() / Psi, 'g', 12)));
        QVERIFY2(std::abs(comparison.driftPerDay() / Psi - expectedDrift) < 1e-6,
                 qPrintable(QString::number(comparison.driftPerDay() / Psi, 'g', 12)));
        QVERIFY(comparison.rms() / Psi < 1e-6);
        // The plot's series covers the whole overlap whatever the window.
        QCOMPARE(comparison.differenceTimes().size(), 8640);
        QCOMPARE(comparison.differenceTimes().first(), Start + 10.0);
        const double last = gaugeB(offset, drift, kink)(Day) - wellPsi(Day);
        QVERIFY(std::abs(comparison.differencePascals().last() / Psi - last) < 1e-6);
    }

    // B's clock two minutes ahead and left uncorrected: the triangle wave
    // no longer lines up and the difference swings about the line.
    void uncorrectedClockShowsInTheResidual()
    {
        const DataLogPtr a = sampled(0.0, Day, 10.0, wellPsi);
        const DataLogPtr b = sampled(3.0, Day + 5.0, 7.0, gaugeB(2.0, 0.0, 0.0), {}, 120.0);
        TandemComparison comparison;
        QString error;
        QVERIFY2(comparison.compare(*a, 0.0, *b, 0.0, {}, &error), qPrintable(error));
        // 50 psi over 700 s is 8.57 psi in two minutes, of either sign.
        QVERIFY(comparison.rms() / Psi > 5.0);
    }

    // B every 7 s from 3 s for a day, with its samples from gapFrom to
    // gapTo (seconds) missing, and from slowFrom on every slowStep seconds
    // instead, as a program's later step samples. Where B has a gap A's
    // samples are left out and counted; the straight line across it would
    // cut the corners of the well's triangle wave and leave a residual. A
    // longer interval of B's program is no gap.
    void gapsInBAreLeftOut_data()
    {
        QTest::addColumn<double>("gapFrom");
        QTest::addColumn<double>("gapTo");
        QTest::addColumn<double>("slowFrom");
        QTest::addColumn<double>("slowStep");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("skipped");

        const double never = 2.0 * Day;
        QTest::newRow("no gap") << never << never << never << 7.0 << 8640 << 0;
        // B's last sample before is at 10797 s, its first after at 21605 s:
        // A's samples from 10800 to 21600 s fall between.
        QTest::newRow("three hours' dropout") << 3.0 * 3600 << 6.0 * 3600 << never << 7.0 << 8640 - 1081 << 1081;
        QTest::newRow("three of B's samples missing") << 1000.0 << 1025.0 << never << 7.0 << 8640 << 0;
        // Twenty times B's interval before, from a corner of the wave on;
        // B's last sample is at 86390 s, where the overlap ends.
        QTest::newRow("B's program samples every 140 s from 12 h") << never << never << 43410.0 << 140.0 << 8639 << 0;
        // B's samples at 49990 and 57130 s around it.
        QTest::newRow("a dropout after B's program slows down")
            << 50010.0 << 57010.0 << 43410.0 << 140.0 << 8639 - 713 << 713;
    }

    void gapsInBAreLeftOut()
    {
        QFETCH(double, gapFrom);
        QFETCH(double, gapTo);
        QFETCH(double, slowFrom);
        QFETCH(double, slowStep);
        QFETCH(int, samples);
        QFETCH(int, skipped);
        QVector<double> times;
        for (double t = 3.0; t <= Day + 5.0; t += t >= slowFrom ? slowStep : 7.0) {
            if (t < gapFrom || t >= gapTo)
                times << t;
        }
        const DataLogPtr a = sampled(0.0, Day, 10.0, wellPsi);
        const DataLogPtr b = sampledAt(times, gaugeB(2.0, 0.0, 0.0));
        TandemComparison comparison;
        QString error;
        QVERIFY2(comparison.compare(*a, 0.0, *b, 0.0, {}, &error), qPrintable(error));
        QCOMPARE(comparison.skipped(), skipped);
        QCOMPARE(comparison.samples(), samples);
        QCOMPARE(comparison.differenceTimes().size(), samples);
        QVERIFY2(comparison.rms() / Psi < 1e-6, qPrintable(QString::number(comparison.rms() / Psi)));
        QVERIFY(std::abs(comparison.offset() / Psi - 2.0) < 1e-6);
    }

    // The verdict holds the line at both ends of the window and the RMS
    // against the tolerance, and names the figure that failed.
    void verdict_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("drift");
        QTest::addColumn<double>("noise");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("lineWithin");
        QTest::addColumn<bool>("rmsWithin");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("within") << 1.0 << 0.0 << 0.0 << 5.0 << true << true
                                << "PASS: the fitted difference stays within 1 psi and its RMS is";
        QTest::newRow("offset too large") << 6.0 << 0.0 << 0.0 << 5.0 << false << true
                                          << "FAIL: the fitted difference reaches 6 psi, above the tolerance of 5 psi";
        QTest::newRow("drifts out by the end")
            << 1.0 << 10.0 << 0.0 << 5.0 << false << true << "FAIL: the fitted difference reaches 11 psi";
        QTest::newRow("drifts out of a negative offset")
            << -1.0 << -10.0 << 0.0 << 5.0 << false << true << "FAIL: the fitted difference reaches 11 psi";
        QTest::newRow("scatter too large")
            << 0.0 << 0.0 << 8.0 << 5.0 << true << false
            << "FAIL: the RMS of the difference about its line is 8 psi, above the tolerance of 5 psi";
        QTest::newRow("both") << 10.0 << 0.0 << 8.0 << 5.0 << false << false
                              << "FAIL: the fitted difference reaches 10 psi and its RMS is 8 psi, both above";
        QTest::newRow("a wider tolerance") << 6.0 << 0.0 << 0.0 << 7.0 << true << true << "PASS";
    }

    void verdict()
    {
        QFETCH(double, offset);
        QFETCH(double, drift);
        QFETCH(double, noise);
        QFETCH(double, tolerance);
        QFETCH(bool, lineWithin);
        QFETCH(bool, rmsWithin);
        QFETCH(QString, verdict);
        // Scatter on A, up, down, down, up from its first sample in the
        // overlap: neither mean nor slope, so B's line stays put and the
        // difference swings by exactly noise about it.
        const DataLogPtr a = sampled(0.0, Day, 10.0, [noise](double t) {
            const int phase = (int(t / 10.0) + 3) % 4;
            return wellPsi(t) + (phase == 0 || phase == 3 ? noise : -noise);
        });
        const DataLogPtr b = sampled(3.0, Day + 5.0, 7.0, gaugeB(offset, drift, 0.0));
        TandemComparison::Options options;
        options.tolerancePascals = tolerance * Psi;
        TandemComparison comparison;
        QString error;
        QVERIFY2(comparison.compare(*a, 0.0, *b, 0.0, options, &error), qPrintable(error));
        QCOMPARE(comparison.lineWithin(), lineWithin);
        QCOMPARE(comparison.rmsWithin(), rmsWithin);
        QCOMPARE(comparison.passes(), lineWithin && rmsWithin);
        const QString text = comparison.verdict(PressureUnit::Psi);
        QVERIFY2(text.startsWith(verdict), qPrintable(text));
    }

    void refusals_data()
    {
        QTest::addColumn<double>("bFirst");
        QTest::addColumn<double>("fromHours");
        QTest::addColumn<double>("toHours");
        QTest::addColumn<bool>("withoutPressure");
        QTest::addColumn<TandemComparison::Refusal>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("B starts after A ends")
            << Day + 60.0 << NaN << NaN << false << TandemComparison::Refusal::NoOverlap
            << "the logs do not overlap in time: A runs from 2024-03-14T06:00:00Z to 2024-03-15T06:00:00Z, B from "
               "2024-03-15T06:01:00Z";
        QTest::newRow("B starts as A ends")
            << Day << NaN << NaN << false << TandemComparison::Refusal::NoOverlap << "the logs do not overlap in time";
        QTest::newRow("window starts before the overlap")
            << 3600.0 << 0.5 << 5.0 << false << TandemComparison::Refusal::WindowOutside
            << "the window from 2024-03-14T06:30:00Z to 2024-03-14T11:00:00Z is not inside the overlap of the logs, "
               "2024-03-14T07:00:00Z to 2024-03-15T06:00:00Z";
        QTest::newRow("window ends after the overlap")
            << 0.0 << 1.0 << 25.0 << false << TandemComparison::Refusal::WindowOutside << "is not inside the overlap";
        QTest::newRow("window ends before it starts")
            << 0.0 << 5.0 << 1.0 << false << TandemComparison::Refusal::WindowBackwards
            << "the window ends at 2024-03-14T07:00:00Z, not after its start at 2024-03-14T11:00:00Z";
        QTest::newRow("window ends as it starts")
            << 0.0 << 5.0 << 5.0 << false << TandemComparison::Refusal::WindowBackwards
            << "the window ends at 2024-03-14T11:00:00Z, not after its start at 2024-03-14T11:00:00Z";
        QTest::newRow("window starts after the overlap")
            << 0.0 << 25.0 << NaN << false << TandemComparison::Refusal::WindowOutside
            << "the window from 2024-03-15T07:00:00Z to 2024-03-15T05:59:54Z is not inside the overlap";
        QTest::newRow("two of A's samples in the window")
            << 0.0 << 100.0 / 3600 << 115.0 / 3600 << false << TandemComparison::Refusal::TooFewSamples
            << "2 of A's samples with a difference in the window";
        QTest::newRow("B without pressure") << 0.0 << NaN << NaN << true << TandemComparison::Refusal::NoPressure
                                            << "gauge B: the log has no pressure in a unit we know";
    }

    void refusals()
    {
        QFETCH(double, bFirst);
        QFETCH(double, fromHours);
        QFETCH(double, toHours);
        QFETCH(bool, withoutPressure);
        QFETCH(TandemComparison::Refusal, refusal);
        QFETCH(QString, message);
        const DataLogPtr a = sampled(0.0, Day, 10.0, wellPsi);
        DataLogPtr b = sampled(bFirst, bFirst + Day, 7.0, wellPsi);
        if (withoutPressure) {
            auto temperatureOnly = QSharedPointer<DataLog>::create(QStringLiteral("thermometer"));
            auto* time = new LogChannel(LogText::Time, LogText::Sec);
            auto* celsius = new LogChannel(MeasurementText::Temperature, MeasurementText::Celsius);
            for (int i = 0; i < 10; ++i) {
                time->append(Start + i);
                celsius->append(80.0);
            }
            temperatureOnly->addChannel(0, time);
            temperatureOnly->addChannel(1, celsius);
            b = temperatureOnly;
        }
        TandemComparison::Options options;
        options.from = Start + fromHours * 3600.0;
        options.to = Start + toHours * 3600.0;
        TandemComparison comparison;
        QString error;
        QVERIFY(!comparison.compare(*a, 0.0, *b, 0.0, options, &error));
        QCOMPARE(comparison.refusal(), refusal);
        QVERIFY2(error.startsWith(message) || error.contains(message), qPrintable(error));
    }

    // T = 90 + dT exp(-t / tau) settles below r (degC per minute) at
    // t* = tau ln(|dT| / (tau r / 60)). The slope over a centred span of W
    // seconds overstates the derivative there by about (W / 2tau)^2 / 10,
    // which delays the time found by tau times that at most; the sample
    // after t* comes up to one step later.
    void exponentialSettles_data()
    {
        QTest::addColumn<double>("tau");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("step");
        QTest::newRow("cooling, 0.01 degC/min, every 10 s") << 1800.0 << 10.0 << 0.01 << 10.0;
        QTest::newRow("warming, 0.01 degC/min, every 10 s") << 1800.0 << -10.0 << 0.01 << 10.0;
        QTest::newRow("threshold 0.05 degC/min") << 1800.0 << 10.0 << 0.05 << 10.0;
        QTest::newRow("slow, every 7 s") << 3600.0 << 30.0 << 0.01 << 7.0;
        QTest::newRow("every 2 minutes") << 3600.0 << 30.0 << 0.01 << 120.0;
    }

    void exponentialSettles()
    {
        QFETCH(double, tau);
        QFETCH(double, delta);
        QFETCH(double, rate);
        QFETCH(double, step);
        const double settles = tau * std::log(std::abs(delta) / (tau * rate / 60.0));
        const DataLogPtr log =
            sampled(0.0, 3.0 * settles, step, wellPsi, [=](double t) { return exponential(t, tau, delta); });
        LogSeries series;
        QString error;
        QVERIFY(LogSeries::from(*log, 0.0, &series, &error));
        const TemperatureStabilisation found =
            TemperatureStabilisation::find(series, Start, Start + 3.0 * settles, rate);
        QCOMPARE(found.state(), TemperatureStabilisation::State::Settled);
        const double half = found.slopeSeconds() / 2.0;
        const double bias = tau * std::log(1.0 + (half / tau) * (half / tau) / 10.0 * 2.0);
        const double at = found.time() - Start;
        QVERIFY2(at >= settles && at <= settles + step + bias,
                 qPrintable(QStringLiteral("%1 s, expected %2 s").arg(at).arg(settles)));
    }

    // Quantised readings of a steady gauge step by 0.01 degC from one
    // sample to the next; the slope over minutes sees the 0.001 degC/min
    // drift under them, and the gauge is settled from the first sample.
    void quantisedSteadyTemperatureIsSettled()
    {
        const DataLogPtr log = sampled(
            0.0, 7200.0, 1.0, wellPsi, [](double t) { return std::round((85.0 + 0.001 * t / 60.0) * 100.0) / 100.0; });
        LogSeries series;
        QString error;
        QVERIFY(LogSeries::from(*log, 0.0, &series, &error));
        const TemperatureStabilisation found =
            TemperatureStabilisation::find(series, Start, Start + 7200.0, TemperatureStabilisation::DefaultRate);
        QCOMPARE(found.state(), TemperatureStabilisation::State::Settled);
        QCOMPARE(found.time(), Start);
        QCOMPARE(found.slopeSeconds(), TemperatureStabilisation::SlopeSeconds);
    }

    void noSettledTime_data()
    {
        QTest::addColumn<bool>("withTemperature");
        QTest::addColumn<double>("fromSeconds");
        QTest::addColumn<double>("toSeconds");
        QTest::addColumn<TemperatureStabilisation::State>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("no temperature channel")
            << false << 0.0 << 7200.0 << TemperatureStabilisation::State::NoTemperature << "no temperature channel";
        // Still 0.05 degC/min an hour in.
        QTest::newRow("still cooling at the end")
            << true << 0.0 << 3600.0 << TemperatureStabilisation::State::Unsettled << "not settled: -0.0";
        QTest::newRow("two samples in the window")
            << true << 100.0 << 115.0 << TemperatureStabilisation::State::TooFewSamples
            << "too few temperature samples in the window to tell";
    }

    void noSettledTime()
    {
        QFETCH(bool, withTemperature);
        QFETCH(double, fromSeconds);
        QFETCH(double, toSeconds);
        QFETCH(TemperatureStabilisation::State, state);
        QFETCH(QString, text);
        std::function<double(double)> celsius;
        if (withTemperature)
            celsius = [](double t) { return exponential(t, 1800.0, 10.0); };
        const DataLogPtr log = sampled(0.0, 7200.0, 10.0, wellPsi, celsius);
        LogSeries series;
        QString error;
        QVERIFY(LogSeries::from(*log, 0.0, &series, &error));
        const TemperatureStabilisation found = TemperatureStabilisation::find(
            series, Start + fromSeconds, Start + toSeconds, TemperatureStabilisation::DefaultRate);
        QCOMPARE(found.state(), state);
        QVERIFY(std::isnan(found.time()));
        QVERIFY2(found.text(QStringLiteral("then")).startsWith(text), qPrintable(found.text(QStringLiteral("then"))));
    }

    // Each gauge's temperature is judged over the comparison's window: A's
    // settled before the window and is settled from its start, B has none.
    void comparisonJudgesEachGaugesTemperature()
    {
        const DataLogPtr a = sampled(0.0, Day, 10.0, wellPsi, [](double t) { return exponential(t, 1800.0, 10.0); });
        const DataLogPtr b = sampled(3.0, Day + 5.0, 7.0, gaugeB(1.0, 0.0, 0.0));
        TandemComparison::Options options;
        options.from = Start + 4.0 * 3600.0;
        TandemComparison comparison;
        QString error;
        QVERIFY2(comparison.compare(*a, 0.0, *b, 0.0, options, &error), qPrintable(error));
        const TemperatureStabilisation& stableA = comparison.stabilisation(TandemComparison::Gauge::A);
        QCOMPARE(stableA.state(), TemperatureStabilisation::State::Settled);
        QCOMPARE(stableA.time(), Start + 4.0 * 3600.0);
        QCOMPARE(comparison.stabilisation(TandemComparison::Gauge::B).state(),
                 TemperatureStabilisation::State::NoTemperature);
    }
};

QTEST_GUILESS_MAIN(TestTandem)
#include "tst_tandem.moc"
