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
    // 256-byte header, counted in payload bytes for a cut in the payload. A
    // cut after the last byte of data (at is of) took the compressed
    // stream's end and check value: said as that, not as a position.
    static QString endsEarly(qint64 at, qint64 of);
    // Why a file did not open at all, where the reader found no reason of
    // its own to give: the diagnostic log has the system's.
    static QString unreadable();
    // Why a payload could not be restored, as the decoder found it.
    static QString lengthBeyondGauge(qint64 length, qint64 largest);
    static QString streamTooLong(qint64 streamBytes, qint64 length);
    static QString notRead(const QString& systemReason);
    static QString longerThanStored(qint64 length);
    static QString shorterThanStored(qint64 restored, qint64 length);
    static QString streamDamaged(qint64 restored, qint64 length);
    // A sound payload followed by bytes that are no part of it, from file
    // byte at on.
    static QString trailingBytes(qint64 count, qint64 at);
    // A dump of model with have of the expected bytes.
    static QString shortDump(const QString& model, qint64 have, qint64 expected);
    static QString otherType();
    static QString noData();
    // A program step (counted from 0) stored with an averaging count above
    // what the model stores.
    static QString averagingBeyondLimit(int step, int count, int limit);
};
