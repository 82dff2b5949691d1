/*
 * Runs the job wizard through its four-axis origin handling with real clicks and typed text. A
 * case sets the program's X range and the origin the machine reports, opens the wizard, and queues
 * answers for message boxes before the click that raises them. The offset in the field and the
 * machine's own origin are separate: the wizard may raise the first, but the machine's changes by
 * applying or by a new report. Checks read the field, the dirty flag, the boxes shown and the
 * announced origins. Boxes and announcements accumulate over a case, so counts are totals so far.
 */
#include "tests/ui/jobsetup/WizardFixture.h"

#include "tests/support/WizardSession.h"
#include "widgets/MyMessageBox.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

// The built-in layout: the four-axis origin and the head's right edge both
// at X -368.158, the origin's Y at -197.068.
constexpr double kFourAxisX = -368.158;
constexpr double kFourAxisY = -197.068;

class FourAxisClearanceWizard : public WizardFixture
{
protected:
    // Set this before opening the origin page: the lowest X decides the recommended offset, 45 -
    // xmin in the built-in layout.
    void programFrom(double xmin, double xmax)
    {
        CNC::vars.set("xmin", xmin);
        CNC::vars.set("xmax", xmax);
        CNC::vars.set("ymin", -20);
        CNC::vars.set("ymax", 20);
    }
    // The machine's origin `offset` right of the four-axis origin.
    void reportFourAxisOrigin(double offset) { reportOrigin(kFourAxisX + offset, kFourAxisY); }

    // Answers the next box with `button` and keeps its default button's text.
    void answerNoting(int button)
    {
        // The handler runs while the box is open, since its default button can be read only then.
        // The mnemonic '&' is removed so that the text compares as plain "No" or "Yes".
        boxes.act([this, button](QDialog& dialog, const ModalSeam::BoxRecord&) {
            auto* box = qobject_cast<MyMessageBox*>(&dialog);
            defaults << (box && box->defaultButton()
                             ? box->defaultButton()->text().remove(QLatin1Char('&'))
                             : QString());
            return button;
        });
    }
    // A radio button takes clicks on its circle and text only, which a
    // wide row does not centre.
    void clickRadio(const char* name)
    {
        auto* radio = find<QRadioButton>(name);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    void clickCard(const char* name) { QTest::mouseClick(find<QWidget>(name), Qt::LeftButton); }
    // A card without the property reads as not selected, since an invalid QVariant converts to
    // false.
    bool selected(const char* name) { return find<QWidget>(name)->property("selected").toBool(); }
    // One entry for each box answered through answerNoting(), in the order shown.
    QStringList defaults;
};

TEST_F(FourAxisClearanceWizard, EnteringTheOriginPageRaisesALowOffsetOnly)
{
    programFrom(5, 60); // recommended offset 45 - 5 = 40
    reportFourAxisOrigin(12);
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, true, stock(80, 30, 0), true);
    EXPECT_NEAR(value("dWorkOriginXOffset"), 40, 1e-9);
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty) << "raised, not yet applied";

    // The machine now stands at 75, beyond the recommended 40, so nothing is raised and the page
    // opens clean.
    reportFourAxisOrigin(75);
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, true, stock(80, 30, 0), true);
    EXPECT_NEAR(value("dWorkOriginXOffset"), 75, 1e-9) << "a larger offset is kept";
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);

    // A program without X extent leaves the machine's offset alone.
    programFrom(10, 10);
    reportFourAxisOrigin(3);
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, true, stock(80, 30, 0), true);
    EXPECT_NEAR(value("dWorkOriginXOffset"), 3, 1e-9);
    // An offset of 3 would be far too close for a program with an extent. Without one it is
    // applied unasked, and this is the case's single announcement, as raising alone announces
    // nothing.
    click("btnTxt_setOrigin");
    EXPECT_TRUE(boxes.boxes.empty()) << "never below the clearance";
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(FourAxisClearanceWizard, SameAsCamPutsTheStockEndAtTheJawDepth)
{
    reportFourAxisOrigin(0);
    wizard->startTask(true, stock(80, 30, 0), true);
    // Reverse outer-tooth by default: 42 - 5.
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 1);
    click("btnTxt_AutoSetOffset");
    // The outer-tooth depth is 5, so 42 - 5 = 37.
    EXPECT_NEAR(value("dWorkOriginXOffset"), 37, 1e-9);

    // The automatic offset is typed in but not applied, so leaving the page asks about it; the
    // answer must be queued before the click.
    boxes.answer(QMessageBox::No); // leave the unapplied offset
    click("btnTxt_back");
    ASSERT_EQ(page(), 0);
    clickRadio("rbJawStandard");
    ASSERT_TRUE(find<QRadioButton>("rbJawStandard")->isChecked());
    auto* depth = find<QDoubleSpinBox>("dStockDepth");
    EXPECT_DOUBLE_EQ(depth->value(), 13.5);
    depth->setFocus();
    // Selecting all first makes the typed digits replace the 13.5 instead of joining it.
    QTest::keyClick(depth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(depth, "20");
    // Only the bound is checked, since what remains of a refused "20" is up to the spin box.
    EXPECT_LE(depth->value(), 13.5) << "held to the jaws' range";
    QTest::keyClick(depth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(depth, "3");
    ASSERT_DOUBLE_EQ(depth->value(), 3);
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 1);
    click("btnTxt_AutoSetOffset");
    // Standard jaws use the typed depth: 42 - 3 = 39.
    EXPECT_NEAR(value("dWorkOriginXOffset"), 39, 1e-9);

    // Back to reverse jaws: the typed depth no longer counts.
    boxes.answer(QMessageBox::No);
    click("btnTxt_back");
    clickRadio("rbJawReverse");
    click("btnMain_nextOrRun");
    click("btnTxt_AutoSetOffset");
    EXPECT_NEAR(value("dWorkOriginXOffset"), 37, 1e-9);
}

