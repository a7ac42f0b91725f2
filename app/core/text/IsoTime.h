#pragma once

#include <QByteArray>

// ISO 8601 UTC text of a time in seconds since 1970-01-01, written digit by
// digit: exports format millions of them.
class IsoTime
{
public:
    static constexpr int MaxLength = 32;

    // "2024-01-01T00:00:00Z"; a fractional second adds ".mmm". Writes at
    // most MaxLength characters and returns the end.
    static char* write(char* out, double secondsSinceEpoch);
    static QByteArray format(double secondsSinceEpoch);
};
