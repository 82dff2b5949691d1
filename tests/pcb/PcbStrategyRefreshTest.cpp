// The strategy page's refresh from the project, offscreen: the side's
// processes brought in line with its layers, default tools, copper tools
// held back until the board outline is confirmed, the current-layer switch,
// the drilling page's side, and a read-only part left exactly as it was.
#include "tests/pcb/PcbStrategyFixture.h"

#include "pcb/model/PCBJson.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"

#include <QJsonArray>
#include <QPushButton>
#include <QUuid>

namespace {

using pcbtest::PcbCutterLibrary;

// Refreshes strategy pages over small hand-built projects and compares the stored processes with
// what the sources call for. A test changes the project through pcb(), addSource or removeSource,
// calls refreshFromProject, and looks its process up again, since the refresh may change the list
// that holds it. Next to the processes, the tests read the project's changed mark, the cards and
// the switch signals. Several finish with expectSecondRefreshQuiet, which demands that one refresh
// is enough to settle the project.
class PcbStrategyRefresh : public PcbStrategyFixture
{
protected:
    // A refresh of the page that must leave the project as it found it.
    void expectSecondRefreshQuiet()
    {
        const SchemeInfoPCB before = pcb();
        // Has to come before the refresh: the mark left by the previous one would otherwise make
        // the check below fail.
        unmark();
        page->refreshFromProject();
        EXPECT_FALSE(markedChanged());
        EXPECT_TRUE(pcb() == before);
    }
    // Enables Top registration pins with a single position whose geometry reference is Valid. The
    // list is assigned, not appended to, so the project ends up with exactly this one pin.
    void pins()
    {
        PCBRegistrationPinState& state = pcb().registrationPins;
        state.enabled = true;
        state.executionSide = Side::Top;
        PCBPointInfo point;
        point.pointId = QStringLiteral("pin-a");
        point.geometryReference.meshUuids = QStringList{QStringLiteral("pin-a")};
        point.geometryReference.referenceState = PCBReferenceState::Valid;
        state.positions = {point};
    }
};

TEST_F(PcbStrategyRefresh, ALoneSoldermaskLayerGetsOneProcessThenNothingToMark)
{
    standardLibrary();
    addSource("mask", Side::Top, Layer::Soldermask);
    makePage(Side::Top).refreshFromProject();

    // An ASSERT, because the lines below dereference the process without a null check.
    ASSERT_EQ(processCount(Side::Top, Layer::Soldermask), 1);
    const PCBLayerStrategyInfo* mask = process(Side::Top, Layer::Soldermask);
    EXPECT_EQ(soldermaskGeometrySource(*mask), "mappedSoldermask");
    EXPECT_TRUE(mask->machiningEnabled);
    EXPECT_EQ(mask->sourceIds, QStringList{"mask"});
    EXPECT_EQ(mask->strProcessType, "SoldermaskOpening");
    EXPECT_EQ(mask->parameterSchemaVersion, "pcb-soldermask-v1");
    EXPECT_EQ(mask->toolId, PcbCutterLibrary::maskRemoverId());
    // The id has to parse as a UUID and be stored without the braces that QUuid::toString() adds
    // by default.
    EXPECT_FALSE(QUuid(mask->strategyId).isNull());
    EXPECT_FALSE(mask->strategyId.startsWith('{'));
    EXPECT_TRUE(markedChanged());
    // The outline cards of a single-top board without a mapped outline
    // around it.
    EXPECT_EQ(cardTypes(), (QList<int>{0, static_cast<int>(Layer::Soldermask), 6}));
    // With the process now in place, a repeated refresh may neither add another one nor give it a
    // new id.
    expectSecondRefreshQuiet();
}

TEST_F(PcbStrategyRefresh, TheMaskFallsBackToCopperPadsAndBack)
{
    addSource("mask", Side::Top, Layer::Soldermask);
    // The copper layer with "--pad" in its name is present from the start, yet the mapped mask
    // layer takes precedence while both exist.
    addSource("cu", Side::Top, Layer::Copper, "top copper --pad");
    makePage(Side::Top).refreshFromProject();
    EXPECT_EQ(soldermaskGeometrySource(*process(Side::Top, Layer::Soldermask)), "mappedSoldermask");

    // With the mask layer gone, the same process switches to the pad copper layer: both its
    // geometry source and its ids change.
    removeSource("mask");
    for (PCBLayerStrategyInfo& p : pcb().layerStrategies)
        if (p.layerType == Layer::Soldermask)
            p.machiningEnabled = false; // the user switched it off
    page->refreshFromProject();
    const PCBLayerStrategyInfo* mask = process(Side::Top, Layer::Soldermask);
    EXPECT_EQ(soldermaskGeometrySource(*mask), "copperPadFallback");
    EXPECT_EQ(mask->sourceIds, QStringList{"cu"});
    // Openings on the copper pads are cut only when the user asks.
    EXPECT_FALSE(mask->machiningEnabled);
    expectSecondRefreshQuiet();

    // Mapping a mask layer again turns the process on, although it was switched off above: the
    // return to a mapped source sets the flag anew.
    addSource("mask", Side::Top, Layer::Soldermask);
    page->refreshFromProject();
    mask = process(Side::Top, Layer::Soldermask);
    EXPECT_EQ(soldermaskGeometrySource(*mask), "mappedSoldermask");
    EXPECT_EQ(mask->sourceIds, QStringList{"mask"});
    EXPECT_TRUE(mask->machiningEnabled);
}

TEST_F(PcbStrategyRefresh, WithoutPadGeometryTheMaskLosesItsSourcesButKeepsItsGeometrySource)
{
    addSource("mask", Side::Top, Layer::Soldermask);
    // Two near misses for the fallback: this layer has geometry but no "--pad" in its name, the
    // next has the name but no scene geometry. Neither may serve as pad source.
    addSource("cu", Side::Top, Layer::Copper, "top copper");
    addSource("pads", Side::Top, Layer::Copper, "empty --pad", false);
    makePage(Side::Top).refreshFromProject();
    removeSource("mask");
    // Clears the mark from the first refresh, so the one expected below can only come from losing
    // the sources.
    unmark();
    page->refreshFromProject();
    const PCBLayerStrategyInfo* mask = process(Side::Top, Layer::Soldermask);
    EXPECT_EQ(soldermaskGeometrySource(*mask), "mappedSoldermask");
    EXPECT_TRUE(mask->sourceIds.isEmpty());
    EXPECT_FALSE(mask->machiningEnabled);
    EXPECT_TRUE(markedChanged());
    expectSecondRefreshQuiet();
}

TEST_F(PcbStrategyRefresh, ACopperProcessWithoutSourcesIsDisabledKeepingItsIds)
{
    addSource("cu", Side::Top, Layer::Copper);
    makePage(Side::Top).refreshFromProject();
    const PCBLayerStrategyInfo* copper = process(Side::Top, Layer::Copper);
    ASSERT_NE(copper, nullptr);
    EXPECT_EQ(copper->strProcessType, "CopperIsolation");
    EXPECT_EQ(copper->parameterSchemaVersion, "pcb-strategy-5a-v1");
    EXPECT_TRUE(pcb().sources.first().machiningEnabled);

    // Copper differs from the mask here: losing its last source turns the process off but leaves
    // the old id stored.
    removeSource("cu");
    page->refreshFromProject();
    EXPECT_FALSE(process(Side::Top, Layer::Copper)->machiningEnabled);
    EXPECT_EQ(process(Side::Top, Layer::Copper)->sourceIds, QStringList{"cu"});

    // When sources return, the ids are brought up to date in the existing process, but it stays
    // off. A refresh does not switch copper back on, unlike the mask process when its layer is
    // mapped again.
    addSource("cu", Side::Top, Layer::Copper);
    addSource("cu2", Side::Top, Layer::Copper);
    page->refreshFromProject();
    EXPECT_FALSE(process(Side::Top, Layer::Copper)->machiningEnabled);
    EXPECT_EQ(process(Side::Top, Layer::Copper)->sourceIds, (QStringList{"cu", "cu2"}));
    EXPECT_EQ(processCount(Side::Top, Layer::Copper), 1);
}

TEST_F(PcbStrategyRefresh, SourceIdsAreEligibleOnesOfTheSideSortedWithoutCase)
{
    // The order added and a case-sensitive sort would both put "Beta" first, since capitals sort
    // before small letters. Only a sort that ignores case gives "alpha", "Beta".
    addSource("Beta", Side::Top, Layer::Copper);
    addSource("alpha", Side::Top, Layer::Copper);
    // On the right side and of the right type, but its mapping state keeps it out of the list.
    addSource("gamma", Side::Top, Layer::Copper).strMappingState = "NeedsReview";
    addSource("delta", Side::Bottom, Layer::Copper);
    makePage(Side::Top).refreshFromProject();
    EXPECT_EQ(process(Side::Top, Layer::Copper)->sourceIds, (QStringList{"alpha", "Beta"}));
    // The Bottom layer is not only left out of the Top's ids; refreshing the Top page makes no
    // copper process for the other side either.
    EXPECT_EQ(process(Side::Bottom, Layer::Copper), nullptr);
}

TEST_F(PcbStrategyRefresh, TheSilkscreenProcessTypeIsRestored)
{
    addSource("silk", Side::Top, Layer::Silkscreen);
    PCBLayerStrategyInfo& silk = addProcess(Side::Top, Layer::Silkscreen, {"silk"}, false);
    // An existing process with a foreign type and schema: the refresh corrects both and fills in
    // the missing parameters in place, without switching the process on.
    silk.strProcessType = "Engraving";
    silk.parameterSchemaVersion = "old";
    makePage(Side::Top).refreshFromProject();
    const PCBLayerStrategyInfo* restored = process(Side::Top, Layer::Silkscreen);
    EXPECT_EQ(restored->strProcessType, "LaserSilkscreen");
    EXPECT_EQ(restored->parameterSchemaVersion, "pcb-laser-silkscreen-v1");
    EXPECT_FALSE(restored->parameters.isEmpty());
    EXPECT_FALSE(restored->machiningEnabled);
    EXPECT_TRUE(markedChanged());
    expectSecondRefreshQuiet();
}

TEST_F(PcbStrategyRefresh, TopPinsMakeADrillProcessAndKeepItEnabled)
{
    // There is no drill file in this project; the pins alone are the reason for the process.
    pins();
    makePage(Side::Top).refreshFromProject();
    const PCBLayerStrategyInfo* drill = process(Side::Top, Layer::Drill);
    ASSERT_NE(drill, nullptr);
    EXPECT_TRUE(drill->machiningEnabled);
    // Empty ids together with an enabled process: valid pins count as work to do, so the rule that
    // a process without sources goes off does not apply.
    EXPECT_TRUE(drill->sourceIds.isEmpty());
    EXPECT_EQ(drill->strProcessType, "Drilling");
    EXPECT_EQ(cardTypes(), (QList<int>{0, static_cast<int>(Layer::Drill), 6}));

    // The second refresh finds a process without sources and must not take that as a reason to
    // disable it.
    page->refreshFromProject();
    EXPECT_TRUE(process(Side::Top, Layer::Drill)->machiningEnabled);

    // The only pin loses its valid reference, which leaves nothing to drill. The process stays in
    // the project but goes off.
    pcb().registrationPins.positions[0].geometryReference.referenceState =
        PCBReferenceState::Unresolved;
    page->refreshFromProject();
    EXPECT_FALSE(process(Side::Top, Layer::Drill)->machiningEnabled);
}

TEST_F(PcbStrategyRefresh, OutlineToolsOnBothSidesNeverReplaceAChoice)
{
    standardLibrary();
    pcb().boardMode = PCBBoardMode::DoubleSided;
    addProcess(Side::Top, Layer::Outline, {});
    // The tool is set through the returned reference at once, before another process is added to
    // the list.
    addProcess(Side::Bottom, Layer::Outline, {}).toolId = "chosen";
    PCBOutlineFallbackState top;
    top.fallbackId = "fb-top";
    top.side = Side::Top;
    // A copy of the Top state with id, side and tool replaced. The Top one keeps its unset tool,
    // so one state needs a default and the other already has a choice.
    PCBOutlineFallbackState bottom = top;
    bottom.fallbackId = "fb-bottom";
    bottom.side = Side::Bottom;
    bottom.toolId = "chosen";
    pcb().outlineFallbacks = {top, bottom};

    // Refreshing the Bottom page has to supply the missing tool on the Top as well, so the fill
    // covers both sides whichever page is open.
    makePage(Side::Bottom).refreshFromProject();
    const QString corn = PcbCutterLibrary::cornId(1.0);
    EXPECT_EQ(process(Side::Top, Layer::Outline)->toolId, corn);
    EXPECT_EQ(process(Side::Bottom, Layer::Outline)->toolId, "chosen");
    // The fallback states follow the same rule as the processes: "fb-top" receives the default
    // tool, "fb-bottom" keeps "chosen".
    for (const PCBOutlineFallbackState& state : pcb().outlineFallbacks)
        EXPECT_EQ(state.toolId, state.side == Side::Top ? corn : QString("chosen"))
            << state.fallbackId.toStdString();
    EXPECT_TRUE(markedChanged());
}

// Without a board outline the copper tools the user chose stay chosen,
// and the page says what the copper pocket needs.
TEST_F(PcbStrategyRefresh, CopperToolsStayChosenWithoutAnOutlineAndThePageSaysWhatIsMissing)
{
    addSource("cu", Side::Top, Layer::Copper);
    PCBLayerStrategyInfo& copper = addProcess(Side::Top, Layer::Copper, {"cu"});
    copper.toolId = "a";
    // The tool choice is stored twice, as toolId and as this list, which begins with the same
    // tool. The test requires both to survive the refresh, along with the order of the list.
    copper.parameters.insert("copperToolIds", PCBJson::stringListToJson({"a", "b"}));
    copper.parameters.insert("copperSecondToolVisible", true);
    PCBStrategyWidget& page = makePage(Side::Top);
    page.refreshFromProject();
    const PCBLayerStrategyInfo* kept = process(Side::Top, Layer::Copper);
    EXPECT_EQ(kept->toolId, "a");
    EXPECT_EQ(PCBJson::stringListFromJson(kept->parameters.value("copperToolIds")),
              (QStringList{"a", "b"}));
    EXPECT_TRUE(kept->parameters.value("copperSecondToolVisible").toBool());
    auto* notice = page.findChild<QLabel*>("pcbOutlineNotice");
    ASSERT_NE(notice, nullptr);
    // This page is never shown, so isVisible() would be false whatever the notice does; isHidden()
    // tells whether the notice itself was hidden.
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(), "No valid PCB outline is available for the Top copper pocket. Map an "
                              "Outline file or confirm a manual board outline.");
}

