/*
 * Fills in the poses between two ends of a move and tests whether such a move stays clear of a
 * layer's atoms. The work is done in templates, with one public overload each for the middle and
 * the finishing planner. The collecting functions produce the obstacle list that PoseMoveClear
 * then tests. These lists hold pointers into the LayerAtoms passed in, so that layer must stay
 * alive and unchanged while a list is in use.
 */
#include "toolpath/fouraxis/research/PoseMoves.h"

#include "toolpath/fouraxis/contours/AtomClearance.h"
#include "toolpath/fouraxis/contours/BackboneTransition.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace FourAxisResearch {
namespace {

constexpr float kTransitionTurnStep = 0.0872664675f; // 5 degrees
// Half the transition step, so the clearance test looks at a turn more finely than the poses
// written for it.
constexpr float kSweepTurnStep = 0.0436332338f;      // 2.5 degrees

// The tool the intermediate poses are placed for: only the finishing stage
// keeps a tapered ball's centre on the line between the ends' centres.
template <typename StagePlanner> ToolGeometry interpolationTool(const StagePlanner& planner)
{
    // The branch is chosen at compile time, so a planner whose parameters have no cutting_tool
    // still compiles. It gets a default ToolGeometry.
    if constexpr (std::is_same_v<StagePlanner, FourAxisContours::FinishPlanner>)
        return planner.Parameters().cutting_tool;
    else
        return ToolGeometry{};
}

// Splits the move so that neither the distance step nor the 5-degree turn is exceeded, and never
// adds the start. A distance of 2.5 with step 1 asks for 3 parts and a turn of 18 degrees for 4,
// so n is 4 and the fractions are 0.25, 0.5, 0.75 and, with includeEnd, 1. The step must be above
// zero, as it is not raised here.
template <typename StagePlanner>
void appendTransitionPoses(std::vector<FourAxisContours::MdsPose>& poses,
                           const FourAxisContours::MdsPose& start,
                           const FourAxisContours::MdsPose& end, std::int32_t motion,
                           bool includeEnd, float step, const StagePlanner& planner)
{
    const float d = glm::length(end.toolPoint - start.toolPoint);
    const int m = std::max(int(std::ceil(d / step)), 1);
    const int k =
        int(std::ceil(std::fabs(end.unwrappedAngle - start.unwrappedAngle) / kTransitionTurnStep));
    const int n = std::max(m, k);
    // A move short enough for one part adds nothing when the end is left out.
    const int count = includeEnd ? n : n - 1;
    const ToolGeometry tool = interpolationTool(planner);
    for (int i = 1; i <= count; ++i) {
        FourAxisContours::MdsPose pose;
        FourAxisContours::InterpolatePose(pose, start, end, motion, tool, float(i) / float(n));
        poses.push_back(pose);
    }
}

// Gathers the layer's atoms except those on the given contour that lie close to atom a or b,
// measured along the contour. The tool stands at those two atoms, so their surroundings would
// otherwise block the move. Atoms of other contours are kept however close they are.
template <typename StagePlanner>
ObstacleList collectObstacleAtoms(const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                                  std::int32_t a, std::int32_t b, const StagePlanner& planner)
{
    const auto& p = planner.Parameters();
    // The larger of two lengths: with a tip radius of 3 and a spacing of 0.5 it is 6.6 against
    // 0.55, so 6.6. The spacing term keeps the direct neighbours inside the window when the tip is
    // small.
    const float h = std::max(2.2f * p.tool_tip_radius_mm, 1.1f * p.atomic_spacing_mm);
    std::vector<float> s;
    float perimeter = 0.0f;
    // With a negative or too large contour number nothing is left out, and every atom becomes an
    // obstacle.
    const bool ownContour = contour >= 0 && std::size_t(contour) < layer.contours.size();
    if (ownContour) {
        const std::vector<FourAxisContours::ContourAtom>& atoms =
            layer.contours[std::size_t(contour)];
        // s[i] is the length along the tool points from atom 0 to atom i.
        for (std::size_t i = 0; i < atoms.size(); ++i)
            s.push_back(i == 0
                            ? 0.0f
                            : s.back() + glm::length(atoms[i].toolPoint - atoms[i - 1].toolPoint));
        // The stretch from the last atom back to the first closes the loop. Without it the
        // distances across the seam would come out wrong.
        if (!atoms.empty())
            perimeter = s.back() + glm::length(atoms.front().toolPoint - atoms.back().toolPoint);
    }
    // An end outside the contour, such as -1, is near nothing, so it leaves out no atoms.
    const auto near = [&](std::size_t i, std::int32_t end) {
        if (end < 0 || std::size_t(end) >= s.size())
            return false;
        const float along = std::fabs(s[i] - s[std::size_t(end)]);
        // Takes the shorter way round the loop: with a perimeter of 100, atoms at 2 and 97 are 95
        // apart one way and 5 the other, so 5 counts.
        return std::min(along, perimeter - along) <= h;
    };
    ObstacleList obstacles;
    for (std::size_t c = 0; c < layer.contours.size(); ++c)
        for (std::size_t i = 0; i < layer.contours[c].size(); ++i) {
            if (ownContour && c == std::size_t(contour) && (near(i, a) || near(i, b)))
                continue;
            obstacles.push_back(&layer.contours[c][i]);
        }
    return obstacles;
}

// For a pose without a known atom: finds the atom whose tool point is nearest and leaves out the
// window around it. Squared distances are enough for comparing, and on a tie the first atom found
// stays.
template <typename StagePlanner>
ObstacleList obstacleAtomsNearPose(const FourAxisContours::LayerAtoms& layer,
                                   const FourAxisContours::MdsPose& pose,
                                   const StagePlanner& planner)
{
    std::int32_t bestContour = -1, bestAtom = -1;
    float best = 0.0f;
    for (std::size_t c = 0; c < layer.contours.size(); ++c)
        for (std::size_t i = 0; i < layer.contours[c].size(); ++i) {
            const glm::vec3 gap = layer.contours[c][i].toolPoint - pose.toolPoint;
            const float d = glm::dot(gap, gap);
            // The test for a negative contour lets the first atom in; the initial best of 0 is not
            // a real distance.
            if (bestContour < 0 || d < best) {
                best = d;
                bestContour = std::int32_t(c);
                bestAtom = std::int32_t(i);
            }
        }
    // A layer without atoms gives an empty list, which the clearance test accepts as clear.
    if (bestContour < 0)
        return {};
    // The same atom serves as both ends, which gives a single window.
    return collectObstacleAtoms(layer, bestContour, bestAtom, bestAtom, planner);
}

// Samples the straight move between the two poses and tests the tool at each sample against each
// obstacle. Only the inside of the move is sampled, so a caller has to know by other means that
// the start and end poses are clear.
template <typename StagePlanner>
bool poseMoveClear(const FourAxisContours::MdsPose& start, const FourAxisContours::MdsPose& end,
                   const ObstacleList& obstacles, const StagePlanner& planner, float step)
{
    if (obstacles.empty())
        return true;
    const auto& p = planner.Parameters();
    const float d = glm::length(end.toolPoint - start.toolPoint);
    // At least two parts, so even a move with no length or turn has its midpoint tested. The step
    // is raised to 0.001, which keeps the division valid for zero.
    const int m = std::max(int(std::ceil(d / std::max(step, 0.001f))), 2);
    const int k =
        int(std::ceil(std::fabs(end.unwrappedAngle - start.unwrappedAngle) / kSweepTurnStep));
    const int n = std::max(m, k);
    // Half-width for the tool's box: a shank of 4, a tip of 3 and an allowance of 0.1 give 3.9. An
    // allowance larger than both radii gives 0, not a negative width.
    const float r = std::max(0.0f, std::max(p.tool_shank_radius_mm, p.tool_tip_radius_mm) -
                                       p.collision_allowance_mm);
    for (int i = 1; i < n; ++i) {
        const float t = float(i) / float(n);
        FourAxisContours::MdsPose sample;
        sample.layer = end.layer;
        sample.toolPoint = (1.0f - t) * start.toolPoint + t * end.toolPoint;
        sample.contactPoint = sample.toolPoint;
        // Blending the unwrapped angles keeps the sense of the turn: from 350 to 370 degrees the
        // middle is 360, while the wrapped values 350 and 10 would give 180, on the far side.
        sample.unwrappedAngle = (1.0f - t) * start.unwrappedAngle + t * end.unwrappedAngle;
        sample.angle = Wrap0(sample.unwrappedAngle);
        // The direction has no Z part, because the rotary axis is Z and the tool points across it.
        sample.toolDirection = {std::cos(sample.angle), std::sin(sample.angle), 0.0f};
        const glm::vec3 top = sample.toolPoint + sample.toolDirection * p.tool_length_mm;
        // The box spans the tool axis from tool point to top, widened by r on every side. It
        // depends on the sample alone, so it is made once before the atoms are gone through.
        const glm::vec3 toolMin = glm::min(sample.toolPoint, top) - glm::vec3(r);
        const glm::vec3 toolMax = glm::max(sample.toolPoint, top) + glm::vec3(r);
        for (const FourAxisContours::ContourAtom* atom : obstacles) {
            const glm::vec3 atomMin = glm::min(atom->startPoint, atom->endPoint);
            const glm::vec3 atomMax = glm::max(atom->startPoint, atom->endPoint);
            // The first hit settles the answer, and the remaining atoms and samples are not looked
            // at.
            if (ToolProfileHitsSegment(*atom, sample, planner, atomMin, atomMax, toolMin, toolMax,
                                       p.tool_length_mm))
                return false;
        }
    }
    return true;
}

} // namespace

