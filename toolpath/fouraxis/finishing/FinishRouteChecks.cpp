/*
 * Answers the geometric questions that come up while layers are joined into one route: how far out
 * to retract, where to enter a closed run, and whether a link or short retract keeps the tool off
 * the layer contours. Both link tests turn their poses into pipeline coordinates with pipelinePose
 * and hand them to PoseMoveHitsContours, which samples the move and passes each sample to
 * ToolSegmentHitsContours. That one projects the tool's axis into the layer plane and tests it as
 * a line segment against the polygons. No state is kept between calls.
 */
#include "toolpath/fouraxis/finishing/FinishRouteChecks.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/LinkContext.h"
#include "toolpath/fouraxis/contours/LinkMoveChecks.h"
#include "toolpath/fouraxis/contours/MdsLayerSetBuild.h"
#include "toolpath/fouraxis/contours/SlerpDirection.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisFinishing {

namespace {

float radialDistance(const glm::vec3& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The limit is on the squared length, so vectors up to 1e-6 long count as having no direction. The
// fallback is returned as it is, not normalised.
glm::vec3 unitOrFallback(const glm::vec3& d, const glm::vec3& fallback)
{
    return glm::dot(d, d) <= 1e-12f ? fallback : glm::normalize(d);
}

std::vector<glm::vec2> layerPolygon(const std::vector<glm::vec3>& contour,
                                    const FourAxisContours::LayerFrame& frame)
{
    std::vector<glm::vec2> polygon;
    polygon.reserve(contour.size());
    for (const glm::vec3& q : contour)
        polygon.push_back(FourAxisContours::ToLayerPlane(frame, q));
    return polygon;
}

// The transposed rotation is its inverse and takes the direction from the planning frame to the
// pipeline frame. With d as its own fallback, a zero direction stays zero instead of turning into
// NaN.
ContourTestPose pipelinePose(const FourAxisContours::MdsLayerSet& set, const glm::vec3& position,
                             const glm::vec3& direction)
{
    const glm::vec3 d = glm::transpose(set.rotation) * direction;
    return {FourAxisContours::MapPlanningPoint(set, position), unitOrFallback(d, d)};
}

// A layer that is absent and one with an empty list both give null, so callers need a single test.
const std::vector<std::vector<glm::vec3>>* nonEmptyList(const LayerContourMap& contours,
                                                        std::int32_t layer)
{
    const auto found = contours.find(layer);
    return found == contours.end() || found->second.empty() ? nullptr : &found->second;
}

} // namespace

float DynamicSafetyRadius(const FinishRadiusInputs& inputs, const FinishExportSettings& settings,
                          const ToolGeometry& tool, std::int32_t layerIndex,
                          const ToolCollision::FinishLayerPose& pose)
{
    float bound = 0.0f;
    if (settings.fastValidation && settings.collisionMesh) {
        // Half the shank plus a small margin on either side of the pose: a 6 mm shank looks at z -
        // 3.001 to z + 3.001.
        const float h = float(tool.shankDiameter) / 2.0f + 0.001f;
        const float z = pose.position.z;
        bound = float(settings.collisionMesh->RadialExtentInSlab(z - h, z + h)) + inputs.toolRadius;
    } else if (settings.dynamicSafetyRadius && settings.layerContours &&
               inputs.layerExtents.count(layerIndex) != 0) {
        bound =
            std::max(inputs.layerExtents.at(layerIndex), inputs.largestExtent) + inputs.toolRadius;
    } else {
        // Leaves early, so neither the tool radius nor the clearance is added to the fallback.
        return inputs.fallbackRadius;
    }
    // The pose's own distance keeps the radius from falling inside the point where the tool
    // already is. With the pose at 60, a bound of 45 and a clearance of 5 the result is 65.
    return std::max(radialDistance(pose.position), bound) + settings.safetyClearance;
}

void AppendExportPose(std::vector<ToolCollision::FinishLayerPose>& route,
                      const ToolCollision::FinishLayerPose& pose)
{
    if (!route.empty()) {
        const ToolCollision::FinishLayerPose& last = route.back();
        const glm::vec3 dp = last.position - pose.position;
        const glm::vec3 dd = last.direction - pose.direction;
        // Layer and link flags are not compared: a pose that differs in those alone is dropped,
        // and the earlier pose keeps its own values.
        if (last.rapid == pose.rapid && glm::dot(dp, dp) <= 1e-12f && glm::dot(dd, dd) <= 1e-12f)
            return;
    }
    route.push_back(pose);
}

void RankClosedRunEntries(std::vector<FinishEntryCandidate>& out,
                          const ToolCollision::FinishLayerPose& reference,
                          const std::vector<ToolCollision::FinishLayerPose>& run,
                          double maxDistance, double maxAngleDegrees)
{
    out.clear();
    // Closure is tested by exact equality, so the last pose must be a copy of the first and not
    // merely close to it.
    if (run.size() < 4 || run.front().position != run.back().position ||
        run.front().direction != run.back().direction)
        return;
    // The small slack in radians keeps a pose lying right at the angle limit from being lost to
    // rounding.
    const double maxAngle = Math::radiansOf(maxAngleDegrees) + 1e-6;
    const glm::dvec3 ref(reference.position);
    const double rx = reference.direction.x, ry = reference.direction.y;
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        const ToolCollision::FinishLayerPose& pose = run[i];
        if (pose.rapid)
            continue;
        const glm::dvec3 p(pose.position);
        const double distance = glm::length(p - ref);
        if (distance > maxDistance)
            continue;
        const double px = pose.direction.x, py = pose.direction.y;
        // The angle between the XY parts of the directions, from 0 to pi. It needs no unit
        // vectors: (1, 0) against (0, 2) has cross product 2 and dot product 0, which gives 90
        // degrees.
        const double angle = std::atan2(std::fabs(rx * py - ry * px), rx * px + ry * py);
        if (angle > maxAngle)
            continue;
        // With radii 50 and 40, an angle of 0.1 rad and a distance of 2 the cost is 50 * 0.1 + 2 =
        // 7.
        const double cost =
            std::max(std::hypot(ref.x, ref.y), std::hypot(p.x, p.y)) * angle + distance;
        const FinishEntryCandidate candidate{i, cost};
        // Inserting in order keeps out sorted, so when a fifth entry arrives the one removed at
        // the back is the costliest.
        const auto at =
            std::upper_bound(out.begin(), out.end(), candidate,
                             [](const FinishEntryCandidate& x, const FinishEntryCandidate& y) {
                                 return x.cost < y.cost || (x.cost == y.cost && x.index < y.index);
                             });
        out.insert(at, candidate);
        if (out.size() > 4)
            out.pop_back();
    }
}

