/*
 * Builds synthetic gauge logs in memory, hands them to CombinedPlot or to the classes beneath it,
 * and compares the curves, axes, read-outs, pixels and files that come out with values worked out
 * from the same formulas. The helpers at the top make the logs under fixed channel keys, which the
 * tests use as plain numbers, and give slow, obvious counterparts to the fast code, such as
 * bruteForceExtremes. Times are in seconds in a log and in milliseconds on the plot, hence the
 * factor 1000 throughout. Long logs are scanned in the background, so tests that depend on the
 * result wait for envelopesReady or for the scan itself.
 */
#include "model/DataLog.h"
#include "model/LogColumn.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"
#include "plot/CombinedPlot.h"
#include "plot/CursorText.h"
#include "plot/EnvelopeBand.h"
#include "plot/EnvelopeCurve.h"
#include "plot/EnvelopePyramid.h"
#include "plot/EnvelopeSeriesData.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotImageWriter.h"
#include "plot/Zoomer.h"
#include "text/TimeZoneChoice.h"

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>
#include <qwt_date_scale_draw.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_draw.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <atomic>
#include <cmath>
#include <functional>

namespace {

// In seconds since 1970: 14.11.2023 22:13:20 UTC, the time the expected read-outs count from.
// Being a whole number, it lets a test get a sample's index back from a point as x / 1000 - Start.
constexpr double Start = 1700000000.0;

using Series = std::function<double(int)>;

// Calls value once for each index, in rising order, so a generator that keeps state, like the
// random one in pyramidLog, gives the same series on each run. With samples at 0 the channel stays
// empty and value is not called.
LogChannel* channel(const QString& name, const QString& unit, int samples, const Series& value, bool visible = false)
{
    auto* c = new LogChannel(name, unit);
    c->values.reserve(samples);
    for (int i = 0; i < samples; ++i)
        c->append(value(i));
    // Channels are hidden unless asked otherwise; a test that wants another choice of visible
    // channels sets this flag again by key.
    c->visible = visible;
    return c;
}

// A log laid out as the drivers make it: raw channels, the step channel, and
// the two converted channels, which are the only visible ones.
QSharedPointer<DataLog> gaugeLog(int samples, const Series& temperature, const Series& pressure, const Series& step,
                                 const QString& pressureUnit = MeasurementText::MegaPascal, double period = 1.0)
{
    // The keys are part of the contract with the tests: 0 is the time, 3 the step, 5 the
    // temperature and 6 the pressure. Moving a channel here means changing the literal 3, 5 and 6
    // used all over the tests.
    auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
    const auto zero = [](int) { return 0.0; };
    // period is the spacing in seconds: with 60.0, sample 1440 lies exactly one day after Start.
    log->addChannel(0, channel(LogText::Time, LogText::Sec, samples, [=](int i) { return Start + i * period; }));
    log->addChannel(1, channel(MeasurementText::Temperature, LogText::Signal, samples, zero));
    log->addChannel(2, channel(MeasurementText::Pressure, LogText::Signal, samples, zero));
    log->addChannel(3, channel(LogText::CycloItem, LogText::Signal, samples, step));
    log->addChannel(4, channel(MeasurementText::Battary, LogText::Signal, samples, zero));
    // Channels 5 and 6 bear the same names as the raw channels 1 and 2. Only the unit and the
    // visible flag tell them apart, so code that looked a channel up by name alone could end up
    // with the zeros.
    log->addChannel(5, channel(MeasurementText::Temperature, MeasurementText::Celsius, samples, temperature, true));
    log->addChannel(6, channel(MeasurementText::Pressure, pressureUnit, samples, pressure, true));
    return log;
}

// A log laid out as other gauges' tables open: the time, then the visible
// channels named, in that order; pressures 10 MPa and falling, temperatures
// 50 C and rising.
QSharedPointer<DataLog> tableLog(const QStringList& names, int samples = 100)
{
    // With the default 100 samples the pressure runs from 10.0 down to 9.01 and the temperature
    // from 50.0 up to 59.9, the scale bounds that channelsGoToTheirAxes expects.
    auto log = QSharedPointer<DataLog>::create(QStringLiteral("table"));
    log->addChannel(0, channel(LogText::Time, LogText::Sec, samples, [](int i) { return Start + i; }));
    for (const QString& name : names) {
        // A name other than Pressure gets the temperature unit and formula.
        const bool pressure = name == MeasurementText::Pressure;
        // Taking the present count as the key numbers the channels 1, 2 and so on behind the time,
        // in the order of names.
        log->addChannel(log->count(),
                        channel(
                            name,
                            pressure ? MeasurementText::MegaPascal : MeasurementText::Celsius,
                            samples,
                            [pressure](int i) { return pressure ? 10.0 - i / 100.0 : 50.0 + i / 10.0; },
                            true));
    }
    return log;
}

// A slow swing of 20 around 40 with a ripple of 0.5 on top, so values stay between 19.5 and 60.5.
// The ripple makes the extremes of a pixel column fall inside it rather than at its ends, and the
// upper bound lets tests look for a spike above 85 where the wave cannot reach.
double wave(int i)
{
    return 40.0 + 20.0 * std::sin(i / 5000.0) + 0.5 * std::sin(i * 0.7);
}

// A log that is no DataLog: the plot can only read it through the interface.
class InterfaceOnlyLog : public IDataLog
{
public:
    // Shares ownership of the wrapped log, so the wrapper can outlive the pointer the test made it
    // from.
    explicit InterfaceOnlyLog(QSharedPointer<DataLog> log)
        : m_log(std::move(log))
    {
    }
    int count() const override { return m_log->count(); }
    int size() const override { return m_log->size(); }
    double value(int c, int i) const override
    {
        // Counting happens in a const method that a background scan may call from its own thread,
        // which is why the counter is both mutable and atomic.
        ++reads;
        return m_log->value(c, i);
    }
    double maximum(int c) const override { return m_log->maximum(c); }
    double minimum(int c) const override { return m_log->minimum(c); }
    int timeChannel() const override { return m_log->timeChannel(); }
    bool isVisible(int c) const override { return m_log->isVisible(c); }
    QString name(int c) const override { return m_log->name(c); }
    QString unit(int c) const override { return m_log->unit(c); }
    QString deviceName() const override { return m_log->deviceName(); }
    int precision(int c) const override { return m_log->precision(c); }

    // Samples read so far, from any thread.
    mutable std::atomic<qint64> reads{0};

private:
    QSharedPointer<DataLog> m_log;
};

// Null when the curve holds some other kind of series. A test that isn't sure of the kind must
// check the result before using it.
const EnvelopeSeriesData* envelope(const QwtPlotCurve* curve)
{
    return dynamic_cast<const EnvelopeSeriesData*>(curve->data());
}

// Reads the series as a drawing curve would, by its size and then by index. What comes back
// depends on the view set before through setRectOfInterest or by the plot.
QVector<QPointF> points(const QwtSeriesData<QPointF>& data)
{
    QVector<QPointF> result;
    for (size_t i = 0; i < data.size(); ++i)
        result.append(data.sample(i));
    return result;
}

// The column of x among `columns` equal columns from left, by the same rule
// as the envelope: x belongs to the last column whose left edge it reaches.
int columnOf(double x, double left, double width, int columns)
{
    // The division gives a first guess that rounding can put one column off. The clamp takes in
    // the right border: with left 0, width 10 and 3 columns, x = 30 gives 3 and is put into column
    // 2, so the last sample of a full view still has a column.
    int c = std::clamp(int(std::floor((x - left) / width)), 0, columns - 1);
    // Both loops test against left + width * c itself, so a sample lying exactly on a border goes
    // to the column that starts there, whatever the division made of it.
    while (c + 1 < columns && x >= left + width * (c + 1))
        ++c;
    while (c > 0 && x < left + width * c)
        --c;
    return c;
}

// A series for the pyramid: four levels and an incomplete block at the end,
// few distinct values (many ties), and a run of NaN that fills whole blocks.
constexpr int PyramidSamples =
    3 * EnvelopePyramid::FirstBlock * EnvelopePyramid::Factor * EnvelopePyramid::Factor * EnvelopePyramid::Factor + 21;
// Tests build their NaN ranges from this index, so it has to lie well inside the series.
constexpr int NaNRun = 5000;
// Three block lengths hold at least two whole blocks wherever the run starts, so the pyramid has
// blocks without a single number in them.
constexpr int NaNLength = 3 * EnvelopePyramid::FirstBlock;

QSharedPointer<DataLog> pyramidLog()
{
    // A fixed seed: a failing range can be run again on the same values.
    QRandomGenerator random(2026);
    auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
    log->addChannel(0, channel(LogText::Time, LogText::Sec, PyramidSamples, [](int i) { return Start + i; }));
    // Values are the whole numbers 0 to 49, so each recurs many times. The generator is not
    // advanced for the NaN samples. Capturing it by reference is sound because channel() has
    // finished calling the lambda before this function returns.
    log->addChannel(1, channel(MeasurementText::Pressure, MeasurementText::MegaPascal, PyramidSamples, [&](int i) {
                        return i >= NaNRun && i < NaNRun + NaNLength ? qQNaN() : double(random.bounded(50));
                    }));
    return log;
}

// The slow answer the pyramid is measured against, as indices rather than values. Strict
// comparisons keep the first of equal values: for NaN, 4, 2, 2, 4 from index 0 the lowest is 2 and
// the highest is 1. A range with no number in it, or an empty one, gives from for both.
EnvelopePyramid::Extremes bruteForceExtremes(const LogColumn& values, int from, int to)
{
    EnvelopePyramid::Extremes found{from, from};
    // Needed because the value at from may itself be NaN. Comparisons with NaN are false, so
    // without this flag the result would never move off from.
    bool any = false;
    for (int i = from; i < to; ++i) {
        const double v = values.at(i);
        if (std::isnan(v))
            continue;
        if (!any || v < values.at(found.lowest))
            found.lowest = i;
        if (!any || v > values.at(found.highest))
            found.highest = i;
        any = true;
    }
    return found;
}

// The legend's entries as it shows them, in order.
QStringList legendEntries(const CombinedPlot& plot)
{
    QStringList entries;
    // Walks the layout rather than the child widgets, because the layout keeps the order in which
    // the entries appear.
    const QLayout* layout = static_cast<const QwtLegend*>(plot.legend())->contentsWidget()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // An item that holds no legend label gives null here and is passed over.
        const auto* label = qobject_cast<const QwtLegendLabel*>(layout->itemAt(i)->widget());
        if (label && !label->isHidden())
            entries << label->text().text();
    }
    return entries;
}

QStringList trackerLines(const CombinedPlot& plot, double seconds)
{
    // The first line is the date and time and each curve read adds one more, so a single line
    // means that no curve was found at this time. The y of the mouse is always 0 here: the
    // expected texts depend on time alone.
    return plot.tracker()->trackerTextF(QPointF((Start + seconds) * 1000.0, 0.0)).text().split(QLatin1Char('\n'));
}

// Works only on logs from gaugeLog, whose converted channels have the keys 5 and 6. The cast is
// needed because the log hands its channels out as const.
void setPrecisions(const QSharedPointer<DataLog>& log, int temperature, int pressure)
{
    const_cast<LogChannel*>(log->channel(5))->precision = temperature;
    const_cast<LogChannel*>(log->channel(6))->precision = pressure;
}

// QWidget::grab renders the canvas at once, without waiting for the event loop to repaint it.
QImage grabCanvas(CombinedPlot& plot)
{
    return plot.canvas()->grab().toImage();
}

// Compares each colour channel on its own. With the default tolerance of 40, red also matches
// (220, 30, 35), but not (200, 0, 0), which is 55 off in its red part.
int pixelsLike(const QImage& image, QRgb colour, int tolerance = 40)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance
                    && std::abs(qBlue(p) - qBlue(colour)) <= tolerance
                ? 1
                : 0;
        }
    }
    return count;
}

