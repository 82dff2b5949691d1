// The probing wizard's choices, tool check and run requests, driven by
// clicks and keys on its cards and buttons, with the confirmations
// answered through the modal seam and the requests carried to the command
// lines the machine would receive.
#include "tests/ui/jobsetup/ProbeWizardFixture.h"

#include <QLabel>

#include <cmath>
#include <limits>

namespace {

using Lines = std::vector<std::string>;

class ProbeWizard : public ProbeWizardFixture
{
};

// The full path with no input edited, so the numbers checked at the end are the wizard's defaults.
TEST_F(ProbeWizard, BossCornerTopLeftRunsCycleOneWithTheDefaults)
{
    // Page 0 is left by clicking a card, so neither navigation button is offered yet.
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(find<QPushButton>("btnMainNext")->isVisible());
    EXPECT_FALSE(find<QPushButton>("btnTxtBack")->isVisible());

    chooseProbePosition("wgtFindBossCorner", "wgtFindBossCornerTopLeft");
    // An ASSERT, since the next line indexes the first box and would read past the end of an empty
    // list.
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tool Confirmation");
    // The dialog closes with its own result code instead of QDialog's accepted value. 12 is the
    // code for a tool check that asks for no tool change, hence the empty toolChanges.
    EXPECT_EQ(results, std::vector<int>{12});
    EXPECT_TRUE(toolChanges.empty());
    EXPECT_EQ(page(), 3);

    clickButton("btnMainNext");
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(find<QPushButton>("btnMainNext")->text(), "Run");
    EXPECT_TRUE(runEnabled());
    script.act(confirm());
    clickButton("btnMainNext");

    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].title, "Start probing");
    EXPECT_TRUE(
        script.boxes[1].text.startsWith("Make sure the current spindle tool is the 3D probe."));
    // The doubled ampersand is Qt's way of writing a literal one in a button text; a single one
    // would mark a shortcut key.
    EXPECT_EQ(script.boxes[1].buttons, (QStringList{"Cancel", "Confirm && Start"}));
    ASSERT_EQ(probes.size(), 1u);
    const ProbeRequest& p = probes[0];
    // Tab and mode together pick the cycle: tab 0 with mode 1 becomes M480.1. The four lengths
    // reach the line unchanged, written with three decimals.
    EXPECT_EQ(p.currentTab, 0);
    EXPECT_EQ(p.modeId, 1);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(p.z, 2);
    EXPECT_EQ(p.d, 2);
    EXPECT_EQ(recorder.commands, Lines{"M480.1 X20.000 Y20.000 Z2.000 D2.000"});
    EXPECT_TRUE(toolSettings.empty());
    // The run confirmation has closed itself; the wizard stays on page 4.
    EXPECT_FALSE(wizard->findChildren<ConfirmWidget*>().isEmpty());
    // The dialogs stay children of the wizard after closing, so they can still be found here. The
    // check before the loop keeps it from passing on an empty list.
    for (ConfirmWidget* c : wizard->findChildren<ConfirmWidget*>())
        EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(page(), 4);
}

// Covers how tab and mode map to the cycle number, and which offset is sent as zero when a single
// axis is probed.
TEST_F(ProbeWizard, EachFeatureAndPositionRunsItsCycle)
{
    // On tab 0 the mode is the cycle number itself, on tab 1 it is raised by four (mode 4 gives
    // M480.8, mode 3 gives M480.7). On tab 2 the pocket modes 1 and 3 share M480.9 and differ by
    // their offsets: the Y-axis case sends X0.000 and Y20.000. The boss centre's mode 5 gives
    // M480.10.
    const struct
    {
        const char* type;
        const char* position;
        int tab, mode;
        const char* line;
    } cases[] = {
        {"wgtFindPocketCorner", "wgtFindPocketCornerBottomLeft", 1, 4,
         "M480.8 X20.000 Y20.000 Z2.000 D2.000"},
        {"wgtFindPocketCorner", "wgtFindPocketCornerBottomRight", 1, 3,
         "M480.7 X20.000 Y20.000 Z2.000 D2.000"},
        {"wgtFindBossCenter", "wgtFindBossCenterXAxis", 2, 5,
         "M480.10 X20.000 Y0.000 Z2.000 D2.000"},
        {"wgtFindPocketCenter", "wgtFindPocketCenterYAxis", 2, 3,
         "M480.9 X0.000 Y20.000 Z2.000 D2.000"},
        {"wgtFindBossCorner", "wgtFindBossCornerBottomRight", 0, 3,
         "M480.3 X20.000 Y20.000 Z2.000 D2.000"},
        {"wgtFindPocketCenter", "wgtFindPocketCenterXYAxis", 2, 1,
         "M480.9 X20.000 Y20.000 Z2.000 D2.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // A run leaves the wizard on page 4, where the cards of page 0 cannot be clicked.
        wizard->setCurrentPage(0);
        // Requests and lines pile up over the cases, and the checks below expect exactly one of
        // each.
        probes.clear();
        recorder.clear();
        chooseProbePosition(c.type, c.position);
        // runFromPreparation clicks the main button twice and counts on starting from page 3; from
        // another page its clicks would mean something else.
        ASSERT_EQ(page(), 3);
        runFromPreparation();
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0].currentTab, c.tab);
        EXPECT_EQ(probes[0].modeId, c.mode);
        EXPECT_EQ(recorder.commands, Lines{c.line});
    }
}

