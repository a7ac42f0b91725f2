#include "plot/CombinedPlot.h"

#include "model/DiagLog.h"
#include "model/LogColumn.h"
#include "model/LogText.h"
#include "model/TranslateAtUse.h"
#include "plot/CursorText.h"
#include "plot/EnvelopeCurve.h"
#include "plot/EnvelopeSeriesData.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotSaveDialog.h"
#include "plot/PressureDifference.h"
#include "plot/PressureScaleDraw.h"
#include "plot/Zoomer.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QtConcurrent>
#include <qwt_date_scale_draw.h>
#include <qwt_date_scale_engine.h>
#include <qwt_legend.h>
#include <qwt_picker_machine.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_picker.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_text.h>

#include <cmath>
#include <limits>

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
        LogColumn(log, stepChannel).withReader([&bounds, samples](const auto& steps) {
            double current = steps(0);
            for (int k = 1; k < samples; ++k) {
                const double step = steps(k);
                if (step != current && !(std::isnan(step) && std::isnan(current))) {
                    bounds.append(k);
                    current = step;
                }
            }
        });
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

// Colours of the further logs: temperature, pressure and pressure
// difference, apart from the first log's blue and red and from each other.
const QColor ExtraColours[][3] = {
    {QColor(0, 150, 150), QColor(230, 120, 0), QColor(0, 0, 0)},
    {QColor(120, 0, 180), QColor(200, 0, 130), QColor(110, 110, 110)},
    {QColor(0, 110, 0), QColor(130, 80, 20), QColor(160, 160, 0)},
};
constexpr int ExtraColourCount = int(sizeof ExtraColours / sizeof ExtraColours[0]);
constexpr int DifferenceRole = 2;

// role: 0 temperature, 1 pressure, DifferenceRole. Past the palette, hues a
// golden angle apart, at a brightness no colour of the palette has: no two
// curves look alike however many logs are open.
QColor extraColour(int log, int role)
{
    if (log < ExtraColourCount)
        return ExtraColours[log][role];
    const int k = (log - ExtraColourCount) * 3 + role;
    return QColor::fromHsv(int(std::fmod(20.0 + k * 137.508, 360.0)), 255, role == DifferenceRole ? 95 : 215);
}

// A hidden curve leaves the legend; its legend entry is its last piece.
void showCurve(const QList<QwtPlotCurve*>& pieces, bool on)
{
    for (QwtPlotCurve* piece : pieces)
        piece->setVisible(on);
    if (!pieces.isEmpty())
        pieces.last()->setItemAttribute(QwtPlotItem::Legend, on);
}

QVector<int> visibleChannels(const IDataLog& log)
{
    QVector<int> visible;
    for (int c = 0; c < log.count(); ++c) {
        if (log.isVisible(c))
            visible.append(c);
    }
    return visible;
}

// The channel of each y axis, -1 where the log has none; empty for a log
// that is not drawn. Pressure goes to the right whatever its place among
// the channels (our drivers put it second, other gauges' tables often
// first); a single channel that is no pressure goes to the left.
QVector<int> axisChannels(const IDataLog& log)
{
    const QVector<int> visible = visibleChannels(log);
    const int pressure = PressureDifference::pressureKey(log);
    if (visible.size() == 1)
        return visible.first() == pressure ? QVector<int>{-1, pressure} : QVector<int>{visible.first(), -1};
    if (visible.size() == 2)
        return visible.first() == pressure ? QVector<int>{visible.last(), pressure} : visible;
    return {};
}

struct Range
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void add(double a, double b)
    {
        if (!std::isfinite(a) || !std::isfinite(b) || a > b)
            return;
        low = std::min(low, a);
        high = std::max(high, b);
    }
};

} // namespace

CombinedPlot::CombinedPlot()
    : QwtPlot(nullptr)
{
    setAutoDelete(true);
    setAutoReplot(false);

    auto* plotCanvas = new PlotCanvas;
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
    applyTimeZone();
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

    // The shade and the pen of the fit range on the Analysis view's plots.
    m_spanBand = new QwtPlotZoneItem;
    m_spanBand->setOrientation(Qt::Vertical);
    m_spanBand->setBrush(QColor(255, 200, 0, 60));
    m_spanBand->setPen(QColor(200, 140, 0), 1, Qt::DashLine);
    m_spanBand->setVisible(false);
    m_spanBand->attach(this);
    m_spanPicker = new QwtPlotPicker(xBottom, yLeft, canvas());
    m_spanPicker->setStateMachine(new QwtPickerDragRectMachine);
    m_spanPicker->setMousePattern(QwtEventPattern::MouseSelect1, Qt::LeftButton, Qt::ShiftModifier);
    m_spanPicker->setRubberBand(QwtPicker::RectRubberBand);
    m_spanPicker->setRubberBandPen(QColor(200, 140, 0));
    m_spanPicker->setTrackerMode(QwtPicker::AlwaysOff);
    m_spanPicker->setEnabled(false);
    connect(m_spanPicker, qOverload<const QRectF&>(&QwtPlotPicker::selected), this, &CombinedPlot::spanDragged);
    applyTexts();

    setAutoReplot(true);
}

