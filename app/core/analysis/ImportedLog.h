#pragma once

#include "model/IDataLog.h"

#include <QString>
#include <QVector>

// Builds the log of a file from another gauge in the shape of our drivers'
// logs: time (seconds since 1970 UTC), pressure in megapascals and, when the
// file has one, temperature in degrees Celsius, so that the plot, the exports
// and the analysis treat it like one of ours.
class ImportedLog
{
public:
    struct Columns
    {
        QVector<double> times;
        QVector<double> megapascals;
        // Empty when the file has no temperature.
        QVector<double> celsius;
    };

    static DataLogPtr make(const QString& deviceName, Columns columns);

    // Where a file's own time runs backwards, the rows that go back are left
    // out (a log's time never decreases); returns how many.
    static int dropBackwardRows(Columns& columns);
};
