#pragma once

#include <QSet>
#include <QString>

// The names of the data and dump files being written. Gauges of one model
// read in one job finish at nearly the same second, and two of them may
// report the same serial text: each file takes a name that neither an
// existing file (a dangling link included) nor a file still being written
// has, adding "-2", "-3", ... before the suffix.
class FileNameClaims
{
public:
    // A free name for path, held until release().
    static QString claim(const QString& path);
    // The same for a name whose suffix has dots of its own ("partial.kdt"):
    // the number goes before all of it.
    static QString claim(const QString& path, const QString& suffix);
    static void release(const QString& path);

private:
    static bool taken(const QString& path);
    static QSet<QString>& claimed();
};
