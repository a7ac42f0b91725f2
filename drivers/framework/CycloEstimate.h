#pragma once

#include "model/Cyclogramma.h"

// What a cyclogram will cost a gauge: memory share and battery charge.
// A sampling step with interval 0 counts as interval 1 (one sample a
// second), the most a gauge can take, so the estimate never divides by 0.
class CycloEstimate
{
public:
    static constexpr quint32 SamplesPerPage = 30;

    // Percentage of memoryPages the program fills, truncated.
    static int flashUsage(const Cyclogramma& cyclogram, quint32 memoryPages);
    // mA·h, from the current while idle and while measuring (one second per
    // sample).
    static double powerUsage(const Cyclogramma& cyclogram, double idleMilliamps, double measureMilliamps);
};
