// The tangential knife writer: the knife is turned on the C axis to each
// point's angle before it moves there, and lifted to the start height
// before travels and where the generator marked a lift.
#include "scene/GCodeGeometry.h"
#include "toolpath/gcode/FiniteInput.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/ReliefPath.h"
#include "toolpath/gcode/ReliefSteps.h"
#include "toolpath/gcode/WriterLines.h"

#include <fmt/format.h>

#include <cmath>

namespace gcode {

namespace {

// Values compared as they are written, on the 0.01 grid.
bool differsOnGrid(float a, float b)
{
    return gridValue(a) != gridValue(b);
}

class KnifeWriter
{
public:
    KnifeWriter(GCodeGenerator& state, const ContourParam& param, std::string& out)
        : state(state), param(param), out(out)
    {
    }

    void writeOpening()
    {
        writeToolHandling(state, param, out);
        writeRotaryPosition(state, param, out);
        // The knife needs no spindle on its way to the start position.
        if (param.enableStartPosition)
            writeStartPosition(state, param, false, out);
    }

    void writeVertex(const ToolpathVertices& vertices, double angle, std::size_t i)
    {
        turnKnife(angle);
        const glm::vec3& p = vertices.at(i);
        if (i == 0) {
            writeReliefEntry(state, param, p, !vertices.isRapid(i), out);
            return;
        }
        const bool moves = p.x != state.lastX || p.y != state.lastY;
        if (vertices.isRapid(i)) {
            writeRapid(p, moves);
            return;
        }
        if (vertices.startsRun(i))
            liftToStart();
        if (moves)
            writeReliefMove(state, param, p, false, out);
        else
            writeReliefPlunge(state, param, p, out);
    }

private:
    // One C line per distinct angle on the 0.01 grid; the first point of a
    // toolpath always states it. A turn is a feed move, so where no feed is
    // in force yet (a fresh job, or after a travel that forgot it) the line
    // states the cutting feed: a controller refuses a G1 before any F word.
    void turnKnife(double angle)
    {
        const double rounded = gridValueDouble(angle);
        if (angleWritten && std::abs(rounded - lastAngle) < 1e-9)
            return;
        if (state.lastFeed == 0.0f) {
            out += fmt::format("G1 C{} F{}\n", numberText(rounded), floatText(param.feedRate));
            state.lastFeed = param.feedRate;
        } else {
            out += fmt::format("G1 C{}\n", numberText(rounded));
        }
        lastAngle = rounded;
        angleWritten = true;
    }

    void liftToStart()
    {
        if (!differsOnGrid(state.currentZ, param.startZ))
            return;
        appendRapidZ(out, gridValue(param.startZ));
        state.currentZ = param.startZ;
    }

    void writeRapid(const glm::vec3& p, bool moves)
    {
        if (!moves) {
            if (!(p.z > state.lastZ))
                return;
            if (differsOnGrid(p.z, state.currentZ)) {
                appendRapidZ(out, gridValue(p.z));
                state.currentZ = p.z;
            }
            rememberPoint(state, p.x, p.y, p.z);
            return;
        }
        if (isFloorLink(state, param, p)) {
            writeFloorLink(state, param, p, out);
            return;
        }
        liftToStart();
        const bool newX = differsOnGrid(p.x, state.lastX);
        const bool newY = differsOnGrid(p.y, state.lastY);
        if (newX || newY) {
            std::string line = "G0";
            if (newX)
                line += " X" + numberText(gridValue(p.x));
            if (newY)
                line += " Y" + numberText(gridValue(p.y));
            out += line + "\n";
        }
        rememberPoint(state, p.x, p.y, p.z);
        state.lastFeed = 0.0f;
        noteEntryReturn(state, p);
    }

    GCodeGenerator& state;
    const ContourParam& param;
    std::string& out;
    double lastAngle = 0.0;
    bool angleWritten = false;
};

} // namespace

std::string writeKnifePath(GCodeGenerator& state, const GCodeGeometry* geometry,
                           const ContourParam& param, bool lastPath)
{
    const bool laser = param.toolType == -1;
    const ToolpathVertices vertices = readReliefVertices(geometry, !laser, !laser);
    requireFiniteSettings(param);
    if (!laser)
        requireFiniteValues(geometry->vertexValues, vertices.size(), "knife angle");
    std::string out;
    if (laser) {
        writeReliefLaserPath(state, vertices, param, true, out);
        return out;
    }
    KnifeWriter writer(state, param, out);
    writer.writeOpening();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        writer.writeVertex(vertices, geometry->vertexValues[i], i);
    writeReliefClosing(state, param, lastPath, out);
    return out;
}

} // namespace gcode
