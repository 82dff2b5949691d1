// Which side holds the board outline and how it moves, each side's state,
// and the layer file a side takes its outline from: what may be chosen,
// what is chosen, storing a choice and taking the pick filter off again.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"

#include <QUuid>

namespace {

using Side = PCBExecutionSide;
using Mode = PCBOutlineFallbackMode;
using Service = PCBOutlineSelectionService;

// Adds ready-made sources and outline states to the project fixture. The selection tables are
// reached through static calls and would carry entries from one test to the next, so they are
// reset before and after each one.
class PcbOutlineSource : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        PCBOutlineSelectionTables::reset();
    }
    void TearDown() override
    {
        PCBOutlineSelectionTables::reset();
        PcbProjectFixture::TearDown();
    }

    // A cleanly parsed source with one board layer of one line mesh in the
    // Top coordinate system.
    PCBSourceRecord& addSource(const QString& id, const QString& file, PCBLayerType type,
                               Side side = Side::Top)
    {
        // A single segment is enough, because these tests look at a source's record and references
        // and not at its shape.
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {{0, 0, 0}, {1, 0, 0}};
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        scene()->add("pcb", mesh);
        auto* layer = new Graphics();
        // Counting up gives each layer made here its own id, which is what ties a source record or
        // an object reference to its layer.
        layer->setId(nextId++);
        layer->setName(file);
        layer->setType(static_cast<GraphicsType>(2));
        layer->setMeshesUuidList({mesh->uuid});
        // The list is copied, extended and set again; appending to the copy alone would leave the
        // coordinate system without the new layer.
        QList<Graphics*> layers = top->getGraphics();
        layers.append(layer);
        top->setGraphics(layers);

        PCBSourceRecord record;
        record.sourceId = id;
        record.originalFileName = file;
        record.layerType = type;
        record.executionSide = side;
        // Any side other than Bottom is recorded as Top. Both side fields agree by default, and a
        // test that needs them to differ overwrites one afterwards.
        record.sourceSide = side == Side::Bottom ? PCBSourceSide::Bottom : PCBSourceSide::Top;
        // Ready, confirmed and placed: the defaults describe a usable source, so a test can spoil
        // one field and know that this field caused the refusal.
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        record.objectReference.graphicsId = layer->getId();
        record.objectReference.meshUuids = QStringList{QString::fromStdString(mesh->uuid)};
        pcb().sources.append(record);
        graphicsOf[id] = layer;
        // The stored record itself is returned, so a test can change a field in the same
        // statement. The tests do so before the next source is appended.
        return pcb().sources.last();
    }
    // Builds a reference with the given number of mesh ids. They are freshly generated and match
    // no mesh, which suits tests that count references; without a layer the graphics id is -1.
    static PCBObjectReference referenceTo(const Graphics* layer, int meshes = 1)
    {
        PCBObjectReference reference;
        reference.graphicsId = layer ? layer->getId() : -1;
        for (int k = 0; k < meshes; ++k)
            reference.meshUuids.append(QUuid::createUuid().toString(QUuid::WithoutBraces));
        return reference;
    }
    // Creates the side's state on first use, so a test can fill it in without checking whether it
    // exists.
    PCBOutlineFallbackState& stateOf(Side side)
    {
        return Service::ensureFallbackState(pcb(), side);
    }

    int nextId = 10;
    QMap<QString, Graphics*> graphicsOf;
};

} // namespace

// The single-sided modes ignore the stored side: SingleTop with Bottom stored still answers Top.
// An unknown mode answers Unassigned even with Top stored, and a double-sided board without a
// stored side falls back to Top.
TEST_F(PcbOutlineSource, SideRulesFollowTheBoardMode)
{
    struct Case
    {
        PCBBoardMode mode;
        Side stored;
        Side source;
        bool top;
        bool bottom;
    };
    const Case cases[] = {
        {PCBBoardMode::Unknown, Side::Top, Side::Unassigned, false, false},
        {PCBBoardMode::SingleTop, Side::Bottom, Side::Top, true, false},
        {PCBBoardMode::SingleBottom, Side::Top, Side::Bottom, false, true},
        {PCBBoardMode::DoubleSided, Side::Unassigned, Side::Top, true, true},
        {PCBBoardMode::DoubleSided, Side::Bottom, Side::Bottom, true, true},
    };
    for (const Case& c : cases) {
        pcb().boardMode = c.mode;
        pcb().outlineSourceSide = c.stored;
        // The mode's number names the failing row; the two double-sided rows share one number and
        // differ in the stored side.
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(Service::sourceSide(pcb()), c.source);
        EXPECT_EQ(Service::isConfigurableSide(c.mode, Side::Top), c.top);
        EXPECT_EQ(Service::isConfigurableSide(c.mode, Side::Bottom), c.bottom);
        EXPECT_FALSE(Service::isConfigurableSide(c.mode, Side::Unassigned));
    }
}

