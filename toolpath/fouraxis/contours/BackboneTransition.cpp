/*
 * Judges a move by laying sample poses along it and testing each one against the workpiece mesh
 * and then the collision tree, stopping at the first hit. InterpolatePose makes the samples by
 * blending the unwrapped angle, which keeps the way round that the two end poses imply. Fast mode
 * answers before any sampling. Where there is a mesh, a sweep query between the two end poses must
 * pass as well.
 */
#include "toolpath/fouraxis/contours/BackboneTransition.h"

#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/BackboneRuns.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace FourAxisContours {
namespace {

bool taperedBallOfVariantOne(const ToolGeometry& tool)
{
    return tool.kind == 2 && tool.variant == 1;
}

ToolCollision::Pose transitionCollisionPose(const FourAxisContours::MdsPose& pose)
{
    ToolCollision::Pose out;
    out.position = glm::dvec3(pose.toolPoint);
    out.direction = glm::dvec3(pose.toolDirection);
    return out;
}

} // namespace

void InterpolatePose(FourAxisContours::MdsPose& out, const FourAxisContours::MdsPose& a,
                     const FourAxisContours::MdsPose& b, std::int32_t motion,
                     const ToolGeometry& cuttingTool, float s)
{
    out.layer = b.layer;
    out.motion = motion;
    out.contactPoint = a.contactPoint * (1.0f - s) + b.contactPoint * s;
    out.toolPoint = a.toolPoint * (1.0f - s) + b.toolPoint * s;
    out.unwrappedAngle = a.unwrappedAngle * (1.0f - s) + b.unwrappedAngle * s;
    // The direction follows from the blended unwrapped angle. From 350 to 370 degrees the middle
    // is 360, reduced to 0; blending the reduced angles 350 and 10 would swing the tool round
    // through 180.
    out.angle = FourAxisContours::ReducedAngle(out.unwrappedAngle);
    out.toolDirection = {std::cos(out.angle), std::sin(out.angle), 0.0f};
    out.flag = false;
    if (motion != 0)
        return;
    // The ends copy the given tool points, so rounding in the centre arithmetic below cannot shift
    // them.
    if (s <= 0.0f) {
        out.toolPoint = a.toolPoint;
    } else if (s >= 1.0f) {
        out.toolPoint = b.toolPoint;
    } else if (taperedBallOfVariantOne(cuttingTool)) {
        const float radius = float(cuttingTool.tipDiameter / 2.0);
        // The ball centre lies one radius from the tool point along the tool direction. The centre
        // moves in a straight line, and stepping back along the turned direction gives the tool
        // point, which may therefore leave the straight blend set above.
        const glm::vec3 centreA = a.toolPoint + radius * glm::normalize(a.toolDirection);
        const glm::vec3 centreB = b.toolPoint + radius * glm::normalize(b.toolDirection);
        const glm::vec3 centre = centreA * (1.0f - s) + centreB * s;
        out.toolPoint = centre - radius * glm::normalize(out.toolDirection);
    }
}

bool TransitionClear(const FourAxisContours::MdsPose& a, const FourAxisContours::MdsPose& b,
                     const FourAxisContours::AtomTree& tree, const FinishPlanner& planner,
                     const TaperedCollisionProfile* profile, CollisionTreeCounters* counters)
{
    const PlannerParameters& p = planner.Parameters();
    const float dist = glm::length(b.toolPoint - a.toolPoint);
    const float turn = std::fabs(b.unwrappedAngle - a.unwrappedAngle);
    // The turn limit is just above one 5 degree direction step (0.0872665), so a move of one step
    // passes despite rounding and a move of two does not.
    if (p.fast_mode)
        return dist <= std::max(2.0f * p.atomic_spacing_mm, 0.5f) && turn <= 0.087441f;

    // A distance of 0.35 at spacing 0.1 gives 4 steps and a turn of 0.2 gives 5, so n is 5 and six
    // poses are tested. The floor of 0.01 keeps a zero spacing out of the division.
    int distanceSamples = int(std::ceil(dist / std::max(0.01f, p.atomic_spacing_mm)));
    if (distanceSamples < 3)
        distanceSamples = 2;
    const int turnSamples = int(std::ceil(turn / 0.043633234f));
    // n is at least 2, so dividing by it is sound even for two equal poses, and at least one pose
    // between the ends is tested.
    const int n = std::max(distanceSamples, turnSamples);

    // Edges of the slice within this distance of either end's contact point are passed over at the
    // leaves; otherwise the contour being cut would block its own move.
    const float exclusion = std::max(1.1f * p.tool_tip_radius_mm, 0.01f);
    const float sliceTolerance = std::max(0.01f * p.layer_height_mm, 1e-5f);
    // Clamped at zero, so an allowance larger than the radii cannot turn the query box inside out.
    const float grow = std::max(
        std::max(p.tool_tip_radius_mm, p.tool_shank_radius_mm) - p.collision_allowance_mm, 0.0f);
    const float margin = std::max(p.tool_shank_radius_mm - p.collision_allowance_mm, 0.0f);
    for (int i = 0; i <= n; ++i) {
        FourAxisContours::MdsPose sample;
        InterpolatePose(sample, a, b, 0, p.cutting_tool, float(i) / float(n));
        if (p.collision_mesh != nullptr &&
            p.collision_mesh->Collides(p.collision_tool, transitionCollisionPose(sample), 0.0,
                                       1e-4))
            return false;
        // A negative root means there is no node to visit, which leaves the mesh as the only
        // obstacle.
        if (tree.root < 0)
            continue;
        const glm::vec3 t = sample.toolPoint;
        const glm::vec3 e = p.tool_length_mm * sample.toolDirection;
        SweepTraversalContext context;
        context.first = a;
        context.sliceTolerance = sliceTolerance;
        context.exclusionRadiusSquared = exclusion * exclusion;
        context.last = b;
        context.profile = profile;
        context.sample = sample;
        context.planner = &planner;
        context.boxMin = glm::min(t, t + e) - grow;
        context.boxMax = glm::max(t, t + e) + grow;
        // The context keeps a pointer to this query, so both live for one sample only and are
        // built afresh for the next.
        std::optional<ProfileQuery> query;
        if (profile != nullptr)
            query = MakeProfileQuery(*profile, t, sample.toolDirection, grow);
        context.query = query ? &*query : nullptr;
        if (!SweepPoseClearOfCollisionTree(tree, tree.root, context.boxMin, context.boxMax, t, e,
                                           glm::dot(e, e), margin, context, context.query, counters,
                                           p.profile_pruning))
            return false;
    }
    if (p.collision_mesh == nullptr)
        return true;
    // Set for the same tool kind whose ball centre InterpolatePose moves in a straight line,
    // provided the tip has a size.
    const bool ball = taperedBallOfVariantOne(p.cutting_tool) && p.cutting_tool.tipDiameter > 0.0;
    return p.collision_mesh->PlanningSweepClear(p.collision_tool, transitionCollisionPose(a),
                                                transitionCollisionPose(b), ball, 1024);
}

} // namespace FourAxisContours
