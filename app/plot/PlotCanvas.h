#pragma once

#include <QImage>
#include <qwt_plot_canvas.h>

#include <tuple>

// The plot's canvas. Its frame is drawn by the style once and kept: every
// replot redraws the canvas, frame and all, and the style draws the frame's
// aliased lines pixel by pixel, at about the cost of a curve. A new size,
// palette, style or widget state draws it anew.
class PlotCanvas : public QwtPlotCanvas
{
public:
    using QwtPlotCanvas::QwtPlotCanvas;

protected:
    void drawBorder(QPainter* painter) override;

private:
    // What the style's frame depends on.
    using FrameKey = std::tuple<QSize, qreal, int, int, int, qint64, const void*, int>;
    FrameKey frameKey() const;

    QImage m_frame;
    FrameKey m_frameKey;
};
