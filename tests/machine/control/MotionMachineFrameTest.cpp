// Moves checked in the machine's frame: the travel limits are machine
// coordinates, absolute moves name work coordinates (reached at the work
// origin the machine reports) and jogs name a step from where the machine
// stands. Each table runs with the safety limits and with the motion
// controller's own settings in their place.
#include "machine/control/MachineFrameTarget.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/control/MotionTestSupport.h"
#include "tests/support/NonFiniteValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using manager_test::MotionRig;

struct Travel
{
    double minX, maxX, minY, maxY, minZ, maxZ, minA, maxA;
};
// A table of 400 by 300 with machine zero at its back right corner, the
// spindle's highest point at Z 0.
constexpr Travel kTable{-400, 0, -300, 0, -100, 0, -360, 360};

// The status the machine reports: where it stands and where in work
// coordinates, so the work offset is their difference.
void reportPosition(const AxisPosition& machine, const AxisPosition& work)
{
    const auto list = [](const AxisPosition& p) {
        return command_number::sixSignificant(p.x) + "," + command_number::sixSignificant(p.y) +
               "," + command_number::sixSignificant(p.z) + "," +
               command_number::sixSignificant(p.a);
    };
    CNCStateManager::getInstance().reset();
    CNCStateManager::getInstance().parseStatusReport("<Idle|MPos:" + list(machine) +
                                                     "|WPos:" + list(work) + ">");
}

void reportWorkOrigin(const AxisPosition& origin)
{
    reportPosition(origin, AxisPosition{});
}

// A motion controller whose travel limits come from the safety limits or,
// without them, from its settings.
std::unique_ptr<MotionRig> rigWithTravel(bool withSafetyManager, const Travel& travel)
{
    auto rig = std::make_unique<MotionRig>(withSafetyManager);
    if (withSafetyManager) {
        rig->safety->setAxisLimit(QStringLiteral("X"), travel.minX, travel.maxX);
        rig->safety->setAxisLimit(QStringLiteral("Y"), travel.minY, travel.maxY);
        rig->safety->setAxisLimit(QStringLiteral("Z"), travel.minZ, travel.maxZ);
        rig->safety->setAxisLimit(QStringLiteral("A"), travel.minA, travel.maxA);
        rig->safety->setSafeZHeight(5);
    } else {
        ConfigManager& config = ConfigManager::instance();
        const std::pair<const char*, double> keys[] = {
            {"min_x", travel.minX}, {"max_x", travel.maxX}, {"min_y", travel.minY},
            {"max_y", travel.maxY}, {"min_z", travel.minZ}, {"max_z", travel.maxZ},
            {"min_a", travel.minA}, {"max_a", travel.maxA}};
        for (const auto& [key, value] : keys)
            config.setValue(QStringLiteral("motion/limits/") + key, value);
        rig->motion->updateSafetyCache();
    }
    rig->events.clear();
    return rig;
}

// The refusal a move reported, raised or through moveFailed; empty when
// it went out.
std::string refusalOf(MotionRig& rig, const std::function<void()>& move)
{
    try {
        move();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    for (const std::string& event : rig.events)
        if (event.rfind("failed ", 0) == 0)
            return event.substr(event.find(": ") + 2);
    return std::string();
}

class MachineFrameTest : public ::testing::Test
{
protected:
    void TearDown() override { CNCStateManager::getInstance().reset(); }
};

using GotoMachineFrame = MachineFrameTest;
using JogMachineFrame = MachineFrameTest;

TEST_F(GotoMachineFrame, TheTargetIsCheckedAtTheWorkOrigin)
{
    struct Case
    {
        AxisPosition origin; // the work offset, machine coordinates of work zero
        double x, y, z;
        const char* refusal; // empty: the move goes out
    };
    const Case cases[] = {
        // Work zero at machine zero: both frames agree.
        {{0, 0, 0, 0}, -10, -20, kNaN, ""},
        {{0, 0, 0, 0}, 10, -20, kNaN, "Move refused: X would leave its travel range"},
        // Work zero at the table's front left corner, on the stock: the
        // whole table lies at positive work coordinates.
        {{-350, -250, -80, 0}, 20, 30, 10, ""},
        {{-350, -250, -80, 0}, 340, 240, 70, ""},
        {{-350, -250, -80, 0}, 360, 30, 10, "Move refused: X would leave its travel range"},
        {{-350, -250, -80, 0}, 20, 260, 10, "Move refused: Y would leave its travel range"},
        {{-350, -250, -80, 0}, kNaN, kNaN, 85, "Move refused: Z would leave its travel range"},
        {{-350, -250, -80, 0}, -60, 30, 10, "Move refused: X would leave its travel range"},
        // Work zero near machine zero: a target inside the travel's numbers
        // lies beyond it.
        {{-20, -20, -30, 0}, -390, -10, 10, "Move refused: X would leave its travel range"},
        {{-20, -20, -30, 0}, -10, -290, 10, "Move refused: Y would leave its travel range"},
        {{-20, -20, -30, 0}, kNaN, kNaN, -75, "Move refused: Z would leave its travel range"},
        {{-20, -20, -30, 0}, -380, -280, 10, ""},
        // A deep origin: Z far above work zero is still inside.
        {{-200, -150, -95, 0}, kNaN, kNaN, 50, ""},
    };
    for (const bool withSafetyManager : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(withSafetyManager ? "limits " : "settings ") +
                         std::to_string(c.origin.x) + " " + std::to_string(c.x) + " " +
                         std::to_string(c.y) + " " + std::to_string(c.z));
            reportWorkOrigin(c.origin);
            std::unique_ptr<MotionRig> rig = rigWithTravel(withSafetyManager, kTable);
            const std::string refusal =
                refusalOf(*rig, [&] { rig->motion->gotoPosition(c.x, c.y, c.z, true); });
            EXPECT_EQ(manager_test::withoutRange(refusal), c.refusal);
            if (*c.refusal) {
                EXPECT_TRUE(rig->port.lines.empty());
            } else {
                // The line keeps the work coordinates the user asked for.
                ASSERT_EQ(rig->port.lines.size(), 1u);
                EXPECT_EQ(rig->port.lines[0],
                          rig->motion->buildMoveCommand("G90 G0", c.x, c.y, c.z, 0));
            }
        }
    }
}