// Lets the data rows write their points as nested braces and still hand a QPolygonF to the test
// table.
QPolygonF polyline(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

// Projects p on the line through a and b and clamps the foot to the segment. For p (5, 3), a (0,
// 0) and b (4, 0), t is 20 / 16 = 1.25 and becomes 1, so the distance is measured to b: the root
// of 1 + 9, about 3.16.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    // This is the squared length, just what the projection divides by. It is 0 when both ends
    // coincide, and then the distance to a is taken.
    const double length = QPointF::dotProduct(ab, ab);
    const double t = length > 0.0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

double distanceToLine(const QPointF& p, const QPolygonF& line)
{
    // Starting from the first point alone makes a line of one point work, for which the loop has
    // no segment to visit. The line must not be empty.
    double nearest = distanceToSegment(p, line.first(), line.first());
    for (int i = 0; i + 1 < line.size(); ++i)
        nearest = std::min(nearest, distanceToSegment(p, line.at(i), line.at(i + 1)));
    return nearest;
}

// The least and greatest y of the line over [from, to].
QPair<double, double> yRange(const QPolygonF& line, double from, double to)
{
    // If no point of the line lies over [from, to], the range stays inverted, from plus to minus
    // infinity, and a vertex compared with it fails the check.
    QPair<double, double> range{INFINITY, -INFINITY};
    for (int i = 0; i < line.size(); ++i) {
        const QPointF a = line.at(i);
        // At the last vertex both ends are the same point, so that vertex is counted, and a line
        // of a single point has a range too.
        const QPointF b = line.at(std::min(i + 1, line.size() - 1));
        // A step of 1/64 is exact in binary, so t arrives at exactly 1 and both ends of a segment
        // are among its 65 points.
        for (double t = 0.0; t <= 1.0; t += 1.0 / 64) {
            const QPointF p = a + t * (b - a);
            if (p.x() >= from && p.x() <= to) {
                range.first = std::min(range.first, p.y());
                range.second = std::max(range.second, p.y());
            }
        }
    }
    return range;
}

// The pressure channel of log drawn by curve with the plot's red width-2
// antialiased pen, on a white canvas showing view; the canvas grabbed.
// handsEnvelope tells whether the series handed over column envelopes.
QImage drawnBy(QwtPlotCurve* curve, const DataLogPtr& log, const QRectF& view, bool* handsEnvelope)
{
    // Qwt deletes attached items together with their plot, so curve must come from new and no
    // longer exists when this function returns. The series belongs to the curve and goes with it,
    // so its callbacks cannot outlive the plot they refer to.
    QwtPlot plot;
    plot.setAutoReplot(false);
    plot.setCanvasBackground(Qt::white);
    // One fixed size for both curves, since their images are compared pixel by pixel.
    plot.resize(600, 300);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPen(QColor(255, 0, 0), 2, Qt::SolidLine);
    // Channel 6 is the pressure of a log from gaugeLog. The width is handed over as a callback
    // because the canvas has no final size yet; it gets one when the plot is shown.
    auto* series =
        new EnvelopeSeriesData(log, 6, 0, log->size(), [&plot] { return plot.canvas()->contentsRect().width(); });
    series->setPixelRows([&plot] { return plot.canvas()->contentsRect().height(); });
    curve->setData(series);
    curve->attach(&plot);
    plot.setAxisScale(QwtPlot::xBottom, view.left(), view.right());
    // The top of a QRectF is its smaller y, which here is the lower end of the scale.
    plot.setAxisScale(QwtPlot::yLeft, view.top(), view.bottom());
    plot.show();
    // Lets the layout settle, so that the replot below works with the canvas size that is later
    // grabbed.
    QCoreApplication::processEvents();
    // The series gets its view while the plot updates, so whether it hands over envelopes can only
    // be asked after this.
    plot.replot();
    *handsEnvelope = series->handsEnvelope();
    // A common pixel format keeps the comparison of two images to their pixels.
    return plot.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Red blended over white keeps its red part at 255 while green and blue fall. A half covered pixel
// is about (255, 127, 127) and counts; one covered by two fifths is about (255, 153, 153) and does
// not.
bool reddish(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 140 && qBlue(p) < 140;
}

// Pixels reddish in `drawn` with no reddish pixel of `reference` within one
// pixel of them.
int reddishBeyond(const QImage& drawn, const QImage& reference)
{
    // The count goes one way only: it finds what drawn has and reference lacks. The test calls it
    // a second time with the images exchanged.
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (!reddish(drawn.pixel(x, y)))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    // The bounds come first: for a pixel on the image's edge some of the nine
                    // neighbours lie outside, where pixel() must not be asked.
                    near = reference.rect().contains(q) && reddish(reference.pixel(q));
                }
            }
            count += near ? 0 : 1;
        }
    }
    return count;
}

int reddishCount(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += reddish(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Translates shared texts of the context "QObject" as a language file would.
class TextTranslator : public QTranslator
{
public:
    explicit TextTranslator(QHash<QString, QString> texts)
        : m_texts(std::move(texts))
    {
    }
    // Qt sends no LanguageChange event when it installs a translator that calls itself empty, as
    // the base class does with no file loaded. Without this override the plot would not learn of
    // the new language.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A text missing from the table gives a null string, which makes Qt fall back on the
        // source text. A test can so translate a few words and expect the others unchanged.
        return qstrcmp(context, "QObject") == 0 ? m_texts.value(QString::fromUtf8(source)) : QString();
    }

private:
    QHash<QString, QString> m_texts;
};

} // namespace

// Qt Test runs the private slots in the order declared, and a test with a partner ending in _data
// runs once for each row the partner adds. Each test makes its own plot and logs, so none relies
// on what another left behind. QFETCH looks columns up by name and type, so a column and its fetch
// must be changed together.
class TestPlot : public QObject
{
    Q_OBJECT

private slots:
    void curvesAreCutAtCyclogramSteps_data()
    {
        QTest::addColumn<QString>("stepName");
        QTest::addColumn<QVector<double>>("steps");
        // One entry more than there are curves: piece s covers the samples from bounds[s] up to,
        // but not including, bounds[s + 1].
        QTest::addColumn<QVector<int>>("bounds");
        // The step changes at the indices 2 and 5, which cuts the curve into [0, 2), [2, 5) and
        // [5, 6). Going back to step 1 at the end starts a new piece; it doesn't rejoin the first.
        const QVector<double> changing{1, 1, 2, 2, 2, 1};
        QTest::newRow("constant step") << LogText::CycloItem << QVector<double>{3, 3, 3, 3, 3, 3} << QVector<int>{0, 6};
        QTest::newRow("steps 1 1 2 2 2 1") << LogText::CycloItem << changing << QVector<int>{0, 2, 5, 6};
        QTest::newRow("change at the last sample")
            << LogText::CycloItem << QVector<double>{0, 0, 0, 0, 0, 1} << QVector<int>{0, 5, 6};
        QTest::newRow("step channel named in Russian")
            << QStringLiteral("Шаг циклограммы") << changing << QVector<int>{0, 2, 5, 6};
        // Under a name that is not known, the same changing values must leave the curve whole.
        QTest::newRow("no step channel") << QStringLiteral("Step") << changing << QVector<int>{0, 6};
        // The values alternate 0, 1, 0, 1, so there is a change at each of the 3000 samples. The
        // curve has to stay in one piece instead of falling into 3000 curves of one sample.
        QVector<double> damaged(3000);
        for (int i = 0; i < damaged.size(); ++i)
            damaged[i] = i % 2;
        QTest::newRow("damaged step channel, changing at every sample")
            << LogText::CycloItem << damaged << QVector<int>{0, 3000};
    }

    void curvesAreCutAtCyclogramSteps()
    {
        QFETCH(QString, stepName);
        QFETCH(QVector<double>, steps);
        QFETCH(QVector<int>, bounds);
        // A driver loaded under the Russian translation names its channels in Russian.
        TextTranslator russian({{LogText::CycloItem, QStringLiteral("Шаг циклограммы")}});
        // Has to be in place while setLog runs, as this is when the step channel is recognised by
        // name. Only the step's name is translated, so the other names still compare in English
        // below.
        QCoreApplication::installTranslator(&russian);
        const auto log = gaugeLog(steps.size(), wave, wave, [&](int i) { return steps.at(i); });
        // gaugeLog gives the step channel its usual name under key 3; the row's name replaces it
        // before the plot sees the log.
        const_cast<LogChannel*>(log->channel(3))->name = stepName;
        CombinedPlot plot;
        plot.setLog(log);
        QCoreApplication::removeTranslator(&russian);

        const QStringList names{MeasurementText::Temperature, MeasurementText::Pressure};
        const QList<QColor> colours{QColor(0, 0, 255), QColor(255, 0, 0)};
        const QList<int> axes{QwtPlot::yLeft, QwtPlot::yRight};
        // Index 0 is the temperature, left and blue; index 1 is the pressure, right and red. The
        // three lists above are in this order.
        for (int a = 0; a < 2; ++a) {
            const QList<QwtPlotCurve*> curves = plot.plotAxis(a).curves;
            QCOMPARE(curves.size(), bounds.size() - 1);
            for (int s = 0; s < curves.size(); ++s) {
                const QwtPlotCurve* curve = curves.at(s);
                // Only the last piece carries the title and takes part in the legend. A curve cut
                // into three pieces so still shows one entry there.
                const bool last = s == curves.size() - 1;
                QVERIFY(envelope(curve));
                QCOMPARE(envelope(curve)->begin(), bounds.at(s));
                QCOMPARE(envelope(curve)->end(), bounds.at(s + 1));
                QCOMPARE(curve->testItemAttribute(QwtPlotItem::Legend), last);
                QCOMPARE(curve->title().text(), last ? names.at(a) : QString());
                QCOMPARE(curve->yAxis(), axes.at(a));
                QCOMPARE(curve->xAxis(), int(QwtPlot::xBottom));
                QCOMPARE(curve->pen().color(), colours.at(a));
                QCOMPARE(curve->plot(), &plot);
            }
        }
        // Both axes have the same number of pieces: the steps 1 1 2 2 2 1 make six curves in all.
        QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size(), 2 * (bounds.size() - 1));
        QStringList legend;
        for (const QwtLegendLabel* label : plot.legend()->findChildren<QwtLegendLabel*>())
            legend << label->text().text();
        QCOMPARE(legend, names);

