// The job wizard's four-axis road by hand in the program's window, on a
// QB1 fake machine over loopback TCP reached through the device list: a
// rotary job opened through the open button shows the mount page with the
// reverse outer-tooth clamping and the stock in the chuck on the diagram;
// the origin page offers only "4Axis Origin", with Y 0 and an X offset
// raised to the recommended clearance from the chuck, and Apply puts the
// origin at the machine, which confirms it in its next status; the assist
// page's vacuum switch sends its command and follows the machine again
// after the hold-off. Only input events reach the widgets; boxes and the
// file dialog are answered through the modal seam, and the window's
// picture of the mount page with its diagram is saved.
#include "machine/control/MachineController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WizardSession.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;
using Page = MachiningTaskManager::TaskPage;

// A 120 x 40 round stock turned on the rotary axis, cut from X 0 to 60.
const char kRotaryJob[] = ";@KSW|BEGIN\n"
                          ";@KSW|STOCK|length=120|width=40|height=40\n"
                          ";@KSW|ORIGIN|id=0\n"
                          ";@KSW|END\n"
                          "T1 M6\n"
                          "G0 X0 Y0 Z25 A0\n"
                          "G1 Z18 F600\n"
                          "G1 X60 A90\n"
                          "G1 X0 A180\n"
                          "G0 Z25\n";

// Runs each job on a QB1 whose replies are set before the window connects, so a test may still
// replace them first. What was sent is judged by the lines the fake machine received. What the
// machine did is judged by the status the program itself has read.
class WizardFourAxisRoad : public FakeMillRoad
{
protected:
    // Order matters: the base prepares the road first, then this class puts its own model and
    // status replies on the fake machine.
    void SetUp() override
    {
        // A fatal failure in the base ends only the base's SetUp, not this one, so it is asked for
        // before the machine is touched.
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        // The work origin is never sent as such: it is the machine position less the work
        // position, here -350.158 - 10 = -360.158 and -224.568 - 10 = -234.568.
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "QB1,1,0");
            // The work origin at anchor 1 (-360.158, -234.568).
            core.setReply("?", {devicelist::textFrame(0x81, "<Idle|MPos:-350.158,-224.568,0,0|"
                                                            "WPos:10,10,0,0|C:1,0,0,0>")});
        });
    }

    // True when a received line begins with the given text: rfind from position 0 can match only
    // at the very start, so "play" is not found inside a longer line. What follows the start is
    // left open, for commands whose numbers the test does not fix.
    bool machineGotLineStarting(const std::string& start) const
    {
        // One local list gives both the begin and the end of the search, so the two belong to the
        // same vector.
        const std::vector<std::string> lines = machine.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
    // Counts whole lines equal to the text, not beginnings. A count of 1 therefore shows both that
    // the command came as written and that it came once; one extra space or digit would leave it
    // at 0.
    int countLines(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Works out the origin from the program's last read status, so it turns true only after a
    // reply with the new position has arrived. The tolerance is half of the third decimal, the
    // finest digit in the replies: -360.158 passes and -360.159 does not.
    static bool machineOriginIs(double x, double y)
    {
        const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
        return std::abs(s.machinePos.x - s.workPos.x - x) < 0.0005 &&
               std::abs(s.machinePos.y - s.workPos.y - y) < 0.0005;
    }

    // Holds the job files for as long as the fixture lives and removes them with it.
    QTemporaryDir jobs;
};

} // namespace