// The reported model, tool and option flag decide the dialog's title, button and text, the code it
// ends with, and whether a tool change is requested.
TEST_F(ProbeWizard, ToolCheckFollowsTheMachineModel)
{
    const char* const loadedText =
        "Confirm that the current spindle tool is the 3D probe.Click the button below only after "
        "verification. If not, change to the 3D probe first.";
    const char* const manualText = "Please load the 3D probe first! \nThe 3D probing operation can "
                                   "only be performed after replacing the current tool with the "
                                   "3D probe. \nYou can only view the probing parameters at this "
                                   "time.";
    const QString autoStart = "3D probe will be changed automatically! \nAfter clicking \"OK\"";
    // Model 0 with tool 0 asks for a plain confirmation, ends with 12 and requests nothing; with
    // tool 9999 it announces an automatic change, ends with 11 and sends "e". Model 6 with tool
    // 9999 already has its probe and ends with 14. Model 1 shows the flag at work: it switches the
    // manual text to the automatic one, while code 13 and request "d" stay the same.
    const struct
    {
        int model, tool;
        bool flag;
        const char* title;
        const char* button;
        QString text; // the whole text, or its start for the automatic change
        int command;
        Lines changes;
    } cases[] = {
        {0, 0, false, "Tool Confirmation", "Confirm && Continue", loadedText, 12, {}},
        {4, 0, false, "Tool Confirmation", "Confirm && Continue", loadedText, 12, {}},
        {0, 9999, false, "Info", "Confirm && Continue", autoStart, 11, {"e"}},
        {5, 3, false, "Info", "Confirm && Continue", autoStart, 11, {"e"}},
        {2, 5, false, "Info", "Replaced && Continue", manualText, 13, {"d"}},
        {3, 0, false, "Info", "Replaced && Continue", manualText, 13, {"d"}},
        {6, 9999, false, "Tool Confirmation", "Confirm && Continue", loadedText, 14, {}},
        {1, 0, false, "Info", "Replaced && Continue", manualText, 13, {"d"}},
        {1, 0, true, "Info", "Confirm && Continue", autoStart, 13, {"d"}},
        {7, 0, false, "Info", "Confirm && Continue", autoStart, 13, {"d"}},
        {-1, 0, false, "Info", "Confirm && Continue", autoStart, 13, {"d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " tool " << c.tool);
        // The status has to be in place before the position card is clicked, since that click
        // opens the dialog built from it.
        report(c.model, c.tool, c.flag);
        wizard->setCurrentPage(0);
        // Boxes, results and tool changes are compared whole for each case, so what the previous
        // one left must go first.
        script.boxes.clear();
        results.clear();
        toolChanges.clear();
        chooseProbePosition("wgtFindBossCorner", "wgtFindBossCornerTopRight");
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].title, c.title);
        // Index 1 is the confirm button, after Cancel. value() yields an empty string for a short
        // list, so a dialog with fewer buttons fails the comparison instead of stopping the run.
        EXPECT_EQ(script.boxes[0].buttons.value(1), c.button);
        EXPECT_TRUE(script.boxes[0].text.startsWith(c.text)) << script.boxes[0].text.toStdString();
        EXPECT_EQ(results, std::vector<int>{c.command});
        EXPECT_EQ(toolChanges, c.changes);
        EXPECT_EQ(page(), 3);
    }
}

