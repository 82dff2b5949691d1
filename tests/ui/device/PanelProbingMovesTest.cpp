// The control panel's probing moves: the wizard's requests checked and sent
// as probing cycles, the ends of a probing task, the recognition answers,
// and the guarded move above a recognised point, on a Device page connected
// to the fake machine and a test clock.
#include "machine/control/MachineController.h"
#include "tests/support/PanelParts.h"
#include "tests/ui/device/PanelProbingTestSupport.h"
#include "ui/device/MachineWaitDialog.h"
#include "ui/device/Probe3DWizardPort.h"
#include "ui/device/RecognitionPointMove.h"
#include "ui/jobsetup/MachineRecognitionApproach.h"
#include "ui/jobsetup/MachineRecognitionDialog.h"
#include "ui/jobsetup/Probe3DProgressDlg.h"
#include "ui/jobsetup/Probe3DTaskManager.h"

#include <QFutureWatcher>
#include <QLabel>

#include <QSignalSpy>
#include <cmath>
#include <limits>

namespace {

using namespace panelprobing;

// The tool number the move is told to wait for. standAt reports it by default, so passing 0
// instead holds a move in its waiting stage.
constexpr int kProbeTool = 9999;

// Steps a recognition move by hand. standAt places the machine, startMove begins the move,
// advancing the test clock makes it look at the new position, and endText tells how it ended.
// Reports have to come before the clock step that should see them.
class PanelProbingMoves : public PanelProbingFixture
{
protected:
    // The work origin stands at (50, 50, 10) in machine coordinates, so
    // the move's work target is (-150, -130, -40).
    ::testing::AssertionResult standAt(const std::string& word, double x, double y, double z,
                                       int tool = kProbeTool)
    {
        // The work position is the machine position less the origin: machine (-100, -80, -30) is
        // reported as work (-150, -130, -40). A report that does not arrive is returned as the
        // failure at once, without waiting for the record.
        if (auto reported =
                report(positionLine(word, x, y, z, x - 50, y - 50, z - 10, tool, kDv1Atc));
            !reported)
            return reported;
        // The move reads the status manager's record, which follows the
        // controller's report.
        return testwait::pumpUntil("the record", [&] {
            // State, tool and all three axes must match, so that an older record with the same
            // state word is not taken for the new one. Reports carry three decimals, so a
            // coordinate given to three decimals, such as -100.011, meets the narrow 1e-6 margin.
            const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
            return s.stateText == word && s.tool.toolNumber == tool &&
                   std::fabs(s.machinePos.x - x) < 1e-6 && std::fabs(s.machinePos.y - y) < 1e-6 &&
                   std::fabs(s.machinePos.z - z) < 1e-6;
        });
    }
    // ASSERT_NE needs a function returning void, and on failure it leaves just this helper; the
    // calling test goes on. The defaults are machine coordinates and lie inside the limits the
    // fixture sets.
    void startMove(double x = -100, double y = -80, double z = -30)
    {
        RecognitionMoveTarget target;
        target.x = x;
        target.y = y;
        target.z = z;
        panelProbing(*panel).moveAboveTarget(target, kProbeTool);
        ASSERT_NE(panelProbing(*panel).recognitionMove(), nullptr);
    }
    // The move's failure once it ended.
    QString endText() const
    {
        // An empty result means the move ended well, so a move that is missing or still under way
        // returns a marker text instead. Without it, a check for success would pass too early.
        RecognitionPointMove* move = panelProbing(*panel).recognitionMove();
        return !move || move->running() ? QStringLiteral("<running>") : move->failure();
    }
};

TEST_F(PanelProbingMoves, WithoutAControllerTheRequestFailsAtOnce)
{
    AppSandbox own;
    ControlWidgetDisplayPanel alone;
    // A recorder of its own, apart from the fixture's wizard, so that what it holds can come from
    // the panel without a controller and from nowhere else.
    auto idle = std::make_shared<RecordingProbeWizard>();
    panelProbing(alone).setWizard(idle);
    QSignalSpy progress(&alone, &ControlWidgetDisplayPanel::sig3DProbeProgress);
    alone.slt3DProbeRequested(0, 1, 20, 20, 2, 2);
    alone.slt3DProbeXYZRequested(9.0, 3.175, false);
    // One box for each of the two requests, both with the same text.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    for (const ModalSeam::BoxRecord& box : boxes.boxes) {
        EXPECT_EQ(box.title, "Tips");
        EXPECT_EQ(box.text, "3D Probe Detection Task Execution Failed!");
    }
    // A request that fails this early leaves no trace: no probing flag, no recorded starting
    // offset and no progress signal that would open a dialog nobody closes.
    EXPECT_FALSE(idle->flag);
    EXPECT_TRUE(idle->recorded.empty());
    EXPECT_EQ(progress.count(), 0);
}