bool ToolSegmentHitsContours(const glm::vec3& p, const glm::vec3& d,
                             const std::vector<std::vector<glm::vec3>>& contours,
                             const FourAxisContours::LayerFrame& frame, float length, float offset)
{
    if (contours.empty() || length <= 1e-4f || glm::dot(d, d) <= 1e-12f)
        return false;
    const glm::vec3 unit = glm::normalize(d);
    // Clamping keeps the start from passing the far end. With length 100 and offset 6 the part
    // from 6 to 100 is tested; an offset of 100 or more leaves a single point.
    const float s = std::clamp(offset, 0.0f, length);
    const glm::vec2 start = FourAxisContours::ToLayerPlane(frame, p + s * unit);
    const glm::vec2 end = FourAxisContours::ToLayerPlane(frame, p + length * unit);
    for (const std::vector<glm::vec3>& contour : contours) {
        if (contour.size() <= 2)
            continue;
        const std::vector<glm::vec2> polygon = layerPolygon(contour, frame);
        // The end points are tested because a segment lying wholly inside a contour crosses none
        // of its edges.
        if (FourAxisContours::PointInLinkContour(start, polygon) ||
            FourAxisContours::PointInLinkContour(end, polygon))
            return true;
        const std::size_t n = polygon.size();
        for (std::size_t j = 0; j < n; ++j) {
            // The index wraps around so that the edge from the last point back to the first is
            // tested too.
            if (FourAxisContours::ClassifySegmentIntersection(start, end, polygon[j],
                                                              polygon[(j + 1) % n]) != 0)
                return true;
        }
    }
    return false;
}

bool PoseMoveHitsContours(const ContourTestPose& a, const ContourTestPose& b,
                          const ContourObstacleSet& obstacles, float length, float offset)
{
    if (length <= 1e-4f || obstacles.lists.empty())
        return false;
    const glm::vec3 normal = glm::normalize(glm::cross(obstacles.frame.u, obstacles.frame.v));
    // A missing direction at a becomes the layer normal, and one at b becomes that of a, so the
    // angle between them is then 0.
    const glm::vec3 da = unitOrFallback(a.direction, normal);
    const glm::vec3 db = unitOrFallback(b.direction, da);
    const float angle = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
    float n = std::ceil(glm::length(b.point - a.point) / 0.1f);
    // Written so that a NaN distance also ends at 2, which samples the midpoint.
    if (!(n >= 3.0f))
        n = 2.0f;
    // The finer of both divisions wins: 0.95 mm asks for 10 steps and 12.4 degrees for 13, so n is
    // 13.
    n = std::max(n, std::ceil(angle / Math::kRadPerDegF));
    const std::int64_t steps = FourAxisContours::LinkStepCount(n);
    // Both ends are left out, so a caller that needs them tested has to do it itself, as
    // ShortRetractClear does for the lifted poses.
    for (std::int64_t i = 1; i < steps; ++i) {
        const float t = float(i) / float(steps);
        const glm::vec3 point = (1.0f - t) * a.point + t * b.point;
        const glm::vec3 direction = FourAxisContours::SlerpDirection(da, db, t);
        for (const auto* list : obstacles.lists) {
            if (list &&
                ToolSegmentHitsContours(point, direction, *list, obstacles.frame, length, offset))
                return true;
        }
    }
    return false;
}

