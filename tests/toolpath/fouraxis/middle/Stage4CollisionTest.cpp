// The stage-4 collision checks: which back end a tool gets, the own
// hierarchy's pruning against a loop over every triangle, passes beside a
// block at the reduced tool radius, and the sampling of direct links.

#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/middle/MiddleToolStage4Connector.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Path4d;
namespace shapes = brenwick::test::fouraxis;

// The tests build a tool, turn a few triangles into a collision context, and compare the answers
// of the pass and link checks with results known from the geometry. The context holds either a
// collision mesh or an own triangle hierarchy, and the checks read whichever one was built, so
// several tests repeat their cases over tool kinds to reach both. The hierarchy is also queried
// directly and compared with brute-force distances, and the distance functions beneath it are
// checked on shapes whose answers can be worked out by hand. Kinds 2 and 3 get a 2 mm tip and a 10
// degree taper; the others are plain 6 mm cylinders.
ToolGeometry stage4Tool(int kind, int variant)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.variant = variant;
    tool.tipDiameter = 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 20.0;
    tool.taperHalfAngle = (kind == 2 || kind == 3) ? 10.0 : 0.0;
    if (kind == 2 || kind == 3)
        tool.tipDiameter = 2.0;
    return tool;
}

Stage4Pass onePass(const glm::dvec3& start, const glm::dvec3& end, const glm::dvec3& direction)
{
    Stage4Pass pass;
    pass.segments.push_back({start, end, direction});
    return pass;
}

// Exactly one back end is filled for a block that has triangles. Kind 0 with variant 1 gets the
// mesh and leaves the hierarchy empty; the five other combinations do the reverse. The radius
// profile is needed in both cases.
TEST(Stage4Collision, OnlyTheFlatEndOfTheNormalProfileUsesTheCollisionModel)
{
    const shapes::Triangles block = shapes::boxTriangles({10, -5, -5}, {20, 5, 5});
    struct Case
    {
        int kind, variant;
        bool mesh;
    };
    for (const Case& c : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}, Case{1, 0, false},
                          Case{2, 1, false}, Case{3, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " variant " << c.variant);
        const Stage4CollisionContext context =
            BuildStage4CollisionContext(stage4Tool(c.kind, c.variant), block);
        EXPECT_EQ(context.meshBuilt, c.mesh);
        EXPECT_EQ(context.mesh.has_value(), c.mesh);
        EXPECT_EQ(context.bvh.empty(), c.mesh);
        ASSERT_FALSE(context.profile.empty());
        for (const Stage4ProfileSample& s : context.profile) {
            EXPECT_GE(s.radius, 0.0);
            // The squared radius is stored beside the radius and compared with squared distances,
            // so the two must not drift apart.
            EXPECT_DOUBLE_EQ(s.radiusSquared, s.radius * s.radius);
        }
    }
}

// With no triangles even kind 0 with variant 1 builds no mesh, so neither back end has anything to
// test against. The answer is then a refusal, not "nothing hit": an empty model must not let a
// pass or a link through.
TEST(Stage4Collision, NoTrianglesMakeEveryPassCollideAndRefuseEveryLink)
{
    const Stage4Pass pass = onePass({0, 0, 0}, {0, 0, 5}, {1, 0, 0});
    const Stage4LinkPose a{{0, 0, 0}, {1, 0}};
    const Stage4LinkPose b{{0, 0, 1}, {1, 0}};
    for (int kind = 0; kind < 4; ++kind) {
        for (int variant = 0; variant < 2; ++variant) {
            const Stage4CollisionContext context =
                BuildStage4CollisionContext(stage4Tool(kind, variant), {});
            EXPECT_FALSE(context.meshBuilt);
            EXPECT_TRUE(context.bvh.empty());
            EXPECT_FALSE(MiddleToolStage4Connector::PassSweepClear(context, pass));
            EXPECT_FALSE(MiddleToolStage4Connector::DirectLinkClear(a, b, context, 0.02));
            // A pass without segments stays clear.
            EXPECT_TRUE(MiddleToolStage4Connector::PassSweepClear(context, Stage4Pass{}));
        }
    }
}

