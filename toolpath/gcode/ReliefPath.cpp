/*
 * Turns relief vertex lists into G-code text, as a laser path when toolType is -1 and as a milling
 * path otherwise. Both entry points read the vertices and check the settings, then write an
 * opening, the shared vertex loop and a closing, in that order. The loop decides each line by
 * comparing a vertex with the position and heights held in the generator state, which the helpers
 * update as they write.
 */
#include "toolpath/gcode/ReliefPath.h"

#include "scene/GCodeGeometry.h"
#include "toolpath/gcode/FiniteInput.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/ReliefSteps.h"
#include "toolpath/gcode/WriterLines.h"

namespace gcode {

namespace {

// The vertices of a relief toolpath after its opening. With
// `roughingRapids`, a sloped move that stays more than one step down above
// the entry height is a rapid: nothing is cut there in a roughing pass.
void writeReliefVertices(GCodeGenerator& state, const ToolpathVertices& vertices,
                         const ContourParam& param, bool roughingRapids, std::string& out)
{
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& p = vertices.at(i);
        if (i == 0) {
            writeReliefEntry(state, param, p, !vertices.isRapid(i), out);
            continue;
        }
        // Exact comparison with the last recorded point, not the previous vertex: a rapid vertex
        // that neither moves in the plane nor rises writes nothing and records nothing.
        const bool moves = p.x != state.lastX || p.y != state.lastY;
        if (!vertices.isRapid(i)) {
            if (vertices.startsRun(i)) {
                appendRapidZ(out, gridValue(param.startZ));
                state.currentZ = param.startZ;
            }
            if (!moves) {
                writeReliefPlunge(state, param, p, out);
            } else {
                // Both heights must match. With startZ 2, a rapid to a vertex at Z -1 leaves lastZ
                // at -1 but currentZ at 2, so the next vertex at -1 is not level.
                const bool level = p.z == state.lastZ && p.z == state.currentZ;
                // With entryReturnZ -3 and stepDown 2 the limit is -1: a roughing move to Z -0.5
                // is a rapid, one to exactly -1 is not.
                const bool rapid =
                    roughingRapids && !level && p.z > state.entryReturnZ + param.stepDown;
                writeReliefMove(state, param, p, rapid, out);
            }
            continue;
        }
        if (moves) {
            if (isFloorLink(state, param, p)) {
                writeFloorLink(state, param, p, out);
                continue;
            }
            // The lift must precede the plane rapid, or the tool would cross the work at cutting
            // depth.
            appendRapidZ(out, gridValue(param.startZ));
            state.currentZ = param.startZ;
            out += rapidXYLine(gridValue(p.x), gridValue(p.y));
            rememberPoint(state, p.x, p.y, p.z);
            state.lastFeed = 0.0f;
            noteEntryReturn(state, p);
        } else if (p.z > state.lastZ) {
            // The rise is written; the height in force stays as it was, so
            // the next cut states its Z again.
            appendRapidZ(out, gridValueDouble(p.z));
            rememberPoint(state, p.x, p.y, p.z);
        }
    }
}

} // namespace

std::string writeReliefPath(GCodeGenerator& state, const GCodeGeometry* geometry,
                            const ContourParam& param, bool lastPath)
{
    const bool laser = param.toolType == -1;
    const ToolpathVertices vertices = readReliefVertices(geometry, !laser, false);
    // Checked before anything is written, so a refused setting leaves no half-written path.
    requireFiniteSettings(param);
    std::string out;
    if (laser) {
        writeReliefLaserPath(state, vertices, param, true, out);
        return out;
    }
    writeMillingOpening(state, param, out);
    writeReliefVertices(state, vertices, param, false, out);
    writeReliefClosing(state, param, lastPath, out);
    return out;
}

std::string writeRotaryVReliefPath(GCodeGenerator& state, const GCodeGeometry* geometry,
                                   const ContourParam& param, bool lastPath)
{
    const bool laser = param.toolType == -1;
    const ToolpathVertices vertices = readReliefVertices(geometry, !laser, false);
    requireFiniteSettings(param);
    // Only the milling opening uses the angle; the laser branch never receives it.
    if (!laser)
        requireFinite(geometry->rotary.rotaryAngle, "rotary angle");
    std::string out;
    if (laser) {
        writeReliefLaserPath(state, vertices, param, false, out);
        return out;
    }
    writeRotaryVOpening(state, param, geometry->rotary.rotaryAngle, out);
    // Only a roughing pass may turn high sloped moves into rapids; finishing feeds them all.
    writeReliefVertices(state, vertices, param, !param.finishing, out);
    writeReliefClosing(state, param, lastPath, out);
    return out;
}

} // namespace gcode
