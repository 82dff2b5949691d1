// The cards of a strategy page, offscreen: which layer cards a side page
// shows and in which order, the Dowel Pins card, the attention mark, the
// collapse model, the error mark across rebuilds and the enable switch
// writing into the project (and nothing on a read-only part).
#include "tests/pcb/PcbStrategyFixture.h"

#include "pcb/model/PCBJson.h"
#include "pcb/workflow/strategy/PCBStrategyCardFrame.h"

#include <QBoxLayout>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Drives the strategy page much as a user would: the tests put sources, pins or processes into the
// project, build and show the page, then read its cards through object names and dynamic
// properties. The page can itself add processes to the project while it is built and shown, so
// tests of a switch take their snapshot and attach their spy after show(). Switches are pressed
// with the space bar, and the result is read from the widgets and from the project. A refresh
// replaces the cards, so card pointers must be looked up again after it. The last two tests use
// the drilling page instead of a side page.
class PcbStrategyCards : public PcbStrategyFixture
{
protected:
    // Replaces the whole pin list with a single pin, so repeated calls do not pile up. The
    // reference state and the mesh list are set independently: withMeshes = false with a Valid
    // state gives a pin that claims to be resolved but has no geometry.
    void pins(Side side, PCBReferenceState state = PCBReferenceState::Valid, bool withMeshes = true)
    {
        PCBRegistrationPinState& pinState = pcb().registrationPins;
        pinState.enabled = true;
        pinState.executionSide = side;
        PCBPointInfo point;
        point.pointId = QStringLiteral("pin-a");
        if (withMeshes)
            point.geometryReference.meshUuids = QStringList{QStringLiteral("pin-a")};
        point.geometryReference.referenceState = state;
        pinState.positions = {point};
    }
    // A missing card gives an empty title, so the comparison fails instead of the test crashing.
    QString titleOf(QFrame* c) const
    {
        return c ? c->findChild<QLabel*>("strategyTitle")->text() : QString();
    }
    // The object name alone does not single out the enable switch: a box carrying
    // currentLayerOnlyKey is the "Show current layer only" switch and is skipped. The result is
    // null when nothing else is left, which press() reports as a failure.
    static QCheckBox* enableSwitch(QFrame* c)
    {
        for (QCheckBox* box : c->findChildren<QCheckBox*>("chkSwitchPCBStrategy"))
            if (!box->property("currentLayerOnlyKey").isValid())
                return box;
        return nullptr;
    }
    // One toggle per card, in the order of cards(). A list taken before a refresh points at the
    // old cards, so it has to be collected again afterwards.
    QList<QCheckBox*> collapseToggles() const
    {
        QList<QCheckBox*> toggles;
        for (QFrame* c : cards())
            toggles.append(c->findChild<QCheckBox*>("strategyCardCollapseButton"));
        return toggles;
    }
};

// The sources are added in a different order from the expected cards, so the result cannot simply
// be the order of insertion. Silkscreen (3) comes before Soldermask (2), so the order is not that
// of the type numbers either.
TEST_F(PcbStrategyCards, TheLayerCardsComeInTheirOrder)
{
    addSource("edge", Side::Top, Layer::Outline);
    addSource("mask", Side::Top, Layer::Soldermask);
    addSource("silk", Side::Top, Layer::Silkscreen);
    addSource("cu", Side::Top, Layer::Copper);
    addSource("holes", Side::Top, Layer::Drill);
    pins(Side::Top);
    makePage(Side::Top);
    show();
    // The outline setup card first; the mapped outline leaves no fallback
    // machining card.
    EXPECT_EQ(cardTypes(), (QList<int>{0, 1, 3, 2, 4, 6}));
    QStringList titles;
    for (QFrame* c : cards())
        titles << titleOf(c);
    EXPECT_EQ(titles, (QStringList{"Board Outline Setup", "Copper Layer", "Silkscreen Laser",
                                   "Solder Mask Opening", "Dowel Pins", "Outline Layer"}));
    // The silkscreen is worked with the laser, so its switch has its own wording.
    EXPECT_EQ(enableSwitch(card(Layer::Silkscreen))->text(), "Enable laser processing");
    EXPECT_EQ(enableSwitch(card(Layer::Copper))->text(), "Enable machining");
    EXPECT_EQ(card(Layer::Drill)->findChild<QToolButton*>("strategyDescriptionInfo")->toolTip(),
              "Round holes and routed slots are grouped by finished diameter or slot width.");
    EXPECT_EQ(card(Layer::Copper)->findChild<QToolButton*>("strategyDescriptionInfo"), nullptr);
    EXPECT_TRUE(named("scrollArea")->isVisible());
    EXPECT_FALSE(named("labelEmpty")->isVisible());
    // Six cards but five processes: Copper, Silkscreen, Soldermask, Drill and Outline count, the
    // outline setup card does not.
    EXPECT_EQ(named<QLabel>("labelSummary")->text(), "5 processes  \u00b7  5 enabled");
}

