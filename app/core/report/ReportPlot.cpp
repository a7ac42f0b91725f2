/*
 * Draws a titled plot with a legend, grid and curves into a rectangle of a painter, over linear,
 * logarithmic or time axes. The two static makers fill in axes and curves in the wanted unit, and
 * other callers use setAxes() and addCurve() directly. Ranges are not stored: draw() fits them to
 * the curves on copies of the axes, derives ticks and margins from them, and only then can place
 * anything, since toUnit() needs a fitted axis. Values that an axis cannot show are skipped both
 * in fitting and in drawing, so usable() has to be the test in both.
 */
#include "report/ReportPlot.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double SecondsPerHour = 3600.0;
constexpr int TickTarget = 6;

const QColor PressureColor(0x1f, 0x4e, 0x9c);
const QColor TemperatureColor(0xc0, 0x39, 0x2b);
const QColor DerivativeColor(0xd3, 0x7a, 0x00);
const QColor GridColor(0xcc, 0xcc, 0xcc);
const QColor MinorGridColor(0xee, 0xee, 0xee);

// A logarithm needs a value above zero, so zero and negative values are left out on a log axis.
bool usable(double value, ReportPlot::Scale scale)
{
    return std::isfinite(value) && (scale != ReportPlot::Scale::Log || value > 0.0);
}

// 1, 2 or 5 times a power of ten, at least raw.
double niceStep(double raw)
{
    // For raw = 0.034 the magnitude is 0.01 and r is 3.4, which gives 0.05. raw must be above
    // zero, or the logarithm fails.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double r = raw / magnitude;
    return (r <= 1.0 ? 1.0 : r <= 2.0 ? 2.0 : r <= 5.0 ? 5.0 : 10.0) * magnitude;
}

} // namespace

// Thins a curve for drawing but keeps its peaks: the x range is split into columns, and of each
// column that has samples only the least and the greatest y stay. With 1000 columns, 100000
// samples become at most 2000 points. x is expected in ascending order; extra values in the longer
// of the two lists are ignored.
QVector<QPointF> ReportPlot::envelope(const QVector<double>& x, const QVector<double>& y, int columns)
{
    QVector<QPointF> points;
    const int n = std::min(x.size(), y.size());
    int first = 0;
    // The first finite sample sets the origin of the columns; if there is none the result is
    // empty.
    while (first < n && !(std::isfinite(x.at(first)) && std::isfinite(y.at(first))))
        ++first;
    if (first == n || columns < 1)
        return points;
    const double x0 = x.at(first);
    const double span = x.at(n - 1) - x0;
    // Few samples are copied as they are, without the non-finite ones. The test is written as
    // !(span > 0.0) so that a NaN span, from a last x that is NaN, comes here too and not into the
    // division below.
    if (n - first <= 2 * columns || !(span > 0.0)) {
        for (int i = first; i < n; ++i) {
            if (std::isfinite(x.at(i)) && std::isfinite(y.at(i)))
                points << QPointF(x.at(i), y.at(i));
        }
        return points;
    }
    points.reserve(2 * columns + 2);
    int column = -1;
    int low = -1;
    int high = -1;
    // Puts out the column's two samples in their order in the log, not low before high, so the
    // line does not run back in time. When both are the same sample it is put out once. Before the
    // first column low is -1 and nothing happens.
    const auto flush = [&] {
        if (low < 0)
            return;
        const int a = std::min(low, high);
        const int b = std::max(low, high);
        points << QPointF(x.at(a), y.at(a));
        if (b != a)
            points << QPointF(x.at(b), y.at(b));
    };
    for (int i = first; i < n; ++i) {
        if (!std::isfinite(x.at(i)) || !std::isfinite(y.at(i)))
            continue;
        // With a span of 100 and 10 columns, a sample 37 after x0 falls in column 3. The last one,
        // at 100, would give 10 and is held in column 9.
        const int c = std::min(columns - 1, int((x.at(i) - x0) / span * columns));
        if (c != column) {
            flush();
            column = c;
            low = high = i;
        } else if (y.at(i) < y.at(low)) {
            low = i;
        } else if (y.at(i) > y.at(high)) {
            high = i;
        }
    }
    // The loop puts a column out when the next one begins, so the last column needs this call.
    flush();
    return points;
}

