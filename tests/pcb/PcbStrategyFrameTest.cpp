// The strategy page's frame offscreen: texts by page, the "Show current
// layer only" switches, the generation-error mark, the drill entry mark
// and the automatic start of the board-outline selection.
#include "tests/pcb/PcbStrategyFixture.h"

#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Drives a strategy page through its public calls, simulated clicks and sent events, then reads
// back its child widgets, signals and dynamic properties. In most tests sources go into the
// project first, makePage builds the page over them, and show brings it up when a switch or card
// has to be pressed or measured. A refresh replaces the cards, so tests look a card up again
// afterwards instead of keeping the old pointer. The derived fixture further down adds a
// click-counting button, which makes the automatic start of the outline selection countable.
class PcbStrategyFrame : public PcbStrategyFixture
{
protected:
    // A Top page with Copper, Silkscreen, Solder Mask and Outline cards.
    void fourCards()
    {
        addSource("cu", Side::Top, Layer::Copper);
        addSource("silk", Side::Top, Layer::Silkscreen);
        addSource("mask", Side::Top, Layer::Soldermask);
        addSource("edge", Side::Top, Layer::Outline);
        makePage(Side::Top);
        show();
    }
};

TEST_F(PcbStrategyFrame, BeforeTheFirstRefreshOnlyTheEmptyLabelShows)
{
    // Built directly rather than through makePage, so the values checked below are the ones the
    // constructor alone leaves.
    PCBStrategyWidget bare(projectRecord(), pageScene());
    EXPECT_EQ(bare.objectName(), "PCBStrategyWidget");
    EXPECT_EQ(bare.windowTitle(), "PCB Machining Strategy");
    EXPECT_EQ(bare.size(), QSize(360, 720));
    // The widget is never shown, so isVisible() would be false for both children. isVisibleTo()
    // answers whether the child would appear if its parent did, which tells the two apart.
    EXPECT_FALSE(bare.findChild<QScrollArea*>("scrollArea")->isVisibleTo(&bare));
    EXPECT_TRUE(bare.findChild<QLabel*>("labelEmpty")->isVisibleTo(&bare));
    EXPECT_EQ(bare.findChild<QLabel*>("labelEmpty")->text(),
              "No machining layers are available for this side.");
    EXPECT_FALSE(bare.findChild<QCheckBox*>("strategyAllExpand")->isEnabled());
    EXPECT_EQ(bare.findChild<QLabel*>("labelSummary")->text(), "0 processes");
    EXPECT_EQ(bare.findChild<QLabel*>("labelTitle")->text(), "Current-side Machining Strategy");
    // With no switch on, the outline counts as shown and the id list is empty. An empty list
    // therefore does not mean that nothing is to be shown; currentLayerOnlyVisible() tells whether
    // a switch is on.
    EXPECT_TRUE(bare.currentLayerShowsOutline());
    EXPECT_TRUE(bare.currentLayerSourceIds().isEmpty());
    EXPECT_FALSE(bare.currentLayerOnlyVisible());
}

TEST_F(PcbStrategyFrame, ContextSetsTheTextsOfEachPage)
{
    struct Case
    {
        Side side;
        bool drill;
        const char* title;
        const char* description;
        const char* id;
        bool summary;
    };
    // Unassigned borrows the Top texts and id, yet side() must still return Unassigned. The last
    // row pairs Bottom with the drill flag: the flag wins for title, description and id, while
    // side() stays Bottom.
    const Case cases[] = {
        {Side::Unassigned, false, "Top Machining Strategy",
         "Enable the top-side PCB processes and assign their tools.", "strategy_top", true},
        {Side::Top, false, "Top Machining Strategy",
         "Enable the top-side PCB processes and assign their tools.", "strategy_top", true},
        {Side::Bottom, false, "Bottom Machining Strategy",
         "Enable the bottom-side PCB processes and assign their tools.", "strategy_bottom", true},
        {Side::Bottom, true, "Drilling Strategy",
         "Enable drilling processes and assign suitable tools to each hole group.",
         "strategy_drill", false},
    };
    for (const Case& c : cases) {
        makePage(c.side, c.drill);
        EXPECT_EQ(named<QLabel>("labelTitle")->text(), c.title) << c.id;
        EXPECT_EQ(named<QLabel>("labelDescription")->text(), c.description) << c.id;
        EXPECT_EQ(page->pageId(), c.id);
        EXPECT_EQ(page->isDrillPage(), c.drill);
        EXPECT_EQ(page->side(), c.side);
        EXPECT_EQ(named("strategySummaryBar")->isVisibleTo(page.get()), c.summary) << c.id;
    }
}

