#pragma once

#include "model/IDataLog.h"

#include <QSharedPointer>
#include <QString>

// The data the main window has open: the file it came from and the log read
// from it. The log stays null while nothing could be read.
struct LogSource
{
    QString fileName;
    QSharedPointer<IDataLog> log;
};
