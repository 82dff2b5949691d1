#pragma once
// The middle tool's stage program from its connected path. In the
// simultaneous form the tool stays on the planning path while A turns the
// workpiece about +X (shank along +Z); moves that turn the tool are cut into
// blocks of at most 2 degrees and the workpiece-line tolerance. The other
// form writes planning coordinates with A as the tool direction angle.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/middle/Stage4ConnectedSegment.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace Path4d {

// Returns the number of move blocks. Every check runs before the file is
// touched; the program then replaces the file whole (a failed write leaves
// the old file). Throws std::invalid_argument for the tool, the feed and a
// short transfer in the non-simultaneous form, std::runtime_error for an
// empty, non-finite or discontinuous path and for write failures.
std::size_t WriteMiddleProgram(const std::vector<Stage4ConnectedSegment>& segments,
                               const std::filesystem::path& output, const ToolGeometry& tool,
                               double feed, bool simultaneous);

} // namespace Path4d
