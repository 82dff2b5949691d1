// The control panel's pure rules: when the jog area and the zero button
// may move the machine, the work-origin command from each anchor, and the
// camera's host.
#include "base/AppSettings.h"
#include "ui/device/JogAreaRule.h"
#include "ui/device/PanelEnableTable.h"
#include "ui/device/PanelModelControls.h"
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
    // Without a job, Idle allows both, while Hold and Pause allow the jog area but not the zero
    // button. A playing job closes both in each state tried, even in Idle.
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
        // The state is printed as a number in the trace, so a failing row can be found by its
        // three inputs.
        const JogAreaRule rule = jogAreaRule(c.connected, c.state, c.jobPlays);
        EXPECT_EQ(rule.navigation, c.navigation);
        EXPECT_EQ(rule.zeroButton, c.zeroButton);
    }
}

TEST(PanelLayoutVideo, TheWorkOriginCommandFromEachAnchor)
{
    CNCStatus status;
    // Four decimals on purpose: 12.3456 has to come out rounded as 12.346.
    status.machinePos.x = 12.3456;
    status.machinePos.y = -7.5;
    // Anchor 3 starts from the machine's present position, so with no offset the command repeats
    // it.
    EXPECT_EQ(workOriginCommand(3, 0, 0, status), "G10L2P0X12.346Y-7.500");
    // The offsets are added to anchor 1, which lies at (-360.158, -234.568) by default: -360.158 +
    // 30 = -330.158 and -234.568 + 30 = -204.568.
    EXPECT_EQ(workOriginCommand(1, 30, 30, status), "G10L2P0X-330.158Y-204.568");
    // Numbers outside the known anchors, here 7 and 0, fall back to anchor 1.
    EXPECT_EQ(workOriginCommand(7, 1, 2, status), workOriginCommand(1, 1, 2, status));
    EXPECT_EQ(workOriginCommand(0, 1, 2, status), workOriginCommand(1, 1, 2, status));
    // Measured from anchor 1, anchor 2 lies 90 mm further in X and 45 mm in Y: -360.158 + 90 =
    // -270.158. Anchor 4 lies at -8 and +37.5 from it.
    EXPECT_EQ(workOriginCommand(2, 0, 0, status), "G10L2P0X-270.158Y-189.568");
    EXPECT_EQ(workOriginCommand(4, 0, 0, status), "G10L2P0X-368.158Y-197.068");
}

TEST(PanelLayoutVideo, AWorkOriginThatIsNoNumberSendsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CNCStatus status;
    // An empty command means that nothing is sent. The bad number comes in by each way in turn: an
    // offset, the machine position, and the configured anchor.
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
    // One character more than the 63 that DNS allows for a single label.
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
    // The setting is read at each call, so a change takes effect without a restart.
    EXPECT_EQ(MachineVideoAddress::defaultHost(), "mill.local");
    AppSettings::openConfig()->setValue(QStringLiteral("Machine/cameraHost"),
                                        QStringLiteral("evil/ws?x"));
    // A stored value that is no host is passed over and the built-in address is used, so a bad
    // setting cannot end up inside the camera's address.
    EXPECT_EQ(MachineVideoAddress::defaultHost(), "192.168.4.1");
}