TEST_F(PcbStrategyCards, OnlyASilkscreenProcessGivesOnlyItsCard)
{
    addSource("silk", Side::Top, Layer::Silkscreen);
    makePage(Side::Top);
    show();
    // With the outline cards of a board without a mapped outline.
    EXPECT_EQ(cardTypes(), (QList<int>{0, 3, 6}));
}

// The card needs everything at once: a Valid reference, at least one mesh, pins executed from the
// Top and the Top page. Each of the first three failing cases breaks one condition; the last shows
// that Bottom pins get no card on their own page either.
TEST_F(PcbStrategyCards, TheDowelPinsCardNeedsValidTopPins)
{
    const struct
    {
        const char* name;
        Side pinSide;
        PCBReferenceState state;
        bool meshes;
        Side page;
        bool card;
    } cases[] = {
        {"valid Top pins on the Top page", Side::Top, PCBReferenceState::Valid, true, Side::Top,
         true},
        {"unresolved pins", Side::Top, PCBReferenceState::Unresolved, true, Side::Top, false},
        {"pins without geometry", Side::Top, PCBReferenceState::Valid, false, Side::Top, false},
        {"Bottom pins on the Top page", Side::Bottom, PCBReferenceState::Valid, true, Side::Top,
         false},
        {"Bottom pins on the Bottom page", Side::Bottom, PCBReferenceState::Valid, true,
         Side::Bottom, false},
    };
    for (const auto& c : cases) {
        // The cases share one project, so processes and sources of the previous case must go
        // before new ones are added; makePage() then replaces the previous page.
        pcb().layerStrategies.clear();
        pcb().sources.clear();
        pcb().boardMode = PCBBoardMode::DoubleSided;
        addSource("holes-top", Side::Top, Layer::Drill);
        addSource("holes-bottom", Side::Bottom, Layer::Drill);
        pins(c.pinSide, c.state, c.meshes);
        addProcess(c.page, Layer::Drill, {QStringLiteral("holes")});
        makePage(c.page);
        show();
        // Type 4 is the Drill layer, whose card on a side page is titled "Dowel Pins". Other cards
        // on the page do not matter here.
        EXPECT_EQ(cardTypes().contains(4), c.card) << c.name;
        if (c.card) {
            EXPECT_EQ(titleOf(card(Layer::Drill)), "Dowel Pins");
        }
    }
}

