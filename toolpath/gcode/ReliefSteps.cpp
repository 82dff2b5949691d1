/*
 * Turns the vertices of relief and knife toolpaths into G-code text, one step at a time. The
 * milling functions each append lines to out and bring the shared generator state up to date, so a
 * caller must run them in the order the tool moves: entry first, then plunges, moves and links,
 * then the closing. The state keeps two heights apart: lastZ belongs to the last vertex, currentZ
 * to the tool itself. The laser path runs its own loop over the vertices and restates power and
 * feed after travels.
 */
#include "toolpath/gcode/ReliefSteps.h"

#include "scene/GCodeGeometry.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/WriterLines.h"

#include <fmt/format.h>

#include <stdexcept>

namespace gcode {

namespace {

std::string reliefCoord(float value)
{
    // Only the printed text is rounded; the writers compare unrounded values. A step from 1.001 to
    // 1.002 therefore still writes its word, although both print as 1.
    return numberText(gridValue(value));
}

void rememberVertex(GCodeGenerator& state, const glm::vec3& p)
{
    rememberPoint(state, p.x, p.y, p.z);
}

void checkSideList(std::size_t entries, std::size_t positions, const char* name)
{
    // A longer list passes, since only the entries matching a position are needed: 3 entries for 4
    // positions throw, 5 do not.
    if (entries < positions)
        throw std::invalid_argument(fmt::format(
            "The toolpath's {} list holds {} entries for {} positions.", name, entries, positions));
}

} // namespace

ToolpathVertices readReliefVertices(const GCodeGeometry* geometry, bool needMarks, bool needAngles)
{
    const ToolpathVertices vertices = readVertices(geometry, false);
    if (needMarks)
        checkSideList(geometry->vertexCodes.size(), vertices.size(), "retract-mark");
    if (needAngles)
        checkSideList(geometry->vertexValues.size(), vertices.size(), "knife-angle");
    return vertices;
}

void writeReliefEntry(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                      bool cutting, std::string& out)
{
    writeEntry(state, param, p, cutting, out);
    // Only a cutting vertex sets the entry point. When the cut begins at the start height itself,
    // entryReturnZ keeps its earlier value.
    if (cutting) {
        if (param.startZ != p.z)
            state.entryReturnZ = p.z;
        state.entryPosition = p;
    }
    rememberVertex(state, p);
}

void writeReliefPlunge(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                       std::string& out)
{
    // Both heights must match before the plunge is left out. After a rapid entry at height -2 with
    // the tool still at 5, lastZ is -2 but currentZ is 5, so a cut at -2 still has to go down.
    if (p.z == state.lastZ && p.z == state.currentZ)
        return;
    writePlunge(state, param, p.z, out);
    rememberVertex(state, p);
}

void writeReliefMove(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                     bool rapid, std::string& out)
{
    std::string words;
    if (p.x != state.lastX)
        words += " X" + reliefCoord(p.x);
    if (p.y != state.lastY)
        words += " Y" + reliefCoord(p.y);
    std::string height;
    // Must be read before currentZ takes the new height below, or no move would count as rising.
    const bool rises = p.z > state.currentZ;
    if (!(p.z == state.lastZ && p.z == state.currentZ)) {
        height = " Z" + reliefCoord(p.z);
        state.currentZ = p.z;
    }
    if (rapid) {
        // A rapid does not cross the work on a slope: up first and then
        // across, or across first and then down.
        if (height.empty() || words.empty())
            out += "G0" + words + height + "\n";
        else if (rises)
            out += "G0" + height + "\nG0" + words + "\n";
        else
            out += "G0" + words + "\nG0" + height + "\n";
    } else {
        words += height;
        // F is modal, so it is left out while the recorded feed equals this one; a rapid skips
        // this branch and leaves the record alone.
        if (state.lastFeed != param.feedRate)
            words += " F" + floatText(param.feedRate);
        out += "G1" + words + "\n";
        state.lastFeed = param.feedRate;
    }
    rememberVertex(state, p);
}

bool isFloorLink(const GCodeGenerator& state, const ContourParam& param, const glm::vec3& p)
{
    // The comparison is exact: with a tab height of 1 and an end depth of 5, only a vertex at -4
    // that follows another at -4 is linked.
    return p.z == state.lastZ && p.z == param.tabHeight - param.endDepth;
}

void writeFloorLink(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                    std::string& out)
{
    if (state.lastFeed != param.feedRate) {
        out += fmt::format("G1 X{} Y{} F{}\n", reliefCoord(p.x), reliefCoord(p.y),
                           floatText(param.feedRate));
        // Clearing the record makes the next cutting move state its feed again.
        state.lastFeed = 0.0f;
    } else {
        out += fmt::format("G1 X{} Y{} \n", reliefCoord(p.x), reliefCoord(p.y));
    }
    rememberVertex(state, p);
}

void noteEntryReturn(GCodeGenerator& state, const glm::vec3& p)
{
    // Only the plane position has to match the entry point; the height is the value being renewed.
    if (p.x == state.entryPosition.x && p.y == state.entryPosition.y)
        state.entryReturnZ = p.z;
}

void writeReliefClosing(GCodeGenerator& state, const ContourParam& param, bool lastPath,
                        std::string& out)
{
    const float z = lastPath ? param.safeZ : param.startZ;
    // The line is dropped if out already ends with it, but the heights below are recorded either
    // way. lastZ stays at the last vertex.
    appendRapidZ(out, gridValueDouble(z));
    state.currentZ = z;
    state.clearedZ = z;
    if (param.coolant)
        out += "M9\n";
}

namespace {

void writeReliefLaserCut(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                         std::string& out)
{
    if (state.currentZ != p.z) {
        out += fmt::format("G0 Z{} F{}\n", reliefCoord(p.z), floatText(param.plungeFeedRate));
        state.currentZ = p.z;
        // The height line carries the plunge feed, so the record is cleared to make the cut below
        // state its own.
        state.lastFeed = 0.0f;
    }
    std::string line = fmt::format("G1 X{} Y{}", reliefCoord(p.x), reliefCoord(p.y));
    // In laser work the spindle speed is the beam's power, and lastSpindle records it.
    if (state.lastSpindle != param.spindleSpeed)
        line += " S" + reliefCoord(param.spindleSpeed);
    if (state.lastFeed != param.feedRate)
        line += " F" + floatText(param.feedRate);
    out += line + "\n";
    state.lastSpindle = param.spindleSpeed;
    state.lastFeed = param.feedRate;
    rememberVertex(state, p);
}

// Called after a travel: zero differs from a real feed or power, so the next cut writes both S and
// F.
void forgetLaserWords(GCodeGenerator& state)
{
    state.lastFeed = 0.0f;
    state.lastSpindle = 0.0f;
}

} // namespace

void writeReliefLaserPath(GCodeGenerator& state, const ToolpathVertices& vertices,
                          const ContourParam& param, bool rotaryPosition, std::string& out)
{
    if (!state.laserMode)
        out += laserOnLines(state.lastToolNumber != -1);
    if (rotaryPosition)
        writeRotaryPosition(state, param, out);
    // Set only after the two checks above, which still need the mode the path began with.
    state.laserMode = true;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& p = vertices.at(i);
        const bool moves = p.x != state.lastX || p.y != state.lastY;
        if (i == 0) {
            out += rapidXYLine(gridValue(p.x), gridValue(p.y));
            if (!vertices.isRapid(i) && state.currentZ != p.z) {
                out +=
                    fmt::format("G1 Z{} F{}\n", reliefCoord(p.z), floatText(param.plungeFeedRate));
                state.currentZ = p.z;
            }
            rememberVertex(state, p);
            forgetLaserWords(state);
        } else if (!vertices.isRapid(i)) {
            // A cutting vertex with X and Y unchanged writes nothing and leaves the last point as
            // it was.
            if (moves)
                writeReliefLaserCut(state, param, p, out);
        } else if (moves) {
            if (p.z != state.lastZ) {
                appendRapidZ(out, gridValueDouble(p.z));
                state.currentZ = p.z;
            }
            // The power goes to zero before the rapid across, so the travel does not burn.
            out += "G1 S0\n";
            out += rapidXYLine(gridValue(p.x), gridValue(p.y));
            rememberVertex(state, p);
            forgetLaserWords(state);
        } else if (p.z != state.lastZ) {
            appendRapidZ(out, gridValueDouble(p.z));
            state.currentZ = p.z;
            rememberVertex(state, p);
        }
    }
    out += "G1 S0\n";
}

} // namespace gcode
