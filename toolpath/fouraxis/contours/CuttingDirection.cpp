/*
 * Turns an MDS segment, a run of contour atoms with the tool directions each allows, into a list
 * of tool poses. A starting angle is chosen per atom, by the nearest allowed direction to the
 * normal on a whole loop and by a least-cost chain on an open run. These angles are smoothed and
 * then snapped back to discrete directions that are allowed and point outward. Finally the list is
 * closed if asked, and its angles are unwrapped into a continuous sequence. Both stages share one
 * template, which differs between them in the ball shift of the tool point.
 */
#include "toolpath/fouraxis/contours/CuttingDirection.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/BackboneRuns.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace FourAxisContours {
namespace {

constexpr float kWholeCircle =
    Math::kTwoPiF - 1e-5f; // an arc at least this wide allows every angle

float cuttingDirectionAngle(int k)
{
    return float(k) * kBackboneDirectionStep;
}

glm::vec3 cuttingDirectionVector(int k)
{
    return {std::cos(cuttingDirectionAngle(k)), std::sin(cuttingDirectionAngle(k)), 0.0f};
}

// The arc's direction nearest angle, lowest index among equals; 0 without any.
int nearestDirection(const DirectionArc& arc, float angle)
{
    int best = 0;
    float nearest = std::numeric_limits<float>::infinity();
    for (int k = 0; k < kToolDirectionCount; ++k) {
        if (!arc.directions.Test(k))
            continue;
        // The difference is wrapped before its size is taken; otherwise 350 and 10 degrees would
        // seem 340 apart instead of 20.
        const float delta = std::fabs(WrappedAngle(cuttingDirectionAngle(k) - angle));
        if (delta < nearest) {
            nearest = delta;
            best = k;
        }
    }
    return best;
}

// One direction per arc, the turns between neighbours squared and summed
// least, the first arc drawn weakly towards its centre.
std::vector<float> openChainAngles(const std::vector<DirectionArc>& arcs)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::size_t m = arcs.size();
    // cost[i][k] is the least total of a chain over arcs 0 to i that ends in direction k, and
    // back[i][k] is the direction before it on that chain. Infinity marks a direction that cannot
    // be reached.
    std::vector<FourAxisContours::DirectionCosts> cost(m);
    std::vector<std::array<int, kToolDirectionCount>> back(m);
    for (std::size_t i = 0; i < m; ++i) {
        cost[i].fill(kInfinity);
        back[i].fill(-1);
    }
    // Reads arcs[0], so the list must not be empty. An arc from 100 degrees with width 40 has its
    // centre at 120; a whole circle has no centre of its own and uses 0.
    const float centre =
        arcs[0].width < kWholeCircle ? ReducedAngle(arcs[0].start + arcs[0].width / 2.0f) : 0.0f;
    for (int k = 0; k < kToolDirectionCount; ++k)
        if (arcs[0].directions.Test(k)) {
            const float d = WrappedAngle(cuttingDirectionAngle(k) - centre);
            // The small weight lets the pull mainly decide between chains whose turns cost about
            // the same.
            cost[0][std::size_t(k)] = 0.001f * d * d;
        }
    for (std::size_t i = 1; i < m; ++i)
        for (int k = 0; k < kToolDirectionCount; ++k) {
            if (!arcs[i].directions.Test(k))
                continue;
            for (int j = 0; j < kToolDirectionCount; ++j) {
                const float previous = cost[i - 1][std::size_t(j)];
                if (!(previous < kInfinity))
                    continue;
                const float candidate = previous + FourAxisContours::DirectionTransitionCost(j, k);
                // The strict comparison keeps the lowest previous direction among equal costs, so
                // the result is repeatable.
                if (candidate < cost[i][std::size_t(k)]) {
                    cost[i][std::size_t(k)] = candidate;
                    back[i][std::size_t(k)] = j;
                }
            }
        }
    const FourAxisContours::DirectionCosts& last = cost[m - 1];
    // Picks the cheapest end, the lowest index among equals; if nothing is reachable this is 0.
    int k = int(std::min_element(last.begin(), last.end()) - last.begin());
    std::vector<float> angles(m, 0.0f);
    // Walks back from the last arc to the first. The test precedes the decrement, so the unsigned
    // index stops after 0.
    for (std::size_t i = m; i-- > 0;) {
        // An arc without directions breaks the chain; its atom fails the
        // outward test below.
        if (k < 0)
            k = 0;
        angles[i] = cuttingDirectionAngle(k);
        k = back[i][std::size_t(k)];
    }
    return angles;
}

