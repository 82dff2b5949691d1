/*
 * Plans a short link between two poses that turn about Z, and validates chains of such poses.
 * PlanLocalLink tries a straight move, then arches of growing height, and returns the first that
 * stays clear. Each arch is sampled, tested at rounded machine positions, thinned to the poses it
 * needs and passed through ValidateLinkChain, since thinning lengthens the steps between poses.
 * Interpolation goes through basePoint, so planning and validation follow the same motion.
 */
#include "toolpath/fouraxis/contours/LocalLink.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace FourAxisContours {

namespace {

// Tried in this order, so the ascending heights make the first success the lowest arch in the
// table that works.
constexpr std::array<double, 13> kLiftHeights{0.0, 0.002, 0.005, 0.01, 0.02, 0.04, 0.08,
                                              0.1, 0.15,  0.2,   0.3,  0.4,  0.5};

// Only the XY part counts; a Z component of the direction has no effect on the angle.
double directionAngle(const ToolCollision::Pose& pose)
{
    return std::atan2(pose.direction.y, pose.direction.x);
}

bool finitePose(const ToolCollision::Pose& pose)
{
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(pose.position[i]) || !std::isfinite(pose.direction[i]))
            return false;
    }
    return true;
}

// The ball centre of a tapered ball, which the cutter turns about; the tip otherwise.
double pivotOffset(const ToolGeometry& tool)
{
    return tool.kind == 2 && tool.variant == 1 ? tool.tipDiameter / 2.0 : 0.0;
}

glm::dvec3 pivotOf(const ToolCollision::Pose& pose, double offset)
{
    return pose.position + offset * pose.direction / glm::length(pose.direction);
}

glm::dvec3 turned(double theta)
{
    return {std::cos(theta), std::sin(theta), 0.0};
}

// The tool position between a and b at s, turning about the pivots when offset is set.
glm::dvec3 basePoint(const ToolCollision::Pose& a, const ToolCollision::Pose& b, double s,
                     double theta, double offset)
{
    // The ends are returned exactly as given, so rounding in the pivot arithmetic cannot shift
    // them.
    if (s <= 0.0)
        return a.position;
    if (s >= 1.0)
        return b.position;
    if (offset == 0.0)
        return (1.0 - s) * a.position + s * b.position;
    // The pivot moves in a straight line and the tip is found by stepping back from it along the
    // turned direction. While the tool turns, the tip therefore swings around the ball centre.
    return (1.0 - s) * pivotOf(a, offset) + s * pivotOf(b, offset) - offset * turned(theta);
}

// Whether the pose at the rounded machine position is clear.
bool machinePoseClear(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                      const glm::dvec4& machine)
{
    return !mesh.Collides(tool, ToolCollision::Mesh::MachinePose(machine), 2e-4, 1e-4);
}

glm::dvec3 liftDirection(const glm::dvec3& preferred, const ToolCollision::Pose& pose)
{
    // Only the XY part of the preferred direction is used. When it has none, the lift goes along
    // the tool direction instead.
    const double planar = std::hypot(preferred.x, preferred.y);
    if (planar > 1e-10)
        return {preferred.x / planar, preferred.y / planar, 0.0};
    return pose.direction / glm::length(pose.direction);
}

