/*
 * Samples a cutting motion at evenly spaced fractions and tests the tool at each sample against
 * the obstacle atoms, giving up at the first hit. Two bare poses are first located on the layer
 * through their nearest tool points and the target angle is rebased, after which they take the
 * same path. The templates hold the logic; the public overloads fix the planner type, whose
 * parameters supply the radii, tool length and atom spacing. No state is kept here between calls.
 * Ordering the reachable directions is independent of the cut check.
 */
#include "toolpath/fouraxis/research/ContinuousCutCheck.h"

#include "toolpath/fouraxis/contours/AtomClearance.h"
#include "toolpath/fouraxis/contours/BackboneTransition.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/PoseMoves.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace FourAxisResearch {
namespace {

// Direction index j stands for the angle j times this step, so index 18 is 90 degrees. It has to
// agree with the spacing behind the DirectionSet indices, or the sort below measures wrong
// distances.
constexpr float kCheckDirectionStep = 0.08726647f; // 5 degrees
constexpr float kCheckTurnStep = 0.043633234f;     // 2.5 degrees

// Only the finishing stage keeps a tapered ball's centre on the line
// between the ends' centres.
template <typename StagePlanner> ToolGeometry sampleTool(const StagePlanner& planner)
{
    // The branch not taken is discarded at compile time, so a planner whose parameters have no
    // cutting_tool still compiles. The other stage interpolates with a default ToolGeometry.
    if constexpr (std::is_same_v<StagePlanner, FourAxisContours::FinishPlanner>)
        return planner.Parameters().cutting_tool;
    else
        return ToolGeometry{};
}

// The unwrapped angles are used as they stand: poses a full turn apart are sampled through that
// whole turn, in about 144 steps. A caller wanting the short way must rebase the target first, as
// isPosePairCutSafe does.
template <typename StagePlanner>
bool isContinuousCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                         const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                         std::int32_t fromAtom, std::int32_t toAtom, const StagePlanner& planner)
{
    const auto& p = planner.Parameters();
    // Gathered once before the loop, because the choice depends on the contour and the two end
    // atoms and not on the sampled pose.
    const ObstacleList obstacles = CollectObstacleAtoms(layer, contour, fromAtom, toAtom, planner);
    const int n = ContinuousCutIntervals(from, to, p.atomic_spacing_mm);
    // One radius, the larger of shank and tip, pads the box along the whole tool. With shank 3,
    // tip 2 and allowance 0.1 it is 2.9. The floor at zero keeps a large allowance from shrinking
    // the box inside the tool's axis.
    const float r = std::max(0.0f, std::max(p.tool_shank_radius_mm, p.tool_tip_radius_mm) -
                                       p.collision_allowance_mm);
    const ToolGeometry tool = sampleTool(planner);
    // Running to i == n includes the end pose; n is at least 1, so the fraction never divides by
    // zero.
    for (int i = 0; i <= n; ++i) {
        FourAxisContours::MdsPose sample;
        FourAxisContours::InterpolatePose(sample, from, to, kCut, tool, float(i) / float(n));
        // Set after the interpolation, so the hit test sees these values whatever the
        // interpolation left in the sample.
        sample.layer = to.layer;
        sample.flag = false;
        const glm::vec3 top = sample.toolPoint + sample.toolDirection * p.tool_length_mm;
        const glm::vec3 toolMin = glm::min(sample.toolPoint, top) - glm::vec3(r);
        const glm::vec3 toolMax = glm::max(sample.toolPoint, top) + glm::vec3(r);
        for (const FourAxisContours::ContourAtom* atom : obstacles) {
            const glm::vec3 atomMin = glm::min(atom->startPoint, atom->endPoint);
            const glm::vec3 atomMax = glm::max(atom->startPoint, atom->endPoint);
            if (ToolProfileHitsSegment(*atom, sample, planner, atomMin, atomMax, toolMin, toolMax,
                                       p.tool_length_mm))
                return false;
        }
    }
    return true;
}

