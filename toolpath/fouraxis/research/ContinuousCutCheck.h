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
class Planner;
}
namespace FinishPath4d {
class Planner;
}

namespace FourAxis::research {

// The motion's intervals: the larger of its tool-point steps (spacing read
// as at least 0.001) and its 2.5-degree turns, at least 1; it is sampled at
// n + 1 poses.
int ContinuousCutIntervals(const MdsPose& from, const MdsPose& to, float spacing);

// Obstacles: every atom but those of `contour` near either end atom.
bool IsContinuousCutSafe(const MdsPose& from, const MdsPose& to, const LayerAtoms& layer,
                         std::int32_t contour, std::int32_t fromAtom, std::int32_t toAtom,
                         const Planner& planner);

// False on a layer without contours, or when the poses' nearest atoms (by
// tool point, the first of equals) lie on different contours; else the
// motion to a copy of `to` turned the short way from `from`.
bool IsPosePairCutSafe(const MdsPose& from, const MdsPose& to, const LayerAtoms& layer,
                       const Planner& planner);

// The directions of all the arcs, nearest `reference` first (equal
// distances in increasing index).
std::vector<std::int32_t> OrderedReachableDirections(const std::vector<DirectionArc>& arcs,
                                                     float reference);

// The contour and atom whose tool point lies nearest the pose's; false
// when the layer holds no atom.
bool NearestAtom(const LayerAtoms& layer, const MdsPose& pose, std::int32_t& contour,
                 std::int32_t& atom);

} // namespace FourAxis::research

namespace FinishPath4d::research {

using FourAxis::research::ContinuousCutIntervals;
using FourAxis::research::NearestAtom;
using FourAxis::research::OrderedReachableDirections;

bool IsContinuousCutSafe(const MdsPose& from, const MdsPose& to, const FourAxis::LayerAtoms& layer,
                         std::int32_t contour, std::int32_t fromAtom, std::int32_t toAtom,
                         const Planner& planner);
bool IsPosePairCutSafe(const MdsPose& from, const MdsPose& to, const FourAxis::LayerAtoms& layer,
                       const Planner& planner);

} // namespace FinishPath4d::research
