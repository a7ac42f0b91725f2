#pragma once

#include <QStringList>

class ReadRecord;
class ReadRecordCheck;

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
};
