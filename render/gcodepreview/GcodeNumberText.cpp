/*
 * Number readers that share one path: blanks and a plus sign are skipped, then from_chars converts
 * what follows. Two of them turn its error codes into exceptions that quote the text, while the
 * third settles each failure with a fallback value and so suits fields where a bad number must not
 * stop the load.
 */
#include "render/gcodepreview/GcodeNumberText.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace GcodeNumberText {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text from its first non-blank character, with a leading '+' dropped
// (from_chars takes only '-').
std::string_view numberStart(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    text.remove_prefix(at);
    // The plus stays in front of a minus, so "+-5" is refused; dropping it would let the text read
    // as -5.
    if (!text.empty() && text[0] == '+' && (text.size() < 2 || text[1] != '-'))
        text.remove_prefix(1);
    return text;
}

// Only the error code is handed back, not where the conversion stopped, so trailing text is
// accepted: "12mm" reads as 12, and "12.5" read as an integer is 12. On an error `value` keeps
// what the caller put in it.
template <typename T> std::errc convert(std::string_view text, T& value)
{
    const std::string_view start = numberStart(text);
    const auto result = std::from_chars(start.data(), start.data() + start.size(), value);
    return result.ec;
}

} // namespace

float toFloat(std::string_view text)
{
    float value = 0.0f;
    const std::errc ec = convert(text, value);
    if (ec == std::errc::invalid_argument)
        throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("number out of range: \"" + std::string(text) + "\"");
    return value;
}

std::int32_t toInt(std::string_view text)
{
    std::int32_t value = 0;
    const std::errc ec = convert(text, value);
    if (ec == std::errc::invalid_argument)
        throw std::invalid_argument("not an integer: \"" + std::string(text) + "\"");
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("integer out of range: \"" + std::string(text) + "\"");
    return value;
}

std::int32_t leadingInt(std::string_view text)
{
    const std::string_view start = numberStart(text);
    // Reading in 64 bits lets a number just past the 32-bit range arrive whole and be clamped
    // below: 3000000000 becomes 2147483647.
    std::int64_t value = 0;
    const auto result = std::from_chars(start.data(), start.data() + start.size(), value);
    // Past 64 bits from_chars leaves `value` at 0, so the sign character has to pick the end.
    if (result.ec == std::errc::result_out_of_range)
        return !start.empty() && start[0] == '-' ? std::numeric_limits<std::int32_t>::min()
                                                 : std::numeric_limits<std::int32_t>::max();
    if (result.ec != std::errc())
        return 0;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace GcodeNumberText
