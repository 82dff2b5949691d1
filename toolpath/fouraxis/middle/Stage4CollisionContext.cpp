/*
 * Answers whether the tool stays clear of the workpiece along a pass or a direct link. Building
 * the context picks one of two back ends by tool shape, and meshBuilt tells every later query
 * which one to ask. The workpiece model takes the whole tool, while the triangle hierarchy is
 * asked once per profile sample. The queries take the context as const and change nothing in it.
 */
#include "toolpath/fouraxis/middle/Stage4CollisionContext.h"

#include "geometry/MathConstants.h"
#include "geometry/ToolProfile.h"
#include "toolpath/fouraxis/middle/MiddleCoordinate.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Path4d {

namespace {

constexpr double kStage4HalfDegree = 0.008726646259971648;

// The tool direction is constant over a segment, so each profile cylinder's axis sweeps a flat
// quad, and the cylinder hits when a triangle comes within its radius of that quad.
bool segmentSweepHits(const Stage4CollisionContext& context, const Stage4PassSegment& segment)
{
    const glm::dvec3 d = Stage4PlanarUnit(segment.direction);
    if (context.meshBuilt) {
        const ToolCollision::Pose from{segment.start, d};
        const ToolCollision::Pose to{segment.end, d};
        return !context.mesh->PlanningSweepClear(context.tool, from, to, false, 1024);
    }
    // The direction turned by 90 degrees about z, so it is perpendicular to the tool axis and has
    // unit length too.
    const glm::dvec3 across(-d.y, d.x, 0.0);
    for (const Stage4ProfileSample& sample : context.profile) {
        // Corners run round the outline, low and high at the start, then high and low at the end;
        // another order would make the quad cross itself.
        const std::array<glm::dvec3, 4> quad{
            segment.start + sample.h0 * d, segment.start + sample.h1 * d,
            segment.end + sample.h1 * d, segment.end + sample.h0 * d};
        if (context.bvh.QuadHits(quad, d, across, sample.radius, sample.radiusSquared))
            return true;
    }
    return false;
}

} // namespace

Stage4CollisionContext
BuildStage4CollisionContext(const ToolGeometry& tool,
                            const std::vector<ToolCollision::MeshSlicerTriangle>& triangles)
{
    Stage4CollisionContext context;
    context.tool = tool;
    if (tool.kind == 0 && tool.variant == 1) {
        if (!triangles.empty()) {
            context.mesh.emplace(triangles, PlanningFrame{});
            context.meshBuilt = true;
        }
    } else if (!triangles.empty()) {
        context.bvh = Stage4TriangleBvh(triangles);
    }
    // The profile is sampled for both back ends, although only the hierarchy queries read it, so a
    // tool the sampler rejects fails here in either case.
    for (const ToolProfileBand& band : SampleToolProfile(tool)) {
        // The smaller radius keeps contact of up to 0.002 mm from counting as a hit. A 3 mm band
        // becomes 2.998 mm, and one of 0.001 mm becomes 0.
        const double reduced = std::max(band.radius - 0.002, 0.0);
        context.profile.push_back({band.zLow, band.zHigh, reduced, reduced * reduced});
    }
    return context;
}

bool Stage4PassSweepClear(const Stage4CollisionContext& context, const Stage4Pass& pass,
                          std::size_t* segmentsExamined)
{
    // Tested before the back end, so an empty pass is clear even when there are no triangles.
    if (pass.segments.empty())
        return true;
    if (!context.meshBuilt && context.bvh.empty())
        return false;
    for (const Stage4PassSegment& segment : pass.segments) {
        // Counted before the test, so the segment that hits is included.
        if (segmentsExamined)
            ++*segmentsExamined;
        if (segmentSweepHits(context, segment))
            return false;
    }
    return true;
}

std::size_t Stage4DirectLinkSteps(const Stage4LinkPose& from, const Stage4LinkPose& to, double step)
{
    const double theta0 = std::atan2(from.direction.y, from.direction.x);
    const double theta1 = std::atan2(to.direction.y, to.direction.x);
    // The remainder wraps the turn to the shorter way round: from 170 to -170 degrees the raw
    // difference is -340, which becomes +20 and later gives about 40 intervals.
    const double turn = std::remainder(theta1 - theta0, Math::kTwoPi);
    const double distance = glm::length(glm::dvec3(to.position) - glm::dvec3(from.position));
    double k1 = std::ceil(distance / step);
    // At least two intervals guarantee one interior sample, even for a link of zero length. With
    // step 0.02, a 0.03 mm link gives 2 and a 0.05 mm link gives 3.
    if (k1 < 3.0)
        k1 = 2.0;
    const double k2 = std::ceil(std::fabs(turn) / kStage4HalfDegree);
    return std::size_t(std::max(k1, k2));
}

bool Stage4DirectLinkClear(const Stage4LinkPose& from, const Stage4LinkPose& to,
                           const Stage4CollisionContext& context, double step)
{
    if (!context.meshBuilt && context.bvh.empty())
        return false;
    const double theta0 = std::atan2(from.direction.y, from.direction.x);
    const double theta1 = std::atan2(to.direction.y, to.direction.x);
    const double turn = std::remainder(theta1 - theta0, Math::kTwoPi);
    const std::size_t n = Stage4DirectLinkSteps(from, to, step);
    const glm::dvec3 p0(from.position), p1(to.position);
    // Position and angle advance by the same fraction, so the tool turns evenly while it moves.
    // Starting at 1 and stopping before n leaves out both ends.
    for (std::size_t i = 1; i < n; ++i) {
        const double f = double(i) / double(n);
        const glm::dvec3 position = (1.0 - f) * p0 + f * p1;
        const double theta = theta0 + f * turn;
        const glm::dvec3 direction(std::cos(theta), std::sin(theta), 0.0);
        if (context.meshBuilt) {
            if (context.mesh->Collides(context.tool, {position, direction}, 0.0, 1e-4))
                return false;
            continue;
        }
        for (const Stage4ProfileSample& sample : context.profile)
            if (context.bvh.SegmentHits(position + sample.h0 * direction,
                                        position + sample.h1 * direction, sample.radius,
                                        sample.radiusSquared))
                return false;
    }
    return true;
}

} // namespace Path4d