TEST_F(PanelProbingMoves, ACycleGoesOutAndMarksTheWizardProbing)
{
    // With Running the fake does not end the cycle by itself, so the probing flag can be checked
    // without racing the machine's answer.
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.probeCycles().setProbeEnd(fakemachine::FakeProbeCycles::ProbeEnd::Running);
    });
    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    QSignalSpy progress(panel, &ControlWidgetDisplayPanel::sig3DProbeProgress);
    panel->slt3DProbeRequested(0, 1, 20, 20, 2, 2);
    // The last four arguments go out in their order with three decimals: 20, 20, 2, 2 become
    // X20.000 Y20.000 Z2.000 D2.000.
    EXPECT_TRUE(waitForLine("M480.1 X20.000 Y20.000 Z2.000 D2.000"));
    EXPECT_TRUE(wizard->flag);
    // The starting offset was recorded once, and not as a four-axis one.
    EXPECT_EQ(wizard->recorded, std::vector<bool>{false});
    EXPECT_EQ(progress.count(), 1);

    // The first cycle is still open in the fake, so the flag is lowered by hand. Left raised, it
    // would make the check after the second request pass whatever that request did.
    wizard->flag = false;
    panel->slt3DProbeXYZRequested(9.0, 3.175, false);
    EXPECT_TRUE(waitForLine("M495.3 H9.000 D3.175"));
    EXPECT_TRUE(wizard->flag);
    // The spy counts on from the first request, so 2 means one signal for each cycle.
    EXPECT_EQ(progress.count(), 2);
    EXPECT_TRUE(asked().empty());
}

TEST_F(PanelProbingMoves, TheSafetyRefusalShowsItsTextClearsTheFlagAndSendsNothing)
{
    const struct
    {
        const char* name;
        bool emergencyStop;
        // The fixture ends the X range at 0. From X -10 a probe of 20 mm could reach X 10, while
        // the same request is accepted from X -100 in the other tests.
        double machineX;
        const char* text;
    } cases[] = {
        {"emergency stop", true, -100,
         "The emergency stop is active. The probing cycle was not started."},
        {"past X 0", false, -10,
         "The probe would reach outside the machine's X travel range. The probing cycle was "
         "not started."},
    };
    for (const auto& c : cases) {
        SafetyManager* safety = page->machineController()->safetyManager();
        // Set or cleared in every round: the stop raised by the first case would otherwise still
        // be active in the second and give the wrong refusal.
        if (c.emergencyStop)
            safety->emergencyStop();
        else
            safety->clearEmergencyStop();
        ASSERT_TRUE(standAt("Idle", c.machineX, -100, -50));
        // Emptied for each case so that the single expected box belongs to this request.
        boxes.boxes.clear();
        // Raised beforehand, because the refusal has to lower it; starting from false, the check
        // below would prove nothing.
        wizard->flag = true;
        wizard->pages.clear();
        panel->slt3DProbeRequested(0, 1, 20, 20, 2, 2);
        ASSERT_EQ(asked().size(), 1u) << c.name;
        EXPECT_EQ(asked().front().title, "3D Probe") << c.name;
        EXPECT_EQ(asked().front().text, c.text) << c.name;
        EXPECT_FALSE(wizard->flag) << c.name;
        EXPECT_TRUE(wizard->pages.empty()) << c.name;
        EXPECT_TRUE(wizard->recorded.empty()) << c.name;
    }
    // A later line shows that nothing went out before it.
    panel->sigExecCommand(QStringLiteral("G4 P0"));
    // Lines arrive in the order they were sent, so once this one is seen the search for an M480
    // line cannot be too early.
    ASSERT_TRUE(waitForLine("G4 P0"));
    EXPECT_FALSE(sawLineStarting("M480"));
}

