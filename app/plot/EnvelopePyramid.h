#pragma once

#include "model/LogColumn.h"

#include <atomic>
#include <vector>

// The index of the lowest and the highest sample of every block of one
// channel's samples [begin, end), in levels: 32 samples a block at the first
// level, 8 blocks of the level below at each further one. The extremes of
// any range then come from the coarsest blocks that fit in it, with single
// samples and finer blocks only at its two ends: a few dozen reads, whether
// the range is a pixel column of ten samples or of a million.
//
// Built once, in the background for a long log; read only afterwards, so it
// may be shared between threads. Holds indices only: values are read from
// the log, which must outlive it.
class EnvelopePyramid
{
public:
    // The first index of the lowest and of the highest value in a range.
    // NaN samples are passed over; a range of nothing else gives its first.
    struct Extremes
    {
        int lowest;
        int highest;
    };

    static constexpr int FirstBlock = 32;
    static constexpr int Factor = 8;

    // Scans the samples once. Stops early, leaving the pyramid incomplete
    // (isComplete() false), when stop becomes true.
    EnvelopePyramid(const LogColumn& values, int begin, int end, const std::atomic<bool>& stop);

    bool isComplete() const { return m_complete; }
    int levels() const { return int(m_lowest.size()); }

    // The extremes of the samples [from, to), begin <= from < to <= end.
    Extremes extremes(int from, int to) const;

    // The same without a pyramid: every sample of the range is read.
    static Extremes scan(const LogColumn& values, int from, int to);

private:
    LogColumn m_values;
    int m_begin;
    bool m_complete = true;
    // Per level, per block: the indices in the log of its extremes.
    std::vector<std::vector<int>> m_lowest;
    std::vector<std::vector<int>> m_highest;
};
