/*
 * Drives the job setup wizard through startTask, openConfigPage and clicks on named child widgets,
 * then checks the pages shown, the diagram data, the configuration and the emitted signals. The
 * origin cases follow an edit from its field to the machine: typing marks the origin dirty,
 * leaving the page raises a question, and after Yes the page changes only once the fixture reports
 * an origin. Replies to message boxes are set before the click that raises the box.
 * MachiningTaskConfig is a singleton, so what one step writes there is what the next page opens
 * with.
 */
#include "tests/support/WizardSession.h"
#include "tests/ui/jobsetup/WizardFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

using WizardNavigation = WizardFixture;

TEST_F(WizardNavigation, MachinesWithoutASecondFenceOfferNoAnchor2)
{
    struct Case
    {
        const char* model;
        // An empty model name expects the same as DV1, so a machine that has not named itself is
        // still offered anchor 2.
        bool anchor2;
    } cases[] = {{"OV1", false}, {"OV1Pro", false}, {"DV1", true}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        status.info.modelName = c.model;
        reportStatus();
        wizard->startTask(false, stock(100, 80, 0), true);
        EXPECT_EQ(find<QRadioButton>("rbMountAnchor2")->isVisibleTo(wizard.get()), c.anchor2);
        EXPECT_EQ(diagram->diagramData().table.anchor2Visible, c.anchor2);
        // Anchor 1 is checked after each start, so a hidden anchor 2 button is not left as the
        // chosen one.
        EXPECT_TRUE(find<QRadioButton>("rbMountAnchor1")->isChecked());
    }
}

TEST_F(WizardNavigation, AFourAxisSessionShowsTheJawSetupAndNeedsOnlyASize)
{
    // Corner -1 makes a three axis stock unusable, as the next test shows, yet here hasStock must
    // be true: a rotary job does not look at the corner.
    wizard->startTask(true, stock(100, 30, -1), true);
    EXPECT_FALSE(find<QWidget>("widget_3axis")->isVisibleTo(wizard.get()));
    EXPECT_TRUE(find<QWidget>("widget_4axis")->isVisibleTo(wizard.get()));
    EXPECT_TRUE(wizardState(*wizard).hasStock);
    EXPECT_FALSE(find<QRadioButton>("rbMountAnchor2")->isVisibleTo(wizard.get()));
    EXPECT_TRUE(find<QLabel>("lblNote_mountInfo")->text().startsWith("Securely clamp"));
    EXPECT_TRUE(diagram->diagramData().is4Axis);
}

TEST_F(WizardNavigation, AThreeAxisStockNeedsAKnownOriginCorner)
{
    // 0 and 4 are the ends of the accepted range, 5 and -1 lie just outside it. The bad corners
    // come first, so the wizard also has to recover from an unusable stock on the next start.
    for (int origin : {5, -1, 0, 4}) {
        SCOPED_TRACE(origin);
        wizard->startTask(false, stock(100, 80, origin), true);
        EXPECT_EQ(wizardState(*wizard).hasStock, origin >= 0 && origin <= 4);
        EXPECT_EQ(diagram->diagramData().stock.valid, origin >= 0 && origin <= 4)
            << "drawn at the fence only when usable";
    }
    // Corner 0 is valid in both calls, so the zero size alone must make the stock invalid.
    EXPECT_FALSE(MachiningTaskManager::isStockInfoValid(stock(0, 80, 0)));
    EXPECT_FALSE(MachiningTaskManager::isStockInfoValid(stock(100, 0, 0)));
}