// Keeps the arch poses needed to stay within 0.0005 mm of it and clear of the workpiece.
std::vector<ToolCollision::Pose> thinArch(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                                          const std::vector<ToolCollision::Pose>& arch,
                                          double offset)
{
    // The arch must not be empty, or this index wraps around; PlanLocalLink passes at least three
    // poses.
    const std::size_t last = arch.size() - 1;
    std::vector<char> kept(arch.size(), 0);
    kept[0] = kept[last] = 1;
    std::vector<std::pair<std::size_t, std::size_t>> pending{{0, last}};
    // The point on the chord i..j that stands for pose k. Its fraction comes from the indices,
    // which matches the even spacing of the samples: for i = 2, j = 6 and k = 3 it is 0.25. With
    // an offset the chord joins the pivots, as in basePoint.
    const auto chordPoint = [&](std::size_t i, std::size_t j, std::size_t k) {
        const double t = double(k - i) / double(j - i);
        if (offset == 0.0)
            return (1.0 - t) * arch[i].position + t * arch[j].position;
        return (1.0 - t) * pivotOf(arch[i], offset) + t * pivotOf(arch[j], offset) -
               offset * arch[k].direction / glm::length(arch[k].direction);
    };
    // Splits each span at its worst pose until the chord is good enough. Spans wait on an explicit
    // stack, and the order in which they are handled does not affect the result.
    while (!pending.empty()) {
        const auto [i, j] = pending.back();
        pending.pop_back();
        if (j <= i + 1)
            continue;
        std::size_t worst = i + 1;
        double deviation = -1.0;
        for (std::size_t k = i + 1; k < j; ++k) {
            const double d = glm::length(chordPoint(i, j, k) - arch[k].position);
            if (d > deviation) {
                deviation = d;
                worst = k;
            }
        }
        if (deviation <= 0.0005) {
            // Here j means that no pose collides. Being close to the arch is not enough, because a
            // chord cuts inside the curve and can come nearer to the workpiece.
            worst = j;
            for (std::size_t k = i + 1; k < j; ++k) {
                if (mesh.Collides(tool, ToolCollision::Pose{chordPoint(i, j, k), arch[k].direction},
                                  2e-4, 1e-4)) {
                    worst = k;
                    break;
                }
            }
            if (worst == j)
                continue; // the chord replaces the poses between i and j
        }
        // Both halves are shorter than the span they replace, so the splitting ends at
        // neighbouring poses at the latest.
        kept[worst] = 1;
        pending.emplace_back(i, worst);
        pending.emplace_back(worst, j);
    }
    std::vector<ToolCollision::Pose> out;
    for (std::size_t k = 0; k <= last; ++k) {
        if (kept[k])
            out.push_back(arch[k]);
    }
    return out;
}

} // namespace

// Walks each step as the machine would and tests every sample along with the midpoint to the one
// before. The very first pose is not tested by itself, so the caller must know that it is clear.
// Chains of fewer than two poses, the empty link included, have no step and pass.
bool ValidateLinkChain(const LinkChainContext& context, const LocalLink& link)
{
    const std::vector<ToolCollision::Pose>& poses = link.poses;
    if (poses.size() < 2)
        return true;
    const double offset = pivotOffset(context.tool);
    for (std::size_t i = 0; i + 1 < poses.size(); ++i) {
        const ToolCollision::Pose& p = poses[i];
        const ToolCollision::Pose& q = poses[i + 1];
        if (!finitePose(p) || !finitePose(q))
            return false;
        const double thetaP = directionAngle(p);
        // Takes the shorter way round: from 350 to 10 degrees the turn is +20, not -340.
        const double turn = std::remainder(directionAngle(q) - thetaP, 2.0 * Math::kPi);
        const double radius = std::max(std::hypot(p.position.x, p.position.y),
                                       std::hypot(q.position.x, q.position.y));
        const double travel = std::hypot(q.position.x - p.position.x, q.position.y - p.position.y);
        const double absTurn = std::fabs(turn);
        // The first term grows with the travel and radius during a turn, the second keeps samples
        // within 2 degrees. For a turn of 0.1 rad, a travel of 1 and a radius of 20, the first
        // gives ceil(sqrt(0.4 / 0.04)) = 4 and the second 3, so 4 steps are used.
        double steps =
            std::max(std::ceil(std::sqrt((travel * 2.0 * absTurn + turn * turn * radius) / 0.04)),
                     std::ceil(absTurn / 0.03490658503988659));
        // A move without a turn arrives here with 0, and one step still tests its midpoint and
        // end.
        if (steps < 2.0)
            steps = 1.0;
        const auto n = int(std::min(steps, 1e6));
        glm::dvec4 previous = ToolCollision::RoundedMachinePosition(p);
        for (int h = 1; h <= n; ++h) {
            const double t = double(h) / double(n);
            const double theta = thetaP + t * turn;
            const ToolCollision::Pose pose{basePoint(p, q, t, theta, offset), turned(theta)};
            // The previous rotary value goes in so that the angle continues from it and does not
            // jump by a full turn.
            const glm::dvec4 current = ToolCollision::RoundedMachinePosition(pose, previous.w);
            if (!machinePoseClear(context.mesh, context.tool, current) ||
                !machinePoseClear(context.mesh, context.tool,
                                  ToolCollision::MachineMidpoint(previous, current)))
                return false;
            previous = current;
        }
    }
    return true;
}

