#pragma once

#include <QtGlobal>

#include <algorithm>
#include <limits>

// What a gauge model's program may hold: how many steps its cyclogram
// block takes and the sampling intervals its firmware runs. Each driver
// states its model's; a default one limits nothing beyond an interval of
// at least a second, as where no driver states any.
struct ProgramLimits
{
    int maxSteps = std::numeric_limits<int>::max();
    // Seconds between samples of a sampling step.
    int minInterval = 1;
    int maxInterval = std::numeric_limits<int>::max();
    // A continuous step averages its samples over its interval, which must
    // lie within these.
    int minContinuousInterval = 1;
    int maxContinuousInterval = std::numeric_limits<int>::max();

    // What a program must keep to so as to run within both.
    ProgramLimits narrowed(const ProgramLimits& other) const
    {
        ProgramLimits both;
        both.maxSteps = std::min(maxSteps, other.maxSteps);
        both.minInterval = std::max(minInterval, other.minInterval);
        both.maxInterval = std::min(maxInterval, other.maxInterval);
        both.minContinuousInterval = std::max(minContinuousInterval, other.minContinuousInterval);
        both.maxContinuousInterval = std::min(maxContinuousInterval, other.maxContinuousInterval);
        return both;
    }
};