TEST_F(PcbOutlineSource, EnsureFallbackStateAppendsOnceWithFreshIds)
{
    // Looking up a state does not create it. That is left to ensureFallbackState.
    EXPECT_EQ(Service::fallbackState(pcb(), Side::Top), nullptr);
    PCBOutlineFallbackState& made = Service::ensureFallbackState(pcb(), Side::Top);
    // A UUID without braces is 36 characters: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(made.fallbackId.size(), 36);
    EXPECT_EQ(made.taskId.size(), 36);
    EXPECT_NE(made.fallbackId, made.taskId);
    EXPECT_EQ(made.side, Side::Top);
    EXPECT_EQ(made.executionSide, Side::Top);
    EXPECT_EQ(made.strIndependentLayerState, "Missing");
    EXPECT_FALSE(made.enabled);
    EXPECT_FALSE(made.machiningEnabled);
    EXPECT_EQ(made.contourMode, Mode::DoubleLine);
    EXPECT_TRUE(made.objectReferences.isEmpty());
    EXPECT_TRUE(made.toolId.isEmpty());
    // Copied before the list grows, because appending the Bottom state may move the entry that
    // made refers to.
    const QString id = made.fallbackId;

    EXPECT_EQ(Service::ensureFallbackState(pcb(), Side::Top).fallbackId, id);
    ASSERT_EQ(pcb().outlineFallbacks.size(), 1);
    EXPECT_NE(Service::ensureFallbackState(pcb(), Side::Bottom).fallbackId, id);
    EXPECT_EQ(pcb().outlineFallbacks.size(), 2);
}

TEST_F(PcbOutlineSource, SetSourceSideRefusesWhatCannotMove)
{
    pcb().boardMode = PCBBoardMode::SingleTop;
    // A board worked from the top alone has no Bottom to move the outline to.
    EXPECT_FALSE(Service::setSourceSide(scene(), project(), Side::Bottom));
    pcb().boardMode = PCBBoardMode::DoubleSided;
    EXPECT_FALSE(Service::setSourceSide(scene(), project(), Side::Unassigned));
    // The refusals come before anything is created, so a rejected move leaves no half-made state
    // behind.
    EXPECT_TRUE(pcb().outlineFallbacks.isEmpty());

    // Unassigned reads as Top but is written on the first move there.
    pcb().outlineSourceSide = Side::Unassigned;
    EXPECT_EQ(Service::sourceSide(pcb()), Side::Top);
    EXPECT_TRUE(Service::setSourceSide(scene(), project(), Side::Top));
    EXPECT_EQ(pcb().outlineSourceSide, Side::Top);
    // The second identical call returns false because the stored side is already Top; the result
    // tells whether something changed.
    EXPECT_FALSE(Service::setSourceSide(scene(), project(), Side::Top));
}