TEST_F(PcbStrategyFrame, OneLayerSwitchIsOnAtATimeWithOneSignalPerToggle)
{
    fourCards();
    QSignalSpy visibility(page.get(), &PCBStrategyWidget::sigCurrentLayerOnlyVisibilityChanged);
    press(layerOnlySwitch(card(Layer::Copper)));
    // An ASSERT, because reading at(0) from an empty spy would be out of range.
    ASSERT_EQ(visibility.count(), 1);
    EXPECT_EQ(visibility.at(0).at(0).toInt(), static_cast<int>(Side::Top));
    EXPECT_TRUE(visibility.at(0).at(1).toBool());
    EXPECT_EQ(page->currentLayerSourceIds(), QStringList{"cu"});

    // Pressing a second switch while Copper is on also turns Copper off. That side effect must not
    // send a signal of its own: the count goes from 1 to 2, not to 3.
    press(layerOnlySwitch(card(Layer::Silkscreen)));
    EXPECT_EQ(visibility.count(), 2);
    EXPECT_FALSE(layerOnlySwitch(card(Layer::Copper))->isChecked());
    EXPECT_TRUE(layerOnlySwitch(card(Layer::Silkscreen))->isChecked());
    EXPECT_EQ(page->currentLayerSourceIds(), QStringList{"silk"});

    // Pressing the switch that is already on leaves no switch on; the third signal carries false
    // and the ids are empty again.
    press(layerOnlySwitch(card(Layer::Silkscreen)));
    ASSERT_EQ(visibility.count(), 3);
    EXPECT_FALSE(visibility.at(2).at(1).toBool());
    EXPECT_FALSE(page->currentLayerOnlyVisible());
    EXPECT_TRUE(page->currentLayerSourceIds().isEmpty());
}

TEST_F(PcbStrategyFrame, WhichSwitchesStillShowTheOutline)
{
    fourCards();
    EXPECT_TRUE(page->currentLayerShowsOutline());
    const std::pair<Layer, bool> cases[] = {{Layer::Copper, false},
                                            {Layer::Silkscreen, false},
                                            {Layer::Soldermask, false},
                                            {Layer::Outline, true}};
    // Each row presses its switch on and then off again, so the next row starts with no switch on
    // and tests a plain press, not a change from one layer to another.
    for (const auto& [type, outline] : cases) {
        QCheckBox* box = layerOnlySwitch(card(type));
        press(box);
        ASSERT_TRUE(box->isChecked()) << static_cast<int>(type);
        EXPECT_EQ(page->currentLayerShowsOutline(), outline) << static_cast<int>(type);
        press(box);
    }
}

TEST_F(PcbStrategyFrame, TheDrillSwitchHidesTheOutline)
{
    standardLibrary();
    drillLayer(QStringLiteral("holes"), Side::Top, QStringLiteral("holes.drl --hole-- 0.80 mm"),
               {{10.0f, 10.0f}});
    makePage(Side::Top, true);
    show();
    // The drill switch acts like the Copper one: the outline goes away and the ids name the card's
    // own source.
    QCheckBox* box = layerOnlySwitch(card(Layer::Drill));
    press(box);
    ASSERT_TRUE(box->isChecked());
    EXPECT_FALSE(page->currentLayerShowsOutline());
    EXPECT_EQ(page->currentLayerSourceIds(), QStringList{"holes"});
}

TEST_F(PcbStrategyFrame, TheOutlineSetupSwitchWithoutAChosenSourceShowsNoSourceAndStaysOn)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    // A layer without scene geometry: no outline can come from it.
    addSource("cu", Side::Bottom, Layer::Copper, QString(), false).objectReference =
        PCBObjectReference();
    // The Bottom page of a board whose outline comes from Top: no setup
    // card of its own, which would turn a switch it cannot edit off.
    makePage(Side::Bottom);
    show();
    // The outline setup card's switch, as that card adds it.
    auto* holder = new QWidget(page.get());
    auto* layout = new QVBoxLayout(holder);
    // Both the holder and the switch hang below the page in the widget tree, so the page deletes
    // them and the raw pointers need no cleanup here.
    QCheckBox* setup = page->addCurrentLayerOnlySwitch(layout, holder, -2, true);
    page->layout()->addWidget(holder);
    // A child added to the layout of a visible widget is shown only once queued events run, hence
    // the wait before the press.
    ASSERT_TRUE(testwait::pumpUntil("the switch shown", [&] { return setup->isVisible(); }));
    EXPECT_EQ(setup->objectName(), "chkSwitchPCBStrategy");
    EXPECT_EQ(setup->text(), "Show current layer only");
    QSignalSpy visibility(page.get(), &PCBStrategyWidget::sigCurrentLayerOnlyVisibilityChanged);
    press(setup);
    // The switch is on while the id list is empty, so a caller cannot take empty ids as a sign
    // that the switch is off.
    EXPECT_TRUE(page->currentLayerOnlyVisible());
    EXPECT_TRUE(page->currentLayerShowsOutline());
    EXPECT_TRUE(page->currentLayerSourceIds().isEmpty());

    page->refreshFromProject();
    EXPECT_TRUE(setup->isChecked());
    EXPECT_TRUE(page->currentLayerOnlyVisible());
    // One signal comes from the press and one from the refresh. The second repeats true: the
    // refresh reports the state again and does not drop a switch that has no source.
    ASSERT_EQ(visibility.count(), 2);
    EXPECT_TRUE(visibility.at(1).at(1).toBool());
}

