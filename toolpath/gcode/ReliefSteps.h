#pragma once
// The steps the relief, rotary V-relief and knife writers share. Every
// coordinate is written on the 0.01 grid; a word is written only when its
// value differs exactly from the one in force.

#include "toolpath/engine/ContourParam.h"
#include "toolpath/gcode/MillingPath.h"

#include <glm/vec3.hpp>

#include <string>

class GCodeGenerator;
class GCodeGeometry;

namespace gcode {

// Reads the lists of a relief or knife toolpath: the colours always, the
// retract marks with `needMarks`, the knife angles with `needAngles`.
// Throws std::invalid_argument naming the list that is shorter than the
// positions.
ToolpathVertices readReliefVertices(const GCodeGeometry* geometry, bool needMarks, bool needAngles);

// Vertex 0: the rapid over it, the spindle and safe height unless the start
// position was written, the start height, and for a cutting vertex the
// plunge, which also records the entry point and height. The vertex's own
// height is recorded as the last point even when the tool stays higher.
void writeReliefEntry(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                      bool cutting, std::string& out);
// A cutting vertex over the last point: a plunge or rise in place, with the
// fast approach from far above.
void writeReliefPlunge(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                       std::string& out);
// A cutting vertex away from the last point: "G1" with the changed plane
// axes, Z unless the move is level, F unless the feed is in force. With
// `rapid` the same words as "G0" without F (a sloped move only); a rapid
// leaves the feed in force as it was.
void writeReliefMove(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                     bool rapid, std::string& out);
// A rapid vertex on the floor (the last height, which is the tab height
// below the end depth) is linked by a cut instead of a lift.
bool isFloorLink(const GCodeGenerator& state, const ContourParam& param, const glm::vec3& p);
void writeFloorLink(GCodeGenerator& state, const ContourParam& param, const glm::vec3& p,
                    std::string& out);
// A rapid away from the last point arriving back over the entry point
// renews the entry height.
void noteEntryReturn(GCodeGenerator& state, const glm::vec3& p);
// The opening of a rotary V-relief milling toolpath: tool handling, then
// the A axis turned to `angle` ("G1 A<angle> ") before the start position,
// or with `rotaryStartMove` after it (after the safe height when there is no
// start position).
void writeRotaryVOpening(GCodeGenerator& state, const ContourParam& param, double angle,
                         std::string& out);
// The lift to the safe height after the job's last toolpath, to the start
// height otherwise, and coolant off.
void writeReliefClosing(GCodeGenerator& state, const ContourParam& param, bool lastPath,
                        std::string& out);
// The laser branch of these writers (toolType -1): laser mode on, with
// `rotaryPosition` the rotary preamble, power and feed restated after
// every travel, and the laser off at the end.
void writeReliefLaserPath(GCodeGenerator& state, const ToolpathVertices& vertices,
                          const ContourParam& param, bool rotaryPosition, std::string& out);

} // namespace gcode
