/*
 * Compares the pressures of two gauges over the time their logs share. B's pressure is read at the
 * times of A's samples, the differences B minus A are collected over the whole overlap, and a
 * straight line is fitted to those inside the window. Its offset, drift and RMS are then held
 * against a tolerance to word the verdict. compare() must succeed before the figures mean
 * anything; a refusal leaves its kind in m_refusal and its reason in the error text.
 */
#include "analysis/TandemComparison.h"

#include "analysis/LogSeries.h"
#include "text/IsoTime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SecondsPerDay = 86400.0;

QString timeText(double seconds)
{
    return QString::fromLatin1(IsoTime::format(seconds));
}

QString pressureText(double pascals, PressureUnit::Unit unit)
{
    // Four significant digits: 12346 Pa in kPa reads "12.35 kPa".
    return QStringLiteral("%1 %2")
        .arg(PressureUnit::convert(pascals, PressureUnit::Pascal, unit), 0, 'g', 4)
        .arg(PressureUnit::name(unit));
}

// Which of a series' intervals are gaps, each decided when first asked.
class Gaps
{
public:
    // Only a reference to the times is kept, so the vector must outlive this object. n samples
    // have n - 1 intervals, and an empty vector has none.
    explicit Gaps(const QVector<double>& times)
        : m_times(times)
        , m_known(std::max(0, int(times.size()) - 1), Unknown)
    {
    }

    // Whether the interval from sample i to sample i + 1 is a gap.
    bool at(int i)
    {
        // The answer is stored because many samples of A can fall into the same interval of B.
        if (m_known.at(i) == Unknown)
            m_known[i] = decide(i) ? Gap : NoGap;
        return m_known.at(i) == Gap;
    }

private:
    enum State : char { Unknown, Gap, NoGap };

    double interval(int i) const { return m_times.at(i + 1) - m_times.at(i); }

    bool decide(int i) const
    {
        // The neighbourhood is cut short at the ends of the log and includes the interval itself.
        const int first = std::max(0, i - TandemComparison::GapNeighbours);
        const int last = std::min(int(m_known.size()) - 1, i + TandemComparison::GapNeighbours);
        // The median is at least the least interval: most intervals are no
        // longer than ten times that, and need no median.
        double least = interval(i);
        for (int k = first; k <= last; ++k)
            least = std::min(least, interval(k));
        if (!(interval(i) > TandemComparison::GapFactor * least))
            return false;
        // first and last count intervals here, while the median is asked for by samples, so the
        // last interval ends at sample last + 1.
        return interval(i) > TandemComparison::GapFactor * LogSeries::medianInterval(m_times, first, last + 1);
    }

    const QVector<double>& m_times;
    QVector<char> m_known;
};

} // namespace

// Returns false so that compare() can record a refusal and leave in one statement.
bool TandemComparison::refuse(Refusal refusal, const QString& reason, QString* error)
{
    m_refusal = refusal;
    *error = reason;
    return false;
}