void CombinedPlot::clear()
{
    for (PlotAxis& plotAxis : m_axes) {
        qDeleteAll(plotAxis.curves);
        plotAxis.curves.clear();
    }
    for (ExtraLog& extra : m_extra)
        qDeleteAll(extra.curves);
    m_extra.clear();
    qDeleteAll(m_differenceCurves);
    m_differenceCurves.clear();
    m_differenceLabels.clear();
    m_first.reset();
    m_firstShift = 0.0;
    m_firstLabel.clear();
    applyTexts();
    rescale();
    replot();
}

void CombinedPlot::setLog(QSharedPointer<IDataLog> log, double shift)
{
    if (!log)
        return;
    const bool doReplot = autoReplot();
    setAutoReplot(false);

    const QVector<int> channels = axisChannels(*log);
    if (channels.isEmpty()) {
        DiagLog::plain(Q_FUNC_INFO) << "log with" << visibleChannels(*log).size() << "visible channels is not drawn";
        setAutoReplot(doReplot);
        return;
    }

    const int time = log->timeChannel();
    if (log->size() > 0 && std::isfinite(log->value(time, 0))) {
        m_firstSample = qint64(log->value(time, 0));
        if (!m_zone.isComputer())
            applyTimeZone();
    }
    for (int i = 0; i < 2; ++i) {
        m_axes[i].unit = channels[i] < 0 ? QString() : log->unit(channels[i]);
        m_axes[i].name = channels[i] < 0 ? QString() : log->name(channels[i]);
    }

    const QVector<int> bounds = stepBoundaries(*log);
    const int segments = bounds.size() - 1;
    m_first = log;
    m_firstShift = shift;
    applySpan();
    for (ExtraLog& extra : m_extra) {
        extra.difference.reset();
        extra.differenceFound = false;
        // A difference to the log before is of no use when it comes.
        extra.differenceFinding = nullptr;
    }
    for (int i = 0; i < 2; ++i) {
        for (int s = 0; s < segments && channels[i] >= 0; ++s)
            m_axes[i].curves.append(
                addCurve(i, log, channels[i], bounds[s], bounds[s + 1], s == segments - 1, shift, m_axes[i].colour));
    }
    applyTexts();
    rescale();
    setAutoReplot(doReplot);
    m_axes[0].zoomer->setZoomBase(true);
    m_axes[1].zoomer->setZoomBase(false);
}

void CombinedPlot::addLog(QSharedPointer<IDataLog> log, const QString& label, double shift)
{
    if (!log)
        return;
    const QVector<int> channels = axisChannels(*log);
    if (channels.isEmpty()) {
        DiagLog::plain(Q_FUNC_INFO) << "log with" << visibleChannels(*log).size() << "visible channels is not drawn";
        return;
    }
    const bool doReplot = autoReplot();
    setAutoReplot(false);
    ExtraLog extra;
    extra.log = log;
    extra.label = label;
    extra.shift = shift;
    const int colour = m_extra.size();
    const QVector<int> bounds = stepBoundaries(*log);
    const int segments = bounds.size() - 1;
    extra.channels = channels;
    for (int i = 0; i < 2; ++i) {
        // An axis the first log left empty is named by the first log drawn on it.
        if (channels[i] >= 0 && m_axes[i].name.isEmpty() && m_axes[i].unit.isEmpty()) {
            m_axes[i].unit = log->unit(channels[i]);
            m_axes[i].name = log->name(channels[i]);
        }
        for (int s = 0; s < segments && channels[i] >= 0; ++s) {
            QwtPlotCurve* curve = addCurve(
                i, log, channels[i], bounds[s], bounds[s + 1], s == segments - 1, shift, extraColour(colour, i));
            extra.curves.append(curve);
            (i == 0 ? extra.leftCurves : extra.rightCurves).append(curve);
        }
    }
    m_extra.append(extra);
    rebuildDifference();
    applyTexts();
    rescale();
    setAutoReplot(doReplot);
    m_axes[0].zoomer->setZoomBase(true);
    m_axes[1].zoomer->setZoomBase(false);
}

