#pragma once

#include <QString>

// What sets one gauge model's memory image apart; the decoding itself is
// the same for every model (TuvoVersion).
struct VersionConstants
{
    // Written to and required in the data file header.
    qint32 fileType = 0;
    // Size of the cyclogram block at the start of the payload.
    int cycloSectionSize = 0;
    // Offset of the first record slot in the cyclogram block.
    int cycloRecordOffset = 0;
    // A shorter cyclogram block gives every step an averaging count of 1.
    int minimumAveragingBlock = 0;
    // Seconds from 1970-01-01 00:00:00 UTC to the zero of the page times.
    qint64 timeBase = 0;
    // Pressure frequency = periodCount * prescaler * clockHz / count - offsetHz.
    quint64 periodCount = 0;
    quint64 prescaler = 0;
    quint64 clockHz = 0;
    quint64 offsetHz = 0;
    // Pages of the model's dump container (format mark 0, no file type): the
    // two blocks, then exactly this many pages of the whole memory. 0 where
    // the model's dumps are ordinary data files.
    int dumpPages = 0;
    // The model's name, in what the decoder says of its files.
    QString modelName;
};