ReportPlot ReportPlot::timePlot(const QString& title, const QVector<QPointF>& pascals, const QVector<QPointF>& celsius,
                                PressureUnit::Unit unit)
{
    ReportPlot plot(title);
    const QString pressureTitle = tr("Pressure [%1]").arg(PressureUnit::name(unit));
    plot.setAxes(Scale::Time, tr("Time (UTC)"), Scale::Linear, pressureTitle);
    Curve pressure{{}, tr("Pressure"), PressureColor};
    pressure.points.reserve(pascals.size());
    for (const QPointF& p : pascals)
        pressure.points << QPointF(p.x(), PressureUnit::convert(p.y(), PressureUnit::Pascal, unit));
    plot.addCurve(pressure);
    // The right axis gets a title only here; draw() shows no right axis without one.
    if (!celsius.isEmpty()) {
        plot.setRightAxis(Scale::Linear, tr("Temperature [°C]"));
        plot.addCurve({celsius, tr("Temperature"), TemperatureColor, Style::Line, true});
    }
    return plot;
}

ReportPlot ReportPlot::diagnosticsPlot(const QString& title, const QVector<DiagnosticPoint>& points,
                                       PressureUnit::Unit unit)
{
    ReportPlot plot(title);
    plot.setAxes(Scale::Log,
                 tr("Elapsed time [h]"),
                 Scale::Log,
                 tr("Pressure change and derivative [%1]").arg(PressureUnit::name(unit)));
    Curve change{{}, tr("Pressure change"), PressureColor};
    Curve derivative{{}, tr("Bourdet derivative"), DerivativeColor, Style::Dots};
    // Both curves share the left axis and unit. A point without a finite derivative still counts
    // for the pressure change; zero or negative values are kept here and skipped by the log axis
    // when drawn.
    for (const DiagnosticPoint& point : points) {
        change.points << QPointF(point.dtHours, PressureUnit::convert(point.dp, PressureUnit::Pascal, unit));
        if (std::isfinite(point.derivative))
            derivative.points << QPointF(point.dtHours,
                                         PressureUnit::convert(point.derivative, PressureUnit::Pascal, unit));
    }
    plot.addCurve(change);
    plot.addCurve(derivative);
    return plot;
}

ReportPlot::ReportPlot(const QString& title)
    : m_title(title)
{
}

void ReportPlot::setAxes(Scale x, const QString& xTitle, Scale y, const QString& yTitle)
{
    m_x.scale = x;
    m_x.title = xTitle;
    // Time is meant for the x axis alone; as a y scale it falls back to linear.
    m_left.scale = y == Scale::Time ? Scale::Linear : y;
    m_left.title = yTitle;
}

void ReportPlot::setRightAxis(Scale y, const QString& title)
{
    m_right.scale = y == Scale::Time ? Scale::Linear : y;
    m_right.title = title;
}

void ReportPlot::addCurve(const Curve& curve)
{
    m_curves << curve;
}

bool ReportPlot::isEmpty() const
{
    // Looks for points, not curves: a plot with curves that hold no points is empty.
    for (const Curve& curve : m_curves) {
        if (!curve.points.isEmpty())
            return false;
    }
    return true;
}

