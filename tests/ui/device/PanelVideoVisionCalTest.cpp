// The control panel's camera view, the camera's probe resolution before
// the probing page opens, and the vision calibration, on a Device page
// connected to the fake machine and a test clock.
#include "machine/control/MachineController.h"
#include "tests/support/PanelParts.h"
#include "tests/ui/device/PanelProbingTestSupport.h"
#include "ui/device/ControlPanelVideo.h"
#include "ui/device/MachineVideoResolutionExchange.h"
#include "ui/device/MachineWaitDialog.h"
#include "ui/device/connection/UnclosableProgressDialog.h"
#include "ui/device/storage/VideoOverlayWidget.h"
#include "ui/device/storage/VideoStreamManager.h"

#include <QCheckBox>
#include <QLabel>
#include <QMovie>

namespace {

using namespace panelprobing;
using fakemachine::FakeProbeCycles;

// The tests press the panel's buttons on a page linked to a fake machine, then pump events until a
// page, a dialog or a sent line shows the result. A test usually begins by setting the machine's
// answers and bringing it to rest as a given model, because what the probing and calibration
// buttons do depends on both. The time limit on the resolution change runs on a clock the tests
// advance by hand. Message boxes are collected as they come up, so that their number, titles and
// texts can be checked.
class PanelVideoVisionCal : public PanelProbingFixture
{
protected:
    // The machine at rest as `model` (the status's model type), once the
    // status manager and the panel hold the record.
    ::testing::AssertionResult idleAs(int model)
    {
        if (auto reported = report(statusLine("Idle", model)); !reported)
            return reported;
        // kOv1 is held in the record under index 2, not under the number sent; the other models
        // keep theirs.
        const int index = model == kOv1 ? 2 : model;
        // Both conditions are needed: with only the manager's record in place, a button could be
        // pressed on a panel that still shows the previous state.
        return testwait::pumpUntil("the record", [&] {
            return CNCStateManager::getInstance().getCurrentStatus().info.modelCode == index &&
                   panel->isIdle();
        });
    }
    // The first answer is for VStreamResolution, the second for VCalStart. Both are set on every
    // call, so a test about one still has to name the other.
    void plan(FakeProbeCycles::Answer resolution, FakeProbeCycles::Answer calibration)
    {
        machine.withCore([&](fakemachine::FakeMachineCore& core) {
            core.probeCycles().setResolutionAnswer(resolution);
            core.probeCycles().setCalibrationAnswer(calibration);
        });
    }
    QPushButton* button(const char* name) const
    {
        return panel->findChild<QPushButton*>(QLatin1String(name));
    }
    // A marker line after which anything sent before it has arrived.
    ::testing::AssertionResult flushed()
    {
        emit panel->sigExecCommand(QStringLiteral("G4 P0"));
        return waitForLine("G4 P0");
    }
    ::testing::AssertionResult disconnect()
    {
        // Goes straight to the controller, without a button on the page, and returns only once the
        // link is really down.
        page->machineController()->close(true);
        return testwait::pumpUntil("the link's end",
                                   [&] { return !page->machineController()->isConnected(); });
    }
};

TEST_F(PanelVideoVisionCal, OtherModelsOpenTheProbePageWithoutACommand)
{
    ASSERT_TRUE(idleAs(kOv1));
    click(button("btnTxt_3DProbe"));
    // Checked without pumping events: for this model the page must be open by the time the press
    // returns.
    EXPECT_EQ(controlPage(), "page_3DProbe");
    EXPECT_EQ(wizard->pages, std::vector<int>{0});
    // Without the marker, the check that no resolution command was sent could pass simply because
    // the line had not arrived yet.
    ASSERT_TRUE(flushed());
    EXPECT_FALSE(sawLineStarting("VStreamResolution"));

    click(button("btnTxt_3DProbeCancel"));
    EXPECT_EQ(controlPage(), "page_MDI");
}

TEST_F(PanelVideoVisionCal, TheConfirmationOpensTheProbePageInAnyLetterCase)
{
    // The first round takes the fake machine's usual confirmation; the second replaces it with a
    // lower-case one padded with blanks.
    for (bool lowerCase : {false, true}) {
        if (lowerCase)
            machine.withCore([](fakemachine::FakeMachineCore& core) {
                core.setReply("VStreamResolution 15",
                              {textFrame(0x90, "  vstream resolution set 1600x1200 ")});
            });
        ASSERT_TRUE(idleAs(kDv1Atc));
        // The first round ends on the probing page, so the second has to leave it, and empty the
        // list of opened pages, before it presses the button again.
        click(button("btnTxt_3DProbeCancel"));
        wizard->pages.clear();
        click(button("btnTxt_3DProbe"));
        // The dialog must exist as soon as the press returns. The pointer is used again after the
        // page has opened, so the exchange may hide the dialog but not delete it.
        MachineWaitDialog* dialog = panelProbeResolution(*panel).dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Setting machine video resolution");
        EXPECT_EQ(dialog->text(), "Changing machine video resolution...");
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_TRUE(testwait::pumpUntil("the probing page", [&] {
            return controlPage() == "page_3DProbe";
        })) << lowerCase;
        EXPECT_TRUE(machineGotLine("VStreamResolution 15"));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(wizard->pages, std::vector<int>{0});
    }
    EXPECT_TRUE(asked().empty());
}

TEST_F(PanelVideoVisionCal, AnAnswerDuringTheSendNeedsNoWait)
{
    // The fake machine stays silent, so the only confirmation is the one emitted below.
    plan(FakeProbeCycles::Answer::Silent, FakeProbeCycles::Answer::Silent);
    ASSERT_TRUE(idleAs(kDv1));
    MachineController* controller = page->machineController();
    // The console shows the command as it goes out; the answer follows
    // within that same call.
    QObject::connect(controller, &MachineController::sigAppendMdiLog, controller,
                     [controller](const QString& line, MdiLogType) {
                         // The emitted confirmation comes back into this same handler, but its
                         // text differs from the command, so it does not set off another one.
                         if (line == QLatin1String("VStreamResolution 15"))
                             emit controller->sigAppendMdiLog(
                                 QStringLiteral("VSTREAM resolution set 1600x1200"), MdiInfo);
                     });
    // The confirmation arrives while the send is still on the call stack, so the exchange must be
    // listening before it sends; one wired up afterwards would miss it and wait for the time
    // limit.
    click(button("btnTxt_3DProbe"));
    EXPECT_EQ(controlPage(), "page_3DProbe");
    ASSERT_NE(panelProbeResolution(*panel).exchange(), nullptr);
    EXPECT_FALSE(panelProbeResolution(*panel).exchange()->running());
}

TEST_F(PanelVideoVisionCal, SilenceForTenSecondsOrARefusalKeepsThePageClosed)
{
    plan(FakeProbeCycles::Answer::Silent, FakeProbeCycles::Answer::Silent);
    ASSERT_TRUE(idleAs(kDv1Atc));
    click(button("btnTxt_3DProbe"));
    // The command has to be out before the clock moves, so that the advance counts against a limit
    // that is already running.
    ASSERT_TRUE(waitForLine("VStreamResolution 15"));
    // 9950 ms stays just under the ten seconds, and the 100 ms that follow take it to 10050.
    monotonic->advance(9950);
    EXPECT_TRUE(panelProbeResolution(*panel).exchange()->running());
    EXPECT_TRUE(asked().empty());
    monotonic->advance(100);
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].title, "Setting machine video resolution");
    EXPECT_EQ(asked()[0].text, "Machine video resolution was not confirmed within 10 seconds.");
    EXPECT_EQ(controlPage(), "page_MDI");
    EXPECT_FALSE(panelProbeResolution(*panel).dialog()->isVisible());

    // A second attempt on the same panel, so a timeout must leave the exchange ready to start
    // again. The boxes are not cleared, which is why the refusal is awaited as the second one.
    plan(FakeProbeCycles::Answer::Refuse, FakeProbeCycles::Answer::Silent);
    click(button("btnTxt_3DProbe"));
    ASSERT_TRUE(testwait::pumpUntil("the refusal", [&] { return asked().size() == 2; }));
    // A refusal shows the machine's own words and needs no advance of the clock.
    EXPECT_EQ(asked()[1].text, "VSTREAM resolution failed: camera busy");
    EXPECT_EQ(controlPage(), "page_MDI");
    EXPECT_TRUE(wizard->pages.empty());
}

