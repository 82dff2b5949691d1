/*
 * Checks collisions between a cutter and a triangle mesh, from building the box tree to the final
 * verdict. Structural tests walk the nodes and triangles left by the Mesh constructor, and small
 * hand-made faces pin the contact limits of several cutter shapes to about a thousandth of a
 * millimetre. bruteForceCollides answers the same question without the tree, so the random poses
 * show whether the tree skips a triangle it should have tested. The closing test sets the verdict
 * against a separate contact oracle.
 */
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/collision/ToolPoseTests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using brenwick::test::fouraxis::Triangles;
namespace shapes = brenwick::test::fouraxis;

// The arguments are diameters, so the default cutter has radius 3. The taper angle is in degrees,
// and the lengths are the same for all kinds.
ToolGeometry collisionTool(int kind, double tip = 6.0, double shank = 6.0, double angle = 0.0)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.tipDiameter = tip;
    tool.shankDiameter = shank;
    tool.overallLength = 20.0;
    tool.cuttingLength = 15.0;
    tool.taperHalfAngle = angle;
    return tool;
}

// The direction points from the tip towards the shank, so by default the cutter stands upright
// above its tip.
ToolCollision::Pose poseAt(glm::dvec3 tip, glm::dvec3 direction = {0.0, 0.0, 1.0})
{
    return ToolCollision::Pose{tip, direction};
}

// A square face in the plane x = at, or z = at when horizontal, well wider than the cutter.
Triangles squareFace(double at, bool horizontal)
{
    // Narrowing to float moves a face near 3 by well under 1e-6, far less than the 0.001 steps the
    // cases rely on.
    const auto p = [&](float u, float v) {
        return horizontal ? glm::vec3(u, v, float(at)) : glm::vec3(float(at), u, v);
    };
    return {{p(-10, -10), p(10, -10), p(10, 10)}, {p(-10, -10), p(10, 10), p(-10, 10)}};
}

// The reference verdict: it tries the triangles one by one and ignores the nodes. A pose without a
// valid frame counts as a collision, as it must for Mesh::Collides too.
bool bruteForceCollides(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                        const ToolCollision::Pose& pose, double clearance, double tolerance)
{
    ToolCollision::ToolFrame frame;
    if (!ToolCollision::MakeToolFrame(pose, frame))
        return true;
    for (const ToolCollision::TriangleRecord& t : mesh.triangles) {
        if (ToolCollision::TriangleHitsTool(tool, frame, t, clearance, tolerance))
            return true;
    }
    return false;
}

TEST(FourAxisCollisionModel, EmptyMeshIsRefused)
{
    try {
        // FAIL is reached only if the constructor does not throw. It returns from the test rather
        // than throwing, so the handler below does not see it.
        ToolCollision::Mesh mesh({}, PlanningFrame{});
        FAIL() << "an empty mesh was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Mesh collision geometry is empty");
    }
}

TEST(FourAxisCollisionModel, CylinderAboutTheRotaryAxisHasItsRadius)
{
    const ToolCollision::Mesh mesh(shapes::shaftTriangles(shapes::cylinderShape()),
                                   shapes::rotaryAxisFrame());
    EXPECT_NEAR(mesh.maxRadius, 20.0, 1e-5);
    // The slab's bounds may come in either order, a partial overlap with the part is enough to get
    // its radius, and a slab beyond either end gives 0.
    const struct
    {
        double z0, z1, extent;
    } slabs[] = {{10.0, 30.0, 20.0}, {30.0, 10.0, 20.0}, {-5.0, 1.0, 20.0},
                 {70.0, 80.0, 0.0},  {80.0, 70.0, 0.0},  {-3.0, -1.0, 0.0}};
    for (const auto& s : slabs)
        EXPECT_NEAR(mesh.RadialExtentInSlab(s.z0, s.z1), s.extent, 1e-5) << s.z0 << ".." << s.z1;
}