TEST_F(ProbeWizard, CancellingTheToolCheckStaysOnThePositions)
{
    // With model 5 and tool 3 a confirmed check would request the change "e", so the empty
    // toolChanges below shows that leaving the dialog holds the request back.
    report(5, 3);
    clickCard("wgt0Probe3D");
    clickCard("wgtFindBossCorner");
    // Escape and the Cancel button must end alike: both give 15 and keep page 2. The second round
    // also shows that the card still works after a refused check.
    for (ModalScript::Step step : {escape(), cancel()}) {
        script.act(step);
        clickCard("wgtFindBossCornerBottomLeft");
        EXPECT_EQ(page(), 2);
    }
    EXPECT_EQ(results, (std::vector<int>{15, 15}));
    EXPECT_TRUE(toolChanges.empty());
    EXPECT_TRUE(find<QWidget>("wgt2FindBossCorner")->isVisible());
    EXPECT_TRUE(probes.empty());
}

// The tool setter follows a shorter path than the 3D probe, has its own confirmation text and
// sends a different command.
TEST_F(ProbeWizard, ManualToolSettingRunsTheToolSetterProbeOnly)
{
    report(5, -1); // no tool: Run never waits for the probe here
    clickCard("wgt0ManualToolSetting");
    // Page 1 with the probe types is skipped, which is why the position step is numbered as the
    // first of three.
    EXPECT_EQ(page(), 2);
    EXPECT_TRUE(find<QWidget>("wgt2FindBossCorner")->isVisible());
    EXPECT_EQ(find<QLabel>("lbl2ProbingPosition")->text(), "1/3 Probing Position");

    // The tool setter sits at the lower-left corner: only that card reacts.
    clickCard("wgtFindBossCornerTopLeft");
    // No answer was queued for this click, and no box was recorded: the card opened nothing.
    EXPECT_TRUE(script.boxes.empty());
    script.act(confirm());
    clickCard("wgtFindBossCornerBottomLeft");
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tool Confirmation");
    EXPECT_EQ(script.boxes[0].buttons.value(1), "Confirmed");
    EXPECT_TRUE(script.boxes[0].text.startsWith(
        "Confirm that the current spindle tool is a 3.175 mm diameter carbide rod."));
    // Checking for the rod has its own code, 16, and requests no tool change although the spindle
    // reports none loaded.
    EXPECT_EQ(results, std::vector<int>{16});
    EXPECT_EQ(page(), 3);
    EXPECT_TRUE(toolChanges.empty());

    clickButton("btnMainNext");
    EXPECT_EQ(page(), 4);
    // Offsets and side depth play no part in this command, which carries just a height and a
    // diameter.
    for (const char* column : {"wgtXStartOffset", "wgtYStartOffset", "wgtSideProbingDepth"})
        EXPECT_FALSE(find<QWidget>(column)->isVisible()) << column;
    EXPECT_TRUE(runEnabled());
    script.act(confirm());
    clickButton("btnMainNext");
    // The list now holds the tool check and the run confirmation, so the last entry is the one
    // just answered.
    EXPECT_TRUE(script.boxes.back().text.startsWith(
        "Make sure the current spindle tool is the Carbide Rod."));
    ASSERT_EQ(toolSettings.size(), 1u);
    EXPECT_EQ(toolSettings[0].height, 9.0);
    EXPECT_EQ(toolSettings[0].diameter, 3.175);
    EXPECT_FALSE(toolSettings[0].buffer);
    EXPECT_TRUE(probes.empty());
    EXPECT_EQ(recorder.commands, Lines{"M495.3 H9.000 D3.175"});

    // Back from page 4 to 3 and 2, then straight to the setup tools.
    clickButton("btnTxtBack");
    EXPECT_EQ(page(), 3);
    clickButton("btnTxtBack");
    EXPECT_EQ(page(), 2);
    // Page 1 was never shown on this path, so Back from page 2 has to land on page 0.
    clickButton("btnTxtBack");
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(find<QPushButton>("btnTxtBack")->isVisible());
}

