// The alignment page on its own, offscreen: sections by board mode and
// side, enabled controls by read-only and placement state, quiet setters
// against typed input, the status line and the pin diameter's short form.
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/model/PCBFaceState.h"
#include "pcb/model/PCBRegistrationPinState.h"
#include "pcb/workflow/PCBMillimeterInput.h"
#include "pcb/workflow/alignment/PCBRegistrationPinDiameterSpinBox.h"
#include "project/ProjectManager.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <limits>

namespace {

// A number as the field shows it in the process's own locale (the suite
// also runs under a comma-decimal one).
QString inLocale(const char* number)
{
    // Takes a number written with a point and no grouping: under a comma locale "3.5" becomes
    // "3,5".
    return QString::fromLatin1(number).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Drives a single page with no controller or stack behind it, so what changes is the page's own
// doing. The page is a member and therefore built before SetUp() enters the stock size; the tests
// read the stock line only after setContext().
class PcbAlignmentWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The project is shared by the whole process, so it is cleared before and after each test
        // to keep the stock size from leaking into others.
        ProjectManager::getInstance().resetProjectInfo();
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.stStockInfo.length = 100.0;
        project.stStockInfo.width = 80.0;
        project.stStockInfo.height = 1.6;
    }
    void TearDown() override { ProjectManager::getInstance().resetProjectInfo(); }

