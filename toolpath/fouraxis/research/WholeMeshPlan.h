#pragma once
// The pieces of the whole-mesh research plan of both contour planners: each
// slice's segments split wherever the tool would sweep through other atoms
// between two of their poses, and the slices' repaired chains joined in
// slice order by lifted transfers tested against every slice's atoms (a
// chain cut backwards when only its end can be reached).

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <vector>

namespace FourAxis {

// As ConnectMdsSegments (research/LayerCombination.h), but each layer's
// segments split where a cutting motion would sweep through other atoms,
// its chain repaired or its unsafe motions replaced by lifted transfers,
// and the layers joined in order by transfers tested against every layer's
// atoms. Throws the lowest failing layer's error, or std::runtime_error
// "Unable to generate a collision-free transfer between slice <a> and
// slice <b>".
PlanningResult Plan(const Planner& planner, const TriangleMesh& mesh);

} // namespace FourAxis

namespace FinishPath4d {

PlanningResult Plan(const Planner& planner, const FourAxis::TriangleMesh& mesh);

} // namespace FinishPath4d

namespace FourAxis::research {

// The segments in order, each cut into runs between its unsafe motions (a
// one-atom segment stays whole). Throws std::runtime_error "Unexpected MDS
// pose count during sweep splitting" when the pose builder gives another
// count than atoms; its own errors pass through.
std::vector<MdsSegment> SplitUnsafeSweeps(const LayerAtoms& layer,
                                          const std::vector<MdsSegment>& segments,
                                          const Planner& planner);

// The chains (one per layer, empty ones passed over) in one pose list.
// Throws std::runtime_error "Unable to generate a collision-free transfer
// between slice <a> and slice <b>" with the two non-empty slices.
std::vector<MdsPose> JoinSliceChains(const std::vector<LayerAtoms>& layers,
                                     const std::vector<std::vector<MdsPose>>& chains,
                                     const Planner& planner);

} // namespace FourAxis::research

namespace FinishPath4d::research {

std::vector<MdsSegment> SplitUnsafeSweeps(const FourAxis::LayerAtoms& layer,
                                          const std::vector<MdsSegment>& segments,
                                          const Planner& planner);
std::vector<MdsPose> JoinSliceChains(const std::vector<FourAxis::LayerAtoms>& layers,
                                     const std::vector<std::vector<MdsPose>>& chains,
                                     const Planner& planner);

} // namespace FinishPath4d::research
