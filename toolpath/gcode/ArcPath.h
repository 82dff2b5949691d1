#pragma once
// The milling and laser-vector writer that writes fitted arcs as G2/G3.

#include "toolpath/engine/ContourParam.h"

#include <string>

class GCodeGenerator;
class GCodeGeometry;

namespace gcode {

// Whole text of getGCodeToArc.
std::string writeArcPath(GCodeGenerator& state, const GCodeGeometry* geometry,
                         const ContourParam& param, bool lastPath);

} // namespace gcode
