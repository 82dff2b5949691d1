#pragma once
// The tool line every four-axis stage program carries in its header: the
// cutter's type name, diameters, lengths, corner radius and taper in the
// ";@KSW|TOOL|" form the simulation reads back.

#include "geometry/ToolGeometry.h"

#include <string>
#include <string_view>

namespace FourAxis {

// The whole line with its line end: tool number 1, the given id and name,
// the shank as handle and body diameter, length as stick, shoulder and
// flute length, the ball kinds' corner radius (half the tip) and the
// included and half taper angles, all with three decimals.
std::string FourAxisToolLine(std::string_view id, std::string_view name, const ToolGeometry& tool,
                             double length);

} // namespace FourAxis
