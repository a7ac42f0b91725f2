#pragma once

#include "import/ReadRecord.h"
#include "model/IDataLog.h"

#include <QSharedPointer>
#include <QString>

// The data the main window has open: the file it came from, the log read
// from it and the read record beside the file, when there is one. The log
// stays null while nothing could be read.
struct LogSource
{
    QString fileName;
    QSharedPointer<IDataLog> log;
    ReadRecord record = ReadRecord();
};
