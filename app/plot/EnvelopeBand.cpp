#include "plot/EnvelopeBand.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// The least and greatest y the pen reaches at one x.
struct Reach
{
    double least;
    double greatest;
};

// How far the pen reaches at x0 from the segment a-b: the segment swept by
// a disc of radius r. Along a line of slope s the disc's edge at x0 lies at
// most s * x + sqrt(r² - (x - x0)²) for a centre x, greatest where
// x - x0 = s * r / sqrt(1 + s²); within the part of the segment near x0 the
// greatest is at that x, clamped to the part (the least alike, mirrored).
void widen(const QPointF& a, const QPointF& b, double x0, double r, Reach* reach)
{
    const double from = std::max(a.x(), x0 - r);
    const double to = std::min(b.x(), x0 + r);
    if (from > to)
        return;
    const double run = b.x() - a.x();
    const double slope = run > 0.0 ? (b.y() - a.y()) / run : 0.0;
    const auto y = [&](double x) { return a.y() + slope * (x - a.x()); };
    const auto edge = [&](double x) { return std::sqrt(std::max(0.0, r * r - (x - x0) * (x - x0))); };
    if (run <= 0.0) {
        // A vertical segment reaches its ends' extremes.
        const double rise = edge(a.x());
        reach->greatest = std::max(reach->greatest, std::max(a.y(), b.y()) + rise);
        reach->least = std::min(reach->least, std::min(a.y(), b.y()) - rise);
        return;
    }
    const double offset = slope * r / std::sqrt(1.0 + slope * slope);
    const double up = std::clamp(x0 + offset, from, to);
    const double down = std::clamp(x0 - offset, from, to);
    reach->greatest = std::max(reach->greatest, y(up) + edge(up));
    reach->least = std::min(reach->least, y(down) - edge(down));
}

} // namespace

QPolygonF EnvelopeBand::around(const QPolygonF& line, double halfWidth, double left, double right)
{
    if (line.isEmpty())
        return {};
    const double first = std::max(line.first().x(), left);
    const double last = std::min(line.last().x(), right);
    if (first > last)
        return {};

    // Whole pixels, and the line's own points and the pen's reach to each
    // side of them, where the edges of a sharp turn are. Points rounded to
    // whole pixels add none.
    QVector<double> xs;
    for (double x = std::floor(first) + 1.0; x < last; x += 1.0)
        xs.append(x);
    for (const QPointF& point : line) {
        for (const double x : {point.x() - halfWidth, point.x(), point.x() + halfWidth}) {
            if (x > first && x < last)
                xs.append(x);
        }
    }
    xs.append(first);
    xs.append(last);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    QPolygonF greatest;
    QPolygonF least;
    greatest.reserve(xs.size());
    least.reserve(xs.size());
    // Segments run forward in x: those near x0 begin at or after the first
    // one that reaches x0 - halfWidth.
    int segment = 0;
    const int segments = line.size() - 1;
    for (const double x0 : xs) {
        while (segment < segments && line.at(segment + 1).x() < x0 - halfWidth)
            ++segment;
        Reach reach{INFINITY, -INFINITY};
        if (segments == 0)
            widen(line.first(), line.first(), x0, halfWidth, &reach);
        for (int s = segment; s < segments && line.at(s).x() <= x0 + halfWidth; ++s)
            widen(line.at(s), line.at(s + 1), x0, halfWidth, &reach);
        if (reach.least > reach.greatest)
            continue;
        greatest.append(QPointF(x0, reach.greatest));
        least.append(QPointF(x0, reach.least));
    }
    std::reverse(least.begin(), least.end());
    return greatest + least;
}

QVector<QPolygonF> EnvelopeBand::strips(const QPolygonF& band, double width)
{
    const int pairs = band.size() / 2;
    if (pairs < 2)
        return band.isEmpty() ? QVector<QPolygonF>() : QVector<QPolygonF>{band};
    QVector<QPolygonF> result;
    int from = 0;
    for (int i = 1; i < pairs; ++i) {
        const double x = band.at(i).x();
        const bool cut = x - band.at(from).x() >= width && x == std::floor(x);
        if (!cut && i < pairs - 1)
            continue;
        QPolygonF strip;
        strip.reserve(2 * (i - from + 1));
        for (int k = from; k <= i; ++k)
            strip.append(band.at(k));
        for (int k = i; k >= from; --k)
            strip.append(band.at(band.size() - 1 - k));
        result.append(strip);
        from = i;
    }
    return result;
}
