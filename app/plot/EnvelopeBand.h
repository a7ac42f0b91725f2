#pragma once

#include <QPolygonF>

// The outline of what a line of pen width 2 * halfWidth covers, as one
// polygon: along the greatest y covered forward, then along the least back,
// taken at every whole pixel x and at the line's ends. A dense
// envelope (several samples per pixel column, a zigzag of column extremes)
// drawn as this filled band looks like the stroked line, but filling it
// costs a fraction of stroking the zigzag with joins in Qt's raster engine.
//
// The line's points are in pixels and run forward in x. Only the x range
// [left, right] is outlined: the line's points far outside the canvas would
// give a vertex per pixel nobody sees.
class EnvelopeBand
{
public:
    static QPolygonF around(const QPolygonF& line, double halfWidth, double left, double right);
};
