/*
 * Drives the wizard's origin page from typed offsets to the end of an apply. A click announces an
 * anchor index with its offsets and starts a wait; a reported origin equal to the target ends it
 * in success, and running out of time ends it with one warning box. Confirm and next hang their
 * navigation on that same result. The announcements, message boxes and wizard state persist
 * through a test, so the order of clicks, reports and time steps decides each outcome.
 */
#include "tests/support/WizardSession.h"
#include "tests/ui/jobsetup/WizardFixture.h"

#include <QPushButton>
#include <QSignalSpy>

namespace {

using OriginApplyWizard = WizardFixture;

// Anchor 1 lies at (-360.158, -234.568), so offsets 30 and -5.5 make the target (-330.158,
// -240.068), which the report below must hit.
TEST_F(OriginApplyWizard, TheNextStatusWithTheOriginEndsTheWaitBeforeAnyTick)
{
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(100, 80, 0), true);
    type("dWorkOriginXOffset", "30");
    type("dWorkOriginYOffset", "-5.5");
    click("btnTxt_setOrigin");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].anchorIndex, 1);
    EXPECT_DOUBLE_EQ(announced[0].x, 30);
    EXPECT_DOUBLE_EQ(announced[0].y, -5.5);
    // Announcing the origin is not yet success: the button text and the disabled field last until
    // the machine reports the target.
    EXPECT_EQ(find<QPushButton>("btnTxt_setOrigin")->text(), "Setting...");
    EXPECT_FALSE(find<QWidget>("dWorkOriginXOffset")->isEnabled());
    EXPECT_TRUE(wizardOriginApply(*wizard).isWaitTicking());

    reportOrigin(-330.158, -240.068);
    EXPECT_FALSE(wizardState(*wizard).applyingWorkOrigin);
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    EXPECT_FALSE(wizardOriginApply(*wizard).isWaitTicking());
    EXPECT_EQ(find<QPushButton>("btnTxt_setOrigin")->text(), "Apply Settings");
    EXPECT_TRUE(find<QWidget>("dWorkOriginXOffset")->isEnabled());
    // This runs well past the time limit, so a wait still ticking after the match would raise the
    // failure box here.
    advance(5000);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OriginApplyWizard, AMachineThatNeverReportsItGivesExactlyOneFailure)
{
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(100, 80, 0), true);
    type("dWorkOriginXOffset", "30");
    click("btnTxt_setOrigin");
    // 2950 ms is still inside the wait, and a status without the new origin neither completes nor
    // fails it. The next 300 ms cross the limit.
    advance(2950);
    reportStatus();
    EXPECT_TRUE(wizardState(*wizard).applyingWorkOrigin);
    EXPECT_TRUE(boxes.boxes.empty());
    advance(300);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    EXPECT_EQ(boxes.boxes[0].text, "Failed to set work origin. Please retry.");
    EXPECT_FALSE(wizardState(*wizard).applyingWorkOrigin);
    // A failed apply leaves the page dirty with its input intact, so the user can retry without
    // typing the offset again.
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty);
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 30) << "the typed value stays";
    EXPECT_TRUE(find<QWidget>("btnTxt_setOrigin")->isEnabled());

    // A late confirmation and further ticks change nothing.
    reportOrigin(-330.158, -234.568);
    advance(5000);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty);
}

TEST_F(OriginApplyWizard, ACurrentPosTargetIsFixedWhenTheApplyStarts)
{
    // Origin (-300, -200) plus work position (10, 10) puts the spindle at machine (-290, -190),
    // which is the target at zero offsets. Moving to work (25, 30) puts it at (-275, -170), so a
    // target recomputed from later statuses would not match the final report.
    reportOrigin(-300, -200, QPointF(10, 10));
    wizard->openConfigPage(Page::SetOrigin, Source::DirectRunConfig, false, stock(100, 80, 0),
                           true);
    chooseBase("Current Pos");
    type("dWorkOriginXOffset", "0");
    type("dWorkOriginYOffset", "0");
    click("btnTxt_setOrigin");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].anchorIndex, 3);
    // The spindle moves; the origin it reports is still the old one.
    reportOrigin(-300, -200, QPointF(25, 30));
    advance(600);
    EXPECT_TRUE(wizardState(*wizard).applyingWorkOrigin);
    // The origin at the spindle's position when the apply started.
    reportOrigin(-290, -190, QPointF(25, 30));
    EXPECT_FALSE(wizardState(*wizard).applyingWorkOrigin);
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    EXPECT_EQ(MachiningTaskConfig::instance().workOriginAnchorIndex, 3);
}