TEST_F(PcbStrategyCards, AttentionMarksEnabledProcessesThatLackATool)
{
    pcb().boardMode = PCBBoardMode::SingleTop;
    addSource("cu", Side::Top, Layer::Copper);
    addSource("silk", Side::Top, Layer::Silkscreen);
    addSource("mask", Side::Top, Layer::Soldermask);
    addSource("edge", Side::Top, Layer::Outline);
    pins(Side::Top);
    makePage(Side::Top);
    show();
    // No library: no tool was recommended for anything.
    for (int type : {1, 2, 4, 6})
        EXPECT_TRUE(card(static_cast<Layer>(type))->property("attention").toBool()) << type;
    // The Silkscreen process lacks a tool as well, yet it is laser work and does not ask for one.
    EXPECT_FALSE(card(Layer::Silkscreen)->property("attention").toBool());

    for (PCBLayerStrategyInfo& p : pcb().layerStrategies) {
        if (p.layerType == Layer::Copper)
            p.parameters.insert("copperToolIds", PCBJson::stringListToJson({"a"}));
        if (p.layerType == Layer::Soldermask)
            p.machiningEnabled = false;
        if (p.layerType == Layer::Outline)
            p.toolId = "edge-tool";
    }
    // A pin group with its tool.
    PCBDrillGroupInfo pinGroup =
        group("registration-pins", Side::Top, "drill-2", {hole(2.0, "pin-a")}, false, 2.0);
    pcb().drillGroups = {pinGroup};
    const QList<PCBDrillGroupInfo> groups = pcb().drillGroups;
    // A copy, so that switching it off below does not touch the process in the project.
    PCBLayerStrategyInfo drill = *process(Side::Top, Layer::Drill);
    EXPECT_FALSE(strategyNeedsAttention(groups, drill));
    pcb().drillGroups[0].toolId.clear();
    EXPECT_TRUE(strategyNeedsAttention(pcb().drillGroups, drill));
    // The group still has no tool at this point; switching the process off is enough to end the
    // need for attention.
    drill.machiningEnabled = false;
    EXPECT_FALSE(strategyNeedsAttention(pcb().drillGroups, drill));
}

TEST_F(PcbStrategyCards, CollapsingEveryCardByHandChecksThePageToggle)
{
    addSource("cu", Side::Top, Layer::Copper);
    addSource("silk", Side::Top, Layer::Silkscreen);
    makePage(Side::Top);
    show();
    auto* all = named<QCheckBox>("strategyAllExpand");
    EXPECT_TRUE(all->isEnabled());
    EXPECT_FALSE(all->isChecked());
    // The two layer cards and the two outline cards.
    const QList<QCheckBox*> toggles = collapseToggles();
    // Asserted rather than expected, because toggles.at(0) below would be out of range on an empty
    // list.
    ASSERT_EQ(toggles.size(), 4);
    // A checked toggle means a collapsed card. The page toggle is not touched here; it has to
    // become checked by itself once the fourth card is folded.
    for (QCheckBox* toggle : toggles)
        press(toggle);
    EXPECT_TRUE(all->isChecked());
    EXPECT_TRUE(card(Layer::Copper)->property("collapsed").toBool());
    EXPECT_FALSE(card(Layer::Copper)->findChild<QWidget*>("strategyCardBody")->isVisible());
    // One open card out of four is enough to uncheck the page toggle.
    press(toggles.at(0));
    EXPECT_FALSE(all->isChecked());

    // Now the other direction: the page toggle is pressed with one card open and three folded, and
    // all four must end up folded.
    press(all);
    for (QCheckBox* toggle : collapseToggles())
        EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(all->isChecked());
    press(all);
    for (QCheckBox* toggle : collapseToggles())
        EXPECT_FALSE(toggle->isChecked());

    // A rebuild brings every card back expanded; without cards the toggle
    // is off and disabled.
    press(collapseToggles().at(0));
    // One card was folded just before, so the check below would fail if the refresh carried the
    // collapsed state over.
    page->refreshFromProject();
    for (QFrame* c : cards())
        EXPECT_FALSE(c->property("collapsed").toBool());
    pcb().sources.clear();
    pcb().layerStrategies.clear();
    // Without a board mode there is no outline to set up either.
    pcb().boardMode = PCBBoardMode::Unknown;
    page->refreshFromProject();
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_FALSE(all->isEnabled());
    EXPECT_FALSE(all->isChecked());
    // isVisibleTo() asks whether the widget would be visible if the page were, so the answer does
    // not depend on the state of the window.
    EXPECT_FALSE(named("scrollArea")->isVisibleTo(page.get()));
    EXPECT_TRUE(named("labelEmpty")->isVisibleTo(page.get()));
}

