#pragma once

#include "export/ExportProgress.h"
#include "export/RowSelection.h"
#include "text/TimeZoneChoice.h"

#include <QString>

class IDataLog;

// A log as a BSP file: local date and time with English month names (the
// files are read by software that expects them whatever the system's
// language), then every visible channel: pressure in kilopascals with two
// decimals, anything else with one. CR LF line ends.
class BspWriter
{
public:
    // log is read by write() and must outlive the writer.
    explicit BspWriter(const IDataLog& log);

    void setProgress(const ExportProgress::Callback& progress);
    // The rows written (default: all).
    void setRows(const RowSelection& rows);
    // Times in this zone. The format has no place to name it: its readers
    // take exactly two header lines.
    void setZone(const TimeZoneChoice& zone);

    // False with the reason when the log holds no samples or the file cannot
    // be written; an existing file is then left as it was.
    bool write(const QString& path, QString* error = nullptr) const;

private:
    const IDataLog& m_log;
    ExportProgress::Callback m_progress;
    RowSelection m_rows;
    TimeZoneChoice m_zone;
};