// Sets the axis's low and high from the values it can show. The x range takes in the curves of
// both sides, as they share it; a y range takes those of its own side. Afterwards high is above
// low, which toUnit() and ticks() rely on.
void ReportPlot::fitRange(Axis* axis, const QVector<Curve>& curves, bool x, bool right)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Curve& curve : curves) {
        if (!x && curve.rightAxis != right)
            continue;
        for (const QPointF& p : curve.points) {
            const double v = x ? p.x() : p.y();
            if (usable(v, axis->scale)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
    }
    // Without a usable value low is still plus infinity and high minus infinity, so this is false.
    // The axis then gets a made-up range, so the empty frame can still be drawn with ticks.
    axis->used = low <= high;
    if (!axis->used) {
        low = axis->scale == Scale::Log ? 0.1 : 0.0;
        high = axis->scale == Scale::Log ? 10.0 : 1.0;
    }
    switch (axis->scale) {
    case Scale::Log:
        // The range is widened to whole decades: 3 to 450 becomes 1 to 1000. A lone value of 10
        // would give 10 to 10 and is widened to 10 to 100.
        axis->low = std::pow(10.0, std::floor(std::log10(low)));
        axis->high = std::pow(10.0, std::ceil(std::log10(high)));
        if (axis->high <= axis->low)
            axis->high = axis->low * 10.0;
        break;
    case Scale::Time:
        // A single moment gets half an hour on either side. Otherwise the range is kept exact, so
        // the curve fills the frame's width.
        if (high <= low) {
            low -= SecondsPerHour / 2;
            high += SecondsPerHour / 2;
        }
        axis->low = low;
        axis->high = high;
        break;
    case Scale::Linear: {
        // A constant value gets one percent on either side, 200 becoming 198 to 202; zero has no
        // percentage to take and gets 1.
        if (high <= low) {
            const double pad = low == 0.0 ? 1.0 : std::abs(low) * 0.01;
            low -= pad;
            high += pad;
        }
        // For 12 to 47 the raw step is 5.83, the step 10, and the axis runs from 10 to 50.
        const double step = niceStep((high - low) / TickTarget);
        axis->low = std::floor(low / step) * step;
        axis->high = std::ceil(high / step) * step;
        break;
    }
    }
}

// Gives 0 at the axis's low end and 1 at its high end. On a log axis from 1 to 1000 the value 10
// lies at one third.
double ReportPlot::toUnit(const Axis& axis, double value)
{
    if (axis.scale == Scale::Log)
        return (std::log10(value) - std::log10(axis.low)) / (std::log10(axis.high) - std::log10(axis.low));
    return (value - axis.low) / (axis.high - axis.low);
}

QVector<double> ReportPlot::ticks(const Axis& axis)
{
    QVector<double> values;
    if (axis.scale == Scale::Log) {
        // The small margin keeps the last decade when repeated multiplication has ended slightly
        // above high.
        for (double v = axis.low; v <= axis.high * 1.0001; v *= 10.0)
            values << v;
        return values;
    }
    double step = 0.0;
    if (axis.scale == Scale::Time) {
        static const double Steps[] = {
            60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800, 604800};
        // The first step that splits the range into at most 7 parts is taken. One day is 8 parts
        // of three hours, which is too many, so it gets 4 parts of six hours.
        step = Steps[std::size(Steps) - 1];
        for (const double s : Steps) {
            if ((axis.high - axis.low) / s <= TickTarget + 1) {
                step = s;
                break;
            }
        }
        // Weeks and more: whole numbers of weeks.
        if ((axis.high - axis.low) / step > TickTarget + 1)
            step = std::ceil((axis.high - axis.low) / (TickTarget * step)) * step;
    } else {
        step = niceStep((axis.high - axis.low) / TickTarget);
    }
    // Ticks are multiples of the step, so daily ones fall on midnight UTC. The 1e-9 share of a
    // step makes up for summing errors: the last tick is not lost, and a value that should be zero
    // is written as 0 and not as a tiny remainder.
    for (double v = std::ceil(axis.low / step) * step; v <= axis.high + step * 1e-9; v += step)
        values << (std::abs(v) < step * 1e-9 ? 0.0 : v);
    return values;
}

QString ReportPlot::tickText(const Axis& axis, double value, double step)
{
    switch (axis.scale) {
    case Scale::Time: {
        const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(std::llround(value)), Qt::UTC);
        // With a day or more between ticks the hour would add nothing, so the year is shown in its
        // place.
        return time.toString(step >= 86400.0 ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("MM-dd hh:mm"));
    }
    case Scale::Log:
        // Decades from 1 up are written out, 10000 and not "1e+04"; below 1 the short form gives
        // "0.01".
        return value >= 1.0 ? QString::number(value, 'f', 0) : QString::number(value, 'g', 3);
    case Scale::Linear:
        break;
    }
    return QString::number(value, 'g', 7);
}

