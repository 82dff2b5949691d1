// The outline cards of a strategy page, offscreen: where they sit among the
// cards, the "Use this outline" switch, the source combo and the mode
// buttons, the canvas selection with its live count, the fallback machining
// card of the outline source side, the summary counting that outline, a
// read-only part, and the mode buttons kept in place across a rebuild.
#include "tests/pcb/PcbStrategyFixture.h"

#include "pcb/model/PCBOutlineFallbackState.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QComboBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

namespace {

using Mode = PCBOutlineFallbackMode;

// Each test fills the fixture's project through pcb(), builds a page with makePage, shows it, and
// then finds cards and buttons by object name, text or property. Input goes in as mouse and key
// events or as a canvas selection, and results are read from widget state, from the project and
// from the signals collected by Requests. Project data must be set before makePage, or be followed
// by a refresh, for the page to show it. A refresh rebuilds the cards, so widget pointers are
// looked up again after one.
class PcbOutlineCards : public PcbStrategyFixture
{
protected:
    // The side's outline taken by hand from the mesh of `sourceId`: single
    // line, in use, machined when asked.
    void readyOutline(Side side, const QString& sourceId, bool machining = false)
    {
        // The id must belong to a source already added: when nothing matches, the reference stays
        // default constructed and is stored below as the outline's only object.
        PCBObjectReference reference;
        for (const PCBSourceRecord& source : pcb().sources)
            if (source.sourceId == sourceId)
                reference = source.objectReference;
        // Bound as a reference, so the assignments below write straight into the project's entry
        // for this side, which is created here if it is not there yet.
        PCBOutlineFallbackState& state =
            PCBOutlineSelectionService::ensureFallbackState(pcb(), side);
        state.strIndependentLayerState = QStringLiteral("Manual");
        state.contourMode = Mode::SingleLine;
        state.enabled = true;
        // Being in use and being machined are separate flags: with the default argument the
        // outline is ready for the setup card while the machining switch is still off.
        state.machiningEnabled = machining;
        // Assigned rather than appended, so a second call for the same side replaces the
        // selection.
        state.objectReferences = {reference};
    }
    // Looked up anew on each call, so it sees what the page has just written. The tests
    // dereference it without a check, and do so only after readyOutline has made the entry for
    // that side.
    const PCBOutlineFallbackState* fallback(Side side)
    {
        return PCBOutlineSelectionService::fallbackState(pcb(), side);
    }
    // An unknown id gives an empty list, which selectInCanvas would pass on as an empty selection.
    QStringList meshesOf(const QString& sourceId)
    {
        for (const PCBSourceRecord& source : pcb().sources)
            if (source.sourceId == sourceId)
                return source.objectReference.meshUuids;
        return {};
    }
    // Goes to the canvas facade and not through the page. The page learns of the selection from
    // its own poll, so a test has to pump the event loop until the button text or visibility
    // changes.
    void selectInCanvas(const QStringList& uuids)
    {
        std::vector<std::string> ids;
        for (const QString& id : uuids)
            ids.push_back(id.toStdString());
        facade.selectedMeshes(ids);
    }

    // The wizard refreshing the page; the new cards show on the next turn
    // of the event loop.
    void refresh()
    {
        page->refreshFromProject();
        // A failed ASSERT in a helper returns from the helper only, so the calling test would
        // still run on.
        ASSERT_TRUE(testwait::pumpPastTimers(0));
    }

