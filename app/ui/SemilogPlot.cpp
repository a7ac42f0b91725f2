/*
 * Draws the pressures of one analysed period over a logarithmic time, with the fitted line, its
 * extrapolated point and the shaded fit range. show() takes in a result: it picks the kind of
 * plot, turns the drawn points into curve samples, and keeps their x and elapsed hours in two
 * parallel lists. The line, the shading and the hours behind a dragged range are all derived from
 * those lists. The texts depend on the kind and the unit, so show() ends in retranslate, which
 * also repaints.
 */
#include "ui/SemilogPlot.h"

#include "ui/AnalysisUnits.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <cmath>

SemilogPlot::SemilogPlot(QWidget* parent)
    : AnalysisPlot(parent)
{
    setObjectName(QStringLiteral("semilogPlot"));
    m_pressure = new QwtPlotCurve;
    // The samples are separate measurements, so only their symbols are drawn.
    m_pressure->setStyle(QwtPlotCurve::NoCurve);
    m_pressure->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(), QPen(QColor(255, 0, 0)), QSize(4, 4)));
    m_pressure->setLegendAttribute(QwtPlotCurve::LegendShowSymbol);
    // An attached item belongs to the plot, which deletes it; the members are only for access.
    m_pressure->attach(this);
    m_line = new QwtPlotCurve;
    m_line->setPen(QColor(0, 0, 0), 2);
    m_line->setLegendAttribute(QwtPlotCurve::LegendShowLine);
    m_line->attach(this);
    m_extrapolated = new QwtPlotMarker;
    m_extrapolated->setSymbol(new QwtSymbol(QwtSymbol::Diamond, QBrush(Qt::black), QPen(Qt::black), QSize(9, 9)));
    m_extrapolated->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_extrapolated->setVisible(false);
    m_extrapolated->attach(this);
    retranslate();
}

void SemilogPlot::retranslate()
{
    const QString unit = AnalysisUnits::pressure(m_unit);
    setAxisTitle(xBottom,
                 m_horner ? tr("Horner time (superposition)") : tr("Equivalent time, %1").arg(AnalysisUnits::hours()));
    setAxisTitle(yLeft, tr("Pressure, %1").arg(unit));
    m_pressure->setTitle(tr("Pressure"));
    m_line->setTitle(m_horner ? tr("Horner line") : tr("MDH line"));
    m_extrapolated->setLabel(QwtText(m_horner ? tr("p*") : tr("p1h")));
    replot();
}

// A superposition time of 0 gives x = 1, and one of -2.303 gives about 10, so the Horner ratio
// falls towards 1 as the superposition time rises to 0.
double SemilogPlot::xOf(const DiagnosticPoint& point) const
{
    return m_horner ? std::exp(-point.superposition) : point.dteHours;
}