void ReportPlot::draw(QPainter& painter, const QRectF& area) const
{
    painter.save();
    const double pt = painter.device()->logicalDpiX() / 72.0;
    QFont font = painter.font();
    font.setPointSizeF(7.0);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double line = metrics.height();

    // draw() is const and fits copies, so curves added between two calls are taken into account
    // the next time.
    Axis x = m_x;
    Axis left = m_left;
    Axis right = m_right;
    fitRange(&x, m_curves, true, false);
    fitRange(&left, m_curves, false, false);
    fitRange(&right, m_curves, false, true);
    // A second axis needs both a title and a usable value; otherwise its room goes to the frame.
    const bool twoAxes = right.used && !right.title.isEmpty();

    const QVector<double> leftTicks = ticks(left);
    const QVector<double> rightTicks = ticks(right);
    const QVector<double> xTicks = ticks(x);
    // tickText() chooses the form of a date by this distance. With fewer than two ticks there is
    // none, and 1.0 stands in.
    const double xStep = xTicks.size() > 1 ? xTicks.at(1) - xTicks.at(0) : 1.0;
    const double leftStep = leftTicks.size() > 1 ? leftTicks.at(1) - leftTicks.at(0) : 1.0;
    const double rightStep = rightTicks.size() > 1 ? rightTicks.at(1) - rightTicks.at(0) : 1.0;
    double leftWidth = 0.0;
    // The labels are measured before the frame is placed, since the widest one decides how much
    // room is left for the frame.
    for (const double v : leftTicks)
        leftWidth = std::max(leftWidth, metrics.horizontalAdvance(tickText(left, v, leftStep)));
    double rightWidth = 0.0;
    for (const double v : rightTicks)
        rightWidth = std::max(rightWidth, metrics.horizontalAdvance(tickText(right, v, rightStep)));

    const double gap = 3.0 * pt;
    // Above the frame are a line for the title and one for the legend, below it the tick labels
    // and the axis title. Each y axis needs its turned title, the widest label and two gaps.
    // Without a right axis a small margin is kept for the last time label, which is centred on its
    // tick and reaches past the frame.
    QRectF plot = area.adjusted(
        line + gap + leftWidth + gap,
        2.0 * line + gap,
        -(twoAxes ? line + gap + rightWidth + gap : gap + metrics.horizontalAdvance(QStringLiteral("00")) / 2),
        -(2.0 * line + gap));

    // Title and legend above the frame.
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.setFont(font);
    double legendX = plot.left();
    const double legendY = area.top() + line + gap / 2;
    for (const Curve& curve : m_curves) {
        painter.setPen(QPen(curve.color, 1.5 * pt));
        if (curve.style == Style::Dots) {
            painter.setBrush(curve.color);
            painter.drawEllipse(QPointF(legendX + 6 * pt, legendY + line / 2), 1.5 * pt, 1.5 * pt);
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.drawLine(QPointF(legendX, legendY + line / 2), QPointF(legendX + 12 * pt, legendY + line / 2));
        }
        painter.setPen(Qt::black);
        // A curve without points stays in the legend and is marked, so the reader sees that it was
        // not forgotten.
        const QString label = curve.label + (curve.points.isEmpty() ? tr(" (none)") : QString());
        painter.drawText(QPointF(legendX + 15 * pt, legendY + metrics.ascent()), label);
        legendX += 15 * pt + metrics.horizontalAdvance(label) + 10 * pt;
    }

    const auto xAt = [&](double v) { return plot.left() + toUnit(x, v) * plot.width(); };
    // Measured up from the bottom, because the painter's y grows downwards.
    const auto yAt = [&](const Axis& axis, double v) { return plot.bottom() - toUnit(axis, v) * plot.height(); };

    // Grid and ticks; a log axis also has the lines of 2 to 9 per decade.
    painter.setPen(QPen(MinorGridColor, 0.4 * pt));
    for (int i = 0; x.scale == Scale::Log && i + 1 < xTicks.size(); ++i) {
        for (int m = 2; m < 10; ++m)
            painter.drawLine(QPointF(xAt(xTicks.at(i) * m), plot.top()), QPointF(xAt(xTicks.at(i) * m), plot.bottom()));
    }
    for (int i = 0; left.scale == Scale::Log && i + 1 < leftTicks.size(); ++i) {
        for (int m = 2; m < 10; ++m) {
            const double y = yAt(left, leftTicks.at(i) * m);
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }
    painter.setPen(QPen(GridColor, 0.5 * pt));
    for (const double v : xTicks)
        painter.drawLine(QPointF(xAt(v), plot.top()), QPointF(xAt(v), plot.bottom()));
    for (const double v : leftTicks)
        painter.drawLine(QPointF(plot.left(), yAt(left, v)), QPointF(plot.right(), yAt(left, v)));
    painter.setPen(Qt::black);
    // Minus infinity lets the first label through the test below.
    double lastRight = -std::numeric_limits<double>::infinity();
    for (const double v : xTicks) {
        const QString text = tickText(x, v, xStep);
        const double w = metrics.horizontalAdvance(text);
        const double at = xAt(v) - w / 2;
        // Labels that would run into each other are left out.
        if (at < lastRight + gap)
            continue;
        painter.drawText(QPointF(at, plot.bottom() + gap + metrics.ascent()), text);
        lastRight = at + w;
    }
    for (const double v : leftTicks) {
        const QString text = tickText(left, v, leftStep);
        painter.drawText(
            QPointF(plot.left() - gap - metrics.horizontalAdvance(text), yAt(left, v) + metrics.ascent() / 2 - pt),
            text);
    }
    if (twoAxes) {
        for (const double v : rightTicks)
            painter.drawText(QPointF(plot.right() + gap, yAt(right, v) + metrics.ascent() / 2 - pt),
                             tickText(right, v, rightStep));
    }
    painter.drawText(QRectF(plot.left(), area.bottom() - line, plot.width(), line), Qt::AlignCenter, x.title);
    painter.save();
    // The origin moves to the middle of the left edge before turning, so a box centred on it runs
    // along the frame's height and the title reads upwards. The right title is turned the other
    // way and grows inwards from the right edge.
    painter.translate(area.left(), plot.center().y());
    painter.rotate(-90.0);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignCenter, left.title);
    painter.restore();
    if (twoAxes) {
        painter.save();
        painter.translate(area.right(), plot.center().y());
        painter.rotate(90.0);
        painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignCenter, right.title);
        painter.restore();
    }

    // The curves, clipped to the frame.
    painter.save();
    // Keeps thick lines and dots at the edge of the range from being painted over the labels.
    painter.setClipRect(plot);
    for (const Curve& curve : m_curves) {
        const Axis& axis = curve.rightAxis ? right : left;
        if (curve.style == Style::Dots) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(curve.color);
            for (const QPointF& p : curve.points) {
                if (usable(p.x(), x.scale) && usable(p.y(), axis.scale))
                    painter.drawEllipse(QPointF(xAt(p.x()), yAt(axis, p.y())), 1.2 * pt, 1.2 * pt);
            }
            painter.setBrush(Qt::NoBrush);
            continue;
        }
        QPainterPath path;
        // False until a point has been placed, and again after an unusable one: the next point
        // then starts a new piece, so a gap in the data is not bridged by a line.
        bool open = false;
        for (const QPointF& p : curve.points) {
            if (!usable(p.x(), x.scale) || !usable(p.y(), axis.scale)) {
                open = false;
                continue;
            }
            const QPointF at(xAt(p.x()), yAt(axis, p.y()));
            if (open)
                path.lineTo(at);
            else
                path.moveTo(at);
            open = true;
        }
        painter.setPen(QPen(curve.color, 0.8 * pt, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.restore();

    painter.setPen(QPen(Qt::black, 0.6 * pt));
    painter.setBrush(Qt::NoBrush);
    // Drawn after the curves and outside their clipping, so the frame's line stays whole on top of
    // them.
    painter.drawRect(plot);
    // "used" tells whether a y axis had a value it could show, so this also appears for curves
    // whose points were all skipped.
    if (!left.used && !right.used)
        painter.drawText(plot, Qt::AlignCenter, tr("no values to draw"));
    // Pairs with the save() at the start and gives the caller back its font, pen and brush.
    painter.restore();
}
