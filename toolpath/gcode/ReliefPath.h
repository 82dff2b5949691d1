#pragma once
// The writers of relief, rotary V-relief and tangential knife toolpaths.
// They read the same vertex lists as the plain writer, plus the retract
// marks (vertexCodes: 1 lifts to the start height before the vertex), and
// for the knife one C-axis angle per vertex (vertexValues).

#include "toolpath/engine/ContourParam.h"

#include <string>

class GCodeGenerator;
class GCodeGeometry;

namespace gcode {

// Whole text of getGCodeRelief.
std::string writeReliefPath(GCodeGenerator& state, const GCodeGeometry* geometry,
                            const ContourParam& param, bool lastPath);
// Whole text of getGCodeRotationVRelief.
std::string writeRotaryVReliefPath(GCodeGenerator& state, const GCodeGeometry* geometry,
                                   const ContourParam& param, bool lastPath);
// Whole text of getGCodeTangentialCut.
std::string writeKnifePath(GCodeGenerator& state, const GCodeGeometry* geometry,
                           const ContourParam& param, bool lastPath);

} // namespace gcode