// The card toggles and the page toggle are check boxes: only the
// application's style sheet, by their names, draws them as arrows instead
// of empty boxes that read as "select this card".
TEST_F(PcbStrategyCards, TheCollapseTogglesAreDrawnAsArrowsByTheStyleSheet)
{
    QFile file(":/qss/whiteStyle.qss");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(file.readAll());
    // Returns the image path of the first matching rule, or an empty string when there is none.
    // The state is itself a piece of the pattern: "(?::unchecked)?" accepts an indicator rule with
    // or without that suffix, and its group does not capture, so captured(1) stays the path inside
    // url(). The [^}]* part keeps the search within one rule's braces.
    const auto imageOf = [&sheet](const QString& name, const QString& state) {
        const QRegularExpression rule(QStringLiteral(R"(QCheckBox#%1::indicator%2\s*\{[^}]*)"
                                                     R"(image:\s*url\(([^)]+)\))")
                                          .arg(name, state));
        return rule.match(sheet).captured(1);
    };
    addSource("cu", Side::Top, Layer::Copper);
    makePage(Side::Top);
    show();
    const struct
    {
        const char* name;
        const char* unchecked; // the state an open card or page shows
        const char* checked;
    } toggles[] = {
        {"strategyCardCollapseButton", "(?::unchecked)?", ":checked"},
        {"strategyAllExpand", "(?::unchecked)?", ":checked"},
    };
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.name);
        // The style sheet selects by object name, so a rule has no effect unless a check box on
        // the page bears that name.
        EXPECT_FALSE(page->findChildren<QCheckBox*>(t.name).isEmpty());
        const QString open = imageOf(t.name, t.unchecked);
        const QString folded = imageOf(t.name, t.checked);
        // This also catches a missing rule, since the empty path it yields names no existing file.
        EXPECT_TRUE(QFile::exists(open)) << open.toStdString();
        EXPECT_TRUE(QFile::exists(folded)) << folded.toStdString();
        EXPECT_NE(open, folded);
    }
    EXPECT_EQ(imageOf("strategyCardCollapseButton", "(?::unchecked)?"),
              ":/images/btnUpFoldArrow.svg");
    EXPECT_EQ(imageOf("strategyCardCollapseButton", ":checked"),
              ":/images/btnUpFoldRightArrow.svg");
}

TEST_F(PcbStrategyCards, TheErrorMarkSurvivesRebuilds)
{
    addSource("cu", Side::Top, Layer::Copper);
    addSource("silk", Side::Top, Layer::Silkscreen);
    makePage(Side::Top);
    show();
    // Called only once, before the rebuilds: the mark has to be kept outside the cards, which are
    // replaced by each refresh.
    page->focusGenerationError(Layer::Silkscreen);
    // Two rounds, because a mark that was used up by the first rebuild would pass a single one.
    for (int round = 0; round < 2; ++round) {
        page->refreshFromProject();
        EXPECT_TRUE(card(Layer::Silkscreen)->property("generationError").toBool());
        EXPECT_FALSE(card(Layer::Copper)->property("generationError").toBool());
    }
}

TEST_F(PcbStrategyCards, TheEnableSwitchWritesAndOffThenOnLeavesTheProjectAsItWas)
{
    addSource("cu", Side::Top, Layer::Copper);
    addSource("silk", Side::Top, Layer::Silkscreen);
    makePage(Side::Top);
    show();
    // Taken once the page is shown, so the processes it created are part of the state that the
    // second press must restore.
    const SchemeInfoPCB before = pcb();
    unmark();
    QSignalSpy changed(page.get(), &PCBStrategyWidget::sigStrategyChanged);
    press(enableSwitch(card(Layer::Silkscreen)));
    EXPECT_FALSE(process(Side::Top, Layer::Silkscreen)->machiningEnabled);
    // The switch also writes to the sources of its process: silk goes off with it, cu stays on.
    for (const PCBSourceRecord& source : pcb().sources)
        EXPECT_EQ(source.machiningEnabled, source.sourceId != "silk");
    EXPECT_TRUE(markedChanged());
    EXPECT_EQ(changed.count(), 1);
    // Copper, Silkscreen and the outline still to be chosen on this board.
    EXPECT_EQ(named<QLabel>("labelSummary")->text(), "3 processes  \u00b7  1 enabled");

    press(enableSwitch(card(Layer::Silkscreen)));
    EXPECT_EQ(changed.count(), 2);
    // Equality of the whole project, so the two presses may leave no trace, such as an extra
    // parameter or a source left disabled.
    EXPECT_TRUE(pcb() == before);
}

