#pragma once

#include "analysis/DiagnosticPoint.h"

#include <QVector>

// Where a period's derivative shows radial flow and wellbore storage.
class FlowRegimes
{
public:
    // Radial flow: the derivative stays within this fraction of the middle of
    // its range (flat within +-10 %) ...
    static constexpr double FlatTolerance = 0.10;
    // ... over at least this many log cycles of equivalent time.
    static constexpr double MinimumCycles = 0.5;
    // Storage: the derivative equals dp within this fraction (unit slope).
    static constexpr double UnitSlopeTolerance = 0.10;
    static constexpr int MinimumStoragePoints = 3;

    struct Radial
    {
        bool reached = false;
        // Elapsed hours of the first flat stretch, as far as it stays flat.
        double fromHours = 0.0;
        double toHours = 0.0;
        // The derivative's mean over the stretch, pascals.
        double level = 0.0;
    };
    struct Storage
    {
        bool seen = false;
        // Elapsed hours of the last point of the early unit slope.
        double endHours = 0.0;
    };

    static Radial radialFlow(const QVector<DiagnosticPoint>& points);
    static Storage storage(const QVector<DiagnosticPoint>& points);
};
