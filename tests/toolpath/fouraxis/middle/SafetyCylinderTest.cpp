// Connections over the safety cylinder: the cylinder point, the stepped way
// round, the length limit of the shank, and the short route of the flat end
// over a cylinder of radius 20 (planning z = the rotary axis).

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/middle/MiddleCoordinate.h"
#include "toolpath/fouraxis/middle/MiddleToolStage4Connector.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace Path4d;
namespace shapes = brenwick::test::fouraxis;

ToolGeometry cylinderTool(int kind)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.variant = 1;
    tool.tipDiameter = 2.0;
    tool.shankDiameter = 2.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 10.0;
    return tool;
}

// The cylinder of radius 20 from planning z = 0 to 60.
shapes::Triangles planningCylinder()
{
    shapes::Triangles out = shapes::shaftTriangles(shapes::cylinderShape(360));
    for (ToolCollision::MeshSlicerTriangle& t : out)
        for (glm::vec3* v : {&t.v0, &t.v1, &t.v2})
            *v = glm::vec3(v->y, v->z, v->x);
    return out;
}

Stage4CylinderLink link(const glm::dvec3& exit, const glm::dvec3& exitDirection,
                        const glm::dvec3& entry, const glm::dvec3& entryDirection)
{
    Stage4CylinderLink l;
    l.previous = {1, 2, 3};
    l.next = {4, 5, 6};
    l.nextDirectionGroupId = 7;
    l.exitPoint = exit;
    l.exitDirection = exitDirection;
    l.entryPoint = entry;
    l.entryDirection = entryDirection;
    return l;
}

std::vector<std::string> motions(const Stage4ConnectionResult& r)
{
    std::vector<std::string> out;
    for (const Stage4ConnectedSegment& s : r.segments)
        out.push_back(s.motion);
    return out;
}

TEST(SafetyCylinder, CylinderPointsAlongTheToolAxisOrRadiallyOut)
{
    struct Case
    {
        glm::dvec3 p, t, expected;
    };
    for (const Case& c : {Case{{0, 10, 4}, {0, 1, 0}, {0, 30, 4}},   // straight out
                          Case{{0, 10, 4}, {0, -1, 0}, {0, -30, 4}}, // through the axis
                          Case{{10, 0, 0}, {0, 1, 0}, {10, std::sqrt(800.0), 0}},
                          Case{{0, 40, 1}, {0, 1, 0}, {0, 30, 1}},   // outside: radially in
                          Case{{0, 0, 2}, {1, 0, 0}, {30, 0, 2}}}) { // from the axis
        const glm::dvec3 q = Stage4CylinderPoint(c.p, c.t, 30.0);
        EXPECT_NEAR(q.x, c.expected.x, 1e-12);
        EXPECT_NEAR(q.y, c.expected.y, 1e-12);
        EXPECT_EQ(q.z, c.expected.z);
    }
}

TEST(SafetyCylinder, AppendedDirectionsAreUnitInThePlane)
{
    std::vector<Stage4ConnectedSegment> out;
    MiddleToolStage4Connector::AppendSegment(out, 1, 2, 3, 4, true, "cut", {0, 0, 0}, {1, 0, 0},
                                             {3, 4, 9});
    MiddleToolStage4Connector::AppendSegment(out, 1, 2, 3, 4, false, "cut", {0, 0, 0}, {1, 0, 0},
                                             {0, 1e-10, 5});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].direction, glm::dvec3(0.6, 0.8, 0.0));
    EXPECT_EQ(out[1].direction, glm::dvec3(1.0, 0.0, 0.0));
    EXPECT_TRUE(out[0].rapid);
    EXPECT_FALSE(out[1].rapid);
}

