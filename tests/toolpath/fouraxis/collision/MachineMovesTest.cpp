/*
 * Checks how a finishing pass gets from one pose to the next on a machine with a rotary axis.
 * Poses are built from a radius, an angle and a height, then taken through three stages:
 * interpolation into machine positions, the number of steps a transition is cut into, and the
 * verdict on whether the whole transition clears a mesh. Expected values come from plane geometry
 * on a cylinder whose surface lies at radius 20, or on a box for the closest case. The tests can
 * run in any order; they share only the cylinder mesh, which is built once and not changed.
 */
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/collision/FinishPoseTransition.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace moveShapes = brenwick::test::fouraxis;

// Only kind 2 is tapered. Its 1 mm tip gives a ball radius of 0.5 mm, which the straight-line test
// uses as the distance from tip to ball centre. The other kinds keep a zero angle because
// validation rejects a taper angle on a non-tapered tool.
ToolGeometry moveTool(int kind)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.tipDiameter = kind == 2 ? 1.0 : 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 20.0;
    tool.taperHalfAngle = kind == 2 ? 10.0 : 0.0;
    return tool;
}

// A pose at radius r from the rotary axis along the direction at degrees, height z.
ToolCollision::FinishLayerPose movePose(double r, double degrees, double z, bool rapid = false)
{
    // The position is r times the unit direction, so the tool axis passes through the rotary axis.
    // At r = 0 the tip lies on the axis and the direction is still a valid unit vector.
    const double a = degrees * Math::kPi / 180.0;
    ToolCollision::FinishLayerPose pose;
    pose.direction = glm::vec3(float(std::cos(a)), float(std::sin(a)), 0.0f);
    pose.position = glm::vec3(float(r * std::cos(a)), float(r * std::sin(a)), float(z));
    pose.rapid = rapid;
    return pose;
}

// Widens the stored floats rather than recomputing the pose in double, so the conversion starts
// from the same numbers the interpolation is given. The exact comparisons depend on that.
glm::dvec4 roundedEnd(const ToolCollision::FinishLayerPose& pose)
{
    return ToolCollision::RoundedMachinePosition(
        {glm::dvec3(pose.position), glm::dvec3(pose.direction)});
}

const ToolCollision::Mesh& moveCylinder()
{
    // A function-local static is built on the first call and reused after that, so the mesh is
    // constructed once per run.
    static const ToolCollision::Mesh mesh(
        moveShapes::shaftTriangles(moveShapes::cylinderShape(360)), moveShapes::rotaryAxisFrame());
    return mesh;
}

TEST(FinishMachineMoves, InterpolationMeetsTheRoundedEndsExactly)
{
    ToolCollision::FinishLayerPose a = movePose(12.0, 20.0, 3.0);
    // Moving the tips sideways takes them off the line through the axis. The ends then have a
    // sideways machine coordinate to reproduce as well as a radius, an axial place and an angle.
    a.position.y += 5.0f;
    ToolCollision::FinishLayerPose b = movePose(14.0, 50.0, 9.0);
    b.position.x -= 4.0f;
    const double angleA = ToolCollision::RotaryAngleOf(glm::dvec3(a.direction));
    const double turn = ToolCollision::RotaryAngleOf(glm::dvec3(b.direction)) - angleA;
    for (const int kind : {0, 2}) {
        for (const bool rapid : {false, true}) {
            glm::dvec4 start, end;
            ToolCollision::InterpolateMachinePosition(start, moveTool(kind), rapid, angleA, turn,
                                                      angleA, 0.0, a.position, b.position);
            ToolCollision::InterpolateMachinePosition(end, moveTool(kind), rapid, angleA, turn,
                                                      angleA, 1.0, a.position, b.position);
            // No tolerance here: fractions 0 and 1 must give the very values that rounding the
            // pose gives, so two moves that share a pose also share its machine position.
            EXPECT_EQ(start, roundedEnd(a)) << kind << rapid;
            EXPECT_EQ(end, roundedEnd(b)) << kind << rapid;
        }
    }
}