void CombinedPlot::setLogLabel(const QString& label)
{
    m_firstLabel = label;
    applyTexts();
}

void CombinedPlot::setDifference(bool on)
{
    if (on == m_difference)
        return;
    m_difference = on;
    applyDifference();
}

void CombinedPlot::applyDifference()
{
    const bool doReplot = autoReplot();
    setAutoReplot(false);
    rebuildDifference();
    applyTexts();
    rescale();
    setAutoReplot(doReplot);
    m_axes[0].zoomer->setZoomBase(true);
    m_axes[1].zoomer->setZoomBase(false);
}

void CombinedPlot::rebuildDifference()
{
    qDeleteAll(m_differenceCurves);
    m_differenceCurves.clear();
    m_differenceLabels.clear();
    for (ExtraLog& extra : m_extra)
        extra.differenceMissing = false;
    for (int e = 0; m_difference && m_first && e < m_extra.size(); ++e) {
        ExtraLog& extra = m_extra[e];
        if (!extra.differenceFound && qint64(extra.log->size()) + m_first->size() > DifferenceInPlace) {
            findDifference(extra);
            continue;
        }
        if (!extra.differenceFound) {
            extra.difference = PressureDifference::of(*extra.log, extra.shift, *m_first, m_firstShift);
            extra.differenceFound = true;
        }
        const DataLogPtr difference = extra.difference;
        if (!difference) {
            extra.differenceMissing = true;
            DiagLog::plain(Q_FUNC_INFO) << extra.label << "has no pressure difference to the first log:"
                                        << (hasPressures(extra) ? "the two do not overlap in time"
                                                                : "either has no pressure channel");
            continue;
        }
        QwtPlotCurve* curve =
            addCurve(0, difference, 1, 0, difference->size(), true, 0.0, extraColour(e, DifferenceRole));
        m_differenceCurves.append(curve);
        m_differenceLabels.append(extra.label);
    }
    // The differences take the left axis; without any it keeps the temperatures.
    const bool showTemperature = m_differenceCurves.isEmpty();
    showCurve(m_axes[0].curves, showTemperature);
    for (const ExtraLog& extra : qAsConst(m_extra))
        showCurve(extra.leftCurves, showTemperature);
    refreshLegend();
}

// Qwt leaves an entry in the legend when its curve leaves it, and appends
// one that comes back at the end: every entry is taken out and those of the
// curves in it put back, in the curves' order.
void CombinedPlot::refreshLegend()
{
    const QwtPlotItemList items = itemList();
    for (QwtPlotItem* item : items)
        emit legendDataChanged(itemToInfo(item), QList<QwtLegendData>());
    updateLegend();
}

bool CombinedPlot::hasPressures(const ExtraLog& extra) const
{
    return PressureDifference::pressureKey(*extra.log) >= 0 && m_first
        && PressureDifference::pressureKey(*m_first) >= 0;
}

// Every log's time range on the x axis; the left axis holds the
// temperatures, or the differences while they are shown.
void CombinedPlot::rescale()
{
    Range time;
    Range left;
    Range right;
    const auto addLog = [&](const IDataLog& log, double shift, bool temperatures) {
        const QVector<int> channels = axisChannels(log);
        const int t = log.timeChannel();
        time.add((log.minimum(t) + shift) * 1000.0, (log.maximum(t) + shift) * 1000.0);
        if (temperatures && channels[0] >= 0)
            left.add(log.minimum(channels[0]), log.maximum(channels[0]));
        if (channels[1] >= 0)
            right.add(log.minimum(channels[1]), log.maximum(channels[1]));
    };
    const bool temperatures = m_differenceCurves.isEmpty();
    if (m_first)
        addLog(*m_first, m_firstShift, temperatures);
    for (const ExtraLog& extra : qAsConst(m_extra))
        addLog(*extra.log, extra.shift, temperatures);
    // A difference curve is its log's only channel: the log's range is the
    // curve's, without waiting for the curve's scan.
    for (const ExtraLog& extra : qAsConst(m_extra)) {
        if (!temperatures && extra.difference)
            left.add(extra.difference->minimum(1), extra.difference->maximum(1));
    }
    // An axis nothing is drawn against would show a scale of nothing.
    bool leftDrawn = !temperatures || !m_axes[0].curves.isEmpty();
    for (const ExtraLog& extra : qAsConst(m_extra))
        leftDrawn = leftDrawn || !extra.leftCurves.isEmpty();
    bool rightDrawn = !m_axes[1].curves.isEmpty();
    for (const ExtraLog& extra : qAsConst(m_extra))
        rightDrawn = rightDrawn || !extra.rightCurves.isEmpty();
    enableAxis(yLeft, !m_first || leftDrawn);
    enableAxis(yRight, !m_first || rightDrawn);
    setScaleAround(this, xBottom, time.low, time.high, 1000.0);
    setScaleAround(this, yLeft, left.low, left.high, valuePadding(left.low));
    setScaleAround(this, yRight, right.low, right.high, valuePadding(right.low));
}

