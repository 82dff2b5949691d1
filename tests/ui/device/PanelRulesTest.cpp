// The control panel's pure rules: when the jog area and the zero button
// may move the machine, the work-origin command from each anchor, and the
// camera's host.
#include "base/AppSettings.h"
#include "ui/device/JogAreaRule.h"
#include "ui/device/WorkOriginCommand.h"
#include "ui/device/storage/MachineVideoAddress.h"

#include "tests/base/AppSandbox.h"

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

TEST(PanelEnableRules, TheCameraAddressIsKeptOnlyWhenItIsAHost)
{
    struct Case
    {
        const char* host;
        bool valid;
    };
    const Case cases[] = {
        {"192.168.4.1", true}, {"10.0.0.7", true},  {"::1", true},    {"fe80::1", true},
        {"mill.local", true},  {"shop-mill", true}, {"", false},      {"mill local", false},
        {"-mill", false},      {"mill-", false},    {"a..b", false},  {"mill/ws", false},
        {"999.1.1.1", false},  {"mill?x=1", false}, {"mill#", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MachineVideoAddress::isValidHost(QString::fromLatin1(c.host)), c.valid) << c.host;
    EXPECT_FALSE(MachineVideoAddress::isValidHost(QString(64, QLatin1Char('a'))));
    // An address with its port: the host part is what the camera uses.
    EXPECT_EQ(MachineVideoAddress::hostOf(QStringLiteral("10.0.0.7:2222")), "10.0.0.7");
}

TEST(PanelEnableRules, TheDefaultCameraHostIsASetting)
{
    AppSandbox sandbox;
    EXPECT_EQ(MachineVideoAddress::defaultHost(), "192.168.4.1");
    AppSettings::openConfig()->setValue(QStringLiteral("Machine/cameraHost"),
                                        QStringLiteral("mill.local"));
    EXPECT_EQ(MachineVideoAddress::defaultHost(), "mill.local");
    AppSettings::openConfig()->setValue(QStringLiteral("Machine/cameraHost"),
                                        QStringLiteral("evil/ws?x"));
    EXPECT_EQ(MachineVideoAddress::defaultHost(), "192.168.4.1");
}