TEST(SafetyCylinder, EqualAnglesGoStraightAcrossInOneStep)
{
    const Stage4CollisionContext none = BuildStage4CollisionContext(cylinderTool(1), {});
    Stage4ConnectionResult r;
    MiddleToolStage4Connector::ConnectViaSafetyCylinder(
        r, link({0, 10, 0}, {0, 1, 0}, {0, 12, 5}, {0, 1, 0}), 30.0, 25.0, {}, none);
    ASSERT_EQ(motions(r),
              (std::vector<std::string>{"safe_retract", "safe_transfer", "safe_approach"}));
    EXPECT_EQ(r.segments[0].end, glm::dvec3(0, 30, 0));
    EXPECT_EQ(r.segments[1].start, glm::dvec3(0, 30, 0));
    EXPECT_EQ(r.segments[1].end, glm::dvec3(0, 30, 5));
    EXPECT_EQ(r.segments[2].end, glm::dvec3(0, 12, 5));
    // Out with the previous pass's ids, across and in with the next's.
    EXPECT_EQ(r.segments[0].passId, 3);
    EXPECT_EQ(r.segments[0].sliceLayer, 2);
    EXPECT_EQ(r.segments[1].passId, 6);
    EXPECT_EQ(r.segments[2].machiningRegionId, 4);
    // Out and across rapid; the way in is fed, for it may cross stock the
    // roughing left over the entry.
    EXPECT_TRUE(r.segments[0].rapid);
    EXPECT_TRUE(r.segments[1].rapid);
    EXPECT_FALSE(r.segments[2].rapid);
    for (const Stage4ConnectedSegment& s : r.segments)
        EXPECT_EQ(s.directionGroupId, 7);
    EXPECT_EQ(r.retractConnections, 1u);
    EXPECT_EQ(r.totalRetracts, 1u);
    EXPECT_EQ(r.shortRetracts, 0u);
}

TEST(SafetyCylinder, HalfATurnTakesThirtySixStepsWithLinearZ)
{
    const Stage4CollisionContext none = BuildStage4CollisionContext(cylinderTool(1), {});
    Stage4ConnectionResult r;
    MiddleToolStage4Connector::ConnectViaSafetyCylinder(
        r, link({0, 10, 0}, {0, 1, 0}, {0, -10, 9}, {0, -1, 0}), 30.0, 25.0, {}, none);
    ASSERT_EQ(r.segments.size(), 38u);
    for (std::size_t i = 1; i <= 36; ++i) {
        const Stage4ConnectedSegment& s = r.segments[i];
        EXPECT_EQ(s.motion, "safe_transfer");
        EXPECT_NEAR(s.end.z, 9.0 * double(i) / 36.0, 1e-12);
        EXPECT_NEAR(std::hypot(s.end.x, s.end.y), 30.0, 1e-9);
        EXPECT_EQ(s.start, r.segments[i - 1].end);
    }
    EXPECT_EQ(r.segments[36].end, glm::dvec3(0, -30, 9));
}

TEST(SafetyCylinder, RetractsOfTheShankLengthPassAndLongerOnesThrow)
{
    const Stage4CollisionContext none = BuildStage4CollisionContext(cylinderTool(1), {});
    struct Case
    {
        glm::dvec3 exit, entry;
        double length;
        bool throws;
    };
    for (const Case& c :
         {Case{{0, 10, 0}, {0, 20, 0}, 20.0, false}, Case{{0, 10, 0}, {0, 20, 0}, 19.999, true},
          Case{{0, 25, 0}, {0, 10, 0}, 20.0, false}, Case{{0, 25, 0}, {0, 9, 0}, 20.0, true}}) {
        Stage4ConnectionResult r;
        const auto connect = [&] {
            MiddleToolStage4Connector::ConnectViaSafetyCylinder(
                r, link(c.exit, {0, 1, 0}, c.entry, {0, 1, 0}), 30.0, c.length, {}, none);
        };
        if (!c.throws) {
            EXPECT_NO_THROW(connect());
            continue;
        }
        try {
            connect();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), Stage4Messages::TransferTooLong);
        }
        EXPECT_TRUE(r.segments.empty());
    }
}

class SafetyCylinderShortRoute : public testing::Test
{
protected:
    static void SetUpTestSuite() { cylinder_ = new shapes::Triangles(planningCylinder()); }
    static void TearDownTestSuite()
    {
        delete cylinder_;
        cylinder_ = nullptr;
    }
    static const shapes::Triangles& cylinder() { return *cylinder_; }

    static Stage4ConnectionResult connect(const ToolGeometry& tool, const Stage4CylinderLink& l,
                                          double radius, bool trial)
    {
        const Stage4CollisionContext context = BuildStage4CollisionContext(tool, cylinder());
        Stage4ConnectionSettings settings;
        settings.shortRetractTrial = trial;
        Stage4ConnectionResult r;
        MiddleToolStage4Connector::ConnectViaSafetyCylinder(r, l, radius, tool.overallLength,
                                                            settings, context);
        return r;
    }

private:
    static shapes::Triangles* cylinder_;
};

shapes::Triangles* SafetyCylinderShortRoute::cylinder_ = nullptr;

