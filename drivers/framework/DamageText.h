#pragma once

#include "framework/TuvoVersion.h"

#include <QString>

// The sentences a driver says about a damaged file or read, translated
// through the program's translation (context "DamageText").
class DamageText
{
public:
    // "9 of 124 pages failed their checksum: 150 samples missing".
    static QString pages(quint64 bad, quint64 total, quint64 missingSamples);
    // Why the calibration was not applied; empty for a sound one.
    static QString calibrationNotApplied(TuvoVersion::CalibrationState state);
};
