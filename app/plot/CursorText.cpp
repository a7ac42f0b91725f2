/*
 * Builds the text beside the mouse by asking each visible curve's EnvelopeSeriesData for the
 * sample nearest to the mouse's time. The curves of one log's channel are gathered into one
 * Reading, and each Reading that ends with a finite value gives a line below the date. Everything
 * is looked up anew on each call, so no pointer to a curve or series outlives it.
 */
#include "plot/CursorText.h"

#include "model/TranslateAtUse.h"
#include "plot/EnvelopeSeriesData.h"

#include <QStringList>
#include <qwt_date_scale_draw.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One channel of one log, however many curves its cyclogram steps cut it into.
struct Reading
{
    const IDataLog* log = nullptr;
    int channel = -1;
    QString title;
    const EnvelopeSeriesData* series = nullptr;
    int index = -1;
    double distance = 0.0;
};

// A positive precision gives that many decimals, nine at most (12.34567 at precision 3 reads
// 12.346); otherwise the value is rounded to six significant digits.
QString valueText(const IDataLog& log, int channel, double value)
{
    const int precision = log.precision(channel);
    return precision > 0 ? QString::number(value, 'f', std::min(precision, 9)) : QString::number(value, 'g', 6);
}

} // namespace

CursorText::CursorText(QWidget* canvas)
    : QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, canvas)
{
}

QwtText CursorText::trackerTextF(const QPointF& pos) const
{
    const QwtPlot* chart = plot();
    const double x = pos.x();
    const QwtScaleMap map = chart->canvasMap(QwtPlot::xBottom);
    // Turns pixels into the axis's milliseconds: with an hour across 800 pixels this is 4 *
    // 3600000 / 800 = 18000, or 18 s.
    const double reach = map.pDist() > 0.0 ? ReachPixels * map.sDist() / map.pDist() : 0.0;

    std::vector<Reading> readings;
    for (const QwtPlotItem* item : chart->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto* curve = static_cast<const QwtPlotCurve*>(item);
        const auto* series = dynamic_cast<const EnvelopeSeriesData*>(curve->data());
        if (!curve->isVisible() || !series)
            continue;
        auto reading = std::find_if(readings.begin(), readings.end(), [series](const Reading& r) {
            return r.log == &series->log() && r.channel == series->channel();
        });
        // Added before the reach test below: the curve that bears the title may be another step's
        // than the one under the mouse.
        if (reading == readings.end()) {
            Reading added;
            added.log = &series->log();
            added.channel = series->channel();
            reading = readings.insert(readings.end(), added);
        }
        // The curve of a channel that the legend names carries the channel's title.
        if (!curve->title().isEmpty())
            reading->title = curve->title().text();
        const int index = series->nearest(x, reach);
        if (index < 0)
            continue;
        // Of two curves equally far from the mouse, the one met first keeps the reading.
        const double away = std::abs(x - series->x(index));
        if (reading->index < 0 || away < reading->distance) {
            reading->series = series;
            reading->index = index;
            reading->distance = away;
        }
    }

    QStringList lines;
    if (const auto* dates = dynamic_cast<const QwtDateScaleDraw*>(chart->axisScaleDraw(QwtPlot::xBottom)))
        // To the nearest whole second shown, so that the time beside a
        // sample's values is that sample's when the cursor is nearest to it.
        lines << dates->toDateTime(std::round(x / 1000.0) * 1000.0).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    for (const Reading& reading : readings) {
        if (reading.index < 0)
            continue;
        const double value = reading.series->value(reading.index);
        if (!std::isfinite(value))
            continue;
        lines << reading.title + QStringLiteral(" = ") + valueText(*reading.log, reading.channel, value)
                + QStringLiteral(" [") + trUse(reading.log->unit(reading.channel)) + QLatin1Char(']');
    }
    // Plain text, so that markup characters in a title or unit are shown as they are.
    QwtText text(lines.join(QLatin1Char('\n')), QwtText::PlainText);
    text.setBackgroundBrush(QColor(255, 255, 255, 210));
    return text;
}