bool TandemComparison::compare(const IDataLog& a, double shiftA, const IDataLog& b, double shiftB,
                               const Options& options, QString* error)
{
    *this = TandemComparison();
    // Set after the reset above, which would otherwise wipe it.
    m_tolerance = options.tolerancePascals;
    LogSeries seriesA;
    LogSeries seriesB;
    QString why;
    if (!LogSeries::from(a, shiftA, &seriesA, &why))
        return refuse(Refusal::NoPressure, tr("gauge A: %1").arg(why), error);
    if (!LogSeries::from(b, shiftB, &seriesB, &why))
        return refuse(Refusal::NoPressure, tr("gauge B: %1").arg(why), error);

    // The shared span runs from the later start to the earlier end. Logs that only touch at one
    // moment are refused below, as no line can be fitted there.
    m_overlapFrom = std::max(seriesA.times().first(), seriesB.times().first());
    m_overlapTo = std::min(seriesA.times().last(), seriesB.times().last());
    if (!(m_overlapFrom < m_overlapTo))
        return refuse(Refusal::NoOverlap,
                      tr("the logs do not overlap in time: A runs from %1 to %2, B from %3 to %4")
                          .arg(timeText(seriesA.times().first()),
                               timeText(seriesA.times().last()),
                               timeText(seriesB.times().first()),
                               timeText(seriesB.times().last())),
                      error);
    // A bound that is not a number stands for one not given and falls back to the edge of the
    // overlap.
    m_windowFrom = std::isnan(options.from) ? m_overlapFrom : options.from;
    m_windowTo = std::isnan(options.to) ? m_overlapTo : options.to;
    // Only two given bounds can be called backwards. A single bound beyond the far edge of the
    // overlap also makes an empty window, but is reported as outside by the next check.
    if (!std::isnan(options.from) && !std::isnan(options.to) && !(m_windowFrom < m_windowTo))
        return refuse(
            Refusal::WindowBackwards,
            tr("the window ends at %1, not after its start at %2").arg(timeText(m_windowTo), timeText(m_windowFrom)),
            error);
    if (!(m_windowFrom < m_windowTo) || m_windowFrom < m_overlapFrom || m_windowTo > m_overlapTo)
        return refuse(
            Refusal::WindowOutside,
            tr("the window from %1 to %2 is not inside the overlap of the logs, %3 to %4")
                .arg(timeText(m_windowFrom), timeText(m_windowTo), timeText(m_overlapFrom), timeText(m_overlapTo)),
            error);

    // The line is fitted about the window's mean time: seconds since 1970
    // squared would leave too few digits for the slope.
    double sumX = 0.0;
    double sumY = 0.0;
    Gaps gapsB(seriesB.times());
    for (int i = seriesA.firstAtOrAfter(m_overlapFrom); i < seriesA.size(); ++i) {
        const double t = seriesA.times().at(i);
        if (t > m_overlapTo)
            break;
        // t lies within B's times, so there is a sample at or after it.
        const int after = seriesB.firstAtOrAfter(t);
        // A sample of B exactly at t needs no interpolation, so a gap before it does not matter.
        // Otherwise the value would be drawn across the gap, and A's sample is left out.
        if (after > 0 && seriesB.times().at(after) > t && gapsB.at(after - 1)) {
            // Samples outside the window have no part in the fit, so they are not counted as
            // skipped.
            if (t >= m_windowFrom && t <= m_windowTo)
                ++m_skipped;
            continue;
        }
        const double difference = seriesB.pressureAt(t) - seriesA.pascals().at(i);
        if (!std::isfinite(difference))
            continue;
        // Differences are kept for the whole overlap, so each later loop over them must test the
        // window again.
        m_times << t;
        m_pascals << difference;
        if (t >= m_windowFrom && t <= m_windowTo) {
            ++m_samples;
            // Time is summed from the window's start, which keeps the numbers small.
            sumX += t - m_windowFrom;
            sumY += difference;
        }
    }
    if (m_samples < MinimumSamples)
        return refuse(Refusal::TooFewSamples,
                      tr("%1 of A's samples with a difference in the window from %2 to %3; a fit needs %4")
                          .arg(m_samples)
                          .arg(timeText(m_windowFrom), timeText(m_windowTo))
                          .arg(MinimumSamples),
                      error);

    // m_samples is at least MinimumSamples here, so the divisions need no check of their own as
    // long as that constant is above zero.
    const double meanX = sumX / m_samples;
    const double meanY = sumY / m_samples;
    double sxx = 0.0;
    double sxy = 0.0;
    for (int i = 0; i < m_times.size(); ++i) {
        if (m_times.at(i) < m_windowFrom || m_times.at(i) > m_windowTo)
            continue;
        const double x = m_times.at(i) - m_windowFrom - meanX;
        sxx += x * x;
        sxy += x * (m_pascals.at(i) - meanY);
    }
    // When all times are equal there is no slope to find, and the line is level at the mean.
    const double slope = sxx > 0.0 ? sxy / sxx : 0.0;
    // x counts from the window's start, so this is the line's value there. A mean of 500 Pa at
    // 1800 s with a slope of 0.01 Pa/s gives an offset of 482 Pa and a drift of 864 Pa a day.
    m_offset = meanY - slope * meanX;
    m_driftPerDay = slope * SecondsPerDay;
    double squares = 0.0;
    for (int i = 0; i < m_times.size(); ++i) {
        if (m_times.at(i) < m_windowFrom || m_times.at(i) > m_windowTo)
            continue;
        // Measured from the line, so a steady offset or drift between the gauges does not add to
        // the RMS.
        const double residual = m_pascals.at(i) - (m_offset + slope * (m_times.at(i) - m_windowFrom));
        squares += residual * residual;
    }
    m_rms = std::sqrt(squares / m_samples);

    // Each gauge is searched over the same window and with the same rate limit, so the two results
    // can be compared.
    m_stableA = TemperatureStabilisation::find(seriesA, m_windowFrom, m_windowTo, options.stableRate);
    m_stableB = TemperatureStabilisation::find(seriesB, m_windowFrom, m_windowTo, options.stableRate);
    return true;
}

double TandemComparison::largestLine() const
{
    // A straight line is furthest from zero at one of its ends, so two values are enough. An
    // offset of 300 Pa drifting by -2400 Pa a day over half a day ends at -900 Pa, and the result
    // is 900.
    const double end = m_offset + m_driftPerDay * (m_windowTo - m_windowFrom) / SecondsPerDay;
    return std::max(std::abs(m_offset), std::abs(end));
}

QString TandemComparison::verdict(PressureUnit::Unit unit) const
{
    const QString line = pressureText(largestLine(), unit);
    const QString rms = pressureText(m_rms, unit);
    const QString tolerance = pressureText(m_tolerance, unit);
    if (passes())
        return tr("PASS: the fitted difference stays within %1 and its RMS is %2, both within the tolerance of %3")
            .arg(line, rms, tolerance);
    // Must come before the test of the line alone, whose text says that the RMS is within.
    if (!lineWithin() && !rmsWithin())
        return tr("FAIL: the fitted difference reaches %1 and its RMS is %2, both above the tolerance of %3")
            .arg(line, rms, tolerance);
    if (!lineWithin())
        return tr("FAIL: the fitted difference reaches %1, above the tolerance of %2 (its RMS %3 is within)")
            .arg(line, tolerance, rms);
    // The line is within here, since both cases where it is not have returned above.
    return tr("FAIL: the RMS of the difference about its line is %1, above the tolerance of %2 (the line stays "
              "within %3)")
        .arg(rms, tolerance, line);
}
