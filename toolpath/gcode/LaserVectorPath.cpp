/*
 * Turns toolpath vertices into laser passes. writeLaserVectorPath writes the opening once and then
 * walks the whole vertex list for each pass, one offset lower each time; the vertices' own heights
 * are dropped. Shared state remembers the feed, power and position last written, so a cut names S
 * and F just when they change, and code that jumps or switches the beam off has to clear those
 * memories.
 */
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/MillingPath.h"
#include "toolpath/gcode/WriterLines.h"

#include <fmt/format.h>

namespace gcode {

namespace {

// Laser height moves run at F100.
constexpr float laserHeightFeed = 100.0f;

// S and F stay in force from line to line. With power 500 and feed 1200 after a jump, the first
// cut names both and the next one X and Y alone.
void writeLaserCut(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                   std::string& out)
{
    const std::string x = numberText(gridValue(p.x));
    const std::string y = numberText(gridValue(p.y));
    const float power = param.spindleSpeed;
    const bool newPower = state.lastSpindle != power;
    const std::string s = numberText(gridValue(power));
    if (state.lastFeed != param.feedRate) {
        if (newPower)
            out += fmt::format("G1 X{} Y{} S{} F{}\n", x, y, s, floatText(param.feedRate));
        else
            out += fmt::format("G1 X{} Y{} F{}\n", x, y, floatText(param.feedRate));
        state.lastFeed = param.feedRate;
    } else if (newPower) {
        out += fmt::format("G1 X{} Y{} S{}\n", x, y, s);
    } else {
        out += fmt::format("G1 X{} Y{}\n", x, y);
    }
    state.lastSpindle = power;
}

void writeLaserPass(GCodeGenerator& state, const ToolpathVertices& vertices,
                    const ContourParam& param, float z, std::string& out)
{
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& vertex = vertices.at(i);
        const glm::vec3 p(vertex.x, vertex.y, z);
        const bool differs = p.x != state.lastX || p.y != state.lastY;
        if (i == 0) {
            out += rapidXYLine(gridValue(p.x), gridValue(p.y));
            if (!vertices.isRapid(i) && state.currentZ != z) {
                out += fmt::format("G1 Z{} F{}\n", numberText(gridValue(z)),
                                   floatText(laserHeightFeed));
                state.currentZ = z;
            }
            // The pass before ended with S0, so a power still remembered from it would be left out
            // of the next cut and the beam would stay off.
            state.lastFeed = 0.0f;
            state.lastSpindle = 0.0f;
        } else if (!vertices.isRapid(i)) {
            if (!differs)
                continue;
            // Still pending when the pass opened with a rapid vertex, which moves in the plane
            // without writing the height.
            if (state.currentZ != z) {
                out += fmt::format("G0 Z{} F{}\n", numberText(gridValue(z)),
                                   floatText(laserHeightFeed));
                state.currentZ = z;
                state.lastFeed = 0.0f;
            }
            writeLaserCut(state, param, p, out);
        } else if (differs) {
            if (state.lastZ != z) {
                appendRapidZ(out, gridValueDouble(z));
                state.currentZ = z;
            }
            out += "G1 S0\n";
            out += rapidXYLine(gridValue(p.x), gridValue(p.y));
            state.lastFeed = 0.0f;
            state.lastSpindle = 0.0f;
        } else {
            if (state.lastZ == z)
                continue;
            appendRapidZ(out, gridValueDouble(z));
            state.currentZ = z;
        }
        state.lastX = p.x;
        state.lastY = p.y;
        state.lastZ = p.z;
    }
    out += "G1 S0\n";
}

} // namespace

void writeLaserOpening(GCodeGenerator& state, const ContourParam& param, std::string& out)
{
    // laserMode stays set between toolpaths, so a second laser path in a row skips these lines
    // until writeToolHandling clears it.
    if (!state.laserMode)
        out += laserOnLines(state.lastToolNumber != -1);
    writeRotaryPosition(state, param, out);
    state.laserMode = true;
}

void writeLaserVectorPath(GCodeGenerator& state, const ToolpathVertices& vertices,
                          const ContourParam& param, std::string& out)
{
    writeLaserOpening(state, param, out);
    // The pass height is kept in single precision: pass k runs at -k * offset.
    const auto offset = static_cast<float>(param.laserZOffset);
    // Starting one offset up makes the first subtraction give 0: with an offset of 0.5 the passes
    // run at 0, -0.5 and -1.
    float z = offset;
    for (int32_t pass = 0; pass < param.passesNum; ++pass) {
        z -= offset;
        writeLaserPass(state, vertices, param, z, out);
    }
}

} // namespace gcode