TEST_F(GotoMachineFrame, TheLimitSignalTellsTheMachineValue)
{
    reportWorkOrigin({-350, -250, -80, 0});
    std::unique_ptr<MotionRig> rig = rigWithTravel(true, kTable);
    rig->motion->gotoPosition(360, 30, 10, true);
    EXPECT_TRUE(rig->hasEvent("safety Safety limit exceeded: X=10, limit=0"));
    EXPECT_TRUE(rig->hasEvent("failed GotoPosition: Move refused: X would leave its travel range "
                              "(-400.000 to 0.000 mm)"));
}

TEST_F(GotoMachineFrame, SafeMovesHeightsAndArcsAreCheckedAtTheWorkOrigin)
{
    for (const bool withSafetyManager : {true, false}) {
        SCOPED_TRACE(withSafetyManager ? "limits" : "settings");
        // The machine stands at work (20, 30, 10); work zero is 35 mm in
        // front of the back edge.
        reportPosition({-330, -5, -70, 0}, {20, 30, 10, 0});
        std::unique_ptr<MotionRig> rig = rigWithTravel(withSafetyManager, kTable);
        MotionController& motion = *rig->motion;
        struct Move
        {
            const char* name;
            std::function<void()> send;
            const char* refusal;
        };
        const Move moves[] = {
            {"safe move", [&] { motion.safeMoveTo(20, 30, 10, 50); }, ""},
            {"safe move, travel height above the top", [&] { motion.safeMoveTo(20, 30, 10, 90); },
             "Safe move refused: Z would leave its travel range"},
            {"safe move past the back", [&] { motion.safeMoveTo(20, 40, 10, 50); },
             "Safe move refused: Y would leave its travel range"},
            {"safe height", [&] { motion.goToSafeHeight(70); }, ""},
            {"safe height above the top", [&] { motion.goToSafeHeight(85); },
             "Move to safe height refused: Z would leave its travel range"},
            // From (20, 30) to (40, 30) around (30, 30): the clockwise half
            // bulges to Y 40, past the back edge at work Y 35; the other
            // half dips to Y 20.
            {"arc over the back", [&] { motion.arcMoveXY(40, 30, 10, 0, true, 500); },
             "Arc move refused: Y would leave its travel range"},
            {"arc to the front", [&] { motion.arcMoveXY(40, 30, 10, 0, false, 500); }, ""},
        };
        for (const Move& move : moves) {
            SCOPED_TRACE(move.name);
            rig->port.lines.clear();
            rig->events.clear();
            EXPECT_EQ(manager_test::withoutRange(refusalOf(*rig, move.send)), move.refusal);
            EXPECT_EQ(rig->port.lines.empty(), *move.refusal != '\0');
        }
    }
}

