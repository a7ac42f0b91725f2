#include "plot/CombinedPlot.h"

#include "plot/CursorText.h"
#include "model/DiagLog.h"
#include "plot/EnvelopeSeriesData.h"
#include "model/InterfaceText.h"
#include "model/LogColumn.h"
#include "model/LogText.h"
#include "plot/PlotImageWriter.h"
#include "plot/PressureScaleDraw.h"
#include "model/TranslateAtUse.h"
#include "plot/Zoomer.h"

#include <qwt_date_scale_draw.h>
#include <qwt_date_scale_engine.h>
#include <qwt_legend.h>
#include <qwt_picker_machine.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

#include <cmath>

namespace {

// A gauge runs at most 16 cyclogram steps. A step channel that changes far
// more often comes from a damaged file; cutting the curves at every change
// would bury the plot under curves, so such a log is drawn uncut.
constexpr int MaxSegments = 1024;

void setDateFormats(QwtDateScaleDraw* draw)
{
    draw->setDateFormat(QwtDate::Millisecond, QStringLiteral("hh:mm:ss:zzz\ndd.MM.yyyy"));
    draw->setDateFormat(QwtDate::Second, QStringLiteral(" hh:mm:ss\ndd.MM.yyyy"));
    draw->setDateFormat(QwtDate::Minute, QStringLiteral("    hh:mm\ndd.MM.yyyy"));
    draw->setDateFormat(QwtDate::Hour, QStringLiteral("    hh:mm\ndd.MM.yyyy"));
    draw->setDateFormat(QwtDate::Day, QStringLiteral("dd.MM.yyyy"));
    draw->setDateFormat(QwtDate::Week, QStringLiteral("Www.yyyy"));
    draw->setDateFormat(QwtDate::Month, QStringLiteral("MM.yyyy"));
    draw->setDateFormat(QwtDate::Year, QStringLiteral("yyyy"));
}

void setUpZoomer(Zoomer* zoomer)
{
    zoomer->setTrackerMode(QwtPicker::AlwaysOff);
    zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
}

bool isStepChannelName(const QString& name)
{
    return name == LogText::CycloItem || name == trUse(LogText::CycloItem);
}

// Start of every run of equal step values, then the sample count: the curves
// are cut at these indices. Without a step channel, or with a constant one,
// that is just [0, samples].
QVector<int> stepBoundaries(const IDataLog& log)
{
    const int samples = log.size();
    QVector<int> bounds{0};
    int stepChannel = -1;
    for (int c = 0; c < log.count() && stepChannel < 0; ++c) {
        if (isStepChannelName(log.name(c)))
            stepChannel = c;
    }
    if (stepChannel >= 0 && samples > 0) {
        const LogColumn steps(log, stepChannel);
        double current = steps.at(0);
        for (int k = 1; k < samples; ++k) {
            const double step = steps.at(k);
            if (step != current && !(std::isnan(step) && std::isnan(current))) {
                bounds.append(k);
                current = step;
            }
        }
    }
    bounds.append(samples);
    if (bounds.size() - 1 > MaxSegments) {
        DiagLog::plain(Q_FUNC_INFO) << "step channel changes" << bounds.size() - 2
                                    << "times: the curves are drawn uncut";
        return {0, samples};
    }
    return bounds;
}

// A scale needs a width: a constant channel (or a single sample) is shown in
// a small band around its value. An empty channel has no range and leaves
// the scale as it was.
void setScaleAround(QwtPlot* plot, int axis, double low, double high, double padding)
{
    if (!std::isfinite(low) || !std::isfinite(high) || low > high)
        return;
    if (low == high) {
        low -= padding;
        high += padding;
    }
    plot->setAxisScale(axis, low, high);
}

double valuePadding(double value)
{
    return std::max(std::abs(value) * 1e-3, 1e-3);
}

} // namespace

CombinedPlot::CombinedPlot()
    : QwtPlot(nullptr)
{
    setAutoDelete(true);
    setAutoReplot(false);

    auto* plotCanvas = new QwtPlotCanvas;
    plotCanvas->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The right button on the canvas belongs to the zoomers.
    plotCanvas->setContextMenuPolicy(Qt::PreventContextMenu);
    setCanvas(plotCanvas);
    setCanvasBackground(QBrush(QColor(239, 235, 231)));

    m_tracker = new CursorText(canvas());
    m_tracker->setStateMachine(new QwtPickerDragPointMachine);
    m_tracker->setRubberBand(QwtPicker::NoRubberBand);
    m_tracker->setTrackerPen(QPen(Qt::black));
    m_tracker->setTrackerMode(QwtPicker::AlwaysOn);

    insertLegend(new QwtLegend, QwtPlot::BottomLegend);

    auto* grid = new QwtPlotGrid;
    grid->enableXMin(true);
    grid->enableYMin(false);
    grid->setMajorPen(Qt::gray, 2, Qt::DotLine);
    grid->setMinorPen(Qt::gray, 0, Qt::DotLine);
    grid->attach(this);

    enableAxis(yRight);
    setAxisScaleDraw(yRight, new PressureScaleDraw);
    auto* engine = new QwtDateScaleEngine(Qt::LocalTime);
    engine->setAttribute(QwtScaleEngine::Floating, true);
    setAxisScaleEngine(xBottom, engine);
    auto* dateDraw = new QwtDateScaleDraw(Qt::LocalTime);
    setDateFormats(dateDraw);
    dateDraw->setLabelAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    setAxisScaleDraw(xBottom, dateDraw);
    setAxisMaxMajor(xBottom, 10);
    setAxisMaxMinor(xBottom, 10);

    PlotAxis left;
    left.colour = QColor(0, 0, 255);
    left.axis = yLeft;
    left.zoomer = new Zoomer(xBottom, yLeft, canvas());
    setUpZoomer(left.zoomer);
    left.zoomer->setRubberBand(QwtPicker::RectRubberBand);
    left.zoomer->setRubberBandPen(QColor(128, 0, 0));
    PlotAxis right;
    right.colour = QColor(255, 0, 0);
    right.axis = yRight;
    right.zoomer = new Zoomer(xTop, yRight, canvas());
    setUpZoomer(right.zoomer);
    right.zoomer->setRubberBand(QwtPicker::NoRubberBand);
    m_axes = {left, right};
    applyTexts();

    setAutoReplot(true);
}

