// The control panel's pure rules: when the jog area and the zero button
// may move the machine, and the work-origin command from each anchor.
#include "ui/device/JogAreaRule.h"
#include "ui/device/WorkOriginCommand.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(PanelEnableRules, TheJogAreaMovesTheMachineOnlyWithoutAPlayingJob)
{
    struct Case
    {
        bool connected;
        CNCState state;
        bool jobPlays;
        bool navigation, zeroButton;
    };
    const Case cases[] = {
        {false, CNCState::Idle, false, false, false},
        {true, CNCState::Idle, false, true, true},
        {true, CNCState::Hold, false, true, false},
        {true, CNCState::Pause, false, true, false},
        {true, CNCState::Alarm, false, false, false},
        {true, CNCState::Run, false, false, false},
        {true, CNCState::Home, false, false, false},
        // A job held or paused keeps its place: no hand motion under it.
        {true, CNCState::Hold, true, false, false},
        {true, CNCState::Pause, true, false, false},
        {true, CNCState::Idle, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.connected << " " << static_cast<int>(c.state) << " " << c.jobPlays);
        const JogAreaRule rule = jogAreaRule(c.connected, c.state, c.jobPlays);
        EXPECT_EQ(rule.navigation, c.navigation);
        EXPECT_EQ(rule.zeroButton, c.zeroButton);
    }
}

TEST(PanelLayoutVideo, TheWorkOriginCommandFromEachAnchor)
{
    CNCStatus status;
    status.machinePos.x = 12.3456;
    status.machinePos.y = -7.5;
    EXPECT_EQ(workOriginCommand(3, 0, 0, status), "G10L2P0X12.346Y-7.500");
    EXPECT_EQ(workOriginCommand(1, 30, 30, status), "G10L2P0X-330.158Y-204.568");
    EXPECT_EQ(workOriginCommand(7, 1, 2, status), workOriginCommand(1, 1, 2, status));
    EXPECT_EQ(workOriginCommand(0, 1, 2, status), workOriginCommand(1, 1, 2, status));
    EXPECT_EQ(workOriginCommand(2, 0, 0, status), "G10L2P0X-270.158Y-189.568");
    EXPECT_EQ(workOriginCommand(4, 0, 0, status), "G10L2P0X-368.158Y-197.068");
}

TEST(PanelLayoutVideo, AWorkOriginThatIsNoNumberSendsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CNCStatus status;
    EXPECT_TRUE(workOriginCommand(1, nan, 0, status).isEmpty());
    EXPECT_TRUE(workOriginCommand(1, 0, -inf, status).isEmpty());
    status.machinePos.x = inf;
    EXPECT_TRUE(workOriginCommand(3, 0, 0, status).isEmpty());
    status.config.anchor1Y = nan;
    EXPECT_TRUE(workOriginCommand(1, 0, 0, status).isEmpty());
}