TEST_F(PanelVideoVisionCal, ADroppedStreamKeepsAnEmptyPictureAndSwitchingOffHidesIt)
{
    ASSERT_TRUE(idleAs(kOv1));
    ControlPanelVideo* video = panelVideo(*panel);
    auto* toggle = panel->findChild<QCheckBox*>(QStringLiteral("radioButton_OpenCamera"));
    ASSERT_NE(toggle, nullptr);
    // The switch is not enabled at once, and a click on a disabled check box would do nothing.
    ASSERT_TRUE(testwait::pumpUntil("the camera offered", [&] { return toggle->isEnabled(); }));
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(toggle->isChecked());
    // The stream's own reports, as its socket would give them.
    emit video->stream()->connectionStatusChanged(true);
    QImage frame(32, 24, QImage::Format_RGB32);
    frame.fill(Qt::red);
    emit video->stream()->newFrameReceived(frame);
    EXPECT_TRUE(video->overlay()->isVisible());
    // A picture is present at this point, so the empty one found after the drop is due to the drop
    // and not to a frame that never arrived.
    EXPECT_FALSE(video->overlay()->frame().isNull());

    emit video->stream()->connectionStatusChanged(false);
    EXPECT_TRUE(video->overlay()->isVisible());
    EXPECT_TRUE(video->overlay()->frame().isNull());

    QTest::mouseClick(toggle, Qt::LeftButton);
    // Switching off is what hides the overlay; the lost stream before it only took the picture
    // away.
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(video->overlay()->isVisible());
}