TEST_F(PanelProbingMoves, StopAndFinishEndTheTaskOnlyWhileItProbes)
{
    QSignalSpy ends(&panelProbing(*panel), &PanelProbing::sig3DProbeEnded);
    // The recorder's flag starts false, so both calls find no task and must not announce an end.
    panel->stopProcess3DProbeState();
    panel->finished3DProbe();
    EXPECT_EQ(ends.count(), 0);

    // An alarm from the machine fails the task: back to the probing page.
    wizard->flag = true;
    ASSERT_TRUE(report(statusLine("Alarm", kDv1Atc)));
    ASSERT_TRUE(testwait::pumpUntil("the failure", [&] { return ends.count() == 1; }));
    // The signal's first argument tells success from failure; a false one goes with the wizard
    // being sent to a page.
    EXPECT_FALSE(ends.at(0).at(0).toBool());
    EXPECT_FALSE(wizard->flag);
    EXPECT_EQ(wizard->pages, std::vector<int>{4});

    // The machine's "Done ATC" ends it as a success on the monitor page.
    ASSERT_TRUE(report(statusLine("Idle", kDv1Atc)));
    // The panel has to be past the alarm before the flag goes up again, so that the old state
    // cannot end the second task as a failure.
    ASSERT_TRUE(testwait::pumpUntil("at rest", [&] { return panel->isIdle(); }));
    wizard->flag = true;
    // This end comes as a text message, while the machine's status stays Idle throughout.
    machine.push(textFrame(0x90, "Done ATC"));
    ASSERT_TRUE(testwait::pumpUntil("the end", [&] { return ends.count() == 2; }));
    EXPECT_TRUE(ends.at(1).at(0).toBool());
    EXPECT_FALSE(wizard->flag);
    EXPECT_EQ(controlPage(), "page_MDI");
}

// Nothing here raises the flag or ends the task by hand. The request marks the wizard, the fake
// plays the cycle to its end, and the panel works out success or failure from what the machine
// sends back.
TEST_F(PanelProbingMoves, TheMachineEndsACycleWithANewOriginOrAnAlarm)
{
    using End = fakemachine::FakeProbeCycles::ProbeEnd;
    QSignalSpy ends(&panelProbing(*panel), &PanelProbing::sig3DProbeEnded);
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.probeCycles().setProbeEnd(End::Done, -180.5, -120.25);
    });
    // The start must lie well inside the travel range, or the safety check would refuse the cycle
    // before the fake saw it.
    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    panel->slt3DProbeRequested(0, 1, 20, 20, 2, 2);
    ASSERT_TRUE(testwait::pumpUntil("the success", [&] { return ends.count() == 1; }));
    EXPECT_TRUE(ends.at(0).at(0).toBool());
    EXPECT_FALSE(wizard->flag);
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        // Both values are exact in binary, halves and quarters, so they can be compared without a
        // margin after their way through the fake.
        EXPECT_DOUBLE_EQ(core.workOrigin().x(), -180.5);
        EXPECT_DOUBLE_EQ(core.workOrigin().y(), -120.25);
    });

    machine.withCore(
        [](fakemachine::FakeMachineCore& core) { core.probeCycles().setProbeEnd(End::Alarm); });
    // The second run needs no reset of the spy: its end is entry 1 and has to say false.
    panel->slt3DProbeXYZRequested(9.0, 3.175, false);
    ASSERT_TRUE(testwait::pumpUntil("the failure", [&] { return ends.count() == 2; }));
    EXPECT_FALSE(ends.at(1).at(0).toBool());
    EXPECT_FALSE(wizard->flag);
    // One page after two runs: the failure asked for it, and the success before it asked the
    // wizard for none.
    EXPECT_EQ(wizard->pages, std::vector<int>{4});
}

