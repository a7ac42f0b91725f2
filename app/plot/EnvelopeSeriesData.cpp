#include "plot/EnvelopeSeriesData.h"

#include "model/DiagLog.h"

#include <algorithm>

namespace {

// An envelope column gives at most this many points: a view holding no more
// samples than that per column is handed over sample by sample.
constexpr int PointsPerColumn = 4;
// Samples per block of the precomputed block extremes.
constexpr int BlockSize = 256;

} // namespace

EnvelopeSeriesData::EnvelopeSeriesData(DataLogPtr log, int channel, int begin, int end,
                                       std::function<int()> pixelColumns)
    : m_log(std::move(log))
    , m_time(*m_log, m_log->timeChannel())
    , m_value(*m_log, channel)
    , m_begin(std::clamp(begin, 0, m_log->size()))
    , m_end(std::clamp(end, m_begin, m_log->size()))
    , m_pixelColumns(std::move(pixelColumns))
{
    if (m_begin == m_end)
        return;
    if (const double* values = m_value.values())
        scanBlocks([values](int i) { return values[i]; });
    else
        scanBlocks([this](int i) { return m_value.at(i); });

    double earliest = m_time.at(m_begin);
    double latest = earliest;
    for (int i = m_begin + 1; i < m_end; ++i) {
        const double t = m_time.at(i);
        if (!(t >= m_time.at(i - 1)))
            m_timeAscending = false;
        earliest = std::min(earliest, t);
        latest = std::max(latest, t);
    }
    if (!m_timeAscending)
        DiagLog::plain(Q_FUNC_INFO) << "sample times of" << m_log->name(channel)
                                    << "go backwards: the curve draws every sample";
    double low = m_value.at(m_begin);
    double high = low;
    for (int b = 0; b < m_blockLowest.size(); ++b) {
        low = std::min(low, m_value.at(m_blockLowest.at(b)));
        high = std::max(high, m_value.at(m_blockHighest.at(b)));
    }
    m_bounds = QRectF(QPointF(earliest * 1000.0, low), QPointF(latest * 1000.0, high));
    setRectOfInterest(m_bounds);
}

void EnvelopeSeriesData::setTimeShift(double seconds)
{
    m_bounds.translate((seconds - m_shift) * 1000.0, 0.0);
    m_shift = seconds;
    setRectOfInterest(m_bounds);
}

template <typename Read> void EnvelopeSeriesData::scanBlocks(const Read& read)
{
    const int blocks = (m_end - m_begin + BlockSize - 1) / BlockSize;
    m_blockLowest.resize(blocks);
    m_blockHighest.resize(blocks);
    for (int b = 0; b < blocks; ++b) {
        const int from = m_begin + b * BlockSize;
        const int to = std::min(m_end, from + BlockSize);
        int lowest = from;
        int highest = from;
        double low = read(from);
        double high = low;
        for (int i = from + 1; i < to; ++i) {
            const double v = read(i);
            if (v < low) {
                low = v;
                lowest = i;
            } else if (v > high) {
                high = v;
                highest = i;
            }
        }
        m_blockLowest[b] = lowest;
        m_blockHighest[b] = highest;
    }
}

size_t EnvelopeSeriesData::size() const
{
    return m_timeAscending ? size_t(m_points.size()) : size_t(m_end - m_begin);
}

QPointF EnvelopeSeriesData::sample(size_t i) const
{
    const int index = m_timeAscending ? m_points.at(int(i)) : m_begin + int(i);
    return QPointF(x(index), m_value.at(index));
}

QRectF EnvelopeSeriesData::boundingRect() const
{
    return m_begin == m_end ? QRectF(0.0, 0.0, -1.0, -1.0) : m_bounds;
}

void EnvelopeSeriesData::setRectOfInterest(const QRectF& rect)
{
    m_points.clear();
    if (m_begin == m_end || !m_timeAscending)
        return;

    const double left = std::min(rect.left(), rect.right());
    const double right = std::max(rect.left(), rect.right());
    const int inViewBegin = firstAtOrAfter(left, m_begin, m_end);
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

    m_points.reserve(PointsPerColumn * columns + 2);
    if (from < inViewBegin)
        m_points.append(from);
    const double width = (right - left) / columns;
    int columnBegin = inViewBegin;
    for (int c = 1; c <= columns && columnBegin < inViewEnd; ++c) {
        const int columnEnd = c == columns ? inViewEnd : firstAtOrAfter(left + width * c, columnBegin, inViewEnd);
        if (columnEnd > columnBegin)
            appendColumn(columnBegin, columnEnd);
        columnBegin = columnEnd;
    }
    if (inViewEnd < to)
        m_points.append(inViewEnd);
}

int EnvelopeSeriesData::firstAtOrAfter(double bound, int from, int to) const
{
    while (from < to) {
        const int middle = from + (to - from) / 2;
        if (x(middle) < bound)
            from = middle + 1;
        else
            to = middle;
    }
    return from;
}

int EnvelopeSeriesData::firstAfter(double bound, int from, int to) const
{
    while (from < to) {
        const int middle = from + (to - from) / 2;
        if (x(middle) <= bound)
            from = middle + 1;
        else
            to = middle;
    }
    return from;
}

void EnvelopeSeriesData::appendColumn(int from, int to)
{
    if (const double* values = m_value.values())
        appendColumn([values](int i) { return values[i]; }, from, to);
    else
        appendColumn([this](int i) { return m_value.at(i); }, from, to);
}

template <typename Read> void EnvelopeSeriesData::appendColumn(const Read& read, int from, int to)
{
    int lowest = from;
    int highest = from;
    double low = read(from);
    double high = low;
    const auto scan = [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const double v = read(i);
            if (v < low) {
                low = v;
                lowest = i;
            } else if (v > high) {
                high = v;
                highest = i;
            }
        }
    };
    // Whole blocks inside the column come from the block extremes; only the
    // samples before the first and after the last whole block are read.
    const int firstBlock = (from - m_begin + BlockSize - 1) / BlockSize;
    const int endBlock = (to - m_begin) / BlockSize;
    if (firstBlock < endBlock) {
        scan(from + 1, m_begin + firstBlock * BlockSize);
        for (int b = firstBlock; b < endBlock; ++b) {
            const int blockLowest = m_blockLowest.at(b);
            const int blockHighest = m_blockHighest.at(b);
            if (read(blockLowest) < low) {
                low = read(blockLowest);
                lowest = blockLowest;
            }
            if (read(blockHighest) > high) {
                high = read(blockHighest);
                highest = blockHighest;
            }
        }
        scan(m_begin + endBlock * BlockSize, to);
    } else {
        scan(from + 1, to);
    }
    appendIndex(from);
    appendIndex(std::min(lowest, highest));
    appendIndex(std::max(lowest, highest));
    appendIndex(to - 1);
}

void EnvelopeSeriesData::appendIndex(int index)
{
    if (m_points.isEmpty() || m_points.constLast() != index)
        m_points.append(index);
}
