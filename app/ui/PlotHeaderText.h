#pragma once

#include <QString>

class IDataLog;
class ReadRecord;
class ReadRecordCheck;
class TimeZoneChoice;
class ValueCheck;

// What the line above the plot says of one open log: the gauge (model and
// serial), the time range in the chosen zone and, when the read left a
// record, when it was read and how far the gauge's clock was off, or what in
// the record disagrees and that its offset is not applied; and what in its
// values no gauge records.
class PlotHeaderText
{
public:
    // "Tuvo-K1 1701": the model and the serial a read puts into the data
    // file's name ("Tuvo-K1-1701_2024-..."); the file name when it has none.
    static QString gaugeName(const QString& fileName, const IDataLog& log);
    static QString of(const QString& fileName, const IDataLog& log, const TimeZoneChoice& zone,
                      const ReadRecord& record, const ReadRecordCheck& check, const ValueCheck& values);
};
