#pragma once
// Before a research layer's segments are connected, runs of short segments
// between long ones go: a segment is short by its atom count or cut length,
// short segments touching along a contour form a cluster, and a cluster
// entered and left through long segments is removed unless the cluster
// limits keep it. One body serves both stages.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsFilter.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <vector>

namespace FourAxisResearch {

// Writes the kept segments in input order, the count and cut length of the
// removed ones, and marks their atoms filteredShort (every other atom's
// flag cleared). A segment naming a contour or an atom the layer lacks
// throws std::runtime_error "MDS segment references an invalid contour" /
// "MDS segment references an invalid atom" before any atom is marked; the
// result is then left empty.
void FilterShortMdsSegments(FourAxisContours::MdsFilterResult& result,
                            FourAxisContours::LayerAtoms& layer,
                            const std::vector<FourAxisContours::MdsSegment>& segments,
                            const FourAxisContours::MiddlePlanner& planner);

void FilterShortMdsSegments(FourAxisContours::MdsFilterResult& result,
                            FourAxisContours::LayerAtoms& layer,
                            const std::vector<FourAxisContours::MdsSegment>& segments,
                            const FourAxisContours::FinishPlanner& planner);

} // namespace FourAxisResearch