TEST_F(GotoMachineFrame, AnArcsBoxHoldsEveryQuarterItPasses)
{
    struct Case
    {
        double sx, sy, ex, ey, i, j;
        bool clockwise;
        ArcBox box;
    };
    const Case cases[] = {
        // Half circles of radius 10 around (10, 0).
        {0, 0, 20, 0, 10, 0, true, {0, 0, 20, 10}},
        {0, 0, 20, 0, 10, 0, false, {0, -10, 20, 0}},
        // A quarter that passes no axis direction between its ends.
        {10, 0, 0, 10, -10, 0, false, {0, 0, 10, 10}},
        // Three quarters the long way round.
        {10, 0, 0, 10, -10, 0, true, {-10, -10, 10, 10}},
        // Ending where it starts: the whole circle.
        {0, 0, 0, 0, 5, 0, true, {0, -5, 10, 5}},
    };
    for (const Case& c : cases) {
        const ArcBox box = arcBoxXY(c.sx, c.sy, c.ex, c.ey, c.i, c.j, c.clockwise);
        SCOPED_TRACE(std::to_string(c.sx) + " " + std::to_string(c.ex) +
                     (c.clockwise ? " cw" : " ccw"));
        EXPECT_NEAR(box.minX, c.box.minX, 1e-9);
        EXPECT_NEAR(box.minY, c.box.minY, 1e-9);
        EXPECT_NEAR(box.maxX, c.box.maxX, 1e-9);
        EXPECT_NEAR(box.maxY, c.box.maxY, 1e-9);
    }
}

TEST_F(GotoMachineFrame, AWorkOffsetThatIsNotANumberRefusesTheAxesItWouldMove)
{
    AxisTarget machine{};
    EXPECT_FALSE(machineFrameTarget({1, kNaN, kNaN, kNaN}, {kInf, 0, 0, 0}, machine));
    EXPECT_FALSE(machineFrameTarget({kNaN, kNaN, 1, kNaN}, {0, 0, kNaN, 0}, machine));
    // An axis the move leaves alone needs no offset.
    ASSERT_TRUE(machineFrameTarget({kNaN, 2, kNaN, kNaN}, {kNaN, -5, 0, 0}, machine));
    EXPECT_EQ(machine.y, -3);
    EXPECT_TRUE(std::isnan(machine.x));
}

TEST_F(JogMachineFrame, EveryJogIsCheckedWhereItEnds)
{
    // The machine near the table's front left corner, the spindle low and
    // the rotary axis near its end; the work origin elsewhere does not
    // matter to a step.
    const AxisPosition at{-395, -5, -98, 350};
    const AxisPosition work{55, 245, 2, 350};
    struct Step
    {
        char axis;
        double step;
        bool refused;
    };
    const Step steps[] = {{'X', -4, false}, {'X', -6, true},    {'X', 400, true}, {'Y', 4, false},
                          {'Y', 6, true},   {'Y', -290, false}, {'Z', -1, false}, {'Z', -3, true},
                          {'Z', 98, false}, {'A', 5, false},    {'A', 20, true}};
    struct Kind
    {
        const char* name;
        std::function<void(MotionController&, char, double)> jog;
    };
    const Kind kinds[] = {
        {"by direction",
         [](MotionController& m, char axis, double step) {
             m.jog(std::string(1, axis) + (step < 0 ? "-" : "+"), std::abs(step), axis == 'A');
         }},
        {"by axis", [](MotionController& m, char axis, double step) { m.jog(axis, step); }},
        {"relative",
         [](MotionController& m, char axis, double step) {
             if (axis == 'X')
                 m.jogXY(step, kNaN, 0);
             else if (axis == 'Y')
                 m.jogXY(kNaN, step, 0);
             else if (axis == 'Z')
                 m.jogZ(step, 500);
             else
                 m.jogA(step, 500);
         }},
    };
    for (const bool withSafetyManager : {true, false}) {
        for (const Kind& kind : kinds) {
            for (const Step& s : steps) {
                SCOPED_TRACE(std::string(withSafetyManager ? "limits " : "settings ") + kind.name +
                             " " + s.axis + " " + std::to_string(s.step));
                reportPosition(at, work);
                std::unique_ptr<MotionRig> rig = rigWithTravel(withSafetyManager, kTable);
                const std::string refusal =
                    refusalOf(*rig, [&] { kind.jog(*rig->motion, s.axis, s.step); });
                if (s.refused) {
                    EXPECT_EQ(manager_test::withoutRange(refusal),
                              std::string("Jog refused: ") + s.axis +
                                  " would leave its travel range");
                    EXPECT_TRUE(rig->port.lines.empty());
                } else {
                    EXPECT_EQ(refusal, "");
                    EXPECT_FALSE(rig->port.lines.empty());
                }
            }
        }
    }
}

} // namespace
