#pragma once
// Finishing backbone segments cut where the move between two neighbouring
// poses is not clear, each piece marked as closed, mesh-checked or checked
// in fast mode.

#include "toolpath/fouraxis/contours/AtomTree.h"
#include "toolpath/fouraxis/contours/CollisionAccessibility.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"
#include "toolpath/fouraxis/contours/TaperedCollisionProfile.h"

#include <vector>

namespace FourAxisContours {

class FinishPlanner;

// Appends the pieces of every segment of at least two atoms to pieces: a
// failed move ends a piece before it and starts the next after it, pieces of
// one atom are dropped. A closed segment stays closed only unsplit and when
// the move from its last pose back to its first is clear. Errors of
// CheckCuttingDirection pass through. profile and counters may be null.
void SplitBackboneSegments(std::vector<MdsSegment>& pieces,
                           const FourAxisContours::LayerAtoms& layer,
                           const std::vector<MdsSegment>& segments, const FinishPlanner& planner,
                           const FourAxisContours::AtomTree& tree,
                           const TaperedCollisionProfile* profile, CollisionTreeCounters* counters);

} // namespace FourAxisContours
