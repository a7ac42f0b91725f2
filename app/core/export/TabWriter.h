#pragma once

#include "export/TabUnit.h"
#include "export/TableWriter.h"

#include <QString>

class IDataLog;

// A log as a TAB file for evaluation software: a four-line job header, then
// the local sample time and every visible channel, pressure in the chosen
// unit. CR LF line ends. A zone other than the computer's is named in the
// header's fifth line, which is otherwise empty.
class TabWriter : public TableWriter
{
public:
    // log is read by write() and must outlive the writer; sourceFile is
    // written into the header as the name of the file.
    TabWriter(const IDataLog& log, const QString& sourceFile);

    void setUnit(TabUnit::Code unit);

    // False with the reason when the log holds no samples or the file cannot
    // be written; an existing file is then left as it was.
    bool write(const QString& path, QString* error = nullptr) const;

private:
    QString m_sourceFile;
    TabUnit::Code m_unit = TabUnit::MPa;
};
