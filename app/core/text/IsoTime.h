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
    static Instant instant(double secondsSinceEpoch)
    {
        // Most sample times are whole seconds in that range, taken as they
        // are; the range also keeps NaN out of the conversion.
        if (secondsSinceEpoch >= First && secondsSinceEpoch <= Last) {
            const auto whole = qint64(secondsSinceEpoch);
            if (double(whole) == secondsSinceEpoch)
                return Instant{whole, 0};
        }
        return rounded(secondsSinceEpoch);
    }

    // "2024-01-01T00:00:00Z"; a fractional second adds ".mmm". Writes at
    // most MaxLength characters and returns the end.
    static char* write(char* out, double secondsSinceEpoch) { return write(out, instant(secondsSinceEpoch)); }
    static char* write(char* out, const Instant& time);
    static QByteArray format(double secondsSinceEpoch);

private:
    // 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z.
    static constexpr double First = -62135596800.0;
    static constexpr double Last = 253402300799.0;

    static Instant rounded(double secondsSinceEpoch);
};
