#pragma once

#include "import/ReadRecordCheck.h"

#include <QStringList>

class ReadRecord;

// The read record beside a data file as info prints it: when and by what the
// file was read, the gauge clock then, the gauge and its port, the pages and
// the file's checksum, and a warning when the record disagrees with itself
// or with the file. Kept apart from the facts info reads from the file
// itself, which come from the file alone.
class ReadRecordBlock
{
public:
    // "Read record: PATH" and one indented line per fact; none when
    // dataFile has no record beside it, one saying why when it has one
    // that cannot be read.
    static QStringList lines(const QString& dataFile);
    static QStringList lines(const ReadRecord& record, const ReadRecordCheck& check, const QString& recordPath);

    // For the commands that correct dataFile's times by its read record:
    // the warning why a record beside it is not applied; none when it is
    // applied or there is none.
    static QStringList correctionWarnings(const QString& dataFile, const ReadRecordCheck::Correction& correction);
    // The correction in a few words: its seconds, "none" or "not applied".
    static QString correctionText(const ReadRecordCheck::Correction& correction);
};