TEST_F(PanelVideoVisionCal, TheRecordingTimeShowsWhileItsSwitchIsOn)
{
    auto* record = panel->findChild<QCheckBox*>(QStringLiteral("radioButton_StartRecode"));
    auto* time = panel->findChild<QLabel*>(QStringLiteral("label_videoRecodeTime"));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(time->isVisible());
    // A check box reacts only over its indicator and text. The click goes near the left edge
    // because the default, the widget's centre, can lie beyond them.
    QTest::mouseClick(record, Qt::LeftButton, Qt::NoModifier, QPoint(8, record->height() / 2));
    EXPECT_TRUE(record->isChecked());
    EXPECT_TRUE(time->isVisible());
    QTest::mouseClick(record, Qt::LeftButton, Qt::NoModifier, QPoint(8, record->height() / 2));
    EXPECT_FALSE(time->isVisible());
}

TEST_F(PanelVideoVisionCal, LosingTheLinkOnTheProbingPageShowsTheConsole)
{
    ASSERT_TRUE(idleAs(kOv1));
    click(button("btnTxt_3DProbe"));
    ASSERT_EQ(controlPage(), "page_3DProbe");
    // Uses the page's own disconnect button, so the path a user takes is covered here and not just
    // the controller's close.
    click(page->findChild<QPushButton*>(QStringLiteral("btnImgDisconnectDev")));
    ASSERT_TRUE(testwait::pumpUntil("the console", [&] { return controlPage() == "page_MDI"; }));
}

TEST_F(PanelVideoVisionCal, TheCalibrationButtonsFollowTheMachine)
{
    ASSERT_TRUE(idleAs(kOv1));
    EXPECT_FALSE(button("btnTxt_VisionCal")->isVisible());
    ASSERT_TRUE(idleAs(kDv1));
    EXPECT_TRUE(button("btnTxt_VisionCal")->isVisible());
    EXPECT_TRUE(button("btnTxt_VisionCal")->isEnabled());
    // idleAs() would wait for a machine at rest, so the Run record is sent by report() and the
    // button is polled until the panel has caught up.
    ASSERT_TRUE(report(statusLine("Run", kDv1)));
    EXPECT_TRUE(testwait::pumpUntil("the button off in Run",
                                    [&] { return !button("btnTxt_VisionCal")->isEnabled(); }));
    ASSERT_TRUE(idleAs(kDv1Atc));
    click(button("btnTxt_VisionCal"));
    EXPECT_EQ(controlPage(), "page_visionCal");
    // The board's animation runs while the page shows.
    auto* diagram = panel->findChild<QLabel*>(QStringLiteral("label_visionCal_diagram"));
    ASSERT_NE(diagram, nullptr);
    ASSERT_NE(diagram->movie(), nullptr);
    EXPECT_TRUE(diagram->movie()->isValid());
    EXPECT_EQ(diagram->movie()->state(), QMovie::Running);
    click(button("btnCancelVCal"));
    EXPECT_EQ(controlPage(), "page_MDI");
    // Paused or stopped will both do; the animation just must not go on running behind a hidden
    // page.
    EXPECT_NE(diagram->movie()->state(), QMovie::Running);
}