void CombinedPlot::clear()
{
    for (PlotAxis& plotAxis : m_axes) {
        qDeleteAll(plotAxis.curves);
        plotAxis.curves.clear();
    }
    replot();
}

void CombinedPlot::setLog(QSharedPointer<IDataLog> log)
{
    if (!log)
        return;
    const bool doReplot = autoReplot();
    setAutoReplot(false);

    QVector<int> visible;
    for (int c = 0; c < log->count(); ++c) {
        if (log->isVisible(c))
            visible.append(c);
    }
    if (visible.size() != 2) {
        DiagLog::plain(Q_FUNC_INFO) << "log with" << visible.size() << "visible channels is not drawn";
        setAutoReplot(doReplot);
        return;
    }

    const int time = log->timeChannel();
    m_tracker->setStartTime(log->size() > 0 ? log->value(time, 0) * 1000.0 : 0.0);
    for (int i = 0; i < 2; ++i) {
        m_axes[i].unit = log->unit(visible[i]);
        m_axes[i].name = log->name(visible[i]);
    }
    m_tracker->setUnits(m_axes[0].unit, m_axes[1].unit);

    const QVector<int> bounds = stepBoundaries(*log);
    const int segments = bounds.size() - 1;
    for (int i = 0; i < 2; ++i) {
        for (int s = 0; s < segments; ++s)
            addCurve(i, log, visible[i], bounds[s], bounds[s + 1], s == segments - 1);
    }
    applyTexts();

    setScaleAround(this, xBottom, log->minimum(time) * 1000.0, log->maximum(time) * 1000.0, 1000.0);
    for (int i = 0; i < 2; ++i) {
        const double low = log->minimum(visible[i]);
        setScaleAround(this, m_axes[i].axis, low, log->maximum(visible[i]), valuePadding(low));
    }

    setAutoReplot(doReplot);
    m_axes[0].zoomer->setZoomBase(true);
    m_axes[1].zoomer->setZoomBase(false);
}

void CombinedPlot::addCurve(int axisIndex, const QSharedPointer<IDataLog>& log, int channel, int begin, int end,
                            bool inLegend)
{
    PlotAxis& plotAxis = m_axes[axisIndex];
    auto* curve = new QwtPlotCurve;
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPen(plotAxis.colour, 2, Qt::SolidLine);
    curve->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    // Qwt adds an item to the legend when it is attached and does not take
    // it out when the attribute is cleared later.
    curve->setItemAttribute(QwtPlotItem::Legend, inLegend);
    curve->setAxes(xBottom, plotAxis.axis);
    curve->setData(new EnvelopeSeriesData(log, channel, begin, end, [this] { return pixelColumns(); }));
    plotAxis.curves.append(curve);
    curve->attach(this);
}

// Channel names and units are the log's own texts (a driver's log carries
// the language it was loaded in); they are looked up in the current language
// whenever they are shown.
void CombinedPlot::applyTexts()
{
    setAxisTitle(xBottom, trUse(LogText::Time));
    for (const PlotAxis& plotAxis : qAsConst(m_axes)) {
        if (plotAxis.name.isEmpty() && plotAxis.unit.isEmpty())
            continue;
        setAxisTitle(plotAxis.axis, trUse(plotAxis.name) + QStringLiteral(" [") + trUse(plotAxis.unit)
                                        + QLatin1Char(']'));
        if (!plotAxis.curves.isEmpty())
            plotAxis.curves.last()->setTitle(trUse(plotAxis.name));
    }
}

void CombinedPlot::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
    QwtPlot::changeEvent(event);
}

int CombinedPlot::pixelColumns() const
{
    return canvas()->contentsRect().width();
}

bool CombinedPlot::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QwtPlot::eventFilter(watched, event);
    // The envelopes have one column per canvas pixel: a new width needs new ones.
    if (watched == canvas() && event->type() == QEvent::Resize)
        updateAxes();
    return handled;
}

void CombinedPlot::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("Save plot as..."), this, &CombinedPlot::saveAs);
    menu.exec(event->globalPos());
}

void CombinedPlot::saveAs()
{
    const QStringList filters = PlotImageWriter::nameFilters();
    QString filter = filters.first();
    const QString folder = m_saveFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        : m_saveFolder;
    QString path = QFileDialog::getSaveFileName(this, tr("Save plot"), QDir(folder).filePath(tr("plot") + ".png"),
                                                filters.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + PlotImageWriter::suffixOf(filter);
    m_saveFolder = QFileInfo(path).absolutePath();
    QString error;
    if (!PlotImageWriter::write(this, path, &error)) {
        DiagLog::plain(Q_FUNC_INFO) << error;
        QMessageBox::warning(this, trUse(InterfaceText::Error), error);
    }
}
