/*
 * Opens the page that sets the work origin, feeds it machine reports, and reads back its offset
 * fields, the diagram's preview and the stored configuration. A preview is the chosen base plus
 * the typed offsets, and comparing it with the origin the machine last reported decides whether
 * the page is dirty. The tests enter through openConfigPage or through startTask and a click on
 * the next button. A report has to come before the step that depends on it, because the offsets
 * start from what the machine holds.
 */
#include "tests/support/WizardSession.h"
#include "tests/ui/jobsetup/WizardFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

namespace {

using OriginPageWizard = WizardFixture;

TEST_F(OriginPageWizard, TheBasesFollowTheModelAndTheAxisCount)
{
    struct Case
    {
        const char* model;
        bool is4Axis;
        QStringList bases;
    } cases[] = {
        {"DV1", false, {"Anchor1", "Anchor2", "Current Pos"}},
        {"OV1", false, {"Anchor1", "Current Pos"}},
        {"OV1Pro", false, {"Anchor1", "Current Pos"}},
        {"DV1", true, {"4Axis Origin"}},
    };
    // One wizard serves all four rows, so each opening has to replace the list: OV1 after DV1 must
    // lose Anchor2. DV1 comes twice, and only the axis flag turns its three bases into the single
    // 4Axis Origin.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        status.info.modelName = c.model;
        reportStatus();
        wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, c.is4Axis,
                               stock(100, 80, 0), true);
        EXPECT_EQ(originChoices(), c.bases);
    }
}

TEST_F(OriginPageWizard, AFourAxisJobHasNoYOffsetAndPreviewsOnTheRotaryOrigin)
{
    // Rotary origin: anchor 1 + (-8, 37.5) = (-368.158, -197.068).
    reportOrigin(-340, -150);
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, true, stock(100, 30, 0), true);
    EXPECT_FALSE(find<QWidget>("dWorkOriginYOffset")->isVisibleTo(wizard.get()));
    EXPECT_FALSE(find<QWidget>("dWorkOriginYOffset")->isEnabled());
    EXPECT_DOUBLE_EQ(value("dWorkOriginYOffset"), 0);
    // X is counted from the rotary origin: -340 + 368.158 = 28.158. Y has no offset, so the
    // preview stays at -197.068 while the machine reports -150, and that difference makes the page
    // dirty.
    EXPECT_NEAR(value("dWorkOriginXOffset"), 28.158, 1e-9);
    EXPECT_TRUE(find<QWidget>("lblWarn_Origin")->isVisibleTo(wizard.get()));
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty) << "the machine's Y is not the rotary axis";
    EXPECT_NEAR(diagram->diagramData().workOrigin.y(), -197.068, 1e-9);
    EXPECT_NEAR(diagram->diagramData().workOrigin.x(), -340, 1e-9);
}

TEST_F(OriginPageWizard, CurrentPosPreviewsTheSpindleAndOffsetsAreTheNegatedWorkPosition)
{
    // The spindle stands at origin plus work position, (-300 + 12.5, -200 + 8.25) = (-287.5,
    // -191.75). Offsets of (-12.5, -8.25) lead from there back to the machine's origin, so nothing
    // is dirty; offsets of 0 put the preview on the spindle itself.
    reportOrigin(-300, -200, QPointF(12.5, 8.25));
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(100, 80, 0), true);
    chooseBase("Current Pos");
    EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), -12.5);
    EXPECT_DOUBLE_EQ(value("dWorkOriginYOffset"), -8.25);
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    type("dWorkOriginXOffset", "0");
    type("dWorkOriginYOffset", "0");
    EXPECT_EQ(diagram->diagramData().workOrigin, QPointF(-287.5, -191.75));
}

TEST_F(OriginPageWizard, AnEditMatchingTheMachineInWholeThousandthsLeavesWithoutAsking)
{
    // Anchor 1 at X -360.1586 and 10.001 typed: the preview is -350.1576.
    struct Case
    {
        // Both sides are rounded before they are compared. The preview rounds to -350.158, as does
        // -350.1579, while -350.1574 rounds to -350.157 and asks although it lies closer to the
        // preview.
        double machineX;
        bool asks;
    } cases[] = {{-350.1579, false}, {-350.1572, true}, {-350.1574, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machineX);
        status.config.anchor1X = -360.1586;
        reportOrigin(c.machineX, -234.568);
        wizard->startTask(false, stock(100, 80, 0), true);
        click("btnMain_nextOrRun");
        type("dWorkOriginXOffset", "10.001");
        // The flag is set in the silent row too, so the click that follows decides by the rounded
        // values and not by the flag alone.
        ASSERT_TRUE(wizardState(*wizard).workOriginDirty);
        const size_t before = boxes.boxes.size();
        // An unanswered box says No.
        click("btnMain_nextOrRun");
        EXPECT_EQ(boxes.boxes.size() - before, c.asks ? 1u : 0u);
        EXPECT_EQ(page(), 2);
    }
}