TEST_F(PanelProbingMoves, TheWizardsRunShowsTheProgressDialogUntilTheMachineEnds)
{
    // The panel's own wizard takes the recorder's place here, so the probing state is read from it
    // and not from the fixture's wizard.
    Probe3DTaskManager* real = panelProbeWizard(*panel);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->objectName(), "widget_3DProbeTaskManager");
    panelProbing(*panel).setWizard(std::make_shared<Probe3DWizardPort>(real));
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.probeCycles().setProbeEnd(fakemachine::FakeProbeCycles::ProbeEnd::Running);
    });
    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    // Emitted as the wizard's own signal, which also proves that the panel is connected to it; the
    // other tests call the slot directly.
    emit real->sigSetDatas(0, 1, 20, 20, 2, 2);
    ASSERT_TRUE(waitForLine("M480.1 X20.000 Y20.000 Z2.000 D2.000"));
    EXPECT_TRUE(real->get3DProbing());
    // This pointer is kept for both runs. The second run has to bring the same dialog back, with a
    // new title.
    Probe3DProgressDlg* dialog = panelProbing(*panel).progressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Probing in Progress");

    // Its Stop reaches the machine at once, as the stop character.
    click(dialog->findChild<QPushButton*>(QStringLiteral("ControlWidgetDisplayPanel_btnStop")));
    // Searches the whole record of received frames, since other traffic may follow the stop before
    // the test looks.
    auto stopped = [&] {
        return machine.withCore([](fakemachine::FakeMachineCore& core) {
            for (const fakemachine::RecordedFrame& r : core.received())
                if (r.frame.type == 0xA1 && r.frame.payload == fakemachine::Bytes{0x18})
                    return true;
            return false;
        });
    };
    ASSERT_TRUE(testwait::pumpUntil("the stop character", stopped));
    // The machine breaks the probe off with an alarm: the run failed.
    ASSERT_TRUE(testwait::pumpUntil("the failed end",
                                    [&] { return dialog->windowTitle() == "Probing Failed"; }));
    // The dialog stays open after the run so that the user can read the result, but the wizard
    // must already be free for another request.
    EXPECT_FALSE(real->get3DProbing());
    // Confirming is what closes the dialog, after a failed run as after a complete one.
    click(dialog->findChild<QPushButton*>(QStringLiteral("btnMainConfirm")));
    EXPECT_FALSE(dialog->isVisible());

    // A run the machine finishes ends complete.
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.probeCycles().setProbeEnd(fakemachine::FakeProbeCycles::ProbeEnd::Done, -1, -2);
    });
    // The last run ended in an alarm, so the machine is put back at rest inside the limits before
    // the next request.
    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    emit real->sigSetDatas(0, 1, 20, 20, 2, 2);
    ASSERT_TRUE(testwait::pumpUntil("the complete end",
                                    [&] { return dialog->windowTitle() == "Probing Complete"; }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(real->get3DProbing());
    click(dialog->findChild<QPushButton*>(QStringLiteral("btnMainConfirm")));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PanelProbingMoves, RecognitionPreparationSaysItIsUnavailable)
{
    // The same call is made connected and then disconnected. The differing answers show that a
    // missing connection is reported ahead of the unavailable recognition.
    panel->prepareMachineRecognition(2);
    page->machineController()->close(true);
    // The test waits until the controller itself says it is disconnected; asking sooner could
    // still give the connected answer.
    ASSERT_TRUE(testwait::pumpUntil("the link's end",
                                    [&] { return !page->machineController()->isConnected(); }));
    panel->prepareMachineRecognition(2);
    ASSERT_EQ(asked().size(), 2u);
    EXPECT_EQ(asked()[0].title, "Machine recognition preparation");
    EXPECT_EQ(asked()[0].text, "Workpiece recognition is unavailable in this build.");
    EXPECT_EQ(asked()[1].text, "The machine is not connected.");
}

TEST_F(PanelProbingMoves, APointWithoutVerifiedCoordinatesFailsBeforeAnyMotion)
{
    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    // A target that carries a failure text ends inside moveAboveTarget itself: the clock is not
    // advanced here, yet the wizard has already been told.
    RecognitionMoveTarget target;
    target.failure = QStringLiteral("The recognised point has no verified machine coordinates.");
    panelProbing(*panel).moveAboveTarget(target, kProbeTool);
    EXPECT_EQ(wizard->moveEnds, std::vector<bool>{false});
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked().front().title, "Machine Recognition");
    EXPECT_EQ(asked().front().text, target.failure);
    // The move object exists so that its failure can be read, but no wait dialog was opened for
    // it.
    EXPECT_EQ(panelProbing(*panel).recognitionMove()->dialog(), nullptr);

    // A point the wizard sends without verified machine coordinates ends
    // with the approach rule's own words.
    MachineRecognitionPoint unverified;
    QPointF unusedXY;
    double unusedZ = 0;
    QString why;
    // The rule is run on the same point first to get its text, so the comparison follows the
    // rule's wording instead of a copy of it.
    ASSERT_FALSE(machineRecognitionApproachPosition(unverified, &unusedXY, &unusedZ, &why));
    emit panelProbeWizard(*panel)->sigMoveToMachineRecognitionPoint(unverified, kProbeTool);
    ASSERT_EQ(asked().size(), 2u);
    EXPECT_EQ(asked()[1].text, why);
    EXPECT_FALSE(sawLineStarting("G90"));
}