// A selection is complete here when it is enabled and has as many objects as its mode needs, one
// for a single line. Such a selection survives the move, and the machining flag follows the
// outline to the new side.
TEST_F(PcbOutlineSource, MovingTheSideKeepsACompleteSelectionAndHandsMachiningOver)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    pcb().outlineSourceSide = Side::Top;
    PCBOutlineFallbackState& topState = stateOf(Side::Top);
    topState.enabled = true;
    topState.contourMode = Mode::SingleLine;
    topState.machiningEnabled = true;
    topState.toolId = "top-tool";
    topState.objectReferences = {referenceTo(nullptr)};
    PCBOutlineFallbackState& bottomState = stateOf(Side::Bottom);
    bottomState.enabled = true;
    bottomState.contourMode = Mode::SingleLine;
    bottomState.strIndependentLayerState = "Manual";
    // The reference names no existing mesh, and the selection is still kept, so the move does not
    // ask for the mesh itself.
    bottomState.objectReferences = {referenceTo(nullptr)};

    ASSERT_TRUE(Service::setSourceSide(scene(), project(), Side::Bottom));
    // Both states are looked up again after the move, so the checks read what the project now
    // stores.
    const PCBOutlineFallbackState* top = Service::fallbackState(pcb(), Side::Top);
    const PCBOutlineFallbackState* bottom = Service::fallbackState(pcb(), Side::Bottom);
    EXPECT_EQ(pcb().outlineSourceSide, Side::Bottom);
    EXPECT_FALSE(top->machiningEnabled);
    EXPECT_TRUE(bottom->machiningEnabled);
    EXPECT_TRUE(bottom->enabled);
    EXPECT_EQ(bottom->strIndependentLayerState, "Manual");
    EXPECT_EQ(bottom->objectReferences.size(), 1);
    // Bottom had no tool of its own and takes over the one from Top.
    EXPECT_EQ(bottom->toolId, "top-tool");

    // Back: Top has its own tool, keeps it, and receives machining.
    Service::ensureFallbackState(pcb(), Side::Bottom).toolId = "bottom-tool";
    // With a tool on each side, the way back must hand over machining without overwriting the tool
    // Top already has.
    Service::ensureFallbackState(pcb(), Side::Top).toolId = "own-tool";
    ASSERT_TRUE(Service::setSourceSide(scene(), project(), Side::Top));
    EXPECT_EQ(Service::fallbackState(pcb(), Side::Top)->toolId, "own-tool");
    EXPECT_TRUE(Service::fallbackState(pcb(), Side::Top)->machiningEnabled);
    EXPECT_FALSE(Service::fallbackState(pcb(), Side::Bottom)->machiningEnabled);
}

TEST_F(PcbOutlineSource, MovingTheSideResetsAnIncompleteSelection)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    pcb().outlineSourceSide = Side::Top;
    stateOf(Side::Top).machiningEnabled = true;
    PCBOutlineFallbackState& bottomState = stateOf(Side::Bottom);
    bottomState.enabled = true;
    // A double line needs two objects and gets one below, so this selection is incomplete although
    // it is enabled.
    bottomState.contourMode = Mode::DoubleLine;
    bottomState.machiningEnabled = true;
    bottomState.strIndependentLayerState = "Manual";
    bottomState.objectReferences = {referenceTo(nullptr)};
    const QString key = bottomState.fallbackId;
    // An entry under the state's id, there to show that the reset also forgets detected meshes.
    PCBOutlineSelectionTables::autoDetectedMeshIds().insert(key, {"a", "b"});

    ASSERT_TRUE(Service::setSourceSide(scene(), project(), Side::Bottom));
    const PCBOutlineFallbackState* bottom = Service::fallbackState(pcb(), Side::Bottom);
    EXPECT_EQ(bottom->strIndependentLayerState, "Missing");
    EXPECT_FALSE(bottom->enabled);
    // An incomplete selection does not receive machining and loses the flag it had. Top gives it
    // up as well, so after this move neither side is machined.
    EXPECT_FALSE(bottom->machiningEnabled);
    EXPECT_TRUE(bottom->objectReferences.isEmpty());
    EXPECT_FALSE(PCBOutlineSelectionTables::autoDetectedMeshIds().contains(key));
    EXPECT_FALSE(Service::fallbackState(pcb(), Side::Top)->machiningEnabled);

    // With a machinable Outline layer the reset names it.
    addSource("outline", "board.gko", PCBLayerType::Outline);
    // Disabling Top makes its selection incomplete, so moving back takes the reset path again,
    // this time with an Outline source present.
    Service::ensureFallbackState(pcb(), Side::Top).enabled = false;
    ASSERT_TRUE(Service::setSourceSide(scene(), project(), Side::Top));
    EXPECT_EQ(Service::fallbackState(pcb(), Side::Top)->strIndependentLayerState,
              "MappedOutlineAvailable");
}

TEST_F(PcbOutlineSource, NoSourcesGiveNothingToChoose)
{
    EXPECT_TRUE(Service::selectableSourceIds(project(), Side::Top).isEmpty());
    // Null and not merely empty: isNull is false for an empty string literal.
    EXPECT_TRUE(Service::selectedSourceId(project(), Side::Top).isNull());
    EXPECT_FALSE(Service::hasMappedOutline(pcb()));
}

