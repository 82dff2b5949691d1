#pragma once
// For every atom of a layer, the tool directions (72 in the layer plane) from
// which the cutter reaches it without touching the rest of the layer, kept in
// the atom as circular arcs.

#include "toolpath/fouraxis/contours/DirectionArc.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"

#include <array>
#include <vector>

namespace FourAxisContours {
class MiddlePlanner;
} // namespace FourAxisContours
namespace FourAxisContours {
class FinishPlanner;

using DirectionFlags = std::array<bool, kToolDirectionCount>;

// The runs of true flags as arcs, in the order met walking up from the
// lowest false flag; all true gives one full circle from 0, none true none.
std::vector<DirectionArc> DirectionArcsFromFlags(const DirectionFlags& flags);

// Rewrites every atom's arcs. Directions at or within 1e-4 of the surface
// (by their dot product with the atom's normal) are not tested; the others
// probe reach_length_mm along the direction against the layer's atom tree.
void ComputeAtomReachability(LayerAtoms& layer, const MiddlePlanner& planner);

// As the middle stage's with the finishing planner; for a tapered ball nose
// of variant 1 the probe starts at the ball centre's shift, toolPoint +
// tipRadius * (normal - direction).
void ComputeAtomReachability(FourAxisContours::LayerAtoms& layer, const FinishPlanner& planner);

} // namespace FourAxisContours
