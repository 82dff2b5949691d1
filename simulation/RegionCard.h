#pragma once
// The card a region left standing is named on, where its cutter is shared.

#include "simulation/JobVerdict.h"
#include "simulation/StandingRegions.h"

#include <vector>

namespace verdict {

// Each region named on the last operation of the cutter that would reach
// it is named instead on the operation of that cutter whose cutting moves
// with it pass nearest the region's highest point (the later of equals):
// a cutter a pocket and an outline share names what stands in the pocket
// on the pocket, not on the outline that never went there, and what a
// facing left on the part's top on the facing, not on the rounds below.
void nameNearestCards(std::vector<Region>& regions, const std::vector<JobCutter>& cutters,
                      const std::vector<Operation>& operations);

} // namespace verdict
