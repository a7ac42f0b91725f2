#include "text/DecimalNumber.h"

#include <charconv>
#include <system_error>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\v' || c == '\f';
}

} // namespace

const char* DecimalNumber::parse(const char* begin, const char* end, double* value)
{
    const char* p = begin;
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // A number starts with a digit, or with a point followed by one.
    if (p == end || !(isDigit(*p) || (*p == '.' && p + 1 < end && isDigit(p[1]))))
        return nullptr;
    double magnitude = 0.0;
    const auto result = std::from_chars(p, end, magnitude, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for a double is zero; too large is no number we can use.
        const char* exponent = p;
        while (exponent < result.ptr && *exponent != 'e' && *exponent != 'E')
            ++exponent;
        if (exponent + 1 < result.ptr && exponent[1] == '-') {
            *value = negative ? -0.0 : 0.0;
            return result.ptr;
        }
        return nullptr;
    }
    if (result.ec != std::errc())
        return nullptr;
    *value = negative ? -magnitude : magnitude;
    return result.ptr;
}