QwtPlotCurve* CombinedPlot::addCurve(int axisIndex, const QSharedPointer<IDataLog>& log, int channel, int begin,
                                     int end, bool inLegend, double shift, const QColor& colour)
{
    const PlotAxis& plotAxis = m_axes[axisIndex];
    auto* curve = new EnvelopeCurve;
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPen(colour, 2, Qt::SolidLine);
    curve->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    // Qwt adds an item to the legend when it is attached and does not take
    // it out when the attribute is cleared later.
    curve->setItemAttribute(QwtPlotItem::Legend, inLegend);
    curve->setAxes(xBottom, plotAxis.axis);
    auto* series = new EnvelopeSeriesData(log, channel, begin, end, [this] { return pixelColumns(); });
    series->setPixelRows([this] { return canvas()->contentsRect().height(); });
    if (shift != 0.0)
        series->setTimeShift(shift);
    curve->setData(series);
    curve->attach(this);
    watchScan(curve);
    return curve;
}

// Subtracting millions of samples writes as many into fresh memory, which
// held the window up for most of a second.
void CombinedPlot::findDifference(ExtraLog& extra)
{
    if (extra.differenceFinding)
        return;
    auto* finding = new QFutureWatcher<DataLogPtr>(this);
    connect(finding, &QFutureWatcherBase::finished, this, [this, finding] { differenceFound(finding); });
    extra.differenceFinding = finding;
    m_differences.append(finding);
    // The task holds both logs: the plot may drop them meanwhile.
    finding->setFuture(
        QtConcurrent::run([log = extra.log, shift = extra.shift, first = m_first, firstShift = m_firstShift] {
            return PressureDifference::of(*log, shift, *first, firstShift);
        }));
}

void CombinedPlot::differenceFound(QFutureWatcher<DataLogPtr>* finding)
{
    m_differences.removeOne(finding);
    finding->deleteLater();
    // A log cleared away or a first log changed meanwhile leaves it unowned.
    for (ExtraLog& extra : m_extra) {
        if (extra.differenceFinding != finding)
            continue;
        extra.differenceFinding = nullptr;
        extra.difference = finding->result();
        extra.differenceFound = true;
        if (m_difference)
            applyDifference();
        break;
    }
    backgroundDone();
}

void CombinedPlot::backgroundDone()
{
    if (scansPending())
        return;
    replot();
    emit envelopesReady();
}

void CombinedPlot::watchScan(const QwtPlotCurve* curve)
{
    const QFuture<void> scanned = static_cast<const EnvelopeSeriesData*>(curve->data())->scanned();
    if (scanned.isFinished())
        return;
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        m_scans.removeOne(watcher);
        watcher->deleteLater();
        backgroundDone();
    });
    m_scans.append(watcher);
    watcher->setFuture(scanned);
}