// The tool (radius 3, shank along +x) moves along z beside a block whose
// face lies at y = face. The own hierarchy tests the radius less 0.002 mm,
// the collision model the full radius.
TEST(Stage4Collision, PassesBesideABlockAtTheReducedRadius)
{
    struct Case
    {
        int kind;
        double face;
        bool clear;
    };
    // The face at 2.999 tells the two radii apart. Kind 1 tests 3 - 0.002 = 2.998, which stays
    // short of the face, so the pass is clear; kind 0 tests the full 3 and hits. The faces at 2.9
    // and 3.1 give the same answer for both.
    for (const Case& c : {Case{0, 2.9, false}, Case{0, 3.1, true}, Case{0, 2.999, false},
                          Case{1, 2.9, false}, Case{1, 3.1, true}, Case{1, 2.999, true}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " face " << c.face);
        const shapes::Triangles block =
            shapes::boxTriangles({10.0f, float(c.face), -5.0f}, {20.0f, 12.0f, 5.0f});
        const Stage4CollisionContext context =
            BuildStage4CollisionContext(stage4Tool(c.kind, 1), block);
        // The block spans z from -5 to 5. The first segment ends at z = -9, where the tool reaches
        // -6, and the last begins at 9, where it reaches down to 6, so just the middle segment can
        // touch the block.
        Stage4Pass pass = onePass({0, 0, -14}, {0, 0, -9}, {1, 0, 0});
        pass.segments.push_back({{0, 0, -9}, {0, 0, 9}, {1, 0, 0}});
        pass.segments.push_back({{0, 0, 9}, {0, 0, 14}, {1, 0, 0}});
        std::size_t examined = 0;
        EXPECT_EQ(Stage4PassSweepClear(context, pass, &examined), c.clear);
        // The sweep stops at the first segment that hits. A colliding pass therefore counts the
        // clear first segment and the hitting second one, while a clear pass counts all three.
        EXPECT_EQ(examined, c.clear ? 3u : 2u);
    }
}

// Random triangles and random quads and segments: the pruned descent finds a
// hit exactly when a loop over every triangle does.
TEST(Stage4Collision, HierarchyQueriesMatchEveryTriangle)
{
    // The seed is fixed, but the standard leaves the output of the float distributions to the
    // library, so the shapes may differ between platforms. The test compares two answers for the
    // same shapes and pins no drawn value.
    std::mt19937 random(84);
    std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
    std::uniform_real_distribution<float> small(-1.5f, 1.5f);
    shapes::Triangles triangles;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 centre(coordinate(random), coordinate(random), coordinate(random));
        triangles.push_back({centre + glm::vec3(small(random), small(random), small(random)),
                             centre + glm::vec3(small(random), small(random), small(random)),
                             centre + glm::vec3(small(random), small(random), small(random))});
    }
    const Stage4TriangleBvh bvh(triangles);
    ASSERT_FALSE(bvh.empty());
    for (const Stage4BvhNode& node : bvh.nodes) {
        // A negative left child marks a leaf, and a leaf holds at most 8 triangles.
        if (node.left < 0) {
            EXPECT_LE(node.end - node.first, 8u);
        }
    }

    std::uniform_real_distribution<double> angle(0.0, Math::kTwoPi);
    int quadHits = 0, segmentHits = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const double theta = angle(random);
        const glm::dvec3 d(std::cos(theta), std::sin(theta), 0.0);
        // The shank direction d is a unit vector in the xy plane, and across is d turned by 90
        // degrees in that plane, so the two form an orthonormal pair for the quad query.
        const glm::dvec3 across(-d.y, d.x, 0.0);
        const glm::dvec3 start(coordinate(random), coordinate(random), coordinate(random));
        const glm::dvec3 end =
            start + glm::dvec3(small(random), small(random), 2.0 * small(random));
        // small lies between -1.5 and 1.5, so the radius stays between 0.25 and 1.75 and is never
        // zero or negative.
        const double r = 1.0 + 0.5 * small(random);
        // The quad is the area a 4 mm long shank axis sweeps while its base moves from start to
        // end. Opposite sides are parallel, so it is flat, and cutting it along the diagonal from
        // corner 0 to corner 2 gives two triangles that cover it exactly.
        const std::array<glm::dvec3, 4> quad{start, start + 4.0 * d, end + 4.0 * d, end};
        bool quadBrute = false, segmentBrute = false;
        for (const Stage4BvhTriangle& t : bvh.triangles) {
            // A hit means strictly closer than the radius, and the hierarchy queries must use the
            // same strict comparison to agree here.
            quadBrute =
                quadBrute ||
                TriangleTriangleDistanceSquared(t.corners, {quad[0], quad[1], quad[2]}) < r * r ||
                TriangleTriangleDistanceSquared(t.corners, {quad[0], quad[2], quad[3]}) < r * r;
            segmentBrute =
                segmentBrute || SegmentTriangleDistanceSquared(start, end, t.corners) < r * r;
        }
        EXPECT_EQ(bvh.QuadHits(quad, d, across, r, r * r), quadBrute) << trial;
        EXPECT_EQ(bvh.SegmentHits(start, end, r, r * r), segmentBrute) << trial;
        quadHits += quadBrute;
        segmentHits += segmentBrute;
    }
    // Both answers occur, so the comparison means something.
    EXPECT_GT(quadHits, 0);
    EXPECT_LT(quadHits, 300);
    // No upper bound is needed for segments. The segment is the quad's edge between corners 0 and
    // 3, so whatever hits the segment also hits the quad, and the bound on quad hits covers both.
    EXPECT_GT(segmentHits, 0);
}

