#pragma once

#include <QByteArray>
#include <QtGlobal>

// ISO 8601 UTC text of a time in seconds since 1970-01-01, written digit by
// digit: exports format millions of them.
class IsoTime
{
public:
    static constexpr int MaxLength = 32;

    // A time as the text shows it: whole seconds and milliseconds.
    struct Instant
    {
        qint64 seconds = 0;
        int millis = 0;
    };
    // Held to the years 1 to 9999 (a time that is not finite is 1970),
    // rounded to the millisecond.
    static Instant instant(double secondsSinceEpoch);

    // "2024-01-01T00:00:00Z"; a fractional second adds ".mmm". Writes at
    // most MaxLength characters and returns the end.
    static char* write(char* out, double secondsSinceEpoch) { return write(out, instant(secondsSinceEpoch)); }
    static char* write(char* out, const Instant& time);
    static QByteArray format(double secondsSinceEpoch);
};
