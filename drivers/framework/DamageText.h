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
    // A file cut short: "damaged: ends at byte 100 of 256" for a cut in the
    // 256-byte header, counted in payload bytes for a cut in the payload.
    static QString endsEarly(qint64 at, qint64 of);
    // Why a file did not open at all, where it is not cut short: the
    // diagnostic log has the system's own reason.
    static QString unreadable();
    static QString otherType();
    static QString replaced();
    static QString noData();
};
