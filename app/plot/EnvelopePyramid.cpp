#include "plot/EnvelopePyramid.h"

#include <limits>

namespace {

// Samples between two looks at the stop flag while the first level is built.
constexpr int StopCheckSamples = 1 << 16;

// The extremes of samples and blocks seen so far, in any order: on equal
// values the smaller index wins, so the answer does not depend on the order.
// Indices are compared unsigned, so that -1 (nothing seen yet) loses to any
// value that is not NaN, infinities included.
class Running
{
public:
    void add(double low, int lowest, double high, int highest)
    {
        if (low < m_low || (low == m_low && unsigned(lowest) < unsigned(m_lowest))) {
            m_low = low;
            m_lowest = lowest;
        }
        if (high > m_high || (high == m_high && unsigned(highest) < unsigned(m_highest))) {
            m_high = high;
            m_highest = highest;
        }
    }
    template <typename Read> void samples(const Read& read, int from, int to)
    {
        for (int i = from; i < to; ++i) {
            const double v = read(i);
            add(v, i, v, i);
        }
    }

    double low() const { return m_low; }
    double high() const { return m_high; }
    // -1 while only NaN was seen: a block of NaN only leaves any range it
    // joins as it was.
    int lowest() const { return m_lowest; }
    int highest() const { return m_highest; }
    // The range's first index stands for extremes among NaN only.
    EnvelopePyramid::Extremes result(int first) const
    {
        return {m_lowest < 0 ? first : m_lowest, m_highest < 0 ? first : m_highest};
    }

private:
    double m_low = std::numeric_limits<double>::infinity();
    double m_high = -std::numeric_limits<double>::infinity();
    int m_lowest = -1;
    int m_highest = -1;
};

} // namespace

EnvelopePyramid::EnvelopePyramid(const LogColumn& values, int begin, int end, const std::atomic<bool>& stop)
    : m_values(values)
    , m_begin(begin)
{
    m_complete = values.withReader([&](const auto& read) { return build(read, begin, end, stop); });
}

template <typename Read>
bool EnvelopePyramid::build(const Read& read, int begin, int end, const std::atomic<bool>& stop)
{
    const int blocks = (end - begin) / FirstBlock;
    if (blocks == 0)
        return true;
    std::vector<Block> first(static_cast<size_t>(blocks));
    for (int b = 0; b < blocks; ++b) {
        const int from = begin + b * FirstBlock;
        if (from % StopCheckSamples < FirstBlock && stop.load(std::memory_order_relaxed))
            return false;
        Running running;
        running.samples(read, from, from + FirstBlock);
        first[size_t(b)] = {running.low(), running.high(), running.lowest(), running.highest()};
    }
    m_levels.push_back(std::move(first));
    // Up to a level of fewer blocks than make one of the next.
    while (m_levels.back().size() >= size_t(Factor)) {
        const std::vector<Block>& below = m_levels.back();
        std::vector<Block> level(below.size() / Factor);
        for (size_t b = 0; b < level.size(); ++b) {
            Running running;
            for (size_t k = b * Factor; k < (b + 1) * Factor; ++k)
                running.add(below[k].low, below[k].lowest, below[k].high, below[k].highest);
            level[b] = {running.low(), running.high(), running.lowest(), running.highest()};
        }
        m_levels.push_back(std::move(level));
    }
    return true;
}

EnvelopePyramid::Extremes EnvelopePyramid::extremes(int from, int to) const
{
    return m_values.withReader([&](const auto& read) { return find(read, from, to); });
}

// Whole blocks inside [from, to) at the coarsest level they fit, finer ones
// and single samples at the two ends.
template <typename Read> EnvelopePyramid::Extremes EnvelopePyramid::find(const Read& read, int from, int to) const
{
    Running running;
    int first = (from - m_begin + FirstBlock - 1) / FirstBlock;
    int last = (to - m_begin) / FirstBlock;
    if (m_levels.empty() || first >= last) {
        running.samples(read, from, to);
        return running.result(from);
    }
    running.samples(read, from, m_begin + first * FirstBlock);
    running.samples(read, m_begin + last * FirstBlock, to);
    const auto blocks = [&running](const std::vector<Block>& level, int begin, int end) {
        for (int b = begin; b < end; ++b) {
            const Block& block = level[size_t(b)];
            running.add(block.low, block.lowest, block.high, block.highest);
        }
    };
    for (size_t level = 0;; ++level) {
        const int upFirst = (first + Factor - 1) / Factor;
        const int upLast = last / Factor;
        if (level + 1 == m_levels.size() || upFirst >= upLast) {
            blocks(m_levels[level], first, last);
            break;
        }
        blocks(m_levels[level], first, upFirst * Factor);
        blocks(m_levels[level], upLast * Factor, last);
        first = upFirst;
        last = upLast;
    }
    return running.result(from);
}

EnvelopePyramid::Extremes EnvelopePyramid::scan(const LogColumn& values, int from, int to)
{
    Running running;
    values.withReader([&](const auto& read) { running.samples(read, from, to); });
    return running.result(from);
}
