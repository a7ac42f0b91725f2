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
// 2^52, and the bits below it in a double.
constexpr double RoundingShift = 4503599627370496.0;
constexpr std::uint64_t MantissaMask = (std::uint64_t(1) << 52) - 1;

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

// A value below 10^Count in the narrowest type that holds it.
template <int Count> auto narrowed(std::uint64_t value)
{
    if constexpr (Count <= 9)
        return std::uint32_t(value);
    else
        return value;
}

// Exactly Count digits of value (below 10^Count), leading zeros included,
// split in halves down to pairs: the halves' divisions do not wait for
// each other, where a loop of divisions by 100 waits for every quotient in
// turn. The divisors are constants, which the compiler turns into
// multiplications, in 32 bits where the value fits.
template <int Count, typename Unsigned> void writeDigits(char* out, Unsigned value)
{
    if constexpr (Count == 1) {
        *out = char('0' + value);
    } else if constexpr (Count == 2) {
        std::memcpy(out, DigitPairs + 2 * value, 2);
    } else {
        constexpr int low = Count / 2;
        constexpr auto unit = Unsigned(IntegerPowersOfTen[low]);
        writeDigits<Count - low>(out, narrowed<Count - low>(value / unit));
        writeDigits<low>(out + Count - low, narrowed<low>(value % unit));
    }
}

// The same, returning the end.
template <int Count> char* writeCount(char* out, std::uint64_t value)
{
    writeDigits<Count>(out, narrowed<Count>(value));
    return out + Count;
}

// The digits of value (at most 16 of them) without leading zeros.
char* writeInteger(char* out, std::uint64_t value)
{
    switch (digitCount(value)) {
    case 1:
        return writeCount<1>(out, value);
    case 2:
        return writeCount<2>(out, value);
    case 3:
        return writeCount<3>(out, value);
    case 4:
        return writeCount<4>(out, value);
    case 5:
        return writeCount<5>(out, value);
    case 6:
        return writeCount<6>(out, value);
    case 7:
        return writeCount<7>(out, value);
    case 8:
        return writeCount<8>(out, value);
    case 9:
        return writeCount<9>(out, value);
    case 10:
        return writeCount<10>(out, value);
    case 11:
        return writeCount<11>(out, value);
    case 12:
        return writeCount<12>(out, value);
    case 13:
        return writeCount<13>(out, value);
    case 14:
        return writeCount<14>(out, value);
    case 15:
        return writeCount<15>(out, value);
    default:
        return writeCount<16>(out, value);
    }
}

// Decimal digits of a value already scaled by 10^Decimals and rounded.
template <int Decimals> char* writeScaled(char* out, std::uint64_t rounded)
{
    constexpr std::uint64_t unit = IntegerPowersOfTen[Decimals];
    out = writeInteger(out, rounded / unit);
    if constexpr (Decimals > 0) {
        *out++ = '.';
        out = writeCount<Decimals>(out, rounded % unit);
    }
    return out;
}

template <int Decimals> char* writeFixed(char* out, double value)
{
    const double scaled = std::fabs(value) * PowersOfTen[Decimals];
    if (scaled < FastLimit) {
        // Added to 2^52, where the spacing of doubles is 1, the value is
        // rounded to the nearest integer by the addition itself, and that
        // integer is the sum's mantissa: no conversions to and from an
        // integer register, which cost about as much as the digits.
        const double sum = scaled + RoundingShift;
        const double off = scaled - (sum - RoundingShift);
        // The product is off the exact one by at most half an ulp; a tie or
        // anything within that of one is left to the exact conversion.
        if (off == 0.0 || 0.5 - std::fabs(off) > scaled * 1e-15) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &sum, sizeof bits);
            if (std::signbit(value))
                *out++ = '-';
            return writeScaled<Decimals>(out, bits & MantissaMask);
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