// Searches labels at any depth below root for part of their text. An empty text would match the
// first label found, so callers pass a real sentence.
bool showsText(QWidget* root, const QString& text)
{
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->text().contains(text))
            return true;
    return false;
}

TEST_F(PanelProbingMoves, ARecognitionResultReachesOnlyTheWizardThatAskedForIt)
{
    Probe3DTaskManager* real = panelProbeWizard(*panel);
    MachineRecognitionDialog view;
    // The wizard keeps this pointer to a dialog on the test's stack, which is why it is taken back
    // at the end, before the dialog goes.
    real->setMachineRecognitionListView(&view);
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(Qt::gray);
    const QString unavailable =
        QStringLiteral("Workpiece recognition is unavailable in this build.");
    emit real->sigRequestMachineRecognition(3, frame, frame);
    ASSERT_TRUE(testwait::pumpUntil("the answer", [&] { return showsText(&view, unavailable); }));

    // The wizard starts over before the result comes back: it is dropped.
    view.setRecognitionData(QImage(), {}, QStringLiteral("before the second request"), {});
    // The view was just given another text, because the first answer is the same sentence the
    // second would bring. If the old text is still there at the end, no second answer was shown.
    emit real->sigRequestMachineRecognition(3, frame, frame);
    // Called straight after the request with no event loop in between, so the result cannot be
    // handled before the wizard has started over.
    real->clear();
    // The run's watcher goes once its result was handled.
    ASSERT_TRUE(testwait::pumpUntil("the result handled", [&] {
        // Pumping events alone may leave objects marked with deleteLater in place, so their
        // deletion is carried out explicitly. Without this the wait for the watcher could run out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel->findChildren<QFutureWatcherBase*>().isEmpty();
    }));
    // Two checks that need each other: the old text remains, and the answer is nowhere in the
    // view.
    EXPECT_TRUE(showsText(&view, QStringLiteral("before the second request")));
    EXPECT_FALSE(showsText(&view, unavailable));
    real->setMachineRecognitionListView(nullptr);
}

