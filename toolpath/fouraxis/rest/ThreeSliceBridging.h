#pragma once
// Closing short gaps of the middle tool's finishing path: two cuts of one
// slice at one height, at most 1 mm apart with only non-cutting finishing
// poses between them, are joined by cuts every 0.02 mm, each turned from
// the previous direction towards the far end's until it is clear.

#include "toolpath/fouraxis/rest/ThreeSlicePoseCheck.h"
#include "toolpath/fouraxis/rest/ThreeSliceSelection.h"

namespace Path4d {

// Replaces selection.Result.Poses by the bridged list, counting gaps and
// poses and recording the samples that find no clear direction. Throws
// std::runtime_error "Missing slice for middle finishing bridge" for a gap
// on a slice the selection does not list.
void BridgeFinishingGaps(ThreeSliceSelection& selection, const PoseCheckContext& context);

} // namespace Path4d