TEST_F(PcbStrategyRefresh, ASilkscreenSwitchGoesOffWithItsSourcesTheOutlineSwitchStays)
{
    addSource("silk", Side::Top, Layer::Silkscreen);
    addSource("edge", Side::Top, Layer::Outline);
    makePage(Side::Top);
    show();
    QSignalSpy visibility(page.get(), &PCBStrategyWidget::sigCurrentLayerOnlyVisibilityChanged);
    press(layerOnlySwitch(card(Layer::Silkscreen)));
    // Removing a layer can leave its id stored in the process, as the copper test shows. Emptying
    // the ids as well leaves the switch with nothing to show.
    for (PCBLayerStrategyInfo& p : pcb().layerStrategies)
        if (p.layerType == Layer::Silkscreen)
            p.sourceIds.clear();
    removeSource("silk");
    page->refreshFromProject();
    // One signal from the press and one from the refresh, which turns the switch off and reports
    // false.
    ASSERT_EQ(visibility.count(), 2);
    EXPECT_FALSE(visibility.at(1).at(1).toBool());
    EXPECT_FALSE(page->currentLayerOnlyVisible());
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
        // Only the layer switches carry this key; other check boxes on the page, such as the
        // expand-all one, are passed over.
        if (box->property("currentLayerOnlyKey").isValid()) {
            EXPECT_FALSE(box->isChecked());
        }
    }

    // The press is the third signal and the refresh the fourth. That one repeats true: the Outline
    // switch stays on without a source, where the silkscreen one went off.
    press(layerOnlySwitch(card(Layer::Outline)));
    removeSource("edge");
    page->refreshFromProject();
    ASSERT_EQ(visibility.count(), 4);
    EXPECT_TRUE(visibility.at(3).at(1).toBool());
    EXPECT_TRUE(layerOnlySwitch(card(Layer::Outline))->isChecked());
}