        // Clearing must take the curves off the plot itself as well as out of the lists kept for
        // each axis.
        plot.clear();
        QVERIFY(plot.plotAxis(0).curves.isEmpty());
        QVERIFY(plot.plotAxis(1).curves.isEmpty());
        QVERIFY(plot.itemList(QwtPlotItem::Rtti_PlotCurve).isEmpty());
    }

    void logWithoutTwoVisibleChannelsDrawsNothing_data()
    {
        QTest::addColumn<QVector<int>>("visibleKeys");
        QTest::newRow("no calibration") << QVector<int>{};
        // Key 2 is the raw pressure channel, made visible beside the two converted ones.
        QTest::newRow("three visible") << QVector<int>{2, 5, 6};
    }

    void logWithoutTwoVisibleChannelsDrawsNothing()
    {
        QFETCH(QVector<int>, visibleKeys);
        const auto log = gaugeLog(10, wave, wave, [](int) { return 0.0; });
        // Sets the flag on each channel, so the visibility gaugeLog chose for 5 and 6 is
        // overridden in both directions.
        for (int c = 0; c < log->count(); ++c)
            const_cast<LogChannel*>(log->channel(c))->visible = visibleKeys.contains(c);

        CombinedPlot plot;
        plot.setLog(log);
        QVERIFY(plot.itemList(QwtPlotItem::Rtti_PlotCurve).isEmpty());
        QVERIFY(plot.plotAxis(0).curves.isEmpty());
        // A setLog that draws nothing must still leave automatic replotting switched on.
        QVERIFY(plot.autoReplot());
    }

    // Pressure goes to the right in red and temperature to the left in blue
    // whatever their order in the log; a log of one channel leaves the other
    // axis empty, without the title of a log drawn before.
    void channelsGoToTheirAxes_data()
    {
        QTest::addColumn<QStringList>("names");
        const QString p = MeasurementText::Pressure;
        const QString t = MeasurementText::Temperature;
        QTest::newRow("pressure only") << QStringList{p};
        QTest::newRow("temperature only") << QStringList{t};
        QTest::newRow("pressure before temperature") << QStringList{p, t};
        QTest::newRow("temperature before pressure") << QStringList{t, p};
    }

    void channelsGoToTheirAxes()
    {
        QFETCH(QStringList, names);
        CombinedPlot plot;
        // A log with both channels comes first, so that a title, axis or curve left over from it
        // would show up in the checks below.
        plot.setLog(gaugeLog(10, wave, wave, [](int) { return 0.0; }));
        plot.clear();
        // The legend deletes the labels of the curves cleared away later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plot.setLog(tableLog(names));

        // In axis order, temperature first. The expected legend is collected in this order too, so
        // it stays the same when the log names the pressure first.
        const struct
        {
            QString name;
            int axis;
            QColor colour;
            QString title;
            double low;
            double high;
        } axes[] = {{MeasurementText::Temperature, QwtPlot::yLeft, QColor(0, 0, 255), "Temperature [C]", 50.0, 59.9},
                    {MeasurementText::Pressure, QwtPlot::yRight, QColor(255, 0, 0), "Pressure [MPa]", 9.01, 10.0}};
        QStringList legend;
        for (int a = 0; a < 2; ++a) {
            const auto& expected = axes[a];
            const QList<QwtPlotCurve*> curves = plot.plotAxis(a).curves;
            // An axis is enabled exactly when the log has a channel for it.
            QCOMPARE(plot.axisEnabled(expected.axis), names.contains(expected.name));
            if (!names.contains(expected.name)) {
                QVERIFY(curves.isEmpty());
                QCOMPARE(plot.axisTitle(expected.axis).text(), QString());
                continue;
            }
            QCOMPARE(curves.size(), 1);
            const QwtPlotCurve* curve = curves.first();
            QCOMPARE(curve->yAxis(), expected.axis);
            QCOMPARE(curve->pen().color(), expected.colour);
            QCOMPARE(envelope(curve)->log().name(envelope(curve)->channel()), expected.name);
            QCOMPARE(curve->dataSize(), size_t(100));
            QCOMPARE(plot.axisTitle(expected.axis).text(), expected.title);
            // QCOMPARE allows doubles a tiny relative difference, so 10.0 - 99 / 100.0 need not
            // match 9.01 to the last bit.
            QCOMPARE(plot.axisScaleDiv(expected.axis).lowerBound(), expected.low);
            QCOMPARE(plot.axisScaleDiv(expected.axis).upperBound(), expected.high);
            legend << expected.name;
        }
        QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size(), names.size());
        QStringList shown;
        // findChildren also returns labels that only wait to be deleted, which is why the deferred
        // deletes had to be carried out before the second log was set.
        for (const QwtLegendLabel* label : plot.legend()->findChildren<QwtLegendLabel*>())
            shown << label->text().text();
        QCOMPARE(shown, legend);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).lowerBound(), Start * 1000.0);
        // The scale ends at the last sample, index 99, without rounding up to a neat tick.
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).upperBound(), (Start + 99) * 1000.0);
    }

    // A further log of pressure alone is drawn on the right, named in the
    // legend, and has its pressure difference to the first log; over a first
    // log of pressure alone, a further log's temperature names the left axis.
    void furtherLogOfOneChannel()
    {
        CombinedPlot plot;
        // The pressure follows the formula of tableLog sample for sample, so the difference comes
        // out as 0 over the whole range.
        plot.setLog(gaugeLog(
            100, wave, [](int i) { return 10.0 - i / 100.0; }, [](int) { return 0.0; }));
        plot.setLogLabel(QStringLiteral("K1"));
        plot.addLog(tableLog({MeasurementText::Pressure}), QStringLiteral("other"));
        // The argument counts the further logs from 0 and does not include the first log.
        QCOMPARE(plot.extraCurves(0).size(), 1);
        const QwtPlotCurve* pressure = plot.extraCurves(0).first();
        QCOMPARE(pressure->yAxis(), int(QwtPlot::yRight));
        QCOMPARE(pressure->title().text(), QStringLiteral("other: Pressure"));
        plot.setDifference(true);
        QCOMPARE(plot.differenceCurves().size(), 1);
        // Both pressures fall alike: no difference.
        QCOMPARE(plot.differenceCurves().first()->data()->boundingRect().top(), 0.0);
        QCOMPARE(plot.differenceCurves().first()->data()->boundingRect().bottom(), 0.0);
        // The difference takes over the left axis, so the temperature has to go while it is on.
        QVERIFY(!plot.plotAxis(0).curves.first()->isVisible());
        plot.setDifference(false);

        plot.clear();
        // Now the first log leaves the left axis without a curve, and only the further log gives
        // it a title and a scale.
        plot.setLog(tableLog({MeasurementText::Pressure}));
        plot.addLog(tableLog({MeasurementText::Temperature, MeasurementText::Pressure}), QStringLiteral("other"));
        QCOMPARE(plot.extraCurves(0).size(), 2);
        QCOMPARE(plot.extraCurves(0).first()->yAxis(), int(QwtPlot::yLeft));
        QVERIFY(plot.axisEnabled(QwtPlot::yLeft));
        QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Temperature [C]"));
        QCOMPARE(plot.axisTitle(QwtPlot::yRight).text(), QStringLiteral("Pressure [MPa]"));
    }

    void titlesAndScalesFollowTheLog()
    {
        CombinedPlot plot;
        // Over 3600 samples the temperature rises from 20.0 to 55.99 and the pressure falls from
        // 10.0 to 6.401, which are the scale bounds expected below.
        plot.setLog(gaugeLog(
            3600,
            [](int i) { return 20.0 + i / 100.0; },
            [](int i) { return 10.0 - i / 1000.0; },
            [](int) { return 0.0; }));

        QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Temperature [C]"));
        QCOMPARE(plot.axisTitle(QwtPlot::yRight).text(), QStringLiteral("Pressure [MPa]"));
        QCOMPARE(plot.axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Time, UTC+03:00"));
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).lowerBound(), Start * 1000.0);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).upperBound(), (Start + 3599) * 1000.0);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).lowerBound(), 20.0);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), 55.99);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yRight).lowerBound(), 6.401);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yRight).upperBound(), 10.0);
        // With nothing zoomed yet the base is the present view. It has to be set from the new log,
        // or zooming all the way back would lead to old scales.
        QCOMPARE(plot.plotAxis(0).zoomer->zoomBase(), plot.plotAxis(0).zoomer->zoomRect());
        QCOMPARE(plot.plotAxis(0).zoomer->zoomBase().left(), Start * 1000.0);
        // In scale coordinates the rectangle's top is the smaller value, here the lowest pressure.
        QCOMPARE(plot.plotAxis(1).zoomer->zoomBase().top(), 6.401);
    }

    void languageChangeTranslatesTitlesAndUnits()
    {
        CombinedPlot plot;
        plot.resize(800, 500);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        plot.setLog(gaugeLog(
            11, [](int i) { return 80.0 + i; }, [](int i) { return 12.0 + i / 10.0; }, [](int) { return 0.0; }));

        // The unit of the temperature is left out, so its title keeps [C] while the name before it
        // changes.
        TextTranslator russian({{LogText::Time, QStringLiteral("Время")},
                                {MeasurementText::Temperature, QStringLiteral("Температура")},
                                {MeasurementText::Pressure, QStringLiteral("Давление")},
                                {MeasurementText::MegaPascal, QStringLiteral("МПа")}});
        QCoreApplication::installTranslator(&russian);
        // The application posts the language change on to its windows, so the plot hears of it
        // only once events are processed.
        QCoreApplication::processEvents();
        QCOMPARE(plot.axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Время, UTC+03:00"));
        QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Температура [C]"));
        QCOMPARE(plot.axisTitle(QwtPlot::yRight).text(), QStringLiteral("Давление [МПа]"));
        QCOMPARE(plot.plotAxis(1).curves.last()->title().text(), QStringLiteral("Давление"));
        // Fixes the zone, so the time in the read-out doesn't depend on the computer's.
        plot.setTimeZone(TimeZoneChoice::utc());
        // Sample 5 holds 80 + 5 and 12 + 5 / 10. The channels keep their default precision here,
        // and the values appear as 85 and 12.5 without trailing zeros.
        QCOMPARE(plot.tracker()->trackerTextF(QPointF((Start + 5) * 1000.0, 85.25)).text(),
                 QStringLiteral("14.11.2023 22:13:25\nТемпература = 85 [C]\nДавление = 12.5 [МПа]"));

        // Taking the translator off is a language change as well, and must bring the source texts
        // back.
        QCoreApplication::removeTranslator(&russian);
        QCoreApplication::processEvents();
        QCOMPARE(plot.axisTitle(QwtPlot::yRight).text(), QStringLiteral("Pressure [MPa]"));
    }

    void constantAndEmptyLogsKeepUsableScales()
    {
        CombinedPlot plot;
        // With one sample the lowest and highest values coincide, as do the first and last times.
        // Taken as they are, they would give scales of no width.
        plot.setLog(gaugeLog(
            1, [](int) { return 25.0; }, [](int) { return 0.0; }, [](int) { return 0.0; }));
        QCOMPARE(plot.plotAxis(0).curves.size(), 1);
        QVERIFY(plot.axisScaleDiv(QwtPlot::xBottom).range() > 0);
        QVERIFY(plot.axisScaleDiv(QwtPlot::yLeft).contains(25.0));
        QVERIFY(plot.axisScaleDiv(QwtPlot::yLeft).range() > 0);
        QVERIFY(plot.axisScaleDiv(QwtPlot::yRight).range() > 0);
        // Kept to compare with the scale after the empty log, which has no values to derive one
        // from and must leave it as it was.
        const QwtScaleDiv before = plot.axisScaleDiv(QwtPlot::yLeft);

        plot.clear();
        // No samples, so the functions passed are never called. The axis still gets its curve,
        // with no points in it.
        plot.setLog(gaugeLog(0, wave, wave, wave));
        QCOMPARE(plot.plotAxis(0).curves.size(), 1);
        QCOMPARE(plot.plotAxis(0).curves.first()->dataSize(), size_t(0));
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft), before);
        QVERIFY(std::isfinite(plot.axisScaleDiv(QwtPlot::xBottom).upperBound()));
    }

    // One sample a second from 22:13:20 UTC: temperature 80 + i, pressure
    // 12 + i / 10. The mouse reads the sample nearest in time, a few pixels
    // beyond either end too, and nothing farther out.
    void trackerReadsTheNearestSampleOfEachCurve_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("pressureUnit");
        QTest::addColumn<QStringList>("expected");
        const QString utc = QStringLiteral("UTC");
        const QString mpa = MeasurementText::MegaPascal;
        // The digits come from setPrecisions in the test: 2 for the temperature and 3 for the
        // pressure give 84.00 and 12.400.
        QTest::newRow("at a sample") << 4.0 << utc << mpa
                                     << QStringList{"14.11.2023 22:13:24",
                                                    "Temperature = 84.00 [C]",
                                                    "Pressure = 12.400 [MPa]"};
        // 4.4 s is nearer to sample 4 and 4.6 s to sample 5. The date line has to agree with the
        // values read, showing second 24 and then 25.
        QTest::newRow("nearer the sample before")
            << 4.4 << utc << mpa
            << QStringList{"14.11.2023 22:13:24", "Temperature = 84.00 [C]", "Pressure = 12.400 [MPa]"};
        QTest::newRow("nearer the sample after")
            << 4.6 << utc << mpa
            << QStringList{"14.11.2023 22:13:25", "Temperature = 85.00 [C]", "Pressure = 12.500 [MPa]"};
        // The unit only changes the text in brackets: sample 10 is 12 + 10 / 10 = 13 and is not
        // converted.
        QTest::newRow("pressure in pascal")
            << 10.0 << utc << MeasurementText::Pascal
            << QStringList{"14.11.2023 22:13:30", "Temperature = 90.00 [C]", "Pressure = 13.000 [Pa]"};
        // Ten seconds are spread over a canvas less than 800 pixels wide, so 0.02 s is under two
        // pixels, while the whole second of the next rows is far beyond a few.
        QTest::newRow("within reach before the first sample")
            << -0.02 << utc << mpa
            << QStringList{"14.11.2023 22:13:20", "Temperature = 80.00 [C]", "Pressure = 12.000 [MPa]"};
        // Only the time line is left, and it shows the mouse's own time; it is not pulled to the
        // first sample.
        QTest::newRow("a second before the first sample") << -1.0 << utc << mpa << QStringList{"14.11.2023 22:13:19"};
        QTest::newRow("a second after the last sample") << 11.0 << utc << mpa << QStringList{"14.11.2023 22:13:31"};
        QTest::newRow("in a named zone") << 4.0 << QStringLiteral("Asia/Yekaterinburg") << mpa
                                         << QStringList{"15.11.2023 03:13:24",
                                                        "Temperature = 84.00 [C]",
                                                        "Pressure = 12.400 [MPa]"};
        // Holds where the computer's zone is three hours ahead of UTC on this date: 22:13:24
        // becomes 01:13:24 of the next day.
        QTest::newRow("in the computer's zone")
            << 4.0 << QStringLiteral("local") << mpa
            << QStringList{"15.11.2023 01:13:24", "Temperature = 84.00 [C]", "Pressure = 12.400 [MPa]"};
    }

    void trackerReadsTheNearestSampleOfEachCurve()
    {
        QFETCH(double, seconds);
        QFETCH(QString, zone);
        QFETCH(QString, pressureUnit);
        QFETCH(QStringList, expected);
        CombinedPlot plot;
        plot.resize(800, 500);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        TimeZoneChoice choice;
        // A zone name that cannot be resolved stops the row here, before it could show up as a
        // wrong time.
        QVERIFY(TimeZoneChoice::fromName(zone, &choice));
        plot.setTimeZone(choice);
        const auto log = gaugeLog(
            11,
            [](int i) { return 80.0 + i; },
            [](int i) { return 12.0 + i / 10.0; },
            [](int) { return 0.0; },
            pressureUnit);
        setPrecisions(log, 2, 3);
        plot.setLog(log);
        QCOMPARE(trackerLines(plot, seconds), expected);
    }

    // The first log from 0 s to 10 s, the second from 5 s to 15 s, both a
    // sample a second; temperature 20 + i and pressure i in the first,
    // 30 + i and 100 + 2 i in the second.
    void trackerReadsTheCurvesInViewOverTheirOwnTime_data()
    {
        QTest::addColumn<bool>("difference");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("only the first holds the time")
            << false << 2.0 << QStringList{"14.11.2023 22:13:22", "K1: Temperature = 22 [C]", "K1: Pressure = 2 [MPa]"};
        // At 7 s the first log is at its sample 7 and the second, which starts 5 s later, at its
        // sample 2: 30 + 2 = 32 and 100 + 2 * 2 = 104.
        QTest::newRow("both hold the time") << false << 7.0
                                            << QStringList{"14.11.2023 22:13:27",
                                                           "K1: Temperature = 27 [C]",
                                                           "K1: Pressure = 7 [MPa]",
                                                           "K2: Temperature = 32 [C]",
                                                           "K2: Pressure = 104 [MPa]"};
        QTest::newRow("only the second holds the time")
            << false << 13.0
            << QStringList{"14.11.2023 22:13:33", "K2: Temperature = 38 [C]", "K2: Pressure = 116 [MPa]"};
        // The difference is 104 - 7 = 97. Its line comes after the two pressures it is made of.
        QTest::newRow("differences hide the temperatures") << true << 7.0
                                                           << QStringList{"14.11.2023 22:13:27",
                                                                          "K1: Pressure = 7 [MPa]",
                                                                          "K2: Pressure = 104 [MPa]",
                                                                          "K2 − K1: Pressure difference = 97 [MPa]"};
        QTest::newRow("no difference outside the time both hold")
            << true << 2.0 << QStringList{"14.11.2023 22:13:22", "K1: Pressure = 2 [MPa]"};
    }

    void trackerReadsTheCurvesInViewOverTheirOwnTime()
    {
        QFETCH(bool, difference);
        QFETCH(double, seconds);
        QFETCH(QStringList, expected);
        CombinedPlot plot;
        plot.resize(800, 500);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        plot.setTimeZone(TimeZoneChoice::utc());
        const auto zero = [](int) { return 0.0; };
        plot.setLog(gaugeLog(
            11, [](int i) { return 20.0 + i; }, [](int i) { return double(i); }, zero));
        plot.setLogLabel(QStringLiteral("K1"));
        // The last argument moves the second log 5 s later on the time axis, so its first sample
        // lies over sample 5 of the first log.
        plot.addLog(gaugeLog(
                        11, [](int i) { return 30.0 + i; }, [](int i) { return 100.0 + 2 * i; }, zero),
                    QStringLiteral("K2"),
                    5.0);
        plot.setDifference(difference);
        QCOMPARE(trackerLines(plot, seconds), expected);
    }

    // A curve cut at cyclogram steps is not drawn between them: at steps
    // 1 1 2 2 2 1, a sample a second, nothing is read between 1 s and 2 s.
    void trackerReadsNothingBetweenSteps_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("lines");
        // Three lines are the time and two curves; one line is the time alone.
        QTest::newRow("last sample of the first step") << 1.0 << 3;
        QTest::newRow("between the steps") << 1.5 << 1;
        QTest::newRow("first sample of the second step") << 2.0 << 3;
    }

    void trackerReadsNothingBetweenSteps()
    {
        QFETCH(double, seconds);
        QFETCH(int, lines);
        CombinedPlot plot;
        plot.resize(800, 500);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        const QVector<double> steps{1, 1, 2, 2, 2, 1};
        plot.setLog(gaugeLog(
            6, [](int i) { return 80.0 + i; }, [](int i) { return 12.0 + i; }, [&](int i) { return steps.at(i); }));
        // The pieces are [0, 2), [2, 5) and [5, 6). Samples 1 and 2 therefore belong to different
        // curves, with nothing drawn between them.
        QCOMPARE(plot.plotAxis(0).curves.size(), 3);
        const QStringList text = trackerLines(plot, seconds);
        QCOMPARE(text.size(), lines);
        // Only rows on a whole second get here, so the cast to int loses nothing.
        if (lines > 1)
            QCOMPARE(text.at(1), QStringLiteral("Temperature = %1 [C]").arg(80 + int(seconds)));
    }

    // A million samples: the read-out finds its samples by binary search,
    // reading a few dozen of them, not every one.
    void trackerSearchesInsteadOfReadingEverySample()
    {
        const int samples = 1 << 20;
        // The wrapper counts the reads, and as it is no DataLog the plot has no way around
        // value().
        auto log = QSharedPointer<InterfaceOnlyLog>::create(gaugeLog(samples, wave, wave, [](int) { return 0.0; }));
        CombinedPlot plot;
        plot.resize(800, 500);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QSignalSpy ready(&plot, &CombinedPlot::envelopesReady);
        plot.setLog(log);
        // A scan still running would add its reads to the count. Waiting is right only while one
        // is pending, since otherwise no signal may come and the wait would run into its time
        // limit.
        if (plot.scansPending())
            QVERIFY(ready.wait(20000));
        // Drawing reads samples too, so it is done once before the counter is set to zero.
        plot.replot();
        log->reads = 0;
        const int at = 654321;
        const QStringList text = trackerLines(plot, at);
        // Halving 1,048,576 samples down to one takes 20 steps. The limit leaves ample room for
        // several searches and still fails at once if the samples are read through.
        QVERIFY2(log->reads < 400, qPrintable(QString::number(log->reads)));
        QCOMPARE(text.size(), 3);
        // Six significant digits, in the same format as the read-out uses for a channel of default
        // precision.
        QCOMPARE(text.at(1), QStringLiteral("Temperature = %1 [C]").arg(wave(at), 0, 'g', 6));
    }

    void rightAxisLabelsHaveFourDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("12.5") << 12.5 << QStringLiteral("12.5000");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0000");
        // The fifth decimal rounds the fourth up: 0.123456 becomes 0.1235, where cutting off would
        // give 0.1234.
        QTest::newRow("rounded") << 0.123456 << QStringLiteral("0.1235");
        QTest::newRow("negative") << -1.25 << QStringLiteral("-1.2500");
    }

    void rightAxisLabelsHaveFourDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, label);
        // No log is set: the format belongs to the axis from the start.
        const CombinedPlot plot;
        QCOMPARE(plot.axisScaleDraw(QwtPlot::yRight)->label(value).text(), label);
    }

    void timeAxisLabelsFollowTheZoom_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("a week") << 7 * 86400.0 << QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$");
        // The spaces before the time are part of the label: four before hours and minutes, one
        // when seconds are shown.
        QTest::newRow("a few hours") << 5 * 3600.0 << QStringLiteral("^    \\d\\d:\\d\\d\\n\\d\\d\\.\\d\\d\\.\\d{4}$");
        QTest::newRow("a minute") << 60.0 << QStringLiteral("^ \\d\\d:\\d\\d:\\d\\d\\n\\d\\d\\.\\d\\d\\.\\d{4}$");
    }

    void timeAxisLabelsFollowTheZoom()
    {
        QFETCH(double, span);
        QFETCH(QString, pattern);
        CombinedPlot plot;
        // One sample a minute makes 8 * 1440 samples eight days, so the zoom to a week still lies
        // inside the log.
        plot.setLog(gaugeLog(
            8 * 1440, wave, wave, [](int) { return 0.0; }, MeasurementText::MegaPascal, 60.0));
        plot.plotAxis(0).zoomer->zoom(QRectF(QPointF(Start * 1000.0, 0.0), QPointF((Start + span) * 1000.0, 100.0)));

        const QList<double> ticks = plot.axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
        // Without ticks the loop below would check nothing and the test would pass.
        QVERIFY(ticks.size() >= 2);
        const QRegularExpression expected(pattern);
        for (double tick : ticks) {
            const QString label = plot.axisScaleDraw(QwtPlot::xBottom)->label(tick).text();
            QVERIFY2(expected.match(label).hasMatch(), qPrintable(label));
        }
    }

    void rightButtonZoomsBack()
    {
        CombinedPlot plot;
        plot.resize(800, 500);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        plot.setLog(gaugeLog(1000, wave, wave, [](int) { return 0.0; }));
        // Taken before the first drag, to check at the end that zooming out restores exactly this
        // range.
        const QRectF full = plot.plotAxis(0).zoomer->zoomBase();
        Zoomer* left = plot.plotAxis(0).zoomer;
        Zoomer* right = plot.plotAxis(1).zoomer;
        const QPoint from = plot.canvas()->rect().center() - QPoint(200, 100);
        const QPoint to = plot.canvas()->rect().center() + QPoint(200, 100);
        // The move between press and release is built by hand so that it reports the left button
        // as held down although no button changed.
        const auto drag = [&](QPoint a, QPoint b) {
            QTest::mousePress(plot.canvas(), Qt::LeftButton, Qt::NoModifier, a);
            QMouseEvent move(
                QEvent::MouseMove, b, plot.canvas()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(plot.canvas(), &move);
            QTest::mouseRelease(plot.canvas(), Qt::LeftButton, Qt::NoModifier, b);
        };
        drag(from, to);
        drag(from, to);
        // Both zoomers watch the same canvas, and their stacks have to stay level. If one fell
        // behind, the next step back would move the two value axes to views that do not belong
        // together.
        QCOMPARE(left->zoomRectIndex(), 2u);
        QCOMPARE(right->zoomRectIndex(), 2u);
        // The rectangle is 400 pixels wide. On a canvas of, say, 650 pixels one zoom leaves 0.62
        // of the range and two leave 0.38, which is below half.
        QVERIFY(plot.axisScaleDiv(QwtPlot::xBottom).range() < full.width() / 2);

        QTest::mouseClick(plot.canvas(), Qt::RightButton, Qt::NoModifier, from);
        QCOMPARE(left->zoomRectIndex(), 1u);
        QCOMPARE(right->zoomRectIndex(), 1u);

        // Brings the stacks back to two zooms, so that the click with Ctrl has to go back more
        // than one step and differs from a plain right click.
        drag(from, to);
        QTest::mouseClick(plot.canvas(), Qt::RightButton, Qt::ControlModifier, from);
        QCOMPARE(left->zoomRectIndex(), 0u);
        QCOMPARE(right->zoomRectIndex(), 0u);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).lowerBound(), full.left());
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).upperBound(), full.right());
    }

    // Every pixel column of the view must reach the lowest and the highest
    // sample of the log that falls in it, through points that are samples of
    // the log; a view that holds few samples must hand over all of them.
    void envelopeKeepsEveryColumnsExtremes_data()
    {
        QTest::addColumn<bool>("throughInterface");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<int>("columns");
        // Whether the view holds too few samples to thin out, so that each one must be handed
        // over.
        QTest::addColumn<bool>("everySample");
        QTest::addColumn<bool>("waitForScan");
        const int n = 200000;
        QTest::newRow("full view") << false << 0 << n << 0.0 << double(n - 1) << 600 << false << false;
        // 200000 samples over 40 columns are 5000 each, against 333 each in the row before.
        QTest::newRow("full view, many blocks a column")
            << false << 0 << n << 0.0 << double(n - 1) << 40 << false << false;
        QTest::newRow("10 %") << false << 0 << n << 95000.0 << 115000.0 << 600 << false << false;
        QTest::newRow("between samples") << false << 0 << n << 99999.3 << 120000.6 << 45 << false << false;
        // The view holds 2000 samples for 600 columns, a little over three each and so fewer than
        // the four points a column may have.
        QTest::newRow("1 %: fewer samples than columns hold")
            << false << 0 << n << 99000.0 << 100999.0 << 600 << true << false;
        // The borders lie between samples: 99999 to 100003 are in view, and one more on each side
        // carries the line to the borders.
        QTest::newRow("a few samples") << false << 0 << n << 99998.5 << 100003.5 << 600 << true << false;
        // Here the log ends inside the view, so there is no sample outside to run the line on to.
        QTest::newRow("beyond the data") << false << 0 << n << -5000.0 << double(n + 5000) << 600 << false << false;
        QTest::newRow("segment, full view") << false << 777 << 150000 << 0.0 << double(n - 1) << 30 << false << false;
        // The piece ends at sample 149999, inside the view, so a point is expected before the left
        // border and none after the right one.
        QTest::newRow("segment, zoomed") << false << 777 << 150000 << 100000.5 << 160000.0 << 45 << false << false;
        QTest::newRow("interface only, full view") << true << 0 << n << 0.0 << double(n - 1) << 40 << false << false;
        QTest::newRow("interface only, 1 %") << true << 0 << n << 99000.0 << 100999.0 << 600 << true << false;
        // The same views once the background scan is done: from the pyramid.
        QTest::newRow("full view, scanned") << false << 0 << n << 0.0 << double(n - 1) << 600 << false << true;
        QTest::newRow("many blocks a column, scanned")
            << false << 0 << n << 0.0 << double(n - 1) << 40 << false << true;
        QTest::newRow("between samples, scanned") << false << 0 << n << 99999.3 << 120000.6 << 45 << false << true;
        QTest::newRow("segment, zoomed, scanned")
            << false << 777 << 150000 << 100000.5 << 160000.0 << 45 << false << true;
        QTest::newRow("interface only, full view, scanned")
            << true << 0 << n << 0.0 << double(n - 1) << 40 << false << true;
    }

    void envelopeKeepsEveryColumnsExtremes()
    {
        QFETCH(bool, throughInterface);
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(double, first);
        QFETCH(double, last);
        QFETCH(int, columns);
        QFETCH(bool, everySample);
        QFETCH(bool, waitForScan);
        // Has to match the n of the data slot, whose rows give their begin, end and view in terms
        // of it.
        const int n = 200000;
        // Both indices lie inside most of the views. One sample among hundreds or thousands in its
        // column is just what thinning by skipping would lose.
        const int spike = 100001;
        const int dip = 120003;
        const auto dataLog = gaugeLog(
            n, [=](int i) { return i == spike ? 500.0
                                : i == dip    ? -500.0
                                              : wave(i); }, wave, [](int) { return 0.0; });
        const DataLogPtr log = throughInterface ? DataLogPtr(new InterfaceOnlyLog(dataLog)) : DataLogPtr(dataLog);
        // No number of pixel rows is given, so the saving of points within half a row does not
        // apply and the extremes must match exactly.
        EnvelopeSeriesData data(log, 5, begin, end, [=] { return columns; });
        if (waitForScan)
            data.scanned().waitForFinished();

        const double left = (Start + first) * 1000.0;
        const double right = (Start + last) * 1000.0;
        data.setRectOfInterest(QRectF(QPointF(left, 0.0), QPointF(right, 1.0)));
        const QVector<QPointF> drawn = points(data);
        // At most four points for each column, and one sample beyond each border of the view.
        QVERIFY(drawn.size() <= 4 * columns + 2);
        // Asked after the points have been fetched, because a series takes up its finished scan
        // when it is used.
        if (waitForScan)
            QVERIFY(data.usesPyramid());

        const double width = (right - left) / columns;
        // Columns without samples keep these infinities on both sides and so compare equal. A
        // point drawn in such a column would show up as a mismatch.
        QVector<double> logLow(columns, qInf()), logHigh(columns, -qInf());
        QVector<double> drawnLow(columns, qInf()), drawnHigh(columns, -qInf());
        double segmentLow = qInf();
        double segmentHigh = -qInf();
        int inView = 0;
        int logBeforeView = 0;
        int logAfterView = 0;
        for (int i = begin; i < end; ++i) {
            const double x = (Start + i) * 1000.0;
            const double v = log->value(5, i);
            segmentLow = std::min(segmentLow, v);
            segmentHigh = std::max(segmentHigh, v);
            // Becomes 1 once a sample of the piece lies left of the view, and stays so. This is
            // the number of points expected there, not the number of samples.
            logBeforeView = x < left ? 1 : logBeforeView;
            logAfterView = x > right ? 1 : logAfterView;
            if (x < left || x > right)
                continue;
            ++inView;
            const int c = columnOf(x, left, width, columns);
            logLow[c] = std::min(logLow[c], v);
            logHigh[c] = std::max(logHigh[c], v);
        }
        // The bounding rectangle covers the whole piece, whatever the view, and its top is the
        // lowest value.
        QCOMPARE(
            data.boundingRect(),
            QRectF(QPointF((Start + begin) * 1000.0, segmentLow), QPointF((Start + end - 1) * 1000.0, segmentHigh)));

        int beforeView = 0;
        int afterView = 0;
        for (int k = 0; k < drawn.size(); ++k) {
            const QPointF p = drawn.at(k);
            // A point made up between two samples would give a fractional index and fail the next
            // check.
            const double index = p.x() / 1000.0 - Start;
            QCOMPARE(index, std::round(index));
            QVERIFY(index >= begin && index < end);
            QCOMPARE(p.y(), log->value(5, int(index)));
            // Strictly rising times: no sample may be handed over twice, even when it is both the
            // first and the lowest of its column.
            if (k > 0)
                QVERIFY(p.x() > drawn.at(k - 1).x());
            if (p.x() < left) {
                ++beforeView;
                continue;
            }
            if (p.x() > right) {
                ++afterView;
                continue;
            }
            const int c = columnOf(p.x(), left, width, columns);
            drawnLow[c] = std::min(drawnLow[c], p.y());
            drawnHigh[c] = std::max(drawnHigh[c], p.y());
        }
        QCOMPARE(drawnLow, logLow);
        QCOMPARE(drawnHigh, logHigh);
        // The line runs on to both borders where the series goes on beyond them.
        QCOMPARE(beforeView, logBeforeView);
        QCOMPARE(afterView, logAfterView);
        // Either nothing is left out, or the envelope truly saves points; a series that always
        // handed over all samples would fail in the dense rows.
        if (everySample)
            QCOMPARE(drawn.size(), inView + beforeView + afterView);
        else
            QVERIFY(drawn.size() < inView);
        for (const int extreme : {spike, dip}) {
            const QPointF point((Start + extreme) * 1000.0, log->value(5, extreme));
            // Looks for the spike or dip only when the row's view and piece both contain it.
            if (left <= point.x() && point.x() <= right && extreme >= begin && extreme < end)
                QVERIFY(drawn.contains(point));
        }
    }

    // Any range's extremes from the pyramid must be what reading every
    // sample of it finds: the first index of the lowest and of the highest
    // value, NaN passed over. Few distinct values make many ties; the ranges
    // start and end on, beside and across the borders of blocks of every level.
    void pyramidFindsTheExtremesOfEveryRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const int block = EnvelopePyramid::FirstBlock;
        // How many samples one block of the second level stands for; level2 below is the same for
        // the third level.
        const int level1 = block * EnvelopePyramid::Factor;
        const int level2 = level1 * EnvelopePyramid::Factor;
        QTest::newRow("whole series") << 0 << PyramidSamples;
        QTest::newRow("first sample") << 0 << 1;
        QTest::newRow("last sample") << PyramidSamples - 1 << PyramidSamples;
        QTest::newRow("one sample inside a block") << 45 << 46;
        QTest::newRow("one whole block") << block << 2 * block;
        // Two samples, one from each side of a border. No whole block fits, so the answer has to
        // come from the samples themselves.
        QTest::newRow("across one block border") << block - 1 << block + 1;
        QTest::newRow("inside one block") << block + 3 << 2 * block - 3;
        QTest::newRow("whole blocks and their neighbours") << block - 5 << 5 * block + 5;
        QTest::newRow("across a second-level border") << level1 - 1 << level1 + 1;
        QTest::newRow("one second-level block") << level1 << 2 * level1;
        QTest::newRow("across a third-level border") << level2 - block - 7 << level2 + block + 7;
        QTest::newRow("all but the two ends") << 1 << PyramidSamples - 1;
        QTest::newRow("the incomplete block at the end") << PyramidSamples - 9 << PyramidSamples;
        QTest::newRow("the last whole blocks and the tail") << 3 * level2 - 3 << PyramidSamples;
        // No number in the range: the expected answer is its first index for both extremes.
        QTest::newRow("a run of NaN only") << NaNRun << NaNRun + 40;
        QTest::newRow("NaN at the start") << NaNRun + 10 << NaNRun + 400;
        QTest::newRow("whole blocks of NaN only") << NaNRun << NaNRun + NaNLength;
        QTest::newRow("whole blocks of NaN, then numbers") << NaNRun + 1 << NaNRun + NaNLength + 3;
    }

    void pyramidFindsTheExtremesOfEveryRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        const QSharedPointer<DataLog> log = pyramidLog();
        const LogColumn values(*log, 1);
        // The flag tells a build to stop. Held at false, it lets the build run to its end.
        const std::atomic<bool> go(false);
        const EnvelopePyramid pyramid(values, 0, PyramidSamples, go);
        QVERIFY(pyramid.isComplete());
        // The lowest level has 3 * Factor * Factor * Factor whole blocks, and each further level
        // divides that by Factor: 3 * Factor * Factor, 3 * Factor, 3. That makes four levels.
        QCOMPARE(pyramid.levels(), 4);
        const EnvelopePyramid::Extremes expected = bruteForceExtremes(values, from, to);
        // Indices are compared, not values. With so many equal values a pyramid that kept the last
        // of them, or the first of a wrong block, would be found out.
        QCOMPARE(pyramid.extremes(from, to).lowest, expected.lowest);
        QCOMPARE(pyramid.extremes(from, to).highest, expected.highest);
        // The plain scan has to follow the same rules for ties and NaN as the pyramid, since both
        // can answer for one curve.
        QCOMPARE(EnvelopePyramid::scan(values, from, to).lowest, expected.lowest);
        QCOMPARE(EnvelopePyramid::scan(values, from, to).highest, expected.highest);
    }

    // Random ranges, and a pyramid over part of the series only.
    void pyramidAgreesWithReadingEverySampleOnRandomRanges()
    {
        const QSharedPointer<DataLog> log = pyramidLog();
        const LogColumn values(*log, 1);
        const std::atomic<bool> go(false);
        const int begin = 1000;
        const int end = PyramidSamples - 77;
        // Built over a part of the series, yet asked and answered in the indices of the log, not
        // in indices counted from begin.
        const EnvelopePyramid pyramid(values, begin, end, go);
        QRandomGenerator random(7);
        for (int k = 0; k < 2000; ++k) {
            // from can be begin up to end - 1 and to can be begin + 1 up to end, so a range never
            // leaves the part the pyramid was built over.
            int from = begin + int(random.bounded(end - begin));
            int to = begin + int(random.bounded(end - begin)) + 1;
            // Puts the two in order. Equal values leave an empty range, for which
            // bruteForceExtremes answers from twice.
            if (from >= to)
                std::swap(from, to);
            const EnvelopePyramid::Extremes expected = bruteForceExtremes(values, from, to);
            const EnvelopePyramid::Extremes found = pyramid.extremes(from, to);
            QVERIFY2(found.lowest == expected.lowest && found.highest == expected.highest,
                     qPrintable(QStringLiteral("[%1, %2)").arg(from).arg(to)));
        }
    }

    // A stopped build leaves no pyramid to trust; its answers come from the samples.
    void stoppedPyramidStillFindsTheExtremes()
    {
        const QSharedPointer<DataLog> log = pyramidLog();
        const LogColumn values(*log, 1);
        // Already true when the build starts, so it gives up early in every run, independent of
        // timing.
        const std::atomic<bool> stop(true);
        const EnvelopePyramid pyramid(values, 0, PyramidSamples, stop);
        QVERIFY(!pyramid.isComplete());
        const EnvelopePyramid::Extremes expected = bruteForceExtremes(values, 5, PyramidSamples - 5);
        // The answers must be the same as from a finished pyramid; only the time they take may
        // differ.
        QCOMPARE(pyramid.extremes(5, PyramidSamples - 5).lowest, expected.lowest);
        QCOMPARE(pyramid.extremes(5, PyramidSamples - 5).highest, expected.highest);
    }

    // A long log is shown at once and scanned in the background; once the
    // scans are done the plot tells so, replots, and its curves are drawn
    // from the pyramids, still reaching a single spike.
    void longLogIsScannedInTheBackground()
    {
        // Far above the length that is still scanned on the spot, so the work goes to the
        // background. The index of the peak must stay below this number.
        const int n = 40 * EnvelopeSeriesData::ScanInPlace;
        const int peak = 1234567;
        CombinedPlot plot;
        plot.resize(900, 500);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QSignalSpy ready(&plot, &CombinedPlot::envelopesReady);
        plot.setLog(gaugeLog(
            n, wave, [=](int i) { return i == peak ? 90.0 : wave(i); }, [](int) { return 0.0; }));
        QVERIFY(plot.scansPending());
        const auto* pressure = plot.plotAxis(1).curves.first();
        // Taken while the scan is pending, so these points come from the samples. Further down the
        // points from the pyramid have to be the very same.
        const QVector<QPointF> before = points(*pressure->data());
        QVERIFY(before.contains(QPointF((Start + peak) * 1000.0, 90.0)));

        QVERIFY(ready.wait(30000));
        // One signal for both curves together, sent when the last scan is done.
        QCOMPARE(ready.count(), 1);
        QVERIFY(!plot.scansPending());
        // A curve takes its finished scan when it is next drawn.
        const QImage canvas = grabCanvas(plot);
        for (int a = 0; a < 2; ++a)
            QVERIFY(envelope(plot.plotAxis(a).curves.first())->usesPyramid());
        QCOMPARE(points(*pressure->data()), before);
        // Rows count from the top, so what lies above this row is the part of the scale over 85.
        // The wave ends at 60.5, and red up there can only be the spike to 90.
        const int spikeRow = int(plot.canvasMap(QwtPlot::yRight).transform(85.0));
        QVERIFY(pixelsLike(canvas.copy(0, 0, canvas.width(), spikeRow), qRgb(255, 0, 0)) > 0);

        // Curves removed while their scans run: the scans end on their own,
        // reading a log that only they still hold.
        plot.clear();
        plot.setLog(gaugeLog(n, wave, wave, [](int) { return 0.0; }));
        plot.clear();
        // The plot still reports the end of the scans although it has no curves left that could
        // use them.
        QVERIFY(ready.wait(30000));
    }

    // With the canvas height known, columns whose samples lie between their
    // first and last sample (within half a pixel row) give fewer points, one
    // where the signal runs on smoothly into the next column; the line must
    // still pass within half a row of every sample in each pixel column.
    void fewerPointsForColumnsWithinHalfAPixel_data()
    {
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("noise");
        // Multiplied by the number of columns to limit the whole series, so a single column may
        // have more as long as others have fewer.
        QTest::addColumn<int>("pointsPerColumn");
        QTest::addColumn<int>("stepEvery");
        // A column holds 60000 / 200 = 300 samples. A slope of 0.001 climbs 0.3 rows in that time
        // and one of 0.01 climbs 3, so even the steep row can do with one point a column.
        QTest::newRow("flat with noise below half a row") << 0.0 << 0.2 << 1 << 0;
        QTest::newRow("rising, noise below half a row") << 0.001 << 0.2 << 1 << 0;
        QTest::newRow("steep, noise below half a row") << 0.01 << 0.2 << 1 << 0;
        // A jump of 30 rows every 700 samples falls in fewer than one column out of two. Those
        // columns need more points, which the average of two allows for.
        QTest::newRow("steps of many rows") << 0.0 << 0.2 << 2 << 700;
        QTest::newRow("noise of two rows") << 0.0 << 1.0 << 4 << 0;
        QTest::newRow("noise of many rows") << 0.0 << 10.0 << 4 << 0;
    }

    void fewerPointsForColumnsWithinHalfAPixel()
    {
        QFETCH(double, slope);
        QFETCH(double, noise);
        QFETCH(int, pointsPerColumn);
        QFETCH(int, stepEvery);
        const int n = 60000;
        const int columns = 200;
        const int rows = 100;
        // The view is 100 units high on 100 rows: half a row is 0.5.
        const double halfRow = 0.5;
        const auto value = [=](int i) {
            // Alternates between 0 and 30: samples 700 to 1399 are raised, 1400 to 2099 are not.
            // The first condition also keeps a stepEvery of 0 from dividing.
            const double step = stepEvery > 0 && i / stepEvery % 2 ? 30.0 : 0.0;
            return 20.0 + step + slope * i + noise * std::sin(i * 0.7);
        };
        const auto log = gaugeLog(n, value, value, [](int) { return 0.0; });
        EnvelopeSeriesData data(log, 5, 0, n, [=] { return columns; });
        // Giving the height is what allows the series to save points.
        data.setPixelRows([=] { return rows; });
        const double left = Start * 1000.0;
        const double right = (Start + n - 1) * 1000.0;
        // A view 100 high on 100 rows makes one unit one row.
        data.setRectOfInterest(QRectF(QPointF(left, 0.0), QPointF(right, 100.0)));
        const QVector<QPointF> drawn = points(data);
        QVERIFY(drawn.size() <= pointsPerColumn * columns + 2);
        // A lower limit as well: where the ripple exceeds half a row, points must not be saved.
        if (pointsPerColumn == 4)
            QVERIFY(drawn.size() > 3 * columns);

        // What the line covers in each column: the ends of every segment
        // clipped to the column.
        const double width = (right - left) / columns;
        QVector<double> low(columns, qInf()), high(columns, -qInf());
        for (int k = 0; k + 1 < drawn.size(); ++k) {
            const QPointF a = drawn.at(k);
            const QPointF b = drawn.at(k + 1);
            const int first = columnOf(a.x(), left, width, columns);
            const int last = columnOf(b.x(), left, width, columns);
            // For columns 10 wide from 0, a segment from (8, 0) to (22, 14) gives column 0 the
            // heights 0 and 2, column 1 the heights 2 and 12, and column 2 the heights 12 and 14.
            // The columns in between get their share although no point lies in them.
            for (int c = first; c <= last; ++c) {
                for (const double x : {std::max(a.x(), left + c * width), std::min(b.x(), left + (c + 1) * width)}) {
                    // The second branch is for a segment without width, for which the slope would
                    // divide by zero.
                    const double y = b.x() > a.x() ? a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()) : a.y();
                    low[c] = std::min(low[c], y);
                    high[c] = std::max(high[c], y);
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            const int c = columnOf((Start + i) * 1000.0, left, width, columns);
            const double v = log->value(5, i);
            // The 1e-9 takes up rounding in the interpolation; the half row is the error allowed
            // by design.
            QVERIFY2(
                v >= low[c] - halfRow - 1e-9 && v <= high[c] + halfRow + 1e-9,
                qPrintable(QStringLiteral("sample %1 (%2) outside [%3, %4]").arg(i).arg(v).arg(low[c]).arg(high[c])));
        }
    }

    // Column borders are searched from where even sampling would put them;
    // a log with a long gap and uneven spacing must still get every
    // column's extremes.
    void envelopeOfUnevenTimesKeepsEveryColumnsExtremes()
    {
        const int n = 150000;
        // The offset goes through 0 to 0.6 s every seven samples, so the spacing is 1.1 s and, at
        // each wrap, 0.4 s. Times still rise throughout, which the column search needs. The gap of
        // 250000 s follows sample 99999.
        const auto time = [](int i) { return Start + i + (i >= 100000 ? 250000.0 : 0.0) + (i % 7) * 0.1; };
        auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
        log->addChannel(0, channel(LogText::Time, LogText::Sec, n, time));
        log->addChannel(1, channel(MeasurementText::Pressure, MeasurementText::MegaPascal, n, wave, true));
        // Some 400000 s over 300 columns are about 1333 s each, so the gap leaves around 187
        // columns without a sample. They keep their infinities in both pairs of vectors.
        const int columns = 300;
        EnvelopeSeriesData data(log, 1, 0, n, [=] { return columns; });
        data.scanned().waitForFinished();
        const double left = time(0) * 1000.0;
        const double right = time(n - 1) * 1000.0;
        data.setRectOfInterest(QRectF(QPointF(left, 0.0), QPointF(right, 1.0)));
        const QVector<QPointF> drawn = points(data);
        const double width = (right - left) / columns;
        QVector<double> logLow(columns, qInf()), logHigh(columns, -qInf());
        QVector<double> drawnLow(columns, qInf()), drawnHigh(columns, -qInf());
        for (int i = 0; i < n; ++i) {
            const int c = columnOf(time(i) * 1000.0, left, width, columns);
            logLow[c] = std::min(logLow[c], wave(i));
            logHigh[c] = std::max(logHigh[c], wave(i));
        }
        // The view runs from the first sample to the last, so no point lies outside and each
        // belongs to a column.
        for (const QPointF& p : drawn) {
            const int c = columnOf(p.x(), left, width, columns);
            drawnLow[c] = std::min(drawnLow[c], p.y());
            drawnHigh[c] = std::max(drawnHigh[c], p.y());
        }
        QCOMPARE(drawnLow, logLow);
        QCOMPARE(drawnHigh, logHigh);
    }

    void envelopeOfTimesGoingBackwardsHandsOverEverySample()
    {
        const auto log = gaugeLog(100, wave, wave, [](int) { return 0.0; });
        auto* time = const_cast<LogChannel*>(log->channel(0));
        // One sample in the middle jumps back before the first. With times out of order, a search
        // for the view's borders or a column's samples has no footing.
        time->values.set(50, Start - 10);
        // The value was set directly in the column, so the channel's stored range has to be worked
        // out again to include it.
        time->recalcRange();
        EnvelopeSeriesData data(log, 5, 0, 100, [] { return 3; });
        data.setRectOfInterest(QRectF(QPointF((Start + 10) * 1000.0, 0), QPointF((Start + 20) * 1000.0, 1)));
        // All 100 samples, although the view is 10 s wide and has only three columns.
        QCOMPARE(int(data.size()), 100);
        QCOMPARE(data.sample(50), QPointF((Start - 10) * 1000.0, wave(50)));
        // The leftmost time belongs to sample 50, so the rectangle cannot be taken from the first
        // and last samples.
        QCOMPARE(data.boundingRect().left(), (Start - 10) * 1000.0);
    }

    void spikeAmongMillionsIsDrawnAtFullView()
    {
        const int n = 3000000;
        const int peak = 1234567;
        const int dip = 2345678;
        CombinedPlot plot;
        plot.resize(900, 500);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        plot.setLog(gaugeLog(
            n,
            [=](int i) { return i == dip ? -300.0 : wave(i); },
            [=](int i) { return i == peak ? 90.0 : wave(i); },
            [](int) { return 0.0; }));

        const int columns = plot.canvas()->contentsRect().width();
        const auto* temperature = plot.plotAxis(0).curves.first();
        const auto* pressure = plot.plotAxis(1).curves.first();
        // Some hundreds of columns stand for three million samples, and the next two checks want
        // one particular sample of them in each curve.
        QVERIFY(int(pressure->dataSize()) <= 4 * columns + 2);
        QVERIFY(points(*pressure->data()).contains(QPointF((Start + peak) * 1000.0, 90.0)));
        QVERIFY(points(*temperature->data()).contains(QPointF((Start + dip) * 1000.0, -300.0)));

        // The drawn canvas shows the spike: red pixels near the top of the
        // right scale, where the wave never reaches.
        const QImage canvas = grabCanvas(plot);
        const int spikeRow = int(plot.canvasMap(QwtPlot::yRight).transform(85.0));
        QVERIFY(pixelsLike(canvas.copy(0, 0, canvas.width(), spikeRow), qRgb(255, 0, 0)) > 0);

        // A wider canvas gets an envelope with a column per new pixel.
        plot.resize(1800, 500);
        // The canvas gets its new size when the layout handles the resize.
        QCoreApplication::processEvents();
        const int wider = plot.canvas()->contentsRect().width();
        QVERIFY(wider > columns);
        // More points than the old width allowed: the series must have asked for the canvas width
        // again without being given new data.
        QVERIFY(int(pressure->dataSize()) > 4 * columns + 2);
        QVERIFY(int(pressure->dataSize()) <= 4 * wider + 2);
    }

    // Lines in pixels as a curve hands them to the band: rounded column
    // envelopes (vertical runs joined by slopes), smooth slopes, a spike, a
    // single point, and a line reaching far beyond the outlined range.
    void bandCoversWhatThePenCovers_data()
    {
        QTest::addColumn<QPolygonF>("line");
        QTest::addColumn<double>("halfWidth");
        QPolygonF zigzag;
        // Four points at each x, in the order first, lowest, highest, last: for x = 4 the heights
        // are 51, 36, 64 and 52.
        for (int x = 0; x < 40; ++x)
            zigzag << QPointF(x, 50 + (x % 3)) << QPointF(x, 40 - (x % 5)) << QPointF(x, 60 + (x % 7))
                   << QPointF(x, 52 - (x % 2));
        QTest::newRow("column envelopes") << zigzag << 1.0;
        QTest::newRow("flat") << polyline({{0, 20}, {30, 20}}) << 1.0;
        QTest::newRow("gentle slope") << polyline({{0, 20}, {30, 29.5}}) << 1.0;
        QTest::newRow("steep slope") << polyline({{0, 0}, {5, 40}, {10, 0}}) << 1.0;
        // Goes up 28 pixels and back within 0.8 pixels, so both flanks can fall into a single
        // pixel column.
        QTest::newRow("spike") << polyline({{0, 30}, {10, 30}, {10.4, 2}, {10.8, 30}, {20, 30}}) << 1.0;
        QTest::newRow("wide pen") << polyline({{0, 30}, {8, 10}, {9, 50}, {20, 30}}) << 2.5;
        QTest::newRow("single point") << polyline({{7.3, 12}}) << 1.0;
    }

    void bandCoversWhatThePenCovers()
    {
        QFETCH(QPolygonF, line);
        QFETCH(double, halfWidth);
        const double left = line.first().x();
        const double right = line.last().x();
        // The range asked for is that of the line itself, so the band has to end exactly where the
        // line does. For the single point left equals right; the loop over x then does nothing,
        // and only the vertices are checked.
        const QPolygonF band = EnvelopeBand::around(line, halfWidth, left, right);
        QVERIFY(!band.isEmpty());

        // Every point well inside the pen's reach, between the line's ends.
        // Points on the band's cut ends are no test of cover.
        for (double x = left + 0.125; x < right; x += 0.25) {
            for (double y = -10; y <= 80; y += 0.25) {
                const QPointF p(x, y);
                // The margin of 0.3 leaves out the pen's rim, where a band with straight edges may
                // differ from a round reach. Winding fill counts a place as covered even where the
                // outline overlaps itself.
                if (distanceToLine(p, line) <= halfWidth - 0.3 && !band.containsPoint(p, Qt::WindingFill))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) is not covered").arg(x).arg(y)));
            }
        }
        // No vertex beyond what the pen reaches near it.
        for (const QPointF& vertex : band) {
            QVERIFY(vertex.x() >= left && vertex.x() <= right);
            // A pen of this half width at a vertex can be reached only by parts of the line within
            // that distance to either side, so the heights there set the limits.
            const QPair<double, double> range = yRange(line, vertex.x() - halfWidth, vertex.x() + halfWidth);
            QVERIFY2(vertex.y() >= range.first - halfWidth - 1e-9 && vertex.y() <= range.second + halfWidth + 1e-9,
                     qPrintable(QStringLiteral("(%1, %2)").arg(vertex.x()).arg(vertex.y())));
        }
    }

    void bandKeepsToTheRangeAskedFor()
    {
        const QPolygonF line = polyline({{-100000, 10}, {0, 20}, {10, 20}, {100000, 30}});
        const QPolygonF band = EnvelopeBand::around(line, 1.0, -3.0, 13.0);
        QVERIFY(!band.isEmpty());
        // The range is 16 pixels wide. The limit allows 18 places with an upper and a lower vertex
        // each, no matter how far the line runs on outside.
        QVERIFY(band.size() <= 2 * 18);
        for (const QPointF& vertex : band)
            QVERIFY(vertex.x() >= -3.0 && vertex.x() <= 13.0);
        // The line lies at 20 here and the pen reaches from 19 to 21, so 20.5 is inside and 22
        // outside.
        QVERIFY(band.containsPoint(QPointF(5.0, 20.5), Qt::WindingFill));
        QVERIFY(!band.containsPoint(QPointF(5.0, 22.0), Qt::WindingFill));
        // This range begins beyond the line's last point at 100000, so there is nothing to
        // outline.
        QVERIFY(EnvelopeBand::around(line, 1.0, 200000.0, 300000.0).isEmpty());
        QVERIFY(EnvelopeBand::around(QPolygonF(), 1.0, 0.0, 10.0).isEmpty());
    }

    // Strips fill exactly the pixels the whole band fills, for points on
    // whole pixels and between them, and a band too narrow to cut.
    void bandStripsFillWhatTheBandFills_data()
    {
        QTest::addColumn<QPolygonF>("line");
        QTest::addColumn<bool>("cut");
        QPolygonF rounded;
        QPolygonF between;
        for (int x = 0; x < 200; ++x) {
            const double y = 60 + 40 * std::sin(x / 17.0);
            rounded << QPointF(x, std::round(y - 3 - x % 4)) << QPointF(x, std::round(y + 2 + x % 3));
            between << QPointF(x + 0.3, y - 2.5) << QPointF(x + 0.7, y + 1.7);
        }
        QTest::newRow("whole pixels") << rounded << true;
        QTest::newRow("between pixels") << between << true;
        // The first 24 points are the x values 0 to 11, which is less than one strip of 32 pixels.
        QTest::newRow("narrower than a strip") << QPolygonF(rounded.mid(0, 24)) << false;
    }

    void bandStripsFillWhatTheBandFills()
    {
        QFETCH(QPolygonF, line);
        QFETCH(bool, cut);
        const QPolygonF band = EnvelopeBand::around(line, 1.0, -10.0, 300.0);
        const QVector<QPolygonF> strips = EnvelopeBand::strips(band, 32.0);
        QCOMPARE(strips.size() > 1, cut);
        // A band 199 wide may have at most 199 / 32 + 1 = 7 strips, cut to a whole number.
        QVERIFY(strips.size() <= int(band.boundingRect().width() / 32.0) + 1);
        const auto filled = [](const QVector<QPolygonF>& polygons) {
            QImage image(220, 130, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            // Antialiasing makes the test strict: a seam inside a pixel would be two partly
            // covering edges, which together leave the pixel lighter than the whole band does.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 0, 0));
            for (const QPolygonF& polygon : polygons)
                painter.drawPolygon(polygon);
            return image;
        };
        // Exact equality of the images, seams included.
        QCOMPARE(filled(strips), filled({band}));
    }

    // The same samples stroked by a plain curve and drawn by the envelope
    // curve: zoomed in to a few samples per column both stroke, pixel for
    // pixel; over a dense noisy log the band covers what the stroke covers
    // and little more (it fills the specks between the zigzag's strokes).
    void envelopeCurveLooksLikeTheStroke_data()
    {
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<bool>("dense");
        const double t0 = Start * 1000.0;
        // One pixel column gets over 100 samples here, more than six in the next row, and about
        // one in the last, as the canvas is less than 600 pixels wide.
        QTest::newRow("full view") << QRectF(QPointF(t0, 18.0), QPointF(t0 + 60000e3, 62.0)) << true;
        QTest::newRow("noise zoomed in") << QRectF(QPointF(t0 + 20000e3, 18.0), QPointF(t0 + 24000e3, 28.0)) << true;
        QTest::newRow("a sample per column")
            << QRectF(QPointF(t0 + 20000e3, 18.0), QPointF(t0 + 20500e3, 62.0)) << false;
    }

    void envelopeCurveLooksLikeTheStroke()
    {
        QFETCH(QRectF, view);
        QFETCH(bool, dense);
        const DataLogPtr log = gaugeLog(60000, wave, wave, [](int) { return 0.0; });
        // Hides the helper function of the same name within this test.
        bool envelope = false;
        const QImage band = drawnBy(new EnvelopeCurve, log, view, &envelope);
        // Ties the choice of drawing to the data: an envelope for dense views, the samples
        // themselves otherwise.
        QCOMPARE(envelope, dense);
        const QImage stroke = drawnBy(new QwtPlotCurve, log, view, &envelope);
        const int drawn = reddishCount(stroke);
        // Guards the ratios below: with a blank stroke image they would compare next to nothing.
        QVERIFY(drawn > 500);
        if (!dense) {
            QCOMPARE(band, stroke);
            return;
        }
        // For 10000 stroke pixels each of these two checks allows 50 strays, and the last one a
        // band of up to 13000 pixels.
        QVERIFY2(reddishBeyond(stroke, band) <= drawn / 200, "the band leaves out pixels the stroke covers");
        QVERIFY2(reddishBeyond(band, stroke) <= drawn / 200, "the band covers pixels far from the stroke");
        QVERIFY(reddishCount(band) <= drawn * 13 / 10);
    }

    // The kept frame is the style's, and follows what the style's depends on.
    void canvasFrameIsTheStyles()
    {
        // Two plots go through the same changes, one with PlotCanvas and one with Qwt's own
        // canvas, which serves as the reference.
        QwtPlot kept;
        QwtPlot drawn;
        for (QwtPlot* plot : {&kept, &drawn}) {
            auto* canvas = plot == &kept ? new PlotCanvas : new QwtPlotCanvas;
            canvas->setFrameStyle(QFrame::Box | QFrame::Sunken);
            plot->setCanvas(canvas);
            plot->resize(400, 300);
            plot->show();
        }
        // Redraws both before grabbing, so a frame kept from an earlier state shows up as a
        // difference.
        const auto same = [&] {
            for (QwtPlot* plot : {&kept, &drawn})
                plot->replot();
            return kept.canvas()->grab().toImage() == drawn.canvas()->grab().toImage();
        };
        QVERIFY(same());
        const QImage first = kept.canvas()->grab().toImage();

        QPalette palette = kept.canvas()->palette();
        palette.setColor(QPalette::Dark, QColor(0, 160, 0));
        palette.setColor(QPalette::Light, QColor(200, 0, 200));
        for (QwtPlot* plot : {&kept, &drawn})
            plot->canvas()->setPalette(palette);
        QVERIFY(same());
        // Shows that the new palette really changes the picture; otherwise the comparison before
        // would prove nothing about the kept frame.
        QVERIFY(kept.canvas()->grab().toImage() != first);

        for (QwtPlot* plot : {&kept, &drawn})
            plot->resize(500, 250);
        QCoreApplication::processEvents();
        QVERIFY(same());

        // The plot hands its canvas out as a plain widget, and the line width belongs to QFrame.
        for (QwtPlot* plot : {&kept, &drawn})
            qobject_cast<QFrame*>(plot->canvas())->setLineWidth(3);
        QVERIFY(same());
    }

    void savedFileShowsThePlot_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("png") << QStringLiteral("png");
        QTest::newRow("pdf") << QStringLiteral("pdf");
        QTest::newRow("svg") << QStringLiteral("svg");
        // The suffix decides the format whatever its case; the check below turns it to lower case
        // for the same reason.
        QTest::newRow("upper-case suffix") << QStringLiteral("PNG");
    }

    void savedFileShowsThePlot()
    {
        QFETCH(QString, suffix);
        CombinedPlot plot;
        plot.resize(700, 450);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        // Whole-number division gives the steps 0, 1 and 2, so the file is written from curves cut
        // into three pieces.
        plot.setLog(gaugeLog(
            20000, wave, [](int i) { return 10.0 + std::cos(i / 3000.0); }, [](int i) { return i / 7000; }));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plot.") + suffix);
        QString error;
        QVERIFY2(PlotImageWriter::write(&plot, path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (suffix.toLower() == QLatin1String("png")) {
            const QImage image = QImage::fromData(bytes, "PNG");
            QCOMPARE(image.size(), plot.size());
            QVERIFY(pixelsLike(image, qRgb(0, 0, 255)) > 100);
            QVERIFY(pixelsLike(image, qRgb(255, 0, 0)) > 100);
            QVERIFY(pixelsLike(image, qRgb(239, 235, 231), 2) > 100);
        } else if (suffix == QLatin1String("pdf")) {
            QVERIFY(bytes.startsWith("%PDF-"));
            QVERIFY(bytes.trimmed().endsWith("%%EOF"));
            // One page of the plot's size at 96 dots per inch, in whole points.
            const QRegularExpressionMatch page =
                QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                    .match(QString::fromLatin1(bytes.mid(bytes.indexOf("/MediaBox"), 64)));
            QVERIFY(page.hasMatch());
            // A point is 1/72 inch, so one pixel at 96 to the inch is 0.75 points: 700 by 450
            // pixels make 525 by 337.5. The tolerance of 1 allows for whole points.
            QVERIFY(std::abs(page.captured(1).toDouble() - plot.width() * 0.75) <= 1.0);
            QVERIFY(std::abs(page.captured(2).toDouble() - plot.height() * 0.75) <= 1.0);
            // A page has one such entry, so a second would mean a second page.
            QCOMPARE(bytes.count("/MediaBox"), 1);
        } else {
            QXmlStreamReader svg(bytes);
            QVERIFY(svg.readNextStartElement());
            QCOMPARE(svg.name(), QStringLiteral("svg"));
            QCOMPARE(svg.attributes().value(QStringLiteral("viewBox")).toString(),
                     QStringLiteral("0 0 %1 %2").arg(plot.width()).arg(plot.height()));
            // Reading on to the end is what finds malformed XML; an error only shows once the
            // reader has reached it.
            while (!svg.atEnd())
                svg.readNext();
            QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
            // Both curve colours as text in the file mean that the curves were written as shapes
            // with their pens.
            QVERIFY(bytes.contains("#ff0000"));
            QVERIFY(bytes.contains("#0000ff"));
        }
    }

    void failedSaveSaysWhyAndLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown format") << QStringLiteral("plot.bmp") << QStringLiteral(".png, .pdf or .svg");
        QTest::newRow("no suffix") << QStringLiteral("plot") << QStringLiteral(".png, .pdf or .svg");
        // The suffix is fine here, but the folder does not exist and is not to be created.
        QTest::newRow("missing folder") << QStringLiteral("missing/plot.png") << QStringLiteral("Cannot write");
    }

    void failedSaveSaysWhyAndLeavesNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        CombinedPlot plot;
        plot.resize(400, 300);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QString error;
        QVERIFY(!PlotImageWriter::write(&plot, path, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // The message must name the file as well as the reason, since it is all the caller learns
        // about the failure.
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!QFileInfo::exists(path));
    }

    void saveDialogFiltersNameTheirSuffix()
    {
        QStringList suffixes;
        // The suffix is taken back out of each filter's text, so the texts and the rule that reads
        // them have to agree.
        for (const QString& filter : PlotImageWriter::nameFilters())
            suffixes << PlotImageWriter::suffixOf(filter);
        QCOMPARE(suffixes, (QStringList{"png", "pdf", "svg"}));
    }

    // A second gauge's pressure minus the first's, the first interpolated
    // on the second's times, over the time both logs hold. The first rises
    // 1 MPa every 10 s, the second 2 MPa from 100 MPa.
    void differenceOfTwoLogs_data()
    {
        // In seconds. With samples 10 s apart, the first log covers 0 to 100 s and the second 0 to
        // 120 s plus the shift.
        QTest::addColumn<double>("shift");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("firstDifference");
        QTest::newRow("same times") << 0.0 << 0 << 11 << 100.0;
        // Sample 0 of the second lies at 5 s, where the first is halfway between 0 and 1: 100 -
        // 0.5 = 99.5. Sample 9 at 95 s is the last before the first log ends, which makes ten.
        QTest::newRow("second 5 s later") << 5.0 << 0 << 10 << 99.5;
        // Sample 0 lies at -5 s, before the first log, so the difference starts with sample 1 at 5
        // s: 102 - 0.5 = 101.5.
        QTest::newRow("second 5 s earlier") << -5.0 << 1 << 10 << 101.5;
    }

    void differenceOfTwoLogs()
    {
        QFETCH(double, shift);
        QFETCH(int, firstIndex);
        QFETCH(int, count);
        QFETCH(double, firstDifference);
        const auto constant = [](int) { return 20.0; };
        const auto zero = [](int) { return 0.0; };
        CombinedPlot plot;
        plot.setLog(gaugeLog(
            11, constant, [](int i) { return double(i); }, zero, MeasurementText::MegaPascal, 10.0));
        plot.setLogLabel(QStringLiteral("Tuvo-K1 1701"));
        plot.addLog(gaugeLog(
                        13, constant, [](int i) { return 100.0 + 2 * i; }, zero, MeasurementText::MegaPascal, 10.0),
                    QStringLiteral("Tuvo-K2 02042"),
                    shift);
        QCOMPARE(plot.extraLogCount(), 1);
        QCOMPARE(plot.extraCurves(0).size(), 2);
        QCOMPARE(plot.extraCurves(0).last()->title().text(), QStringLiteral("Tuvo-K2 02042: Pressure"));
        // With a second log open the first log's curves carry its label too, so the two pressures
        // can be told apart.
        QCOMPARE(plot.plotAxis(1).curves.last()->title().text(), QStringLiteral("Tuvo-K1 1701: Pressure"));
        QVERIFY(plot.differenceCurves().isEmpty());

        plot.setDifference(true);
        QCOMPARE(plot.differenceCurves().size(), 1);
        QVERIFY(!plot.plotAxis(0).curves.first()->isVisible());
        QVERIFY(!plot.extraCurves(0).first()->isVisible());
        QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Pressure difference [MPa]"));
        const QwtSeriesData<QPointF>* difference = plot.differenceCurves().first()->data();
        QCOMPARE(int(difference->size()), count);
        for (int k = 0; k < count; ++k) {
            // Points stand at the times of the second log. It gains 2 a sample and the first only
            // 1, so the difference grows by 1 from point to point.
            const int i = firstIndex + k;
            QCOMPARE(difference->sample(size_t(k)).x(), (Start + shift + 10.0 * i) * 1000.0);
            QCOMPARE(difference->sample(size_t(k)).y(), firstDifference + k);
        }
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).lowerBound(), firstDifference);
        // The difference only rises, so its first and last points are the bounds of the left
        // scale.
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), firstDifference + count - 1);

        plot.setDifference(false);
        QVERIFY(plot.differenceCurves().isEmpty());
        QVERIFY(plot.plotAxis(0).curves.first()->isVisible());
        QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Temperature [C]"));
        plot.clear();
        QCOMPARE(plot.extraLogCount(), 0);
    }

    // Long logs have their difference found in the background: the plot
    // shows the temperatures until it is there, then the difference, which
    // is kept for the next time; switched off or cleared away meanwhile, it
    // shows nothing.
    void longLogsFindTheirDifferenceInTheBackground_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("nothing") << QString();
        QTest::newRow("switched off") << QStringLiteral("off");
        QTest::newRow("cleared") << QStringLiteral("clear");
    }

    void longLogsFindTheirDifferenceInTheBackground()
    {
        QFETCH(QString, meanwhile);
        // Exactly the limit, at which the work is already expected to go to the background.
        const int samples = CombinedPlot::DifferenceInPlace;
        const auto constant = [](int) { return 20.0; };
        const auto zero = [](int) { return 0.0; };
        CombinedPlot plot;
        plot.setLog(gaugeLog(
            samples, constant, [](int i) { return double(i); }, zero));
        plot.addLog(gaugeLog(
                        samples, constant, [](int i) { return 2.0 * i; }, zero),
                    QStringLiteral("second"));
        // Makes sure that what is pending after the next call is the difference and not a scan of
        // the logs.
        QVERIFY(!plot.scansPending());
        QSignalSpy ready(&plot, &CombinedPlot::envelopesReady);

        plot.setDifference(true);
        QVERIFY(plot.scansPending());
        QVERIFY(plot.differenceCurves().isEmpty());
        QVERIFY(plot.plotAxis(0).curves.first()->isVisible());
        QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Temperature [C]"));
        // Both branches run while the work is still going on, so its result arrives at a plot that
        // no longer shows it.
        if (meanwhile == QLatin1String("off"))
            plot.setDifference(false);
        else if (meanwhile == QLatin1String("clear"))
            plot.clear();
        // The signal comes in all three cases: switching off or clearing does not leave the plot
        // pending.
        QVERIFY(ready.wait(20000));
        QVERIFY(!plot.scansPending());

        if (meanwhile == QLatin1String("clear")) {
            QCOMPARE(plot.extraLogCount(), 0);
            QVERIFY(plot.differenceCurves().isEmpty());
            return;
        }
        if (meanwhile == QLatin1String("off")) {
            QVERIFY(plot.differenceCurves().isEmpty());
            QVERIFY(plot.plotAxis(0).curves.first()->isVisible());
            // The difference found while switched off was kept, so it must be there at once, with
            // nothing pending.
            plot.setDifference(true);
            QVERIFY(!plot.scansPending());
        }
        QCOMPARE(plot.differenceCurves().size(), 1);
        QVERIFY(!plot.plotAxis(0).curves.first()->isVisible());
        QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Pressure difference [MPa]"));
        // The second's pressure minus the first's is the sample's index.
        const auto* difference = envelope(plot.differenceCurves().first());
        QCOMPARE(difference->end() - difference->begin(), samples);
        // 2 i - i is i, so the rectangle reaches from 0 to samples - 1 and begins at the first
        // sample.
        QCOMPARE(difference->boundingRect(),
                 QRectF(QPointF(Start * 1000.0, 0.0), QPointF((Start + samples - 1) * 1000.0, samples - 1.0)));
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), double(samples - 1));
    }

    // No difference curve, and the footer and the log say why.
    void logsWithoutADifferenceSayWhy_data()
    {
        QTest::addColumn<double>("shift");
        QTest::addColumn<QString>("secondPressureName");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("logged");
        // Each log lasts only 9 s, so an hour between them leaves no common time.
        QTest::newRow("an hour apart") << 3600.0 << MeasurementText::Pressure
                                       << "No pressure difference of later and first log: the logs do not "
                                          "overlap in time."
                                       << "the two do not overlap in time";
        // The channel under key 6 stays visible and is drawn; only its name no longer says
        // pressure.
        QTest::newRow("no pressure channel")
            << 0.0 << QStringLiteral("Depth")
            << "No pressure difference of later and first log: a log has no pressure channel."
            << "either has no pressure channel";
    }

    void logsWithoutADifferenceSayWhy()
    {
        QFETCH(double, shift);
        QFETCH(QString, secondPressureName);
        QFETCH(QString, note);
        QFETCH(QString, logged);
        CombinedPlot plot;
        const auto zero = [](int) { return 0.0; };
        plot.setLog(gaugeLog(10, zero, zero, zero));
        const auto second = gaugeLog(10, zero, zero, zero);
        const_cast<LogChannel*>(second->channel(6))->name = secondPressureName;
        plot.addLog(second, QStringLiteral("later"), shift);
        QVERIFY(plot.footer().isEmpty());

        // Must stand before the call that logs. Qt Test fails the test if no message matches, so
        // this checks the text as well as silencing it.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("later.*") + logged));
        plot.setDifference(true);
        QVERIFY(plot.differenceCurves().isEmpty());
        // With no difference to take its place, the temperature stays on the left axis.
        QVERIFY(plot.plotAxis(0).curves.first()->isVisible());
        QCOMPARE(plot.footer().text(), note);
        QVERIFY(!plot.footerLabel()->isHidden());
        // The time axis spans both logs: the second ends 9 s after its own start, which the shift
        // has moved.
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).upperBound(), (Start + 9 + shift) * 1000.0);

        plot.setDifference(false);
        QVERIFY(plot.footer().isEmpty());
        plot.setDifference(true);
        // Switching on again has to bring the note back, not only the first time.
        QCOMPARE(plot.footer().text(), note);
        plot.clear();
        QVERIFY(plot.footer().isEmpty());
    }

    // Two logs over the same time: their temperatures leave the legend
    // while the difference takes the left axis, and come back in their
    // places when it goes.
    void hiddenCurvesLeaveTheLegend()
    {
        CombinedPlot plot;
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        const auto zero = [](int) { return 0.0; };
        // Cuts the first log's curves into three pieces, so hiding and showing must reach all the
        // pieces and not just the one in the legend.
        const QVector<double> steps{1, 1, 2, 2, 2, 1};
        plot.setLog(gaugeLog(6, wave, wave, [&](int i) { return steps.at(i); }));
        plot.setLogLabel(QStringLiteral("K1"));
        plot.addLog(gaugeLog(6, wave, wave, zero), QStringLiteral("K2"));
        const QStringList all{"K1: Temperature", "K1: Pressure", "K2: Temperature", "K2: Pressure"};
        QCOMPARE(legendEntries(plot), all);

        plot.setDifference(true);
        // Labels of curves taken out of the legend may be waiting for deletion; carrying it out
        // leaves only the present entries.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(legendEntries(plot), (QStringList{"K1: Pressure", "K2: Pressure", "K2 − K1: Pressure difference"}));

        plot.setDifference(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(legendEntries(plot), all);
        for (const QwtPlotCurve* piece : plot.plotAxis(0).curves)
            QVERIFY(piece->isVisible());
    }

    // However many logs are open, no two curves share a colour; the
    // differences least of all with the temperatures they replace.
    void everyCurveHasAColourOfItsOwn_data()
    {
        QTest::addColumn<int>("extraLogs");
        QTest::newRow("one further log") << 1;
        QTest::newRow("more further logs than the palette holds") << 7;
    }

    void everyCurveHasAColourOfItsOwn()
    {
        QFETCH(int, extraLogs);
        CombinedPlot plot;
        const auto zero = [](int) { return 0.0; };
        plot.setLog(gaugeLog(
            10, zero, [](int i) { return double(i); }, zero));
        for (int e = 0; e < extraLogs; ++e)
            plot.addLog(gaugeLog(
                            10, zero, [e](int i) { return double(i + e); }, zero),
                        QStringLiteral("log %1").arg(e));
        plot.setDifference(true);
        QCOMPARE(plot.differenceCurves().size(), extraLogs);
        QSet<QRgb> colours;
        int curves = 0;
        for (const QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve)) {
            colours << static_cast<const QwtPlotCurve*>(item)->pen().color().rgb();
            ++curves;
        }
        // The first log has two curves, and each further one adds its two and a difference: 23
        // with seven further logs. Hidden temperatures count as well, since they stay attached to
        // the plot.
        QCOMPARE(curves, 2 + 3 * extraLogs);
        // A set drops duplicates, so the sizes match only if no two curves have the same colour.
        QCOMPARE(colours.size(), curves);
    }

    void timeAxisInAChosenZone()
    {
        CombinedPlot plot;
        const auto zero = [](int) { return 0.0; };
        plot.setLog(gaugeLog(10, zero, zero, zero));
        TimeZoneChoice zone;
        QVERIFY(TimeZoneChoice::fromName(QStringLiteral("Asia/Yekaterinburg"), &zone));
        plot.setTimeZone(zone);
        QCOMPARE(plot.axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Time, Asia/Yekaterinburg, UTC+05:00"));
        // 22:13:20 UTC is 03:13:20 the next day in Yekaterinburg.
        const auto* draw = static_cast<const QwtDateScaleDraw*>(plot.axisScaleDraw(QwtPlot::xBottom));
        QCOMPARE(draw->toDateTime(Start * 1000.0).time(), QTime(3, 13, 20));
        // The zone changes only how the times are written; the scale keeps its milliseconds.
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).lowerBound(), Start * 1000.0);
        plot.setTimeZone(TimeZoneChoice::utc());
        QCOMPARE(plot.axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Time, UTC+00:00"));
    }
};

// Creates the application object that widgets need and runs the slots. The class is declared in a
// source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestPlot)
#include "tst_plot.moc"