TEST_F(WizardNavigation, ADirectRunChangeKeepsTheChoicesAndAShortcutResetsThem)
{
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    // Values that differ from the defaults are set before the page opens; otherwise keeping them
    // and resetting them would look the same.
    config.setWorkOrigin(2, 11, 12);
    wizard->openConfigPage(Page::SetOrigin, Source::DirectRunConfig, false, stock(100, 80, 0),
                           true);
    EXPECT_EQ(config.workOriginAnchorIndex, 2);
    EXPECT_DOUBLE_EQ(config.workOriginOffsetX, 11);
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 11);
    EXPECT_EQ(page(), 1);
    EXPECT_FALSE(find<QWidget>("widget_MachineStep")->isVisibleTo(wizard.get()));
    EXPECT_EQ(find<QPushButton>("btnMain_ConfirmOrExec")->text(), "Confirm");
    EXPECT_FALSE(find<QPushButton>("btnMain_nextOrRun")->isVisibleTo(wizard.get()));

    // Same page and stock, only the source differs: the anchor goes from 2 back to 1 and the X
    // offset from 11 back to 0.
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(100, 80, 0), true);
    EXPECT_EQ(config.workOriginAnchorIndex, 1);
    EXPECT_DOUBLE_EQ(config.workOriginOffsetX, 0);
    EXPECT_TRUE(find<QLabel>("lbltitle_setOrigin")->isVisibleTo(wizard.get()));
}

TEST_F(WizardNavigation, NextWalksThePagesAndBackOnTheFirstCancels)
{
    // The spies are connected before startTask, so signals sent while starting are recorded too.
    // That is why the direct run check reads the last entry and not a count.
    QSignalSpy allowed(wizard.get(), &MachiningTaskManager::sigWizardDirectRunAllowed);
    QSignalSpy cancelled(wizard.get(), &MachiningTaskManager::sigTaskCancelled);
    QSignalSpy run(wizard.get(), &MachiningTaskManager::sigTaskRunRequested);
    wizard->startTask(false, stock(100, 80, 0), true);
    EXPECT_FALSE(find<QWidget>("btnTxt_back")->isVisibleTo(wizard.get()));
    // Four clicks lead from page 0 to page 4. The fifth click on the same button, which then reads
    // Run, requests the run instead of turning a page.
    for (int expected = 1; expected <= 4; ++expected) {
        click("btnMain_nextOrRun");
        EXPECT_EQ(page(), expected);
        EXPECT_TRUE(find<QWidget>("btnTxt_back")->isVisibleTo(wizard.get()));
    }
    EXPECT_EQ(find<QPushButton>("btnMain_nextOrRun")->text(), "Run");
    EXPECT_FALSE(allowed.last().at(0).toBool()) << "no direct run from the Run page";
    EXPECT_TRUE(find<QPushButton>("btnTxt_StepRun")->property("selected").toBool());
    EXPECT_FALSE(find<QPushButton>("btnTxt_StepAssist")->property("selected").toBool());
    click("btnMain_nextOrRun");
    EXPECT_EQ(run.count(), 1);

    click("btnTxt_StepSetStock");
    EXPECT_EQ(page(), 0);
    // Page 0 has no page before it, so Back ends the task with the cancel signal.
    click("btnTxt_back");
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(WizardNavigation, LeavingAnUnappliedOriginAsksOnceAndEntersAfterTheMachineConfirms)
{
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 1);
    type("dWorkOriginXOffset", "30");
    // The typed 30 differs from the origin of 0, which sets the dirty flag. Without it the later
    // clicks would raise no question and prove nothing.
    ASSERT_TRUE(wizardState(*wizard).workOriginDirty);

    // The step button of the page itself is no leaving move: it enters
    // the page afresh from the machine's origin, without a question.
    click("btnTxt_StepSetOrigin");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(page(), 1);
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 0);
    type("dWorkOriginXOffset", "30");

    // The reply has to be in place before the click, because the box is raised and answered while
    // the click is being handled.
    boxes.answer(QMessageBox::Yes);
    click("btnMain_nextOrRun");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Work Origin");
    EXPECT_TRUE(boxes.boxes[0].text.startsWith("The work origin has been modified"));
    // Yes announces the new origin once and leaves the wizard waiting on page 1, with
    // applyingWorkOrigin set.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(page(), 1) << "not before the machine confirms";
    EXPECT_TRUE(wizardState(*wizard).applyingWorkOrigin);

    // Next while the apply waits does nothing.
    click("btnMain_nextOrRun");
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(announced.size(), 1u);

    // The machine's report completes the move that Next had begun: page 2 is entered, the dirty
    // flag drops, and no second question is asked.
    reportOrigin(-330.158, -234.568);
    EXPECT_EQ(page(), 2);
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(WizardNavigation, DecliningToApplyRestoresTheCommittedOrigin)
{
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    type("dWorkOriginXOffset", "30");
    // With No there is nothing to wait for: the page turns at once and nothing is announced. Going
    // back then shows 0, so the typed 30 is really gone and not just hidden.
    boxes.answer(QMessageBox::No);
    click("btnMain_nextOrRun");
    EXPECT_EQ(page(), 2);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    click("btnTxt_back");
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), 0);
}