// The expected values are squared distances: 2 mm above the face gives 4, 3 mm beside the edge at
// x = 0 gives 9. Shapes that cross must give zero, not the distance between their nearest edges or
// corners.
TEST(Stage4Collision, DistancesOfCrossingAndSeparatedShapes)
{
    const Stage4Triangle ground{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    // A segment through the face, one above it, one beside an edge.
    EXPECT_DOUBLE_EQ(SegmentTriangleDistanceSquared({1, 1, -1}, {1, 1, 1}, ground), 0.0);
    EXPECT_NEAR(SegmentTriangleDistanceSquared({1, 1, 2}, {2, 2, 2}, ground), 4.0, 1e-12);
    EXPECT_NEAR(SegmentTriangleDistanceSquared({-3, 1, 0}, {-3, 2, 0}, ground), 9.0, 1e-12);
    // A triangle piercing the ground, one hovering above, a degenerate one.
    EXPECT_DOUBLE_EQ(TriangleTriangleDistanceSquared(ground, {{2, 2, -1}, {2, 2, 1}, {3, 2, 1}}),
                     0.0);
    EXPECT_NEAR(TriangleTriangleDistanceSquared(ground, {{2, 2, 3}, {4, 2, 3}, {2, 4, 3}}), 9.0,
                1e-12);
    // The three corners lie on one line, so the triangle has no normal. The nearest point is the
    // corner (1, 0, 0), which gives 1 + 25 = 26.
    EXPECT_NEAR(PointTriangleDistanceSquared({0, 0, 5}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), 26.0,
                1e-12);
}

TEST(Stage4Collision, DirectLinksAreSampledByStepAndTurn)
{
    const auto degrees = [](double a) {
        return glm::vec2(float(std::cos(a * Math::kPi / 180.0)),
                         float(std::sin(a * Math::kPi / 180.0)));
    };
    struct Case
    {
        double distance, turnDegrees;
        std::size_t steps;
    };
    // The larger of the two counts wins, with a minimum of 2. At a step of 0.02, 0.05 mm is 2.5
    // steps and rounds up to 3, while 0.01 mm and no movement at all both give 2. The sign of a
    // turn does not matter, and 350.1 degrees counts as the 9.9 degrees the other way round, hence
    // 20 again.
    for (const Case& c :
         {Case{0.01, 0.0, 2}, Case{0.02, 9.9, 20}, Case{0.05, 0.0, 3}, Case{1.0, 0.0, 50},
          Case{0.0, 0.0, 2}, Case{0.02, -9.9, 20}, Case{0.0, 350.1, 20}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " mm, " << c.turnDegrees << " degrees");
        const Stage4LinkPose from{{0, 0, 0}, degrees(0.0)};
        const Stage4LinkPose to{{0, 0, float(c.distance)}, degrees(c.turnDegrees)};
        EXPECT_EQ(Stage4DirectLinkSteps(from, to, 0.02), c.steps);
    }
}

// A wall across the move: a link through it is refused, one beside it is
// clear, for both back ends; the ends themselves are never tested.
TEST(Stage4Collision, DirectLinksThroughAWallAreRefused)
{
    const shapes::Triangles wall = shapes::boxTriangles({5, -2, -0.5f}, {15, 2, 0.5f});
    const auto along = [](double a) {
        return glm::vec2(float(std::cos(a * Math::kPi / 180.0)),
                         float(std::sin(a * Math::kPi / 180.0)));
    };
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const Stage4CollisionContext context =
            BuildStage4CollisionContext(stage4Tool(kind, 1), wall);
        // At z = -5 and z = 5 the 3 mm radius stays 1.5 mm away from the wall, so this link is
        // refused for the poses between its ends.
        EXPECT_FALSE(
            Stage4DirectLinkClear({{0, 0, -5}, {1, 0}}, {{0, 0, 5}, {1, 0}}, context, 0.02));
        // At z = 4 the tool reaches down to z = 1, above the wall's top at 0.5, and moves further
        // away from there.
        EXPECT_TRUE(Stage4DirectLinkClear({{0, 0, 4}, {1, 0}}, {{0, 0, 8}, {1, 0}}, context, 0.02));
        // Turning on the spot from +y to -80 degrees swings the shank through +x and the wall.
        EXPECT_FALSE(
            Stage4DirectLinkClear({{0, 0, 0}, along(90)}, {{0, 0, 0}, along(-80)}, context, 0.02));
        // The same start turned the other way keeps the shank on the side of negative x, away from
        // the wall, which begins at x = 5.
        EXPECT_TRUE(
            Stage4DirectLinkClear({{0, 0, 0}, along(90)}, {{0, 0, 0}, along(170)}, context, 0.02));
    }
}

} // namespace