void AppendTransitionPoses(std::vector<FourAxisContours::MdsPose>& poses,
                           const FourAxisContours::MdsPose& start,
                           const FourAxisContours::MdsPose& end, std::int32_t motion,
                           bool includeEnd, float step,
                           const FourAxisContours::MiddlePlanner& planner)
{
    appendTransitionPoses(poses, start, end, motion, includeEnd, step, planner);
}

// Lists every atom in contour order and leaves none out, unlike CollectObstacleAtoms.
ObstacleList FlattenLayerAtoms(const FourAxisContours::LayerAtoms& layer)
{
    ObstacleList atoms;
    for (const std::vector<FourAxisContours::ContourAtom>& contour : layer.contours)
        for (const FourAxisContours::ContourAtom& atom : contour)
            atoms.push_back(&atom);
    return atoms;
}

// Turns the path round. A pose's motion and flag describe the step that leads to it, so they must
// shift by one: poses A, B, C become C, B, A, where B takes C's motion and A takes B's. The new
// first pose has no step before it and becomes a transfer with the flag cleared. An empty path
// stays empty.
std::vector<FourAxisContours::MdsPose>
ReversePoses(const std::vector<FourAxisContours::MdsPose>& poses)
{
    const std::size_t n = poses.size();
    std::vector<FourAxisContours::MdsPose> out(poses.rbegin(), poses.rend());
    for (std::size_t k = 0; k < n; ++k) {
        out[k].motion = k == 0 ? kTransfer : poses[n - k].motion;
        out[k].flag = k == 0 ? false : poses[n - k].flag;
        // The unwrapped angle restarts at the first pose's own angle and adds the wrapped
        // difference of each step: angles of 10 and then 350 degrees become 10 and -10. It reads
        // the value just written for the previous pose, so the loop must run forward.
        out[k].unwrappedAngle =
            k == 0 ? out[k].angle
                   : out[k - 1].unwrappedAngle + WrapPi(out[k].angle - out[k - 1].angle);
    }
    return out;
}