bool AdjacentLayerDirectLinkClear(const FinishExportSettings& settings, const ToolGeometry& tool,
                                  const FourAxisContours::MdsLayerSet& set,
                                  const FourAxisContours::LayerFrame& frame, float toolLength,
                                  float tipDiameter, const ToolCollision::FinishLayerPose& a,
                                  const ToolCollision::FinishLayerPose& b)
{
    if (settings.fastValidation || !settings.adaptiveLayerLinks || !settings.layerContours)
        return false;
    // Widened to 64 bits because the difference of two 32-bit layer numbers can overflow.
    if (std::abs(std::int64_t(a.layer) - std::int64_t(b.layer)) != 1)
        return false;
    // Written so that a NaN anywhere refuses the link.
    if (!(glm::length(b.position - a.position) <= settings.adaptiveLinkMaxDistance))
        return false;
    const glm::vec3 da = glm::normalize(a.direction), db = glm::normalize(b.direction);
    if (!(std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f)) <=
          settings.adaptiveLinkMaxAngle * Math::kRadPerDegF))
        return false;
    if (settings.collisionMesh) {
        const ToolCollision::Pose pa{glm::dvec3(a.position), glm::dvec3(a.direction)};
        const ToolCollision::Pose pb{glm::dvec3(b.position), glm::dvec3(b.direction)};
        if (!settings.collisionMesh->PlanningSweepClear(tool, pa, pb, true, 1024))
            return false;
    }
    const LayerContourMap& contours = *settings.layerContours;
    const std::int64_t low = std::min(a.layer, b.layer), high = std::max(a.layer, b.layer);
    ContourObstacleSet obstacles{{}, frame, toolLength};
    // For layers 4 and 5 this collects the lists of 3, 4, 5 and 6. An outer neighbour without
    // contours is passed over, whereas the two linked layers must both have some, or the link is
    // refused below.
    for (std::int64_t layer = low - 1; layer <= high + 1; ++layer) {
        if (const auto* list = nonEmptyList(contours, std::int32_t(layer)))
            obstacles.lists.push_back(list);
    }
    if (contours.empty() || !nonEmptyList(contours, a.layer) || !nonEmptyList(contours, b.layer))
        return false;
    // The tip diameter is the offset here, so the cutting end, which is at the surface, does not
    // count as a hit.
    return !PoseMoveHitsContours(pipelinePose(set, a.position, da),
                                 pipelinePose(set, b.position, db), obstacles, toolLength,
                                 tipDiameter);
}

bool ShortRetractClear(const ShortRetractQuery& query, ToolCollision::FinishLayerPose* liftedA,
                       ToolCollision::FinishLayerPose* liftedB, float t)
{
    const ToolCollision::FinishLayerPose& a = query.a;
    const ToolCollision::FinishLayerPose& b = query.b;
    // t is the share of the full lift: 0 stays at the pose and 1 reaches the full retract point.
    // The directions are not changed, so the tool turns during the middle move alone.
    const glm::vec3 liftA = (1.0f - t) * a.position + t * query.aUp;
    const glm::vec3 liftB = (1.0f - t) * b.position + t * query.bUp;
    const ContourTestPose pa = pipelinePose(query.set, a.position, a.direction);
    const ContourTestPose pA = pipelinePose(query.set, liftA, a.direction);
    const ContourTestPose pB = pipelinePose(query.set, liftB, b.direction);
    const ContourTestPose pb = pipelinePose(query.set, b.position, b.direction);
    const ContourObstacleSet& obstacles = query.obstacles;
    // The lifted poses are tested on their own because the move tests below skip their ends.
    // Offset 0 takes in the whole tool, tip included.
    for (const auto* list : obstacles.lists) {
        if (!list)
            continue;
        if (ToolSegmentHitsContours(pA.point, pA.direction, *list, obstacles.frame,
                                    obstacles.toolLength, 0.0f) ||
            ToolSegmentHitsContours(pB.point, pB.direction, *list, obstacles.frame,
                                    obstacles.toolLength, 0.0f))
            return false;
    }
    if (PoseMoveHitsContours(pa, pA, obstacles, obstacles.toolLength, 0.0f) ||
        PoseMoveHitsContours(pA, pB, obstacles, obstacles.toolLength, 0.0f) ||
        PoseMoveHitsContours(pB, pb, obstacles, obstacles.toolLength, 0.0f))
        return false;
    // Written after the last test, which is what leaves the outputs untouched on failure.
    if (liftedA) {
        *liftedA = a;
        liftedA->position = liftA;
        liftedA->rapid = true;
        liftedA->layer = b.layer;
    }
    if (liftedB) {
        *liftedB = b;
        liftedB->position = liftB;
        liftedB->rapid = true;
        liftedB->layer = b.layer;
    }
    return true;
}

} // namespace FourAxisFinishing
