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
    // Seconds of the program that fill this many recorded pages. A gauge
    // keeps each step's samples on pages of their own, the last one maybe
    // short; a page of the step the pages end in counts as full. A step
    // without sampling counts only when pages follow it. Pages beyond what
    // the program fills count nothing: a program changed since the
    // recording cannot say how long that took.
    static qint64 recordingSeconds(const Cyclogramma& cyclogram, quint64 pages);
};
