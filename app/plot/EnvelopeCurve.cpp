#include "plot/EnvelopeCurve.h"

#include "plot/EnvelopeBand.h"
#include "plot/EnvelopeSeriesData.h"

#include <QPaintEngine>
#include <QPainter>
#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace {

// Pixels; narrower strips gained nothing more in the plot benchmark.
constexpr double StripWidth = 32.0;

} // namespace

void EnvelopeCurve::drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                              const QRectF& canvasRect, int from, int to) const
{
    const auto* series = dynamic_cast<const EnvelopeSeriesData*>(data());
    // Qt strokes a thin pen without joins, quickly enough.
    const double halfWidth = pen().widthF() / 2.0;
    // A vector file (PDF, SVG) keeps its lines: a reader zooms into them.
    const bool raster = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster;
    if (!raster || !series || !series->handsEnvelope() || pen().isCosmetic() || halfWidth <= 0.5 || from > to) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }

    // Rounded as QwtPlotCurve rounds the points it strokes, so that a flat
    // stretch covers the same two whole pixel rows.
    const bool round = QwtPainter::roundingAlignment(painter);
    QPolygonF line;
    line.reserve(to - from + 1);
    for (int i = from; i <= to; ++i) {
        const QPointF sample = series->sample(size_t(i));
        double x = xMap.transform(sample.x());
        double y = yMap.transform(sample.y());
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (round) {
            x = qRound(x);
            y = qRound(y);
        }
        line.append(QPointF(x, y));
    }
    // A margin beyond the canvas, so that the band's cut edges stay unseen;
    // clipping also keeps the far-off values of a deep zoom out of the
    // rasterizer's range.
    const double margin = halfWidth + 1.0;
    const QRectF clip = canvasRect.adjusted(-margin, -margin, margin, margin);
    const QPolygonF band = EnvelopeBand::around(line, halfWidth, clip.left(), clip.right());

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen().color());
    for (const QPolygonF& strip : EnvelopeBand::strips(band, StripWidth))
        painter->drawPolygon(QwtClipper::clipPolygonF(clip, strip, true));
    painter->restore();
}