TEST_F(PcbStrategyFrame, ASwitchToggledDuringARefreshChangesNothing)
{
    fourCards();
    QCheckBox* old = layerOnlySwitch(card(Layer::Copper));
    QSignalSpy visibility(page.get(), &PCBStrategyWidget::sigCurrentLayerOnlyVisibilityChanged);
    // The rebuild hides the old cards while the refresh runs; the switch is
    // toggled right then.
    struct ToggleOnHide : QObject
    {
        QCheckBox* box = nullptr;
        bool toggled = false;
        // Acts on the first Hide of the watched switch only. setChecked() emits at once, so the
        // page's handler runs in the middle of the refresh. Returning false lets the Hide event go
        // on to the switch.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == box && event->type() == QEvent::Hide && !toggled) {
                toggled = true;
                box->setChecked(true);
            }
            return false;
        }
    } filter;
    filter.box = old;
    old->installEventFilter(&filter);
    page->refreshFromProject();
    // Proves that the toggle really took place; without it, the zero signals expected next could
    // simply mean that the filter never fired.
    EXPECT_TRUE(filter.toggled);
    EXPECT_EQ(visibility.count(), 0);
    EXPECT_FALSE(page->currentLayerOnlyVisible());
    // Asks the rebuilt Copper card, whose switch must not inherit the state set on the old one.
    EXPECT_FALSE(layerOnlySwitch(card(Layer::Copper))->isChecked());
}

TEST_F(PcbStrategyFrame, TheErrorMarkScrollsItsCardIntoViewAndIsNotRestoredOnceCleared)
{
    fourCards();
    // Made too low for four cards, so the Outline card starts outside the view and the page has to
    // scroll to reach it.
    page->resize(360, 260);
    auto* area = named<QScrollArea>("scrollArea");
    ASSERT_TRUE(testwait::pumpUntil("the cards laid out past the view", [&] {
        return area->verticalScrollBar()->maximum() > 0 &&
               card(Layer::Outline)->y() > area->viewport()->height();
    }));
    page->focusGenerationError(Layer::Outline);
    // A card that never had the property yields an invalid QVariant, which toBool() reads as
    // false, so unmarked cards need no explicit value.
    for (QFrame* c : cards())
        EXPECT_EQ(c->property("generationError").toBool(), c == card(Layer::Outline));
    QFrame* failed = card(Layer::Outline);
    ASSERT_TRUE(testwait::pumpUntil("the failed card scrolled into view",
                                    [&] { return area->verticalScrollBar()->value() > 0; }));
    // The card's y is measured in the scrolled content; subtracting the scroll value gives its
    // place in the view. A card at y 500 with the bar at 454 has its top at 46.
    const int value = area->verticalScrollBar()->value();
    const int top = failed->y() - value;
    const int bottom = top + failed->height();
    const int view = area->viewport()->height();
    // 48 is the 24 px margin above plus the one below. A card 150 high needs 198, which fits a
    // view of 220.
    if (failed->height() + 48 <= view) {
        // It fits with its margins: scrolled just far enough for 24 px
        // below it (or to the end).
        EXPECT_GE(top, 24);
        // Take y 500, height 150, view 220 and content 800: a scroll value of 454 puts bottom at
        // 196, and 196 + 24 = 220. The content ends at 346, so the minimum is the view height. Had
        // the bar hit its end first, the content's bottom edge would give that height.
        EXPECT_EQ(std::min(bottom + 24, area->widget()->height() - value), view);
    } else {
        // A card too tall for the view only has to overlap it.
        EXPECT_LT(top, view);
        EXPECT_GT(bottom, 0);
    }

    // The refresh builds a new Outline card, so the mark survives only if the page remembers the
    // failed layer and sets it again.
    page->refreshFromProject();
    EXPECT_TRUE(card(Layer::Outline)->property("generationError").toBool());
    page->clearGenerationError();
    EXPECT_FALSE(card(Layer::Outline)->property("generationError").toBool());
    // Clearing has to forget the remembered layer as well as reset the property, or this refresh
    // would bring the mark back.
    page->refreshFromProject();
    for (QFrame* c : cards())
        EXPECT_FALSE(c->property("generationError").toBool());

    // No card has this type, so asking for it marks none.
    page->focusGenerationError(Layer::Unknown);
    for (QFrame* c : cards())
        EXPECT_FALSE(c->property("generationError").toBool());
}