TEST_F(WizardNavigation, TheStopButtonWorksWhileAnApplyWaits)
{
    QSignalSpy stop(wizard.get(), &MachiningTaskManager::sigStopProcess);
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    type("dWorkOriginXOffset", "30");
    // The page's own button applies without a question, which is why no box reply is set here.
    // Until the machine answers, cancel and the step buttons are disabled, while stop must still
    // get through.
    click("btnTxt_setOrigin");
    ASSERT_TRUE(wizardState(*wizard).applyingWorkOrigin);
    EXPECT_FALSE(find<QWidget>("btnTxt_cancel")->isEnabled());
    EXPECT_FALSE(find<QWidget>("btnTxt_StepRun")->isEnabled());
    click("btnImgStop");
    EXPECT_EQ(stop.count(), 1);
}

TEST_F(WizardNavigation, DoAutoLevelWithoutANumberSendsFivePoints)
{
    QSignalSpy level(wizard.get(), &MachiningTaskManager::sigAutoLevelingRunRequested);
    QSignalSpy finished(wizard.get(), &MachiningTaskManager::sigShortcutActionFinished);
    wizard->openConfigPage(Page::AutoProbe, Source::ShortcutAutoLevel, false, stock(100, 80, 0),
                           true);
    EXPECT_EQ(find<QPushButton>("btnMain_ConfirmOrExec")->text(), "Do AutoLevel");
    EXPECT_TRUE(find<QWidget>("btnTxt_AutoLevel")->isVisibleTo(wizard.get()));
    // Index -1 leaves a combo box without a current entry, so there is no number to read. The
    // first and third signal arguments must then both arrive as 5.
    find<QComboBox>("comboBox_Ponints_X")->setCurrentIndex(-1);
    find<QComboBox>("comboBox_ClearanceHeight")->setCurrentIndex(-1);
    click("btnMain_ConfirmOrExec");
    ASSERT_EQ(level.count(), 1);
    EXPECT_EQ(level[0][0].toInt(), 5);
    EXPECT_EQ(level[0][2].toInt(), 5);
    EXPECT_EQ(finished.count(), 1);

    wizard->openConfigPage(Page::AutoProbe, Source::ShortcutZProbe, true, stock(100, 80, 0), true);
    EXPECT_EQ(find<QPushButton>("btnMain_ConfirmOrExec")->text(), "Do ZProbe");
    EXPECT_FALSE(find<QWidget>("widget_autoLevelConfig")->isVisibleTo(wizard.get()));
    EXPECT_FALSE(find<QWidget>("btnTxt_AutoLevel")->isVisibleTo(wizard.get()));

    wizard->openConfigPage(Page::AutoProbe, Source::ShortcutProbe, false, stock(100, 80, 0), true);
    EXPECT_FALSE(find<QWidget>("btnMain_ConfirmOrExec")->isVisibleTo(wizard.get()));
}

} // namespace
