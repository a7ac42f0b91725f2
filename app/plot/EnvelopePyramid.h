#pragma once

#include "model/LogColumn.h"

#include <atomic>
#include <vector>

// The lowest and the highest sample of every block of one channel's samples
// [begin, end), in levels: 64 samples a block at the first level, 8 blocks
// of the level below at each further one. The extremes of
// any range then come from the coarsest blocks that fit in it, with single
// samples and finer blocks only at its two ends: a few dozen reads, whether
// the range is a pixel column of ten samples or of a million.
//
// Built once, in the background for a long log; read only afterwards, so it
// may be shared between threads. Each block keeps the values of its
// extremes beside their indices: a range's blocks are then compared without
// reading the log at addresses far apart, which cost a cache miss each.
// Single samples are read from the log, which must outlive the pyramid.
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

    static constexpr int FirstBlock = 64;
    static constexpr int Factor = 8;

    // Scans the samples once. Stops early, leaving the pyramid incomplete
    // (isComplete() false), when stop becomes true.
    EnvelopePyramid(const LogColumn& values, int begin, int end, const std::atomic<bool>& stop);

    bool isComplete() const { return m_complete; }
    int levels() const { return int(m_levels.size()); }

    // The extremes of the samples [from, to), begin <= from < to <= end.
    Extremes extremes(int from, int to) const;

    // The same without a pyramid: every sample of the range is read.
    static Extremes scan(const LogColumn& values, int from, int to);

private:
    LogColumn m_values;
    int m_begin;
    bool m_complete = true;
    struct Block
    {
        double low;
        double high;
        int lowest;
        int highest;
    };

    template <typename Read> bool build(const Read& read, int begin, int end, const std::atomic<bool>& stop);
    template <typename Read> Extremes find(const Read& read, int from, int to) const;

    // Per level, per block.
    std::vector<std::vector<Block>> m_levels;
};
