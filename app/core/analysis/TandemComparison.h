#pragma once

#include "analysis/PressureUnit.h"
#include "analysis/TemperatureStabilisation.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <limits>

class IDataLog;

// Two gauges run in tandem, A and B, set against each other before their
// data leave location. Over the time both recorded (the overlap), the
// difference B - A at each of A's samples, B's pressure taken on a straight
// line between its samples around that time, except where B has a gap
// there (see GapFactor); over a window of the overlap,
// a least-squares straight line through that difference: its value at the
// window's start (the offset), its slope (the drift per day) and the root
// mean square of the difference about it. The verdict holds the line and
// the RMS against a tolerance; each gauge's temperature tells from when its
// readings can be trusted.
class TandemComparison
{
    Q_DECLARE_TR_FUNCTIONS(TandemComparison)

public:
    // 5 psi. Gauges are rated to +/-0.025 % of full scale; two gauges of
    // a 10,000 psi range may each be 2.5 psi off, in opposite directions,
    // and both still be within their rated accuracy. A larger difference
    // means at least one of them is not.
    static constexpr double DefaultTolerancePascals = 5.0 * 6894.757293168361;
    // A line through two points has no residual to judge.
    static constexpr int MinimumSamples = 3;
    // B has a gap where an interval between its samples is more than
    // GapFactor times the median of the GapNeighbours intervals either side
    // of it and itself: a straight line across a dropout of minutes or
    // hours is no reading of B, and A's samples there are left out. The
    // median is taken near the gap, not over the whole log, because a
    // gauge's program changes its interval from step to step (a second
    // during a test, minutes while it waits): a program's longer interval
    // is no gap, and a step that stops sampling is one. Ten times leaves
    // room for a sample or two missed; an interval that changes with the
    // program lasts many intervals and moves the median with it.
    static constexpr double GapFactor = 10.0;
    static constexpr int GapNeighbours = 8;

    enum class Gauge { A, B };

    enum class Refusal {
        None,
        // A log has no samples or no pressure in a unit we know.
        NoPressure,
        // The two logs share no stretch of time.
        NoOverlap,
        // The window asked for is not inside the overlap.
        WindowOutside,
        // The window asked for ends before or as it starts.
        WindowBackwards,
        // Fewer than MinimumSamples of A's samples in the window.
        TooFewSamples,
    };

    struct Options
    {
        // Seconds since 1970 UTC, in the corrected times; not a number for
        // the overlap's own start and end.
        double from = std::numeric_limits<double>::quiet_NaN();
        double to = std::numeric_limits<double>::quiet_NaN();
        double tolerancePascals = DefaultTolerancePascals;
        // degC per minute.
        double stableRate = TemperatureStabilisation::DefaultRate;
    };

    // Compares b with a, each log's times moved by its shift (the clock
    // correction of its read, which the caller that knows the files finds).
    // False with the refusal and its reason, naming the gauge where one is
    // at fault.
    bool compare(const IDataLog& a, double shiftA, const IDataLog& b, double shiftB, const Options& options,
                 QString* error);

    Refusal refusal() const { return m_refusal; }

    double overlapFrom() const { return m_overlapFrom; }
    double overlapTo() const { return m_overlapTo; }
    double windowFrom() const { return m_windowFrom; }
    double windowTo() const { return m_windowTo; }
    // A's samples in the window, each with a difference.
    int samples() const { return m_samples; }
    // A's samples in the window left out because B has a gap there.
    int skipped() const { return m_skipped; }
    // Pascals: the line at the window's start, its slope per day, the RMS
    // of the difference about it.
    double offset() const { return m_offset; }
    double driftPerDay() const { return m_driftPerDay; }
    double rms() const { return m_rms; }
    // The line's largest absolute value over the window: at its start or end.
    double largestLine() const;
    double tolerance() const { return m_tolerance; }
    bool lineWithin() const { return largestLine() <= m_tolerance; }
    bool rmsWithin() const { return m_rms <= m_tolerance; }
    bool passes() const { return lineWithin() && rmsWithin(); }
    // One sentence that starts PASS or FAIL and names the figure that
    // failed, pressures in unit.
    QString verdict(PressureUnit::Unit unit) const;

    const TemperatureStabilisation& stabilisation(Gauge gauge) const
    {
        return gauge == Gauge::A ? m_stableA : m_stableB;
    }

    // B - A over the whole overlap, at A's times (corrected), for plots.
    const QVector<double>& differenceTimes() const { return m_times; }
    const QVector<double>& differencePascals() const { return m_pascals; }

private:
    bool refuse(Refusal refusal, const QString& reason, QString* error);

    Refusal m_refusal = Refusal::None;
    double m_overlapFrom = 0.0;
    double m_overlapTo = 0.0;
    double m_windowFrom = 0.0;
    double m_windowTo = 0.0;
    int m_samples = 0;
    int m_skipped = 0;
    double m_offset = 0.0;
    double m_driftPerDay = 0.0;
    double m_rms = 0.0;
    double m_tolerance = DefaultTolerancePascals;
    TemperatureStabilisation m_stableA;
    TemperatureStabilisation m_stableB;
    QVector<double> m_times;
    QVector<double> m_pascals;
};
