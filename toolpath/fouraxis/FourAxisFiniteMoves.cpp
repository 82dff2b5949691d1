/*
 * Lets a move pass silently when all six of its components are finite, and otherwise throws with
 * its index, program and values.
 */
#include "toolpath/fouraxis/FourAxisFiniteMoves.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace FourAxis {

namespace {

bool finite(const glm::dvec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void RequireFiniteMove(const char* program, std::size_t index, const glm::dvec3& position,
                       const glm::dvec3& direction)
{
    // Only finiteness counts here: a zero direction passes, while a single NaN or infinite
    // component throws.
    if (finite(position) && finite(direction))
        return;
    throw std::invalid_argument(fmt::format(
        "Move {} of {} lies at ({}, {}, {}) with tool direction ({}, {}, {}), not "
        "at finite values; the program is not written.",
        index, program, position.x, position.y, position.z, direction.x, direction.y, direction.z));
}

} // namespace FourAxis