TEST_F(PcbStrategyFrame, AClickOnAnEntrysChildMarksTheEntryAndReachesTheChild)
{
    fourCards();
    // Two drill tool entries as the drill tool list lays them out.
    auto* container = named("scrollAreaWidgetContents");
    QList<QFrame*> entries;
    QList<QPushButton*> buttons;
    for (const char* id : {"e1", "e2"}) {
        auto* entry = new QFrame(container);
        entry->setObjectName("drillToolEntry");
        entry->setProperty("entryId", id);
        auto* button = new QPushButton("Tool", entry);
        button->resize(80, 24);
        // The click lands on the button, not on the frame around it. Both therefore carry the
        // entry id and have the page as event filter, which lets the page tell the entry from
        // whichever of them got the event.
        for (QObject* watched : {static_cast<QObject*>(entry), static_cast<QObject*>(button)}) {
            watched->setProperty("drillToolEntryId", id);
            watched->installEventFilter(page.get());
        }
        entries.append(entry);
        buttons.append(button);
    }
    // Counts the button's own clicks, to show that the page's filter passes the mouse events on
    // and does not swallow them.
    QSignalSpy clicked(buttons.at(1), &QPushButton::clicked);
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(entries.at(0)->property("active").toBool());
    EXPECT_TRUE(entries.at(1)->property("active").toBool());

    // The same entry again leaves every entry as it is.
    entries.at(1)->setProperty("active", "untouched");
    page->setActiveDrillToolEntry("e2");
    page->setActiveDrillToolEntry(QString());
    EXPECT_EQ(entries.at(1)->property("active").toString(), "untouched");

    QTest::mouseClick(buttons.at(0), Qt::LeftButton);
    EXPECT_TRUE(entries.at(0)->property("active").toBool());
    // The marker string would read as true here, so false shows that the old entry was really
    // written when the mark moved.
    EXPECT_FALSE(entries.at(1)->property("active").toBool());
}

class PcbStrategyFrameOutlineStart : public PcbStrategyFrame
{
protected:
    // A Top page of a single-top board with a copper layer to take the
    // outline from and no outline chosen yet, and an outline selection
    // button that counts its clicks.
    void arrange(bool drill)
    {
        addSource("cu", Side::Top, Layer::Copper);
        makePage(Side::Top, drill);
        start = new QPushButton("Select", page.get());
        // The page is never handed this button; the object name is the link between the two.
        start->setObjectName("outlineSelectionButton");
        page->layout()->addWidget(start);
        QObject::connect(start, &QPushButton::clicked, [this] { ++clicks; });
    }
    QPushButton* start = nullptr;
    int clicks = 0;
};

TEST_F(PcbStrategyFrameOutlineStart, StartsAtMostOncePerShow)
{
    arrange(false);
    show();
    ASSERT_TRUE(testwait::pumpUntil("the selection started", [this] { return clicks > 0; }));
    // Lets any start still pending happen before the count is taken, so that a late click is not
    // blamed on the second show event.
    ASSERT_TRUE(testwait::pumpPastTimers(100));
    const int first = clicks;
    // Shown again without a hide in between (a window restored).
    QShowEvent again;
    QCoreApplication::sendEvent(page.get(), &again);
    ASSERT_TRUE(testwait::pumpPastTimers(100));
    EXPECT_EQ(clicks, first);

    // Hiding the page arms the automatic start again, so the next show has to add a click.
    page->hide();
    page->show();
    ASSERT_TRUE(testwait::pumpUntil("the selection started again", [&] { return clicks > first; }));
}

TEST_F(PcbStrategyFrameOutlineStart, NeverStartsOnTheDrillingPageOrOnAReadOnlyPart)
{
    arrange(true);
    show();
    // There is no event to wait for when nothing should happen, so the test runs the event loop
    // for a fixed time and then checks the count.
    ASSERT_TRUE(testwait::pumpPastTimers(100));
    EXPECT_EQ(clicks, 0);

    arrange(false);
    // Set before show(), which is what triggers the start. Apart from this flag the page matches
    // the one that does start in the previous test.
    pcb().bReadOnly = true;
    show();
    ASSERT_TRUE(testwait::pumpPastTimers(100));
    EXPECT_EQ(clicks, 0);
}

} // namespace