TEST_F(WizardFourAxisRoad, ARotaryJobIsClampedClearOfTheChuckAndItsOriginApplied)
{
    ASSERT_TRUE(jobs.isValid());
    const QString job = jobs.filePath(QStringLiteral("rotary.nc"));
    {
        // The block closes the file at its end, so the buffered job is on disk before the program
        // opens it.
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kRotaryJob);
    }
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    // The fake machine's replies have to be in place by now, as the program learns the model and
    // the position from here on.
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    // The answer is queued before the click, because the dialog opens inside the click and must
    // find its answer waiting.
    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    // Lines alone would also be there for a plain milling job; the type other than 0 is what this
    // road needs before the wizard is started.
    ASSERT_TRUE(pumpUntil("the rotary job shown", [&] {
        return panelPreview(*panel)->getTotalLines() > 0 &&
               panelPreview(*panel)->getGCodeType() != 0;
    }));
    // Model, origin and rest are waited for in one condition, so that all three hold at the same
    // moment before Start is used.
    ASSERT_TRUE(pumpUntil("a QB1 with its origin at anchor 1", [&] {
        return CNCStateManager::getInstance().getCurrentStatus().info.modelCode == 0 &&
               machineOriginIs(-360.158, -234.568) && panel->isIdle();
    }));

    // Start: the mount page with reverse jaws and outer-tooth clamping.
    QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
    // The null test sits inside the wait, so a missing button ends as a failed wait and not as a
    // crash.
    ASSERT_TRUE(pumpUntil("Start in reach", [&] { return start && start->isEnabled(); }));
    ASSERT_TRUE(byhand::click(start));
    MachiningTaskManager* wizard = panelWizard(*panel);
    MachineDiagramWidget* diagram = panelDiagram(*panel);
    ASSERT_TRUE(pumpUntil("the wizard on screen",
                          [&] { return byhand::onScreen(wizard) && byhand::onScreen(diagram); }));
    ASSERT_EQ(wizard->currentPage(), Page::SetStock);
    auto* reverse = byhand::findAs<QRadioButton>(wizard, QStringLiteral("rbJawReverse"));
    ASSERT_NE(reverse, nullptr);
    // Nothing has been clicked on this page yet, so the clamping comes from the wizard itself. The
    // radio button, the card and the diagram's data are checked apart, since each could show a
    // different choice.
    EXPECT_TRUE(reverse->isChecked());
    EXPECT_TRUE(
        byhand::find(wizard, QStringLiteral("cardOuterTooth"))->property("selected").toBool());
    EXPECT_EQ(diagram->diagramData().rotaryMount, MachineDiagramRotaryMount::ReverseOuterTooth);
    // This one stops the test, as the rectangle read next means something only for a valid stock.
    ASSERT_TRUE(diagram->diagramData().stock.valid) << "the stock in the chuck";
    // The stock's left edge stands 37 to the right of the rotary head's right side; the tolerance
    // only allows for rounding in the sum.
    EXPECT_NEAR(diagram->diagramData().stock.rect.left(), diagram->rotaryHeadRightX() + 37, 1e-6);
    byhand::saveGrab(window, QStringLiteral("wizard-four-axis-road"));

    // The origin page: only the four-axis origin, Y 0 and the X offset
    // raised to the recommended clearance (45 - xmin 0).
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);
    auto* base = byhand::findAs<QComboBox>(wizard, QStringLiteral("comboBox_origin"));
    ASSERT_NE(base, nullptr);
    // Exactly one entry shows that the ordinary anchors are not offered, and makes reading entry 0
    // below valid.
    ASSERT_EQ(base->count(), 1);
    EXPECT_EQ(base->itemText(0), "4Axis Origin");
    // No offset is typed before Apply, so the numbers sent are those the wizard filled in: X
    // -368.158 + 45 = -323.158, and Y -197.068 + 0.
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_setOrigin")));
    // The four-axis origin (-368.158, -197.068) plus the 45 mm clearance.
    ASSERT_TRUE(pumpUntil("G10 at the machine",
                          [&] { return countLines("G10L2P0X-323.158Y-197.068") == 1; }));
    // Sending is not enough: the wizard must have stopped waiting and the status read back must
    // give the new origin. Either one alone could hold while the other is still to come.
    ASSERT_TRUE(pumpUntil("the origin confirmed", [&] {
        return !wizardState(*wizard).applyingWorkOrigin && machineOriginIs(-323.158, -197.068);
    }));
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);

    // The assist page: vacuum on goes out at once; the machine still
    // reports it off, and the switch follows it after the hold-off.
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_StepAssist")));
    ASSERT_EQ(wizard->currentPage(), Page::AssistOptions);
    auto* vacuum = byhand::findAs<QCheckBox>(wizard, QStringLiteral("chkSwitch_AutoVacuum"));
    ASSERT_NE(vacuum, nullptr);
    // The click below toggles the box, so it has to start unchecked for the click to mean on.
    ASSERT_FALSE(vacuum->isChecked());
    ASSERT_TRUE(byhand::click(vacuum));
    // Checked straight after the click, with no wait between, so it is the user's choice that
    // shows and not yet the machine's report.
    EXPECT_TRUE(vacuum->isChecked());
    ASSERT_TRUE(pumpUntil("M331 at the machine", [&] { return countLines("M331") == 1; }));
    ASSERT_TRUE(
        pumpUntil("the switch back with the machine", [&] { return !vacuum->isChecked(); }));
    // Counted again after the switch has moved by itself: a switch that took this change for a
    // click would have sent another line by now.
    EXPECT_EQ(countLines("M331"), 1);
    EXPECT_EQ(countLines("M332"), 0) << "following the machine sends nothing";
}

