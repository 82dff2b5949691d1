/*
 * Scans numbers out of attribute text by position: the caller holds a cursor, and a successful
 * read moves it past one number. The character grammar first fixes how long the number is, then
 * std::from_chars converts exactly that stretch. The float forms go through the double reader, so
 * one range check serves both precisions.
 */
#include "import/svg/SvgNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace svg {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the number at `pos` by the SVG grammar: sign, digits, an
// optional fraction, an optional exponent. "1.5.5" is "1.5" then ".5"; an
// "e" not followed by digits is not part of the number ("1em").
std::size_t numberLength(std::string_view text, std::size_t pos)
{
    std::size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    // A sign or a dot alone is no number; ".5" and "5." both pass, since digits on either side
    // count.
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is tried with a second index, so "2e+" leaves i after the "2" and the
        // length is 1.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i - pos;
}

} // namespace

void skipSeparators(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    // Only one comma is taken: in "1,,2" the second stays and the next read fails there.
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
    }
}

bool readNumber(std::string_view text, std::size_t& pos, float& value)
{
    double parsed = 0.0;
    if (!readNumber(text, pos, parsed))
        return false;
    // The cast cannot overflow, because the double overload has already refused magnitudes past
    // the float range.
    value = static_cast<float>(parsed);
    return true;
}

bool readNumber(std::string_view text, std::size_t& pos, double& value)
{
    // Separators stay skipped even when no number follows and false is returned.
    skipSeparators(text, pos);
    const std::size_t length = numberLength(text, pos);
    if (length == 0)
        return false;
    // from_chars takes no leading '+'.
    std::size_t start = pos;
    if (text[start] == '+')
        ++start;
    double parsed = 0.0;
    const char* first = text.data() + start;
    const char* last = text.data() + pos + length;
    const auto [end, ec] = std::from_chars(first, last, parsed);
    // For example "1e-400" becomes 0, while "1e400" throws.
    if (ec == std::errc::result_out_of_range) {
        // Too small to tell from zero is zero; too large is refused.
        const std::string_view digits(first, std::size_t(last - first));
        const std::size_t e = digits.find_first_of("eE");
        if (e == std::string_view::npos || e + 1 >= digits.size() || digits[e + 1] != '-')
            throw std::runtime_error("SVG file holds a number out of range");
        parsed = 0.0;
    } else if (ec != std::errc() || end != last) {
        return false;
    }
    // "1e39" fits a double but is refused here, for double callers too.
    if (!std::isfinite(parsed) || std::abs(parsed) > double(std::numeric_limits<float>::max()))
        throw std::runtime_error("SVG file holds a number out of range");
    value = parsed;
    pos += length;
    return true;
}

float numberOr(std::string_view text, float fallback)
{
    // Reading stops after the first number, so "12px" gives 12.
    std::size_t pos = 0;
    float value = fallback;
    return readNumber(text, pos, value) ? value : fallback;
}

} // namespace svg
