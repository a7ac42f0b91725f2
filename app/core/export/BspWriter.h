#pragma once

#include "export/TableWriter.h"

#include <QString>

class IDataLog;

// A log as a BSP file: local date and time with English month names (the
// files are read by software that expects them whatever the system's
// language), then every visible channel: pressure in kilopascals with two
// decimals, anything else with one. CR LF line ends.
// The format has no place to name the zone of its times: its readers take
// exactly two header lines.
class BspWriter : public TableWriter
{
public:
    // log is read by write() and must outlive the writer.
    explicit BspWriter(const IDataLog& log);

    // False with the reason when the log holds no samples or the file cannot
    // be written; an existing file is then left as it was.
    bool write(const QString& path, QString* error = nullptr) const;
};
