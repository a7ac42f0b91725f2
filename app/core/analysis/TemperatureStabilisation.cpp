#include "analysis/TemperatureStabilisation.h"

#include "analysis/LogSeries.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// Least-squares sums of the samples in a sliding span, taken about an origin
// near the span: far from it, squares of times would swamp the few seconds
// that decide a slope, and adding and removing would wear the sums down.
class SlidingSums
{
public:
    SlidingSums(const QVector<double>& t, const QVector<double>& y)
        : m_t(t)
        , m_y(y)
    {
    }

    void add(int i) { change(i, 1.0); }
    void remove(int i) { change(i, -1.0); }

    // Takes the sums afresh about sample `at` over [lo, hi) once the span
    // has moved far enough from the origin.
    void rebase(int at, int lo, int hi, double reach)
    {
        if (m_counted > 0 && std::abs(m_t.at(at) - m_originT) < reach)
            return;
        m_originT = m_t.at(at);
        m_originY = m_y.at(at);
        m_n = m_sx = m_sxx = m_sy = m_sxy = 0.0;
        m_counted = 1;
        for (int i = lo; i < hi; ++i)
            add(i);
    }

    // dy/dt over the samples in the span; 0 when they do not spread in time.
    double slope() const
    {
        const double d = m_n * m_sxx - m_sx * m_sx;
        return d > 0.0 ? (m_n * m_sxy - m_sx * m_sy) / d : 0.0;
    }

private:
    void change(int i, double sign)
    {
        const double x = m_t.at(i) - m_originT;
        const double y = m_y.at(i) - m_originY;
        m_n += sign;
        m_sx += sign * x;
        m_sxx += sign * x * x;
        m_sy += sign * y;
        m_sxy += sign * x * y;
    }

    const QVector<double>& m_t;
    const QVector<double>& m_y;
    int m_counted = 0;
    double m_originT = 0.0;
    double m_originY = 0.0;
    double m_n = 0.0;
    double m_sx = 0.0;
    double m_sxx = 0.0;
    double m_sy = 0.0;
    double m_sxy = 0.0;
};

} // namespace

TemperatureStabilisation TemperatureStabilisation::find(const LogSeries& series, double from, double to,
                                                        double ratePerMinute)
{
    TemperatureStabilisation result;
    result.m_threshold = ratePerMinute;
    if (!series.hasTemperature())
        return result;
    result.m_state = State::TooFewSamples;

    QVector<double> t;
    QVector<double> celsius;
    for (int i = series.firstAtOrAfter(from); i < series.size() && series.times().at(i) <= to; ++i) {
        if (std::isfinite(series.celsius().at(i))) {
            t << series.times().at(i);
            celsius << series.celsius().at(i);
        }
    }
    const int n = t.size();
    if (n < 3)
        return result;

    result.m_slopeSeconds = std::max(SlopeSeconds, SlopeIntervals * LogSeries::medianInterval(t, 0, n - 1));
    const double half = result.m_slopeSeconds / 2.0;
    const double perSecond = ratePerMinute / 60.0;
    SlidingSums sums(t, celsius);
    int lo = 0;
    int hi = 0;
    int settled = -1;
    bool evaluated = false;
    for (int i = 0; i < n; ++i) {
        while (hi < n && t.at(hi) <= t.at(i) + half)
            sums.add(hi++);
        while (t.at(lo) < t.at(i) - half)
            sums.remove(lo++);
        sums.rebase(i, lo, hi, 8.0 * result.m_slopeSeconds);
        if (hi - lo < 3 || t.at(hi - 1) - t.at(lo) < half)
            continue;
        evaluated = true;
        const double slope = sums.slope();
        if (std::abs(slope) >= perSecond) {
            result.m_lastRate = slope * 60.0;
            settled = -1;
        } else if (settled < 0) {
            settled = i;
        }
    }
    if (!evaluated)
        return result;
    if (settled < 0) {
        result.m_state = State::Unsettled;
        return result;
    }
    result.m_state = State::Settled;
    result.m_time = t.at(settled);
    return result;
}

QString TemperatureStabilisation::text(const QString& timeText) const
{
    switch (m_state) {
    case State::NoTemperature:
        return tr("no temperature channel");
    case State::TooFewSamples:
        return tr("too few temperature samples in the window to tell");
    case State::Settled:
        return tr("from %1").arg(timeText);
    case State::Unsettled:
        break;
    }
    return tr("not settled: %1 °C/min at the end of the window").arg(m_lastRate, 0, 'g', 3);
}
