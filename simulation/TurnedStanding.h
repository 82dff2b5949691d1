#pragma once
// The material a replayed job leaves on a bar beyond the part where one
// of its cutters would reach radially, gathered into regions of touching
// cells (round the axis too), each with the card that should have cut it
// and why none did.

#include "simulation/RotaryReplay.h"
#include "simulation/StandingRegions.h"

#include <glm/vec3.hpp>

#include <vector>

namespace verdict {

// `bar` is the bar's radius on the grid before any cut; `part` the part's
// triangles (three corners each), which size the cutter a corner needs;
// `allowance` the smallest the job's operations leave. Only rays that meet the part are
// judged: what stands beyond its ends holds it in the bar, and is kept as
// the bar for the cutters' reach (none is asked to cut a part's end free).
std::vector<Region> turnedStandingRegions(const RotaryGrids& grids, const std::vector<double>& bar,
                                          const std::vector<glm::dvec3>& part,
                                          const std::vector<JobCutter>& cutters, double allowance,
                                          double tolerance);

} // namespace verdict
