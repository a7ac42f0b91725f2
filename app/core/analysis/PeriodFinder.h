#pragma once

#include "analysis/Period.h"
#include "model/IDataLog.h"

#include <QVector>

// Finds the flow and shut-in periods of a log from its pressure alone. The
// pressure is followed as alternating rises and falls, each larger than a
// share of the log's pressure range; a fall that lasts is a draw-down, and
// the rise that follows one is a build-up, which starts at the lowest
// pressure. A rise with no draw-down before it (running in) is none.
class PeriodFinder
{
public:
    // A swing counts when larger than this share of the pressure range ...
    static constexpr double SwingShare = 0.02;
    // ... and a draw-down when it lasts at least this many seconds.
    static constexpr double MinimumDrawDownSeconds = 300.0;

    static QVector<Period> find(const IDataLog& log);
};
