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

namespace FourAxisContours {
class MiddlePlanner;
class FinishPlanner;
} // namespace FourAxisContours

namespace FourAxisResearch {

// The motion's intervals: the larger of its tool-point steps (spacing read
// as at least 0.001) and its 2.5-degree turns, at least 1; it is sampled at
// n + 1 poses.
int ContinuousCutIntervals(const FourAxisContours::MdsPose& from,
                           const FourAxisContours::MdsPose& to, float spacing);

// Obstacles: every atom but those of `contour` near either end atom.
bool IsContinuousCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                         const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                         std::int32_t fromAtom, std::int32_t toAtom,
                         const FourAxisContours::MiddlePlanner& planner);

// False on a layer without contours, or when the poses' nearest atoms (by
// tool point, the first of equals) lie on different contours; else the
// motion to a copy of `to` turned the short way from `from`.
bool IsPosePairCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                       const FourAxisContours::LayerAtoms& layer,
                       const FourAxisContours::MiddlePlanner& planner);

// The directions of all the arcs, nearest `reference` first (equal
// distances in increasing index).
std::vector<std::int32_t>
OrderedReachableDirections(const std::vector<FourAxisContours::DirectionArc>& arcs,
                           float reference);

// The contour and atom whose tool point lies nearest the pose's; false
// when the layer holds no atom.
bool NearestAtom(const FourAxisContours::LayerAtoms& layer, const FourAxisContours::MdsPose& pose,
                 std::int32_t& contour, std::int32_t& atom);

bool IsContinuousCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                         const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                         std::int32_t fromAtom, std::int32_t toAtom,
                         const FourAxisContours::FinishPlanner& planner);
bool IsPosePairCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                       const FourAxisContours::LayerAtoms& layer,
                       const FourAxisContours::FinishPlanner& planner);

} // namespace FourAxisResearch
