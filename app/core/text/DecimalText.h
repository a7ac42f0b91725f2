#pragma once

// Fixed-notation text of a double with a given number of decimals, the same
// digits std::to_chars gives (correctly rounded from the binary value) but
// several times faster for the values exports write millions of: a value
// whose scaled form is safely away from a rounding tie is rounded as an
// integer; ties, huge and non-finite values go through std::to_chars.
class DecimalText
{
public:
    static constexpr int MaxDecimals = 17;
    // Longest text a formatter can produce (the largest double with MaxDecimals).
    static constexpr int MaxLength = 330;

    // Writes a value at out (room for MaxLength characters) and returns the end.
    using Formatter = char* (*)(char* out, double value);

    // The formatter for a number of decimals (held to 0 .. MaxDecimals); a
    // writer picks one per column, outside its loop over the samples.
    static Formatter formatter(int decimals);

    static char* write(char* out, double value, int decimals) { return formatter(decimals)(out, value); }
};
