#pragma once

#include <QByteArray>

// ISO 8601 UTC text of a time in seconds since 1970-01-01, written without a
// QDateTime per value: exports format millions of them.
class IsoTime
{
public:
    // "2024-01-01T00:00:00Z"; a fractional second adds ".mmm".
    static void append(QByteArray& out, double secondsSinceEpoch);
    static QByteArray format(double secondsSinceEpoch);
};