// Two passes 0.5 mm above the surface, 3 mm apart along the axis.
TEST_F(SafetyCylinderShortRoute, TheFlatEndCrossesLowWhenThatIsShorter)
{
    const Stage4CylinderLink l = link({0, 20.5, 30}, {0, 1, 0}, {0, 20.5, 33}, {0, 1, 0});
    const Stage4ConnectionResult r = connect(cylinderTool(0), l, 30.0, true);
    ASSERT_EQ(motions(r),
              (std::vector<std::string>{"short_retract", "short_transfer", "short_approach"}));
    // The pure machine-Z lift stays rapid; the descent onto the entry, pure
    // machine-Z too, is fed like every way in.
    EXPECT_TRUE(r.segments[0].rapid);
    EXPECT_FALSE(r.segments[1].rapid);
    EXPECT_FALSE(r.segments[2].rapid);
    EXPECT_EQ(r.segments[0].start, l.exitPoint);
    EXPECT_EQ(r.segments[2].end, l.entryPoint);
    EXPECT_EQ(r.segments[1].start, r.segments[0].end);
    EXPECT_EQ(r.segments[2].start, r.segments[1].end);
    EXPECT_EQ(r.shortRetracts, 1u);
    EXPECT_EQ(r.retractConnections, 1u);
    EXPECT_EQ(r.totalRetracts, 1u);

    // Without the trial the same link goes over the cylinder.
    const Stage4ConnectionResult safe = connect(cylinderTool(0), l, 30.0, false);
    EXPECT_EQ(safe.segments.front().motion, "safe_retract");
    EXPECT_EQ(safe.shortRetracts, 0u);
}

TEST_F(SafetyCylinderShortRoute, ABallEndNeverTriesTheShortRoute)
{
    const Stage4CylinderLink l = link({0, 20.5, 30}, {0, 1, 0}, {0, 20.5, 33}, {0, 1, 0});
    const Stage4ConnectionResult r = connect(cylinderTool(1), l, 30.0, true);
    EXPECT_EQ(r.segments.front().motion, "safe_retract");
    EXPECT_EQ(r.shortRetracts, 0u);
}

// A safety cylinder just above the passes makes the way round shorter than
// the crossing along machine Y: the clear short route is refused.
TEST_F(SafetyCylinderShortRoute, AShortRouteNoShorterThanTheSafeOneIsRefused)
{
    const Stage4CylinderLink l = link({0, 20.5, 30}, {0, 1, 0}, {5, 20.5, 30}, {0, 1, 0});
    const Stage4ConnectionResult r = connect(cylinderTool(0), l, 21.0, true);
    EXPECT_EQ(r.segments.front().motion, "safe_retract");
    EXPECT_EQ(r.shortRetracts, 0u);
    // With the cylinder farther out the same crossing wins.
    const Stage4ConnectionResult far = connect(cylinderTool(0), l, 30.0, true);
    EXPECT_EQ(far.segments.front().motion, "short_retract");
}

TEST(SafetyCylinder, MachinePositionsRoundThroughSixAndFiveDecimals)
{
    // Tool along planning +y: A = 0, X = z, Y = x, Z = y.
    EXPECT_EQ(Stage4MachinePosition({1.25, 20.5, 30.0}, {0, 1, 0}),
              glm::dvec4(30.0, 1.25, 20.5, 0.0));
    // Along +x: A = 90 degrees, Y = -y, Z = x.
    const glm::dvec4 m = Stage4MachinePosition({10.0, 2.0, 0.0}, {1, 0, 0});
    EXPECT_NEAR(m.y, -2.0, 1e-12);
    EXPECT_NEAR(m.z, 10.0, 1e-12);
    EXPECT_EQ(m.w, 90.0);
    // Six decimals first, then five, away from zero on both sides.
    EXPECT_EQ(Stage4MachinePosition({1.2345674, 0, 0}, {0, 1, 0}).y, 1.23457);
    EXPECT_EQ(Stage4MachinePosition({-1.2345674, 0, 0}, {0, 1, 0}).y, -1.23457);
}

TEST(SafetyCylinder, MiddleCoordinatesReadBackAsTheirSixDecimalText)
{
    EXPECT_EQ(RoundMiddleCoordinate(1.0000004), 1.0);
    EXPECT_EQ(RoundMiddleCoordinate(-2.5000006), -2.500001);
    EXPECT_EQ(RoundMiddleCoordinate(1e300), 1e300);
    EXPECT_TRUE(std::isinf(RoundMiddleCoordinate(-INFINITY)));
    EXPECT_TRUE(std::isnan(RoundMiddleCoordinate(NAN)));
}

} // namespace
