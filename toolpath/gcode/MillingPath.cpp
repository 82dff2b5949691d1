/*
 * Writes a toolpath's coloured vertices as G-code. writePlainPath checks the input, hands laser
 * work to the vector writer, and otherwise puts a drill, thread or general walk between a milling
 * opening and closing. The generator state carries over between toolpaths: lastX, lastY and lastZ
 * hold the vertex last taken, currentZ the height the writers reckon with, clearedZ the lift that
 * travel may rely on. Lines and words are left out by comparing with it, so text and state must
 * change together.
 */
#include "toolpath/gcode/MillingPath.h"

#include "scene/GCodeGeometry.h"
#include "toolpath/gcode/FiniteInput.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/WriterLines.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

namespace gcode {

void rememberPoint(GCodeGenerator& state, float x, float y, float z)
{
    state.lastX = x;
    state.lastY = y;
    state.lastZ = z;
}

// A tool change zeroes lastSpindle, which makes an unchanged speed be written again for the new
// tool.
void writeSpindleIfChanged(GCodeGenerator& state, const ContourParam& param, std::string& out)
{
    if (state.lastSpindle != param.spindleSpeed) {
        out += spindleLine(param.spindleSpeed);
        state.lastSpindle = param.spindleSpeed;
    }
}

namespace {

bool planeDiffers(const GCodeGenerator& state, const glm::vec3& p)
{
    return p.x != state.lastX || p.y != state.lastY;
}

std::string rapidPlaneLine(const glm::vec3& p)
{
    return rapidXYLine(gridValue(p.x), gridValue(p.y));
}

std::string feedZLine(float z, float feed)
{
    return fmt::format("G1 Z{} F{}\n", numberText(gridValue(z)), floatText(feed));
}

std::string feedXYZLine(const glm::vec3& p, float feed)
{
    return fmt::format("G1 X{} Y{} Z{} F{}\n", numberText(gridValue(p.x)),
                       numberText(gridValue(p.y)), numberText(gridValue(p.z)), floatText(feed));
}

void retractToStart(GCodeGenerator& state, const ContourParam& param, std::string& out)
{
    appendRapidZ(out, gridValue(param.startZ));
    state.currentZ = param.startZ;
}

// A cutting vertex after the first, shared by the general and thread paths.
void writeCuttingVertex(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                        std::string& out)
{
    // Both heights must agree, since a retract moves currentZ alone and a general or thread rapid
    // straight up moves lastZ alone. With startZ 2 and cuts at -1, the first cut after a retract
    // finds lastZ -1 but currentZ 2, and so gets a line with Z.
    const bool atHeight = p.z == state.lastZ && p.z == state.currentZ;
    if (planeDiffers(state, p)) {
        if (atHeight) {
            if (state.lastFeed != param.feedRate) {
                out += fmt::format("G1 X{} Y{} F{}\n", numberText(gridValue(p.x)),
                                   numberText(gridValue(p.y)), floatText(param.feedRate));
                state.lastFeed = param.feedRate;
            } else {
                // The commonest line of a program, put together in place.
                out += "G1 X";
                out += numberText(gridValue(p.x));
                out += " Y";
                out += numberText(gridValue(p.y));
                out += '\n';
            }
        } else {
            out += feedXYZLine(p, param.plungeFeedRate);
            state.currentZ = p.z;
            state.lastFeed = param.plungeFeedRate;
        }
    } else if (!atHeight) {
        writePlunge(state, param, p.z, out);
    }
    rememberPoint(state, p.x, p.y, p.z);
}

} // namespace

// Clearance carries over between toolpaths: after a closing at 10, a path on the same tool with
// safeZ 5 writes no lift, while one with safeZ 15 does.
void liftBeforeTravel(GCodeGenerator& state, const ContourParam& param, std::string& out)
{
    // NaN (nobody knows where the tool stands) compares false: lift.
    if (state.clearedZ >= param.safeZ)
        return;
    appendRapidZ(out, gridValue(param.safeZ));
    state.currentZ = param.safeZ;
    state.clearedZ = param.safeZ;
}

// Has to be called once the tool leaves its clearance or its height becomes unknown; otherwise the
// next liftBeforeTravel could skip its lift and the tool would cross too low.
void leaveClearance(GCodeGenerator& state)
{
    state.clearedZ = std::numeric_limits<float>::quiet_NaN();
}

namespace {

// The opening has just gone to the start position: a rapid that would print
// the same plane words again is no move.
bool overStartPosition(const ContourParam& param, const glm::vec3& p)
{
    return param.enableStartPosition &&
           rapidPlaneLine(p) == rapidXYLine(gridValue(param.startX), gridValue(param.startY));
}

} // namespace

// Lifts, crosses to the first vertex, starts the spindle and goes down to startZ, then feeds to
// the vertex height if plunge is set. Without plunge the tool waits at startZ and lastZ says so.
// With withRapid false the move across is left to the caller.
void writeEntry(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p, bool plunge,
                std::string& out, bool withRapid)
{
    // Up first, then across: the tool may stand at the last toolpath's
    // retract height, below this one's clearance.
    liftBeforeTravel(state, param, out);
    if (withRapid && !overStartPosition(param, p))
        out += rapidPlaneLine(p);
    if (!param.enableStartPosition)
        writeSpindleIfChanged(state, param, out);
    state.currentZ = param.safeZ;
    // Retract and clearance heights that are written alike are one line.
    retractToStart(state, param, out);
    leaveClearance(state);
    if (plunge) {
        if (param.startZ != p.z) {
            out += feedZLine(p.z, param.plungeFeedRate);
            state.currentZ = p.z;
        }
        rememberPoint(state, p.x, p.y, p.z);
    } else {
        rememberPoint(state, p.x, p.y, param.startZ);
    }
    // The descent may have left the plunge feed in force, so zero makes the next level cut name
    // its own.
    state.lastFeed = 0.0f;
}

namespace {

void writeGeneralPath(GCodeGenerator& state, const ToolpathVertices& vertices,
                      const ContourParam& param, std::string& out)
{
    writeEntry(state, param, vertices.at(0), !vertices.isRapid(0), out);
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const glm::vec3& p = vertices.at(i);
        if (!vertices.isRapid(i)) {
            // The tool comes up before crossing to a new run. The retract also changes currentZ,
            // so writeCuttingVertex sees a height change and goes down again, unless startZ is the
            // cutting height itself.
            if (vertices.startsRun(i))
                retractToStart(state, param, out);
            writeCuttingVertex(state, param, p, out);
            continue;
        }
        if (planeDiffers(state, p)) {
            // Together the height tests mean strictly higher. From lastZ -1, a rapid to Z 2
            // becomes one slanted feed, while one to -1 or -3, or one that starts a run, retracts
            // and crosses at startZ.
            if (p.z != state.lastZ && !vertices.startsRun(i) && p.z >= state.lastZ) {
                // A rising rapid is written as a feed move.
                out += feedXYZLine(p, param.feedRate);
                state.currentZ = p.z;
                state.lastFeed = param.feedRate;
            } else {
                retractToStart(state, param, out);
                out += rapidPlaneLine(p);
                state.lastFeed = 0.0f;
            }
            rememberPoint(state, p.x, p.y, p.z);
        } else if (p.z > state.lastZ) {
            // A rapid straight down is neither written nor remembered; the next cutting vertex
            // makes the descent as a feed.
            appendRapidZ(out, gridValueDouble(p.z));
            rememberPoint(state, p.x, p.y, p.z);
        }
    }
}

// With a start position the entry visits vertex 0 at the safe height, then vertex 2, and the walk
// goes on from vertex 3, leaving vertex 1 unwritten; writePlainPath has made sure that vertex 2
// exists. Without one it enters at vertex 0 and goes on from vertex 1.
void writeThreadPath(GCodeGenerator& state, const ToolpathVertices& vertices,
                     const ContourParam& param, std::string& out)
{
    glm::vec3 p = vertices.at(0);
    liftBeforeTravel(state, param, out);
    if (!overStartPosition(param, p))
        out += rapidPlaneLine(p);
    writeSpindleIfChanged(state, param, out);
    std::size_t next = 1;
    if (param.enableStartPosition) {
        // The opening left the tool at the safe height over the start.
        if (state.currentZ != param.safeZ)
            appendRapidZ(out, gridValue(param.safeZ));
        rememberPoint(state, p.x, p.y, param.safeZ);
        state.currentZ = param.safeZ;
        // The second vertex is where the thread's lead-in starts.
        p = vertices.at(2);
        out += rapidPlaneLine(p);
        next = 3;
    }
    appendRapidZ(out, gridValue(param.startZ));
    leaveClearance(state);
    rememberPoint(state, p.x, p.y, param.startZ);
    state.currentZ = param.startZ;
    state.lastFeed = 0.0f;
    if (p.z < param.startZ) {
        out += feedZLine(p.z, param.plungeFeedRate);
        state.currentZ = p.z;
        rememberPoint(state, p.x, p.y, p.z);
    }
    for (std::size_t i = next; i < vertices.size(); ++i) {
        p = vertices.at(i);
        if (!vertices.isRapid(i)) {
            writeCuttingVertex(state, param, p, out);
            continue;
        }
        // Run starts play no part here. An equal height crosses by a rapid without the retract
        // that writeGeneralPath would make.
        if (planeDiffers(state, p)) {
            if (p.z < state.lastZ) {
                retractToStart(state, param, out);
                out += rapidPlaneLine(p);
                state.lastFeed = 0.0f;
            } else if (p.z > state.lastZ) {
                out += feedXYZLine(p, param.feedRate);
                state.currentZ = p.z;
                state.lastFeed = param.feedRate;
            } else {
                out += rapidPlaneLine(p);
                state.lastFeed = 0.0f;
            }
            rememberPoint(state, p.x, p.y, p.z);
        } else if (p.z > state.lastZ) {
            appendRapidZ(out, gridValueDouble(p.z));
            rememberPoint(state, p.x, p.y, p.z);
        }
    }
}

// A new plane position is a new hole: retract, cross, go down. At the same position the tool moves
// in Z alone, as in pecking. The entry plunges whatever the first vertex's colour.
void writeDrillPath(GCodeGenerator& state, const ToolpathVertices& vertices,
                    const ContourParam& param, std::string& out)
{
    writeEntry(state, param, vertices.at(0), true, out);
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const glm::vec3& p = vertices.at(i);
        const bool rapid = vertices.isRapid(i);
        if (planeDiffers(state, p)) {
            writeRapidAndPlunge(state, param, p, false, rapid, out);
            state.lastFeed = 0.0f;
        } else if (state.currentZ != p.z) {
            if (rapid) {
                appendRapidZ(out, gridValue(p.z));
                state.currentZ = p.z;
                rememberPoint(state, p.x, p.y, p.z);
                state.lastFeed = 0.0f;
            } else {
                writePlunge(state, param, p.z, out);
            }
        }
    }
}

} // namespace