// Covers both answers to the warning: Cancel must leave the origin unsent and still marked as
// changed, and Ignore must send it. The same Apply button is used twice, so the second click also
// shows that the question is asked anew.
TEST_F(WizardFourAxisRoad, AnOriginIntoTheToolRackBandAsksBeforeItIsApplied)
{
    // A tool-changer model: its rack runs along the table's far edge.
    machine.withCore([](FakeMachineCore& core) {
        // These replies take the place of the QB1 ones from SetUp, before the window connects. The
        // position is unchanged, so the origin is still (-360.158, -234.568) and only the model
        // differs.
        core.setReply("model", {devicelist::textFrame(0x90, "model = DV1ATC,5,0")});
        core.setReply("?", {devicelist::textFrame(0x81, "<Idle|MPos:-350.158,-224.568,0,0|"
                                                        "WPos:10,10,0,0|C:5,0,0,0>")});
    });
    ASSERT_TRUE(jobs.isValid());
    const QString job = jobs.filePath(QStringLiteral("pocket.nc"));
    {
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The cut runs from X 0 to 60 and Y 0 to 30; the 30 in Y is what brings it near the rack
        // once the origin is moved up.
        file.write(";@KSW|BEGIN\n;@KSW|STOCK|length=100|width=80|height=10\n"
                   ";@KSW|ORIGIN|id=0\n;@KSW|END\nT1 M6\nG0 X0 Y0 Z5\nG1 Z-1 F600\n"
                   "G1 X60\nG1 Y30\nG1 X0\nG1 Y0\nG0 Z5\n");
    }
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(
        pumpUntil("the job shown", [&] { return panelPreview(*panel)->getTotalLines() > 0; }));
    // Model code 5 shows that the changed reply was read, so the rack is known before the wizard
    // opens.
    ASSERT_TRUE(pumpUntil("a DV1ATC with its origin at anchor 1", [&] {
        return CNCStateManager::getInstance().getCurrentStatus().info.modelCode == 5 &&
               machineOriginIs(-360.158, -234.568) && panel->isIdle();
    }));

    QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
    ASSERT_TRUE(pumpUntil("Start in reach", [&] { return start && start->isEnabled(); }));
    ASSERT_TRUE(byhand::click(start));
    MachiningTaskManager* wizard = panelWizard(*panel);
    ASSERT_TRUE(pumpUntil("the wizard on screen", [&] { return byhand::onScreen(wizard); }));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);
    // 160 mm up the table the 30 mm toolpath reaches into the 50 mm band.
    ASSERT_TRUE(byhand::type(wizard, QStringLiteral("dWorkOriginXOffset"), QStringLiteral("30")));
    // The origin becomes -360.158 + 30 = -330.158 and -234.568 + 160 = -74.568, and the cut's far
    // side lies at Y -74.568 + 30 = -44.568.
    ASSERT_TRUE(byhand::type(wizard, QStringLiteral("dWorkOriginYOffset"), QStringLiteral("160")));

    // Boxes shown earlier on the road stay in the record, so the new ones are counted from here.
    const size_t before = script.boxes.size();
    script.answer(QMessageBox::Cancel);
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_setOrigin")));
    // No wait is needed: the box opens and is answered within the click, so it is on record when
    // the click returns.
    ASSERT_EQ(script.boxes.size(), before + 1);
    EXPECT_EQ(script.boxes.back().title, "Collision Risk");
    EXPECT_FALSE(wizardState(*wizard).applyingWorkOrigin) << "Cancel sends nothing";
    // The typed offsets are still unapplied, which is what lets the next Apply ask and send.
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty);

    script.answer(QMessageBox::Ignore);
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_setOrigin")));
    ASSERT_EQ(script.boxes.size(), before + 2);
    ASSERT_TRUE(pumpUntil("G10 at the machine",
                          [&] { return countLines("G10L2P0X-330.158Y-74.568") == 1; }));
    ASSERT_TRUE(pumpUntil("the origin confirmed", [&] {
        return !wizardState(*wizard).applyingWorkOrigin && machineOriginIs(-330.158, -74.568);
    }));
    // The count above matches the bare line only; the space at the end of this text finds a line
    // that carries on with more words after the same numbers.
    EXPECT_FALSE(machineGotLineStarting("G10L2P0X-330.158Y-74.568 ")) << "one line, as typed";
}

