#pragma once
// Whether the tool, swept along a continuous cutting motion between two
// poses of one contour (tool point on the line, A angle turning linearly,
// both end poses included), stays clear of the layer's atoms other than
// those it cuts; the same for two bare poses through their nearest atoms;
// and an atom's reachable directions, nearest a reference angle first. One
// body serves both stages.

#include "toolpath/fouraxis/contours/DirectionArc.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"

#include <cstdint>
#include <vector>

namespace FourAxis {
class MiddlePlanner;
}
namespace FinishPath4d {
class FinishPlanner;
}

namespace FourAxisResearch {

// The motion's intervals: the larger of its tool-point steps (spacing read
// as at least 0.001) and its 2.5-degree turns, at least 1; it is sampled at
// n + 1 poses.
int ContinuousCutIntervals(const FourAxis::MdsPose& from, const FourAxis::MdsPose& to,
                           float spacing);

// Obstacles: every atom but those of `contour` near either end atom.
bool IsContinuousCutSafe(const FourAxis::MdsPose& from, const FourAxis::MdsPose& to,
                         const FourAxis::LayerAtoms& layer, std::int32_t contour,
                         std::int32_t fromAtom, std::int32_t toAtom,
                         const FourAxis::MiddlePlanner& planner);

// False on a layer without contours, or when the poses' nearest atoms (by
// tool point, the first of equals) lie on different contours; else the
// motion to a copy of `to` turned the short way from `from`.
bool IsPosePairCutSafe(const FourAxis::MdsPose& from, const FourAxis::MdsPose& to,
                       const FourAxis::LayerAtoms& layer, const FourAxis::MiddlePlanner& planner);

// The directions of all the arcs, nearest `reference` first (equal
// distances in increasing index).
std::vector<std::int32_t>
OrderedReachableDirections(const std::vector<FourAxis::DirectionArc>& arcs, float reference);

// The contour and atom whose tool point lies nearest the pose's; false
// when the layer holds no atom.
bool NearestAtom(const FourAxis::LayerAtoms& layer, const FourAxis::MdsPose& pose,
                 std::int32_t& contour, std::int32_t& atom);

bool IsContinuousCutSafe(const FinishPath4d::MdsPose& from, const FinishPath4d::MdsPose& to,
                         const FourAxis::LayerAtoms& layer, std::int32_t contour,
                         std::int32_t fromAtom, std::int32_t toAtom,
                         const FinishPath4d::FinishPlanner& planner);
bool IsPosePairCutSafe(const FinishPath4d::MdsPose& from, const FinishPath4d::MdsPose& to,
                       const FourAxis::LayerAtoms& layer,
                       const FinishPath4d::FinishPlanner& planner);

} // namespace FourAxisResearch
