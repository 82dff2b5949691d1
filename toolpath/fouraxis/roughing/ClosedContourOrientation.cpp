/*
 * Turns a closed contour into a loop of tool poses, one vertex at a time, then picks a start and
 * makes the angles continuous. Each vertex gets an outward normal from its neighbours, and when
 * searching, the nearest direction bin that collides with no piece replaces it. The finished poses
 * are rotated to the best start, closed with a copy of the first, unwrapped and given a lead-in.
 * These last steps depend on that order, because each uses the front pose left by the one before.
 */
#include "toolpath/fouraxis/roughing/ClosedContourOrientation.h"

#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Path4d {

namespace {

// An empty obstacle list counts as free, and the test stops at the first piece that is hit.
bool poseIsFree(const RoughingLayer& layer, const ToolPose& pose,
                const LoopToolParameters& parameters, const SegmentBvh& tree, bool contactMode)
{
    std::vector<const AtomicSegment*> obstacles;
    if (contactMode) {
        obstacles = ContactObstacles(layer, pose, parameters);
    } else {
        // The box spans the tool axis from tip to top, grown by the larger radius. A tip at
        // (10,0,5) pointing along +x with length 50 and radius 3 queries (7,-3,2) to (63,3,8).
        const float r = std::max(parameters.ToolShankRadius, parameters.ToolTipRadius);
        const glm::vec3 tip = pose.ToolPosition;
        const glm::vec3 top = tip + parameters.ToolLength * pose.ToolDirection;
        obstacles = tree.Query(glm::min(tip, top) - r, glm::max(tip, top) + r);
    }
    return std::none_of(obstacles.begin(), obstacles.end(), [&](const AtomicSegment* s) {
        return PoseHitsSegment(*s, pose, parameters);
    });
}

ToolPose binPose(ToolPose pose, int bin)
{
    const float angle = float(bin) * kDirectionBinStep;
    pose.ToolDirection = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
    return pose;
}

// Whether the tool points away from the axis at the pose: the alignment of
// its direction with the position's radial unit vector, -1 on the axis.
float radialAlignment(const ToolPose& pose)
{
    // On the axis there is no radial direction, so the pose gets the worst alignment and is a poor
    // choice of start.
    const float x = pose.ToolPosition.x, y = pose.ToolPosition.y;
    const float squared = x * x + y * y;
    if (squared <= 1e-12f)
        return -1.0f;
    const float length = std::sqrt(squared);
    return (x * pose.ToolDirection.x + y * pose.ToolDirection.y) / length;
}

} // namespace

std::vector<ToolPose> OrientClosedContour(const RoughingLayer& layer, const LoopContour& contour,
                                          const LoopToolParameters& parameters,
                                          const SegmentBvh& layerTree, bool contactMode,
                                          float startAngle, bool search, PlannerVariant variant)
{
    if (variant == PlannerVariant::Roughing)
        search = true;
    const std::size_t n = contour.size();
    std::vector<ToolPose> poses;
    if (n < 3)
        return poses;
    // The sign of the shoelace sum gives the winding and so the outward side. The square (0,0),
    // (2,0), (2,2), (0,2) sums to 8, counter-clockwise, and its corner (2,0) gets the normal
    // (2,-2), pointing out.
    double twiceArea = 0.0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        twiceArea += double(contour[j].x) * contour[i].y - double(contour[i].x) * contour[j].y;
    const bool counterClockwise = twiceArea >= 0.0;

    poses.reserve(n + 2);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& next = contour[(i + 1) % n];
        const glm::vec3& previous = contour[(i + n - 1) % n];
        const float dx = next.x - previous.x, dy = next.y - previous.y;
        glm::vec3 normal = counterClockwise ? glm::vec3(dy, -dx, 0.0f) : glm::vec3(-dy, dx, 0.0f);
        // Neighbours that coincide give no tangent, so the vertex is dropped instead of
        // normalizing a zero vector.
        if (glm::dot(normal, normal) <= 1e-12f)
            continue;
        normal = glm::normalize(normal);
        const float normalAngle = WrapAngle(std::atan2(normal.y, normal.x));

        ToolPose pose;
        pose.Slice = layer.Slice;
        pose.ContactPoint = pose.ToolPosition = contour[i];
        if (!search) {
            pose.ToolDirection = normal;
            pose.Angle = pose.UnwrappedAngle = normalAngle;
            poses.push_back(pose);
            continue;
        }
        float bestCost = std::numeric_limits<float>::infinity();
        float bestAngle = normalAngle;
        const auto tryBin = [&](int bin) {
            // The cost is the turn away from the normal. It is compared before the collision test,
            // so that test runs only for bins that would improve the result.
            const float cost = std::fabs(SignedTurn(normalAngle - float(bin) * kDirectionBinStep));
            if (cost < bestCost &&
                poseIsFree(layer, binPose(pose, bin), parameters, layerTree, contactMode)) {
                bestCost = cost;
                bestAngle = float(bin) * kDirectionBinStep;
            }
        };
        // The bin nearest to the normal is tried first; if it is free, no other bin can be closer
        // and the full scan is skipped.
        tryBin(int(std::lround(normalAngle / kDirectionBinStep)) % kDirectionBins);
        if (std::isinf(bestCost))
            for (int bin = 0; bin < kDirectionBins; ++bin)
                tryBin(bin);
        // One blocked vertex gives up the whole contour, since leaving it out would join its
        // neighbours by an unchecked move.
        if (std::isinf(bestCost))
            return {};
        pose.ToolDirection = glm::vec3(std::cos(bestAngle), std::sin(bestAngle), 0.0f);
        pose.Angle = pose.UnwrappedAngle = WrapAngle(bestAngle);
        poses.push_back(pose);
    }
    if (poses.size() < 3)
        return {};

    const float start = WrapAngle(startAngle);
    std::size_t first = 0;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < poses.size(); ++i) {
        // Alignment spans -10 to 10 while a turn costs at most about 3.14, so it dominates: a pose
        // pointing straight out 2 radians away scores 8, one pointing straight in at the start
        // angle scores -10. Ties keep the earlier pose.
        const float score =
            10.0f * radialAlignment(poses[i]) - std::fabs(SignedTurn(start - poses[i].Angle));
        if (score > bestScore) {
            bestScore = score;
            first = i;
        }
    }
    std::rotate(poses.begin(), poses.begin() + std::ptrdiff_t(first), poses.end());
    poses.push_back(poses.front());
    // Keeps the whole turns already in startAngle. For 7.0, wrapped to about 0.717, a first pose
    // at 0.5 unwraps to about 6.783.
    poses.front().UnwrappedAngle = startAngle + SignedTurn(poses.front().Angle - start);
    // The closing copy is unwrapped as well, so it may end a whole turn away from the first pose
    // although both point the same way.
    for (std::size_t i = 1; i < poses.size(); ++i)
        poses[i].UnwrappedAngle =
            poses[i - 1].UnwrappedAngle + SignedTurn(poses[i].Angle - poses[i - 1].Angle);
    // Copied after unwrapping, so the lead-in carries the first pose's final angle and adds no
    // rotation.
    ToolPose leadIn = poses.front();
    leadIn.Motion = PoseMotion::Transfer;
    poses.insert(poses.begin(), leadIn);
    return poses;
}

} // namespace Path4d