    // Finds a part of the page by its object name. A missing name is reported as a failure and
    // comes back as null, which the helpers below use unchecked, so the names passed in must exist
    // with the requested type.
    template <typename T = QWidget> T* child(const char* name)
    {
        auto* found = page.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Asks whether the widget would be visible if the page were. Plain isVisible() would be false
    // throughout, as most tests never show the page.
    bool shown(const char* name) { return child(name)->isVisibleTo(&page); }
    bool enabled(const char* name) { return child(name)->isEnabled(); }
    QString text(const char* name) { return child<QLabel>(name)->text(); }

    // A Top page of a two-sided board with pins on and a usable stock.
    void pinsOn()
    {
        // Brings the page to the state in which its pin controls can be used; tests that disable
        // something start from here, so that a disabled control is really a change.
        page.setContext(PCBBoardMode::DoubleSided, PCBExecutionSide::Top, true);
        page.setRegistrationPinStockState(true);
        PCBRegistrationPinState pins;
        pins.enabled = true;
        pins.datumX = 5.0;
        pins.datumY = 5.0;
        page.setRegistrationPinState(pins);
    }

    // The number fields are composite widgets, and typed text and displayed text both live in the
    // line edit inside them.
    static QLineEdit* editOf(QWidget* field) { return field->findChild<QLineEdit*>(); }

    PCBAlignmentWidget page;
};

TEST_F(PcbAlignmentWidget, APageWithoutContextHidesTheBottomSectionsAndDisablesItsSwitches)
{
    EXPECT_EQ(page.objectName(), "PCBAlignmentWidget");
    EXPECT_EQ(page.windowTitle(), "PCB Alignment");
    EXPECT_FALSE(shown("frameAutoAlignment"));
    EXPECT_FALSE(shown("frameBottomCenterAlignment"));
    EXPECT_FALSE(shown("frameTopReferenceDisplay"));
    EXPECT_TRUE(shown("frameRegistrationPins"));
    EXPECT_FALSE(enabled("chkSwitchRegistrationPins"));
    EXPECT_FALSE(enabled("btnMoveTopObjects"));
    EXPECT_EQ(page.side(), PCBExecutionSide::Unassigned);
    // Any side other than Bottom gives the Top identifier, including the unassigned side of a page
    // that has no context yet.
    EXPECT_EQ(page.pageId(), "alignment_top");
    EXPECT_EQ(child<QPushButton>("btnPickRegistrationPinPosition")->text(),
              "Pick left pin position");

    // The renamed reference switch, and the four descriptions folded into
    // info buttons beside their titles.
    EXPECT_EQ(page.findChild<QCheckBox*>("chkShowTopReference"), nullptr);
    EXPECT_TRUE(child<QCheckBox>("chkSwitchTopReference")->isChecked());
    QStringList tips;
    for (QToolButton* info : page.findChildren<QToolButton*>("alignmentDescriptionInfo")) {
        EXPECT_EQ(info->iconSize(), QSize(16, 16));
        // The buttons show only an icon, so the description must also reach assistive tools as the
        // accessible name.
        EXPECT_EQ(info->accessibleName(), info->toolTip());
        tips << info->toolTip();
    }
    // Comparing whole lists fixes the number of buttons, their order in the page and the wording
    // at once.
    EXPECT_EQ(tips, QStringList({"Move the current-side PCB objects while registration-pin offsets "
                                 "remain relative to the stock.",
                                 "Select a Bottom reference, then a Top reference to move all "
                                 "Bottom objects together in XY.",
                                 "Show or hide the gray Top objects while aligning Bottom layers.",
                                 "Two pins are positioned from the stock edges and mirrored about "
                                 "the vertical centerline of the stock."}));
    // The description label still exists but is hidden, because its text has moved to the button
    // beside the title.
    EXPECT_FALSE(shown("labelPinDescription"));
    EXPECT_TRUE(shown("labelRegistrationPinsTitle"));
}

TEST_F(PcbAlignmentWidget, TheContextChoosesTitleAndSections)
{
    struct Case
    {
        PCBBoardMode mode;
        PCBExecutionSide side;
        bool pins;
        const char* title;
        bool instruction, topMove, bottomSections;
    };
    // The Bottom sections need both a two-sided board and the Bottom side: the single-sided Bottom
    // row has the instruction but none of them. The two-sided Bottom row comes last because the
    // checks after the loop read the page as that row leaves it.
    const Case cases[] = {
        {PCBBoardMode::DoubleSided, PCBExecutionSide::Top, true, "Adjust Top Objects", false, true,
         false},
        {PCBBoardMode::SingleBottom, PCBExecutionSide::Bottom, false,
         "Adjust Current Side (Bottom)", true, false, false},
        {PCBBoardMode::SingleTop, PCBExecutionSide::Top, true, "Adjust Current Side (Top)", false,
         true, false},
        {PCBBoardMode::DoubleSided, PCBExecutionSide::Bottom, true, "Adjust Bottom Objects", true,
         false, true},
    };
    for (const Case& c : cases) {
        // One page serves all rows, so each context has to undo what the previous one showed as
        // well as set up its own.
        page.setContext(c.mode, c.side, c.pins);
        const char* label = c.title;
        EXPECT_EQ(text("labelTitle"), c.title);
        EXPECT_EQ(text("labelStockSize"), QString::fromUtf8("Stock: 100.00 × 80.00 mm.")) << label;
        EXPECT_EQ(shown("frameInstruction"), c.instruction) << label;
        EXPECT_EQ(shown("frameTopObjectMove"), c.topMove) << label;
        EXPECT_EQ(shown("frameAutoAlignment"), c.bottomSections) << label;
        EXPECT_EQ(shown("frameBottomCenterAlignment"), c.bottomSections) << label;
        EXPECT_EQ(shown("frameTopReferenceDisplay"), c.bottomSections) << label;
        EXPECT_EQ(shown("frameRegistrationPins"), c.pins) << label;
        EXPECT_EQ(page.pageId(),
                  c.side == PCBExecutionSide::Bottom ? "alignment_bottom" : "alignment_top")
            << label;
    }
    // The two-sided Bottom page's five steps.
    EXPECT_EQ(text("labelInstruction").count('\n'), 4);
    EXPECT_EQ(text("labelDescription"),
              "Place the bottom PCB objects at the required machining position.");
}

TEST_F(PcbAlignmentWidget, ReadOnlyDisablesEveryControl)
{
    pinsOn();
    // These controls are checked as enabled first, which ties their later state to the read-only
    // call.
    EXPECT_TRUE(enabled("chkSwitchRegistrationPins"));
    EXPECT_TRUE(enabled("doubleSpinBoxDiameter"));
    EXPECT_TRUE(enabled("btnMoveTopObjects"));
    page.setReadOnly(true);
    for (const char* name :
         {"chkSwitchRegistrationPins", "doubleSpinBoxDiameter", "doubleSpinBoxOffsetX",
          "doubleSpinBoxOffsetY", "btnPickRegistrationPinPosition", "btnMoveTopObjects"})
        EXPECT_FALSE(enabled(name)) << name;

    // Read-only is lifted before the context changes, so the alignment buttons of the Bottom page
    // are also seen enabled before they are disabled.
    page.setReadOnly(false);
    page.setContext(PCBBoardMode::DoubleSided, PCBExecutionSide::Bottom, true);
    EXPECT_TRUE(enabled("btnAutoAlign"));
    EXPECT_TRUE(enabled("btnCenterAlignBottom"));
    page.setReadOnly(true);
    EXPECT_FALSE(enabled("btnAutoAlign"));
    EXPECT_FALSE(enabled("btnCenterAlignBottom"));
    EXPECT_FALSE(enabled("chkSwitchRegistrationPins"));
}

TEST_F(PcbAlignmentWidget, ActivePlacementDisablesTheFieldsButNotThePickButton)
{
    pinsOn();
    page.setRegistrationPinPlacementActive(true);
    for (const char* name :
         {"doubleSpinBoxDiameter", "doubleSpinBoxOffsetX", "doubleSpinBoxOffsetY"})
        EXPECT_FALSE(enabled(name)) << name;
    auto* pick = child<QPushButton>("btnPickRegistrationPinPosition");
    // The pick button is how the user ends the placement, so it has to stay usable while the
    // fields are locked. Its checked state marks the mode.
    EXPECT_TRUE(pick->isEnabled());
    EXPECT_TRUE(pick->isChecked());
    EXPECT_EQ(pick->text(), "Finish moving Dowel Pins");
    EXPECT_EQ(pick->toolTip(), "Click elsewhere to finish. Press Esc to cancel.");

    page.setRegistrationPinPlacementActive(false);
    EXPECT_TRUE(enabled("doubleSpinBoxOffsetX"));
    // The idle text is not the "Pick left pin position" of a page without pins, since a pin state
    // has been given to this one.
    EXPECT_EQ(pick->text(), "Move Dowel Pins");
    EXPECT_TRUE(pick->toolTip().isEmpty());

    // Unchecking the pins hides and disables the controls.
    QSignalSpy enabledSpy(&page, &PCBAlignmentWidget::sigRegistrationPinsEnabledChanged);
    // The click lands near the box's left edge, where the indicator is, and not at the centre of a
    // widget that may be wider than its clickable part.
    QTest::mouseClick(child<QCheckBox>("chkSwitchRegistrationPins"), Qt::LeftButton, {},
                      QPoint(4, 4));
    ASSERT_EQ(enabledSpy.count(), 1);
    EXPECT_FALSE(enabledSpy.at(0).at(0).toBool());
    // No one answers the signal here, so the page hides its controls by itself without waiting for
    // a new state.
    EXPECT_FALSE(shown("widgetRegistrationPinControls"));
    EXPECT_FALSE(enabled("btnPickRegistrationPinPosition"));
}

TEST_F(PcbAlignmentWidget, SettersStayQuietWhileTypedInsetsReportBoth)
{
    pinsOn();
    QSignalSpy offsets(&page, &PCBAlignmentWidget::sigRegistrationPinOffsetChanged);
    QSignalSpy diameters(&page, &PCBAlignmentWidget::sigRegistrationPinDiameterChanged);
    QSignalSpy switches(&page, &PCBAlignmentWidget::sigRegistrationPinsEnabledChanged);
    QSignalSpy validity(&page, &PCBAlignmentWidget::sigValidityMayHaveChanged);

    PCBRegistrationPinState pins;
    // The pins go from on to off and back to on, so the switch changes in both directions and
    // neither may be reported.
    pins.enabled = false;
    pins.diameterMm = 3.5;
    pins.datumX = 7.0;
    pins.datumY = 8.0;
    page.setRegistrationPinState(pins);
    pins.enabled = true;
    page.setRegistrationPinState(pins);
    // The preview replaces the shown insets of 7 and 8 with 9 and 11, and is as quiet as the state
    // setter.
    page.setRegistrationPinOffsetPreview(9.0, 11.0);
    EXPECT_EQ(offsets.count(), 0);
    EXPECT_EQ(diameters.count(), 0);
    EXPECT_EQ(switches.count(), 0);
    EXPECT_EQ(validity.count(), 0);
    // The quiet setters must still update what is displayed.
    EXPECT_EQ(editOf(child("doubleSpinBoxDiameter"))->text(), inLocale("3.5"));

    auto* x = child<PCBMillimeterInput>("doubleSpinBoxOffsetX");
    EXPECT_DOUBLE_EQ(x->getValue(), 9.0);
    QLineEdit* edit = editOf(x);
    edit->selectAll();
    // The selected text is replaced by the typing. The number is typed with a point in any locale
    // and must still be read as 12.5.
    QTest::keyClicks(edit, "12.5");
    QTest::keyClick(edit, Qt::Key_Return);
    // Typing may report more than once, so only a minimum is required and the last report is the
    // one examined.
    ASSERT_GE(offsets.count(), 1);
    const QList<QVariant> last = offsets.last();
    EXPECT_DOUBLE_EQ(last.at(0).toDouble(), 12.5);
    // Changing X sends Y along as it is displayed, here the previewed 11.0 and not the 8.0 of the
    // last state.
    EXPECT_DOUBLE_EQ(last.at(1).toDouble(), 11.0);
    // Each offset report comes with one notice that the page's validity may have changed.
    EXPECT_EQ(validity.count(), offsets.count());
    EXPECT_EQ(diameters.count(), 0);
}

TEST_F(PcbAlignmentWidget, TheStatusLineFollowsTheAlignmentState)
{
    page.setContext(PCBBoardMode::DoubleSided, PCBExecutionSide::Bottom, true);
    struct Case
    {
        PCBAlignmentState state;
        const char* message;
        const char* word;
        bool visible;
        const char* text;
    };
    // Only the states that need the user's attention, failed and manual correction, show the line.
    // The others still set the word and the text: "Aligned." is stored though hidden, and an empty
    // message falls back to the standard sentence, even after a failure.
    const Case cases[] = {
        {PCBAlignmentState::Failed, "", "error", true, "Automatic alignment has not been run."},
        {PCBAlignmentState::NeedsManualCorrection, "Check it.", "warning", true, "Check it."},
        {PCBAlignmentState::Aligned, "Aligned.", "success", false, "Aligned."},
        {PCBAlignmentState::Confirmed, "", "success", false,
         "Automatic alignment has not been run."},
        {PCBAlignmentState::NotChecked, "", "pending", false,
         "Automatic alignment has not been run."},
    };
    for (const Case& c : cases) {
        PCBFaceState face;
        face.alignmentState = c.state;
        face.alignmentMessage = QString::fromLatin1(c.message);
        page.setAlignmentState(face);
        auto* status = child<QLabel>("labelAutoAlignmentStatus");
        // The word is kept as a dynamic property on the label, separate from the visible text.
        EXPECT_EQ(status->property("state").toString(), c.word) << c.word;
        EXPECT_EQ(shown("labelAutoAlignmentStatus"), c.visible) << c.word;
        EXPECT_EQ(status->text(), c.text) << c.word;
    }
}

TEST_F(PcbAlignmentWidget, ButtonsTurnIntoRequestsAndCentreAlignmentShowsItsPrompt)
{
    page.setContext(PCBBoardMode::DoubleSided, PCBExecutionSide::Bottom, true);
    page.show();
    QSignalSpy centre(&page, &PCBAlignmentWidget::sigCenterAlignmentRequested);
    QSignalSpy automatic(&page, &PCBAlignmentWidget::sigAutoAlignmentRequested);
    QSignalSpy reference(&page, &PCBAlignmentWidget::sigTopReferenceVisibilityChanged);
    QTest::mouseClick(child<QPushButton>("btnAutoAlign"), Qt::LeftButton);
    EXPECT_EQ(automatic.count(), 1);
    // The reference is switched off by the user here, so that the later activation has something
    // to turn on again.
    QTest::mouseClick(child<QCheckBox>("chkSwitchTopReference"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(reference.count(), 1);
    EXPECT_FALSE(page.isTopReferenceVisible());
    QTest::mouseClick(child<QPushButton>("btnCenterAlignBottom"), Qt::LeftButton);
    ASSERT_EQ(centre.count(), 1);
    // The click only asks for the mode, with true meaning start. The test then takes the place of
    // the receiver and confirms it by the setter.
    EXPECT_TRUE(centre.at(0).at(0).toBool());

    page.setCenterAlignmentActive(true);
    // Activation checks the button and turns the Top reference back on, as the second pick needs
    // Top objects to be seen. Both changes are silent: the counts stay at the one real click each.
    EXPECT_EQ(centre.count(), 1);
    EXPECT_EQ(reference.count(), 1);
    EXPECT_TRUE(page.isTopReferenceVisible());
    EXPECT_EQ(child<QPushButton>("btnCenterAlignBottom")->text(), "Exit center alignment");
    EXPECT_TRUE(shown("labelBottomCenterAlignmentPrompt"));
    EXPECT_EQ(text("labelBottomCenterAlignmentPrompt"), "Select a Bottom reference object.");
    // Automatic alignment is locked while the user is picking, and becomes available again when
    // the mode ends.
    EXPECT_FALSE(enabled("btnAutoAlign"));
    // The prompt follows the pick in progress: first the Bottom reference, then the Top one.
    page.setCenterAlignmentPickSide(PCBExecutionSide::Top);
    EXPECT_EQ(text("labelBottomCenterAlignmentPrompt"), "Select a Top reference object.");
    page.setCenterAlignmentActive(false);
    EXPECT_FALSE(child<QPushButton>("btnCenterAlignBottom")->isChecked());
    EXPECT_FALSE(shown("labelBottomCenterAlignmentPrompt"));
    EXPECT_TRUE(enabled("btnAutoAlign"));

    // The Top page's move button: its own text, then the request.
    page.setContext(PCBBoardMode::DoubleSided, PCBExecutionSide::Top, true);
    QSignalSpy move(&page, &PCBAlignmentWidget::sigTopObjectsMoveRequested);
    QTest::mouseClick(child<QPushButton>("btnMoveTopObjects"), Qt::LeftButton);
    ASSERT_EQ(move.count(), 1);
    EXPECT_TRUE(move.at(0).at(0).toBool());
    // No setter is called between the click and these checks, so the page enters the move state
    // and changes its text on the click itself.
    EXPECT_TRUE(page.isTopObjectsMoveActive());
    EXPECT_EQ(child<QPushButton>("btnMoveTopObjects")->text(), "Finish moving top objects");
}

TEST_F(PcbAlignmentWidget, TheDiameterShowsItsShortForm)
{
    auto* diameter = child<PCBRegistrationPinDiameterSpinBox>("doubleSpinBoxDiameter");
    QLineEdit* edit = editOf(diameter);
    // The initial value is formatted in the locale of the process, unlike the cases below, which
    // set their own.
    EXPECT_EQ(edit->text(), inLocale("2.000"));
    struct Case
    {
        QLocale locale;
        double value;
        const char* shown;
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Trailing zeros and grouping are dropped, so 10.0 shows "10" and 1234.5 has no thousands
    // separator in either locale. The exception is 2.0 set by the program, which keeps "2.000".
    const Case cases[] = {
        {english, 2.5, "2.5"},      {english, 10.0, "10"},   {english, 1234.5, "1234.5"},
        {german, 1234.5, "1234,5"}, {english, 2.0, "2.000"}, {english, 0.125, "0.125"},
    };
    for (const Case& c : cases) {
        diameter->setLocale(c.locale);
        // Makes sure the locale itself would group digits, so that a text without separators is
        // the field's own doing.
        ASSERT_FALSE(c.locale.numberOptions() & QLocale::OmitGroupSeparator);
        diameter->setValue(c.value);
        EXPECT_EQ(edit->text(), c.shown) << c.value;
    }

    // Typed by the user, 2 loses its zeros too, once editing ends.
    pinsOn();
    diameter->setLocale(english);
    // Starting from 3 makes the typed 2 a real change of value.
    diameter->setValue(3.0);
    edit->selectAll();
    QTest::keyClicks(edit, "2");
    QTest::keyClick(edit, Qt::Key_Return);
    // Delivers the events still queued after Return, so that the text is read in its final form.
    QCoreApplication::sendPostedEvents();
    // The same value of 2 now shows as "2" because it came from the user; the flag marks that
    // difference.
    EXPECT_TRUE(diameter->isUserEdited());
    EXPECT_DOUBLE_EQ(diameter->getValue(), 2.0);
    EXPECT_EQ(edit->text(), "2");
}

} // namespace
