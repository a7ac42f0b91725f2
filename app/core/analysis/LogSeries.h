#pragma once

#include "model/IDataLog.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// A log's time, pressure and temperature as plain columns in one set of
// units, whatever the gauge wrote: seconds since 1970 UTC moved by a clock
// correction, pascals, degrees Celsius. What the comparison of two gauges
// and a gradient survey read.
class LogSeries
{
    Q_DECLARE_TR_FUNCTIONS(LogSeries)

public:
    // The log's first temperature channel in degrees Celsius; -1 when none.
    static int temperatureChannel(const IDataLog& log);

    // False with the reason when the log has no samples or no pressure in a
    // unit we know. shiftSeconds is added to every time.
    static bool from(const IDataLog& log, double shiftSeconds, LogSeries* series, QString* error);

    int size() const { return int(m_times.size()); }
    bool hasTemperature() const { return !m_celsius.isEmpty(); }
    const QVector<double>& times() const { return m_times; }
    const QVector<double>& pascals() const { return m_pascals; }
    // Empty when the log has no temperature.
    const QVector<double>& celsius() const { return m_celsius; }

    // The pressure at time t by a straight line between the samples around
    // it; not a number outside the log's time range.
    double pressureAt(double t) const;
    // The index of the first sample at or after t (size() when none).
    int firstAtOrAfter(double t) const;

    // The median of the intervals between times first to last (last above
    // first): the interval a gauge samples at, whatever its gaps.
    static double medianInterval(const QVector<double>& times, int first, int last);

private:
    QVector<double> m_times;
    QVector<double> m_pascals;
    QVector<double> m_celsius;
};
