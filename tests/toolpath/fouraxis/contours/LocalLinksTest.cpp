/*
 * Checks PlanLocalLink, which joins two nearby tool poses by a short move close to the workpiece.
 * The tests place a ball tool near a flat face, in some cases with a ridge in the way, and call it
 * through planLink. There are three outcomes: no link, with empty poses; the straight move, with
 * two poses and lift 0; or an arch, with more poses and the height it rose to. Lift 0 thus fits
 * both of the first two, and the poses tell them apart. The last two tests cover the number of
 * arch intervals and the rounding of machine positions.
 */
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"
#include "toolpath/fouraxis/contours/LocalLink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace linkShapes = brenwick::test::fouraxis;

ToolGeometry localLinkBall()
{
    ToolGeometry tool;
    tool.kind = 1;
    tool.tipDiameter = 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 20.0;
    tool.cuttingLength = 15.0;
    return tool;
}

// A flat workpiece face at planning x = 0 facing +x, optionally with a ridge
// 0.1 wide across the path of the links at z = ridgeAt whose top stands at ridgeTop.
ToolCollision::Mesh linkWorkpiece(double ridgeTop = -1.0, float ridgeAt = 0.5f)
{
    linkShapes::Triangles triangles = linkShapes::boxTriangles({-10, -10, -10}, {0, 10, 10});
    // The default ridgeTop of -1 leaves the face bare. A ridge starts at x = -1, inside the block,
    // so no gap opens beneath it. The triangles of the two boxes are only listed together, not
    // merged into one surface.
    if (ridgeTop > 0.0) {
        const linkShapes::Triangles ridge = linkShapes::boxTriangles(
            {-1, -5, ridgeAt - 0.05f}, {float(ridgeTop), 5, ridgeAt + 0.05f});
        triangles.insert(triangles.end(), ridge.begin(), ridge.end());
    }
    return ToolCollision::Mesh(triangles, PlanningFrame{});
}

// The ball's tip 0.01 mm off the face, pointing away from it, at height z.
ToolCollision::Pose onFace(double z, double degrees = 0.0)
{
    // The turn is about z: 0 degrees points straight out along +x, and beyond 90 degrees the
    // direction leans into the workpiece.
    const double a = degrees * Math::kPi / 180.0;
    return {{0.01, 0.0, z}, {std::cos(a), std::sin(a), 0.0}};
}

FourAxisContours::LocalLink planLink(const ToolCollision::Mesh& mesh, const ToolCollision::Pose& a,
                                     const ToolCollision::Pose& b, double maxLift, double maxLength)
{
    // Both vectors are +x, the way out of the face, and the arches tested below rise in x.
    return FourAxisContours::PlanLocalLink(mesh, localLinkBall(), a, b, {1, 0, 0}, {1, 0, 0},
                                           maxLift, maxLength, true);
}

TEST(FinishLocalLinks, FarOrSharplyTurnedPosesGetNoLink)
{
    const ToolCollision::Mesh mesh = linkWorkpiece();
    struct Case
    {
        const char* name;
        ToolCollision::Pose b;
        double maxLength;
    };
    // The turned poses share the start's position and have a limit of 100 mm, so the angle alone
    // rules them out. Both signs are tried.
    const Case cases[] = {
        {"2.5 mm over a limit of 2", onFace(2.5), 2.0},
        {"121 degrees apart", onFace(0.0, 121.0), 100.0},
        {"-121 degrees apart", onFace(0.0, -121.0), 100.0},
    };
    for (const Case& c : cases) {
        const FourAxisContours::LocalLink link = planLink(mesh, onFace(0.0), c.b, 0.5, c.maxLength);
        EXPECT_TRUE(link.poses.empty()) << c.name;
        EXPECT_EQ(link.lift, 0.0) << c.name;
    }
    // The same 1 mm move gets a straight link when maxLift is 0.5, so here the negative maxLift
    // rules it out, although the move needs no lift.
    EXPECT_TRUE(planLink(mesh, onFace(0.0), onFace(1.0), -0.1, 2.0).poses.empty());
}

TEST(FinishLocalLinks, ClearStraightMoveIsTheLinkItself)
{
    const ToolCollision::Mesh mesh = linkWorkpiece();
    const FourAxisContours::LocalLink link = planLink(mesh, onFace(0.0), onFace(1.0), 0.5, 2.0);
    ASSERT_EQ(link.poses.size(), 2u);
    EXPECT_EQ(link.poses[0].position, onFace(0.0).position);
    EXPECT_EQ(link.poses[1].position, onFace(1.0).position);
    EXPECT_EQ(link.lift, 0.0);
}

