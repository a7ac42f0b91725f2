#pragma once

#include "export/ExportOptions.h"

#include <QString>
#include <QStringList>

class IDataLog;

// One entry for every export of a log, for the command line and the main
// window: picks the writer, names the file after the source file, and says
// where it went or why it did not.
class ExportFormat
{
public:
    enum Format { Las, Tab, Bsp, Csv };

    // "las", "tab", "bsp", "csv".
    static QStringList names();
    // Accepts a name of names(), in any letter case.
    static bool fromName(const QString& name, Format* format);
    // File suffix without the dot: "LAS", "tab", "bsp", "csv".
    static QString suffix(Format format);

    // Writes log, read from sourceFile, in format. On success writtenPath
    // holds the file written; on failure error names the file and the reason,
    // and an existing file of that name is left as it was. The export never
    // replaces the source file itself.
    static bool write(const IDataLog& log, const QString& sourceFile, Format format, const ExportOptions& options,
                      QString* writtenPath, QString* error);
};