TEST_F(PcbStrategyCards, TheSoldermaskSwitchLeavesItsCopperSourcesAlone)
{
    addSource("cu", Side::Top, Layer::Copper, "top copper --pad");
    makePage(Side::Top);
    show();
    // There is no mask file, so the opening is derived from the copper pads and the Soldermask
    // process lists the copper source as its own. Writing the switch through to the listed
    // sources, as happens for the Silkscreen, would here switch off the copper too.
    ASSERT_EQ(process(Side::Top, Layer::Soldermask)->sourceIds, QStringList{"cu"});
    // On the copper pads the opening starts off; the user switches it on
    // and off again, and the copper source stays as it was.
    EXPECT_FALSE(process(Side::Top, Layer::Soldermask)->machiningEnabled);
    press(enableSwitch(card(Layer::Soldermask)));
    EXPECT_TRUE(process(Side::Top, Layer::Soldermask)->machiningEnabled);
    EXPECT_TRUE(pcb().sources.first().machiningEnabled);
    press(enableSwitch(card(Layer::Soldermask)));
    EXPECT_FALSE(process(Side::Top, Layer::Soldermask)->machiningEnabled);
    EXPECT_TRUE(pcb().sources.first().machiningEnabled);
}

TEST_F(PcbStrategyCards, OnAReadOnlyPartTheSwitchesAreDisabledAndTheSetterWritesNothing)
{
    addSource("cu", Side::Top, Layer::Copper);
    addProcess(Side::Top, Layer::Copper, {"cu"});
    pcb().bReadOnly = true;
    // Taken before the page exists, so the comparison also covers anything that building and
    // showing it might write to a read-only project.
    const SchemeInfoPCB before = pcb();
    makePage(Side::Top);
    show();
    QSignalSpy changed(page.get(), &PCBStrategyWidget::sigStrategyChanged);
    EXPECT_FALSE(enableSwitch(card(Layer::Copper))->isEnabled());
    // Called directly, because the disabled switch cannot deliver the change; the setter has to
    // refuse on its own.
    page->setLayerEnabled(Layer::Copper, false);
    EXPECT_TRUE(pcb() == before);
    EXPECT_FALSE(markedChanged());
    EXPECT_EQ(changed.count(), 0);
}

} // namespace