    // The setup card stands for no layer, so it carries the Unknown type, which shows up as 0 in
    // cardTypes().
    QFrame* setupCard() const { return card(Layer::Unknown); }
    // The outline fallback machining card: the last card, of type Outline.
    QFrame* machiningCard() const
    {
        // The type number is read from a property of the card, and 6 is the value for Outline.
        // Null is a normal answer here: a Top page of a double-sided board has no such card.
        const QList<QFrame*> all = cards();
        if (all.isEmpty() || all.last()->property("pcbLayerType").toInt() != 6)
            return nullptr;
        return all.last();
    }
    // The strategy switches share one object name, so only the text tells them apart. A null card
    // is accepted, which lets callers pass setupCard() or machiningCard() directly and get null
    // back when the card is absent.
    static QCheckBox* switchNamed(QFrame* c, const QString& text)
    {
        if (!c)
            return nullptr;
        for (QCheckBox* box : c->findChildren<QCheckBox*>("chkSwitchPCBStrategy"))
            if (box->text() == text)
                return box;
        return nullptr;
    }
    // Searches the setup card alone and finds a button whether it is visible or not, so tests can
    // check isVisible() on it. The pointer is valid until the next rebuild.
    QRadioButton* modeButton(const QString& text) const
    {
        if (!setupCard())
            return nullptr;
        for (QRadioButton* button : setupCard()->findChildren<QRadioButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    // Found by object name because its text is part of what is tested: it reads "Select", "1
    // Object" or "Selected" depending on the state.
    QPushButton* selectButton() const { return named<QPushButton>("outlineSelectionButton"); }
    QPushButton* confirmButton() const
    {
        return named<QPushButton>("outlineSelectionConfirmButton");
    }
    QPushButton* cancelButton() const { return named<QPushButton>("outlineSelectionCancelButton"); }
    static void click(QAbstractButton* button)
    {
        // The null check ends this helper, not the test. A disabled button takes the mouse event
        // without emitting anything, which the read-only test relies on.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Every request the outline cards can make, in the order made.
    struct Requests
    {
        // The spies listen to one page from this moment on. Construct it after show(), so that
        // signals from building the page are not counted, and construct another after makePage,
        // since the new page is not the one being watched.
        explicit Requests(PCBStrategyWidget* page)
            : side(page, &PCBStrategyWidget::sigOutlineSourceSideChanged),
              file(page, &PCBStrategyWidget::sigOutlineSourceFileChanged),
              mode(page, &PCBStrategyWidget::sigOutlineModeChanged),
              use(page, &PCBStrategyWidget::sigOutlineUseCurrentSelectionRequested),
              cleared(page, &PCBStrategyWidget::sigOutlineSelectionCleared),
              strategy(page, &PCBStrategyWidget::sigStrategyChanged)
        {
        }
        // Checked next to a single count to rule out side effects: one mode signal and a total of
        // 1 mean that none of the other five spies fired.
        int total() const
        {
            return side.count() + file.count() + mode.count() + use.count() + cleared.count() +
                   strategy.count();
        }
        // Each recorded signal is a list of its arguments, so mode.at(0) equal to {1, 2} reads as
        // Top side, double line, and side.at(0).at(0) is the side alone.
        QSignalSpy side, file, mode, use, cleared, strategy;
    };
};

TEST_F(PcbOutlineCards, TheSetupCardComesFirstAndTheMachiningCardLast)
{
    // The expected types are listed in card order: 0 is the setup card, 1 copper, 3 silkscreen and
    // 6 the outline machining card. On a double-sided board the machining card is expected on the
    // Bottom page whichever side the outline comes from, as in {1, 6} for a Top outline, and a
    // mapped outline removes it.
    const struct
    {
        const char* name;
        PCBBoardMode board;
        Side outlineSide;
        Side page;
        bool mapped;
        QList<int> types;
    } cases[] = {
        {"single top, Top page",
         PCBBoardMode::SingleTop,
         Side::Top,
         Side::Top,
         false,
         {0, 1, 3, 6}},
        {"double sided, Top page",
         PCBBoardMode::DoubleSided,
         Side::Top,
         Side::Top,
         false,
         {0, 1, 3}},
        {"double sided, Bottom page of a Top outline",
         PCBBoardMode::DoubleSided,
         Side::Top,
         Side::Bottom,
         false,
         {1, 6}},
        {"double sided, Bottom page of a Bottom outline",
         PCBBoardMode::DoubleSided,
         Side::Bottom,
         Side::Bottom,
         false,
         {0, 1, 6}},
        {"double sided, Top page of a Bottom outline",
         PCBBoardMode::DoubleSided,
         Side::Bottom,
         Side::Top,
         false,
         {0, 1, 3}},
        {"double sided with a mapped outline, Bottom page",
         PCBBoardMode::DoubleSided,
         Side::Top,
         Side::Bottom,
         true,
         {1}},
        {"single bottom, Top page",
         PCBBoardMode::SingleBottom,
         Side::Bottom,
         Side::Top,
         false,
         {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one project, so sources, strategies and fallback outlines of the previous
        // row have to go before the next board is described.
        pcb().sources.clear();
        pcb().layerStrategies.clear();
        pcb().outlineFallbacks.clear();
        pcb().boardMode = c.board;
        pcb().outlineSourceSide = c.outlineSide;
        addSource("cu-top", Side::Top, Layer::Copper);
        addSource("silk-top", Side::Top, Layer::Silkscreen);
        addSource("cu-bottom", Side::Bottom, Layer::Copper);
        // Added after the other sources but before makePage, since the cards are chosen from what
        // the project holds when the page is built.
        if (c.mapped)
            mappedOutline(100, 80);
        makePage(c.page);
        show();
        EXPECT_EQ(cardTypes(), c.types);
        // Collected in the same order as the types, so the first and last titles belong to the
        // first and last type of the row.
        QStringList titles;
        for (QFrame* each : cards())
            titles << each->findChild<QLabel*>("strategyTitle")->text();
        // Rows such as {1, 3} start with a layer card and have no setup title to compare. No row
        // has an empty list, which first() and last() need.
        if (c.types.first() == 0) {
            EXPECT_EQ(titles.first(), "Board Outline Setup");
        }
        if (c.types.last() == 6) {
            EXPECT_EQ(titles.last(), "Outline Layer");
        }
    }
}

TEST_F(PcbOutlineCards, UseThisOutlineOnlyOnTheTopPageOfADoubleSidedBoard)
{
    // In each row the page shown is the outline's own side, so the setup card is expected
    // throughout and only the presence of the switch varies.
    const struct
    {
        const char* name;
        PCBBoardMode board;
        Side outlineSide;
        Side page;
        bool hasSwitch;
    } cases[] = {
        {"double sided, Top page", PCBBoardMode::DoubleSided, Side::Top, Side::Top, true},
        {"double sided, Bottom page", PCBBoardMode::DoubleSided, Side::Bottom, Side::Bottom, false},
        {"single top", PCBBoardMode::SingleTop, Side::Top, Side::Top, false},
        {"single bottom", PCBBoardMode::SingleBottom, Side::Bottom, Side::Bottom, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pcb().sources.clear();
        pcb().layerStrategies.clear();
        pcb().outlineFallbacks.clear();
        pcb().boardMode = c.board;
        pcb().outlineSourceSide = c.outlineSide;
        addSource("cu", c.page, Layer::Copper);
        makePage(c.page);
        show();
        ASSERT_NE(setupCard(), nullptr);
        Requests requests(page.get());
        QCheckBox* useThis = switchNamed(setupCard(), "Use this outline");
        // Compares presence with the expected flag, so a switch that appears where it should not
        // fails just as a missing one does.
        EXPECT_EQ(useThis != nullptr, c.hasSwitch);
        // The section shows whatever the switch says when there is none.
        EXPECT_TRUE(modeButton("Single line")->isVisible());
        if (!useThis)
            continue;
        EXPECT_TRUE(useThis->isChecked());
        EXPECT_TRUE(useThis->isEnabled());
        // The switch starts on because the outline side is Top. Turning it off asks for the other
        // side, 2 for Bottom, and turning it on again asks for 1, Top.
        press(useThis);
        ASSERT_EQ(requests.side.count(), 1);
        EXPECT_EQ(requests.side.at(0).at(0).toInt(), 2);
        // No refresh is called between the press and this check, so the page has to hide the
        // section on its own.
        EXPECT_FALSE(modeButton("Single line")->isVisible());
        press(useThis);
        ASSERT_EQ(requests.side.count(), 2);
        EXPECT_EQ(requests.side.at(1).at(0).toInt(), 1);
        EXPECT_EQ(requests.total(), 2);
    }
}

TEST_F(PcbOutlineCards, AMappedOutlineHasNoSourceComboAndSingleLineNoSelectionRow)
{
    addSource("cu", Side::Top, Layer::Copper);
    mappedOutline(100, 80);
    // The mode is stored before the page is built, so the first look of the card already reflects
    // a single line.
    ASSERT_TRUE(
        PCBOutlineSelectionService::setMode(scene(), project(), Side::Top, Mode::SingleLine));
    makePage(Side::Top);
    show();
    ASSERT_NE(setupCard(), nullptr);
    // The combo is not created at all, while the select button exists and is only hidden. That is
    // why one check is for null and the next for visibility.
    EXPECT_EQ(named("outlineSourceCombo"), nullptr);
    EXPECT_FALSE(selectButton()->isVisible());
    EXPECT_TRUE(modeButton("Single line")->isChecked());
    EXPECT_EQ(setupCard()->findChild<QToolButton*>("strategyDescriptionInfo")->toolTip(),
              "A mapped Outline layer is available. Use it directly as a single line, or select "
              "two nested contours to create a centerline.");
    EXPECT_EQ(named<QLabel>("outlineFallbackStatus")->text(),
              "The mapped Outline layer is used directly as a single-line board contour.");

    // The user picks double line; the wizard stores it and refreshes.
    Requests requests(page.get());
    click(modeButton("Double line"));
    // The arguments are the side and then the mode: {1, 2} for Top with double line, and {1, 1}
    // for the way back to a single line.
    ASSERT_EQ(requests.mode.count(), 1);
    EXPECT_EQ(requests.mode.at(0), (QList<QVariant>{1, 2}));
    click(modeButton("Single line"));
    ASSERT_EQ(requests.mode.count(), 2);
    EXPECT_EQ(requests.mode.at(1), (QList<QVariant>{1, 1}));
    EXPECT_EQ(requests.total(), 2);

    // Here the test plays the wizard's part: it stores the mode the user asked for and then
    // refreshes the page.
    ASSERT_TRUE(
        PCBOutlineSelectionService::setMode(scene(), project(), Side::Top, Mode::DoubleLine));
    refresh();
    EXPECT_TRUE(selectButton()->isVisible());
    EXPECT_TRUE(modeButton("Double line")->isChecked());
    EXPECT_EQ(named("outlineSourceCombo"), nullptr);
    // Still the two requests from the clicks: checking the stored mode's button during the rebuild
    // must not be reported as a new choice by the user.
    EXPECT_EQ(requests.total(), 2);
}

TEST_F(PcbOutlineCards, TheSourceComboListsFileNamesAsPlainText)
{
    // A name that looks like markup. Treated as rich text it would appear as a bold x, so the tags
    // must come back unchanged from the combo.
    addSource("cu", Side::Top, Layer::Copper).originalFileName = "<b>x</b>.gbr";
    PCBSourceRecord& silk = addSource("silk", Side::Top, Layer::Silkscreen);
    // With no file name left, the entry has to fall back to the display name set on the next line.
    silk.originalFileName.clear();
    silk.displayName = "Top silk";
    makePage(Side::Top);
    show();
    auto* combo = named<QComboBox>("outlineSourceCombo");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "<b>x</b>.gbr");
    EXPECT_EQ(combo->itemText(1), "Top silk");
    // The first source is current without any choice by the user, and the item data holds the
    // source id, not the text shown.
    EXPECT_EQ(combo->currentData().toString(), "cu");
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(setupCard()->findChild<QToolButton*>("strategyDescriptionInfo")->toolTip(),
              "No mapped Outline layer is available. Choose the source file that contains the "
              "board contour.");
    // A QLabel left at its default text format guesses whether a string is rich text, so the
    // labels that may show such names have to be set to plain text explicitly.
    for (QLabel* label : setupCard()->findChildren<QLabel*>())
        if (label->objectName().startsWith("outlineFallback")) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }

    Requests requests(page.get());
    // Down moves from "cu" to "silk". The request names the side and the source id, even though
    // the list shows "Top silk".
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(requests.file.count(), 1);
    EXPECT_EQ(requests.file.at(0), (QList<QVariant>{1, "silk"}));
    EXPECT_EQ(requests.total(), 1);
}

TEST_F(PcbOutlineCards, ACompleteOutlineShowsSelectedAndCancelClearsIt)
{
    addSource("cu", Side::Top, Layer::Copper);
    readyOutline(Side::Top, "cu");
    makePage(Side::Top);
    show();
    ASSERT_NE(setupCard(), nullptr);
    EXPECT_FALSE(setupCard()->property("attention").toBool());
    EXPECT_EQ(selectButton()->text(), "Selected");
    EXPECT_TRUE(cancelButton()->isVisible());
    EXPECT_FALSE(confirmButton()->isVisible());
    EXPECT_EQ(named<QLabel>("outlineFallbackStatus")->text(),
              "A single closed board contour is selected.");

    Requests requests(page.get());
    // With a complete outline the button only reports the state: pressing it neither starts a
    // selection nor sends a request. The outline has to be cleared first.
    click(selectButton());
    EXPECT_FALSE(page->outlineSelectionInProgress());
    EXPECT_EQ(selectButton()->text(), "Selected");
    EXPECT_EQ(requests.total(), 0);
    // On a stored outline, cancel sends a request to clear it, with the side as its argument.
    // While a selection is still being made, cancel sends nothing.
    click(cancelButton());
    ASSERT_EQ(requests.cleared.count(), 1);
    EXPECT_EQ(requests.cleared.at(0).at(0).toInt(), 1);
    EXPECT_EQ(requests.total(), 1);
}

TEST_F(PcbOutlineCards, WhileSelectingThePollCountsTheSelectedContours)
{
    addSource("cu", Side::Top, Layer::Copper);
    makePage(Side::Top);
    show();
    ASSERT_NE(setupCard(), nullptr);
    // Attention marks a card that still needs the user: it is set here with no outline and is off
    // once one is ready.
    EXPECT_TRUE(setupCard()->property("attention").toBool());
    ASSERT_NE(named<QLabel>("outlineFallbackWarning"), nullptr);
    // Shown with no outline yet, the page starts the selection itself.
    ASSERT_TRUE(testwait::pumpUntil("the selection started",
                                    [this] { return page->outlineSelectionInProgress(); }));
    EXPECT_EQ(selectButton()->text(), "Select");
    // This property marks the button as belonging to a selection in progress, which the text
    // "Select" alone does not show, since it reads the same after a cancel.
    EXPECT_TRUE(selectButton()->property("outlineSelectionDraft").toBool());
    EXPECT_TRUE(cancelButton()->isVisible());
    EXPECT_FALSE(confirmButton()->isVisible());

    Requests requests(page.get());
    selectInCanvas(meshesOf("cu"));
    // The count appears only after the page has polled the canvas, so the test waits for the text
    // instead of reading it at once.
    ASSERT_TRUE(testwait::pumpUntil("the poll counting one contour",
                                    [this] { return selectButton()->text() == "1 Object"; }));
    EXPECT_TRUE(confirmButton()->isVisible());
    EXPECT_TRUE(confirmButton()->isEnabled());

    // The selection emptied before the next poll: confirm only resets.
    facade.unSelectedMeshes();
    click(confirmButton());
    // Nothing is pumped between emptying the canvas and the click, so the button is pressed while
    // its count is out of date. Confirm has to look at the canvas again instead of trusting the
    // shown count: it sends no request and the selection goes on.
    EXPECT_EQ(selectButton()->text(), "Select");
    EXPECT_FALSE(confirmButton()->isVisible());
    EXPECT_TRUE(page->outlineSelectionInProgress());
    EXPECT_EQ(requests.total(), 0);

    selectInCanvas(meshesOf("cu"));
    ASSERT_TRUE(testwait::pumpUntil("the contour counted again",
                                    [this] { return confirmButton()->isVisible(); }));
    click(confirmButton());
    // This time the canvas does hold the contour, so confirm asks for it to be used and passes
    // only the side.
    ASSERT_EQ(requests.use.count(), 1);
    EXPECT_EQ(requests.use.at(0).at(0).toInt(), 1);

    // Cancel ends the selection and empties the canvas selection.
    click(cancelButton());
    EXPECT_FALSE(page->outlineSelectionInProgress());
    EXPECT_TRUE(facade.getSelectedMeshes().empty());
    EXPECT_EQ(selectButton()->text(), "Select");
    EXPECT_FALSE(selectButton()->property("outlineSelectionDraft").toBool());
    EXPECT_FALSE(cancelButton()->isVisible());
    // The one request is the earlier confirm, so cancelling a selection in progress did not ask
    // for a stored outline to be cleared.
    EXPECT_EQ(requests.total(), 1);

    // Pressing select starts it again.
    click(selectButton());
    EXPECT_TRUE(page->outlineSelectionInProgress());
    EXPECT_TRUE(cancelButton()->isVisible());
}

// Shown with one detected contour (the copper's pour, on a board without
// an outline file), the page starts the selection but chooses nothing: the
// canvas holds no selection and the card reads "Select" with nothing to
// confirm, until the user picks the contour.
TEST_F(PcbOutlineCards, NothingPreselected)
{
    boxes("cu", Layer::Copper, {outlineBox(0, 0, 100, 80)});
    // value(0) gives an empty string when the source has no mesh, and the candidate check below
    // would then fail instead of reading past the list.
    const QString board = meshesOf("cu").value(0);
    makePage(Side::Top);
    show();
    // Asks the service directly to establish the starting point: exactly one candidate exists and
    // the outline is not ready. Without this, an empty canvas could simply mean that no contour
    // was found.
    const PCBOutlineViewState view =
        PCBOutlineSelectionService::viewState(scene(), project(), Side::Top);
    ASSERT_FALSE(view.ready);
    ASSERT_EQ(view.candidateMeshIds, QStringList{board});
    Requests requests(page.get());
    // The checks that follow mean something only once the selection has started, because before
    // that the canvas would be empty anyway.
    ASSERT_TRUE(testwait::pumpUntil("the selection started",
                                    [this] { return page->outlineSelectionInProgress(); }));
    EXPECT_TRUE(facade.getSelectedMeshes().empty());
    EXPECT_EQ(selectButton()->text(), "Select");
    EXPECT_FALSE(confirmButton()->isVisible());
    EXPECT_EQ(requests.total(), 0);

    // The user picks it and confirms.
    selectInCanvas(meshesOf("cu"));
    ASSERT_TRUE(testwait::pumpUntil("the picked contour counted",
                                    [this] { return selectButton()->text() == "1 Object"; }));
    click(confirmButton());
    ASSERT_EQ(requests.use.count(), 1);
    EXPECT_EQ(requests.total(), 1);
    // The confirm only sent a request and the outline is not ready in the project, so the refresh
    // ends the selection and the button returns to "Select", not "Selected".
    page->refreshFromProject();
    EXPECT_FALSE(page->outlineSelectionInProgress());
    EXPECT_EQ(selectButton()->text(), "Select");
}

TEST_F(PcbOutlineCards, TheMachiningCardServesTheOutlineSourceSide)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    addSource("cu-top", Side::Top, Layer::Copper);
    addSource("cu-bottom", Side::Bottom, Layer::Copper);
    makePage(Side::Bottom);
    show();
    QFrame* machining = machiningCard();
    ASSERT_NE(machining, nullptr);
    EXPECT_TRUE(machining->property("attention").toBool());
    // The page shown is Bottom, but the outline belongs to the Top side, so the hint has to send
    // the user to the other page.
    EXPECT_EQ(machining->findChild<QLabel*>("strategySources")->text(),
              "Set the board outline on the Top strategy page before machining.");
    QCheckBox* enable = switchNamed(machining, "Enable machining");
    ASSERT_NE(enable, nullptr);
    EXPECT_FALSE(enable->isChecked());
    // Machining cannot be switched on until the outline it would cut has been chosen.
    EXPECT_FALSE(enable->isEnabled());
    // Not yet counted as enabled: the Bottom copper and the outline.
    EXPECT_EQ(named<QLabel>("labelSummary")->text(), "2 processes  \u00b7  1 enabled");

    // Stored for Top while the Bottom page is open: the card must follow the outline's source
    // side, not the side of its page.
    readyOutline(Side::Top, "cu-top");
    refresh();
    // The refresh rebuilt the cards, so both the card and its switch are fetched again before use.
    machining = machiningCard();
    ASSERT_NE(machining, nullptr);
    EXPECT_EQ(machining->findChild<QLabel*>("strategySources")->text(),
              "Manually selected Top board outline");
    enable = switchNamed(machining, "Enable machining");
    ASSERT_TRUE(enable->isEnabled());
    EXPECT_FALSE(machining->findChild<CutterCmbWgt*>()->isVisible());

    // Resets the changed mark so that the check below answers for this press alone.
    unmark();
    Requests requests(page.get());
    press(enable);
    // Unlike the outline source and mode, which are requested by signal, this setting is written
    // to the project by the page itself, and the strategy signal then reports it.
    EXPECT_TRUE(fallback(Side::Top)->machiningEnabled);
    EXPECT_TRUE(markedChanged());
    EXPECT_EQ(requests.strategy.count(), 1);
    EXPECT_TRUE(machining->findChild<CutterCmbWgt*>()->isVisible());
    EXPECT_TRUE(machining->findChild<CutterCmbWgt*>()->isEnabled());
    EXPECT_EQ(named<QLabel>("labelSummary")->text(), "2 processes  \u00b7  2 enabled");

    // The holding tabs: written once per change, with no rebuild.
    const bool tabs = pcb().outlineSupportEnabled;
    press(switchNamed(machining, "Enable Tab"));
    // The tab setting is kept on the board, not in the fallback state of a side. It is compared
    // with the earlier value so the test does not depend on the default.
    EXPECT_EQ(pcb().outlineSupportEnabled, !tabs);
    EXPECT_EQ(requests.strategy.count(), 2);
    // The same pointer as before both presses, which shows that the card was updated in place and
    // not rebuilt.
    EXPECT_EQ(machiningCard(), machining);
    EXPECT_EQ(requests.total(), 2);

    // The Top page of that board has no machining card and does not count
    // the outline.
    makePage(Side::Top);
    show();
    EXPECT_EQ(machiningCard(), nullptr);
    EXPECT_EQ(named<QLabel>("labelSummary")->text(), "1 processes  \u00b7  1 enabled");
}

TEST_F(PcbOutlineCards, AToolPickedOnTheMachiningCardIsTheOutlinesTool)
{
    // The library has to be there before the page is built, because the outline's default tool is
    // chosen from it then.
    standardLibrary();
    addSource("cu", Side::Top, Layer::Copper);
    readyOutline(Side::Top, "cu", true);
    makePage(Side::Top);
    show();
    // The refresh gave the outline its default tool.
    const QString first = fallback(Side::Top)->toolId;
    // readyOutline sets no tool, so a filled id here was supplied by the page. It is kept to show
    // later that the pick changed it.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_NE(machiningCard(), nullptr);
    QComboBox* combo = machiningCard()->findChild<CutterCmbWgt*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_GT(combo->count(), 1);
    unmark();
    Requests requests(page.get());
    // Steps to a neighbour that exists: with two tools and the second current, 1 + 1 is not below
    // 2, so the key is Up. The list needs at least two entries, as asserted above.
    QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_NE(fallback(Side::Top)->toolId, first);
    EXPECT_FALSE(fallback(Side::Top)->toolId.isEmpty());
    EXPECT_TRUE(markedChanged());
    EXPECT_EQ(requests.strategy.count(), 1);
    EXPECT_EQ(requests.total(), 1);
}

TEST_F(PcbOutlineCards, OnASingleTopBoardTheHintPointsAtTheSetupCard)
{
    addSource("cu", Side::Top, Layer::Copper);
    makePage(Side::Top);
    show();
    ASSERT_NE(machiningCard(), nullptr);
    // On this board the setup card is on the same page, so the hint names the section, where the
    // Bottom page of a double-sided board names the Top page.
    EXPECT_EQ(machiningCard()->findChild<QLabel*>("strategySources")->text(),
              "Set the board outline in the setup section before machining.");
    EXPECT_EQ(machiningCard()->findChild<QToolButton*>("strategyDescriptionInfo")->toolTip(),
              "Board contour machining (toolpath generation is reserved for the last stage).");
}

TEST_F(PcbOutlineCards, OnAReadOnlyPartNoOutlineControlWrites)
{
    // A Bottom outline on a double-sided board lets one project cover both cases: the Top page has
    // the switch, and the Bottom page has a ready outline together with the machining card.
    pcb().boardMode = PCBBoardMode::DoubleSided;
    pcb().outlineSourceSide = Side::Bottom;
    addSource("cu-top", Side::Top, Layer::Copper);
    addSource("cu-bottom", Side::Bottom, Layer::Copper);
    readyOutline(Side::Bottom, "cu-bottom", true);
    pcb().bReadOnly = true;
    // Copied after the whole setup and before the first page is built, so the comparison at the
    // end also catches a write made while building or showing a page.
    const SchemeInfoPCB before = pcb();

    // The Top page: the switch, the combo and the mode buttons.
    makePage(Side::Top);
    show();
    Requests top(page.get());
    QCheckBox* useThis = switchNamed(setupCard(), "Use this outline");
    ASSERT_NE(useThis, nullptr);
    EXPECT_FALSE(useThis->isEnabled());
    EXPECT_FALSE(named("outlineSourceCombo")->isEnabled());
    EXPECT_FALSE(modeButton("Single line")->isEnabled());
    EXPECT_FALSE(modeButton("Double line")->isEnabled());
    EXPECT_FALSE(selectButton()->isEnabled());
    // The clicks are sent although the controls are disabled, to show that no event gets through
    // to a request or starts a selection.
    click(useThis);
    click(modeButton("Double line"));
    click(selectButton());
    EXPECT_FALSE(page->outlineSelectionInProgress());
    EXPECT_EQ(top.total(), 0);

    // The Bottom page: a ready outline's buttons and the machining card.
    makePage(Side::Bottom);
    show();
    // The spies in top still watch the previous page, so the Bottom page needs its own set.
    Requests bottom(page.get());
    ASSERT_NE(setupCard(), nullptr);
    EXPECT_EQ(selectButton()->text(), "Selected");
    EXPECT_FALSE(selectButton()->isEnabled());
    EXPECT_FALSE(cancelButton()->isEnabled());
    EXPECT_FALSE(layerOnlySwitch(setupCard())->isEnabled());
    click(cancelButton());
    QFrame* machining = machiningCard();
    ASSERT_NE(machining, nullptr);
    // The switch with a currentLayerOnlyKey is skipped, because it controls what is shown and does
    // not edit the board.
    for (QCheckBox* box : machining->findChildren<QCheckBox*>("chkSwitchPCBStrategy"))
        if (!box->property("currentLayerOnlyKey").isValid()) {
            EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
            click(box);
        }
    for (CutterCmbWgt* selector : machining->findChildren<CutterCmbWgt*>())
        EXPECT_FALSE(selector->isEnabled());
    EXPECT_EQ(bottom.total(), 0);
    // Compares the whole board record, so a change in a field that no check above names would also
    // fail.
    EXPECT_TRUE(pcb() == before);
    EXPECT_FALSE(markedChanged());
}

TEST_F(PcbOutlineCards, TheSetupSwitchShowsTheChosenSourceAndGoesOffWithoutEditing)
{
    addSource("cu", Side::Top, Layer::Copper);
    makePage(Side::Top);
    show();
    QCheckBox* layerOnly = layerOnlySwitch(setupCard());
    ASSERT_NE(layerOnly, nullptr);
    ASSERT_TRUE(layerOnly->isEnabled());
    // Requests does not watch this signal, because showing one layer is a matter of display and
    // asks for no outline change.
    QSignalSpy visibility(page.get(), &PCBStrategyWidget::sigCurrentLayerOnlyVisibilityChanged);
    press(layerOnly);
    EXPECT_TRUE(page->currentLayerOnlyVisible());
    EXPECT_TRUE(page->currentLayerShowsOutline());
    EXPECT_EQ(page->currentLayerSourceIds(), QStringList{"cu"});

    // Kept across a rebuild while the card may edit.
    refresh();
    // Read from a newly fetched switch: the old one went with its card, so the state has to be
    // carried over by the page.
    EXPECT_TRUE(layerOnlySwitch(setupCard())->isChecked());
    // A switch the user could not turn off again does not stay on.
    pcb().bReadOnly = true;
    refresh();
    EXPECT_FALSE(page->currentLayerOnlyVisible());
    EXPECT_FALSE(layerOnlySwitch(setupCard())->isChecked());
    EXPECT_FALSE(layerOnlySwitch(setupCard())->isEnabled());
    // Counted over the press and both refreshes. The last signal's second argument is false, so
    // listeners are told that the view went off even though the user pressed nothing.
    ASSERT_EQ(visibility.count(), 3);
    EXPECT_FALSE(visibility.at(2).at(1).toBool());
}

TEST_F(PcbOutlineCards, TheModeButtonsStayInPlaceAcrossTheRebuild)
{
    // No copper: no tool recommendation in between.
    addSource("silk", Side::Top, Layer::Silkscreen);
    addSource("mask", Side::Top, Layer::Soldermask);
    makePage(Side::Top);
    // Small enough that the cards do not fit, which gives the scroll bar the range this test
    // needs.
    page->resize(360, 320);
    show();
    auto* area = named<QScrollArea>("scrollArea");
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(testwait::pumpUntil("the cards laid out", [bar] { return bar->maximum() > 150; }));
    QRadioButton* before = modeButton("Single line");
    ASSERT_NE(before, nullptr);
    // The mode buttons near the top of the view.
    bar->setValue(before->mapTo(area->widget(), QPoint(0, 0)).y() - 10);
    // At zero the view would not have scrolled, and the position to be restored would prove
    // nothing.
    ASSERT_GT(bar->value(), 0);
    // Measured in the viewport, not in the scrolled content: a button at content height 210 with
    // the bar at 200 stands at 10.
    const int saved = before->mapTo(area->viewport(), QPoint(0, 0)).y();
    // Must come before the rebuild, while the old buttons still stand where the user saw them.
    page->rememberOutlineModePosition();

    // A mapped outline arrives: the source combo above the mode buttons
    // goes, and the wizard refreshes the page.
    mappedOutline(100, 80);
    // Called directly instead of through refresh(), which would pump the event loop and could let
    // the position be restored before the shifted state has been checked.
    page->refreshFromProject();
    QRadioButton* after = modeButton("Single line");
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(named("outlineSourceCombo"), nullptr);
    // Forces the new layout at once without turning the event loop, so the next check sees the
    // buttons displaced. That proves there is something to restore.
    named("scrollAreaWidgetContents")->layout()->activate();
    EXPECT_NE(after->mapTo(area->viewport(), QPoint(0, 0)).y(), saved);
    // The restore runs later from the event loop. If the missing combo moved the button from
    // content height 210 to 170, the bar would have to go from 200 to 160 to show it at 10 again.
    const bool back = testwait::pumpUntil("the mode buttons back in place", [&] {
        return after->mapTo(area->viewport(), QPoint(0, 0)).y() == saved;
    });
    ASSERT_TRUE(back) << after->mapTo(area->viewport(), QPoint(0, 0)).y() << " saved " << saved
                      << " bar " << bar->value() << "/" << bar->maximum() << " visible "
                      << after->isVisible();

    // With nothing remembered, a rebuild moves nothing back.
    ASSERT_TRUE(testwait::pumpPastTimers(0));
    // Taken after the pump above, so nothing left over from the first restore can move the bar.
    // The remembered position was used up, and scheduling again has to leave this value alone.
    const int value = bar->value();
    page->scheduleOutlineModePositionRestore();
    ASSERT_TRUE(testwait::pumpPastTimers(0));
    EXPECT_EQ(bar->value(), value);
}

} // namespace
