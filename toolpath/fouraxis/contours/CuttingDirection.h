#pragma once
// The tool poses along an MDS segment of either stage: one tool angle per
// atom chosen from its arc and smoothed along the segment, then the nearest
// of the arc's directions that looks out of the model at the atom. One body
// serves both planners; only the finishing planner moves the tool point of
// a tapered ball of variant 1 so that its ball centre sits on the normal.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <vector>

namespace FourAxisContours {

class FinishPlanner;
class MiddlePlanner;

// Fills poses, one per atom of segment (walked backwards when reverse); with
// close, a whole-loop segment is closed by a copy of its first pose, or,
// when its ends turn too far apart, by walking back over its poses. Throws
// std::runtime_error "Cutting direction points into the model" when no
// direction of an atom's arc points out of the model there. Before any
// pose: a segment naming a contour or an atom its layer does not hold throws
// std::runtime_error "MDS segment references an invalid contour" / "... an
// invalid atom", one whose arcs and atoms differ in number
// std::invalid_argument "MDS segment has a different number of direction
// sets and atoms".
void CheckCuttingDirection(std::vector<FourAxisContours::MdsPose>& poses,
                           const FourAxisContours::LayerAtoms& layer, const MdsSegment& segment,
                           bool reverse, const FinishPlanner& planner, bool close);

// The same body over the middle stage's planner and segments.
void CheckCuttingDirection(std::vector<MdsPose>& poses, const LayerAtoms& layer,
                           const MdsSegment& segment, bool reverse, const MiddlePlanner& planner,
                           bool close);

} // namespace FourAxisContours
