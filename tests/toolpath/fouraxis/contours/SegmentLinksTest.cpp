/*
 * Plans the link between two tool poses and checks what lands in the layer: how many poses,
 * whether they are rapid, how far out they go and which counter rises. A test builds a
 * LinkFixture, adjusts its context, calls PlanSegmentLink and then reads the path and counters
 * from the fixture's own layer. Detours are judged by the radius about the z axis, because a
 * lifted pose lies farther out than both ends. The last test leaves the planner aside and drives
 * AppendInterpolatedMove directly.
 */
#include "toolpath/fouraxis/contours/SegmentLinks.h"
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/contours/LinkMoveChecks.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

using namespace FourAxisContours;
namespace shapes = brenwick::test::fouraxis;

namespace {

PipelinePose segPose(const glm::vec3& p, const glm::vec3& d)
{
    PipelinePose pose;
    pose.position = p;
    // The direction may have any length but zero, which cannot be normalized.
    pose.toolDirection = glm::normalize(d);
    return pose;
}

// Layer plane = xy, rotary axis = z through the origin, identity planning
// frame, no model and no contours unless a test adds them.
struct LinkFixture
{
    MdsLayer layer;
    LinkContext context;
    std::vector<std::vector<glm::vec3>> obstacles;

    LinkFixture()
    {
        // The context points into this same object, here and again in obstacle(). A copied fixture
        // would still write to the layer of the one it was copied from.
        context.layer = &layer;
        context.linkStep = 0.1f;
        context.legStep = 1.0f;
    }

