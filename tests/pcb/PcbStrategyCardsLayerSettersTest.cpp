// The strategy page's setters, through which its cards write into the
// project: the copper tool list by slot, other tools, parameters with the
// dowel-pin depth, drill group tools, and nothing at all on a read-only
// part.
#include "tests/pcb/PcbStrategyFixture.h"

#include "model/Paths.h"
#include "pcb/model/PCBJson.h"

namespace {

// Calls the strategy page's setters directly and reads the project back, with no card shown or
// clicked. SetUp writes the Top Copper, Soldermask and Drill processes, builds the page and only
// then attaches the two signal spies, so nothing emitted during construction is counted. The tests
// judge a call by the stored values, the spy counts and the project's changed mark.
class PcbStrategyCardsLayerSetters : public PcbStrategyFixture
{
protected:
    void SetUp() override
    {
        PcbStrategyFixture::SetUp();
        addSource("cu", Side::Top, Layer::Copper);
        addSource("mask", Side::Top, Layer::Soldermask);
        copperTools({});
        addProcess(Side::Top, Layer::Soldermask, {"mask"});
        addProcess(Side::Top, Layer::Drill, {});
        makePage(Side::Top);
        changed = std::make_unique<QSignalSpy>(page.get(), &PCBStrategyWidget::sigStrategyChanged);
        replaced =
            std::make_unique<QSignalSpy>(page.get(), &PCBStrategyWidget::sigCopperToolReplaced);
    }
    // The first call, from SetUp, appends the Copper process; later calls overwrite it in place
    // without going through the page. For an empty list value(0) gives an empty string, so toolId
    // is cleared along with the list.
    void copperTools(const QStringList& tools)
    {
        for (PCBLayerStrategyInfo& p : pcb().layerStrategies)
            if (p.layerType == Layer::Copper) {
                p.parameters.insert("copperToolIds", PCBJson::stringListToJson(tools));
                p.toolId = tools.value(0);
                return;
            }
        PCBLayerStrategyInfo& copper = addProcess(Side::Top, Layer::Copper, {"cu"});
        copper.parameters.insert("copperToolIds", PCBJson::stringListToJson(tools));
        copper.toolId = tools.value(0);
    }
    // Needs the Copper process from SetUp, since the lookup result is dereferenced unchecked.
    QStringList storedCopperTools() const
    {
        return PCBJson::stringListFromJson(
            process(Side::Top, Layer::Copper)->parameters.value("copperToolIds"));
    }
    std::unique_ptr<QSignalSpy> changed;
    std::unique_ptr<QSignalSpy> replaced;
};

TEST_F(PcbStrategyCardsLayerSetters, CopperToolsBySlot)
{
    // A slot is an index into the stored list. Clearing slot 1 of [a, b] leaves [a] with no empty
    // tail, while putting t into slot 1 of an empty list stores a blank before it, so t keeps its
    // index. toolId follows slot 0 and is therefore blank in that case.
    const struct
    {
        const char* name;
        QStringList before;
        const char* tool;
        int slot;
        QStringList after;
        const char* toolId;
        int strategySignals;
        int replacedSignals;
    } cases[] = {
        {"an empty second slot on [a, b]", {"a", "b"}, "", 1, {"a"}, "a", 1, 0},
        {"an empty second slot on [a]", {"a"}, "", 1, {"a"}, "a", 0, 0},
        {"a replaced first tool", {"a"}, "c", 0, {"c"}, "c", 0, 1},
        {"a tool for an empty slot", {"a"}, "t", 1, {"a", "t"}, "a", 1, 0},
        {"a second tool alone", {}, "t", 1, {"", "t"}, "", 1, 0},
        {"a first tool removed", {"a"}, "", 0, {}, "", 1, 0},
    };
    for (const auto& c : cases) {
        copperTools(c.before);
        // copperTools has just written to the project, so the mark and the counts restart here to
        // measure the setter alone.
        unmark();
        changed->clear();
        replaced->clear();
        page->setLayerTool(Layer::Copper, c.tool, c.slot);
        EXPECT_EQ(storedCopperTools(), c.after) << c.name;
        EXPECT_EQ(process(Side::Top, Layer::Copper)->toolId, c.toolId) << c.name;
        EXPECT_EQ(changed->count(), c.strategySignals) << c.name;
        EXPECT_EQ(replaced->count(), c.replacedSignals) << c.name;
        // Either signal goes with a changed mark: the replaced tool gives 0 + 1 > 0, while the
        // no-op on [a] gives 0 + 0 and must leave the project unmarked.
        EXPECT_EQ(markedChanged(), c.strategySignals + c.replacedSignals > 0) << c.name;
    }
}

TEST_F(PcbStrategyCardsLayerSetters, OtherToolsAndDrillGroupsAreWrittenWhereTheyDiffer)
{
    page->setLayerTool(Layer::Soldermask, "remover", 0);
    EXPECT_EQ(process(Side::Top, Layer::Soldermask)->toolId, "remover");
    page->setLayerTool(Layer::Soldermask, "remover", 0);
    EXPECT_EQ(changed->count(), 1);
    // No Silkscreen process on this side: nothing.
    page->setLayerTool(Layer::Silkscreen, "laser", 0);
    EXPECT_EQ(changed->count(), 1);

    pcb().drillGroups = {group("corn-1", Side::Top, "old", {hole(1.0, "h1")})};
    page->setDrillGroupTool("corn-1-id", "new");
    EXPECT_EQ(pcb().drillGroups.first().toolId, "new");
    page->setDrillGroupTool("corn-1-id", "new");
    page->setDrillGroupTool("missing", "new");
    // One signal came from the Soldermask tool and one from the drill group; the repeated value
    // and the unknown id add none.
    EXPECT_EQ(changed->count(), 2);
}

TEST_F(PcbStrategyCardsLayerSetters, ANewDowelPinDepthPutsThePinOperationsOutOfDate)
{
    PCBPointInfo pin;
    pin.geometryReference.meshUuids = QStringList{"pin-a"};
    pin.geometryReference.referenceState = PCBReferenceState::Valid;
    pcb().registrationPins.positions = {pin};
    auto* pinDrill = new Paths();
    // This path works on the pin's own mesh, the other on a mesh no pin refers to, and that
    // decides which of them loses its Success state.
    pinDrill->setSelectedMeshesUuid({"pin-a"});
    pinDrill->setPathState(PathState::Success);
    auto* other = new Paths();
    other->setSelectedMeshesUuid({"hole"});
    other->setPathState(PathState::Success);
    top->setPath({pinDrill, other});

    page->setLayerParameter(Layer::Drill, "registrationPinEndDepthMm", 8.0);
    EXPECT_EQ(pinDrill->getPathState(), PathState::None);
    EXPECT_EQ(other->getPathState(), PathState::Success);
    EXPECT_EQ(changed->count(), 1);

    // Success is put back by hand so that a second write of the same 8.0 would show if it reset
    // the path again.
    pinDrill->setPathState(PathState::Success);
    page->setLayerParameter(Layer::Drill, "registrationPinEndDepthMm", 8.0);
    EXPECT_EQ(pinDrill->getPathState(), PathState::Success);
    EXPECT_EQ(changed->count(), 1);
}

TEST_F(PcbStrategyCardsLayerSetters, OnAReadOnlyPartNoSetterWrites)
{
    copperTools({"a"});
    pcb().drillGroups = {group("corn-1", Side::Top, "old", {hole(1.0, "h1")})};
    pcb().bReadOnly = true;
    // Copied after the tool, the group and the read-only flag are set, so any difference found
    // later comes from the setters below.
    const SchemeInfoPCB before = pcb();
    unmark();
    page->setLayerEnabled(Layer::Copper, false);
    page->setLayerTool(Layer::Copper, "c", 0);
    page->setLayerTool(Layer::Outline, "c", 0);
    page->setLayerParameter(Layer::Copper, "endDepthMm", 0.1);
    page->setDrillGroupTool("corn-1-id", "new");
    EXPECT_TRUE(pcb() == before);
    EXPECT_FALSE(markedChanged());
    EXPECT_EQ(changed->count(), 0);
    EXPECT_EQ(replaced->count(), 0);
}

} // namespace
