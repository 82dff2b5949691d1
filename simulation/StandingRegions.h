#pragma once
// The material a replayed job leaves above the part where one of its
// cutters would reach, gathered into regions of touching cells, each with
// the card that should have cut it and why none did.

#include "simulation/CutterProfile.h"
#include "simulation/HeightReplay.h"
#include "simulation/JobVerdict.h"

#include <cstddef>
#include <vector>

namespace verdict {

struct JobCutter
{
    CutterProfile profile;
    std::size_t lastOperation = 0; // the last operation that cuts with it
    // What the least-leaving of its operations leaves at most, 0 or more.
    double allowance = 0.0;
    std::vector<std::size_t> operations; // every operation cutting with it, in order
};

struct StandingRule
{
    double allowance = 0.0; // the smallest the job's operations leave
    double tolerance = kTolerance;
    double stockTop = 0.0;
    double floor = 0.0; // the part's foot: no tool is asked to go lower
    double band = 0.0;  // how far beside the part's outline material counts
};

// `part` is the part's triangles (three corners each), the reach near its
// walls is measured against them. Largest region first; equal areas by
// their place, low Y then low X.
std::vector<Region> standingRegions(const ReplayGrids& grids, const std::vector<glm::dvec3>& part,
                                    const std::vector<JobCutter>& cutters,
                                    const StandingRule& rule);

} // namespace verdict
