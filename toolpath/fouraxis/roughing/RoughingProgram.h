#pragma once
// The text of a four-axis program from a roughing plan's poses of one kind:
// the header the job pipeline reads back, then modal G0/G1 blocks with X, Y,
// Z and A. In simultaneous mode planning points are turned about the A axis
// (machine +X) and turning moves are split into blocks of at most 2 degrees
// and 0.01 mm off the straight line; in workpiece mode planning coordinates
// are written as they are, one block per pose. Numbers never follow the
// locale.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarsePlanningResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CoarsePath4d {

// The poses of kind in order; roughing poses are thinned while they are
// gathered: a cutting pose on the straight line between its neighbours at
// one angle and radius layer is dropped unless it ends an endpoint
// connection. merged receives the number dropped.
std::vector<const ToolPose*> SelectProgramPoses(const RoughingPlanningResult& result,
                                                ToolpathKind kind, std::uint64_t& merged);

// The header through the "; Modal output" line.
std::string RoughingProgramHeader(const RoughingPlanningResult& result,
                                  const RoughingPlannerParameters& parameters, ToolpathKind kind,
                                  bool simultaneous, std::uint64_t merged);

// The motion lines of poses (not empty), without the closing M30. Throws
// std::runtime_error "Roughing program has a non-finite coordinate" and,
// on the first cutting block, "Roughing feed must be a finite positive
// number". Cuts marked Plunge run at plungeFeedRate where it is positive,
// the cut after them at feedRate again.
std::string RoughingProgramMotion(const std::vector<const ToolPose*>& poses, ToolpathKind kind,
                                  bool simultaneous, float feedRate, float plungeFeedRate = 0.0f);

} // namespace CoarsePath4d
