#pragma once

#include "import/ReadRecord.h"
#include "import/ReadRecordCheck.h"
#include "import/ValueCheck.h"
#include "model/IDataLog.h"

#include <QSharedPointer>
#include <QString>

// The data the main window has open: the file it came from, the log read
// from it and the read record beside the file, when there is one, with what
// in the record disagrees, and what in its values no gauge records. The log
// stays null while nothing could be read.
struct LogSource
{
    QString fileName;
    QSharedPointer<IDataLog> log;
    ReadRecord record = ReadRecord();
    ReadRecordCheck check = ReadRecordCheck();
    ValueCheck values = ValueCheck();

    // What corrects the log's times for its gauge clock: the record's
    // offset, when there is a record that agrees.
    double clockCorrection() const { return record.isValid() && check.agrees() ? -record.clockOffsetSeconds() : 0.0; }
};