TEST(FinishMachineMoves, InterpolationMovesTheTipOrTheBallCentreStraight)
{
    const ToolCollision::FinishLayerPose a = movePose(12.0, 20.0, 3.0);
    const ToolCollision::FinishLayerPose b = movePose(14.0, 80.0, 9.0);
    const double angleA = ToolCollision::RotaryAngleOf(glm::dvec3(a.direction));
    const double turn = ToolCollision::RotaryAngleOf(glm::dvec3(b.direction)) - angleA;
    struct Case
    {
        int kind;
        bool rapid;
        double centre; // the point that moves straight: tip + centre * direction
    };
    // A tapered ball is led by its ball centre when cutting but by its tip on a rapid, so the same
    // tool appears with centre 0.5 and with centre 0. The flat end is led by its tip.
    const Case cases[] = {{0, false, 0.0}, {2, true, 0.0}, {2, false, 0.5}};
    for (const Case& c : cases) {
        glm::dvec4 middle;
        ToolCollision::InterpolateMachinePosition(middle, moveTool(c.kind), c.rapid, angleA, turn,
                                                  angleA, 0.25, a.position, b.position);
        const ToolCollision::Pose pose = ToolCollision::Mesh::MachinePose(middle);
        const glm::dvec3 at = pose.position + c.centre * pose.direction;
        const glm::dvec3 from = glm::dvec3(a.position) + c.centre * glm::dvec3(a.direction);
        const glm::dvec3 to = glm::dvec3(b.position) + c.centre * glm::dvec3(b.direction);
        // At fraction 0.25 the height, for example, is 0.75 * 3 + 0.25 * 9 = 4.5. The rotary angle
        // has then covered 15 of the 60 degrees between the ends; it is computed in radians and
        // compared in degrees.
        const glm::dvec3 expected = 0.75 * from + 0.25 * to;
        EXPECT_NEAR(glm::length(at - expected), 0.0, 1e-4) << c.kind << c.rapid;
        EXPECT_NEAR(middle.w, (angleA + 0.25 * turn) * 180.0 / Math::kPi, 1e-5);
    }
}