    void obstacle(std::vector<glm::vec2> outline)
    {
        // Each outline is stored twice, as a 3D contour at z = 0 and as a 2D one. The move comes
        // last because the loop still reads the outline.
        std::vector<glm::vec3> contour;
        for (const glm::vec2& p : outline)
            contour.emplace_back(p, 0.0f);
        obstacles.push_back(contour);
        context.obstacleContours = &obstacles;
        context.contours2D.push_back(std::move(outline));
    }
};

float radiusOf(const glm::vec3& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// A wedge from the origin between 30° and 60°, out to radius 12.
std::vector<glm::vec2> wedge(float radius)
{
    std::vector<glm::vec2> outline{{0, 0}};
    // Seven arc points 5° apart follow the apex. The first point is not repeated at the end.
    for (int k = 0; k <= 6; ++k) {
        const float a = (30.0f + 5.0f * float(k)) * Math::kPiF / 180.0f;
        outline.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return outline;
}

} // namespace

TEST(SegmentLinks, EqualPosesAppendOnlyTheTarget)
{
    LinkFixture f;
    const PipelinePose a = segPose({1, 2, 3}, {1, 0, 0});
    PlanSegmentLink(f.context, a, a);
    ASSERT_EQ(f.layer.path.size(), 1u);
    PlanSegmentLink(f.context, a, a); // the path already ends there
    EXPECT_EQ(f.layer.path.size(), 1u);
    EXPECT_EQ(f.layer.safetyRetracts + f.layer.directLinks + f.layer.liftedLinks, 0u);
}

TEST(SegmentLinks, DirectMovesUnlessForcedToDetour)
{
    LinkFixture f;
    const PipelinePose a = segPose({5, 0, 0}, {1, 0, 0}), b = segPose({5, 0.3f, 0}, {1, 0, 0});
    PlanSegmentLink(f.context, a, b);
    // The start pose is not appended: the three poses stand at y = 0.1, 0.2 and 0.3.
    ASSERT_EQ(f.layer.path.size(), 3u); // 0.3 in steps of 0.1
    for (const PipelinePose& p : f.layer.path) {
        EXPECT_EQ(p.rapid, 0);
        EXPECT_EQ(p.adjusted, 1);
    }
    EXPECT_EQ(f.layer.path.back().position, b.position);

    LinkFixture forced;
    forced.context.forceDetour = true;
    forced.context.safeRadius = 20.0f;
    PlanSegmentLink(forced.context, a, b);
    EXPECT_EQ(forced.layer.safetyRetracts, 1u);
    EXPECT_GT(forced.layer.path.size(), 3u);
    for (const PipelinePose& p : forced.layer.path)
        EXPECT_EQ(p.rapid, 1);
    EXPECT_EQ(forced.layer.path.back().position, b.position);
}

TEST(SegmentLinks, FastModeFallsToTheFullRetract)
{
    LinkFixture f;
    const ToolGeometry tool{1, 1, 1.0, 1.0, 10.0, 5.0, 0.0};
    f.context.tool = &tool;
    // The box lies far from both poses, so there is a model to check against but nothing near the
    // link to hit.
    f.context.mesh = std::make_shared<const ToolCollision::Mesh>(
        shapes::boxTriangles({100, 100, 100}, {101, 101, 101}), PlanningFrame{});
    f.context.fast = true;
    f.context.safeRadius = 20.0f;
    f.obstacle(wedge(12.0f)); // the lifted detour would be tried here without fast mode
    // 5 mm apart: too far for the local link and the direct move
    const PipelinePose a = segPose({5, 0, 0}, {1, 0, 0}), b = segPose({5, 5, 0}, {1, 0, 0});
    PlanSegmentLink(f.context, a, b);
    EXPECT_EQ(f.layer.safetyRetracts, 1u);
    EXPECT_EQ(f.layer.directLinks + f.layer.liftedLinks, 0u);
    float outermost = 0.0f;
    for (const PipelinePose& p : f.layer.path)
        outermost = std::max(outermost, radiusOf(p.position));
    EXPECT_NEAR(outermost, 20.0f, 1e-3f);
}

TEST(SegmentLinks, LiftSearchBracketsAndRefines)
{
    struct Case
    {
        const char* name;
        std::vector<glm::vec2> obstacle;
        // With ends at radius 5 and a safe radius of 20, a fraction of 0.0625 is radius 5.9375 and
        // 0.75 is radius 16.25. The lower bound is strict, so the first case also demands some
        // lift.
        float lowest, highest; // the lift fraction's bracket
    } cases[] = {
        {"clear at once", {{50, 50}, {51, 50}, {51, 51}, {50, 51}}, 0.0f, 0.0625f},
        {"clear only at the full lift", wedge(12.0f), 0.75f, 1.0f},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.context.forceDetour = true;
        f.context.safeRadius = 20.0f;
        f.context.toolLength = 0.5f;
        f.obstacle(c.obstacle);
        // The ends stand at 0° and 90°, so the short way round passes through the wedge between
        // 30° and 60°.
        const PipelinePose a = segPose({5, 0, 0}, {1, 0, 0}), b = segPose({0, 5, 0}, {0, 1, 0});
        PlanSegmentLink(f.context, a, b);
        EXPECT_EQ(f.layer.safetyRetracts, 1u) << c.name;
        float lifted = 0.0f;
        for (const PipelinePose& p : f.layer.path)
            lifted = std::max(lifted, radiusOf(p.position));
        const float fraction = (lifted - 5.0f) / 15.0f;
        EXPECT_GT(fraction, c.lowest) << c.name;
        EXPECT_LE(fraction, c.highest + 1e-5f) << c.name;
        // a lifted detour never reaches the arc over the cylinder
        EXPECT_EQ(f.layer.path.back().position, b.position) << c.name;
    }
}

TEST(SegmentLinks, FullRetractTakesTheShorterArc)
{
    LinkFixture f;
    f.context.forceDetour = true;
    f.context.safeRadius = 10.0f;
    // The ends are 20° apart by way of 180° but 340° apart by way of 0°. At radius 5 their x is 5
    // cos 170° = -4.924, just inside the limit of -4.9 below.
    const float a170 = 170.0f * Math::kPiF / 180.0f;
    const glm::vec3 da(std::cos(a170), std::sin(a170), 0), db(std::cos(-a170), std::sin(-a170), 0);
    PlanSegmentLink(f.context, segPose(5.0f * da, da), segPose(5.0f * db, db));
    EXPECT_EQ(f.layer.safetyRetracts, 1u);
    for (const PipelinePose& p : f.layer.path)
        EXPECT_LT(p.position.x, -4.9f); // round by 180°, never by 0°

    LinkFixture unit;
    unit.context.forceDetour = true; // safe radius 0: a cylinder of radius 1
    // Both ends lie at radius 0.5, inside the unit cylinder, so the outermost pose measures the
    // cylinder and not an end.
    PlanSegmentLink(unit.context, segPose({0.5f, 0, 0}, {1, 0, 0}),
                    segPose({0, 0.5f, 0}, {0, 1, 0}));
    float outermost = 0.0f;
    for (const PipelinePose& p : unit.layer.path)
        outermost = std::max(outermost, radiusOf(p.position));
    EXPECT_NEAR(outermost, 1.0f, 1e-5f);
}

TEST(SegmentLinks, TaperedBallKeepsItsCentreOnTheLine)
{
    LinkFixture f;
    const ToolGeometry tapered{2, 1, 2.0, 6.0, 30.0, 20.0, 10.0};
    f.context.tool = &tapered;
    const float turn = 0.5f;
    const PipelinePose a = segPose({5, 0, 0}, {1, 0, 0});
    const PipelinePose b = segPose({5, 1, 0.5f}, {std::cos(turn), std::sin(turn), 0});
    AppendInterpolatedMove(f.context, a, b, 0.1f);
    ASSERT_GT(f.layer.path.size(), 5u);
    // The ball's centre sits one unit along the tool direction from the position. As the direction
    // turns by 0.5 rad, the centre keeps to a straight line and the position does not.
    const glm::vec3 ca = a.position + a.toolDirection, cb = b.position + b.toolDirection;
    for (std::size_t i = 0; i + 1 < f.layer.path.size(); ++i) {
        const PipelinePose& p = f.layer.path[i];
        const glm::vec3 centre = p.position + glm::normalize(p.toolDirection);
        // The cross product with a unit vector has the length of the centre's distance from the
        // line.
        const glm::vec3 off = glm::cross(centre - ca, glm::normalize(cb - ca));
        EXPECT_LT(glm::length(off), 1e-5f) << i;
    }
    EXPECT_EQ(f.layer.path.back().position, b.position);
}
