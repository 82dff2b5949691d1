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

namespace FourAxisResearch {

// As ConnectMdsSegments (research/LayerCombination.h), but each layer's
// segments split where a cutting motion would sweep through other atoms,
// its chain repaired or its unsafe motions replaced by lifted transfers,
// and the layers joined in order by transfers tested against every layer's
// atoms. Throws the lowest failing layer's error, or std::runtime_error
// "Unable to generate a collision-free transfer between slice <a> and
// slice <b>".
FourAxisContours::PlanningResult Plan(const FourAxisContours::MiddlePlanner& planner,
                                      const FourAxisContours::TriangleMesh& mesh);

FourAxisContours::PlanningResult Plan(const FourAxisContours::FinishPlanner& planner,
                                      const FourAxisContours::TriangleMesh& mesh);

// The segments in order, each cut into runs between its unsafe motions (a
// one-atom segment stays whole). Throws std::runtime_error "Unexpected MDS
// pose count during sweep splitting" when the pose builder gives another
// count than atoms; its own errors pass through.
std::vector<FourAxisContours::MdsSegment>
SplitUnsafeSweeps(const FourAxisContours::LayerAtoms& layer,
                  const std::vector<FourAxisContours::MdsSegment>& segments,
                  const FourAxisContours::MiddlePlanner& planner);

// The chains (one per layer, empty ones passed over) in one pose list.
// Throws std::runtime_error "Unable to generate a collision-free transfer
// between slice <a> and slice <b>" with the two non-empty slices.
std::vector<FourAxisContours::MdsPose>
JoinSliceChains(const std::vector<FourAxisContours::LayerAtoms>& layers,
                const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
                const FourAxisContours::MiddlePlanner& planner);

std::vector<FourAxisContours::MdsSegment>
SplitUnsafeSweeps(const FourAxisContours::LayerAtoms& layer,
                  const std::vector<FourAxisContours::MdsSegment>& segments,
                  const FourAxisContours::FinishPlanner& planner);
std::vector<FourAxisContours::MdsPose>
JoinSliceChains(const std::vector<FourAxisContours::LayerAtoms>& layers,
                const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
                const FourAxisContours::FinishPlanner& planner);

} // namespace FourAxisResearch