TEST_F(FourAxisClearanceWizard, TheInnerToothCardSeatsTheStockTenDeep)
{
    reportFourAxisOrigin(0);
    wizard->startTask(true, stock(80, 30, 0), true);
    EXPECT_TRUE(find<QRadioButton>("rbJawReverse")->isChecked());
    EXPECT_TRUE(find<QWidget>("wgtReverseSetup")->isVisible());
    EXPECT_FALSE(find<QWidget>("wgtStandardSetup")->isVisible());
    EXPECT_TRUE(selected("cardOuterTooth"));
    EXPECT_FALSE(selected("cardInnerTooth"));

    clickCard("cardInnerTooth");
    EXPECT_TRUE(selected("cardInnerTooth"));
    EXPECT_FALSE(selected("cardOuterTooth"));
    click("btnMain_nextOrRun");
    click("btnTxt_AutoSetOffset");
    // The inner teeth hold the stock 10 deep: 42 - 10 = 32.
    EXPECT_NEAR(value("dWorkOriginXOffset"), 32, 1e-9);

    // A new session starts from reverse outer-tooth again.
    wizard->startTask(true, stock(80, 30, 0), true);
    EXPECT_TRUE(selected("cardOuterTooth"));
    EXPECT_FALSE(selected("cardInnerTooth"));
}

TEST_F(FourAxisClearanceWizard, CardClicksCountOnlyForReverseJawsOfAFourAxisJobAtRest)
{
    reportFourAxisOrigin(0);
    // Three-axis job: the cards are not there to choose.
    wizard->startTask(false, stock(80, 30, 0), true);
    clickCard("cardInnerTooth");
    EXPECT_FALSE(selected("cardInnerTooth"));

    // Standard jaws: the cards are hidden, a press changes nothing.
    wizard->startTask(true, stock(80, 30, 0), true);
    clickRadio("rbJawStandard");
    EXPECT_TRUE(find<QWidget>("wgtStandardSetup")->isVisible());
    EXPECT_FALSE(find<QWidget>("wgtReverseSetup")->isVisible());
    // The click is sent to the card itself although its panel is hidden, so the card's own
    // handling has to refuse it.
    clickCard("cardInnerTooth");
    EXPECT_FALSE(selected("cardInnerTooth"));
    // Back to reverse: outer tooth again.
    clickRadio("rbJawReverse");
    EXPECT_TRUE(selected("cardOuterTooth"));

    // While an origin is being applied.
    click("btnMain_nextOrRun");
    type("dWorkOriginXOffset", "60");
    click("btnTxt_setOrigin");
    // Asserted first, because the refused click below counts only if the apply is still under way.
    ASSERT_TRUE(wizardState(*wizard).applyingWorkOrigin);
    clickCard("cardInnerTooth");
    EXPECT_FALSE(selected("cardInnerTooth"));
}