TEST_F(OriginPageWizard, SameAsCamPutsTheOriginWhereTheJobHasIt)
{
    struct Case
    {
        int origin;
        double x;
        double y;
    } cases[] = {{2, 50, 40}, {0, 0, 0}, {1, 100, 0}, {3, 0, 80}, {4, 100, 80}};
    // The offsets are the job's origin measured on the stock: index 2 on 100 x 80 stock is the
    // middle, (50, 40).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        wizard->startTask(false, stock(100, 80, c.origin), true);
        click("btnMain_nextOrRun");
        click("btnTxt_AutoSetOffset");
        EXPECT_DOUBLE_EQ(value("dWorkOriginXOffset"), c.x);
        EXPECT_DOUBLE_EQ(value("dWorkOriginYOffset"), c.y);
        EXPECT_TRUE(wizardState(*wizard).workOriginDirty);
    }
    // Without usable stock the button is not offered.
    wizard->startTask(false, stock(100, 80, 5), true);
    click("btnMain_nextOrRun");
    EXPECT_FALSE(find<QWidget>("btnTxt_AutoSetOffset")->isVisibleTo(wizard.get()));
}

TEST_F(OriginPageWizard, AnotherBaseKeepsThePreviewAndStaysSynced)
{
    reportOrigin(-300, -200);
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(100, 80, 0), true);
    const QPointF before = diagram->diagramData().workOrigin;
    chooseBase("Anchor2");
    // Anchor 2 sits at anchor 1 + (90, 45).
    EXPECT_NEAR(value("dWorkOriginXOffset"), -300 + 360.158 - 90, 1e-9);
    EXPECT_NEAR(value("dWorkOriginYOffset"), -200 + 234.568 - 45, 1e-9);
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    EXPECT_EQ(diagram->diagramData().workOrigin, before);
    EXPECT_EQ(before, QPointF(-300, -200));
}

TEST_F(OriginPageWizard, AShortcutEntryStoresNothing)
{
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(100, 80, 0), true);
    EXPECT_FALSE(find<QWidget>("chkSwitch_scanMargin")->isEnabled());
    type("dWorkOriginXOffset", "30");
    click("btnTxt_setOrigin");
    // This report puts the machine at anchor 1 + (30, 0), which ends the applying state; the
    // shared config still has to hold offset 0.
    reportOrigin(-330.158, -234.568);
    ASSERT_FALSE(wizardState(*wizard).applyingWorkOrigin);
    EXPECT_EQ(config.workOriginAnchorIndex, 1);
    EXPECT_DOUBLE_EQ(config.workOriginOffsetX, 0);
    EXPECT_FALSE(config.scanMarginEnabled);

    // The wizard flow stores what the machine holds once applied.
    wizard->startTask(false, stock(100, 80, 0), true);
    click("btnMain_nextOrRun");
    EXPECT_NEAR(config.workOriginOffsetX, 30, 1e-9);
    click("chkSwitch_scanMargin");
    EXPECT_TRUE(config.scanMarginEnabled);
}

TEST_F(OriginPageWizard, ScanNowNeedsAFile)
{
    QSignalSpy scan(wizard.get(), &MachiningTaskManager::sigScanMarginRequested);
    wizard->openConfigPage(Page::SetOrigin, Source::DirectRunConfig, false, stock(100, 80, 0),
                           false);
    EXPECT_FALSE(find<QWidget>("btnTxt_ScanMargin")->isEnabled());
    wizard->openConfigPage(Page::SetOrigin, Source::DirectRunConfig, false, stock(100, 80, 0),
                           true);
    // Only the last argument differs between the two openings, so the file alone enables the
    // button.
    click("btnTxt_ScanMargin");
    EXPECT_EQ(scan.count(), 1);
    EXPECT_TRUE(diagram->diagramData().marginScanEnabled);
}

} // namespace
