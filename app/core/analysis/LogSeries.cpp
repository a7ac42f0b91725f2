/*
 * Copies a log's time, pressure and temperature into plain vectors with one index per sample, then
 * answers look-ups on them. from fills the vectors, scaling pressure to pascals and shifting the
 * times; the look-ups by time search by bisection, so they need times that do not decrease. An
 * absent temperature is an empty vector.
 */
#include "analysis/LogSeries.h"

#include "analysis/PeriodDiagnostics.h"
#include "model/LogColumn.h"

#include <algorithm>
#include <limits>

int LogSeries::temperatureChannel(const IDataLog& log)
{
    for (int c = 0; c < log.count(); ++c) {
        if (c == log.timeChannel())
            continue;
        // Our logs name the unit in the language of the moment they were read.
        const QString unit = log.unit(c).trimmed();
        // The second is the Cyrillic letter. No other unit is taken, so the values need no
        // conversion.
        if (unit == QLatin1String("C") || unit == QStringLiteral("С") || unit == QStringLiteral("°C"))
            return c;
    }
    return -1;
}

bool LogSeries::from(const IDataLog& log, double shiftSeconds, LogSeries* series, QString* error)
{
    *series = LogSeries();
    double scale = 1.0;
    // Also sets scale to the pascals in one unit of the channel found.
    const int pressure = PeriodDiagnostics::pressureChannel(log, &scale);
    if (pressure < 0) {
        *error = tr("the log has no pressure in a unit we know");
        return false;
    }
    const int n = log.size();
    if (n == 0) {
        *error = tr("the log holds no samples");
        return false;
    }
    const int temperature = temperatureChannel(log);
    const LogColumn time(log, log.timeChannel());
    const LogColumn p(log, pressure);
    series->m_times.resize(n);
    series->m_pascals.resize(n);
    for (int i = 0; i < n; ++i) {
        series->m_times[i] = time.at(i) + shiftSeconds;
        series->m_pascals[i] = p.at(i) * scale;
    }
    if (temperature >= 0) {
        const LogColumn t(log, temperature);
        series->m_celsius.resize(n);
        for (int i = 0; i < n; ++i)
            series->m_celsius[i] = t.at(i);
    }
    return true;
}

int LogSeries::firstAtOrAfter(double t) const
{
    // Among equal times this gives the first.
    return int(std::lower_bound(m_times.cbegin(), m_times.cend(), t) - m_times.cbegin());
}

double LogSeries::pressureAt(double t) const
{
    const int n = size();
    // Written as negations so that a t that is not a number is turned away too.
    if (n == 0 || !(t >= m_times.first()) || !(t <= m_times.last()))
        return std::numeric_limits<double>::quiet_NaN();
    const int after = firstAtOrAfter(t);
    // An exact hit needs no line. Past this point the sample before lies below t and the one after
    // above it, so span is above 0. With 100 Pa at 10 s and 200 Pa at 20 s, t = 15 gives w = 0.5
    // and 150 Pa.
    if (m_times.at(after) == t || after == 0)
        return m_pascals.at(after);
    const int before = after - 1;
    const double span = m_times.at(after) - m_times.at(before);
    const double w = (t - m_times.at(before)) / span;
    return m_pascals.at(before) + w * (m_pascals.at(after) - m_pascals.at(before));
}

double LogSeries::medianInterval(const QVector<double>& times, int first, int last)
{
    QVector<double> intervals;
    intervals.reserve(last - first);
    for (int i = first; i < last; ++i)
        intervals << times.at(i + 1) - times.at(i);
    // With an even count this is the upper of the middle two: 1, 1, 5, 60 gives 5. With last not
    // above first there would be no element to point at.
    const auto middle = intervals.begin() + intervals.size() / 2;
    std::nth_element(intervals.begin(), middle, intervals.end());
    return *middle;
}
