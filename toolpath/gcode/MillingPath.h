#pragma once
// The plain writer of milling, drilling, thread-milling and laser-vector
// toolpaths, and the opening and closing lines every milling writer shares.

#include "toolpath/engine/ContourParam.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class GCodeGenerator;
class GCodeGeometry;

namespace gcode {

// The vertex lists of one toolpath, checked against each other.
struct ToolpathVertices
{
    const std::vector<glm::vec3>* positions = nullptr;
    const std::vector<glm::vec3>* colours = nullptr;
    const std::vector<int32_t>* runStarts = nullptr;

    std::size_t size() const { return positions->size(); }
    const glm::vec3& at(std::size_t i) const { return (*positions)[i]; }
    // Colour exactly (1, 0, 0).
    bool isRapid(std::size_t i) const;
    bool startsRun(std::size_t i) const { return (*runStarts)[i] == 1; }
};

// Reads the lists of a toolpath geometry. Throws std::invalid_argument for a
// null geometry, when the colour list (or, with `needRunStarts`, the
// run-start list) holds fewer entries than the positions, and for a position
// that is not finite (naming its move).
ToolpathVertices readVertices(const GCodeGeometry* geometry, bool needRunStarts);

// Whole text of getGCode.
std::string writePlainPath(GCodeGenerator& state, const GCodeGeometry* geometry,
                           const ContourParam& param, bool lastPath);

// Records the last toolpath point.
void rememberPoint(GCodeGenerator& state, float x, float y, float z);
// "S<speed> M3" unless that speed is in force.
void writeSpindleIfChanged(GCodeGenerator& state, const ContourParam& param, std::string& out);
// Laser off when coming from laser work, the tool change when the tool is
// not in the spindle, and coolant.
void writeToolHandling(GCodeGenerator& state, const ContourParam& param, std::string& out);
// The lift to the safe height (unless the tool stands there or higher),
// the rapid to the start position and the spindle (with `withSpindle`).
void writeStartPosition(GCodeGenerator& state, const ContourParam& param, bool withSpindle,
                        std::string& out);
// Before a toolpath's first move across the work (a rapid in the plane or a
// turn of the A axis): the rapid up to the safe height, unless the tool is
// known to stand there or higher. The lift always comes before the travel,
// never after it.
void liftBeforeTravel(GCodeGenerator& state, const ContourParam& param, std::string& out);
// The toolpath goes down from the height it travelled at: that height no
// longer holds for the next toolpath.
void leaveClearance(GCodeGenerator& state);
// Tool handling, rotary position and, when enabled, the start position.
void writeMillingOpening(GCodeGenerator& state, const ContourParam& param, std::string& out);
// The retract to the safe height and coolant off.
void writeMillingClosing(GCodeGenerator& state, const ContourParam& param, bool lastPath,
                         std::string& out);
// Vertex 0 of the general and the drill toolpath: the lift to the safe
// height (unless the tool stands there or higher), the rapid over the vertex
// (unless `withRapid` is false), the spindle unless the start position
// started it, the start height, and with `plunge` the feed down.
void writeEntry(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p, bool plunge,
                std::string& out, bool withRapid = true);
// The plane words of the axes that differ from the last point: "X1 Y2",
// "X1" or "Y2".
std::string changedPlaneAxes(const GCodeGenerator& state, const glm::vec3& p);
// How a later run is entered: the retract to the start height, the rapid over
// p (both plane axes, or with `changedAxesOnly` those that change), and the
// way down to p's height: a plunge, or with `rapidDown` a rapid. Records p.
void writeRapidAndPlunge(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                         bool changedAxesOnly, bool rapidDown, std::string& out);
// A plunge to z, with a fast approach at F1000 when more than two step downs
// lie above it.
void writePlunge(GCodeGenerator& state, const ContourParam& param, float z, std::string& out);
// "G0 Z<safe + 2>" and "G92.4 A<angle> R0" when the toolpath has a rotary
// position.
void writeRotaryPosition(GCodeGenerator& state, const ContourParam& param, std::string& out);
// "M321", "G0 Z0", "M3" unless the machine is in laser mode already, then
// the rotary position; the machine is in laser mode afterwards.
void writeLaserOpening(GCodeGenerator& state, const ContourParam& param, std::string& out);
// The laser-vector toolpath (toolType -1).
void writeLaserVectorPath(GCodeGenerator& state, const ToolpathVertices& vertices,
                          const ContourParam& param, std::string& out);

} // namespace gcode