TEST_F(PanelVideoVisionCal, BothEndsOfACalibrationAreToldAndLeadBackToTheConsole)
{
    // Both outcomes go through the same steps and must leave the panel in the same state. Only the
    // box differs, and for a refusal it carries the machine's text.
    const struct
    {
        FakeProbeCycles::Answer answer;
        const char* title;
        const char* text;
    } cases[] = {
        {FakeProbeCycles::Answer::Confirm, "Vision Calibration Complete",
         "The camera has been calibrated. Remove the vision calibration board, then continue."},
        {FakeProbeCycles::Answer::Refuse, "Vision Calibration Failed",
         "VCAL failed: calibration board not found"},
    };
    ASSERT_TRUE(idleAs(kDv1Atc));
    for (const auto& c : cases) {
        plan(FakeProbeCycles::Answer::Confirm, c.answer);
        // Emptied so that the wait for one box, and the first entry read after it, belong to this
        // round.
        boxes.boxes.clear();
        click(button("btnTxt_VisionCal"));
        ASSERT_EQ(controlPage(), "page_visionCal");
        click(button("btnStartVCal"));
        ASSERT_TRUE(waitForLine("VCalStart"));
        ASSERT_TRUE(testwait::pumpUntil("the end box", [&] { return asked().size() == 1; }))
            << c.title;
        EXPECT_EQ(asked()[0].title, c.title);
        EXPECT_EQ(asked()[0].text, c.text);
        EXPECT_FALSE(panelVision(*panel).isCalibrating());
        EXPECT_FALSE(panelVision(*panel).progressDialog()->isVisible());
        EXPECT_EQ(controlPage(), "page_MDI");
    }
}

TEST_F(PanelVideoVisionCal, DisconnectingEndsTheCalibrationAndLeavesItsPage)
{
    // With no answer to VCalStart the calibration stays open until the link is cut, so the
    // disconnection is what ends it.
    plan(FakeProbeCycles::Answer::Confirm, FakeProbeCycles::Answer::Silent);
    ASSERT_TRUE(idleAs(kDv1));
    click(button("btnTxt_VisionCal"));
    click(button("btnStartVCal"));
    ASSERT_TRUE(waitForLine("VCalStart"));
    ASSERT_TRUE(panelVision(*panel).isCalibrating());
    UnclosableProgressDialog* progress = panelVision(*panel).progressDialog();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowTitle(), "Vision Calibration");
    EXPECT_EQ(progress->labelText(),
              "Calibrating vision. Please wait for the machine to finish...");
    // While a calibration runs, its page can neither be left nor start a second one.
    EXPECT_FALSE(button("btnCancelVCal")->isEnabled());
    EXPECT_FALSE(button("btnStartVCal")->isEnabled());

    ASSERT_TRUE(disconnect());
    // The controller reports the link down before the calibration has necessarily heard of it, so
    // its end is waited for separately.
    ASSERT_TRUE(
        testwait::pumpUntil("the end", [&] { return !panelVision(*panel).isCalibrating(); }));
    // Exactly one box: losing the link must be reported once, not again as a failed calibration.
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].title, "Vision Calibration Failed");
    EXPECT_EQ(asked()[0].text,
              "The device was disconnected. The vision calibration result is unavailable.");
    EXPECT_EQ(controlPage(), "page_MDI");
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(PanelVideoVisionCal, DisconnectingOnTheCalibrationPageReturnsToTheConsole)
{
    ASSERT_TRUE(idleAs(kDv1Atc));
    click(button("btnTxt_VisionCal"));
    ASSERT_EQ(controlPage(), "page_visionCal");
    ASSERT_TRUE(disconnect());
    ASSERT_TRUE(testwait::pumpUntil("the console", [&] { return controlPage() == "page_MDI"; }));
    // No VCalStart had gone out, so there is no result to report and the page just closes.
    EXPECT_TRUE(asked().empty());
}

} // namespace

namespace {

// Adds nothing to the fixture; it gives the test below a suite name of its own.
class ModalReentryProbeNotice : public PanelVideoVisionCal
{
};

} // namespace

// The notice over the resolution change draws itself while the exchange
// runs on its timers: the press lets no event in before the exchange is
// wired and started.
TEST_F(ModalReentryProbeNotice, TheResolutionNoticeLetsNoEventInBeforeTheExchangeRuns)
{
    ASSERT_TRUE(idleAs(kDv1Atc));
    bool taken = false;
    // The queued call waits in the panel's event queue. If the press ran a nested event loop or
    // processed events, for instance to draw the notice, the call would be delivered and set the
    // flag.
    QMetaObject::invokeMethod(
        panel, [&taken] { taken = true; }, Qt::QueuedConnection);
    click(button("btnTxt_3DProbe"));
    EXPECT_FALSE(taken) << "an event came in inside the press";
    ASSERT_NE(panelProbeResolution(*panel).dialog(), nullptr);
    EXPECT_TRUE(panelProbeResolution(*panel).dialog()->isVisible());
    // Pumping starts only here, which lets the waiting call in and carries the exchange through to
    // the machine's confirmation.
    ASSERT_TRUE(
        testwait::pumpUntil("the probing page", [&] { return controlPage() == "page_3DProbe"; }));
    // Shows that the call could be delivered at all; otherwise the check right after the press
    // would prove nothing.
    EXPECT_TRUE(taken);
}