ObstacleList CollectObstacleAtoms(const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                                  std::int32_t a, std::int32_t b,
                                  const FourAxisContours::MiddlePlanner& planner)
{
    return collectObstacleAtoms(layer, contour, a, b, planner);
}

ObstacleList ObstacleAtomsNearPose(const FourAxisContours::LayerAtoms& layer,
                                   const FourAxisContours::MdsPose& pose,
                                   const FourAxisContours::MiddlePlanner& planner)
{
    return obstacleAtomsNearPose(layer, pose, planner);
}

bool PoseMoveClear(const FourAxisContours::MdsPose& start, const FourAxisContours::MdsPose& end,
                   const ObstacleList& obstacles, const FourAxisContours::MiddlePlanner& planner,
                   float step)
{
    return poseMoveClear(start, end, obstacles, planner, step);
}

// This overload passes on the planner's cutting tool, so its intermediate poses can differ from
// those of the middle planner's overload for the same ends.
void AppendTransitionPoses(std::vector<FourAxisContours::MdsPose>& poses,
                           const FourAxisContours::MdsPose& start,
                           const FourAxisContours::MdsPose& end, std::int32_t motion,
                           bool includeEnd, float step,
                           const FourAxisContours::FinishPlanner& planner)
{
    FourAxisResearch::appendTransitionPoses(poses, start, end, motion, includeEnd, step, planner);
}

ObstacleList CollectObstacleAtoms(const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                                  std::int32_t a, std::int32_t b,
                                  const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::collectObstacleAtoms(layer, contour, a, b, planner);
}

ObstacleList ObstacleAtomsNearPose(const FourAxisContours::LayerAtoms& layer,
                                   const FourAxisContours::MdsPose& pose,
                                   const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::obstacleAtomsNearPose(layer, pose, planner);
}

// The planner also goes into the hit test for each atom, so callers should pass the one whose tool
// will make the move.
bool PoseMoveClear(const FourAxisContours::MdsPose& start, const FourAxisContours::MdsPose& end,
                   const ObstacleList& obstacles, const FourAxisContours::FinishPlanner& planner,
                   float step)
{
    return FourAxisResearch::poseMoveClear(start, end, obstacles, planner, step);
}

} // namespace FourAxisResearch
