#pragma once

#include "model/IDataLog.h"
#include "text/TimeZoneChoice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Reads a table from another gauge (or one of our own CSV exports): comma-,
// semicolon- or TAB-separated, one header line naming a time column and a
// "Pressure [unit]" column, optionally a "Temperature [C|F]" column. The
// time is an ISO 8601 date-time (without a zone read in the zone given) or
// the time elapsed since the start, "Time [s]" or "Time [h]"; elapsed times
// are counted from 1970-01-01 UTC, as the file names no date.
class TimedTableImport
{
    Q_DECLARE_TR_FUNCTIONS(TimedTableImport)

public:
    enum class Kind {
        // No header of named columns: some other kind of file.
        Other,
        // A header this reader takes.
        Table,
        // A header of named columns that lacks what an analysis needs;
        // reason says what.
        Refused,
    };

    // Judged by the file's first line alone.
    static Kind probe(const QByteArray& firstLine, QString* reason = nullptr);

    // Null with the reason when the file cannot be read; warnings gets the
    // rows left out.
    static DataLogPtr read(const QString& fileName, const TimeZoneChoice& zone, QString* error,
                           QStringList* warnings = nullptr);
};
