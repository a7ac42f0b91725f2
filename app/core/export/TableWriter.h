#pragma once

#include "export/ExportProgress.h"
#include "export/RowSelection.h"
#include "text/TimeZoneChoice.h"

#include <QString>

class ExportFile;
class IDataLog;

// What the TAB and BSP writers share: the log, the rows written, the zone of
// the times and the progress, and the checks and the file each write starts
// with.
class TableWriter
{
public:
    void setProgress(const ExportProgress::Callback& progress);
    // The rows written (default: all).
    void setRows(const RowSelection& rows);
    // Times in this zone (default: the computer's).
    void setZone(const TimeZoneChoice& zone);

protected:
    // log is read by the writes and must outlive the writer.
    explicit TableWriter(const IDataLog& log);
    ~TableWriter() = default;

    // False with the reason when no row is to be written or the file cannot
    // be opened.
    bool open(ExportFile& file, QString* error) const;

    const IDataLog& m_log;
    ExportProgress::Callback m_progress;
    RowSelection m_rows;
    TimeZoneChoice m_zone;
};
