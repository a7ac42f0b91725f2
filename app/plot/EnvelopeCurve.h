#pragma once

#include <qwt_plot_curve.h>

// A curve whose series may be an EnvelopeSeriesData. While that hands over
// column envelopes (many samples per pixel column), the line is filled as
// the band its pen would cover (EnvelopeBand) instead of stroked: stroking a
// zigzag of column extremes with a wide antialiased pen is most of what a
// replot costs. Sparse views, other series and thin pens draw as usual.
class EnvelopeCurve : public QwtPlotCurve
{
protected:
    void drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect,
                   int from, int to) const override;
};
