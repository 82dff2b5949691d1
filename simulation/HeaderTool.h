#pragma once
// A tool line of the job header ("@KSW|TOOL|...") read into a MillingTool.

#include "simulation/ParsedProgram.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tridexel {

// The tool and its number, or nothing when its radius or flute length is not
// positive (such a line is dropped). A number that is no whole tool number
// throws cutsim::ProgramRefusal for `lineNumber` (cutsim::headerToolNumber);
// a tapered tool whose shape is unusable throws the std::invalid_argument of
// ValidateToolGeometry.
std::optional<std::pair<std::int32_t, MillingTool>> readHeaderTool(const std::string& line,
                                                                   std::uint64_t lineNumber);

// A number rounded half away from zero and held inside int32.
std::int32_t roundToInt32(double value);

} // namespace tridexel
