#include "plot/EnvelopePyramid.h"

#include <limits>

namespace {

// Samples between two looks at the stop flag while the first level is built.
constexpr int StopCheckSamples = 1 << 16;

using Levels = std::vector<std::vector<int>>;

// The extremes of samples and blocks seen so far, in any order: on equal
// values the smaller index wins, so the answer does not depend on the order.
// Indices are compared unsigned, so that -1 (nothing seen yet) loses to any
// value that is not NaN, infinities included.
template <typename Read> class Running
{
public:
    explicit Running(const Read& read)
        : m_read(read)
    {
    }

    void sample(int i)
    {
        const double v = m_read(i);
        if (v < m_low || (v == m_low && unsigned(i) < unsigned(m_lowest))) {
            m_low = v;
            m_lowest = i;
        }
        if (v > m_high || (v == m_high && unsigned(i) < unsigned(m_highest))) {
            m_high = v;
            m_highest = i;
        }
    }
    void samples(int from, int to)
    {
        for (int i = from; i < to; ++i)
            sample(i);
    }
    // A block by the extremes found for it before.
    void block(int lowest, int highest)
    {
        const double low = m_read(lowest);
        if (low < m_low || (low == m_low && unsigned(lowest) < unsigned(m_lowest))) {
            m_low = low;
            m_lowest = lowest;
        }
        const double high = m_read(highest);
        if (high > m_high || (high == m_high && unsigned(highest) < unsigned(m_highest))) {
            m_high = high;
            m_highest = highest;
        }
    }
    void blocks(const std::vector<int>& lowest, const std::vector<int>& highest, int from, int to)
    {
        for (int b = from; b < to; ++b)
            block(lowest[size_t(b)], highest[size_t(b)]);
    }
    // The range's first index stands for extremes among NaN only.
    EnvelopePyramid::Extremes result(int first) const
    {
        return {m_lowest < 0 ? first : m_lowest, m_highest < 0 ? first : m_highest};
    }

private:
    const Read& m_read;
    double m_low = std::numeric_limits<double>::infinity();
    double m_high = -std::numeric_limits<double>::infinity();
    int m_lowest = -1;
    int m_highest = -1;
};

template <typename Read>
bool buildLevels(const Read& read, int begin, int end, const std::atomic<bool>& stop, Levels& lowest, Levels& highest)
{
    const int blocks = (end - begin) / EnvelopePyramid::FirstBlock;
    if (blocks == 0)
        return true;
    std::vector<int> low(static_cast<size_t>(blocks));
    std::vector<int> high(static_cast<size_t>(blocks));
    for (int b = 0; b < blocks; ++b) {
        const int from = begin + b * EnvelopePyramid::FirstBlock;
        if (from % StopCheckSamples < EnvelopePyramid::FirstBlock && stop.load(std::memory_order_relaxed))
            return false;
        Running<Read> running(read);
        running.samples(from, from + EnvelopePyramid::FirstBlock);
        const EnvelopePyramid::Extremes extremes = running.result(from);
        low[size_t(b)] = extremes.lowest;
        high[size_t(b)] = extremes.highest;
    }
    lowest.push_back(std::move(low));
    highest.push_back(std::move(high));
    // Up to a level of fewer blocks than make one of the next.
    while (lowest.back().size() >= size_t(EnvelopePyramid::Factor)) {
        const std::vector<int>& below = lowest.back();
        const std::vector<int>& belowHigh = highest.back();
        const int count = int(below.size()) / EnvelopePyramid::Factor;
        std::vector<int> levelLow(static_cast<size_t>(count));
        std::vector<int> levelHigh(static_cast<size_t>(count));
        for (int b = 0; b < count; ++b) {
            Running<Read> running(read);
            running.blocks(below, belowHigh, b * EnvelopePyramid::Factor, (b + 1) * EnvelopePyramid::Factor);
            const EnvelopePyramid::Extremes extremes = running.result(below[size_t(b) * EnvelopePyramid::Factor]);
            levelLow[size_t(b)] = extremes.lowest;
            levelHigh[size_t(b)] = extremes.highest;
        }
        lowest.push_back(std::move(levelLow));
        highest.push_back(std::move(levelHigh));
    }
    return true;
}

// Whole blocks inside [from, to) at the coarsest level they fit, finer ones
// and single samples at the two ends.
template <typename Read>
EnvelopePyramid::Extremes find(const Read& read, int begin, const Levels& lowest, const Levels& highest, int from,
                               int to)
{
    Running<Read> running(read);
    int first = (from - begin + EnvelopePyramid::FirstBlock - 1) / EnvelopePyramid::FirstBlock;
    int last = (to - begin) / EnvelopePyramid::FirstBlock;
    if (lowest.empty() || first >= last) {
        running.samples(from, to);
        return running.result(from);
    }
    running.samples(from, begin + first * EnvelopePyramid::FirstBlock);
    running.samples(begin + last * EnvelopePyramid::FirstBlock, to);
    for (size_t level = 0;; ++level) {
        const int upFirst = (first + EnvelopePyramid::Factor - 1) / EnvelopePyramid::Factor;
        const int upLast = last / EnvelopePyramid::Factor;
        if (level + 1 == lowest.size() || upFirst >= upLast) {
            running.blocks(lowest[level], highest[level], first, last);
            break;
        }
        running.blocks(lowest[level], highest[level], first, upFirst * EnvelopePyramid::Factor);
        running.blocks(lowest[level], highest[level], upLast * EnvelopePyramid::Factor, last);
        first = upFirst;
        last = upLast;
    }
    return running.result(from);
}

} // namespace

EnvelopePyramid::EnvelopePyramid(const LogColumn& values, int begin, int end, const std::atomic<bool>& stop)
    : m_values(values)
    , m_begin(begin)
{
    if (const double* direct = values.values())
        m_complete = buildLevels([direct](int i) { return direct[i]; }, begin, end, stop, m_lowest, m_highest);
    else
        m_complete = buildLevels([&values](int i) { return values.at(i); }, begin, end, stop, m_lowest, m_highest);
}

EnvelopePyramid::Extremes EnvelopePyramid::extremes(int from, int to) const
{
    if (const double* direct = m_values.values())
        return find([direct](int i) { return direct[i]; }, m_begin, m_lowest, m_highest, from, to);
    return find([this](int i) { return m_values.at(i); }, m_begin, m_lowest, m_highest, from, to);
}

EnvelopePyramid::Extremes EnvelopePyramid::scan(const LogColumn& values, int from, int to)
{
    const auto run = [from, to](const auto& read) {
        Running<std::decay_t<decltype(read)>> running(read);
        running.samples(from, to);
        return running.result(from);
    };
    if (const double* direct = values.values())
        return run([direct](int i) { return direct[i]; });
    return run([&values](int i) { return values.at(i); });
}
