#pragma once

#include <QPolygonF>

// The outline of what a line of pen width 2 * halfWidth covers, as one
// polygon: along the greatest y covered forward, then along the least back,
// taken at every whole pixel x, at the line's ends, and at each of its
// points and half a pen width to either side. A dense envelope (several
// samples per pixel column, a zigzag of column extremes) drawn as this
// filled band looks like the stroked line, but filling it costs a fraction
// of stroking the zigzag with joins in Qt's raster engine. It also fills
// the specks a zigzag's strokes leave between them.
//
// The line's points are in pixels and run forward in x. Only the x range
// [left, right] is outlined: the line's points far outside the canvas would
// give a vertex per pixel nobody sees.
//
// Vertex i and vertex size() - 1 - i of a band lie at the same x.
class EnvelopeBand
{
public:
    static QPolygonF around(const QPolygonF& line, double halfWidth, double left, double right);

    // The band cut at whole-pixel x into strips at least `width` wide. Qt's
    // rasterizer works through a polygon in horizontal bands of as many
    // cells as its memory pool holds, each a pass over every edge, and the
    // band of a curve across the canvas takes many passes; a strip takes
    // one or two. Cut at pixel borders, the strips cover every pixel just
    // as the whole band does.
    static QVector<QPolygonF> strips(const QPolygonF& band, double width);
};
