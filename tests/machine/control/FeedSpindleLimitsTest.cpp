// A typed line's feed and spindle words held to the machine's safety
// limits: a feed at or below 0, a feed past the feed ceiling and a
// spindle speed past the spindle's ceiling are refused naming the limit,
// whichever line carries them; what keeps to them goes on to the travel
// check as before.
#include "machine/control/MdiTravelCheck.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/control/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using manager_test::MotionRig;

class FeedAndSpindleLimits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<MotionRig>(true);
        rig->safety->resetToDefaults();
        rig->safety->setFeedrateLimit(3000);
        rig->safety->setSpindleRpmLimit(24000);
        CNCStateManager::getInstance().reset();
        CNCStateManager::getInstance().parseStatusReport(
            "<Idle|MPos:-100,-100,-10,0|WPos:0,0,0,0>");
    }
    void TearDown() override { CNCStateManager::getInstance().reset(); }

    std::string refusal(const std::string& line)
    {
        MdiTravelCheck check;
        return check.refusal(line, *rig->motion);
    }

    std::unique_ptr<MotionRig> rig;
};

const std::string kNotSent = "Line refused, not sent: ";

} // namespace

TEST_F(FeedAndSpindleLimits, EachLineIsRefusedNamingTheLimitItBreaks)
{
    const std::string atZero = " is at or below 0: a feed must be above 0";
    struct Case
    {
        const char* line;
        std::string refusal;
    };
    const Case cases[] = {
        {"G1 X-10 F0", kNotSent + "the feed F0" + atZero},
        {"G1 X-10 F-100", kNotSent + "the feed F-100" + atZero},
        {"F0", kNotSent + "the feed F0" + atZero},
        {"$J=G91 X10 F0", kNotSent + "the feed F0" + atZero},
        {"buffer G1 X-10 F0", kNotSent + "the feed F0" + atZero},
        {"G1 X-10 F3001", kNotSent + "the feed F3001 passes the feed ceiling of 3000 mm/min"},
        // 120 in/min is 3048 mm/min.
        {"G20 G1 X-0.1 F120", kNotSent + "the feed F120 passes the feed ceiling of 3000 mm/min"},
        {"M3 S999999", kNotSent + "the spindle speed S999999 passes the spindle's ceiling of "
                                  "24000 rpm"},
        {"S24001", kNotSent + "the spindle speed S24001 passes the spindle's ceiling of 24000 rpm"},
        {"M4 S-5", kNotSent + "the spindle speed S-5 is below 0"},
        // At the limits, and without feed or spindle words, the line goes on.
        {"G1 X-10 F3000", ""},
        {"G20 G1 X-0.1 F118", ""},
        {"M3 S24000", ""},
        {"M5 S0", ""},
        {"G0 X-10", ""},
        {"G4 P1", ""},
        // The machine's own commands carry no G-code words.
        {"$H", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.line), c.refusal) << c.line;
    EXPECT_TRUE(rig->port.lines.empty()) << "a check sends nothing";
}

// Over generated feeds and speeds around and past the ceilings, on the
// lines that carry them: refused exactly when the limit is broken, and
// then naming the word as typed and the limit.
TEST_F(FeedAndSpindleLimits, RefusedExactlyWhenALimitIsBroken)
{
    std::mt19937 random(5147);
    std::uniform_int_distribution<int> feed(-50, 4000);
    std::uniform_int_distribution<int> speed(-50, 30000);
    const char* const feedLines[] = {"G1 X-20 F", "G91 G1 Z-1 F", "$J=G91 Y5 F",
                                     "G2 X-10 Y0 I-5 J0 F"};
    const char* const speedLines[] = {"M3 S", "M4 S", "S"};
    for (int i = 0; i < 300; ++i) {
        const int f = feed(random);
        const std::string feedLine = std::string(feedLines[i % 4]) + std::to_string(f);
        const std::string feedSaid = refusal(feedLine);
        if (f <= 0)
            EXPECT_EQ(feedSaid, kNotSent + "the feed F" + std::to_string(f) +
                                    " is at or below 0: a feed must be above 0")
                << feedLine;
        else if (f > 3000)
            EXPECT_EQ(feedSaid, kNotSent + "the feed F" + std::to_string(f) +
                                    " passes the feed ceiling of 3000 mm/min")
                << feedLine;
        else
            EXPECT_EQ(feedSaid, "") << feedLine;

        const int s = speed(random);
        const std::string speedLine = std::string(speedLines[i % 3]) + std::to_string(s);
        const std::string speedSaid = refusal(speedLine);
        if (s < 0)
            EXPECT_EQ(speedSaid,
                      kNotSent + "the spindle speed S" + std::to_string(s) + " is below 0")
                << speedLine;
        else if (s > 24000)
            EXPECT_EQ(speedSaid, kNotSent + "the spindle speed S" + std::to_string(s) +
                                     " passes the spindle's ceiling of 24000 rpm")
                << speedLine;
        else
            EXPECT_EQ(speedSaid, "") << speedLine;
    }
}
