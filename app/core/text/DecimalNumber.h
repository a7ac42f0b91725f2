#pragma once

// Reads a decimal number in the C locale: optional blanks, an optional
// sign, digits with an optional point and exponent. No hexadecimal, no
// "inf" or "nan", nothing that overflows a double: data files from outside
// must not bring infinities into a log.
class DecimalNumber
{
public:
    // Parses at the start of [begin, end). Returns where the number ended, or
    // null (value untouched) when the text does not begin with one.
    static const char* parse(const char* begin, const char* end, double* value);
};
