// A work origin typed at the console (G10 L2 in the machine's frame, G10
// L20 by what the present position is to read) is held to the machine's
// travel where it is typed, not first at Run: an origin past the travel
// is refused naming the axis, the range and how far past it lies.
#include "machine/control/MdiTravelCheck.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/control/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using manager_test::MotionRig;

class TypedOrigin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<MotionRig>(true);
        rig->safety->setAxisLimit(QStringLiteral("X"), -400, 0);
        rig->safety->setAxisLimit(QStringLiteral("Y"), -300, 0);
        rig->safety->setAxisLimit(QStringLiteral("Z"), -100, 0);
        // The machine stands at (-100, -100, -10), its work zero there.
        CNCStateManager::getInstance().reset();
        CNCStateManager::getInstance().parseStatusReport(
            "<Idle|MPos:-100,-100,-10,0|WPos:0,0,0,0>");
    }
    void TearDown() override { CNCStateManager::getInstance().reset(); }

    std::unique_ptr<MotionRig> rig;
};

using OriginWatchEveryAxis = TypedOrigin;

} // namespace

TEST_F(OriginWatchEveryAxis, ATypedOriginIsHeldToTheTravelWhereItIsTyped)
{
    const std::string x = "Work origin refused: X would leave its travel range (-400.000 to "
                          "0.000 mm)";
    const std::string z = "Work origin refused: Z would leave its travel range (-100.000 to "
                          "0.000 mm)";
    struct Case
    {
        const char* line;
        std::string refusal;
    };
    const Case cases[] = {
        {"G10 L2 P1 X-500", x + " by 100.000 mm, reaching -500.000 mm"},
        {"G10 L2 P1 X-100 Y-100 Z-50", ""},
        {"G10 L2 P1 Z-150", z + " by 50.000 mm, reaching -150.000 mm"},
        {"G10 L2 P0 Z20", z + " by 20.000 mm, reaching 20.000 mm"},
        // L20: the origin lies where the position reads the given value.
        {"G10 L20 P1 X200", ""},
        {"G10 L20 P1 X-200", x + " by 100.000 mm, reaching 100.000 mm"},
        {"G10 L20 P1 Z0", ""},
        {"G10 L20 P1 Z-95", z + " by 85.000 mm, reaching 85.000 mm"},
        // Inches: 20 in is 508 mm.
        {"G20 G10 L2 P1 X-20", x + " by 108.000 mm, reaching -508.000 mm"},
        // The other G10 forms set no work origin here.
        {"G10 L1 P1 Z-500", ""},
    };
    for (const Case& c : cases) {
        MdiTravelCheck check;
        EXPECT_EQ(check.refusal(c.line, *rig->motion), c.refusal) << c.line;
    }
    EXPECT_TRUE(rig->port.lines.empty()) << "a check sends nothing";
}
