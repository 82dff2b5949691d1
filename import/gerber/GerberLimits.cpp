/*
 * Turns a broken bound into a std::runtime_error that states the limit; the two value checks
 * return their argument, so they can wrap an expression.
 */
#include "import/gerber/GerberLimits.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace gerber {

void checkFileSize(std::size_t bytes)
{
    if (bytes > kMaxFileBytes)
        throw std::runtime_error(
            fmt::format("The file is larger than the limit of {} MiB", kMaxFileBytes >> 20));
}

void checkCommandCount(std::size_t commands)
{
    // The count is taken before adding: 9999999 passes, 10000000 throws.
    if (commands >= kMaxCommands)
        throw std::runtime_error(
            fmt::format("The file holds more than the limit of {} commands", kMaxCommands));
}

double checkedValue(double value, const char* what)
{
    if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude)
        throw std::runtime_error(fmt::format("A {} is not a finite number within the limit of {:g}",
                                             what, kMaxMagnitude));
    return value;
}

double checkApertureSize(double size)
{
    // Negating the comparison makes NaN fail too, as it compares false with everything.
    if (!(std::fabs(size) <= kMaxApertureSize))
        throw std::runtime_error(fmt::format(
            "An aperture or tool size of {:g} is above the limit of {:g}", size, kMaxApertureSize));
    return size;
}

} // namespace gerber