TEST_F(PcbStrategyCards, TheDrillingPageHasACardOnlyForDrillSources)
{
    // The dowel pins alone make a Top Drill process without a hole file.
    standardLibrary();
    pins(Side::Top);
    makePage(Side::Top, true);
    show();
    const PCBLayerStrategyInfo* drill = process(Side::Top, Layer::Drill);
    ASSERT_NE(drill, nullptr);
    // Confirms the starting point: the process exists because of the pins and has no source. On a
    // side page such pins get a card, on the drilling page they must not.
    ASSERT_TRUE(drill->sourceIds.isEmpty());
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_TRUE(named("labelEmpty")->isVisible());

    drillLayer(QStringLiteral("holes"), Side::Top, QStringLiteral("holes.drl --hole-- 0.80 mm"),
               {{10.0f, 10.0f}});
    // A radius of 0.05 makes a hole of 0.10 mm, which no cutter of the test library can drill; it
    // fills the list of unassigned holes checked below.
    drillLayer(QStringLiteral("holes"), Side::Top, QStringLiteral("holes.drl --hole-- 0.10 mm"),
               {{20.0f, 10.0f}}, 0.05f);
    page->refreshFromProject();
    // Both layers belong to the same Drill process and share one card. The assert also guards the
    // first() that follows.
    ASSERT_EQ(cardTypes(), QList<int>{4});
    QFrame* c = cards().first();
    EXPECT_EQ(titleOf(c), "Drill Layer");
    EXPECT_FALSE(named("labelEmpty")->isVisibleTo(page.get()));
    auto* reset = c->findChild<QToolButton*>("btnImgResetDrillTools");
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_EQ(reset->accessibleName(), "Reset drill tools");
    EXPECT_EQ(c->findChild<QToolButton*>("drillDescriptionInfo")->toolTip(),
              "Round holes and routed slots are grouped by finished diameter or slot width.");
    EXPECT_EQ(enableSwitch(c)->text(), "Enable machining");
    ASSERT_NE(layerOnlySwitch(c), nullptr);

    // The rows and the "Add tool" button scroll; the holes no tool can
    // drill stay above them.
    auto* scroll = c->findChild<QScrollArea*>("drillToolsScroll");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->widget(), nullptr);
    EXPECT_EQ(scroll->widget()->objectName(), "drillToolsContents");
    EXPECT_FALSE(scroll->widget()->findChildren<QFrame*>("drillToolEntry").isEmpty());
    EXPECT_NE(scroll->widget()->findChild<QPushButton*>("btnDrillToolTest"), nullptr);
    auto* unassigned = c->findChild<QLabel*>("unassignedDrillHoles");
    ASSERT_NE(unassigned, nullptr);
    // Inside the scroll area the label could be scrolled out of sight.
    EXPECT_FALSE(scroll->isAncestorOf(unassigned));
    EXPECT_NE(c->findChild<QFrame*>("drillToolsDivider"), nullptr);
}

TEST_F(PcbStrategyCards, TheDrillCardFillsThePageOnlyWhileEnabledAndExpanded)
{
    standardLibrary();
    drillLayer(QStringLiteral("holes"), Side::Top, QStringLiteral("holes.drl --hole-- 0.80 mm"),
               {{10.0f, 10.0f}});
    makePage(Side::Top, true);
    show();
    ASSERT_EQ(cardTypes(), QList<int>{4});
    QFrame* c = cards().first();
    auto* layout = qobject_cast<QBoxLayout*>(c->parentWidget()->layout());
    ASSERT_NE(layout, nullptr);
    auto* scroll = c->findChild<QScrollArea*>("drillToolsScroll");
    // Filling takes both an Expanding policy on the card and a stretch of 1 in the parent's
    // layout. The lambda reads them anew on each call, so it can be repeated after every press.
    const auto fills = [&] {
        return c->sizePolicy().verticalPolicy() == QSizePolicy::Expanding &&
               layout->stretch(layout->indexOf(c)) == 1;
    };
    EXPECT_TRUE(fills());
    EXPECT_TRUE(scroll->isVisible());

    press(enableSwitch(c));
    EXPECT_FALSE(process(Side::Top, Layer::Drill)->machiningEnabled);
    EXPECT_TRUE(markedChanged());
    EXPECT_FALSE(scroll->isVisible());
    EXPECT_FALSE(fills());
    // fills() is already false when just one of its two conditions fails, so the policy is checked
    // by itself: with Maximum the card grows no taller than its size hint.
    EXPECT_EQ(c->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);

    press(enableSwitch(c));
    EXPECT_TRUE(process(Side::Top, Layer::Drill)->machiningEnabled);
    EXPECT_TRUE(fills());
    // Collapsing leaves the process enabled, which shows that either condition alone stops the
    // filling. As this is the only card, folding it also checks the page toggle.
    press(collapseToggles().first());
    EXPECT_FALSE(fills());
    EXPECT_TRUE(named<QCheckBox>("strategyAllExpand")->isChecked());
}