// Channel names and units are the log's own texts (a driver's log carries
// the language it was loaded in); they are looked up in the current language
// whenever they are shown.
void CombinedPlot::applyTexts()
{
    setAxisTitle(xBottom, trUse(LogText::Time) + QStringLiteral(", ") + m_zone.label(m_firstSample));
    const auto named = [](const QString& label, const QString& text) {
        return label.isEmpty() ? text : label + QStringLiteral(": ") + text;
    };
    for (int i = 0; i < m_axes.size(); ++i) {
        const PlotAxis& plotAxis = m_axes.at(i);
        if (plotAxis.name.isEmpty() && plotAxis.unit.isEmpty()) {
            setAxisTitle(plotAxis.axis, QString());
            continue;
        }
        setAxisTitle(plotAxis.axis,
                     trUse(plotAxis.name) + QStringLiteral(" [") + trUse(plotAxis.unit) + QLatin1Char(']'));
        if (!plotAxis.curves.isEmpty())
            plotAxis.curves.last()->setTitle(named(m_firstLabel, trUse(plotAxis.name)));
    }
    for (const ExtraLog& extra : qAsConst(m_extra)) {
        for (int i = 0; i < 2; ++i) {
            const QList<QwtPlotCurve*>& pieces = i == 0 ? extra.leftCurves : extra.rightCurves;
            if (!pieces.isEmpty())
                pieces.last()->setTitle(named(extra.label, trUse(extra.log->name(extra.channels[i]))));
        }
    }
    const QString firstName = m_firstLabel.isEmpty() ? tr("first log") : m_firstLabel;
    for (int d = 0; d < m_differenceCurves.size(); ++d)
        m_differenceCurves.at(d)->setTitle(m_differenceLabels.at(d) + QStringLiteral(" − ") + firstName
                                           + QStringLiteral(": ") + tr("Pressure difference"));
    QStringList missing;
    for (const ExtraLog& extra : qAsConst(m_extra)) {
        if (!extra.differenceMissing)
            continue;
        missing << (hasPressures(extra) ? tr("No pressure difference of %1 and %2: the logs do not overlap in time.")
                                              .arg(extra.label, firstName)
                                        : tr("No pressure difference of %1 and %2: a log has no pressure channel.")
                                              .arg(extra.label, firstName));
    }
    QwtText note(missing.join(QLatin1Char('\n')), QwtText::PlainText);
    note.setColor(QColor(170, 0, 0));
    setFooter(note);
    if (!m_differenceCurves.isEmpty())
        setAxisTitle(yLeft,
                     tr("Pressure difference") + QStringLiteral(" [") + trUse(m_axes[1].unit) + QLatin1Char(']'));
}

void CombinedPlot::setTimeZone(const TimeZoneChoice& zone)
{
    m_zone = zone;
    const QwtInterval shown = axisInterval(xBottom);
    applyTimeZone();
    setAxisScale(xBottom, shown.minValue(), shown.maxValue());
    applyTexts();
    replot();
}

// The date scale works in a Qt time spec: the computer's zone as local time,
// any other as its offset at the first sample (a log of a few weeks that
// crosses a change of summer time shows the later part an hour off).
void CombinedPlot::applyTimeZone()
{
    const Qt::TimeSpec spec = m_zone.isComputer() ? Qt::LocalTime : Qt::OffsetFromUTC;
    const int offset = m_zone.isComputer() ? 0 : m_zone.offsetAt(m_firstSample);
    auto* engine = new QwtDateScaleEngine(spec);
    engine->setUtcOffset(offset);
    engine->setAttribute(QwtScaleEngine::Floating, true);
    setAxisScaleEngine(xBottom, engine);
    auto* dateDraw = new QwtDateScaleDraw(spec);
    dateDraw->setUtcOffset(offset);
    setDateFormats(dateDraw);
    dateDraw->setLabelAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    setAxisScaleDraw(xBottom, dateDraw);
}

void CombinedPlot::setSpanPicking(bool on)
{
    m_spanPicking = on;
    m_spanPicker->setEnabled(on);
    applySpan();
    replot();
}

void CombinedPlot::showSpan(double from, double to)
{
    m_spanFrom = from;
    m_spanTo = to;
    applySpan();
    replot();
}

void CombinedPlot::applySpan()
{
    const bool shown = m_spanPicking && m_first && m_spanFrom <= m_spanTo;
    m_spanBand->setVisible(shown);
    if (shown)
        m_spanBand->setInterval((m_spanFrom + m_firstShift) * 1000.0, (m_spanTo + m_firstShift) * 1000.0);
}

// A click without a drag picks no span.
void CombinedPlot::spanDragged(const QRectF& picked)
{
    const QRectF rect = picked.normalized();
    if (!m_first || !(rect.width() > 0.0))
        return;
    emit spanPicked(rect.left() / 1000.0 - m_firstShift, rect.right() / 1000.0 - m_firstShift);
}

double CombinedPlot::visibleFrom() const
{
    return axisInterval(xBottom).minValue() / 1000.0;
}

double CombinedPlot::visibleTo() const
{
    return axisInterval(xBottom).maxValue() / 1000.0;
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
    menu.addAction(PlotSaveDialog::menuText(), this, &CombinedPlot::saveAs);
    menu.exec(event->globalPos());
}

void CombinedPlot::saveAs()
{
    PlotSaveDialog::saveAs(this, tr("plot"), &m_saveFolder);
}