TEST_F(ProbeWizard, RunWaitsForTheProbeInTheSpindle)
{
    // Model 6 needs tool 9999 for the probe; tool 5 leads to the manual replacement dialog.
    // Confirming it lets the user go on to page 4, but does not enable Run.
    report(6, 5);
    chooseProbePosition("wgtFindBossCorner", "wgtFindBossCornerTopLeft");
    EXPECT_EQ(script.boxes[0].buttons.value(1), "Replaced && Continue");
    EXPECT_EQ(toolChanges, Lines{"d"});
    EXPECT_EQ(page(), 3);
    clickButton("btnMainNext");
    EXPECT_EQ(page(), 4);
    EXPECT_FALSE(runEnabled());

    // The panel re-evaluates Run on every status report.
    report(6, 8888);
    // report() changes just the shared status. The button follows when the wizard is told to look
    // again, which the test does here in the panel's place.
    wizard->setApplyEnabled();
    EXPECT_FALSE(runEnabled());
    report(6, 9999);
    wizard->setApplyEnabled();
    EXPECT_TRUE(runEnabled());
    // Tool 0 does not count as the probe on model 6, although model 5 lets Run through with it.
    // Run must also go back to disabled once the probe has left the spindle.
    report(6, 0);
    wizard->setApplyEnabled();
    EXPECT_FALSE(runEnabled());
}

TEST_F(ProbeWizard, NavigationBetweenThePages)
{
    clickCard("wgt0Probe3D");
    EXPECT_EQ(page(), 1);
    EXPECT_TRUE(find<QPushButton>("btnTxtBack")->isVisible());
    EXPECT_FALSE(find<QPushButton>("btnMainNext")->isVisible());
    // The label belongs to a later page, but its numbering is set as soon as the path is chosen:
    // four steps here, three for the manual tool setting.
    EXPECT_EQ(find<QLabel>("lbl4ProbingSequence")->text(), "4/4 Probing sequence");
    clickButton("btnTxtBack");
    EXPECT_EQ(page(), 0);

    clickCard("wgt0Probe3D");
    clickCard("wgtFindPocketCenter");
    EXPECT_EQ(page(), 2);
    // Page 2 holds the position groups of all four features, and the chosen feature's group is the
    // one left visible.
    for (const char* group : {"wgt2FindBossCorner", "wgt2FindPocketCorner", "wgt2FindBossCenter"})
        EXPECT_FALSE(find<QWidget>(group)->isVisible()) << group;
    EXPECT_TRUE(find<QWidget>("wgt2FindPocketCenter")->isVisible());
    clickButton("btnTxtBack");
    EXPECT_EQ(page(), 1);

    // Going back and choosing another feature must replace the earlier choice; otherwise the XY
    // card of the boss centre would stay hidden.
    clickCard("wgtFindBossCenter");
    script.act(confirm());
    clickCard("wgtFindBossCenterXYAxis");
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(find<QPushButton>("btnMainNext")->text(), "Next   >");
    clickButton("btnMainNext");
    EXPECT_EQ(page(), 4);
    clickButton("btnTxtBack");
    EXPECT_EQ(page(), 3);
    // The same button reads "Run" on page 4, so stepping back has to restore its text.
    EXPECT_EQ(find<QPushButton>("btnMainNext")->text(), "Next   >");

    // The panel opens probing on page 0 and brings a failed run to page 4.
    wizard->setCurrentPage(4);
    EXPECT_EQ(page(), 4);
    wizard->setCurrentPage(0);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(find<QPushButton>("btnMainNext")->isVisible());
    // An index with no page behind it is ignored and leaves the current page as it was.
    wizard->setCurrentPage(7);
    EXPECT_EQ(page(), 0);
}

// The rod path puts a notice between page 0 and the probe types, and refusing it keeps the wizard
// on page 0.
TEST_F(ProbeWizard, TheRodNoticeComesBeforeTheProbeTypes)
{
    script.act(cancel());
    clickCard("wgt0Probe3DRod");
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tool Confirmation");
    EXPECT_EQ(script.boxes[0].text, "When probing with the 3D Probe Rod, the base plate must be "
                                    "made of a conductive material.");
    EXPECT_EQ(script.boxes[0].buttons.value(1), "Confirm");
    EXPECT_EQ(page(), 0);

    script.act(confirm());
    clickCard("wgt0Probe3DRod");
    EXPECT_EQ(page(), 1);
    // The same notice both times.
    EXPECT_EQ(wizard->findChildren<ConfirmWidget*>().size(), 2);

    // The rod probes as the 3D probe does.
    clickCard("wgtFindBossCorner");
    script.act(confirm());
    clickCard("wgtFindBossCornerTopLeft");
    // This queues the run's confirmation itself, so only the notice and the tool check are
    // answered above.
    runFromPreparation();
    EXPECT_EQ(recorder.commands, Lines{"M480.1 X20.000 Y20.000 Z2.000 D2.000"});
}