TEST_F(FourAxisClearanceWizard, ApplyingBelowTheClearanceAsksWithNoAsDefault)
{
    programFrom(0, 60); // recommended 45
    reportFourAxisOrigin(50);
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, true, stock(80, 30, 0), true);
    type("dWorkOriginXOffset", "20");

    // Closing the box without a button must count as No, so nothing is announced.
    answerNoting(0); // closed
    click("btnTxt_setOrigin");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Collision Risk");
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(
        "The work origin is closer to the rotary chuck than the recommended clearance."));
    EXPECT_EQ(defaults, QStringList{"No"});
    EXPECT_TRUE(announced.empty());

    boxes.answer(QMessageBox::No);
    click("btnTxt_setOrigin");
    EXPECT_TRUE(announced.empty());

    boxes.answer(QMessageBox::Yes);
    click("btnTxt_setOrigin");
    ASSERT_EQ(announced.size(), 1u);
    // Index 4 is the anchor the direct-run summary calls Headstock. The X is the typed 20:
    // accepting the risk does not raise it.
    EXPECT_EQ(announced[0].anchorIndex, 4);
    EXPECT_DOUBLE_EQ(announced[0].x, 20);
}

TEST_F(FourAxisClearanceWizard, LeavingWithTheMachineTooCloseOffersTheClearance)
{
    programFrom(0, 60);       // recommended 45
    reportFourAxisOrigin(10); // the machine's origin is too close
    wizard->startTask(true, stock(80, 30, 0), true);
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 1);
    EXPECT_NEAR(value("dWorkOriginXOffset"), 45, 1e-9) << "raised on entry";

    // The answers are used in order: the first box asks about the unapplied 45, the second about
    // the machine's origin, still at 10.
    boxes.answer(QMessageBox::No); // not applying the raised offset
    answerNoting(QMessageBox::Yes);
    click("btnMain_nextOrRun");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, "Work Origin");
    EXPECT_EQ(boxes.boxes[1].title, "Collision Risk");
    EXPECT_EQ(boxes.boxes[1].text,
              "The current toolpath is closer to the rotary chuck than the recommended clearance. "
              "The tool may hit the chuck or the jaws.\n\nApply automatic clearance?");
    // Yes is the default here, as it leads to the clearance; when applying a low offset the
    // default is No.
    EXPECT_EQ(defaults, QStringList{"Yes"});
    EXPECT_EQ(page(), 1) << "stays with the offset typed in";
    EXPECT_NEAR(value("dWorkOriginXOffset"), 45, 1e-9);
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty);
    EXPECT_TRUE(announced.empty()) << "not applied";

    // An unapplied offset below the clearance says so; declining both
    // questions moves on.
    type("dWorkOriginXOffset", "20");
    boxes.answer(QMessageBox::No);
    boxes.answer(QMessageBox::No);
    click("btnMain_nextOrRun");
    // Two boxes from the earlier attempt and two from this one.
    ASSERT_EQ(boxes.boxes.size(), 4u);
    EXPECT_TRUE(boxes.boxes[2].text.contains(
        "Warning: the new origin is closer to the rotary chuck than the recommended clearance."));
    EXPECT_FALSE(boxes.boxes[0].text.contains("Warning"));
    EXPECT_EQ(page(), 2);
    EXPECT_TRUE(announced.empty());
}

TEST_F(FourAxisClearanceWizard, RunWithTheMachineTooCloseGoesBackToTheOrigin)
{
    programFrom(-10, 60); // recommended 55
    // 45 + 10 = 55, so the machine starts exactly at the clearance and the four steps to the last
    // page ask nothing.
    reportFourAxisOrigin(55);
    wizard->startTask(true, stock(80, 30, 0), true);
    for (int i = 0; i < 4; ++i)
        click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 4);
    EXPECT_TRUE(boxes.boxes.empty()) << "exactly at the clearance";

    QSignalSpy run(wizard.get(), &MachiningTaskManager::sigTaskRunRequested);
    // The origin changes behind the wizard's back after the origin page was passed, so the
    // clearance has to be checked again at Run.
    reportFourAxisOrigin(30); // moved closer meanwhile
    boxes.answer(QMessageBox::Yes);
    click("btnMain_nextOrRun");
    EXPECT_EQ(run.count(), 0);
    EXPECT_EQ(page(), 1);
    // Accepting puts the recommended offset in the field unapplied and returns to the origin page;
    // the run request is withheld.
    EXPECT_NEAR(value("dWorkOriginXOffset"), 55, 1e-9);
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty);
    EXPECT_TRUE(announced.empty());

    // Declined everywhere, the run goes ahead.
    boxes.answer(QMessageBox::No);
    boxes.answer(QMessageBox::No);
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 2);
    click("btnMain_nextOrRun");
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 4);
    boxes.answer(QMessageBox::No);
    click("btnMain_nextOrRun");
    // The spy has counted since before the refused run, so 1 means that only the last press got
    // through.
    EXPECT_EQ(run.count(), 1);
}

} // namespace
