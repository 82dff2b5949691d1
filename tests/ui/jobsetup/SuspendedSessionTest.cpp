// The wizard's session over a 3D probing detour: the origin page's 3D-probe
// button keeps it and resets the wizard; the panel's restore brings it back
// as it was (probing cancelled) or following the machine's new origin
// (probing finished).
#include "tests/support/WizardSession.h"
#include "tests/ui/jobsetup/WizardFixture.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

using ResumeMode = MachiningTaskManager::ResumeMode;

// The built-in layout: anchor 1 at (-360.158, -234.568).
constexpr double kSessionAnchor1X = -360.158;
// Tests place the machine's origin at an anchor plus an offset and expect the page to show the
// offset: an origin at X -360.158 + 60 = -300.158 reads as 60 from anchor 1.
constexpr double kSessionAnchor1Y = -234.568;

// Drives the job wizard through its real controls and checks it after the session has been
// captured, the wizard reset and the session restored.
class SuspendedSession : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        // The model decides which anchors are offered. This one has a second anchor, which the
        // Anchor2 test needs before it reports a model without one.
        status.info.modelName = "DV1";
        reportStatus();
    }

    void clickRadio(const char* name)
    {
        auto* radio = find<QRadioButton>(name);
        // Clicks near the left edge, on the indicator, since the empty part of a wide radio button
        // does not react.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    void clickCard(const char* name) { QTest::mouseClick(find<QWidget>(name), Qt::LeftButton); }
    // The cards are plain widgets that carry their state in a dynamic property. A property that
    // was never set reads as false.
    bool selected(const char* name) { return find<QWidget>(name)->property("selected").toBool(); }
    bool checked(const char* name) { return find<QAbstractButton>(name)->isChecked(); }
    // Shown by its own page, whichever page is up.
    bool shown(const char* name) { return !find<QWidget>(name)->isHidden(); }

    // The 3D-probe button on the origin page, as the user leaves for the
    // probing wizard.
    void leaveFor3DProbe()
    {
        QSignalSpy requested(wizard.get(), &MachiningTaskManager::sig3DProbeRequested);
        click("btn3DProbe");
        // The ASSERT macros return from the function they stand in without a value, so this helper
        // has to stay void.
        ASSERT_EQ(requested.count(), 1);
        // The session must outlive the reset that puts the wizard back on page 0; both are checked
        // here so that each test starts its restore from the same point.
        ASSERT_TRUE(wizard->hasSuspendedSession());
        ASSERT_EQ(page(), 0) << "the wizard resets for the probing";
    }
};

TEST_F(SuspendedSession, CancelledProbingRestoresTheTypedOffsetsStillUnapplied)
{
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 1);
    clickRadio("rbMountCustom");
    chooseBase("Current Pos");
    type("dWorkOriginXOffset", "25.5");
    type("dWorkOriginYOffset", "-4");
    find<QCheckBox>("chkSwitch_scanMargin")->click();
    // Makes sure there is an unapplied edit to bring back, or the same check after the restore
    // would prove nothing.
    ASSERT_TRUE(wizardState(*wizard).workOriginDirty);
    leaveFor3DProbe();

    // The probing moved the spindle meanwhile; a cancelled probing set no
    // origin, and the typed values come back as they were.
    reportOrigin(-200, -100, QPointF(40, 30));
    // This mode goes by the captured values alone: the origin reported just before must not change
    // the offsets from 25.5 and -4.
    ASSERT_TRUE(wizard->restoreSuspendedSession(ResumeMode::RestoreCaptured));
    EXPECT_FALSE(wizard->hasSuspendedSession());
    EXPECT_EQ(page(), 1);
    EXPECT_TRUE(checked("rbMountCustom"));
    EXPECT_EQ(find<QComboBox>("comboBox_origin")->currentText(), "Current Pos");
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 25.5);
    EXPECT_DOUBLE_EQ(value("dWorkOriginYOffset"), -4);
    EXPECT_TRUE(checked("chkSwitch_scanMargin"));
    // The diagram is fed from the page, so the restored scan switch has to reach it as well and
    // not just the check box.
    EXPECT_TRUE(diagram->diagramData().marginScanEnabled);
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty) << "the edit is still not applied";
    // Following must be off here, or the next status report would overwrite the typed offsets.
    EXPECT_FALSE(wizardOriginApply(*wizard).isFollowingStatus());
    EXPECT_TRUE(announced.empty()) << "nothing was applied on the machine";
    // Entering the origin page wrote the restored base and scan switch to
    // the job's choices.
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    // Index 3 is what the job's choices hold for "Current Pos", the base picked before leaving.
    EXPECT_EQ(config.workOriginAnchorIndex, 3);
    EXPECT_TRUE(config.scanMarginEnabled);

    // The restore forgot the session.
    EXPECT_FALSE(wizard->restoreSuspendedSession(ResumeMode::RestoreCaptured));
}

