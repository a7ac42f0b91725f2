/*
 * Hands a curve the samples of one channel, thinned to what the pixels can show: in a view with
 * more than four samples per column, each column gives at most its first, lowest, highest and
 * last. Setters only mark the points stale, and the next call that needs them finds and caches
 * them again. One scan, in the background for a long range, builds the pyramid of extremes and
 * checks the order of the times; until it is adopted, columns are read sample by sample. Times
 * that go backwards rule out the binary searches, so every sample is then handed over.
 */
#include "plot/EnvelopeSeriesData.h"

#include "model/DiagLog.h"

#include <QtConcurrent>

#include <algorithm>

namespace {

// An envelope column gives at most this many points: a view holding no more
// samples than that per column is handed over sample by sample.
constexpr int PointsPerColumn = 4;

} // namespace

// The range is clamped to the log, and an end before begin gives an empty series. The initialisers
// read m_log, as the parameter has been moved from.
EnvelopeSeriesData::EnvelopeSeriesData(DataLogPtr log, int channel, int begin, int end,
                                       std::function<int()> pixelColumns)
    : m_log(std::move(log))
    , m_channel(channel)
    , m_time(*m_log, m_log->timeChannel())
    , m_value(*m_log, channel)
    , m_begin(std::clamp(begin, 0, m_log->size()))
    , m_end(std::clamp(end, m_begin, m_log->size()))
    , m_pixelColumns(std::move(pixelColumns))
    , m_stop(std::make_shared<std::atomic<bool>>(false))
{
    if (m_end - m_begin <= ScanInPlace) {
        take(scan(m_log, m_channel, m_begin, m_end, *m_stop));
    } else {
        // The task holds the log and the stop flag: it may outlive the series.
        m_scanning = QtConcurrent::run([log = m_log, channel, from = m_begin, to = m_end, stop = m_stop] {
            return scan(log, channel, from, to, *stop);
        });
    }
    setRectOfInterest(spanRect());
}

EnvelopeSeriesData::~EnvelopeSeriesData()
{
    // The task is not waited for. It looks at the flag only while it builds the pyramid's first
    // level, and works on the log it holds itself.
    m_stop->store(true);
}

EnvelopeSeriesData::ScanPtr EnvelopeSeriesData::scan(const DataLogPtr& log, int channel, int begin, int end,
                                                     const std::atomic<bool>& stop)
{
    auto result = std::make_shared<Scan>(Scan{EnvelopePyramid(LogColumn(*log, channel), begin, end, stop)});
    // An empty range has no first time to read, and a stopped scan has nobody left to use its
    // times.
    if (begin == end || !result->pyramid.isComplete())
        return result;
    const LogColumn times(*log, log->timeChannel());
    double previous = times.at(begin);
    result->earliest = previous;
    result->latest = previous;
    for (int i = begin + 1; i < end; ++i) {
        const double t = times.at(i);
        // Equal times pass; the negated test makes a NaN time count as out of order too.
        if (!(t >= previous))
            result->timeAscending = false;
        result->earliest = std::min(result->earliest, t);
        result->latest = std::max(result->latest, t);
        previous = t;
    }
    return result;
}

// Does not wait: the curve keeps drawing without the pyramid until a call finds the task finished.
void EnvelopeSeriesData::adoptScan() const
{
    if (!m_scan && m_scanning.isFinished())
        take(m_scanning.result());
}

void EnvelopeSeriesData::take(ScanPtr found) const
{
    m_scan = std::move(found);
    // Points found before the scan took the order of the times for granted, so they are found
    // again.
    m_pointsFound = false;
    if (!m_scan->timeAscending)
        DiagLog::plain(Q_FUNC_INFO) << "sample times of" << m_log->name(m_channel)
                                    << "go backwards: the curve draws every sample";
}

void EnvelopeSeriesData::setPixelRows(std::function<int()> pixelRows)
{
    m_pixelRows = std::move(pixelRows);
    m_pointsFound = false;
}

void EnvelopeSeriesData::setTimeShift(double seconds)
{
    m_shift = seconds;
    // The old view was in the old times, so it gives way to the whole shifted span until the next
    // rectangle is set.
    setRectOfInterest(spanRect());
}