TEST(PanelEnableRules, TheTableFollowsConnectionStateJobFlowAndFile)
{
    // The starting point for the cases below: each copies it and changes the few facts it is
    // about. Model 5 is among those with the wireless probe, so that button can be on, and no line
    // is set, which means no job.
    PanelFacts idle;
    idle.connected = true;
    idle.state = CNCState::Idle;
    idle.hasFile = true;
    idle.modelIndex = 5;

    // Disconnected: nothing that needs the machine; a file still opens.
    PanelFacts off = idle;
    off.connected = false;
    const PanelEnables none = panelEnableTable(off);
    EXPECT_TRUE(none.openGCode);
    EXPECT_TRUE(none.start) << "Start needs Idle and a file; the flow reaches the machine later";
    // Each flag is checked in one loop, so a new button that needs the machine has to be added to
    // this list to be covered.
    for (bool needsMachine :
         {none.stop, none.taskStop, none.navigation, none.zeroButton, none.unlock, none.reset,
          none.setOrigin, none.quickMove, none.wirelessPairing, none.probe3D, none.autoProbe,
          none.commandInput})
        EXPECT_FALSE(needsMachine);

    // A link that opens or reopens, the old link's Idle still shown: only
    // Stop, and a file still opens; nothing that would need an answer.
    PanelFacts opening = idle;
    // The link still counts as connected and Idle here, so connecting has to outweigh both.
    opening.connecting = true;
    const PanelEnables waiting = panelEnableTable(opening);
    EXPECT_TRUE(waiting.openGCode);
    EXPECT_TRUE(waiting.stop);
    for (bool needsAnswer :
         {waiting.start, waiting.navigation, waiting.zeroButton, waiting.unlock, waiting.reset,
          waiting.setOrigin, waiting.quickMove, waiting.wirelessPairing, waiting.probe3D,
          waiting.autoProbe, waiting.commandInput})
        EXPECT_FALSE(needsAnswer);

    // Idle with a file: everything in reach but End.
    const PanelEnables all = panelEnableTable(idle);
    for (bool shown : {all.openGCode, all.start, all.stop, all.taskStop, all.navigation,
                       all.zeroButton, all.unlock, all.reset, all.setOrigin, all.quickMove,
                       all.wirelessPairing, all.probe3D, all.autoProbe, all.commandInput})
        EXPECT_TRUE(shown);
    // End belongs to a held job, and at rest there is none to end.
    EXPECT_FALSE(all.end);

    // Alarm: of the command buttons only Unlock, and Reset without a job.
    PanelFacts alarm = idle;
    alarm.state = CNCState::Alarm;
    const PanelEnables a = panelEnableTable(alarm);
    EXPECT_TRUE(a.unlock);
    EXPECT_TRUE(a.reset);
    EXPECT_FALSE(a.setOrigin || a.quickMove || a.wirelessPairing || a.probe3D || a.autoProbe);
    EXPECT_FALSE(a.start || a.navigation || a.commandInput);
    // A line number above 0 stands for a job in progress, and that alone takes Reset away in an
    // alarm.
    alarm.line = 3;
    EXPECT_FALSE(panelEnableTable(alarm).reset);

    // Hold with a job playing: End, the console, no Reset; the jog area and
    // the zero button stay out of reach under the job.
    PanelFacts hold = idle;
    hold.state = CNCState::Hold;
    hold.line = 12;
    const PanelEnables h = panelEnableTable(hold);
    EXPECT_TRUE(h.end);
    EXPECT_TRUE(h.commandInput);
    EXPECT_FALSE(h.reset);
    EXPECT_FALSE(h.navigation);
    EXPECT_FALSE(h.zeroButton);
    EXPECT_FALSE(h.start);
    EXPECT_FALSE(h.openGCode);

    // Start: Idle, a file, no job, not on the probing page.
    struct StartCase
    {
        const char* name;
        CNCState state;
        bool hasFile;
        int line;
        bool probePage;
        bool start;
    };
    // Each row after the first changes one fact of it, so a failure names the condition that was
    // lost.
    const StartCase starts[] = {
        {"idle with a file", CNCState::Idle, true, 0, false, true},
        {"no file", CNCState::Idle, false, 0, false, false},
        {"a job plays", CNCState::Idle, true, 1, false, false},
        {"probing page", CNCState::Idle, true, 0, true, false},
        {"run", CNCState::Run, true, 0, false, false},
        {"sleep", CNCState::Sleep, true, 0, false, false},
    };
    for (const StartCase& c : starts) {
        PanelFacts f = idle;
        f.state = c.state;
        f.hasFile = c.hasFile;
        f.line = c.line;
        f.probePageShown = c.probePage;
        EXPECT_EQ(panelEnableTable(f).start, c.start) << c.name;
    }

    // The flow closes the origin and probing buttons; Auto Probe needs a file.
    PanelFacts flow = idle;
    flow.inTaskFlow = true;
    // Quick Move stays open in the flow, so the flow does not simply switch everything off.
    EXPECT_FALSE(panelEnableTable(flow).setOrigin);
    EXPECT_FALSE(panelEnableTable(flow).probe3D);
    EXPECT_TRUE(panelEnableTable(flow).quickMove);
    PanelFacts noFile = idle;
    noFile.hasFile = false;
    // Of the two probing buttons just Auto Probe depends on the file; 3D Probe stays available
    // without one.
    EXPECT_FALSE(panelEnableTable(noFile).autoProbe);
    EXPECT_TRUE(panelEnableTable(noFile).probe3D);

    // The wireless probe: QB1 (0 and 4) and DV1ATC only.
    for (int model = -1; model <= 7; ++model) {
        // The range starts at -1 to cover an index that is no model, which must not turn the
        // button on.
        PanelFacts f = idle;
        f.modelIndex = model;
        EXPECT_EQ(panelEnableTable(f).wirelessPairing, model == 0 || model == 4 || model == 5)
            << model;
    }
}