// The counterpart of the test above: the edit mark comes back as it was captured, so a restore
// must not itself count as an edit.
TEST_F(SuspendedSession, ACancelWithoutAnEditComesBackSynced)
{
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    ASSERT_FALSE(wizardState(*wizard).workOriginDirty);
    leaveFor3DProbe();
    ASSERT_TRUE(wizard->restoreSuspendedSession(ResumeMode::RestoreCaptured));
    EXPECT_EQ(page(), 1);
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    EXPECT_TRUE(checked("rbMountAnchor1"));
    EXPECT_NEAR(value("dWorkOriginXOffset"), 0, 1e-9);
}

TEST_F(SuspendedSession, FinishedProbingFollowsTheMachinesNewOrigin)
{
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    // This edit is meant to be lost: following the machine's origin replaces typed offsets,
    // whereas a cancelled probing keeps them.
    type("dWorkOriginXOffset", "25.5");
    leaveFor3DProbe();

    // The probing set the work origin 60, 35 from anchor 1.
    reportOrigin(kSessionAnchor1X + 60, kSessionAnchor1Y + 35);
    ASSERT_TRUE(wizard->restoreSuspendedSession(ResumeMode::FollowMachineOrigin));
    EXPECT_EQ(page(), 1);
    // Origin minus anchor: -300.158 - (-360.158) = 60. The sum and the difference are rounded in
    // floating point, hence the small tolerance.
    EXPECT_NEAR(value("dWorkOriginXOffset"), 60, 1e-9);
    EXPECT_NEAR(value("dWorkOriginYOffset"), 35, 1e-9);
    // The offsets now come from the machine itself, so nothing is left to apply and the earlier
    // edit mark is gone.
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    EXPECT_TRUE(wizardOriginApply(*wizard).isFollowingStatus());
    // The job's choices get the followed offset too, not the 25.5 typed before the probing.
    EXPECT_NEAR(MachiningTaskConfig::instance().workOriginOffsetX, 60, 1e-9);

    // The page keeps following the machine's origin.
    reportOrigin(kSessionAnchor1X + 62.5, kSessionAnchor1Y + 30);
    // A later report moves the fields again, to 62.5 and 30, without marking them as edited.
    EXPECT_NEAR(value("dWorkOriginXOffset"), 62.5, 1e-9);
    EXPECT_NEAR(value("dWorkOriginYOffset"), 30, 1e-9);
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);

    // Until the user edits; a new session stops it too.
    type("dWorkOriginXOffset", "70");
    // The report would give 10, but the typed 70 stays: the edit has ended the following for good,
    // not just for one report.
    reportOrigin(kSessionAnchor1X + 10, kSessionAnchor1Y + 10);
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 70);
    EXPECT_FALSE(wizardOriginApply(*wizard).isFollowingStatus());
    EXPECT_TRUE(announced.empty());
}

TEST_F(SuspendedSession, Anchor2GoneComesBackOnAnchor1)
{
    wizard->startTask(false, stock(100, 80, 0), true);
    // The anchor is chosen on the first page, before going on, so the restore has to bring back
    // that page's choice as well as the origin page's.
    clickRadio("rbMountAnchor2");
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 1);
    leaveFor3DProbe();

    // Still there: Anchor2 again.
    ASSERT_TRUE(wizard->restoreSuspendedSession(ResumeMode::RestoreCaptured));
    // Restored with the same machine still connected, so the captured anchor is still valid.
    EXPECT_TRUE(checked("rbMountAnchor2"));
    EXPECT_EQ(find<QComboBox>("comboBox_origin")->currentText(), "Anchor2");
    leaveFor3DProbe();

    // Another machine without a second anchor was connected meanwhile.
    status.info.modelName = "OV1";
    // Reported between the capture and the restore, so the session holds an anchor the connected
    // machine lacks. The restore has to go by the machine as it is now.
    reportStatus();
    ASSERT_TRUE(wizard->restoreSuspendedSession(ResumeMode::RestoreCaptured));
    EXPECT_FALSE(shown("rbMountAnchor2"));
    // Hiding the button is not enough: a hidden but checked Anchor2 would still be the chosen
    // mount.
    EXPECT_FALSE(checked("rbMountAnchor2"));
    EXPECT_TRUE(checked("rbMountAnchor1"));
    EXPECT_EQ(find<QComboBox>("comboBox_origin")->currentText(), "Anchor1");
}