TEST(FinishLocalLinks, BlockedStraightMoveRisesJustEnough)
{
    struct Case
    {
        double ridgeTop;
        double length; // the ridge lies halfway
        double maxLift;
        double lift; // 0: no link
    };
    // The tip starts at x = 0.01. A ridge top of 0.13 is 0.12 higher, so a lift of at most 0.1
    // cannot bring the tip over it.
    const Case cases[] = {
        {0.0105, 1.0, 0.5, 0.002}, // 0.0005 above the tip: the lowest arch passes
        {0.13, 2.0, 0.5, 0.15},    // the ball clears the ridge's edges only at 0.15
        {0.13, 2.0, 0.1, 0.0},     // the heights above 0.1 are never tried
    };
    for (const Case& c : cases) {
        const ToolCollision::Mesh mesh = linkWorkpiece(c.ridgeTop, float(c.length / 2.0));
        const FourAxisContours::LocalLink link =
            planLink(mesh, onFace(0.0), onFace(c.length), c.maxLift, 2.5);
        EXPECT_EQ(link.lift, c.lift) << "ridge " << c.ridgeTop << ", max " << c.maxLift;
        if (c.lift == 0.0) {
            EXPECT_TRUE(link.poses.empty());
            continue;
        }
        // Two ends and at least one raised pose between them.
        ASSERT_GE(link.poses.size(), 3u);
        EXPECT_EQ(link.poses.front().position, onFace(0.0).position);
        EXPECT_EQ(link.poses.back().position, onFace(c.length).position);
        EXPECT_TRUE(FourAxisContours::ValidateLinkChain({localLinkBall(), mesh}, link));
        // Only what the arch needs is kept, and the arch stays under its height.
        for (const ToolCollision::Pose& p : link.poses) {
            EXPECT_LE(p.position.x, 0.01 + c.lift + 1e-12);
            // The ends sit at exactly 0.01, so this limit needs no slack, while the sum in the
            // upper one may be off by rounding.
            EXPECT_GE(p.position.x, 0.01);
        }
    }
}

TEST(FinishLocalLinks, PureTurnAwayFromTheWorkpieceNeedsNoArch)
{
    const ToolCollision::Mesh mesh = linkWorkpiece();
    // No distance is covered and the turn is 0.5 rad, about 29 degrees, far below the 121 refused
    // above. Two poses at one position still make a link.
    const ToolCollision::Pose a{{30.0, 0.0, 0.0}, {1, 0, 0}};
    const ToolCollision::Pose b{{30.0, 0.0, 0.0}, {std::cos(0.5), std::sin(0.5), 0.0}};
    const FourAxisContours::LocalLink link = planLink(mesh, a, b, 0.5, 2.0);
    ASSERT_EQ(link.poses.size(), 2u);
    EXPECT_EQ(link.lift, 0.0);
}

TEST(FinishLocalLinks, ArchIntervalsFollowLengthAndTurn)
{
    // The cases fit one interval per 0.1 mm or per degree, whichever gives more, kept between 2
    // and 128. In the second, 0.5 mm gives 5 but 10.5 degrees round up to 11; 50 mm would give 500
    // and is cut to 128. The sign of the turn does not count.
    const double degree = Math::kPi / 180.0;
    const struct
    {
        double distance, turn;
        int intervals;
    } cases[] = {{1.0, 0.0, 10},          {0.5, 10.5 * degree, 11}, {0.0, 0.0, 2},
                 {0.05, 0.5 * degree, 2}, {50.0, 0.0, 128},         {0.0, -30.0 * degree, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(FourAxisContours::ArchIntervals(c.distance, c.turn), c.intervals)
            << c.distance << " mm, " << c.turn << " rad";
}

TEST(FinishLocalLinks, MachineRoundingInvertsMachinePose)
{
    const glm::dvec4 machine{12.345678, -3.210987, 25.5, 37.123456};
    const glm::dvec4 back =
        ToolCollision::RoundedMachinePosition(ToolCollision::Mesh::MachinePose(machine));
    // Five decimals are kept, so 12.345678 becomes 12.34568. The unrounded value is 2e-6 away, far
    // more than the tolerance of 1e-9, so a result without rounding would fail.
    const glm::dvec4 expected{12.34568, -3.21099, 25.5, 37.12346};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(back[i], expected[i], 1e-9) << i;
}

} // namespace
