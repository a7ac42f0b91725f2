#pragma once

#include "model/IDataLog.h"
#include "text/TimeZoneChoice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Reads a LAS 2.0 file indexed by time (our own LAS exports and other
// gauges'): the first curve is the index, in s, sec, min or h; a pressure
// curve (PRES..., PRESSURE) in a unit we know, and a temperature curve
// (TEMP...) in C or F when there is one. The times start at the well
// section's DATE and TIMS (or TIME), read in the zone the file names in its
// other-information section, else in the zone given; without a date the
// times are counted from 1970-01-01 UTC.
class LasImport
{
    Q_DECLARE_TR_FUNCTIONS(LasImport)

public:
    // Whether the file's first lines are a LAS version section.
    static bool probe(const QByteArray& head);

    static DataLogPtr read(const QString& fileName, const TimeZoneChoice& zone, QString* error,
                           QStringList* warnings = nullptr);
};
