#pragma once

#include <optional>

// The part of a log an export writes: samples from one time to another
// (both inclusive, seconds since 1970-01-01 UTC; either end may be open),
// thinned to at most one sample every `every` seconds (0: every sample).
struct ExportWindow
{
    std::optional<double> from;
    std::optional<double> to;
    double every = 0.0;

    bool isWholeLog() const { return !from && !to && every <= 0.0; }
};