void SemilogPlot::show(const PeriodAnalysis::Result& result, PressureUnit::Unit unit)
{
    m_unit = unit;
    // A failed result has no period to ask, so its empty plot is given the Horner axes. The test
    // of ok comes first and keeps the diagnostics from being read.
    m_horner = !result.ok || result.diagnostics.period().kind == Period::Kind::BuildUp;
    // Horner time runs from right to left, so elapsed time still grows to the right.
    axisScaleEngine(xBottom)->setAttribute(QwtScaleEngine::Inverted, m_horner);
    const auto shown = [unit](double pascals) { return PressureUnit::convert(pascals, PressureUnit::Pascal, unit); };
    QVector<QPointF> pressure;
    // Both lists are cleared and filled together: the same index means the same point in each.
    m_x.clear();
    m_hours.clear();
    if (result.ok) {
        const QVector<DiagnosticPoint>& points = result.diagnostics.points();
        for (const int i : result.drawn) {
            const double x = xOf(points.at(i));
            // A logarithmic axis has no place for zero or less. Written as !(x > 0.0), the test
            // also catches NaN.
            if (!(x > 0.0) || !std::isfinite(x))
                continue;
            pressure << QPointF(x, shown(points.at(i).pressure));
            m_x << x;
            m_hours << points.at(i).dtHours;
        }
    }
    m_pressure->setSamples(pressure);

    QVector<QPointF> line;
    m_extrapolated->setVisible(false);
    // The line needs the largest and smallest drawn x, so without drawn points there is no line,
    // even for a fitted result.
    if (result.fitted && !m_x.isEmpty()) {
        const auto span = std::minmax_element(m_x.cbegin(), m_x.cend());
        const double offset = result.diagnostics.superposition().offset;
        // The line is straight in log x: its ends suffice. A Horner line runs
        // on to a ratio of 1, where it reads p*.
        for (double x : {m_horner ? 1.0 : *span.first, *span.second}) {
            // Turns x back into the equivalent time the fit expects: the superposition time is -ln
            // x, and taking off the offset leaves ln dte. With an offset of 0, x = 10 gives 0.1 h;
            // x = 1 gives exp(-offset).
            const double dte = m_horner ? std::exp(-std::log(x) - offset) : x;
            line << QPointF(x, shown(result.fit.at(dte)));
        }
        // p* at a Horner time of 1, p1h at an equivalent hour: both at x = 1.
        m_extrapolated->setValue(1.0, shown(result.fit.extrapolated));
        m_extrapolated->setVisible(true);
    }
    m_line->setSamples(line);
    // Starts from a reversed range; a real one follows only when drawn points lie inside the fit.
    shadeFitRange(1.0, 0.0);
    if (result.fitted) {
        // The fit range in this plot's x: the drawn points inside it.
        QVector<double> inside;
        for (int i = 0; i < m_x.size(); ++i) {
            // The fit's limits are elapsed hours, not x, so the points are chosen by their hours
            // and their x is taken.
            if (m_hours.at(i) >= result.fitFrom && m_hours.at(i) <= result.fitTo)
                inside << m_x.at(i);
        }
        if (!inside.isEmpty()) {
            // The lowest and highest x, not the first and last: Horner x falls as the hours rise.
            const auto span = std::minmax_element(inside.cbegin(), inside.cend());
            shadeFitRange(*span.first, *span.second);
        }
    }
    // Nothing drawn: a few cycles rather than the log engine's empty range.
    if (pressure.isEmpty())
        setAxisScale(xBottom, 1.0, 1e4);
    else
        setAxisAutoScale(xBottom);
    setAxisAutoScale(yLeft);
    // Last, because the titles depend on the kind and the unit set above, and its replot shows all
    // the changes at once.
    retranslate();
}

// The samples were converted to the shown unit in show(), so y is printed as it is.
QString SemilogPlot::pointText(const QPointF& pos) const
{
    const QString x = m_horner ? tr("Horner time %1").arg(AnalysisUnits::number(pos.x()))
                               : tr("Δte %1 %2").arg(AnalysisUnits::number(pos.x()), AnalysisUnits::hours());
    return x + QLatin1Char('\n') + AnalysisUnits::number(pos.y()) + QLatin1Char(' ') + AnalysisUnits::pressure(m_unit);
}

// Translates a dragged stretch of the x axis into elapsed hours by looking at the points within
// it. With x of 100, 10, 2 at 0.1, 1, 5 hours, a drag from 50 to 1 gives 1 to 5 hours.
bool SemilogPlot::hoursBetween(double x0, double x1, double* fromHours, double* toHours) const
{
    // The drag may go either way, so the ends are put in order first.
    const auto range = std::minmax(x0, x1);
    bool any = false;
    for (int i = 0; i < m_x.size(); ++i) {
        if (m_x.at(i) < range.first || m_x.at(i) > range.second)
            continue;
        *fromHours = any ? std::min(*fromHours, m_hours.at(i)) : m_hours.at(i);
        *toHours = any ? std::max(*toHours, m_hours.at(i)) : m_hours.at(i);
        any = true;
    }
    // One point, or several at the same hour, span no time and give false. The outputs may have
    // been written by then, so they count only when the result is true.
    return any && *fromHours < *toHours;
}

QString SemilogPlot::fileBaseName() const
{
    return m_horner ? tr("Horner plot") : tr("MDH plot");
}
