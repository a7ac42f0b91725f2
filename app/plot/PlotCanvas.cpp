/*
 * Keeps the canvas frame in an image so that a replot copies it instead of drawing it again.
 * drawBorder() builds a key from what the frame's look depends on, lets the base class redraw the
 * image when that key differs from the stored one, and then copies the edges to the painter.
 */
#include "plot/PlotCanvas.h"

#include <QPainter>
#include <QStyle>

PlotCanvas::FrameKey PlotCanvas::frameKey() const
{
    // One bit for each flag keeps the combinations apart: enabled and focused alone gives 1 | 4 =
    // 5.
    const int state =
        (isEnabled() ? 1 : 0) | (isActiveWindow() ? 2 : 0) | (hasFocus() ? 4 : 0) | (underMouse() ? 8 : 0);
    return FrameKey(
        size(), devicePixelRatioF(), frameStyle(), lineWidth(), midLineWidth(), palette().cacheKey(), style(), state);
}

void PlotCanvas::drawBorder(QPainter* painter)
{
    const FrameKey key = frameKey();
    if (m_frame.isNull() || key != m_frameKey) {
        const qreal ratio = devicePixelRatioF();
        m_frame = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(ratio);
        m_frame.fill(Qt::transparent);
        QPainter framePainter(&m_frame);
        QwtPlotCanvas::drawBorder(&framePainter);
        m_frameKey = key;
    }
    // The frame lies within frameWidth() of the edges: only those strips
    // are copied, not the transparent inside.
    const int w = frameWidth();
    const QRect all = rect();
    const QRect strips[] = {
        QRect(0, 0, all.width(), w),
        QRect(0, all.height() - w, all.width(), w),
        QRect(0, w, w, all.height() - 2 * w),
        QRect(all.width() - w, w, w, all.height() - 2 * w),
    };
    const qreal ratio = m_frame.devicePixelRatio();
    for (const QRect& strip : strips) {
        if (strip.isEmpty())
            continue;
        // The target is in logical pixels, the source in image pixels: at a ratio of 2, a strip at
        // x 398, 2 wide, is read from 796, 4 wide.
        const QRectF source(strip.x() * ratio, strip.y() * ratio, strip.width() * ratio, strip.height() * ratio);
        painter->drawImage(QRectF(strip), m_frame, source);
    }
}
