#pragma once

#include "model/RegularFile.h"

#include <QString>

// Where the read record of a data file lies and how large one may be: what
// the drivers that write and continue records and the program that reads
// them must agree on.
class ReadRecordName
{
public:
    // A record is a few lines; anything far larger is not one.
    static constexpr qint64 MaxRecordBytes = RegularFile::SmallFileBytes;

    // NAME.json for NAME.kdt (the name up to its last dot).
    static QString pathFor(const QString& dataFile);
};
