// The whole-program writers over point lists and segment geometries.
#include "scene/GCodeGeometry.h"
#include "toolpath/gcode/FiniteInput.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/ProgramText.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

void GCodeGenerator::WriteGcodeString2(std::string& out, double x, double y, int power)
{
    if (power < 0 || power > 9999)
        throw std::invalid_argument(
            fmt::format("A laser power of {} lies outside 0 to 9999.", power));
    gcode::requireFinite(x, "laser point X");
    gcode::requireFinite(y, "laser point Y");
    if (power == 0) {
        laserProgramCutting = false;
        out += "G0 X" + gcode::scaledText(x) + " Y" + gcode::scaledText(y) + " S0\n";
        return;
    }
    if (!laserProgramCutting) {
        out += "G1 ";
        laserProgramCutting = true;
    }
    out += "X" + gcode::scaledText(x) + " Y" + gcode::scaledText(y) + " S" +
           fmt::format("{}", power) + "\n";
}

std::string GCodeGenerator::get(const std::vector<std::vector<glm::vec3>>& paths)
{
    if (paths.empty() || paths.front().empty())
        return {};
    // Every point is checked before the first line and the remembered point
    // change.
    for (const std::vector<glm::vec3>& path : paths)
        gcode::requireFinitePositions(path);
    std::string out = "G90\nG0 X0 Y0 F1\nM3 S0\n";
    // The program's X and Y are the points' x and z.
    const glm::vec3 first = paths.front().front();
    WriteGcodeString2(out, first.x, first.z, 0);
    for (const std::vector<glm::vec3>& path : paths) {
        for (const glm::vec3& p : path) {
            const glm::vec3& seen = laserProgramLastPoint;
            // A point that is not a number differs from every point.
            if (p.x != seen.x || p.y != seen.y || p.z != seen.z) {
                WriteGcodeString2(out, p.x, p.z, 100);
                laserProgramLastPoint = p;
            }
        }
    }
    WriteGcodeString2(out, first.x, first.z, 100);
    out += "M5\nG0 X0 Y0 Z0\n";
    return out;
}

namespace {

// Yellow within 0.001: a rapid move of the segment program.
bool isYellow(const glm::vec3& c)
{
    return std::fabs(c.x - 1.0f) <= 0.001f && std::fabs(c.y - 1.0f) <= 0.001f &&
           std::fabs(c.z) <= 0.001f;
}

} // namespace

std::string GCodeGenerator::get(const GCodeGeometry* geometry, const ContourParam& param)
{
    if (geometry == nullptr)
        throw std::invalid_argument("The segment program has no geometry to write.");
    const std::vector<glm::vec3>& points = geometry->position.data;
    const std::vector<glm::vec3>& colours = geometry->color.data;
    const std::size_t n = points.size();
    if (n % 2 != 0)
        throw std::invalid_argument(
            fmt::format("The segment program's position list holds an odd count, {}.", n));
    if (colours.size() < n)
        throw std::invalid_argument(
            fmt::format("The segment program's colour list holds {} entries for {} positions.",
                        colours.size(), n));
    gcode::requireFinitePositions(points);
    gcode::requireFiniteSettings(param);

    std::string out = "G28\nG90\n";
    float previousY = 0.0f;
    // One move per vertex: the program's X, Y, Z are the vertex's x, z, y;
    // the colour of the pair decides the move kind.
    auto move = [&](const glm::vec3& p, const glm::vec3& colour, bool first) {
        const bool rapid = isYellow(colour);
        const char* word = rapid ? "G0" : "G1";
        const float feed = rapid ? param.feedRate : param.plungeFeedRate;
        using gcode::floatText;
        if (!first && std::fabs(static_cast<double>(p.y) - previousY) < 1e-7)
            out += fmt::format("{} X{} Y{} F{}\n", word, floatText(p.x), floatText(p.z),
                               floatText(feed));
        else
            out += fmt::format("{} X{} Y{} Z{} F{}\n", word, floatText(p.x), floatText(p.z),
                               floatText(p.y), floatText(feed));
        previousY = p.y;
    };
    for (std::size_t k = 0; 2 * k < n; ++k)
        move(points[2 * k], colours[2 * k], k == 0);
    // The pairs' starts leave the last move's end unwritten: go there too.
    if (n > 2)
        move(points[n - 1], colours[n - 2], false);
    out += "M2";
    return out;
}

void GCodeGenerator::appendTo(std::string& out, const std::string& text)
{
    out += text;
}