TEST_F(ProbeWizard, ProbingInputsTakeZeroTo999)
{
    chooseProbePosition("wgtFindBossCorner", "wgtFindBossCornerTopLeft");
    clickButton("btnMainNext");
    // A typed minus is refused, and no value above 999 gets in.
    type("edit4XStartOffset", "-12.5");
    EXPECT_EQ(find<UnitDoubleSpinBox>("edit4XStartOffset")->getValue(), 12.5);
    type("edit4YStartOffset", "1500");
    // Only the bound is checked, because the value left after a refused digit depends on how the
    // spin box treats the partial text.
    EXPECT_LE(find<UnitDoubleSpinBox>("edit4YStartOffset")->getValue(), 999);
    type("edit4YStartOffset", "999");
    EXPECT_EQ(find<UnitDoubleSpinBox>("edit4YStartOffset")->getValue(), 999);
    type("edit4SideProbingDepth", "0");
    for (const char* input : {"edit4XStartOffset", "edit4YStartOffset", "edit4SideProbingDepth",
                              "double1ProbeDiameter"}) {
        auto* spin = find<UnitDoubleSpinBox>(input)->findChild<QDoubleSpinBox*>();
        EXPECT_EQ(spin->minimum(), 0) << input;
        EXPECT_EQ(spin->maximum(), 999) << input;
    }
    EXPECT_EQ(find<UnitDoubleSpinBox>("double1ProbeDiameter")->getDecimals(), 3);
    script.act(confirm());
    clickButton("btnMainNext");
    // Z0.000 shows that a typed zero is sent as it is, and D2.000 is the untouched default.
    EXPECT_EQ(recorder.commands, Lines{"M480.1 X12.500 Y999.000 Z0.000 D2.000"});
}

// The wizard remembers the work origin and later tells which axes still have it, as a small code.
TEST_F(ProbeWizard, ComparisonOfTheRecordedWorkOrigin)
{
    status.machinePos = {-300, -200, -10, 0};
    status.workPos = {10, 20, 5, 0};
    CNCStateManager::getInstance().updateStatus(status);
    wizard->recordStarting3DProbeXY(false);
    // 3 means that neither axis moved. The comparison also stores the current origin as the next
    // reference.
    EXPECT_EQ(wizard->result3DProbecomparison(), 3);

    // Each comparison records anew, so every case starts from the last.
    const struct
    {
        double workX, workY;
        int expected;
    } moves[] = {{12, 20, 2}, {12, 25, 1}, {13, 26, 0}, {13, 26, 3}};
    // The codes add up: 1 for X unchanged, 2 for Y unchanged. From (10, 20) to (12, 20) only Y
    // holds, giving 2; on to (12, 25) only X holds, giving 1; (13, 26) changes both, giving 0;
    // repeating it gives 3.
    for (const auto& m : moves) {
        status.workPos.x = m.workX;
        status.workPos.y = m.workY;
        CNCStateManager::getInstance().updateStatus(status);
        EXPECT_EQ(wizard->result3DProbecomparison(), m.expected) << m.workX << " " << m.workY;
    }

    // A four-axis program keeps Y out of the comparison.
    wizard->recordStarting3DProbeXY(true);
    // Y goes from 26 to 40 while X stays at 13; with Y left out the answer is still 3.
    status.workPos.y = 40;
    CNCStateManager::getInstance().updateStatus(status);
    EXPECT_EQ(wizard->result3DProbecomparison(), 3);

    // NaN is unequal even to itself, so an unusable position gets its own code, 4, instead of
    // passing for a moved axis.
    status.workPos.x = std::numeric_limits<double>::quiet_NaN();
    CNCStateManager::getInstance().updateStatus(status);
    EXPECT_EQ(wizard->result3DProbecomparison(), 4);
}

// The wizard starts with the flag off and simply hands back what was last set.
TEST_F(ProbeWizard, TheProbingFlagIsThePanels)
{
    EXPECT_FALSE(wizard->get3DProbing());
    wizard->set3DProbing(true);
    EXPECT_TRUE(wizard->get3DProbing());
    wizard->set3DProbing(false);
    EXPECT_FALSE(wizard->get3DProbing());
}

} // namespace
