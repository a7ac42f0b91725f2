// Replot time of the plot panel on the largest Tuvo-K1 log, full view and
// zoomed to 1 % of its time range, against the same plot drawing the same
// samples through plain QwtPlotCurve samples; the time setLog() takes and
// the background scans after it. Runs offscreen; prints medians, and one
// line per goal with its ratio.
#include "model/DataLog.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"
#include "plot/CombinedPlot.h"
#include "plot/Zoomer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Pages = 262140;
constexpr int SamplesPerPage = 30;
constexpr int Samples = Pages * SamplesPerPage;
constexpr int Runs = 7;

// The goals, in milliseconds.
constexpr double FullViewGoal = 5.0;
constexpr double ZoomedGoal = 3.0;
constexpr double SetLogGoal = 50.0;

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

LogChannel* sizedChannel(const QString& name, const QString& unit,
                         ChannelValues::Type type = ChannelValues::Type::Double)
{
    auto* channel = new LogChannel(name, unit);
    channel->values = ChannelValues(type);
    channel->values.resize(Samples);
    return channel;
}

// The channels a driver builds from a full memory, in the types it stores
// them in: one sample a second,
// temperature and pressure varying like a well test with sensor noise.
QSharedPointer<DataLog> largestK1Log()
{
    auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
    LogChannel* time = sizedChannel(LogText::Time, LogText::Sec);
    LogChannel* rawTemperature =
        sizedChannel(MeasurementText::Temperature, LogText::Signal, ChannelValues::Type::UInt32);
    LogChannel* rawPressure = sizedChannel(MeasurementText::Pressure, LogText::Signal, ChannelValues::Type::UInt32);
    LogChannel* step = sizedChannel(LogText::CycloItem, LogText::Signal, ChannelValues::Type::UInt8);
    LogChannel* battery = sizedChannel(MeasurementText::Battary, LogText::Signal, ChannelValues::Type::UInt16);
    LogChannel* temperature = sizedChannel(MeasurementText::Temperature, MeasurementText::Celsius);
    LogChannel* pressure = sizedChannel(MeasurementText::Pressure, MeasurementText::MegaPascal);
    QRandomGenerator noise(2026);
    for (int i = 0; i < Samples; ++i) {
        const double phase = i / 400000.0;
        const double temperatureCount = 400000 + 150000 * std::sin(phase) + noise.bounded(40);
        const double pressureCount = 80000000 + 20000000 * std::cos(phase * 0.7) + noise.bounded(2000);
        time->values.set(i, 1700000000.0 + i);
        rawTemperature->values.set(i, temperatureCount);
        rawPressure->values.set(i, pressureCount);
        step->values.set(i, 0);
        battery->values.set(i, 3600 - i / SamplesPerPage / 1000);
        temperature->values.set(i, -40.0 + 2.0e-4 * temperatureCount + 1.0e-12 * temperatureCount * temperatureCount);
        pressure->values.set(i, -12.0 + 4.0e-7 * pressureCount + 1.0e-17 * pressureCount * pressureCount);
    }
    for (LogChannel* channel : {time, rawTemperature, rawPressure, step, battery, temperature, pressure}) {
        channel->recalcRange();
        log->addChannel(log->count(), channel);
    }
    temperature->precision = 3;
    pressure->precision = 6;
    temperature->visible = true;
    pressure->visible = true;
    return log;
}

// Counts the canvas paints, so that a replot that drew nothing is noticed.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Timing
{
    double full = 0;
    double zoomed = 0;
    double fullEnvelope = 0;
    double zoomedEnvelope = 0;
};

bool timeReplots(CombinedPlot& plot, int runs, double* medianMs)
{
    PaintCounter counter;
    plot.canvas()->installEventFilter(&counter);
    QVector<double> times;
    QElapsedTimer timer;
    plot.replot();
    for (int run = 0; run < runs; ++run) {
        timer.start();
        plot.replot();
        times << timer.nsecsElapsed() / 1e6;
    }
    plot.canvas()->removeEventFilter(&counter);
    *medianMs = median(times);
    return counter.paints == runs + 1;
}

QRectF onePercent(const CombinedPlot& plot)
{
    const QRectF base = plot.plotAxis(0).zoomer->zoomBase();
    const double width = base.width() / 100.0;
    return QRectF(base.center().x() - width / 2, base.top(), width, base.height());
}