TEST(FourAxisCollisionModel, TreeSplitsAboveEightTrianglesAlongTheLongestAxis)
{
    // Small triangles spread along x and y equally, thin in z: the split goes along x.
    Triangles triangles;
    // Multiplying by 5 or 7 modulo 9 visits 0 to 8 once each, so the centres are distinct in x and
    // y and arrive unsorted. The tree has to order them itself.
    for (int i = 0; i < 9; ++i) {
        const float x = float((i * 5) % 9), y = float((i * 7) % 9);
        triangles.push_back({{x, y, 0}, {x + 0.5f, y, 0}, {x, y + 0.5f, 0.1f}});
    }
    const ToolCollision::Mesh eight(Triangles(triangles.begin(), triangles.begin() + 8),
                                    PlanningFrame{});
    // Eight triangles still fit one leaf, and a leaf is marked by a left child of -1.
    ASSERT_EQ(eight.nodes.size(), 1u);
    EXPECT_EQ(eight.nodes[0].left, -1);

    const ToolCollision::Mesh nine(triangles, PlanningFrame{});
    ASSERT_EQ(nine.nodes.size(), 3u);
    const ToolCollision::MeshNode& root = nine.nodes[0];
    EXPECT_EQ(root.left, 1);
    EXPECT_EQ(root.right, 2);
    // Nine triangles split at 9 / 2 = 4: four go left, five go right, and both halves are small
    // enough to be leaves.
    EXPECT_EQ(nine.nodes[1].end, 4u);
    // The sum of a box's minimum and maximum is twice its centre, which orders the triangles just
    // as well as the centre would.
    double leftMax = -1e9, rightMin = 1e9;
    for (std::uint64_t i = 0; i < 4; ++i)
        leftMax = std::max(leftMax, nine.triangles[i].boxMin.x + nine.triangles[i].boxMax.x);
    for (std::uint64_t i = 4; i < 9; ++i)
        rightMin = std::min(rightMin, nine.triangles[i].boxMin.x + nine.triangles[i].boxMax.x);
    EXPECT_LE(leftMax, rightMin);
}

// Pins the layout that a walk over the tree depends on: boxes that enclose their triangles, a left
// child directly after its parent, and children that divide the parent's range without gap or
// overlap.
TEST(FourAxisCollisionModel, TreeNodesBoundTheirTrianglesInPreOrder)
{
    const ToolCollision::Mesh mesh(shapes::shaftTriangles(shapes::steppedShaftShape(96)),
                                   shapes::rotaryAxisFrame());
    ASSERT_EQ(mesh.nodes[0].first, 0u);
    ASSERT_EQ(mesh.nodes[0].end, mesh.triangles.size());
    for (std::size_t n = 0; n < mesh.nodes.size(); ++n) {
        const ToolCollision::MeshNode& node = mesh.nodes[n];
        // The radius is that of the farthest corner from the z axis, not of the box's corner. A
        // box from -20 to 20 in x and y would reach about 28.3, though the part inside it ends at
        // 20.
        double reach = 0.0;
        for (std::uint64_t i = node.first; i < node.end; ++i) {
            const ToolCollision::TriangleRecord& t = mesh.triangles[i];
            for (int a = 0; a < 3; ++a) {
                ASSERT_LE(node.boxMin[a], t.boxMin[a]);
                ASSERT_GE(node.boxMax[a], t.boxMax[a]);
            }
            for (const glm::dvec3& v : {t.vertex0, t.vertex1, t.vertex2})
                reach = std::max(reach, std::hypot(v.x, v.y));
        }
        ASSERT_EQ(node.maxRadius, reach) << "node " << n;
        if (node.left < 0) {
            ASSERT_LE(node.end - node.first, 8u);
            continue;
        }
        const ToolCollision::MeshNode& left = mesh.nodes[std::size_t(node.left)];
        const ToolCollision::MeshNode& right = mesh.nodes[std::size_t(node.right)];
        ASSERT_EQ(node.left, std::int32_t(n + 1));
        ASSERT_EQ(left.first, node.first);
        // Integer division rounds down, so with an odd count the right child holds the extra
        // triangle.
        ASSERT_EQ(left.end, (node.first + node.end) / 2);
        ASSERT_EQ(right.first, left.end);
        ASSERT_EQ(right.end, node.end);
    }
}