// The outline source is recorded for Top and is still offered for Bottom, where it displaces the
// copper source that belongs to that side.
TEST_F(PcbOutlineSource, AnOutlineLayerServesBothSidesAlone)
{
    addSource("copper-bottom", "board.gbl", PCBLayerType::Copper, Side::Bottom);
    addSource("outline", "board.gko", PCBLayerType::Outline);
    EXPECT_TRUE(Service::hasMappedOutline(pcb()));
    for (Side side : {Side::Top, Side::Bottom}) {
        EXPECT_EQ(Service::selectableSourceIds(project(), side), QStringList{"outline"});
        EXPECT_EQ(Service::selectedSourceId(project(), side), "outline");
    }
}

// The preferred source is added last, so taking the first in the list would fail. The .gtl suffix
// wins first, and copper comes next.
TEST_F(PcbOutlineSource, TheRulesPreferTheSideSuffixThenCopper)
{
    addSource("silk", "board.gto", PCBLayerType::Silkscreen);
    addSource("inner", "inner.gbr", PCBLayerType::Copper);
    addSource("gtl", "Board.gtl", PCBLayerType::Copper);
    EXPECT_EQ(Service::selectableSourceIds(project(), Side::Top),
              (QStringList{"silk", "inner", "gtl"}));
    EXPECT_EQ(Service::selectedSourceId(project(), Side::Top), "gtl");

    // Without a .gtl file the copper source wins over the silkscreen source that stands before it.
    pcb().sources.removeLast();
    EXPECT_EQ(Service::selectedSourceId(project(), Side::Top), "inner");
    // The display name stands in for a missing file name.
    pcb().sources[1].originalFileName.clear();
    pcb().sources[1].displayName = "INNER.GTL";
    // No longer copper, this source can win by its suffix alone. A real copper source without the
    // suffix is added after it and still loses, and the upper-case name shows that case does not
    // matter.
    pcb().sources[1].layerType = PCBLayerType::Soldermask;
    pcb().sources.append(pcb().sources[1]);
    pcb().sources.last().sourceId = "later-copper";
    pcb().sources.last().layerType = PCBLayerType::Copper;
    pcb().sources.last().displayName = "copper.gbr";
    EXPECT_EQ(Service::selectedSourceId(project(), Side::Top), "inner");
}

// The spoiled Top copper sources keep a .gtl name, so what rules them out is the one field changed
// on them and not their file name.
TEST_F(PcbOutlineSource, UnusableSourcesAreNeverSelectable)
{
    addSource("review", "a.gtl", PCBLayerType::Copper).strMappingState = "NeedsReview";
    addSource("conflict", "b.gtl", PCBLayerType::Copper).strMappingState = "Conflict";
    addSource("empty", "c.gtl", PCBLayerType::Copper).status = PCBParseStatus::Empty;
    addSource("error", "d.gtl", PCBLayerType::Copper).status = PCBParseStatus::Error;
    addSource("constructs", "e.gtl", PCBLayerType::Copper).unsupportedConstructs =
        QStringList{"G36"};
    addSource("relative", "f.gtl", PCBLayerType::Copper).usesRelativeCoordinates = true;
    addSource("drill", "g.drl", PCBLayerType::Drill);
    addSource("ignore", "h.txt", PCBLayerType::Ignore);
    addSource("bottom", "i.gbl", PCBLayerType::Copper, Side::Bottom);
    addSource("unknown-side", "j.gtl", PCBLayerType::Copper).sourceSide = PCBSourceSide::Unknown;
    // Without an object reference the source points at no layer or mesh, so there would be nothing
    // to take an outline from.
    PCBSourceRecord& unplaced = addSource("unplaced", "k.gtl", PCBLayerType::Copper);
    unplaced.objectReference = PCBObjectReference();
    addSource("unparsed", "l.gtl", PCBLayerType::Copper).status = PCBParseStatus::Unknown;
    // A source with status Unknown stays selectable, unlike one marked Empty or Error. It is the
    // single Top source left.
    EXPECT_EQ(Service::selectableSourceIds(project(), Side::Top), QStringList{"unparsed"});
    EXPECT_EQ(Service::selectableSourceIds(project(), Side::Bottom), QStringList{"bottom"});
}

