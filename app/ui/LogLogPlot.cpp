/*
 * Draws the pressure change and its derivative on a log-log plot, from the points a period
 * analysis chose for drawing. show() filters and converts the points, places the storage marker
 * and fit range, sets the axis scales and ends in retranslate(), which replots. The unit it keeps
 * is used later for the axis title and the point readout.
 */
#include "ui/LogLogPlot.h"

#include "ui/AnalysisUnits.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <cmath>

LogLogPlot::LogLogPlot(QWidget* parent)
    : AnalysisPlot(parent)
{
    setObjectName(QStringLiteral("logLogPlot"));
    // A logarithmic axis has no place for zero or negative values, which is why show() drops them.
    setAxisScaleEngine(yLeft, new QwtLogScaleEngine);
    m_change = new QwtPlotCurve;
    m_change->setStyle(QwtPlotCurve::NoCurve);
    m_change->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(), QPen(QColor(0, 0, 255)), QSize(4, 4)));
    m_change->setLegendAttribute(QwtPlotCurve::LegendShowSymbol);
    m_change->attach(this);
    m_derivative = new QwtPlotCurve;
    m_derivative->setStyle(QwtPlotCurve::NoCurve);
    m_derivative->setSymbol(
        new QwtSymbol(QwtSymbol::Rect, QBrush(QColor(255, 0, 0)), QPen(QColor(255, 0, 0)), QSize(3, 3)));
    m_derivative->setLegendAttribute(QwtPlotCurve::LegendShowSymbol);
    m_derivative->attach(this);
    m_storageEnd = new QwtPlotMarker;
    m_storageEnd->setLineStyle(QwtPlotMarker::VLine);
    m_storageEnd->setLinePen(QColor(0, 130, 0), 1, Qt::DashLine);
    m_storageEnd->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    m_storageEnd->setVisible(false);
    m_storageEnd->attach(this);
    retranslate();
}

void LogLogPlot::retranslate()
{
    const QString unit = AnalysisUnits::pressure(m_unit);
    setAxisTitle(xBottom, tr("Elapsed time, %1").arg(AnalysisUnits::hours()));
    setAxisTitle(yLeft, tr("Pressure change and derivative, %1").arg(unit));
    m_change->setTitle(tr("Pressure change"));
    m_derivative->setTitle(tr("Bourdet derivative"));
    m_storageEnd->setLabel(QwtText(tr("end of storage")));
    replot();
}

void LogLogPlot::show(const PeriodAnalysis::Result& result, PressureUnit::Unit unit)
{
    m_unit = unit;
    QVector<QPointF> change;
    QVector<QPointF> derivative;
    if (result.ok) {
        const QVector<DiagnosticPoint>& points = result.diagnostics.points();
        // The drawn list holds indexes into the diagnostic points. The two curves are filtered
        // separately: a point at 0.1 h with a change of 5 and a derivative of -2 appears on the
        // change curve only.
        for (const int i : result.drawn) {
            const DiagnosticPoint& point = points.at(i);
            // Written as a negation so that a NaN time is skipped as well.
            if (!(point.dtHours > 0.0))
                continue;
            const double dp = PressureUnit::convert(point.dp, PressureUnit::Pascal, unit);
            const double d = PressureUnit::convert(point.derivative, PressureUnit::Pascal, unit);
            if (dp > 0.0)
                change << QPointF(point.dtHours, dp);
            if (std::isfinite(d) && d > 0.0)
                derivative << QPointF(point.dtHours, d);
        }
    }
    m_change->setSamples(change);
    m_derivative->setSamples(derivative);
    m_storageEnd->setVisible(result.ok && result.storage.seen);
    m_storageEnd->setXValue(result.storage.endHours);
    // Without a fit the range is passed reversed, from 1 to 0, so it holds nothing and replaces
    // the earlier one.
    if (result.fitted)
        shadeFitRange(result.fitFrom, result.fitTo);
    else
        shadeFitRange(1.0, 0.0);
    // Nothing drawn: a few cycles rather than the log engine's empty range.
    if (change.isEmpty()) {
        // Fixed scales of five cycles of time and three of pressure. They switch autoscaling off,
        // so the other branch must turn it on again.
        setAxisScale(xBottom, 1e-3, 1e2);
        setAxisScale(yLeft, 1.0, 1e3);
    } else {
        setAxisAutoScale(xBottom);
        setAxisAutoScale(yLeft);
    }
    // Comes last, so the titles take the new unit and the replot shows all the changes above.
    retranslate();
}

QString LogLogPlot::pointText(const QPointF& pos) const
{
    return tr("Δt %1 %2\n%3 %4")
        .arg(AnalysisUnits::number(pos.x()),
             AnalysisUnits::hours(),
             AnalysisUnits::number(pos.y()),
             AnalysisUnits::pressure(m_unit));
}

// Takes the two ends in either order: 10 and 2 give 2 to 10. Equal or NaN ends, or a plot with no
// change points, return false and leave the outputs untouched. A negative start is raised to 0,
// since elapsed time begins there.
bool LogLogPlot::hoursBetween(double x0, double x1, double* fromHours, double* toHours) const
{
    const auto range = std::minmax(x0, x1);
    if (!(range.first < range.second) || m_change->dataSize() == 0)
        return false;
    *fromHours = std::max(range.first, 0.0);
    *toHours = range.second;
    return true;
}

QString LogLogPlot::fileBaseName() const
{
    return tr("log-log plot");
}
