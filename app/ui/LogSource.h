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

    // What corrects the log's times for its gauge clock, and why nothing
    // when there is a record that cannot be believed.
    ReadRecordCheck::Correction correction() const { return ReadRecordCheck::correction(record, check); }
    double clockCorrection() const { return correction().seconds; }
};