TEST(FourAxisCollisionModel, SideFaceAtTheRadiusIsToleratedOnlyWithoutClearance)
{
    const ToolGeometry flat = collisionTool(0);
    struct Case
    {
        double faceX;
        double clearance;
        bool collides;
    };
    // The side reaches the radius plus the clearance, less the 1e-4 tolerance. Without clearance
    // that is 2.9999: a face at 3.0 is clear, one at 2.999 is hit. With 0.002 it is 3.0019, which
    // lies between 3.001 and 3.003.
    const Case cases[] = {
        {3.0, 0.0, false},    // the side touches the face
        {2.999, 0.0, true},   // 0.001 into it
        {3.001, 0.002, true}, // 0.001 away, inside the clearance
        {3.003, 0.002, false},
    };
    for (const Case& c : cases) {
        const ToolCollision::Mesh mesh(squareFace(c.faceX, false), PlanningFrame{});
        EXPECT_EQ(mesh.Collides(flat, poseAt({0, 0, 0}), c.clearance, 1e-4), c.collides)
            << "face at " << c.faceX << ", clearance " << c.clearance;
    }
}

TEST(FourAxisCollisionModel, FaceInTheTipPlaneHitsAFlatEndButNotABall)
{
    struct Case
    {
        const char* name;
        int kind;
        double faceZ;
        bool collides;
    };
    // The side tolerance does not excuse a flat end resting on a face. The ball's centre is at
    // height 3, so a face at 0.001 is 2.999 away from it and inside the sphere even after the
    // tolerance.
    const Case cases[] = {
        {"flat end on the face", 0, 0.0, true},
        {"flat end above the face", 0, -0.001, false},
        {"ball touching the face", 1, 0.0, false},
        {"ball 0.001 into the face", 1, 0.001, true},
        // The ball's cylinder starts at rt: a face at 2.9 is tested against the ball only.
        {"ball, face across the sphere", 1, 2.9, true},
    };
    for (const Case& c : cases) {
        const ToolCollision::Mesh mesh(squareFace(c.faceZ, true), PlanningFrame{});
        EXPECT_EQ(mesh.Collides(collisionTool(c.kind), poseAt({0, 0, 0}), 0.0, 1e-4), c.collides)
            << c.name;
    }
}

TEST(FourAxisCollisionModel, TaperIsGrownByItsSlopeTimesTheClearance)
{
    // Tapered flat end, tip radius 1, 45 degrees: at height 2 the radius is 3.
    const ToolGeometry taper = collisionTool(3, 2.0, 12.0, 45.0);
    // Here 0.02, more than the 0.0141 sideways that a true offset of a 45 degree cone needs. The
    // two faces then stand at 3.1189 and 3.121, either side of the grown radius of 3.12.
    const double grown = 2.0 * 0.01; // (1 + tan 45) * clearance
    struct Case
    {
        double faceX;
        bool collides;
    };
    // A face crossing heights 1.9..2.1 only: the cone's radius there reaches 3.1.
    for (const Case c :
         {Case{3.1 + grown - 1e-4 - 0.001, true}, Case{3.1 + grown + 0.001, false}}) {
        const auto p = [&](float u, float v) { return glm::vec3(float(c.faceX), u, v); };
        // The face has to stay this low: the cone widens with height, so a taller face would be
        // hit further up and the case would no longer measure the radius at 2.1.
        const Triangles face{{p(-5, 1.9f), p(5, 1.9f), p(5, 2.1f)},
                             {p(-5, 1.9f), p(5, 2.1f), p(-5, 2.1f)}};
        const ToolCollision::Mesh mesh(face, PlanningFrame{});
        EXPECT_EQ(mesh.Collides(taper, poseAt({0, 0, 0}), 0.01, 1e-4), c.collides)
            << "face at " << c.faceX;
    }
}