TEST(FinishMachineMoves, StepCountKeepsTurnAndChordWithinBounds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ToolCollision::FinishLayerPose zeroDirection = movePose(10.0, 0.0, 0.0);
    zeroDirection.direction = glm::vec3(0.0f);
    struct Case
    {
        const char* name;
        ToolCollision::FinishLayerPose a, b;
        double tolerance;
        // 0 means that no usable step count exists and the transition must be refused; a valid
        // transition takes at least 1, even when nothing moves.
        std::int64_t steps;
    };
    // Turn and chord each ask for a number of steps. On the axis the tip does not travel, so the
    // turn alone splits 5 degrees into 3 steps. In the 1000 mm rows the chord decides: sqrt(3.2989
    // / 0.04) = 9.08 rounds up to 10, and sqrt(3.2989 / 0.072) = 6.77 to 7. The cutting divisors
    // are 8 times the tolerance, while the rapid uses 0.072 although its tolerance is 0.005.
    // Tolerance matters only with a turn, so 0 is accepted for a purely axial move.
    const Case cases[] = {
        {"standing still", movePose(25, 10, 0), movePose(25, 10, 0), 0.005, 1},
        {"straight along the axis", movePose(25, 10, 0), movePose(25, 10, 90), 0.005, 1},
        {"5 degrees on the axis", movePose(0, 0, 0), movePose(0, 5, 0), 0.005, 3},
        {"1 degree across the wrap", movePose(0, 179.5, 0), movePose(0, -179.5, 0), 0.005, 1},
        // 1.9 degrees at 1000 mm, 33.16 mm apart: sqrt(3.2989 / divisor) chord steps.
        {"rapid, divisor 0.072", movePose(1000, 0, 0), movePose(1000, 1.9, 0, true), 0.005, 7},
        {"cutting at 0.005, divisor 0.04", movePose(1000, 0, 0), movePose(1000, 1.9, 0), 0.005, 10},
        {"cutting at 0.009, divisor 0.072", movePose(1000, 0, 0), movePose(1000, 1.9, 0), 0.009, 7},
        {"no tolerance without a turn", movePose(25, 0, 0), movePose(25, 0, 5), 0.0, 1},
        {"no tolerance with a turn", movePose(25, 0, 0), movePose(25, 3, 0), 0.0, 0},
        {"NaN tolerance with a turn", movePose(25, 0, 0), movePose(25, 3, 0), nan, 0},
        {"NaN position", movePose(25, 0, 0), movePose(nan, 3, 0), 0.005, 0},
        {"zero direction", zeroDirection, movePose(25, 3, 0), 0.005, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolCollision::TransitionStepCount(c.a, c.b, c.tolerance), c.steps) << c.name;
}

TEST(FinishMachineMoves, TransitionIsProvenOrRefusedAndMeasured)
{
    const ToolGeometry ball = moveTool(1);
    // Starts at 5 rather than 0 to show that the call adds its travel to the caller's total: 5 +
    // 20 = 25.
    double length = 5.0;
    // Straight along the axis 5 mm above the cylinder: one step of 20 mm.
    EXPECT_TRUE(ToolCollision::FinishPoseTransitionClear(moveCylinder(), ball, movePose(25, 0, 10),
                                                         movePose(25, 0, 30), length, true, 0.005));
    EXPECT_NEAR(length, 25.0, 1e-9);

    // Turning 30 degrees at radius 25: the chord dips to 24.1 mm, still clear,
    // and the machine path is longer than the axial travel.
    length = 0.0;
    EXPECT_TRUE(ToolCollision::FinishPoseTransitionClear(moveCylinder(), ball, movePose(25, 0, 10),
                                                         movePose(25, 30, 20, true), length, false,
                                                         0.005));
    // The chord itself is 2 * 25 * sin(15) = 12.94 mm, which with 10 mm of axial travel would make
    // 16.35 mm in the workpiece frame. The upper bound of 13 therefore holds only for a length
    // measured along the linear machine axes, where the turn adds little.
    EXPECT_GT(length, 10.0);
    EXPECT_LT(length, 13.0);

    struct Refused
    {
        const char* name;
        ToolCollision::FinishLayerPose b;
        bool checkPoses;
    };
    // Radius 19.5 is under the surface at 20, and the sweep must find that even with the pose
    // tests off. The 150 degree chord passes 25 * cos(75) = 6.5 mm from the axis. An infinite
    // radius makes x infinite and y NaN, as infinity times sin(0) is not a number.
    const Refused refused[] = {
        {"ending 0.5 mm inside", movePose(19.5, 0, 30), false},
        {"ending 0.5 mm inside, poses tested", movePose(19.5, 0, 30), true},
        {"a rapid chord through the part", movePose(25, 150, 10, true), false},
        {"a pose that cannot be judged", movePose(std::numeric_limits<double>::infinity(), 0, 30),
         false},
    };
    for (const Refused& c : refused) {
        length = 0.0;
        EXPECT_FALSE(ToolCollision::FinishPoseTransitionClear(
            moveCylinder(), ball, movePose(25, 0, 10), c.b, length, c.checkPoses, 0.005))
            << c.name;
    }
}

TEST(FinishMachineMoves, WithoutPoseTestsOnlyTheSweepsDecide)
{
    // A flat end sliding 0.00005 mm above a face: clear for the sweeps
    // (clearance 0), too close for the pose tests (clearance 0.0001 below
    // the tip, where the side tolerance does not apply).
    const ToolCollision::Mesh block(moveShapes::boxTriangles({-10, -10, -10}, {10, 20, 10}),
                                    PlanningFrame{});
    ToolCollision::FinishLayerPose a, b;
    a.direction = b.direction = glm::vec3(0.0f, 1.0f, 0.0f);
    // Floats near 20 are about 0.000002 apart, so the gap of 0.00005 survives being stored in the
    // pose.
    a.position = glm::vec3(0.0f, 20.00005f, 0.0f);
    b.position = glm::vec3(0.0f, 20.00005f, 1.0f);
    double length = 0.0;
    EXPECT_TRUE(
        ToolCollision::FinishPoseTransitionClear(block, moveTool(0), a, b, length, false, 0.005));
    EXPECT_NEAR(length, 1.0, 1e-9);
    length = 0.0;
    EXPECT_FALSE(
        ToolCollision::FinishPoseTransitionClear(block, moveTool(0), a, b, length, true, 0.005));
}

} // namespace
