#include "text/DecimalText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The tables keep the layout that shows their pattern.
// clang-format off
constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
constexpr std::uint64_t IntegerPowersOfTen[] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull, 1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull, 10000000000000000ull, 100000000000000000ull, 1000000000000000000ull};
// clang-format on

// Below this the scaled value and its fraction are exact enough to round as
// an integer (doubles hold every integer up to 2^53).
constexpr double FastLimit = 1e15;

// clang-format off
constexpr char DigitPairs[] = "00010203040506070809"
                              "10111213141516171819"
                              "20212223242526272829"
                              "30313233343536373839"
                              "40414243444546474849"
                              "50515253545556575859"
                              "60616263646566676869"
                              "70717273747576777879"
                              "80818283848586878889"
                              "90919293949596979899";
// clang-format on

int digitCount(std::uint64_t value)
{
    int count = 1;
    if (value >= 10000000000000000ull) {
        count += 16;
        value /= 10000000000000000ull;
    }
    if (value >= 100000000) {
        count += 8;
        value /= 100000000;
    }
    if (value >= 10000) {
        count += 4;
        value /= 10000;
    }
    if (value >= 100) {
        count += 2;
        value /= 100;
    }
    return value >= 10 ? count + 1 : count;
}

// Decimal digits of a value already scaled by 10^Decimals and rounded. The
// divisors are constants, so the compiler turns the divisions into
// multiplications: a 64-bit division by a variable power of ten used to be
// most of the cost of a number.
template <int Decimals> char* writeScaled(char* out, std::uint64_t rounded)
{
    constexpr std::uint64_t unit = IntegerPowersOfTen[Decimals];
    std::uint64_t integer = rounded / unit;
    std::uint64_t decimal = rounded % unit;
    // Digits are written from the right, two at a time.
    char* const end = out + digitCount(integer) + (Decimals > 0 ? Decimals + 1 : 0);
    char* p = end;
    if (Decimals > 0) {
        for (int left = Decimals; left >= 2; left -= 2) {
            p -= 2;
            std::memcpy(p, DigitPairs + (decimal % 100) * 2, 2);
            decimal /= 100;
        }
        if (Decimals % 2)
            *--p = char('0' + decimal);
        *--p = '.';
    }
    while (integer >= 10) {
        p -= 2;
        std::memcpy(p, DigitPairs + (integer % 100) * 2, 2);
        integer /= 100;
    }
    if (p > out)
        *--p = char('0' + integer);
    return end;
}

template <int Decimals> char* writeFixed(char* out, double value)
{
    const double scaled = std::fabs(value) * PowersOfTen[Decimals];
    if (scaled < FastLimit) {
        const std::int64_t whole = std::int64_t(scaled);
        const double fraction = scaled - double(whole);
        // The product is off the exact one by at most half an ulp; a tie or
        // anything within that of one is left to the exact conversion.
        if (fraction == 0.0 || std::fabs(fraction - 0.5) > scaled * 1e-15) {
            if (std::signbit(value))
                *out++ = '-';
            return writeScaled<Decimals>(out, std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0));
        }
    }
    return std::to_chars(out, out + DecimalText::MaxLength, value, std::chars_format::fixed, Decimals).ptr;
}

template <std::size_t... D>
constexpr std::array<DecimalText::Formatter, sizeof...(D)> formatters(std::index_sequence<D...>)
{
    return {&writeFixed<int(D)>...};
}

constexpr auto Formatters = formatters(std::make_index_sequence<DecimalText::MaxDecimals + 1>());

} // namespace

DecimalText::Formatter DecimalText::formatter(int decimals)
{
    return Formatters[size_t(decimals < 0 ? 0 : decimals > MaxDecimals ? MaxDecimals : decimals)];
}