TEST_F(PcbStrategyRefresh, TheDrillingPageTakesItsSideFromTheBoardMode)
{
    const struct
    {
        PCBBoardMode mode;
        Side side;
    } cases[] = {{PCBBoardMode::SingleTop, Side::Top},
                 {PCBBoardMode::SingleBottom, Side::Bottom},
                 {PCBBoardMode::DoubleSided, Side::Top},
                 {PCBBoardMode::Unknown, Side::Unassigned}};
    for (const auto& c : cases) {
        // Each row starts with empty lists, or the layers and processes of the previous board mode
        // would still be there.
        pcb().layerStrategies.clear();
        pcb().sources.clear();
        pcb().boardMode = c.mode;
        addSource("holes-top", Side::Top, Layer::Drill);
        addSource("holes-bottom", Side::Bottom, Layer::Drill);
        unmark();
        // The page is asked for without a side, so the side checked below has to come from the
        // board mode.
        makePage(Side::Unassigned, true).refreshFromProject();
        EXPECT_EQ(page->side(), c.side) << static_cast<int>(c.mode);
        EXPECT_EQ(page->pageId(), "strategy_drill");
        // A two-sided board drills each file from its own side.
        for (Side side : {Side::Top, Side::Bottom})
            EXPECT_EQ(process(side, Layer::Drill) != nullptr,
                      side == c.side || c.mode == PCBBoardMode::DoubleSided)
                << static_cast<int>(c.mode) << " " << static_cast<int>(side);
        // With an Unknown mode the page has no side and makes no process, so there is no change to
        // mark. In the other three rows at least one process is created.
        EXPECT_EQ(markedChanged(), c.side != Side::Unassigned);
    }
}