// Pure red, compared exactly, marks a rapid; any other colour is a cut.
bool ToolpathVertices::isRapid(std::size_t i) const
{
    const glm::vec3& c = (*colours)[i];
    return c.x == 1.0f && c.y == 0.0f && c.z == 0.0f;
}

// The result points into the geometry, which must therefore outlive it and stay unchanged.
ToolpathVertices readVertices(const GCodeGeometry* geometry, bool needRunStarts)
{
    if (geometry == nullptr)
        throw std::invalid_argument("The toolpath has no geometry to write.");
    ToolpathVertices vertices;
    vertices.positions = &geometry->position.data.elements();
    vertices.colours = &geometry->color.data.elements();
    vertices.runStarts = &geometry->vertexCodes;
    const std::size_t count = vertices.positions->size();
    if (vertices.colours->size() < count)
        throw std::invalid_argument(
            fmt::format("The toolpath's colour list holds {} entries for {} positions.",
                        vertices.colours->size(), count));
    // writePlainPath asks for run starts just for the general walk, so other paths pass without
    // that list.
    if (needRunStarts && vertices.runStarts->size() < count)
        throw std::invalid_argument(
            fmt::format("The toolpath's run-start list holds {} entries for {} positions.",
                        vertices.runStarts->size(), count));
    requireFinitePositions(*vertices.positions);
    return vertices;
}