// Each sweep moves every angle to the mean direction of itself and its two
// neighbours where its arc allows it, from the previous sweep's angles.
//
// An angle whose neighbourhood stood still in the last sweep comes to the
// candidate it came to then, which it already holds or its arc refused:
// it stays, adding nothing to the change, so it is passed over. Most of a
// contour settles in a few of the many sweeps. The cosines and sines are
// taken again only for the angles that moved.
void smoothAngles(std::vector<float>& angles, const std::vector<DirectionArc>& arcs, bool closed,
                  int iterations)
{
    const std::size_t m = angles.size();
    std::vector<float> old, cosines(m), sines(m);
    std::vector<char> moved(m, 1); // in the last sweep; all before the first
    for (int sweep = 0; sweep < iterations; ++sweep) {
        old = angles;
        for (std::size_t i = 0; i < m; ++i)
            if (moved[i]) {
                cosines[i] = std::cos(old[i]);
                sines[i] = std::sin(old[i]);
            }
        float change = 0.0f;
        // On an open run the two end angles stay fixed, as they lack a neighbour on one side; m -
        // 1 needs at least one angle, which the callers' size checks ensure.
        const std::size_t first = closed ? 0 : 1, end = closed ? m : m - 1;
        for (std::size_t i = first; i < end; ++i) {
            // Adding m before subtracting 1 keeps the unsigned index from wrapping, and the modulo
            // joins the ends of a closed loop.
            const std::size_t before = (i + m - 1) % m, after = (i + 1) % m;
            if (!moved[before] && !moved[i] && !moved[after])
                continue;
            const float b = old[i];
            // Adding unit vectors gives a mean that holds across the zero angle: 350, 10 and 30
            // degrees yield 10, where averaging the numbers would yield 130.
            const float x = cosines[before] + cosines[i] + cosines[after];
            const float y = sines[before] + sines[i] + sines[after];
            // Directions that cancel, such as 0, 120 and 240 degrees, have no mean, so the old
            // angle stays.
            const float candidate = x * x + y * y < 1e-12f ? b : ReducedAngle(std::atan2(y, x));
            const DirectionArc& arc = arcs[i];
            // Measuring from the arc's start handles arcs that cross zero: with start 350 and
            // width 40, a candidate of 10 lies 20 in and is accepted. The 1e-5 allows for
            // rounding, and a refused candidate leaves the angle as it was.
            if (arc.width >= kWholeCircle ||
                ReducedAngle(candidate - arc.start) <= arc.width + 1e-5f)
                angles[i] = candidate;
            change += std::fabs(WrappedAngle(angles[i] - b));
        }
        // Stops once the changes of all angles together come to less than one degree in a sweep.
        if (change * Math::kDegPerRadF < 1.0f)
            break;
        // A NaN never stands still.
        for (std::size_t i = 0; i < m; ++i)
            moved[i] = !(angles[i] == old[i]) || !std::isfinite(angles[i]);
    }
}