// Two drill files given different sides of a two-sided board: the
// drilling page holds a process for each and is turned from one side's
// holes to the other's by its switch; a board with one drill side shows
// no switch.
TEST_F(PcbStrategyRefresh, DrillFilesOnTwoSidesEachShowTheirOwn)
{
    standardLibrary();
    pcb().boardMode = PCBBoardMode::DoubleSided;
    addSource("holes-top", Side::Top, Layer::Drill).displayName = QStringLiteral("top.drl");
    addSource("holes-bottom", Side::Bottom, Layer::Drill).displayName =
        QStringLiteral("bottom.drl");
    makePage(Side::Unassigned, true);
    // A fatal failure inside show() only leaves that helper; this wrapper makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(show());
    page->refreshFromProject();
    ASSERT_EQ(page->side(), Side::Top);
    // Both processes have to exist while the page is on the Top, each holding only the file of its
    // own side.
    for (const auto& [side, file] :
         {std::pair(Side::Top, "holes-top"), std::pair(Side::Bottom, "holes-bottom")}) {
        const PCBLayerStrategyInfo* drill = process(side, Layer::Drill);
        ASSERT_NE(drill, nullptr) << static_cast<int>(side);
        EXPECT_EQ(drill->sourceIds, QStringList{QString::fromLatin1(file)});
    }
    auto* toTop = named<QPushButton>("drillSideTop");
    auto* toBottom = named<QPushButton>("drillSideBottom");
    ASSERT_TRUE(toTop && toBottom);
    // The switch labels join the side and the file's display name, not the source id.
    EXPECT_EQ(toTop->text(), "Top: top.drl");
    EXPECT_EQ(toBottom->text(), "Bottom: bottom.drl");
    EXPECT_TRUE(toTop->isChecked());

    QTest::mouseClick(toBottom, Qt::LeftButton);
    // The page may turn only after the click has returned, so the test runs the event loop until
    // the side changes.
    ASSERT_TRUE(testwait::pumpUntil("the Bottom's holes shown",
                                    [this] { return page->side() == Side::Bottom; }));
    // Looked up again, because turning the page may have replaced the buttons; the old pointer is
    // not used after the click.
    toBottom = named<QPushButton>("drillSideBottom");
    ASSERT_NE(toBottom, nullptr);
    EXPECT_TRUE(toBottom->isChecked());
    // The page shows one side's holes at a time, so there is a single card although the project
    // holds two drill processes.
    EXPECT_EQ(cards().size(), 1);
    // A later refresh keeps the side turned to.
    page->refreshFromProject();
    EXPECT_EQ(page->side(), Side::Bottom);

    // With the Bottom file gone the page goes back to the Top's holes,
    // without a switch.
    removeSource("holes-bottom");
    page->refreshFromProject();
    EXPECT_EQ(page->side(), Side::Top);
    EXPECT_EQ(named<QPushButton>("drillSideBottom"), nullptr);
}

