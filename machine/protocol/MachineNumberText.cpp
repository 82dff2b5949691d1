/*
 * Reads a number from the start of a text and reports failure through an empty optional instead of
 * an exception. The three readers share one path: skip white space, take one optional sign by
 * hand, then convert digits up to the first character that does not belong. A separate helper
 * narrows a double to 32 bits.
 */
#include "machine/protocol/MachineNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace machine_text {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

size_t skipSpace(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    return i;
}

} // namespace

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::optional<LeadingDouble> readLeadingDouble(std::string_view text)
{
    size_t i = skipSpace(text);
    bool negative = false;
    // std::from_chars accepts no plus sign, so the sign is taken here and applied at the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double value = 0;
    // Preset to a failure, so an empty text or a second sign, as in "+-5", skips both conversions
    // and gives nothing.
    std::from_chars_result result{first, std::errc::invalid_argument};
    // "0x" counts as a prefix when a hexadecimal digit follows, directly or after a point: "0x.8"
    // gives 0.5, while "0xg" reads as a plain 0 that ends before the "x".
    const bool hexPrefix =
        last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X') &&
        (isHexDigit(first[2]) || (first[2] == '.' && last - first > 3 && isHexDigit(first[3])));
    if (hexPrefix)
        result = std::from_chars(first + 2, last, value, std::chars_format::hex);
    else if (first != last && *first != '+' && *first != '-')
        result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc())
        return std::nullopt;
    // The end is counted from the start of the whole text, skipped blanks and sign included: "
    // -1.5mm" gives -1.5 and end 6.
    return LeadingDouble{negative ? -value : value, static_cast<size_t>(result.ptr - text.data())};
}

std::optional<int32_t> readLeadingInt32(std::string_view text)
{
    size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t digitsStart = i;
    long long value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!overflow) {
            value = value * 10 + (text[i] - '0');
            // The limit is one above the largest int32_t, so that "-2147483648" still passes. Once
            // it is exceeded, adding stops, which keeps value itself from overflowing.
            overflow = value > 2147483648LL;
        }
    }
    if (i == digitsStart || overflow)
        return std::nullopt;
    if (negative)
        value = -value;
    // Catches a positive 2147483648, which the limit in the loop lets through.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<long long> readLeadingHex(std::string_view text)
{
    size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        isHexDigit(text[i + 2]))
        i += 2;
    const size_t digitsStart = i;
    long long value = 0;
    for (; i < text.size() && isHexDigit(text[i]); ++i) {
        // Below 2^56, times 16 plus 15 stays under 2^60, so the sum cannot overflow. From that
        // bound on, further digits are passed over without being added.
        if (value < (1LL << 56))
            value = value * 16 + hexValue(text[i]);
    }
    if (i == digitsStart)
        return std::nullopt;
    return negative ? -value : value;
}

int32_t truncToInt32(double value)
{
    // Converting not-a-number or an out-of-range double to an integer is undefined behaviour, so
    // these cases are settled before the cast. -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

} // namespace machine_text