TEST(PanelEnableRules, ThePauseButtonLooksAndTheHoldOffAfterAPress)
{
    struct Case
    {
        CNCState state;
        int line;
        const char* name;
        bool enabled;
    };
    const Case cases[] = {
        {CNCState::Run, 4, "btnImgProgressPause", true},
        {CNCState::Run, 0, "btnImgProgressPause", false},
        {CNCState::Idle, 4, "btnImgProgressPause", false},
        {CNCState::Hold, 4, "btnImgProgressResume", true},
        {CNCState::Pause, 0, "btnImgProgressResume", true},
        {CNCState::Alarm, 4, "btnImgProgressPause", false},
    };
    for (const Case& c : cases) {
        const PauseButtonLook look = pauseButtonLook(c.state, c.line);
        EXPECT_EQ(look.objectName, c.name) << static_cast<int>(c.state) << " " << c.line;
        EXPECT_EQ(look.enabled, c.enabled) << static_cast<int>(c.state) << " " << c.line;
        // The tool tip has to agree with the name, since the one button serves both purposes.
        EXPECT_STREQ(look.toolTip, look.objectName.endsWith("Resume") ? "Resume" : "Pause");
    }
    // The arguments are the present time, the time of the press and the hold-off in ms; -1 means
    // that nothing was pressed, so the status is followed at once.
    EXPECT_TRUE(pauseLookFollowsStatus(0, -1, 2000)) << "no press yet";
    EXPECT_FALSE(pauseLookFollowsStatus(5000, 5000, 2000));
    // 6999 - 5000 = 1999 ms is still inside the hold-off, and 2000 ms is the first moment outside
    // it. Until then a status from before the press cannot turn the button back.
    EXPECT_FALSE(pauseLookFollowsStatus(6999, 5000, 2000));
    EXPECT_TRUE(pauseLookFollowsStatus(7000, 5000, 2000));
}

TEST(PanelEnableRules, TheModelChoosesTheSwitchRowsAndAnchor2)
{
    const PanelModelControls atc = panelModelControls(5);
    EXPECT_TRUE(atc.visibleRows.isEmpty());
    // All six switch rows are named as hidden rather than left out, so rows shown for an earlier
    // model go away when the model changes.
    EXPECT_EQ(atc.hiddenRows.size(), 6);
    EXPECT_TRUE(atc.anchor2);

    const PanelModelControls ov1 = panelModelControls(2);
    EXPECT_EQ(ov1.visibleRows,
              QStringList({"container_vacuum", "container_blow", "container_bedclean",
                           "container_staticElecRemoval", "container_DelayRecord"}));
    // Five rows shown and one hidden make up the same six: each row is in one of the two lists.
    EXPECT_EQ(ov1.hiddenRows, QStringList({"container_extout"}));
    EXPECT_FALSE(ov1.anchor2);

    EXPECT_EQ(panelModelControls(1).visibleRows, QStringList({"container_extout"}));
    EXPECT_EQ(panelModelControls(4).visibleRows,
              QStringList({"container_vacuum", "container_extout"}));
    // Anchor 2 is missing on models 2 and 3 and present on 5 and 7.
    EXPECT_FALSE(panelModelControls(3).anchor2);
    EXPECT_TRUE(panelModelControls(7).anchor2);
}

// The console's Send: connected, the machine at rest or held, and the link
// free of the start-up sequence and of transfers, whose answers a typed
// line would take.
TEST(SendEnabledWhenReady, TheConsoleWaitsUntilTheMachineCanTakeACommand)
{
    struct Case
    {
        const char* name;
        bool connected;
        CNCState state;
        bool linkBusy;
        bool send;
    };
    // Idle and Hold appear with a free and with a busy link, so the busy link alone is seen to
    // close the console. Run and Alarm close it even when the link is free.
    const Case cases[] = {
        {"idle", true, CNCState::Idle, false, true},
        {"held", true, CNCState::Hold, false, true},
        {"paused", true, CNCState::Pause, false, true},
        {"idle in the start-up's download", true, CNCState::Idle, true, false},
        {"held in a transfer", true, CNCState::Hold, true, false},
        {"running", true, CNCState::Run, false, false},
        {"alarm", true, CNCState::Alarm, false, false},
        {"not connected", false, CNCState::Idle, false, false},
    };
    for (const Case& c : cases) {
        // The file, the job line and the model keep their defaults, as the console's answer should
        // not need them to be set.
        PanelFacts f;
        f.connected = c.connected;
        f.state = c.state;
        f.linkBusy = c.linkBusy;
        EXPECT_EQ(panelEnableTable(f).commandInput, c.send) << c.name;
    }
}
