/*
 * Tests the collision checks for moving tools: whether a sweep between two poses or two machine
 * positions is proven clear, found to collide, or refused. Known cases run against a cylinder with
 * its surface at radius 20 and against a single large triangle, covering the test budget, bad
 * input and sample counts. A last test draws random moves over a stepped shaft and checks each
 * proven one against a separate contact oracle. Across the tests, status 0 means proven clear, 1 a
 * collision, 2 a move that cannot be judged, and 3 that sampling found no contact.
 */
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace sweepShapes = brenwick::test::fouraxis;

// The defaults make a plain 6 mm cutter, 20 mm long. That length matters in the triangle test,
// where it decides how far the tool reaches beyond its tip.
ToolGeometry sweepTool(int kind, double tip = 6.0, double shank = 6.0, double angle = 0.0)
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

const ToolCollision::Mesh& sweepCylinder()
{
    static const ToolCollision::Mesh mesh(
        sweepShapes::shaftTriangles(sweepShapes::cylinderShape(360)),
        sweepShapes::rotaryAxisFrame());
    return mesh;
}

// Returns the exception text, or an empty string when nothing is thrown. The move itself is valid,
// a 10 degree turn at height 40, so the clearance is the only argument that can cause a throw.
std::string sweepClearanceMessage(double clearance)
{
    try {
        sweepCylinder().CheckMachineSweep(sweepTool(0), {30, 0, 40, 0}, {30, 0, 40, 10}, 64,
                                          clearance);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

TEST(FourAxisSweeps, MachinePositionsBecomePlanningPoses)
{
    struct Case
    {
        glm::dvec4 machine;
        glm::dvec3 position;
        glm::dvec3 direction;
    };
    // Machine X becomes planning z, and A turns the tool from +y at 0 to +x at 90. A full extra
    // turn changes nothing, so 450 gives the same pose as 90. The last row has a zero height,
    // which shows where the sideways Y of 3 lands.
    const Case cases[] = {
        {{0, 0, 10, 0}, {0, 10, 0}, {0, 1, 0}},
        {{0, 0, 10, 90}, {10, 0, 0}, {1, 0, 0}},
        {{0, 0, 10, 450}, {10, 0, 0}, {1, 0, 0}},
        {{7, 3, 0, -90}, {0, 3, 7}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        const ToolCollision::Pose pose = ToolCollision::Mesh::MachinePose(c.machine);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(pose.position[i], c.position[i], 1e-12) << "A " << c.machine.w;
            EXPECT_NEAR(pose.direction[i], c.direction[i], 1e-12) << "A " << c.machine.w;
        }
    }
}

TEST(FourAxisSweeps, BudgetOfOneClearsOnlyWhenTheFirstGrownTestIsClear)
{
    const ToolGeometry flat = sweepTool(0);
    const double turn = 10.0 * Math::kPi / 180.0;
    const auto radialPose = [&](double radius, double angle) {
        return ToolCollision::Pose{{radius * std::cos(angle), radius * std::sin(angle), 30.0},
                                   {std::cos(angle), std::sin(angle), 0.0}};
    };
    // The budget limits how many tests a sweep may spend, and running out counts as not clear. At
    // radius 20.5 the ends are 2 * 20.5 * sin(5) = 3.57 mm apart, so one test covering the whole
    // move has to grow by more than the 0.5 mm gap; splitting the move shrinks that growth until
    // it clears. At 19.5 the cutter is inside the cylinder and no budget helps.
    struct Case
    {
        double radius;
        std::uint64_t budget;
        bool clear;
    };
    // 0.5 mm over the cylinder the grown middle test touches it; far away it does not.
    const Case cases[] = {
        {20.5, 1, false}, {20.5, 1024, true}, {100.0, 1, true}, {19.5, 1024, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(sweepCylinder().PlanningSweepClear(flat, radialPose(c.radius, 0.0),
                                                     radialPose(c.radius, turn), false, c.budget),
                  c.clear)
            << "radius " << c.radius << ", budget " << c.budget;
    }
    // The same pose twice is one static test.
    EXPECT_TRUE(sweepCylinder().PlanningSweepClear(flat, radialPose(20.5, 0.0),
                                                   radialPose(20.5, 0.0), false, 1));
}

TEST(FourAxisSweeps, ToolPassingThroughALargeTriangleCollides)
{
    // The cutter starts and ends clear of the triangle, touching none of its
    // swept prism's faces: only the inside test sees it pass through.
    const sweepShapes::Triangles huge{{{-500, -500, 0}, {500, -500, 0}, {0, 500, 0}}};
    const ToolCollision::Mesh mesh(huge, PlanningFrame{});
    const ToolGeometry flat = sweepTool(0);
    const ToolCollision::Pose below{{0, 0, -50}, {0, 0, 1}};
    struct Case
    {
        double endZ;
        bool clear;
    };
    // The 20 mm tool extends upwards from its tip. Ending at -25 it reaches only to -5, short of
    // the triangle at height 0, while ending at 50 the whole tool has gone through. The triangle's
    // edges stay more than 200 mm away, so no edge contact can give the collision away.
    for (const Case c : {Case{50.0, false}, Case{-25.0, true}}) {
        const ToolCollision::Pose end{{0, 0, c.endZ}, {0, 0, 1}};
        EXPECT_EQ(mesh.TranslationSweepClear(flat, below, end, 0.0), c.clear) << "to " << c.endZ;
    }
}

TEST(FourAxisSweeps, MachineSweepRefusesWhatItCannotJudge)
{
    const ToolCollision::Mesh& mesh = sweepCylinder();
    const ToolGeometry tool = sweepTool(1);
    EXPECT_EQ(sweepClearanceMessage(-0.1), "Invalid sweep clearance");
    EXPECT_EQ(sweepClearanceMessage(std::nan("")), "Invalid sweep clearance");
    EXPECT_EQ(sweepClearanceMessage(HUGE_VAL), "Invalid sweep clearance");
    // Negative zero compares equal to zero, so it must be accepted; a check of the sign bit would
    // reject it.
    EXPECT_EQ(sweepClearanceMessage(-0.0), "");

    const MachineSweepResult halfTurn =
        mesh.CheckMachineSweep(tool, {30, 0, 40, 0}, {30, 0, 40, 181}, 1024, 0.0);
    // A turn of more than half a revolution is refused before any collision test is spent, hence
    // zero evaluations.
    EXPECT_EQ(halfTurn.status, 2);
    EXPECT_EQ(halfTurn.evaluations, 0u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const glm::dvec4 clearStart{30, 0, 40, 0};
    // Each bad position is tried as the end and as the start, because a check on one side only
    // would let the other through. The yes-or-no form has no status to return and must answer
    // false.
    for (const glm::dvec4& bad :
         {glm::dvec4{nan, 0, 40, 0}, glm::dvec4{30, 0, HUGE_VAL, 0}, glm::dvec4{30, 0, 40, nan}}) {
        EXPECT_EQ(mesh.CheckMachineSweep(tool, clearStart, bad, 1024, 0.0).status, 2);
        EXPECT_EQ(mesh.CheckMachineSweep(tool, bad, clearStart, 1024, 0.0).status, 2);
        EXPECT_FALSE(mesh.MachineSweepClear(tool, clearStart, bad, 1024));
        EXPECT_EQ(mesh.SampleMachineSweep(tool, clearStart, bad).status, 2);
    }
    const ToolCollision::Pose nanPose{{nan, 0, 0}, {0, 0, 1}};
    const ToolCollision::Pose farPose{{100, 0, 0}, {1, 0, 0}};
    const ToolCollision::Pose zeroDirection{{100, 0, 0}, {0, 0, 0}};
    EXPECT_FALSE(mesh.PlanningSweepClear(tool, farPose, nanPose, false, 1024));
    EXPECT_FALSE(mesh.PlanningSweepClear(tool, zeroDirection, farPose, false, 1024));
    EXPECT_FALSE(mesh.TranslationSweepClear(tool, farPose, nanPose, 0.0));
    EXPECT_FALSE(mesh.TranslationSweepClear(tool, zeroDirection, farPose, 0.0));
}

TEST(FourAxisSweeps, SampleCountFollowsTravelAndTurn)
{
    // High above the workpiece every sample is beyond its reach.
    struct Case
    {
        const char* name;
        glm::dvec4 from, to;
        std::uint64_t samples;
    };
    // The counts fit one sample per 0.5 mm or per 0.25 degrees, with at least 1 and at most 128.
    // Without the upper limit, 300 mm would take 600.
    const Case cases[] = {
        {"10 mm along X", {0, 0, 100, 0}, {10, 0, 100, 0}, 20},
        {"half a degree", {0, 0, 100, 0}, {0, 0, 100, 0.5}, 2},
        {"300 mm", {0, 0, 100, 0}, {300, 0, 100, 0}, 128},
        {"standing still", {0, 0, 100, 0}, {0, 0, 100, 0}, 1},
    };
    for (const Case& c : cases) {
        const MachineSweepResult result =
            sweepCylinder().SampleMachineSweep(sweepTool(0), c.from, c.to);
        // Sampling looks at separate positions and proves nothing about the space between them, so
        // a run without contact gives 3 and not the 0 of a proven sweep.
        EXPECT_EQ(result.status, 3) << c.name;
        EXPECT_EQ(result.evaluations, c.samples) << c.name;
    }
    // Through the workpiece from one free end to the other: the first colliding
    // sample is reported.
    const MachineSweepResult through =
        sweepCylinder().SampleMachineSweep(sweepTool(0), {-30, 0, 15, 0}, {90, 0, 15, 0});
    // The 120 mm move is held to 128 samples of 0.9375 mm. Sample 28 is at X -3.75, where the 3 mm
    // cutter radius reaches only -0.75; sample 29 is at -2.8125 and reaches 0.1875. The contact
    // lies between the ends, so it is not reported as an endpoint collision.
    EXPECT_EQ(through.status, 1);
    EXPECT_FALSE(through.endpointCollision);
    EXPECT_EQ(through.evaluations, 29u); // X -2.8125: the side reaches past the end face
}

TEST(FourAxisSweeps, ProvenMovesOverTheSteppedShaftNeverTouchIt)
{
    const ToolCollision::Mesh shaft(sweepShapes::shaftTriangles(sweepShapes::steppedShaftShape(96)),
                                    sweepShapes::rotaryAxisFrame());
    const ToolGeometry tools[] = {sweepTool(1), sweepTool(2, 2.0, 6.0, 10.0)};
    // The fixed seed repeats the same moves on each run of a build. The standard leaves the
    // distributions' algorithm to the library, so other toolchains may draw different moves; no
    // expectation may depend on a particular one. Turns stay within 40 degrees, well under the
    // half turn that is refused.
    std::mt19937 random(7676);
    std::uniform_real_distribution<double> x(-5.0, 65.0), height(10.0, 30.0), side(-8.0, 8.0),
        a(-180.0, 180.0), turn(-40.0, 40.0), shift(-3.0, 3.0);
    bool sawProven = false;
    for (int i = 0; i < 24; ++i) {
        const glm::dvec4 from{x(random), side(random), height(random), a(random)};
        const glm::dvec4 to =
            from + glm::dvec4(shift(random), shift(random), shift(random), turn(random));
        const ToolGeometry& tool = tools[i % 2];
        const MachineSweepResult result = shaft.CheckMachineSweep(tool, from, to, 256, 0.0);
        // Only proven moves make a claim the oracle can contradict. A move that collides or runs
        // out of budget says nothing here and is skipped.
        if (result.status != 0)
            continue;
        sawProven = true;
        for (int k = 0; k <= 16; ++k) {
            const ToolCollision::Pose pose =
                ToolCollision::Mesh::MachinePose(from + (double(k) / 16.0) * (to - from));
            // The model tolerates 1e-4 of side contact; the oracle checks the cutter shrunk by
            // that.
            ASSERT_FALSE(sweepShapes::oracleTouches(shaft.triangles, tool, pose, -1e-4))
                << "move " << i << " at " << k << "/16";
        }
    }
    // Without this the test would pass even if not one move had been proven and the oracle had
    // never been asked.
    EXPECT_TRUE(sawProven);
}

} // namespace
