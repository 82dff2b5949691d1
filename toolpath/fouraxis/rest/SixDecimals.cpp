/*
 * Rounds by printing to fixed text and parsing it back, so 0.1234567 gives the double nearest to
 * 0.123457.
 */
#include "toolpath/fouraxis/rest/SixDecimals.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

namespace Path4d {

double RoundToSixDecimals(double value)
{
    // The longest finite double needs 317 characters here: a sign, 309 digits, the point and six
    // decimals.
    char text[384];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    if (written.ec != std::errc())
        throw std::runtime_error("Middle coordinate formatting failed");
    double rounded = 0.0;
    const std::from_chars_result read = std::from_chars(text, written.ptr, rounded);
    if (read.ec != std::errc() || read.ptr != written.ptr)
        throw std::runtime_error("Middle coordinate conversion failed");
    return rounded;
}

} // namespace Path4d
