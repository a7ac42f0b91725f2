#pragma once

#include "export/ExportProgress.h"
#include "export/RowSelection.h"
#include "export/TabUnit.h"
#include "text/TimeZoneChoice.h"

#include <QString>

class IDataLog;

// A log as a TAB file for evaluation software: a four-line job header, then
// the local sample time and every visible channel, pressure in the chosen
// unit. CR LF line ends.
class TabWriter
{
public:
    // log is read by write() and must outlive the writer; sourceFile is
    // written into the header as the name of the file.
    TabWriter(const IDataLog& log, const QString& sourceFile);

    void setUnit(TabUnit::Code unit);
    void setProgress(const ExportProgress::Callback& progress);
    // The rows written (default: all).
    void setRows(const RowSelection& rows);
    // Times in this zone; a zone other than the computer's is named in the
    // header's fifth line, which is otherwise empty.
    void setZone(const TimeZoneChoice& zone);

    // False with the reason when the log holds no samples or the file cannot
    // be written; an existing file is then left as it was.
    bool write(const QString& path, QString* error = nullptr) const;

private:
    const IDataLog& m_log;
    QString m_sourceFile;
    TabUnit::Code m_unit = TabUnit::MPa;
    ExportProgress::Callback m_progress;
    RowSelection m_rows;
    TimeZoneChoice m_zone;
};