TEST(FourAxisCollisionModel, PosesThatCannotBeJudgedCollide)
{
    // The workpiece is far away: every judgeable pose here is clear.
    const ToolCollision::Mesh mesh(shapes::unitCube(), PlanningFrame{});
    const ToolGeometry tool = collisionTool(1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The control case: a valid pose at this spot is clear, so a collision reported below can only
    // come from the bad value. Comparisons with NaN are false, which could otherwise let such a
    // pose pass as clear.
    ASSERT_FALSE(mesh.Collides(tool, poseAt({100, 100, 100}), 0.0, 1e-4));
    struct Case
    {
        const char* name;
        ToolCollision::Pose pose;
        double clearance;
    };
    const Case cases[] = {
        {"NaN position", poseAt({nan, 100, 100}), 0.0},
        {"infinite position", poseAt({100, -inf, 100}), 0.0},
        {"NaN direction", poseAt({100, 100, 100}, {0, nan, 1}), 0.0},
        {"infinite direction", poseAt({100, 100, 100}, {inf, 0, 0}), 0.0},
        {"zero direction", poseAt({100, 100, 100}, {0, 0, 0}), 0.0},
        {"NaN clearance", poseAt({100, 100, 100}), nan},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(mesh.Collides(tool, c.pose, c.clearance, 1e-4)) << c.name;
}

TEST(FourAxisCollisionModel, TreeAgreesWithEveryTriangleOnRandomPoses)
{
    const ToolGeometry tools[] = {collisionTool(0), collisionTool(1),
                                  collisionTool(2, 2.0, 6.0, 10.0),
                                  collisionTool(3, 1.0, 8.0, 20.0)};
    const ToolCollision::Mesh shaft(shapes::shaftTriangles(shapes::steppedShaftShape(48)),
                                    shapes::rotaryAxisFrame());
    const ToolCollision::Mesh cProfile(shapes::cProfile(), shapes::rotaryAxisFrame());
    std::mt19937 random(76);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> along(-5.0, 65.0);
    std::uniform_real_distribution<double> radius(0.0, 30.0);
    const double clearances[] = {0.0, 1e-4, 2e-4, 0.002, 0.5};
    // Mesh and tool repeat every 4 poses and the clearance every 5, so there are 20 combinations
    // with 500 poses each.
    for (int i = 0; i < 10000; ++i) {
        const ToolCollision::Mesh& mesh = i % 2 == 0 ? shaft : cProfile;
        const double angle = unit(random) * Math::kPi;
        const double r = radius(random);
        // Positions run from the axis to well outside the part and past its ends. The directions
        // are not normalised, so both sides of the comparison must cope with lengths other than 1.
        const ToolCollision::Pose pose{{r * std::cos(angle), r * std::sin(angle), along(random)},
                                       {unit(random), unit(random), unit(random)}};
        const ToolGeometry& tool = tools[i % 4];
        const double clearance = clearances[i % 5];
        ASSERT_EQ(mesh.Collides(tool, pose, clearance, 1e-4),
                  bruteForceCollides(mesh, tool, pose, clearance, 1e-4))
            << "pose " << i;
    }
}

TEST(FourAxisCollisionModel, OracleAgreesOnClearAndDeepPoses)
{
    // A ball nose radially outside the cylinder, then pushed 0.5 mm into it.
    brenwick::test::ShaftShape band;
    band.sections = {{10.0f, 20.0f}};
    band.startX = 25.0f;
    // With 360 facets the flats lie less than 0.001 inside radius 20, too little to blur the 0.01
    // gap of the clear case.
    band.facets = 360;
    const ToolCollision::Mesh mesh(shapes::shaftTriangles(band), shapes::rotaryAxisFrame());
    const ToolGeometry ball = collisionTool(1);
    // Both poses stay away from bare contact, where the tolerance and not the geometry would
    // decide the answer.
    const struct
    {
        double tipRadius;
        bool collides;
    } cases[] = {{20.01, false}, {19.5, true}};
    for (const auto& c : cases) {
        const ToolCollision::Pose pose{{c.tipRadius, 0.0, 30.0}, {1.0, 0.0, 0.0}};
        EXPECT_EQ(mesh.Collides(ball, pose, 0.0, 1e-4), c.collides) << c.tipRadius;
        EXPECT_EQ(shapes::oracleTouches(mesh.triangles, ball, pose), c.collides) << c.tipRadius;
    }
}

} // namespace