QRectF EnvelopeSeriesData::spanRect() const
{
    return m_begin == m_end ? QRectF() : QRectF(QPointF(x(m_begin), 0.0), QPointF(x(m_end - 1), 0.0));
}

size_t EnvelopeSeriesData::size() const
{
    // Called before timeAscending(), as it may adopt the scan that settles the order of the times.
    const QVector<int>& found = points();
    return timeAscending() ? size_t(found.size()) : size_t(m_end - m_begin);
}

QPointF EnvelopeSeriesData::sample(size_t i) const
{
    // i counts the points handed over, not the log's samples: with points 100, 137 and 163, i = 1
    // reads sample 137.
    const int index = timeAscending() ? points().at(int(i)) : m_begin + int(i);
    return QPointF(x(index), m_value.at(index));
}

QRectF EnvelopeSeriesData::boundingRect() const
{
    // A negative size is Qwt's sign for a rectangle without data.
    if (m_begin == m_end)
        return QRectF(0.0, 0.0, -1.0, -1.0);
    // result() blocks until a background scan is done, since the bounds depend on every sample.
    const ScanPtr found = m_scan ? m_scan : m_scanning.result();
    const EnvelopePyramid::Extremes extremes = found->pyramid.extremes(m_begin, m_end);
    return QRectF(QPointF((found->earliest + m_shift) * 1000.0, m_value.at(extremes.lowest)),
                  QPointF((found->latest + m_shift) * 1000.0, m_value.at(extremes.highest)));
}

void EnvelopeSeriesData::setRectOfInterest(const QRectF& rect)
{
    m_rect = rect;
    m_pointsFound = false;
}

const QVector<int>& EnvelopeSeriesData::points() const
{
    adoptScan();
    if (!m_pointsFound) {
        m_points.clear();
        findPoints();
        m_pointsFound = true;
    }
    return m_points;
}

bool EnvelopeSeriesData::handsEnvelope() const
{
    // Called for its side effect: findPoints() sets m_envelope.
    points();
    return m_envelope;
}

void EnvelopeSeriesData::findPoints() const
{
    m_envelope = false;
    if (m_begin == m_end || !timeAscending())
        return;

    const double left = std::min(m_rect.left(), m_rect.right());
    const double right = std::max(m_rect.left(), m_rect.right());
    const int inViewBegin = firstAtOrAfter(left, m_begin, m_end);
    // The right border is inclusive. With samples 100 to 199 in view the two bounds are 100 and
    // 200, and from and to become 99 and 201.
    const int inViewEnd = firstAfter(right, inViewBegin, m_end);
    // One sample beyond each edge, so that the line runs on to the border.
    const int from = std::max(m_begin, inViewBegin - 1);
    const int to = std::min(m_end, inViewEnd + 1);

    const int columns = right > left ? std::max(1, m_pixelColumns()) : 1;
    if (to - from <= PointsPerColumn * columns) {
        m_points.reserve(to - from);
        for (int i = from; i < to; ++i)
            m_points.append(i);
        return;
    }

    m_envelope = true;
    const int rows = m_pixelRows ? m_pixelRows() : 0;
    // Half a pixel row in units of value: a height of 50 over 500 rows gives 0.05. Without rows it
    // is 0, and nothing is dropped as flat.
    const double flat = rows > 0 ? 0.5 * std::abs(m_rect.height()) / rows : 0.0;
    m_points.reserve(PointsPerColumn * columns + 2);
    if (from < inViewBegin)
        m_points.append(from);
    const double width = (right - left) / columns;
    int columnBegin = inViewBegin;
    int droppable = -1;
    for (int c = 1; c <= columns && columnBegin < inViewEnd; ++c) {
        // The last column takes all that is left, so a sample right on the border is not lost to
        // the exclusive bound or to rounding.
        const int columnEnd = c == columns ? inViewEnd : firstAtOrAfter(left + width * c, columnBegin, inViewEnd);
        // An empty column leaves droppable as it is: that point is still the last one in the list.
        if (columnEnd > columnBegin)
            droppable = appendColumn(columnBegin, columnEnd, flat, droppable);
        columnBegin = columnEnd;
    }
    if (inViewEnd < to)
        m_points.append(inViewEnd);
}

