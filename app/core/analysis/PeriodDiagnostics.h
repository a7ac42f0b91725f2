#pragma once

#include "analysis/DiagnosticPoint.h"
#include "analysis/Period.h"
#include "analysis/RateHistory.h"
#include "model/IDataLog.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// The diagnostic table of one period of a log: its samples after the start
// with elapsed, equivalent and superposition time, pressure, pressure change
// and Bourdet derivative. Computed on every sample; thinned only to print.
class PeriodDiagnostics
{
    Q_DECLARE_TR_FUNCTIONS(PeriodDiagnostics)

public:
    static constexpr double DefaultSmoothing = 0.2;
    // Fewer samples after the start leave no derivative worth drawing.
    static constexpr int MinimumPoints = 10;

    // The log's first pressure channel in a pressure unit, with its scale to
    // pascals; -1 when it has none.
    static int pressureChannel(const IDataLog& log, double* pascals);

    // False with the reason when the period holds too few samples, no sample
    // lies at or before its start, or the rates do not change at its start.
    bool compute(const IDataLog& log, const Period& period, const RateHistory& rates, double smoothing, QString* error);

    const QVector<DiagnosticPoint>& points() const { return m_points; }
    // The pressure at the period's start (the last sample at or before it), pascals.
    double startPressure() const { return m_startPressure; }
    const Period& period() const { return m_period; }
    const RateHistory::Superposition& superposition() const { return m_superposition; }
    double smoothing() const { return m_smoothing; }

    // The indices of at most perCycle points per log cycle of elapsed time:
    // the first point of each slice of 1/perCycle cycle. Every point for 0.
    QVector<int> thinned(int perCycle) const;

private:
    QVector<DiagnosticPoint> m_points;
    Period m_period;
    RateHistory::Superposition m_superposition;
    double m_startPressure = 0.0;
    double m_smoothing = DefaultSmoothing;
};