TEST_F(PcbStrategyRefresh, AReadOnlyPartIsNeitherChangedNorMarked)
{
    standardLibrary();
    addSource("cu", Side::Top, Layer::Copper);
    addSource("silk", Side::Top, Layer::Silkscreen);
    addSource("mask", Side::Top, Layer::Soldermask);
    PCBLayerStrategyInfo& copper = addProcess(Side::Top, Layer::Copper, {"cu"});
    copper.toolId = "kept";
    copper.parameters.insert("copperToolIds", PCBJson::stringListToJson({"kept"}));
    // An outline process without a tool would get a default on an editable board with this
    // library. The silkscreen and mask layers and the pins below would likewise each lead to a new
    // process, so the refresh has several chances to write.
    addProcess(Side::Top, Layer::Outline, {});
    pins();
    // Set after the project is filled and before the copy is taken, so the comparison covers the
    // read-only state itself.
    pcb().bReadOnly = true;
    const SchemeInfoPCB before = pcb();

    makePage(Side::Top);
    // Showing the page is part of the check: neither the show nor the refresh after it may write
    // to the project.
    show();
    page->refreshFromProject();
    EXPECT_TRUE(pcb() == before);
    EXPECT_FALSE(markedChanged());
    // The cards show what is stored: the Copper card and the Dowel Pins
    // card's process does not exist, so only the Copper card between the
    // outline cards.
    EXPECT_EQ(cardTypes(), (QList<int>{0, static_cast<int>(Layer::Copper), 6}));
}

} // namespace
