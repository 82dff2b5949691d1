// The A axis along a route: each pose's A is the shortest turn from the pose
// before, so a route whose tool direction crosses the wrap of the planning
// angle turns a degree there instead of asking for a full turn back, and a
// midpoint across the wrap lies between its ends, not on the far side.

#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"
#include "toolpath/fouraxis/contours/LocalLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace unwrapShapes = brenwick::test::fouraxis;

ToolGeometry unwrapBall()
{
    ToolGeometry tool;
    tool.kind = 1;
    tool.tipDiameter = 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 20.0;
    tool.cuttingLength = 15.0;
    return tool;
}

// The cutter at distance r from the rotary axis, pointing away from it along
// the planning angle in degrees.
ToolCollision::Pose radialPose(double r, double degrees, double z = 30.0)
{
    const double a = degrees * Math::kPi / 180.0;
    const glm::dvec3 d(std::cos(a), std::sin(a), 0.0);
    return {r * d + glm::dvec3(0.0, 0.0, z), d};
}

std::vector<ToolCollision::Pose> radialRoute(double r, int fromDegrees, int toDegrees)
{
    std::vector<ToolCollision::Pose> route;
    const int step = toDegrees >= fromDegrees ? 1 : -1;
    for (int k = fromDegrees; k != toDegrees + step; k += step)
        route.push_back(radialPose(r, double(k)));
    return route;
}

// Radius 20 about the axis, 0.01 mm under the routes' tips.
const ToolCollision::Mesh& unwrapCylinder()
{
    static const ToolCollision::Mesh mesh(
        unwrapShapes::shaftTriangles(unwrapShapes::cylinderShape(360)),
        unwrapShapes::rotaryAxisFrame());
    return mesh;
}

// Every step a degree of A the way the direction turns, and every move
// proven clear of the cylinder.
void expectDegreeSteps(const std::vector<glm::dvec4>& machine, double sign)
{
    for (std::size_t k = 1; k < machine.size(); ++k) {
        SCOPED_TRACE("move " + std::to_string(k));
        EXPECT_NEAR(machine[k].w - machine[k - 1].w, -sign, 1e-4);
        const MachineSweepResult sweep =
            unwrapCylinder().CheckMachineSweep(unwrapBall(), machine[k - 1], machine[k], 256, 0.0);
        EXPECT_EQ(sweep.status, 0);
    }
}

TEST(AxisUnwrap, RouteThroughTheWrapTurnsADegreeEitherWay)
{
    struct Case
    {
        int from, to;
    };
    // The planning angle through 180 degrees, where each pose on its own
    // jumps between A = -90 and A = 270.
    for (const Case c : {Case{170, 190}, Case{190, 170}, Case{-170, -190}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const std::vector<glm::dvec4> machine =
            ToolCollision::RoundedMachineRoute(radialRoute(20.01, c.from, c.to));
        ASSERT_EQ(machine.size(), 21u);
        EXPECT_NEAR(machine.front().w,
                    ToolCollision::RoundedMachinePosition(radialPose(20.01, c.from)).w, 1e-9);
        expectDegreeSteps(machine, c.to > c.from ? 1.0 : -1.0);
    }
}

TEST(AxisUnwrap, FullTurnEndsAWholeTurnFromItsStart)
{
    for (const double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        const std::vector<glm::dvec4> machine =
            ToolCollision::RoundedMachineRoute(radialRoute(20.01, 0, int(sign) * 360));
        ASSERT_EQ(machine.size(), 361u);
        EXPECT_NEAR(machine.back().w - machine.front().w, -sign * 360.0, 1e-9);
        EXPECT_NEAR(machine.back().y, machine.front().y, 1e-9);
        EXPECT_NEAR(machine.back().z, machine.front().z, 1e-9);
        expectDegreeSteps(machine, sign);
    }
}

TEST(AxisUnwrap, MidpointLiesOnTheShorterTurn)
{
    struct Case
    {
        double a, b, mid;
    };
    const Case cases[] = {
        {179.0, -179.0, 180.0}, {-179.0, 179.0, -180.0}, {10.0, 20.0, 15.0},
        {-89.5, 269.5, -90.0},  {450.0, 90.0, 450.0},    {720.5, -0.5, 720.0},
    };
    for (const Case& c : cases) {
        const glm::dvec4 mid =
            ToolCollision::MachineMidpoint({1.0, 2.0, 3.0, c.a}, {3.0, 4.0, 5.0, c.b});
        EXPECT_NEAR(mid.w, c.mid, 1e-9) << c.a << " and " << c.b;
        EXPECT_EQ(glm::dvec3(mid), glm::dvec3(2.0, 3.0, 4.0));
    }
}

// A block beside the axis on the +x side only: the cutter on the -x side is
// clear, the same cutter turned half a turn about the axis runs into it.
ToolCollision::Mesh blockBesideTheAxis()
{
    return ToolCollision::Mesh(unwrapShapes::boxTriangles({6, -3, -3}, {12, 3, 3}),
                               PlanningFrame{});
}

TEST(AxisUnwrap, ChainAndLinkAcrossTheWrapStayOnTheirSide)
{
    const ToolCollision::Mesh mesh = blockBesideTheAxis();
    const ToolGeometry tool = unwrapBall();
    const ToolCollision::Pose a = radialPose(2.0, 179.0, 0.0);
    const ToolCollision::Pose b = radialPose(2.0, 181.0, 0.0);
    ASSERT_FALSE(mesh.Collides(tool, a, 2e-4, 1e-4));
    ASSERT_FALSE(mesh.Collides(tool, b, 2e-4, 1e-4));
    ASSERT_TRUE(mesh.Collides(tool, radialPose(2.0, 0.0, 0.0), 2e-4, 1e-4));

    for (const FourAxisContours::LocalLink& chain :
         {FourAxisContours::LocalLink{{a, b}, 0.0}, FourAxisContours::LocalLink{{b, a}, 0.0}}) {
        EXPECT_TRUE(FourAxisContours::ValidateLinkChain({tool, mesh}, chain));
    }
    const FourAxisContours::LocalLink link =
        FourAxisContours::PlanLocalLink(mesh, tool, a, b, {-1, 0, 0}, {-1, 0, 0}, 0.5, 2.0, false);
    ASSERT_EQ(link.poses.size(), 2u);
    EXPECT_EQ(link.lift, 0.0);
}

} // namespace