template <typename StagePlanner, typename Segment>
void checkCuttingDirection(std::vector<FourAxisContours::MdsPose>& poses,
                           const FourAxisContours::LayerAtoms& layer, const Segment& segment,
                           bool reverse, const StagePlanner& planner, bool close)
{
    // Cleared before the checks, so an empty segment returns an empty list and a throw leaves no
    // old poses behind.
    poses.clear();
    if (segment.arcs.size() != segment.atoms.size())
        throw std::invalid_argument(
            "MDS segment has a different number of direction sets and atoms");
    if (segment.atoms.empty())
        return;
    if (segment.contour < 0 || std::size_t(segment.contour) >= layer.contours.size())
        throw std::runtime_error("MDS segment references an invalid contour");
    const std::vector<FourAxisContours::ContourAtom>& contour =
        layer.contours[std::size_t(segment.contour)];
    // All atom numbers are checked here because the code below uses them as indices without
    // further tests.
    for (const std::int32_t a : segment.atoms)
        if (a < 0 || std::size_t(a) >= contour.size())
            throw std::runtime_error("MDS segment references an invalid atom");
    // Copies are reversed so that the segment stays untouched, and both lists turn together so
    // that arc i still belongs to atom i.
    std::vector<std::int32_t> atoms = segment.atoms;
    std::vector<DirectionArc> arcs = segment.arcs;
    if (reverse) {
        std::reverse(atoms.begin(), atoms.end());
        std::reverse(arcs.begin(), arcs.end());
    }
    const bool wholeLoop = atoms.size() == contour.size();
    const auto& p = planner.Parameters();

    std::vector<float> angles;
    // A loop has no ends for the chain to start from, so each atom begins at the allowed direction
    // nearest its own normal. Smoothing needs three atoms, since with fewer the two neighbours
    // would be the same atom.
    if (wholeLoop) {
        for (std::size_t i = 0; i < atoms.size(); ++i)
            angles.push_back(cuttingDirectionAngle(nearestDirection(
                arcs[i], FourAxisContours::AtomNormalAngle(contour[std::size_t(atoms[i])]))));
        if (angles.size() >= 3)
            smoothAngles(angles, arcs, true, p.direction_smoothing_iterations);
    } else {
        angles = openChainAngles(arcs);
        if (angles.size() > 2)
            smoothAngles(angles, arcs, false, p.direction_smoothing_iterations);
    }

    const ToolGeometry& tool = p.cutting_tool;
    // The middle stage places its tool point on the contour as it is.
    constexpr bool kShiftsBall = std::is_same_v<StagePlanner, FinishPlanner>;
    const bool ballShift = kShiftsBall && tool.kind == 2 && tool.variant == 1;
    const float ballRadius = float(tool.tipDiameter / 2.0);
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const FourAxisContours::ContourAtom& atom = contour[std::size_t(atoms[i])];
        // Smoothing leaves angles between the discrete directions, and its arc test does not look
        // at the direction set. The nearest direction is therefore sought again among those in the
        // set whose dot product with the normal exceeds 1e-4.
        int chosen = -1;
        float nearest = std::numeric_limits<float>::infinity();
        for (int k = 0; k < kToolDirectionCount; ++k) {
            if (!arcs[i].directions.Test(k) ||
                !(glm::dot(cuttingDirectionVector(k), atom.normal) > 1e-4f))
                continue;
            const float delta = std::fabs(WrappedAngle(angles[i] - cuttingDirectionAngle(k)));
            if (delta < nearest) {
                nearest = delta;
                chosen = k;
            }
        }
        // Reached when the atom has no direction at all or none that points outward; the whole
        // call fails and no pose is made up.
        if (chosen < 0)
            throw std::runtime_error("Cutting direction points into the model");
        FourAxisContours::MdsPose pose;
        pose.layer = layer.layer;
        pose.contactPoint = atom.contactPoint;
        pose.toolDirection = cuttingDirectionVector(chosen);
        pose.toolPoint = atom.toolPoint;
        // The shift vanishes when the tool stands along the normal. With radius 3, normal (1, 0,
        // 0) and direction (0, 1, 0) the point moves by (3, -3, 0).
        if (ballShift)
            pose.toolPoint +=
                ballRadius * (glm::normalize(atom.normal) - glm::normalize(pose.toolDirection));
        pose.angle = ReducedAngle(cuttingDirectionAngle(chosen));
        pose.unwrappedAngle = pose.angle;
        poses.push_back(pose);
    }

    if (close && wholeLoop) {
        const bool shareDirection = arcs.front().directions.Overlap(arcs.back().directions) > 0;
        // The loop is closed by repeating its first pose only if the end arcs share a direction
        // and the end angles differ by at most 10 degrees.
        if (shareDirection &&
            std::fabs(WrappedAngle(poses.front().angle - poses.back().angle)) <= 0.17453294f) {
            poses.push_back(poses.front());
        } else if (poses.size() >= 2) {
            // Otherwise the path returns the way it came, so poses 1 2 3 become 1 2 3 2 1. The
            // copy is needed because inserting a vector's own range into itself would invalidate
            // the iterators.
            const std::vector<FourAxisContours::MdsPose> forward = poses;
            poses.insert(poses.end(), forward.rbegin() + 1, forward.rend());
        }
    }
    // Runs after closing so that appended poses are covered too. Each step adds the wrapped turn
    // to the running angle: going from 350 to 10 degrees gives 370, and a repeated first pose may
    // thus end a full turn away from the start.
    for (std::size_t i = 1; i < poses.size(); ++i)
        poses[i].unwrappedAngle =
            poses[i - 1].unwrappedAngle + WrappedAngle(poses[i].angle - poses[i - 1].angle);
}

} // namespace

// The planner type selects the template instance, and with it whether a ball shift is possible; it
// is for this finishing overload and not for the middle one.
void CheckCuttingDirection(std::vector<FourAxisContours::MdsPose>& poses,
                           const FourAxisContours::LayerAtoms& layer, const MdsSegment& segment,
                           bool reverse, const FinishPlanner& planner, bool close)
{
    checkCuttingDirection(poses, layer, segment, reverse, planner, close);
}

void CheckCuttingDirection(std::vector<MdsPose>& poses, const LayerAtoms& layer,
                           const MdsSegment& segment, bool reverse, const MiddlePlanner& planner,
                           bool close)
{
    checkCuttingDirection(poses, layer, segment, reverse, planner, close);
}

} // namespace FourAxisContours
