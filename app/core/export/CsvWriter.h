#pragma once

#include "export/ExportProgress.h"
#include "export/RowSelection.h"

#include <QString>

class IDataLog;

// Every channel of a log as comma-separated text: one header line of
// "name [unit]", the time column in ISO 8601 UTC, each other channel with
// its own precision, CR LF line ends.
class CsvWriter
{
public:
    // Writes through QSaveFile: on failure nothing is left behind, error
    // says why, and the result is false.
    static bool write(const IDataLog& log, const QString& path, QString* error = nullptr,
                      const ExportProgress::Callback& progress = {});
    // The same for the chosen rows only; refused when there are none.
    static bool write(const IDataLog& log, const RowSelection& rows, const QString& path, QString* error = nullptr,
                      const ExportProgress::Callback& progress = {});
};