// A distance of 0.35 and a turn of 4.5 degrees give max(2, 4, 5) = 5 intervals. Beyond the cap of
// 128 the intervals grow longer than the usual 0.1 mm or 1 degree.
int ArchIntervals(double distance, double turn)
{
    return int(std::min(128.0, std::max({2.0, std::ceil(distance / 0.1),
                                         std::ceil(std::fabs(turn) / Math::kRadPerDeg)})));
}

LocalLink PlanLocalLink(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                        const ToolCollision::Pose& a, const ToolCollision::Pose& b,
                        glm::dvec3 liftStart, glm::dvec3 liftEnd, double maxLift, double maxLength,
                        bool endpointsChecked)
{
    // Poses that cannot be judged get no link.
    if (!finitePose(a) || !finitePose(b) || glm::length(a.direction) == 0.0 ||
        glm::length(b.direction) == 0.0 || std::isnan(maxLift) || std::isnan(maxLength))
        return {};
    const double distance = glm::length(b.position - a.position);
    const double thetaA = directionAngle(a);
    const double turn = std::remainder(directionAngle(b) - thetaA, 2.0 * Math::kPi);
    if (distance > maxLength || maxLift < 0.0 || std::fabs(turn) > 2.0943951023931953)
        return {};
    // A blocked end cannot be cured by lifting, since every arch starts and ends at these poses.
    if (!endpointsChecked &&
        (mesh.Collides(tool, a, 2e-4, 1e-4) || mesh.Collides(tool, b, 2e-4, 1e-4)))
        return {};
    // Without a turn the model can sweep the straight move directly. If that fails, the height 0
    // is skipped below, as it would repeat the same move.
    const bool noTurn = std::fabs(turn) < 1e-12;
    if (noTurn && mesh.PlanningSweepClear(tool, a, b, false, 1))
        return {{a, b}, 0.0};

    const glm::dvec3 u = liftDirection(liftStart, a);
    const glm::dvec3 v = liftDirection(liftEnd, b);
    const double offset = pivotOffset(tool);
    const int intervals = ArchIntervals(distance, turn);
    const LinkChainContext context{tool, mesh};

    for (const double lift : kLiftHeights) {
        // The small allowance lets a maxLift equal to a table height use that height despite
        // rounding.
        if (lift > maxLift + 1e-12 || (lift == 0.0 && noTurn))
            continue;
        std::vector<ToolCollision::Pose> arch;
        arch.reserve(std::size_t(intervals) + 1);
        glm::dvec4 previous(0.0);
        bool blocked = false;
        for (int k = 0; k <= intervals && !blocked; ++k) {
            const double s = double(k) / double(intervals);
            const double theta = thetaA + s * turn;
            // The lift direction changes gradually from u to v. If the two are opposite they
            // cancel out halfway, and the tool direction at that sample is used.
            glm::dvec3 w = (1.0 - s) * u + s * v;
            const double planar = std::hypot(w.x, w.y);
            w = planar > 1e-10 ? glm::dvec3(w.x / planar, w.y / planar, 0.0) : turned(theta);
            // The factor 4s(1-s) is 0 at both ends and 1 in the middle, so the ends stay in place.
            // With a lift of 0.1, the sample at s = 0.25 rises by 0.075.
            const ToolCollision::Pose pose{
                basePoint(a, b, s, theta, offset) + 4.0 * s * (1.0 - s) * lift * w, turned(theta)};
            const glm::dvec4 rounded =
                k == 0 ? ToolCollision::RoundedMachinePosition(pose)
                       : ToolCollision::RoundedMachinePosition(pose, previous.w);
            const bool endpoint = k == 0 || k == intervals;
            // Checked ends are not tested again, but the midpoints next to them still are.
            if (!(endpointsChecked && endpoint) && !machinePoseClear(mesh, tool, rounded))
                blocked = true;
            else if (k >= 1 && !machinePoseClear(mesh, tool,
                                                 ToolCollision::MachineMidpoint(previous, rounded)))
                blocked = true;
            previous = rounded;
            arch.push_back(pose);
        }
        if (blocked)
            continue;
        LocalLink link;
        // The interior samples of an unlifted link lie on the interpolated move anyway, so the two
        // ends are enough.
        if (lift == 0.0) {
            link = {{a, b}, 0.0};
        } else {
            link = {thinArch(mesh, tool, arch, offset), lift};
        }
        // A thinned arch that fails here does not end the search; the next height is tried.
        if (ValidateLinkChain(context, link))
            return link;
    }
    return {};
}

} // namespace FourAxisContours
