/*
 * Builds the canvas, grid, logarithmic time axis and shading that the analysis plots share, and
 * turns a dragged rectangle into a fit range. The rectangle's x extent goes to the subclass's
 * hoursBetween, and the hours it finds leave through fitRangeDragged. The drag itself does not
 * move the shade, which follows shadeFitRange.
 */
#include "ui/AnalysisPlot.h"

#include "plot/PlotCanvas.h"
#include "plot/PlotSaveDialog.h"
#include "ui/AnalysisPicker.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <qwt_legend.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_scale_engine.h>

#include <algorithm>

AnalysisPlot::AnalysisPlot(QWidget* parent)
    : QwtPlot(parent)
{
    // Changes to items and scales stay undrawn until replot is called.
    setAutoReplot(false);
    auto* plotCanvas = new PlotCanvas;
    plotCanvas->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The left button drags a fit range; the menu belongs outside the canvas.
    plotCanvas->setContextMenuPolicy(Qt::PreventContextMenu);
    setCanvas(plotCanvas);
    setCanvasBackground(QBrush(QColor(239, 235, 231)));
    insertLegend(new QwtLegend, QwtPlot::BottomLegend);

    auto* grid = new QwtPlotGrid;
    grid->enableXMin(true);
    grid->enableYMin(true);
    grid->setMajorPen(Qt::gray, 1, Qt::DotLine);
    grid->setMinorPen(QColor(200, 200, 200), 0, Qt::DotLine);
    grid->attach(this);
    setAxisScaleEngine(xBottom, new QwtLogScaleEngine);

    m_fitZone = new QwtPlotZoneItem;
    m_fitZone->setOrientation(Qt::Vertical);
    m_fitZone->setBrush(QColor(255, 200, 0, 60));
    m_fitZone->setPen(QColor(200, 140, 0), 1, Qt::DashLine);
    m_fitZone->setVisible(false);
    m_fitZone->attach(this);

    // The lambda puts off the call to pointText, which is still pure virtual while this
    // constructor runs.
    m_picker = new AnalysisPicker(canvas(), [this](const QPointF& pos) { return pointText(pos); });
    connect(m_picker, qOverload<const QRectF&>(&QwtPlotPicker::selected), this, &AnalysisPlot::picked);
}

void AnalysisPlot::shadeFitRange(double from, double to)
{
    // Equal ends still show; a NaN end fails the comparison and hides the zone.
    m_fitZone->setVisible(from <= to);
    if (from <= to)
        m_fitZone->setInterval(from, to);
}

void AnalysisPlot::picked(const QRectF& rect)
{
    double fromHours = 0.0;
    double toHours = 0.0;
    if (hoursBetween(rect.left(), rect.right(), &fromHours, &toHours))
        emit fitRangeDragged(fromHours, toHours);
}

void AnalysisPlot::dragOver(double fromX, double toX)
{
    const QwtScaleMap map = canvasMap(xBottom);
    // A drag from right to left is normalized to the same range; picked ignores the y values.
    picked(QRectF(QPointF(map.invTransform(fromX), 0.0), QPointF(map.invTransform(toX), 1.0)).normalized());
}

void AnalysisPlot::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(PlotSaveDialog::menuText(), this, &AnalysisPlot::saveAs);
    menu.exec(event->globalPos());
}

void AnalysisPlot::saveAs()
{
    PlotSaveDialog::saveAs(this, fileBaseName(), &m_saveFolder);
}