// Goes from the panel straight to the probe page, without the mount and origin pages. A single Z
// probe comes first, then levelling, each recognised by the line it sends.
TEST_F(WizardFourAxisRoad, TheAutoProbeShortcutProbesAndLevelsAtOnce)
{
    // The probe in the spindle; the machine's origin at anchor 1.
    machine.withCore([](FakeMachineCore& core) {
        // Tool number 9999 in the status stands for the probe; the wait further down looks for it
        // before the shortcut is used.
        core.setReply("?", {devicelist::textFrame(0x81, "<Idle|MPos:-350.158,-224.568,0,0|"
                                                        "WPos:10,10,0,0|T:9999,0|C:1,0,0,0>")});
    });
    ASSERT_TRUE(jobs.isValid());
    const QString job = jobs.filePath(QStringLiteral("pocket.nc"));
    {
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(";@KSW|BEGIN\n;@KSW|STOCK|length=100|width=80|height=10\n"
                   ";@KSW|ORIGIN|id=0\n;@KSW|END\nT1 M6\nG0 X0 Y0 Z5\nG1 Z-1 F600\n"
                   "G1 X60\nG1 Y30\nG1 X0\nG1 Y0\nG0 Z5\n");
    }
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    SafetyManager* safety = page->machineController()->safetyManager();
    // Each axis name with its lower and upper limit as found, to be put back at the end of the
    // test.
    std::vector<std::pair<QString, std::pair<double, double>>> kept;
    for (const char* axis : {"X", "Y", "Z"}) {
        const QString name = QLatin1String(axis);
        kept.push_back({name, {safety->getAxisMin(name), safety->getAxisMax(name)}});
        // From -400 to 0 holds both the machine's position (-350.158, -224.568, 0) and the whole
        // cut, which reaches from X -360.158 to -300.158 and from Y -234.568 to -204.568.
        safety->setAxisLimit(name, -400, 0);
    }
    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(
        pumpUntil("the job shown", [&] { return panelPreview(*panel)->getTotalLines() > 0; }));
    ASSERT_TRUE(pumpUntil("a QB1 at rest with the probe", [&] {
        const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
        return s.info.modelCode == 0 && s.tool.toolNumber == 9999 && panel->isIdle();
    }));

    MachiningTaskManager* wizard = panelWizard(*panel);
    QWidget* autoProbe = byhand::find(panel, QStringLiteral("btnTxt_AutoProbe"));
    ASSERT_TRUE(pumpUntil("Auto Probe in reach", [&] { return autoProbe->isEnabled(); }));
    ASSERT_TRUE(byhand::click(autoProbe));
    ASSERT_TRUE(pumpUntil("the probe page", [&] {
        return byhand::onScreen(wizard) && wizard->currentPage() == Page::AutoProbe;
    }));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_ZProbe")));
    ASSERT_TRUE(pumpUntil("the probe line at the machine",
                          [&] { return machineGotLineStarting("M495 X"); }));
    std::string probeLine;
    // Keeps the last matching line; the wait above has made sure that there is one.
    for (const std::string& line : machine.lines())
        if (line.rfind("M495 X", 0) == 0)
            probeLine = line;
    EXPECT_NE(probeLine.find('O'), std::string::npos) << probeLine;
    EXPECT_NE(probeLine.find('F'), std::string::npos) << probeLine;
    EXPECT_FALSE(machineGotLineStarting("buffer M495")) << "run at once, not buffered";
    EXPECT_FALSE(machineGotLineStarting("play")) << "a probe alone plays no job";

    // The wizard stays on the probe page of the shortcut; otherwise the
    // shortcut opens it again.
    if (!(byhand::onScreen(wizard) && wizard->currentPage() == Page::AutoProbe)) {
        // The button may be out of reach just after a probe, and a click on it then would do
        // nothing, so it is waited for again.
        ASSERT_TRUE(pumpUntil("Auto Probe in reach again", [&] { return autoProbe->isEnabled(); }));
        ASSERT_TRUE(byhand::click(autoProbe));
    }
    ASSERT_TRUE(pumpUntil("the probe page again", [&] {
        return byhand::onScreen(wizard) && wizard->currentPage() == Page::AutoProbe;
    }));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_AutoLevel")));
    // A 60 x 30 toolpath gets 3 x 3 points at the default height 5.
    ASSERT_TRUE(pumpUntil("the levelling line at the machine", [&] {
        // The earlier probe line is still in the list and has the same start, so the start alone
        // would pass at once. Both further marks must stand in one line: I3J3 for the 3 x 3 points
        // and H5 for the height.
        for (const std::string& line : machine.lines())
            if (line.rfind("M495 X", 0) == 0 && line.find("O0F0A") != std::string::npos &&
                line.find("I3J3H5") != std::string::npos)
                return true;
        return false;
    }));
    // Puts back the limits kept above, axis by axis, once the last line has been seen.
    for (const auto& [axis, range] : kept)
        safety->setAxisLimit(axis, range.first, range.second);
}