// The four-axis origin is (-368.158, -197.068), so X offset 40 makes the target X -328.158. The
// first report has that X but anchor 1's Y, and a match needs both coordinates.
TEST_F(OriginApplyWizard, AFourAxisApplyAnnouncesNoYAndWaitsOnTheRotaryAxis)
{
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, true, stock(100, 30, 0), true);
    type("dWorkOriginXOffset", "40");
    click("btnTxt_setOrigin");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].anchorIndex, 4);
    EXPECT_DOUBLE_EQ(announced[0].y, 0);
    reportOrigin(-368.158 + 40, -234.568);
    EXPECT_TRUE(wizardState(*wizard).applyingWorkOrigin) << "Y is the rotary axis, not anchor 1";
    reportOrigin(-368.158 + 40, -197.068);
    EXPECT_FALSE(wizardState(*wizard).applyingWorkOrigin);
}

TEST_F(OriginApplyWizard, AnUnchangedOriginIsStillSentAndSucceedsAtTheFirstCheck)
{
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(100, 80, 0), true);
    ASSERT_FALSE(wizardState(*wizard).workOriginDirty);
    // Nothing is dirty, yet the click still announces the origin instead of returning early.
    click("btnTxt_setOrigin");
    EXPECT_EQ(announced.size(), 1u);
    // No new status is reported here: the tick itself compares the origin already known with the
    // target.
    advance(300);
    EXPECT_FALSE(wizardState(*wizard).applyingWorkOrigin);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OriginApplyWizard, ConfirmReturnsToTheSummaryOnlyAfterSuccess)
{
    QSignalSpy back(wizard.get(), &MachiningTaskManager::sigConfirmedBackToSummary);
    QSignalSpy shortcut(wizard.get(), &MachiningTaskManager::sigShortcutActionFinished);
    wizard->openConfigPage(Page::SetOrigin, Source::DirectRunConfig, false, stock(100, 80, 0),
                           true);
    type("dWorkOriginXOffset", "30");
    click("btnMain_ConfirmOrExec");
    // The confirm click starts an apply and the page stays put while it waits. When it times out,
    // the pending return to the summary is dropped, leaving one box and no signal.
    advance(3300);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(back.count(), 0);
    EXPECT_EQ(page(), 1);

    // The second click starts a fresh apply, and its match emits the return signal and leaves the
    // offset in the shared configuration.
    click("btnMain_ConfirmOrExec");
    reportOrigin(-330.158, -234.568);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(shortcut.count(), 0);
    EXPECT_NEAR(MachiningTaskConfig::instance().workOriginOffsetX, 30, 1e-9);

    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(100, 80, 0), true);
    // The source chosen when the page opens selects the signal. The machine already reports the
    // wanted origin, so a plain status completes the apply, and only the shortcut count moves.
    click("btnMain_ConfirmOrExec");
    reportStatus();
    EXPECT_EQ(shortcut.count(), 1);
    EXPECT_EQ(back.count(), 1);
}

TEST_F(OriginApplyWizard, AFailedApplyOnLeavingKeepsTheOriginPage)
{
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    type("dWorkOriginXOffset", "30");
    // The answer is set before the click because the question box opens while the click is being
    // handled. It is the first box; the failure warning is the second.
    boxes.answer(QMessageBox::Yes);
    click("btnMain_nextOrRun");
    advance(3300);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, "Failed to set work origin. Please retry.");
    // The target arrives after the failure, so it must not carry out the page change that the
    // failed apply gave up.
    reportOrigin(-330.158, -234.568);
    EXPECT_EQ(page(), 1);
}

TEST_F(OriginApplyWizard, FollowModeTakesTheMachinesOriginUntilTheFirstEdit)
{
    wizard->openConfigPage(Page::SetOrigin, Source::DirectRunConfig, false, stock(100, 80, 0),
                           true);
    wizard->__beginWorkOriginFollowStatus();
    // Offsets are the reported origin minus anchor 1: -340.158 + 360.158 = 20 and -224.568 +
    // 234.568 = 10. They reach the configuration too, and the page is not dirty because it agrees
    // with the machine.
    reportOrigin(-340.158, -224.568);
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 20);
    EXPECT_DOUBLE_EQ(value("dWorkOriginYOffset"), 10);
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    EXPECT_NEAR(MachiningTaskConfig::instance().workOriginOffsetX, 20, 1e-9);

    type("dWorkOriginXOffset", "5");
    // If the page still followed, this report would replace the typed 5 with 60, and the next one
    // with 50.
    reportOrigin(-300.158, -224.568);
    EXPECT_FALSE(wizardOriginApply(*wizard).isFollowingStatus());
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 5);
    reportOrigin(-310.158, -224.568);
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 5) << "for good";
}

} // namespace