TEST_F(PanelProbingMoves, TheMoveReachesXYThenZAboveThePoint)
{
    ASSERT_TRUE(standAt("Idle", -100, -100, -50, 0)); // the probe is not in yet
    startMove();
    MachineWaitDialog* dialog = panelProbing(*panel).recognitionMove()->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Machine Recognition");
    EXPECT_EQ(dialog->text(), "Waiting for the 3D probe to be ready...");
    // Half a second passes with the wrong tool reported, and the move must still send nothing.
    monotonic->advance(500);
    EXPECT_FALSE(sawLineStarting("G90"));

    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    // The probe is in the record by now; this step lets the waiting move see it and go on to X/Y.
    monotonic->advance(50);
    // The work target is the machine target less the origin.
    ASSERT_TRUE(
        testwait::pumpUntil("the XY move", [&] { return sawLineStarting("G90 G0 X-150"); }));
    EXPECT_EQ(dialog->text(), "Moving X/Y to the selected recognition position...");

    // X and Y are now at the target while Z still stands at -50. That is what releases the Z move,
    // so the tool does not go down before it is above the point.
    ASSERT_TRUE(standAt("Idle", -100, -80, -50));
    monotonic->advance(50);
    // Machine Z -30 less the origin's 10 gives the work target Z-40.
    ASSERT_TRUE(testwait::pumpUntil("the Z move", [&] { return sawLineStarting("G90 G0 Z-40"); }));
    EXPECT_EQ(dialog->text(), "Moving Z above the selected recognition surface...");

    ASSERT_TRUE(standAt("Idle", -100, -80, -30));
    monotonic->advance(50);
    // An empty failure text, not the running marker: the move has ended, and ended well.
    EXPECT_EQ(endText(), "");
    EXPECT_EQ(wizard->moveEnds, std::vector<bool>{true});
    EXPECT_TRUE(asked().empty());
}

TEST(RecognitionMoveCoordinates, WorkCoordinatesAreTheMachinesLessTheOffset)
{
    // The Y offset is negative on purpose: -80 less -20.5 is -59.5, whereas adding the offset
    // would give -100.5. A is treated like the other axes, 90 less 0.
    const AxisPosition work = machineToWorkCoordinates({-100, -80, -30, 90}, {50, -20.5, 10, 0});
    EXPECT_DOUBLE_EQ(work.x, -150);
    EXPECT_DOUBLE_EQ(work.y, -59.5);
    EXPECT_DOUBLE_EQ(work.z, -40);
    EXPECT_DOUBLE_EQ(work.a, 90);
}

TEST_F(PanelProbingMoves, ANonFiniteWorkTargetEndsTheMoveBeforeItGoes)
{
    ASSERT_TRUE(standAt("Idle", -100, -100, -50, 0));
    // Not-a-number passes through the subtraction, so the work X is not finite whatever the offset
    // is. It is caught when the probe is ready and before a line is built from it.
    startMove(std::numeric_limits<double>::quiet_NaN(), -80, -30);
    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    monotonic->advance(50);
    EXPECT_EQ(endText(), "The machine work coordinate offset is invalid.");
    EXPECT_FALSE(sawLineStarting("G90"));
}

TEST_F(PanelProbingMoves, DisconnectingDuringTheWaitEndsItAsNotConnected)
{
    ASSERT_TRUE(standAt("Idle", -100, -100, -50, 0));
    startMove();
    page->machineController()->close(true);
    ASSERT_TRUE(testwait::pumpUntil("the link's end",
                                    [&] { return !page->machineController()->isConnected(); }));
    // The move finds the lost connection at its next look, so the clock has to step after the link
    // is down.
    monotonic->advance(50);
    EXPECT_EQ(endText(), "The machine is not connected.");
    EXPECT_EQ(wizard->moveEnds, std::vector<bool>{false});
    ASSERT_FALSE(asked().empty());
    // The last box is checked rather than the number of boxes, so the test does not depend on what
    // else the lost link may have shown.
    EXPECT_EQ(asked().back().text, "The machine is not connected.");
}