TEST_F(PcbOutlineSource, StoringAChoice)
{
    addSource("silk", "board.gto", PCBLayerType::Silkscreen);
    addSource("gtl", "board.gtl", PCBLayerType::Copper);

    // The current choice again changes nothing but is remembered.
    PCBOutlineFallbackState& state = stateOf(Side::Top);
    state.enabled = true;
    state.machiningEnabled = true;
    state.strIndependentLayerState = "Manual";
    // The state refers to the layer of "gtl", which makes that source the current choice before
    // anything is stored.
    state.objectReferences = {referenceTo(graphicsOf["gtl"])};
    EXPECT_FALSE(Service::setSelectedSourceId(scene(), project(), Side::Top, "gtl"));
    EXPECT_TRUE(Service::fallbackState(pcb(), Side::Top)->enabled);
    EXPECT_EQ(Service::fallbackState(pcb(), Side::Top)->objectReferences.size(), 1);
    // Ids are compared with their case, so "GTL" is as unknown as "absent", and both are refused.
    EXPECT_FALSE(Service::setSelectedSourceId(scene(), project(), Side::Top, "GTL"));
    EXPECT_FALSE(Service::setSelectedSourceId(scene(), project(), Side::Top, "absent"));

    // A side without state gets one, left disabled with its side.
    EXPECT_EQ(Service::selectedSourceId(project(), Side::Bottom), QString());
    // By the rules Bottom would take "gbl", for its copper and its suffix. Choosing the silkscreen
    // file is therefore a real change and not a repeat of the default.
    addSource("gbl", "board.gbl", PCBLayerType::Copper, Side::Bottom);
    addSource("silk-bottom", "board.gbo", PCBLayerType::Silkscreen, Side::Bottom);
    ASSERT_TRUE(Service::setSelectedSourceId(scene(), project(), Side::Bottom, "silk-bottom"));
    const PCBOutlineFallbackState* bottom = Service::fallbackState(pcb(), Side::Bottom);
    ASSERT_NE(bottom, nullptr);
    EXPECT_FALSE(bottom->enabled);
    EXPECT_FALSE(bottom->machiningEnabled);
    EXPECT_EQ(bottom->executionSide, Side::Bottom);
    EXPECT_EQ(bottom->strIndependentLayerState, "Missing");
    // The stored choice outranks the rules for as long as its source exists.
    EXPECT_EQ(Service::selectedSourceId(project(), Side::Bottom), "silk-bottom");

    // A remembered source deleted later is ignored and the rules decide.
    pcb().sources.removeLast();
    EXPECT_EQ(Service::selectedSourceId(project(), Side::Bottom), "gbl");

    // A choice that moves resets the side and drops its detection entry.
    PCBOutlineSelectionTables::autoDetectedMeshIds().insert(state.fallbackId, {"x"});
    ASSERT_TRUE(Service::setSelectedSourceId(scene(), project(), Side::Top, "silk"));
    // Read again from the project to check the reset: the objects and both flags belonged to the
    // old file and must not be carried over to the new one.
    const PCBOutlineFallbackState* topState = Service::fallbackState(pcb(), Side::Top);
    EXPECT_FALSE(topState->enabled);
    EXPECT_FALSE(topState->machiningEnabled);
    EXPECT_TRUE(topState->objectReferences.isEmpty());
    EXPECT_FALSE(PCBOutlineSelectionTables::autoDetectedMeshIds().contains(topState->fallbackId));
    EXPECT_EQ(Service::selectedSourceId(project(), Side::Top), "silk");
}

TEST_F(PcbOutlineSource, RestoringTheFilterSkipsDeletedMeshesAndEmptiesTheTable)
{
    auto* kept = new Mesh(new Geometry(), nullptr, MeshType::Vector2D);
    auto* gone = new Mesh(new Geometry(), nullptr, MeshType::Vector2D);
    scene()->add("pcb", kept);
    scene()->add("pcb", gone);
    // The live flag is the opposite of the saved one, so the check afterwards can pass only if the
    // saved value was written back.
    kept->pickable = false;
    // A reference to the shared table, so the later emptiness check sees what the service did to
    // it.
    QMap<QString, bool>& saved = PCBOutlineSelectionTables::savedPickableFlags();
    saved.insert(QString::fromStdString(kept->uuid), true);
    saved.insert(QString::fromStdString(gone->uuid), false);
    // Something has to be selected beforehand, or the empty selection checked below would prove
    // nothing.
    facade.selectedMeshes({kept->uuid});
    // Retired while its flag is still in the table, so the restore meets a uuid without a mesh. It
    // must pass over that entry and still remove it.
    scene()->retire(gone);

    Service::restoreSelectionFilter(&pcbScene);
    EXPECT_TRUE(kept->pickable);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(facade.getSelectedMeshes().empty());
    // Without a scene the call must simply return; the table is already empty by then.
    Service::restoreSelectionFilter(nullptr);
}