// Compares with the point last remembered, so it must run before rememberPoint. When neither axis
// differs it still gives Y, so the caller's G0 has a word.
std::string changedPlaneAxes(const GCodeGenerator& state, const glm::vec3& p)
{
    const std::string x = numberText(gridValue(p.x));
    const std::string y = numberText(gridValue(p.y));
    if (p.x != state.lastX && p.y != state.lastY)
        return fmt::format("X{} Y{}", x, y);
    if (p.x != state.lastX)
        return fmt::format("X{}", x);
    return fmt::format("Y{}", y);
}

// Retracting first makes the crossing run at startZ, and the height test then compares startZ with
// p.z. On a rapid descent lastFeed is left to the caller.
void writeRapidAndPlunge(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                         bool changedAxesOnly, bool rapidDown, std::string& out)
{
    retractToStart(state, param, out);
    out += changedAxesOnly ? fmt::format("G0 {}\n", changedPlaneAxes(state, p)) : rapidPlaneLine(p);
    if (state.currentZ != p.z) {
        if (rapidDown) {
            appendRapidZ(out, gridValue(p.z));
            state.currentZ = p.z;
        } else {
            writePlunge(state, param, p.z, out);
        }
    }
    rememberPoint(state, p.x, p.y, p.z);
}

// An angle of -1 or below, or NaN, writes nothing. The lift is noted in clearedZ, so with safeZ 10
// the following liftBeforeTravel finds 12 and adds no line.
void writeRotaryPosition(GCodeGenerator& state, const ContourParam& param, std::string& out)
{
    if (!(param.pathAngle > -1.0))
        return;
    appendRapidZ(out, gridValue(param.safeZ + 2.0f));
    state.clearedZ = param.safeZ + 2.0f;
    out += fmt::format("G92.4 A{} R0\n", numberText(gridAngle(param.pathAngle)));
}