template <typename StagePlanner>
bool isPosePairCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                       const FourAxisContours::LayerAtoms& layer, const StagePlanner& planner)
{
    if (layer.contours.empty())
        return false;
    // The hit test needs a contour and two atom indices, which bare poses lack, so they are looked
    // up here. Different contours give no single cut to test and count as not safe.
    std::int32_t fromContour = -1, fromAtom = -1, toContour = -1, toAtom = -1;
    if (!NearestAtom(layer, from, fromContour, fromAtom) ||
        !NearestAtom(layer, to, toContour, toAtom) || fromContour != toContour)
        return false;
    FourAxisContours::MdsPose rebased = to;
    // For example, from 350 degrees unwrapped to an angle of 10 degrees, the target becomes 370, a
    // turn of 20 instead of 340. The copy leaves the caller's pose unchanged.
    rebased.unwrappedAngle = Rebase(from.unwrappedAngle, to.angle);
    return isContinuousCutSafe(from, rebased, layer, fromContour, fromAtom, toAtom, planner);
}

} // namespace

// Takes whichever of travel and turn needs more steps. A move of 1 mm at spacing 0.3 needs 4 and a
// turn of 12 degrees needs 5, so the result is 5, giving six sampled poses. Identical poses give 0
// steps, raised to 1.
int ContinuousCutIntervals(const FourAxisContours::MdsPose& from,
                           const FourAxisContours::MdsPose& to, float spacing)
{
    const float distanceSteps =
        std::ceil(glm::length(to.toolPoint - from.toolPoint) / std::max(spacing, 0.001f));
    const float angleSteps =
        std::ceil(std::fabs(to.unwrappedAngle - from.unwrappedAngle) / kCheckTurnStep);
    const int n = int(std::max(distanceSteps, angleSteps));
    return n < 2 ? 1 : n;
}

// Compares squared distances, which order the same as distances and need no root. The outputs are
// written only when an atom is found, so they keep the caller's values on false.
bool NearestAtom(const FourAxisContours::LayerAtoms& layer, const FourAxisContours::MdsPose& pose,
                 std::int32_t& contour, std::int32_t& atom)
{
    float best = 0.0f;
    bool found = false;
    for (std::size_t c = 0; c < layer.contours.size(); ++c)
        for (std::size_t i = 0; i < layer.contours[c].size(); ++i) {
            const glm::vec3 gap = layer.contours[c][i].toolPoint - pose.toolPoint;
            const float d = glm::dot(gap, gap);
            // best starts at zero, so the first atom gets in through found and not by comparison.
            // The strict comparison then leaves an earlier atom in place on a tie.
            if (!found || d < best) {
                best = d;
                contour = std::int32_t(c);
                atom = std::int32_t(i);
                found = true;
            }
        }
    return found;
}

bool IsContinuousCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                         const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                         std::int32_t fromAtom, std::int32_t toAtom,
                         const FourAxisContours::MiddlePlanner& planner)
{
    return isContinuousCutSafe(from, to, layer, contour, fromAtom, toAtom, planner);
}

bool IsPosePairCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                       const FourAxisContours::LayerAtoms& layer,
                       const FourAxisContours::MiddlePlanner& planner)
{
    return isPosePairCutSafe(from, to, layer, planner);
}

std::vector<std::int32_t>
OrderedReachableDirections(const std::vector<FourAxisContours::DirectionArc>& arcs, float reference)
{
    // Merging into one set first means a direction shared by several arcs is listed once.
    FourAxisContours::DirectionSet all;
    for (const FourAxisContours::DirectionArc& arc : arcs)
        all |= arc.directions;
    std::vector<std::int32_t> directions;
    for (int j = 0; j < FourAxisContours::kToolDirectionCount; ++j)
        if (all.Test(j))
            directions.push_back(j);
    // The difference is wrapped before its size is taken, so 358 degrees lies 2 from index 0. With
    // a reference of 12 degrees, indices 1, 2 and 3 are 7, 2 and 3 degrees away and come out as 2,
    // 3, 1.
    const auto key = [reference](std::int32_t j) {
        return std::fabs(WrapPi(reference - float(j) * kCheckDirectionStep));
    };
    std::stable_sort(directions.begin(), directions.end(),
                     [&](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
    return directions;
}

bool IsContinuousCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                         const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                         std::int32_t fromAtom, std::int32_t toAtom,
                         const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::isContinuousCutSafe(from, to, layer, contour, fromAtom, toAtom,
                                                 planner);
}

bool IsPosePairCutSafe(const FourAxisContours::MdsPose& from, const FourAxisContours::MdsPose& to,
                       const FourAxisContours::LayerAtoms& layer,
                       const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::isPosePairCutSafe(from, to, layer, planner);
}

} // namespace FourAxisResearch