TEST_F(SuspendedSession, AFourAxisSessionKeepsItsJawsCardAndDepthWithYZero)
{
    // The panel keeps the 3D-probe button off for four-axis jobs; the
    // session is kept all the same when it is captured.
    struct Case
    {
        const char* name;
        // Run after the start of the job and before going on to the origin page, while the jaw
        // controls can still be set.
        std::function<void()> setUp;
        const char* jaw;
        MachineDiagramRotaryMount mount;
        double depth;
    };
    // The outer tooth case does nothing in its set-up, so it relies on a new four-axis job
    // starting with reverse jaws, the outer tooth and a depth of 13.5. The inner tooth case
    // changes just the card.
    const std::vector<Case> cases = {
        {"inner tooth", [this] { clickCard("cardInnerTooth"); }, "rbJawReverse",
         MachineDiagramRotaryMount::ReverseInnerTooth, 13.5},
        {"outer tooth", [] {}, "rbJawReverse", MachineDiagramRotaryMount::ReverseOuterTooth, 13.5},
        {"standard jaws",
         [this] {
             clickRadio("rbJawStandard");
             auto* depth = find<QDoubleSpinBox>("dStockDepth");
             depth->setFocus();
             // Selects the old depth so that the 8 replaces it; the Tab at the end leaves the
             // field, which commits the typed text.
             QTest::keyClick(depth, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(depth, "8");
             QTest::keyClick(depth, Qt::Key_Tab);
         },
         "rbJawStandard", MachineDiagramRotaryMount::Standard, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reportOrigin(-300, -150);
        // All cases share one wizard, and starting a job also clears what the case before has
        // left.
        wizard->startTask(true, stock(80, 30, 0), true);
        c.setUp();
        click("btnMain_nextOrRun");
        ASSERT_EQ(page(), 1);
        type("dWorkOriginXOffset", "44");
        // Captured by a direct call in place of the button. The capture has to come before the
        // reset, which clears the values it reads.
        wizard->captureSessionForResume();
        wizard->resetTask();
        ASSERT_TRUE(wizard->hasSuspendedSession());

        ASSERT_TRUE(wizard->restoreSuspendedSession(ResumeMode::RestoreCaptured));
        EXPECT_EQ(page(), 1);
        EXPECT_TRUE(checked(c.jaw));
        EXPECT_DOUBLE_EQ(find<QDoubleSpinBox>("dStockDepth")->value(), c.depth);
        const bool reverse = c.mount != MachineDiagramRotaryMount::Standard;
        EXPECT_EQ(shown("wgtReverseSetup"), reverse);
        EXPECT_EQ(shown("wgtStandardSetup"), !reverse);
        const bool inner = c.mount == MachineDiagramRotaryMount::ReverseInnerTooth;
        EXPECT_EQ(selected("cardInnerTooth"), inner);
        // With standard jaws the outer card still counts as the selected one, so it is checked as
        // the opposite of the inner card and not against the mount.
        EXPECT_EQ(selected("cardOuterTooth"), !inner);
        // The frame inside the card has a selected property of its own, which has to change
        // together with the card's.
        auto* innerFrame = find<QWidget>("cardInnerTooth")->findChild<QWidget*>("jawDiagramFrame");
        ASSERT_NE(innerFrame, nullptr);
        EXPECT_EQ(innerFrame->property("selected").toBool(), inner);
        EXPECT_EQ(diagram->diagramData().rotaryMount, c.mount);
        EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 44);
        // The machine reported Y -150, yet the offset stays 0 in all three jaw cases, while the
        // typed X of 44 comes back.
        EXPECT_DOUBLE_EQ(value("dWorkOriginYOffset"), 0);
        EXPECT_EQ(find<QComboBox>("comboBox_origin")->currentText(), "4Axis Origin");
    }
}

TEST_F(SuspendedSession, NoCaptureGivesFalseAndChangesNothing)
{
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    type("dWorkOriginXOffset", "12");
    EXPECT_FALSE(wizard->hasSuspendedSession());
    EXPECT_FALSE(wizard->restoreSuspendedSession(ResumeMode::RestoreCaptured));
    // Both modes are refused without a session. The checks below show that this call did not start
    // the following or take away the typed 12 and its edit mark.
    EXPECT_FALSE(wizard->restoreSuspendedSession(ResumeMode::FollowMachineOrigin));
    EXPECT_EQ(page(), 1);
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 12);
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty);
    EXPECT_FALSE(wizardOriginApply(*wizard).isFollowingStatus());
}

TEST_F(SuspendedSession, ANewWizardStartOrPageForgetsTheSession)
{
    // Each entry is one way to lose a session: a new start, a configuration page opened from a
    // shortcut, and the explicit call.
    const std::vector<std::function<void()>> forgets = {
        [this] { wizard->startTask(false, stock(100, 80, 0), true); },
        [this] {
            wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false,
                                   stock(100, 80, 0), true);
        },
        [this] { wizard->clearSuspendedSession(); },
    };
    for (size_t i = 0; i < forgets.size(); ++i) {
        // Each round makes a fresh session, so the loss can come from the one action tried and not
        // from the round before.
        wizard->startTask(false, stock(100, 80, 0), true);
        click("btnMain_nextOrRun");
        leaveFor3DProbe();
        forgets[i]();
        EXPECT_FALSE(wizard->hasSuspendedSession()) << "case " << i;
        EXPECT_FALSE(wizard->restoreSuspendedSession(ResumeMode::RestoreCaptured)) << "case " << i;
    }

    // A second capture replaces the first.
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    type("dWorkOriginXOffset", "5");
    leaveFor3DProbe();
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    type("dWorkOriginXOffset", "7");
    leaveFor3DProbe();
    ASSERT_TRUE(wizard->restoreSuspendedSession(ResumeMode::RestoreCaptured));
    // The two captures differ in the typed offset, 5 and then 7, so the value tells which of them
    // was restored.
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 7);
}

} // namespace