// The envelopes alone: Qwt sets the view when it updates the axes, and the
// series find their points when asked for their size.
double updateAxesMs(CombinedPlot& plot, int runs)
{
    QVector<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        plot.updateAxes();
        for (const QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
            static_cast<const QwtPlotCurve*>(item)->dataSize();
        times << timer.nsecsElapsed() / 1e6;
    }
    return median(times);
}

bool timePlot(CombinedPlot& plot, int runs, Timing* timing)
{
    if (!timeReplots(plot, runs, &timing->full))
        return false;
    timing->fullEnvelope = updateAxesMs(plot, runs);
    plot.plotAxis(0).zoomer->zoom(onePercent(plot));
    const bool zoomed = timeReplots(plot, runs, &timing->zoomed);
    timing->zoomedEnvelope = updateAxesMs(plot, runs);
    plot.plotAxis(0).zoomer->zoom(0);
    return zoomed;
}

void showPlot(CombinedPlot& plot)
{
    plot.resize(1280, 720);
    plot.show();
    QApplication::processEvents();
}

// Draw inside replot() rather than on the next event loop pass, so that the
// time measured is the whole replot. Set after setLog(): in the program its
// replot paints on the next pass of the event loop, not inside setLog().
void paintImmediately(CombinedPlot& plot)
{
    qobject_cast<QwtPlotCanvas*>(plot.canvas())->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
}