void writeToolHandling(GCodeGenerator& state, const ContourParam& param, std::string& out)
{
    if (state.laserMode) {
        out += "M5\nM322\n";
        state.laserMode = false;
        // The beam worked at its focus height, not at a clearance.
        leaveClearance(state);
    }
    if (state.lastToolNumber != param.toolNumber) {
        // -1 stands for no tool called so far, with no spindle to stop.
        if (state.lastToolNumber != -1)
            out += "M5\n";
        out += "\n";
        out += toolCommentLine(param.toolNumber, param.toolName);
        out += "\n";
        out += toolChangeLine(param.toolNumber);
        state.lastToolNumber = param.toolNumber;
        state.lastSpindle = 0.0f;
        // The tool stands wherever the change left it.
        leaveClearance(state);
    }
    if (param.coolant)
        out += "M7\n";
}

void writeStartPosition(GCodeGenerator& state, const ContourParam& param, bool withSpindle,
                        std::string& out)
{
    liftBeforeTravel(state, param, out);
    out += rapidXYLine(gridValue(param.startX), gridValue(param.startY));
    if (withSpindle)
        writeSpindleIfChanged(state, param, out);
    rememberPoint(state, param.startX, param.startY, param.safeZ);
    state.currentZ = param.safeZ;
}

// The order matters: a tool change forgets the clearance and the rotary lift sets it again, so the
// start position can follow without another lift.
void writeMillingOpening(GCodeGenerator& state, const ContourParam& param, std::string& out)
{
    writeToolHandling(state, param, out);
    writeRotaryPosition(state, param, out);
    if (param.enableStartPosition)
        writeStartPosition(state, param, true, out);
}

void writeMillingClosing(GCodeGenerator& state, const ContourParam& param, bool lastPath,
                         std::string& out)
{
    appendRapidZ(out, gridValueDouble(param.safeZ));
    // Between toolpaths currentZ takes startZ although the line went to safeZ; clearedZ holds the
    // height written, and the next travel is judged by that.
    state.currentZ = lastPath ? param.safeZ : param.startZ;
    state.clearedZ = param.safeZ;
    if (param.coolant)
        out += "M9\n";
}

// Splits a long descent: F1000 down to two stepDown lengths above z, then the plunge feed. From 5
// to -3 with stepDown 1, 8 exceeds 2, so Z-1 at F1000 comes before Z-3; from -2 to -3 there is
// just the slow line. The caller must remember the point.
void writePlunge(GCodeGenerator& state, const ContourParam& param, float z, std::string& out)
{
    const float approach = 2.0f * param.stepDown;
    if (state.currentZ - z > approach)
        out += fmt::format("G1 Z{} F1000\n", numberText(gridValue(z + approach)));
    out += feedZLine(z, param.plungeFeedRate);
    state.currentZ = z;
    state.lastFeed = 0.0f;
}

// The checks come before the first change to state, so a toolpath they refuse leaves it as it was.
// Laser wins over drill, and drill over thread, when several are set. A milling path without
// vertices still gets its opening and closing.
std::string writePlainPath(GCodeGenerator& state, const GCodeGeometry* geometry,
                           const ContourParam& param, bool lastPath)
{
    const bool laser = param.toolType == -1;
    const bool general = !laser && !param.isDrill && !param.isThread;
    const ToolpathVertices vertices = readVertices(geometry, general);
    requireFiniteSettings(param);
    // writeThreadPath reads vertex 2 in this case, so one or two vertices are too few; an empty
    // path passes because its walk is skipped.
    if (!laser && !param.isDrill && param.isThread && param.enableStartPosition &&
        vertices.size() > 0 && vertices.size() < 3)
        throw std::invalid_argument(
            "A thread toolpath entered from its start position needs at least three vertices.");

    std::string out;
    if (laser) {
        writeLaserVectorPath(state, vertices, param, out);
        return out;
    }
    writeMillingOpening(state, param, out);
    if (vertices.size() > 0) {
        if (param.isDrill)
            writeDrillPath(state, vertices, param, out);
        else if (param.isThread)
            writeThreadPath(state, vertices, param, out);
        else
            writeGeneralPath(state, vertices, param, out);
    }
    writeMillingClosing(state, param, lastPath, out);
    return out;
}

} // namespace gcode
