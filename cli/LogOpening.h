#pragma once

#include "model/IDataLog.h"

#include <QString>

class DataFileOpener;
class QTextStream;

// A data file opened for a command that reads its values (analyse, compare,
// gradient): what was left out or found implausible goes to err as
// warnings, and a file that cannot be opened is named there with the reason.
class LogOpening
{
public:
    // Null when the file could not be opened.
    static DataLogPtr open(DataFileOpener& opener, const QString& file, QTextStream& err);
};
