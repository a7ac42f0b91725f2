/*
 * Turns a finished TandemComparison into QaFigures: of() formats each figure as a label and a
 * text, takes the verdict, and copies a reduced difference curve for plotting. Pressures come from
 * the comparison in pascals and are converted to the chosen unit only as text, while the curve
 * stays in pascals. refused() makes the short form, for gauges that were not compared.
 */
#include "report/TandemFigures.h"

#include "analysis/TandemComparison.h"
#include "report/ReportPlot.h"
#include "text/IsoTime.h"

namespace {

// Six significant digits, with an exponent when the number is large: 0.5 gives "0.5", 1234567
// gives "1.23457e+06".
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

QString time(double seconds)
{
    return QString::fromLatin1(IsoTime::format(seconds));
}

} // namespace

QaFigures TandemFigures::of(const TandemComparison& comparison, const QString& nameA, double shiftA,
                            const QString& nameB, double shiftB, PressureUnit::Unit unit)
{
    const QString unitName = PressureUnit::name(unit);
    const auto pressure = [unit, &unitName](double pascals) {
        return QStringLiteral("%1 %2").arg(number(PressureUnit::convert(pascals, PressureUnit::Pascal, unit)),
                                           unitName);
    };
    // Only an exact zero reads as "none"; a correction of 2.5 gives "2.5 s, from its read record".
    const auto shift = [](double seconds) {
        return seconds == 0.0 ? tr("none") : tr("%1 s, from its read record").arg(number(seconds));
    };
    QaFigures figures;
    figures.lines << qMakePair(tr("Gauge A"), nameA) << qMakePair(tr("Gauge B"), nameB)
                  << qMakePair(tr("Clock correction of A"), shift(shiftA))
                  << qMakePair(tr("Clock correction of B"), shift(shiftB))
                  << qMakePair(tr("Overlap"),
                               tr("%1 to %2").arg(time(comparison.overlapFrom()), time(comparison.overlapTo())))
                  << qMakePair(tr("Samples compared"), QString::number(comparison.samples()))
                  << qMakePair(tr("Offset (B - A at the start)"), pressure(comparison.offset()))
                  << qMakePair(tr("Drift per day"), pressure(comparison.driftPerDay()))
                  << qMakePair(tr("RMS about the line"), pressure(comparison.rms()))
                  << qMakePair(tr("Tolerance"), pressure(comparison.tolerance()));
    const char* const names[] = {"A", "B"};
    for (int g = 0; g < 2; ++g) {
        const TemperatureStabilisation& stable =
            comparison.stabilisation(g == 0 ? TandemComparison::Gauge::A : TandemComparison::Gauge::B);
        // The stabilisation's time is read only in the Settled state; in other states text() gets
        // an empty string in its place.
        const bool settled = stable.state() == TemperatureStabilisation::State::Settled;
        figures.lines << qMakePair(tr("Temperature of %1").arg(QLatin1String(names[g])),
                                   stable.text(settled ? time(stable.time()) : QString()));
    }
    figures.verdict = comparison.verdict(unit);
    // Only what the plot draws is kept: a week of 1 s samples would hold
    // megabytes while the report is written.
    for (const QPointF& point : ReportPlot::envelope(comparison.differenceTimes(), comparison.differencePascals())) {
        // Both vectors grow together, so index i in one belongs to index i in the other. With two
        // values for each of 1200 columns, a week's 604800 samples come down to about 2400 points.
        figures.differenceTimes << point.x();
        figures.differencePascals << point.y();
    }
    return figures;
}

QaFigures TandemFigures::refused(const QString& nameA, const QString& nameB, const QString& reason)
{
    // The verdict and the difference vectors are left as QaFigures creates them.
    QaFigures figures;
    figures.lines << qMakePair(tr("Gauge A"), nameA) << qMakePair(tr("Gauge B"), nameB)
                  << qMakePair(tr("Not compared"), reason);
    return figures;
}
