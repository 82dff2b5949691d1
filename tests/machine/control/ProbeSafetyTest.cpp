// The checks before a probe touches the work: a probing cycle's reach from
// the machine position against the travel ranges, its numbers, and the
// emergency stop.
#include "machine/control/ProbeSafety.h"
#include "machine/control/SafetyManager.h"
#include "tests/machine/control/ManagerTestSupport.h"
#include "tests/support/NonFiniteValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using manager_test::TempHome;

// The machine starts with 100 of room up to X 0 and Y 0, 240 down to X -340, 140 down to Y -240,
// and 50 either way in Z. The numbers in the cases are measured against these distances.
class ProbeSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        safety.setAxisLimit(QStringLiteral("X"), -340, 0);
        safety.setAxisLimit(QStringLiteral("Y"), -240, 0);
        safety.setAxisLimit(QStringLiteral("Z"), -100, 0);
        status.machinePos = {-100, -100, -50, 0};
    }
    // An empty string means that the cycle may start.
    std::string refusal(const ProbeCycleReach& reach) const
    {
        return probeCycleRefusal(safety, status, reach).toStdString();
    }

    TempHome home;
    SafetyManager safety;
    CNCStatus status;
};

std::string outside(const char* axis)
{
    return std::string("The probe would reach outside the machine's ") + axis +
           " travel range. The probing cycle was not started.";
}

TEST_F(ProbeSafety, ACycleWhoseReachStaysInsideTheRangesMayStart)
{
    // The limits themselves still count as inside: from Z -50 a depth of 50 ends at exactly -100,
    // and from Z -91 a depth of 9 does too. The fourth value is not added to the reach, or the 2
    // beside the offsets of 100 would carry X past 0.
    const struct
    {
        const char* name;
        ProbeCycleReach reach;
        AxisPosition at;
    } cases[] = {
        {"the boss corner's defaults", {20, 20, 2, 2}, {-100, -100, -50, 0}},
        {"negative values count by their size", {-20, -20, -2, -2}, {-100, -100, -50, 0}},
        {"touching every limit", {100, 100, 50, 2}, {-100, -100, -50, 0}},
        {"the tool setting without offsets", {0, 0, 9, 3.175}, {-340, -240, -91, 0}},
    };
    for (const auto& c : cases) {
        status.machinePos = c.at;
        EXPECT_EQ(refusal(c.reach), "") << c.name;
    }
}

TEST_F(ProbeSafety, AReachBeyondARangeIsRefusedByItsAxis)
{
    // An offset is checked to both sides whatever its sign. From X -330 an offset of 20 stays
    // inside at -310 but is refused for -350, while 100.001 from X -100 is refused for the 0.001
    // beyond 0.
    const struct
    {
        ProbeCycleReach reach;
        AxisPosition at;
        const char* axis;
    } cases[] = {
        {{100.001, 0, 2, 2}, {-100, -100, -50, 0}, "X"}, // past X 0
        {{241, 0, 2, 2}, {-100, -100, -50, 0}, "X"},     // past X -340
        {{20, 20, 2, 2}, {-330, -100, -50, 0}, "X"},
        {{0, 140.5, 2, 2}, {-100, -100, -50, 0}, "Y"},
        {{20, 20, 2, 2}, {-100, 5, -50, 0}, "Y"}, // the machine itself stands outside
        {{20, 20, 50.01, 2}, {-100, -100, -50, 0}, "Z"},
        {{20, 20, 2, 2}, {-100, -100, 1, 0}, "Z"},
    };
    for (const auto& c : cases) {
        status.machinePos = c.at;
        EXPECT_EQ(refusal(c.reach), outside(c.axis))
            << c.reach.startOffsetX << " " << c.reach.startOffsetY << " " << c.reach.depth;
    }
}

TEST_F(ProbeSafety, ValuesThatAreNoNumbersAreRefused)
{
    const std::string noNumber = "A probing value or the machine position is not a number. The "
                                 "probing cycle was not started.";
    // One value is bad at a time, so each of the five inputs has to be checked by itself. The
    // position is put back at the end because the next round expects it to be finite.
    for (double bad : {kNaN, kInf, -kInf}) {
        EXPECT_EQ(refusal({bad, 20, 2, 2}), noNumber);
        EXPECT_EQ(refusal({20, bad, 2, 2}), noNumber);
        EXPECT_EQ(refusal({20, 20, bad, 2}), noNumber);
        EXPECT_EQ(refusal({20, 20, 2, bad}), noNumber);
        status.machinePos = {-100, bad, -50, 0};
        EXPECT_EQ(refusal({20, 20, 2, 2}), noNumber);
        status.machinePos = {-100, -100, -50, 0};
    }
}

TEST_F(ProbeSafety, TheEmergencyStopRefusesBeforeAnythingElse)
{
    safety.emergencyStop();
    EXPECT_EQ(refusal({20, 20, 2, 2}),
              "The emergency stop is active. The probing cycle was not started.");
    // The NaN and the 1000 would each be refused on their own; the stop's text shows that it is
    // looked at first.
    EXPECT_EQ(refusal({kNaN, 1000, 2, 2}),
              "The emergency stop is active. The probing cycle was not started.");
    // Clearing the stop is enough: the same reach is accepted again with no other reset.
    safety.clearEmergencyStop();
    EXPECT_EQ(refusal({20, 20, 2, 2}), "");
}

} // namespace