int EnvelopeSeriesData::nearest(double at, double tolerance) const
{
    adoptScan();
    // The tolerance widens only the two ends; between them the nearest sample counts however far
    // it is. Written negated, the tests also turn away a NaN position.
    if (m_begin == m_end || !timeAscending() || !(at >= x(m_begin) - tolerance) || !(at <= x(m_end - 1) + tolerance))
        return -1;
    const int after = firstAtOrAfter(at, m_begin, m_end);
    if (after == m_end)
        return m_end - 1;
    if (after == m_begin)
        return m_begin;
    // Halfway between two samples the earlier one wins.
    return at - x(after - 1) <= x(after) - at ? after - 1 : after;
}

int EnvelopeSeriesData::firstAtOrAfter(double bound, int from, int to) const
{
    return search([this, bound](int i) { return x(i) < bound; }, bound, from, to);
}

int EnvelopeSeriesData::firstAfter(double bound, int from, int to) const
{
    return search([this, bound](int i) { return x(i) <= bound; }, bound, from, to);
}

// A gauge samples at even times: the first probe is where the bound lies
// between the times at the two ends, and the search widens from there. A
// column border then takes a few reads, where a plain binary search through
// millions of samples made a cache miss of nearly every one of its steps.
template <typename Before> int EnvelopeSeriesData::search(const Before& before, double bound, int from, int to) const
{
    if (from >= to)
        return from;
    const double first = x(from);
    const double last = x(to - 1);
    int guess = from;
    // With times 0 to 100000 at indices 0 to 1000, a bound of 25000 starts at 250. A bound past
    // the last time is held to the last index.
    if (last > first && bound > first)
        guess = from + int(std::min(1.0, (bound - first) / (last - first)) * (to - 1 - from));
    // Throughout, samples below low are before the bound and those from high on are not; this
    // needs ascending times.
    int low = from;
    int high = to;
    if (before(guess)) {
        low = guess + 1;
        // Probes lie 1, 2, 4, 8 and so on from the guess, so a near miss costs few reads; the
        // 64-bit step keeps the sum from overflowing.
        for (qint64 step = 1; low < high; step *= 2) {
            const int probe = int(std::min<qint64>(high - 1, guess + step));
            if (!before(probe)) {
                high = probe;
                break;
            }
            low = probe + 1;
        }
    } else {
        high = guess;
        for (qint64 step = 1; low < high; step *= 2) {
            const int probe = int(std::max<qint64>(low, guess - step));
            if (before(probe)) {
                low = probe + 1;
                break;
            }
            high = probe;
        }
    }
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (before(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Returns the index of the column's last point if the next column may drop it, or -1.
int EnvelopeSeriesData::appendColumn(int from, int to, double flat, int droppable) const
{
    // The line from the column before on to this column's first sample
    // passes within half a row of that column's last one: that point goes.
    if (droppable >= 0 && std::abs(m_value.at(from) - m_value.at(droppable)) < flat)
        m_points.removeLast();
    appendIndex(from);
    const EnvelopePyramid::Extremes extremes =
        m_scan ? m_scan->pyramid.extremes(from, to) : EnvelopePyramid::scan(m_value, from, to);
    const double low = m_value.at(extremes.lowest);
    const double high = m_value.at(extremes.highest);
    // The segment from the first to the last sample stays inside one pixel
    // column: it covers every sample whose value lies between theirs.
    const double first = m_value.at(from);
    const double last = m_value.at(to - 1);
    // With flat 0.05, first 10.0 and last 12.0, extremes of 9.98 and 12.03 are close enough for
    // two points to do.
    if (low >= std::min(first, last) - flat && high <= std::max(first, last) + flat) {
        appendIndex(to - 1);
        // A column of one sample must keep it, or nothing of the column would be left.
        return to - 1 > from ? to - 1 : -1;
    }
    // Extremes go in by index, not by value, so that the line keeps running forward in time.
    appendIndex(std::min(extremes.lowest, extremes.highest));
    appendIndex(std::max(extremes.lowest, extremes.highest));
    appendIndex(to - 1);
    return -1;
}

void EnvelopeSeriesData::appendIndex(int index) const
{
    // One sample may be first and lowest at once; as indices arrive in ascending order, comparing
    // with the last one is enough.
    if (m_points.isEmpty() || m_points.constLast() != index)
        m_points.append(index);
}
