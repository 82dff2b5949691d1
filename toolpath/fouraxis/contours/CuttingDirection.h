#pragma once
// The tool poses along a finishing backbone segment: one tool angle per atom
// chosen from its arc and smoothed along the segment, then the nearest of
// the arc's directions that looks out of the model at the atom.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <vector>

namespace FinishPath4d {

class Planner;

// Fills poses, one per atom of segment (walked backwards when reverse); with
// close, a whole-loop segment is closed by a copy of its first pose, or,
// when its ends turn too far apart, by walking back over its poses. Throws
// std::runtime_error "Cutting direction points into the model" when no
// direction of an atom's arc points out of the model there.
void CheckCuttingDirection(std::vector<FourAxis::MdsPose>& poses, const FourAxis::LayerAtoms& layer,
                           const MdsSegment& segment, bool reverse, const Planner& planner,
                           bool close);

} // namespace FinishPath4d