TEST_F(PanelProbingMoves, ARestartedWizardCancelsTheMoveWithoutBeingTold)
{
    ASSERT_TRUE(standAt("Idle", -100, -100, -50, 0));
    startMove();
    // The recorder's counter starts at 7. A move that finds another value than at its start
    // belongs to an earlier request and must stop.
    wizard->counter = 8;
    monotonic->advance(50);
    EXPECT_EQ(endText(), "The recognition positioning operation was cancelled.");
    // No end is reported, neither true nor false: the wizard has moved on, and a late answer would
    // reach the wrong request.
    EXPECT_TRUE(wizard->moveEnds.empty());
}

TEST_F(PanelProbingMoves, AFeedHoldDuringTheXYMoveInterruptsIt)
{
    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    startMove();
    ASSERT_TRUE(
        testwait::pumpUntil("the XY move", [&] { return sawLineStarting("G90 G0 X-150"); }));
    // The hold comes halfway, at Y -90 between -100 and -80, so the move cannot be taken for one
    // that has arrived.
    ASSERT_TRUE(standAt("Hold", -100, -90, -50));
    monotonic->advance(50);
    EXPECT_EQ(endText(), "Machine positioning was interrupted.");
    // Unlike a cancelled move, an interrupted one is reported, since the wizard is still waiting
    // for it.
    EXPECT_EQ(wizard->moveEnds, std::vector<bool>{false});
}

TEST_F(PanelProbingMoves, APositionJustOutsideTheToleranceWaitsToTheLimit)
{
    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    startMove();
    ASSERT_TRUE(
        testwait::pumpUntil("the XY move", [&] { return sawLineStarting("G90 G0 X-150"); }));
    // Y is exact and X is off by 0.011 mm, so X alone keeps the Z move from being sent.
    ASSERT_TRUE(standAt("Idle", -100.011, -80, -50));
    // The two steps enclose the time limit: still running after 119950 ms, given up after 120050
    // ms.
    monotonic->advance(119950);
    EXPECT_EQ(endText(), "<running>");
    EXPECT_FALSE(sawLineStarting("G90 G0 Z"));
    monotonic->advance(100);
    EXPECT_EQ(endText(), "The machine did not reach the recognition position in time.");
    EXPECT_EQ(wizard->moveEnds, std::vector<bool>{false});
}

TEST_F(PanelProbingMoves, AMoveTheMotionLayerRefusesEndsWithTheRefusal)
{
    ASSERT_TRUE(standAt("Idle", -100, -100, -50));
    // The limits are in the machine's frame: the target's machine X -100
    // lies before the range's start (its work X is -150).
    page->machineController()->safetyManager()->setAxisLimit(QStringLiteral("X"), -90, 0);
    // The narrowed range must be in place before the move starts, as the X/Y line would otherwise
    // go out. The fixture's TearDown puts the old limits back.
    startMove();
    monotonic->advance(50);
    // The machine stands outside the range too, and the move takes it no
    // closer.
    const QString refusal =
        QStringLiteral("Move refused: X stands outside its travel range (-90.000 to 0.000 mm): "
                       "only a move back towards it is allowed");
    EXPECT_EQ(endText(), refusal);
    EXPECT_EQ(wizard->moveEnds, std::vector<bool>{false});
    // The refusal reaches the user once, in the motion layer's own words, and the wizard is told
    // of the failure as well.
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked().front().text, refusal);
    EXPECT_FALSE(sawLineStarting("G90 G0"));
}

} // namespace
