/*
 * Tests numbers with std::isfinite and throws at the first that fails, so one error names one
 * culprit. The checks only read their arguments. Positions and side lists are walked by index,
 * while the settings go one by one through the single-value check.
 */
#include "toolpath/gcode/FiniteInput.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace gcode {

namespace {

bool finitePoint(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

void requireFinite(double value, const std::string& what)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(
            fmt::format("The toolpath's {} is {}, not a finite number.", what, value));
}

void requireFinitePositions(const std::vector<glm::vec3>& positions)
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3& p = positions[i];
        if (!finitePoint(p))
            throw std::invalid_argument(
                fmt::format("Move {} of the toolpath lies at ({}, {}, {}), not at finite "
                            "coordinates.",
                            i, p.x, p.y, p.z));
    }
}

// Stops at the shorter of `count` and the list, so an empty list passes and a short one raises no
// error; the rotary reader checks lengths beforehand.
void requireFiniteValues(const std::vector<double>& values, std::size_t count, const char* what)
{
    for (std::size_t i = 0; i < count && i < values.size(); ++i) {
        if (!std::isfinite(values[i]))
            throw std::invalid_argument(
                fmt::format("Move {} of the toolpath has a {} of {}, not a finite number.", i, what,
                            values[i]));
    }
}

void requireFiniteSettings(const ContourParam& param)
{
    // Row order decides which bad setting is reported: with feed rate and safe height both NaN,
    // the feed rate is named. Float fields widen to double exactly, keeping NaN and infinity
    // detectable.
    const struct
    {
        double value;
        const char* name;
    } settings[] = {
        {param.feedRate, "feed rate"},
        {param.plungeFeedRate, "plunge feed rate"},
        {param.spindleSpeed, "spindle speed or laser power"},
        {param.safeZ, "safe height"},
        {param.startZ, "start height"},
        {param.startX, "start position X"},
        {param.startY, "start position Y"},
        {param.stepDown, "step down"},
        {param.pathAngle, "rotary position"},
        {param.laserZOffset, "laser pass offset"},
    };
    for (const auto& setting : settings)
        requireFinite(setting.value, setting.name);
}

} // namespace gcode
