/*
 * Draws a gradient survey as pressure against depth, with the deepest point at the bottom. The
 * constructor attaches the curves and the level marker once, and show() then refills them for each
 * survey. Auto-replot is off, so a change appears only through the replot() at the end of clear()
 * and retranslate(). The unit kept by show() is what retranslate() writes into the pressure axis
 * title.
 */
#include "ui/GradientPlot.h"

#include "analysis/GradientSurvey.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotSaveDialog.h"
#include "ui/AnalysisUnits.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <qwt_legend.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>

namespace {

double shown(double pascals, PressureUnit::Unit unit)
{
    return PressureUnit::convert(pascals, PressureUnit::Pascal, unit);
}

} // namespace

GradientPlot::GradientPlot(QWidget* parent)
    : QwtPlot(parent)
{
    // Several items change together in show(), so drawing waits for an explicit replot().
    setAutoReplot(false);
    auto* plotCanvas = new PlotCanvas;
    plotCanvas->setFrameStyle(QFrame::Box | QFrame::Sunken);
    setCanvas(plotCanvas);
    setCanvasBackground(QBrush(QColor(239, 235, 231)));
    insertLegend(new QwtLegend, QwtPlot::BottomLegend);
    auto* grid = new QwtPlotGrid;
    grid->setMajorPen(Qt::gray, 1, Qt::DotLine);
    grid->attach(this);
    // Depth grows downwards, as in the well.
    axisScaleEngine(yLeft)->setAttribute(QwtScaleEngine::Inverted, true);

    // Attached items belong to the plot, which deletes them with itself; the pointers here are
    // only for refilling them.
    m_stops = new QwtPlotCurve;
    m_stops->setStyle(QwtPlotCurve::NoCurve);
    m_stops->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::red), QPen(Qt::darkRed), QSize(8, 8)));
    m_stops->attach(this);
    m_above = new QwtPlotCurve;
    m_above->setPen(QColor(0, 120, 200), 1.5);
    m_above->attach(this);
    m_below = new QwtPlotCurve;
    m_below->setPen(QColor(0, 150, 60), 1.5);
    m_below->attach(this);
    m_level = new QwtPlotMarker;
    m_level->setLineStyle(QwtPlotMarker::HLine);
    m_level->setLinePen(QColor(200, 140, 0), 1, Qt::DashLine);
    m_level->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    m_level->attach(this);
    // The titles need the curves to exist already.
    retranslate();
    clear();
}

void GradientPlot::retranslate()
{
    setAxisTitle(xBottom, tr("Pressure [%1]").arg(AnalysisUnits::pressure(m_unit)));
    setAxisTitle(yLeft, tr("True vertical depth [m]"));
    m_stops->setTitle(tr("Stops"));
    m_above->setTitle(tr("Fitted above the level"));
    m_below->setTitle(tr("Fitted below the level"));
    replot();
}

void GradientPlot::clear()
{
    m_stops->setSamples(QVector<QPointF>());
    m_above->setSamples(QVector<QPointF>());
    m_below->setSamples(QVector<QPointF>());
    m_above->setVisible(false);
    m_below->setVisible(false);
    m_level->setVisible(false);
    replot();
}

// Hides QWidget::show() for calls made on a GradientPlot. It clears first, so a survey without a
// fluid level doesn't keep the lines of the one before. Stops and depths are paired by index.
void GradientPlot::show(const GradientSurvey& survey, PressureUnit::Unit unit)
{
    m_unit = unit;
    clear();
    const QVector<double>& depths = survey.depths();
    if (depths.isEmpty())
        return;
    QVector<QPointF> points;
    for (int i = 0; i < depths.size(); ++i)
        points << QPointF(shown(survey.stops().at(i).pressure, unit), depths.at(i));
    m_stops->setSamples(points);
    // Both lines meet at the level's pressure, and the gradients are in pascals per metre. With
    // the level at 1000 m and 2,000,000 Pa, a gradient above of 1000 and a top stop at 400 m, the
    // upper line starts at 2,000,000 - 1000 * 600 = 1,400,000 Pa.
    if (survey.hasFluidLevel()) {
        const double level = survey.fluidLevel();
        const double atLevel = survey.levelPressure();
        // The first and last depths are taken as the ends of the survey without sorting.
        const double top = depths.first();
        const double bottom = depths.last();
        // Each fitted line from its end of the survey to the level.
        m_above->setSamples(
            QVector<QPointF>{QPointF(shown(atLevel - survey.gradientAbove() * (level - top), unit), top),
                             QPointF(shown(atLevel, unit), level)});
        m_below->setSamples(
            QVector<QPointF>{QPointF(shown(atLevel, unit), level),
                             QPointF(shown(atLevel + survey.gradientBelow() * (bottom - level), unit), bottom)});
        m_above->setVisible(true);
        m_below->setVisible(true);
        m_level->setYValue(level);
        m_level->setLabel(QwtText(tr("Fluid level %1 m").arg(level, 0, 'f', 1)));
        m_level->setVisible(true);
    }
    retranslate();
}

void GradientPlot::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(PlotSaveDialog::menuText(), this, &GradientPlot::saveAs);
    menu.exec(event->globalPos());
}

// The folder is passed by address, so it lasts from one save to the next for this plot.
void GradientPlot::saveAs()
{
    PlotSaveDialog::saveAs(this, QStringLiteral("gradient-survey"), &m_saveFolder);
}
