#pragma once
// The three ways a program names a cutter: a header TOOL line, a tool-table
// comment and the laser section's pseudo-tool.
#include "cutsim/CNC.h"
#include "cutsim/ProgramCodes.h"

#include <cstdint>
#include <string>

namespace cutsim {

// A ";@KSW|TOOL|..." line with its profile built. A "number" that is not an
// integer throws the line's number error.
CNCToolInfo parseHeaderTool(const std::string& line, std::uint64_t lineNumber);

// True and `tool` filled (profile built) when the raw line is a tool-table
// comment such as "(T1 D=6 FL=20 flat end mill)"; false otherwise.
bool parseToolTableLine(const std::string& raw, CNCToolInfo& tool, std::uint64_t lineNumber);

// Adds the laser pseudo-tool 321 unless the program has a tool of that number.
void ensureLaserTool(CNC& program);

} // namespace cutsim
