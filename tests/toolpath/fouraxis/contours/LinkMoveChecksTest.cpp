#include "toolpath/fouraxis/contours/LinkMoveChecks.h"
#include "tests/support/fouraxis/FourAxisShapes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

using namespace FourAxisContours;
namespace shapes = brenwick::test::fouraxis;

namespace {

PipelinePose linkPose(const glm::vec3& p, const glm::vec3& d = {0, 1, 0})
{
    PipelinePose pose;
    pose.position = p;
    pose.toolDirection = d;
    return pose;
}

std::vector<glm::vec2> rect(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The layer plane is the planning xy plane; no model unless given.
LinkContext planeContext()
{
    LinkContext context;
    context.linkStep = 0.1f;
    return context;
}

ToolGeometry linkBall()
{
    ToolGeometry tool;
    tool.kind = 1;
    tool.tipDiameter = tool.shankDiameter = 1.0;
    tool.overallLength = 10.0;
    tool.cuttingLength = 5.0;
    return tool;
}

} // namespace

TEST(LinkMoveChecks, ClassifySegmentIntersection)
{
    struct Case
    {
        const char* name;
        glm::vec2 p0, p1, q0, q1;
        int expected;
    } cases[] = {
        {"apart", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 0},
        {"sharing an end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, 1},
        {"an end within eps", {0, 0}, {1, 0}, {1.000005f, 0}, {1, 1}, 1},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 1},
        {"a clean X", {0, 0}, {1, 1}, {0, 1}, {1, 0}, 2},
        {"T just short, short segments", {0, 0}, {1, 0}, {0.5f, 0.0005f}, {0.5f, 1}, 0},
        // the same gap scaled by 100: eps grows with the longer segment's square
        {"T just short, long segments", {0, 0}, {100, 0}, {50, 0.0005f}, {50, 100}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifySegmentIntersection(c.p0, c.p1, c.q0, c.q1), c.expected) << c.name;
}

TEST(LinkMoveChecks, NoModelMeansClearSweepsAndNoLimits)
{
    const LinkContext context = planeContext();
    const PipelinePose a = linkPose({0, 0, 0}, {1, 0, 0}), b = linkPose({10, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(LinkSweepClear(context, a, b));
    EXPECT_EQ(CheckLinkMove(context, a, b), 0);
}

TEST(LinkMoveChecks, LengthAndTurnLimitsWithAModel)
{
    LinkContext context = planeContext();
    const ToolGeometry tool = linkBall();
    context.tool = &tool;
    // a block far from every move, so only the limits can block
    context.mesh = std::make_shared<const ToolCollision::Mesh>(
        shapes::boxTriangles({100, 100, 100}, {101, 101, 101}), PlanningFrame{});
    const PipelinePose a = linkPose({0, 0, 0});
    struct Case
    {
        const char* name;
        PipelinePose b;
        bool blocked;
    } cases[] = {
        {"2.0 long", linkPose({2, 0, 0}), false},
        {"the next float", linkPose({std::nextafter(2.0f, 3.0f), 0, 0}), true},
        {"turned 4°", linkPose({1, 0, 0}, {std::sin(0.0698f), std::cos(0.0698f), 0}), false},
        {"turned 6°", linkPose({1, 0, 0}, {std::sin(0.1047f), std::cos(0.1047f), 0}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLinkMove(context, a, c.b) != 0, c.blocked) << c.name;
    EXPECT_TRUE(LinkSweepClear(context, a, cases[0].b));

    // a move through the block is refused by the sweep
    const PipelinePose in = linkPose({100.5f, 99.0f, 100.5f}),
                       through = linkPose({100.5f, 100.5f, 100.5f});
    EXPECT_FALSE(LinkSweepClear(context, in, through));
    EXPECT_EQ(CheckLinkMove(context, in, through), kLinkBlocked);
}

TEST(LinkMoveChecks, PlanarTestOnlyBeyondTwoLinkSteps)
{
    // A wall across the move at x = 0.15; the tool itself is too short to test.
    LinkContext context = planeContext();
    const std::vector<std::vector<glm::vec3>> obstacles(1);
    context.obstacleContours = &obstacles;
    context.contourChecks = true;
    context.contours2D = {rect(0.14f, -1, 0.16f, 1)};
    context.toolLength = 0.0f;
    const PipelinePose a = linkPose({0, 0, 0});
    EXPECT_EQ(CheckLinkMove(context, a, linkPose({0.2f, 0, 0})), 0);
    EXPECT_EQ(CheckLinkMove(context, a, linkPose({0.3f, 0, 0})), kLinkCrossesContours);
    // with contour checks off only the sweep counts
    context.contourChecks = false;
    EXPECT_EQ(CheckLinkMove(context, a, linkPose({0.3f, 0, 0})), 0);
    // and with the tool long enough to reach the wall, the move is blocked
    context.contourChecks = true;
    context.toolLength = 5.0f;
    const glm::vec3 slanted = glm::normalize(glm::vec3(1, 1, 0));
    EXPECT_EQ(CheckLinkMove(context, linkPose({0, 0, 0}, slanted), linkPose({0.3f, 0, 0}, slanted)),
              kLinkBlocked + kLinkCrossesContours);
}

TEST(LinkMoveChecks, ToolSegmentsAgainstContours)
{
    LinkContext context = planeContext();
    context.contours2D = {rect(-10, -10, 10, 10)};
    context.toolLength = 1.0f;
    // wholly inside: both ends inside, no edge crossed
    EXPECT_TRUE(LinkToolHitsContours(context, {0, 0, 0}, {0, 1, 0}));
    EXPECT_TRUE(LinkToolHitsContours(context, {0, 9.5f, 0}, {0, 1, 0}));
    EXPECT_FALSE(LinkToolHitsContours(context, {0, 12, 0}, {0, 1, 0}));
    // a zero direction uses the layer normal, which leaves the segment a point
    EXPECT_FALSE(LinkToolHitsContours(context, {0, 12, 0}, {0, 0, 0}));
    context.toolLength = 1e-4f;
    EXPECT_FALSE(LinkToolHitsContours(context, {0, 0, 0}, {0, 1, 0}));

    // 0.15 apart: one interior sample, halfway
    context.toolLength = 0.01f;
    context.contours2D = {rect(0.07f, -0.01f, 0.08f, 0.02f)};
    EXPECT_TRUE(LinkMoveHitsContours(context, linkPose({0, 0, 0}), linkPose({0.15f, 0, 0})));
    context.contours2D = {rect(0.03f, -0.01f, 0.04f, 0.02f)};
    EXPECT_FALSE(LinkMoveHitsContours(context, linkPose({0, 0, 0}), linkPose({0.15f, 0, 0})));
}
