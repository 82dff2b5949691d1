#pragma once
// The pose-list operations every research connector and transfer shares:
// the intermediate poses of a move, a pose list run backwards, the atoms of
// a layer that count as obstacles for a move, and whether the cutter stays
// clear of them along it. One body serves both stages; the finishing stage
// interpolates a tapered ball of variant 1 about its ball centre and tests
// its collision tool as an exact solid.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"

#include <cstdint>
#include <vector>

namespace FourAxisContours {
class MiddlePlanner;
class FinishPlanner;
} // namespace FourAxisContours

namespace FourAxisResearch {

// References into one layer's atoms, contour after contour; valid while the
// layer lives.
using ObstacleList = std::vector<const FourAxisContours::ContourAtom*>;

// Appends the poses between start and end (end itself too with includeEnd),
// each carrying motion: as many as the longer of the tool-point distance in
// steps (at least 1) and the turn in 5-degree steps. step must be positive.
void AppendTransitionPoses(std::vector<FourAxisContours::MdsPose>& poses,
                           const FourAxisContours::MdsPose& start,
                           const FourAxisContours::MdsPose& end, std::int32_t motion,
                           bool includeEnd, float step,
                           const FourAxisContours::MiddlePlanner& planner);

// The poses in reverse order, each move's motion and flag kept with the
// move (so pose 0 becomes a flagless Transfer), unwrapped angles rebuilt
// from the new first pose.
std::vector<FourAxisContours::MdsPose>
ReversePoses(const std::vector<FourAxisContours::MdsPose>& poses);

// Every atom of the layer except the atoms of `contour` at most
// max(2.2 tip radius, 1.1 atomic spacing) along it, the shorter way round,
// from atom a or atom b. Indices outside the layer exclude nothing.
ObstacleList CollectObstacleAtoms(const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                                  std::int32_t a, std::int32_t b,
                                  const FourAxisContours::MiddlePlanner& planner);

// CollectObstacleAtoms about the atom whose tool point is nearest the
// pose's (the first of equals); empty for a layer without atoms.
ObstacleList ObstacleAtomsNearPose(const FourAxisContours::LayerAtoms& layer,
                                   const FourAxisContours::MdsPose& pose,
                                   const FourAxisContours::MiddlePlanner& planner);

// True when no inner sample of the move (tool-point steps of at most step,
// turns of at most 2.5 degrees; the ends are not tested) brings the cutter
// into an obstacle.
bool PoseMoveClear(const FourAxisContours::MdsPose& start, const FourAxisContours::MdsPose& end,
                   const ObstacleList& obstacles, const FourAxisContours::MiddlePlanner& planner,
                   float step);

void AppendTransitionPoses(std::vector<FourAxisContours::MdsPose>& poses,
                           const FourAxisContours::MdsPose& start,
                           const FourAxisContours::MdsPose& end, std::int32_t motion,
                           bool includeEnd, float step,
                           const FourAxisContours::FinishPlanner& planner);
ObstacleList CollectObstacleAtoms(const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                                  std::int32_t a, std::int32_t b,
                                  const FourAxisContours::FinishPlanner& planner);
ObstacleList ObstacleAtomsNearPose(const FourAxisContours::LayerAtoms& layer,
                                   const FourAxisContours::MdsPose& pose,
                                   const FourAxisContours::FinishPlanner& planner);
bool PoseMoveClear(const FourAxisContours::MdsPose& start, const FourAxisContours::MdsPose& end,
                   const ObstacleList& obstacles, const FourAxisContours::FinishPlanner& planner,
                   float step);

// Every atom of the layer, contour after contour, atoms in contour order.
ObstacleList FlattenLayerAtoms(const FourAxisContours::LayerAtoms& layer);

} // namespace FourAxisResearch
