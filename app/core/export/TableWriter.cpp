/*
 * Holds the settings that a write reads, starting with every row of the log selected.
 */
#include "export/TableWriter.h"

#include "export/ExportFile.h"
#include "model/IDataLog.h"

TableWriter::TableWriter(const IDataLog& log)
    : m_log(log)
    , m_rows(RowSelection::whole(log.size()))
{
}

void TableWriter::setProgress(const ExportProgress::Callback& progress)
{
    m_progress = progress;
}

void TableWriter::setRows(const RowSelection& rows)
{
    m_rows = rows;
}

void TableWriter::setZone(const TimeZoneChoice& zone)
{
    m_zone = zone;
}

bool TableWriter::open(ExportFile& file, QString* error) const
{
    // The checks stop at the first failure and come before the open, so an empty log or selection
    // never reaches the file.
    return ExportFile::hasSamples(m_log.size(), error) && ExportFile::hasRows(m_rows, error) && file.open(error);
}