// Runs the event loop until the background scans are done and the plot has
// replotted with them; milliseconds waited.
double waitForScans(CombinedPlot& plot)
{
    QElapsedTimer timer;
    timer.start();
    if (plot.scansPending()) {
        QEventLoop loop;
        QObject::connect(&plot, &CombinedPlot::envelopesReady, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

void printGoal(const char* what, double ms, double goal)
{
    std::printf("%s: %.1f ms, goal <= %.0f ms, ratio %.2f\n", what, ms, goal, ms / goal);
}

// Mouse moves across the canvas: the tracker text and its overlay only.
double trackerMoveMs(CombinedPlot& plot)
{
    QWidget* canvas = plot.canvas();
    QVector<double> times;
    QElapsedTimer timer;
    for (int x = 10; x < canvas->width() - 10; x += 40) {
        const QPoint at(x, canvas->height() / 2);
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        timer.start();
        QApplication::sendEvent(canvas, &move);
        QApplication::processEvents();
        times << timer.nsecsElapsed() / 1e6;
    }
    return median(times);
}

QwtPlotCurve* plainCurve(const CombinedPlot& plot, int axisIndex, const IDataLog& log, int channel)
{
    QVector<QPointF> samples(log.size());
    for (int k = 0; k < log.size(); ++k)
        samples[k] = QPointF(log.value(log.timeChannel(), k) * 1000.0, log.value(channel, k));
    auto* curve = new QwtPlotCurve;
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPen(plot.plotAxis(axisIndex).colour, 2, Qt::SolidLine);
    curve->setAxes(QwtPlot::xBottom, plot.plotAxis(axisIndex).axis);
    curve->setSamples(samples);
    return curve;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QElapsedTimer timer;
    timer.start();
    const QSharedPointer<DataLog> log = largestK1Log();
    std::printf("built the largest Tuvo-K1 log in memory: %d pages x %d = %d samples in %.1f s\n",
                Pages,
                SamplesPerPage,
                log->size(),
                timer.elapsed() / 1000.0);

    CombinedPlot envelopePlot;
    showPlot(envelopePlot);
    timer.restart();
    envelopePlot.setLog(log);
    const double setLogMs = timer.nsecsElapsed() / 1e6;
    const double scanMs = setLogMs + waitForScans(envelopePlot);
    paintImmediately(envelopePlot);
    Timing envelope;
    if (!timePlot(envelopePlot, Runs, &envelope)) {
        std::fprintf(stderr, "the envelope plot did not paint on every replot\n");
        return 1;
    }
    const double trackerMs = trackerMoveMs(envelopePlot);
    const size_t drawnPoints = envelopePlot.plotAxis(1).curves.first()->dataSize();

    // The same plot, its curves swapped for plain ones holding every sample.
    CombinedPlot plainPlot;
    showPlot(plainPlot);
    paintImmediately(plainPlot);
    plainPlot.setLog(log);
    plainPlot.clear();
    for (int i = 0; i < 2; ++i)
        plainCurve(plainPlot, i, *log, i == 0 ? 5 : 6)->attach(&plainPlot);
    const int plainRuns = 3;
    Timing plain;
    if (!timePlot(plainPlot, plainRuns, &plain)) {
        std::fprintf(stderr, "the plain plot did not paint on every replot\n");
        return 1;
    }

    // Four gauges in one well: the log drawn four times, each a minute later
    // than the one before, so that every curve has envelopes of its own (the
    // samples are shared: four copies would take gigabytes for nothing).
    CombinedPlot overlaid;
    showPlot(overlaid);
    timer.restart();
    overlaid.setLog(log);
    for (int extra = 1; extra < 4; ++extra)
        overlaid.addLog(log, QStringLiteral("log %1").arg(extra + 1), extra * 60.0);
    const double overlaidSetMs = timer.nsecsElapsed() / 1e6;
    waitForScans(overlaid);
    paintImmediately(overlaid);
    Timing four;
    if (!timePlot(overlaid, Runs, &four)) {
        std::fprintf(stderr, "the overlaid plot did not paint on every replot\n");
        return 1;
    }
    timer.restart();
    overlaid.setDifference(true);
    const double differenceOnMs = timer.nsecsElapsed() / 1e6;
    const double differenceShownMs = differenceOnMs + waitForScans(overlaid);
    Timing fourDifference;
    if (!timePlot(overlaid, Runs, &fourDifference)) {
        std::fprintf(stderr, "the difference plot did not paint on every replot\n");
        return 1;
    }

    const int columns = envelopePlot.canvas()->contentsRect().width();
    std::printf(
        "canvas %d pixel columns; the pressure envelope hands Qwt %zu points at full view\n", columns, drawnPoints);
    std::printf(
        "setLog (curves, step check): %.1f ms; its background scans done %.1f ms after the call\n", setLogMs, scanMs);
    std::printf("replot, envelope, full view:   median %7.1f ms over %d runs\n", envelope.full, Runs);
    std::printf("replot, envelope, 1 %% zoom:    median %7.1f ms over %d runs\n", envelope.zoomed, Runs);
    std::printf("  of which the envelopes of both curves: %.1f ms full view, %.2f ms at 1 %% zoom\n",
                envelope.fullEnvelope,
                envelope.zoomedEnvelope);
    std::printf("replot, plain curve, full view: median %7.1f ms over %d runs\n", plain.full, plainRuns);
    std::printf("replot, plain curve, 1 %% zoom:  median %7.1f ms over %d runs\n", plain.zoomed, plainRuns);
    std::printf("plain / envelope: %.0fx full view, %.0fx at 1 %% zoom\n",
                plain.full / envelope.full,
                plain.zoomed / envelope.zoomed);
    std::printf("tracker, one mouse move: median %.2f ms\n", trackerMs);
    std::printf("four logs overlaid (setLog + 3 addLog: %.0f ms):\n", overlaidSetMs);
    std::printf("replot, four logs, full view:  median %7.1f ms, %.1f ms per extra log (one log: %.1f ms)\n",
                four.full,
                (four.full - envelope.full) / 3.0,
                envelope.full);
    std::printf("replot, four logs, 1 %% zoom:   median %7.1f ms, %.1f ms per extra log (one log: %.1f ms)\n",
                four.zoomed,
                (four.zoomed - envelope.zoomed) / 3.0,
                envelope.zoomed);
    std::printf(
        "setDifference(true) with four logs: %.0f ms; the differences found in the background and drawn "
        "%.0f ms after the call\n",
        differenceOnMs,
        differenceShownMs);
    std::printf("replot, four logs and 3 differences, full view: median %7.1f ms, 1 %% zoom: %.1f ms\n",
                fourDifference.full,
                fourDifference.zoomed);
    printGoal("full view", envelope.full, FullViewGoal);
    printGoal("1 % zoom", envelope.zoomed, ZoomedGoal);
    printGoal("setLog", setLogMs, SetLogGoal);
    return 0;
}
