// Each side's board-outline state kept in line with the layers, the pick
// filter, generated outline layers and the card's view; and the outline
// taken from the canvas selection with the side's mode, machining switch
// and tool.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"

#include <functional>
#include <vector>

namespace {

using Side = PCBExecutionSide;
using Mode = PCBOutlineFallbackMode;
using Service = PCBOutlineSelectionService;
using Points = std::vector<glm::vec3>;
using Layer = PCBSourceService::DerivedLayer;

// Builds a closed rectangle as separate segments: with kLines each pair of points is one edge, so
// four corners give eight points. rectangle(0, 0, 100, 80) yields (0,0)-(100,0), (100,0)-(100,80),
// (100,80)-(0,80) and (0,80)-(0,0), all at z = 0.
Points rectangle(float x0, float y0, float x1, float y1)
{
    const std::vector<glm::vec2> c = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Points out;
    for (std::size_t i = 0; i < c.size(); ++i) {
        out.emplace_back(c[i], 0.0f);
        // The modulo wraps the last corner back to the first. For i = 3 the end point is c[4 % 4]
        // = c[0]; without it the contour would stay open and the index would run past the end.
        out.emplace_back(c[(i + 1) % c.size()], 0.0f);
    }
    return out;
}

// Holds the helpers that put contour meshes, layers and source records into the project, plus
// short ways to read the service's state and tables. The tests call the service's static functions
// directly on that data.
class PcbOutlineState : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        // The tables are reached through static calls and so are shared by the whole process. They
        // are reset before and after each test, or a detection or saved pick flag from one test
        // would show up in the next.
        PCBOutlineSelectionTables::reset();
        // One-sided is the starting point; tests that need Bottom as well switch to DoubleSided
        // themselves.
        pcb().boardMode = PCBBoardMode::SingleTop;
    }
    void TearDown() override
    {
        // Representations are erased while the scene still exists, so this has to come before the
        // base class tears down.
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
        PCBOutlineSelectionTables::reset();
        PcbProjectFixture::TearDown();
    }

public:
    // The transition table's set-up steps reach these.
    using PcbProjectFixture::pcb;
    // Without a parent the mesh goes onto the scene under "pcb". With one it is only attached to
    // that parent, so the caller has to put the parent on the scene itself.
    Mesh* lines(const Points& points, Mesh* parent = nullptr)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = points;
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        if (parent)
            parent->add(mesh);
        else
            scene()->add("pcb", mesh);
        return mesh;
    }
    // A machinable source whose layer on its side holds the given meshes.
    PCBSourceRecord& source(const QString& id, PCBLayerType type, const QList<Mesh*>& meshes,
                            Side side = Side::Top)
    {
        auto* layer = new Graphics();
        layer->setId(nextId++);
        layer->setName(id);
        layer->setType(static_cast<GraphicsType>(2));
        std::vector<std::string> uuids;
        // The layer lists exactly the meshes passed in, not their children. Passing a group
        // therefore maps the group's uuid and leaves the lines below it unlisted.
        for (const Mesh* mesh : meshes)
            uuids.push_back(mesh->uuid);
        layer->setMeshesUuidList(uuids);
        Coordinates* home = side == Side::Bottom ? bottom() : top;
        // The list is a copy, so the appended layer counts only once setGraphics() hands it back.
        QList<Graphics*> layers = home->getGraphics();
        layers.append(layer);
        home->setGraphics(layers);
        PCBSourceRecord record;
        record.sourceId = id;
        record.originalFileName = id;
        record.layerType = type;
        // Any side other than Bottom is treated as Top, both here and in the choice of coordinate
        // system above, so layer and record agree.
        record.sourceSide = side == Side::Bottom ? PCBSourceSide::Bottom : PCBSourceSide::Top;
        record.executionSide = side;
        // Status and mapping are written straight into the record, as no file is parsed in these
        // tests.
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        // This id ties the record to its layer, and an accepted outline is later expected to carry
        // the same id in its reference.
        record.objectReference.graphicsId = layer->getId();
        pcb().sources.append(record);
        layerOf[id] = layer;
        // The reference points into the project's source list. A later source() call appends to
        // that list and may invalidate it, so it should not be kept across calls.
        return pcb().sources.last();
    }
    Coordinates* bottom()
    {
        // The Bottom system is made on first use, so one-sided tests keep a single system.
        // Inserting at index 1 relies on Top already being at index 0.
        if (project().lstCoordinate.size() < 2) {
            auto* system = new Coordinates();
            system->setId(1);
            system->setName("BOTTOM");
            project().lstCoordinate.insert(1, system);
        }
        return project().lstCoordinate[1];
    }
    // A generated outline mesh, named as the outline layers name theirs.
    QString derivedMesh(Layer layer)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = rectangle(0, 0, 1, 1);
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        // The prefix goes in front of the mesh's own uuid, which keeps it unique while marking its
        // layer. It is set before the mesh enters the scene, so the scene receives it under its
        // final uuid.
        mesh->uuid = PCBSourceService::derivedMeshPrefix(layer).toStdString() + mesh->uuid;
        scene()->addNoSave(mesh);
        return id(mesh);
    }
    // Gives a writable reference to the side's stored state, creating the state if there is none.
    // Tests finish writing through one side's reference before asking for the other, since adding
    // a state may move the first.
    PCBOutlineFallbackState& state(Side side) { return Service::ensureFallbackState(pcb(), side); }
    // Builds a reference by mesh uuid. With the default graphicsId of -1 it names no layer, so the
    // meshes alone identify the outline.
    static PCBObjectReference referenceTo(const QList<const Mesh*>& meshes, int graphicsId = -1)
    {
        PCBObjectReference reference;
        reference.graphicsId = graphicsId;
        for (const Mesh* mesh : meshes)
            reference.meshUuids.append(QString::fromStdString(mesh->uuid));
        return reference;
    }
    static QString id(const Mesh* mesh) { return QString::fromStdString(mesh->uuid); }
    // Reads the auto-detected mesh ids under the key the service derives for this side. A missing
    // entry gives an empty list, just like an empty entry, which is why recorded() exists beside
    // it.
    QStringList record(Side side)
    {
        return PCBOutlineSelectionTables::autoDetectedMeshIds().value(
            Service::selectionKey(Service::fallbackState(pcb(), side), side));
    }
    bool recorded(Side side)
    {
        return PCBOutlineSelectionTables::autoDetectedMeshIds().contains(
            Service::selectionKey(Service::fallbackState(pcb(), side), side));
    }
    // Makes these meshes the canvas selection, which the service later reads through pcbScene. A
    // new call replaces the earlier selection.
    void select(const QList<const Mesh*>& meshes)
    {
        std::vector<std::string> uuids;
        for (const Mesh* mesh : meshes)
            uuids.push_back(mesh->uuid);
        facade.selectedMeshes(uuids);
    }

    // Counts up so that layers made within one test have distinct ids.
    int nextId = 20;
    // Maps source id to layer so that tests can compare graphics ids. Using the same source id
    // again in one test replaces the entry.
    QMap<QString, Graphics*> layerOf;
};

} // namespace

// Runs a table of starting states through one synchronize() call and compares the resulting state
// with the row. The call is then repeated to show that the result is stable.
TEST_F(PcbOutlineState, SynchronisationTransitions)
{
    struct Case
    {
        // Shown by SCOPED_TRACE on a failure, to tell which row broke.
        const char* what;
        // Takes the fixture as an argument because the table's lambdas capture nothing; that is
        // also why the helpers they call are public.
        std::function<void(PcbOutlineState&)> setUp;
        Side side;
        // A null name means that no state may exist afterwards. The row's mode, enabled flag and
        // reference count are then not looked at.
        const char* name;
        Mode mode;
        bool enabled;
        // What the first synchronize() must report. Creating a state counts as a change, so even
        // the row without sources expects true.
        bool changed;
        int references;
    };
    // A closed rectangle on copper, with no outline layer. Detection picks single-line mode from
    // the one contour but does not adopt it: the state stays disabled with no references.
    const auto copperWithRectangle = [](PcbOutlineState& t) {
        t.source("copper", PCBLayerType::Copper, {t.lines(rectangle(0, 0, 100, 80))});
    };
    const Case cases[] = {
        {"no source: a fresh state", [](PcbOutlineState&) {}, Side::Top, "Missing",
         Mode::DoubleLine, false, true, 0},
        {"copper rectangle detected", copperWithRectangle, Side::Top, "AutoDetected",
         Mode::SingleLine, false, true, 0},
        {"Inferred single line reset",
         [](PcbOutlineState& t) {
             // An inferred single line is not kept when no source backs it. Though enabled with
             // one reference, the state falls back to the values of a fresh one: Missing, double
             // line, disabled and no references.
             Mesh* m = t.lines(rectangle(0, 0, 10, 10));
             PCBOutlineFallbackState& s = t.state(Side::Top);
             s.strIndependentLayerState = "Inferred";
             s.contourMode = Mode::SingleLine;
             s.enabled = true;
             s.objectReferences = {referenceTo({m})};
         },
         Side::Top, "Missing", Mode::DoubleLine, false, true, 0},
        {"Manual double line with one contour",
         [](PcbOutlineState& t) {
             // Double-line mode needs two contours and this reference holds one, so the manual
             // choice is dropped along with its enabled flag.
             Mesh* m = t.lines(rectangle(0, 0, 10, 10));
             PCBOutlineFallbackState& s = t.state(Side::Top);
             s.strIndependentLayerState = "Manual";
             s.contourMode = Mode::DoubleLine;
             s.enabled = true;
             s.machiningEnabled = true;
             s.objectReferences = {referenceTo({m})};
         },
         Side::Top, "Missing", Mode::DoubleLine, false, true, 0},
        {"Manual single line kept",
         [](PcbOutlineState& t) {
             // The same rectangle in single-line mode fits the required count of one, so the state
             // is left alone and no change is reported.
             Mesh* m = t.lines(rectangle(0, 0, 10, 10));
             PCBOutlineFallbackState& s = t.state(Side::Top);
             s.strIndependentLayerState = "Manual";
             s.contourMode = Mode::SingleLine;
             s.enabled = true;
             s.objectReferences = {referenceTo({m})};
         },
         Side::Top, "Manual", Mode::SingleLine, true, false, 1},
        {"mapped outline: the layer is the single line",
         [](PcbOutlineState& t) {
             // The state stays disabled with no references, because the mapped layer itself
             // supplies the contour and nothing has to be selected.
             t.source("outline", PCBLayerType::Outline, {t.lines(rectangle(0, 0, 100, 80))});
         },
         Side::Top, "MappedOutlineAvailable", Mode::SingleLine, false, true, 0},
        {"mapped outline, user cleared",
         [](PcbOutlineState& t) {
             t.source("outline", PCBLayerType::Outline, {t.lines(rectangle(0, 0, 100, 80))});
             // A cleared outline must not be brought back by a mapped layer. The state already
             // exists here, made by state() during set-up, so synchronize() has nothing to create
             // and reports no change.
             t.state(Side::Top).strIndependentLayerState = "UserCleared";
         },
         Side::Top, "UserCleared", Mode::DoubleLine, false, false, 0},
        {"Unknown board: no state",
         [](PcbOutlineState& t) { t.pcb().boardMode = PCBBoardMode::Unknown; }, Side::Top, nullptr,
         Mode::SingleLine, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sources, states, board mode and tables are reset between rows, but meshes and layers
        // from earlier rows stay in the scene and project. A row must therefore depend only on the
        // sources and references it sets up itself.
        pcb().sources.clear();
        pcb().outlineFallbacks.clear();
        pcb().boardMode = PCBBoardMode::SingleTop;
        PCBOutlineSelectionTables::reset();
        c.setUp(*this);
        // Starts at the opposite of the expected value, so the check passes only if synchronize()
        // really writes the flag, including when it has to write false.
        bool changed = !c.changed;
        const PCBOutlineViewState view = Service::synchronize(scene(), project(), c.side, &changed);
        EXPECT_EQ(changed, c.changed);
        const PCBOutlineFallbackState* s = Service::fallbackState(pcb(), c.side);
        if (!c.name) {
            EXPECT_EQ(s, nullptr);
            EXPECT_FALSE(view.configurable);
            EXPECT_FALSE(view.ready);
            EXPECT_TRUE(view.message.isEmpty());
            // There is no state to inspect, so the row ends before the pointer would be
            // dereferenced.
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->strIndependentLayerState, c.name);
        EXPECT_EQ(s->contourMode, c.mode);
        EXPECT_EQ(s->enabled, c.enabled);
        EXPECT_EQ(s->objectReferences.size(), c.references);
        // Nothing left to do: a second call changes nothing.
        Service::synchronize(scene(), project(), c.side, &changed);
        EXPECT_FALSE(changed);
    }
}

// Covers the two rules for boards with both sides: an unassigned source side becomes Top, even
// when Bottom is the side being synchronized, and machining on Top locks Bottom.
TEST_F(PcbOutlineState, ADoubleSidedBoardGetsItsSourceSideAndTheTopLock)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    pcb().outlineSourceSide = Side::Unassigned;
    bool changed = false;
    Service::synchronize(scene(), project(), Side::Bottom, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(pcb().outlineSourceSide, Side::Top);

    Mesh* m = lines(rectangle(0, 0, 10, 10));
    PCBOutlineFallbackState& topState = state(Side::Top);
    topState.enabled = true;
    topState.machiningEnabled = true;
    topState.contourMode = Mode::SingleLine;
    topState.strIndependentLayerState = "Manual";
    topState.objectReferences = {referenceTo({m})};
    // Both sides now claim machining. Synchronizing Bottom must settle this in Top's favour by
    // switching Bottom's flag off.
    state(Side::Bottom).machiningEnabled = true;
    Service::synchronize(scene(), project(), Side::Bottom, &changed);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(Service::fallbackState(pcb(), Side::Bottom)->machiningEnabled);
    EXPECT_TRUE(Service::isLockedByTop(pcb(), Side::Bottom));
    EXPECT_FALSE(Service::isLockedByTop(pcb(), Side::Top));

    // Moving the source side to Bottom does not lift the lock, because the lock follows Top's own
    // state. The view says so and clearing Bottom is refused.
    pcb().outlineSourceSide = Side::Bottom;
    const PCBOutlineViewState view = Service::viewState(scene(), project(), Side::Bottom);
    EXPECT_TRUE(view.lockedByTop);
    EXPECT_FALSE(view.machiningEnabled);
    EXPECT_EQ(view.message, "Outline machining is enabled on the Top strategy page. Disable it "
                            "there to configure machining on the Bottom side.");
    EXPECT_FALSE(Service::clearSelection(scene(), project(), Side::Bottom, false));

    // Top as seen while Bottom holds the outline: saved, not machined.
    const PCBOutlineViewState saved = Service::viewState(scene(), project(), Side::Top);
    // Top's outline is still valid, so it is ready, but the view reports no machining while the
    // source side is Bottom.
    EXPECT_TRUE(saved.ready);
    EXPECT_FALSE(saved.machiningEnabled);
    EXPECT_EQ(saved.message, "This outline is saved. Enable Use this outline to make it active.");
}

TEST_F(PcbOutlineState, AMappedSingleLineIsReadyAndTheFilterOnlyLifted)
{
    Mesh* outline = lines(rectangle(0, 0, 100, 80));
    source("outline", PCBLayerType::Outline, {outline});
    Mesh* other = lines(rectangle(5, 5, 6, 6));
    // Imitates a filter applied earlier: the mesh is unpickable now and its saved flag says it was
    // pickable. With a mapped single line nothing needs picking, so applying the filter must only
    // restore the flag and empty the table.
    PCBOutlineSelectionTables::savedPickableFlags().insert(id(other), true);
    other->pickable = false;
    // The changed pointer is optional; null is accepted.
    Service::synchronize(scene(), project(), Side::Top, nullptr);
    const PCBOutlineViewState view = Service::viewState(scene(), project(), Side::Top);
    EXPECT_TRUE(view.ready);
    EXPECT_FALSE(view.machiningEnabled);
    EXPECT_TRUE(view.mappedOutlineAvailable);
    EXPECT_EQ(view.message,
              "The mapped Outline layer is used directly as a single-line board contour.");
    Service::applySelectionFilter(project(), &pcbScene, Side::Top);
    EXPECT_TRUE(other->pickable);
    EXPECT_TRUE(PCBOutlineSelectionTables::savedPickableFlags().isEmpty());
}

TEST_F(PcbOutlineState, AMappedOutlineOfTwoNestedLinesOffersThem)
{
    Mesh* outer = lines(rectangle(0, 0, 100, 80));
    Mesh* inner = lines(rectangle(1, 1, 99, 79));
    // The inner line is listed first on purpose. The recorded pair must still come out outer
    // first, so the order follows the nesting and not the layer's list.
    source("outline", PCBLayerType::Outline, {inner, outer});
    Service::synchronize(scene(), project(), Side::Top, nullptr);
    EXPECT_EQ(Service::fallbackState(pcb(), Side::Top)->contourMode, Mode::DoubleLine);
    EXPECT_EQ(record(Side::Top), (QStringList{id(outer), id(inner)}));
    const PCBOutlineViewState view = Service::viewState(scene(), project(), Side::Top);
    // Two nested contours are only offered as candidates. The outline is not ready until the user
    // confirms them and a centerline can be made.
    EXPECT_FALSE(view.ready);
    EXPECT_EQ(view.candidateMeshIds, (QStringList{id(outer), id(inner)}));
    EXPECT_EQ(view.message, "Select exactly two nested closed contours, then use the current "
                            "selection to create their centerline.");
}

// Applies the filter twice and then restores it. A second pass that saved the flags again would
// store the filtered false as the group's original value, and restoring would leave the group
// unpickable.
TEST_F(PcbOutlineState, ThePickFilterNeverStacks)
{
    Mesh* chosen = lines(rectangle(0, 0, 100, 80));
    Mesh* group = new Mesh("silk", nullptr, MeshType::Model);
    scene()->add("pcb", group);
    Mesh* silk = lines(rectangle(1, 1, 2, 2), group);
    // Unpickable before any filter runs, so restoring has to bring back the earlier value and not
    // simply make everything pickable.
    silk->pickable = false;
    source("board.gtl", PCBLayerType::Copper, {chosen});
    source("silk.gto", PCBLayerType::Silkscreen, {group});
    // Belongs to no source, so the filter must leave it alone.
    Mesh* unrelated = lines(rectangle(3, 3, 4, 4));

    Service::applySelectionFilter(project(), &pcbScene, Side::Top);
    EXPECT_TRUE(chosen->pickable);
    EXPECT_FALSE(group->pickable);
    EXPECT_TRUE(unrelated->pickable);
    Service::applySelectionFilter(project(), &pcbScene, Side::Top);
    const QMap<QString, bool>& saved = PCBOutlineSelectionTables::savedPickableFlags();
    EXPECT_EQ(saved.value(id(group)), true);
    EXPECT_EQ(saved.value(id(silk)), false);
    Service::restoreSelectionFilter(&pcbScene);
    EXPECT_TRUE(group->pickable);
    EXPECT_FALSE(silk->pickable);
    EXPECT_TRUE(chosen->pickable);
}

TEST_F(PcbOutlineState, GeneratedLayersAreTrackedAndADeletedOneClearsTheOutline)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    pcb().outlineSourceSide = Side::Top;
    // Creates the Bottom coordinate system before a Bottom outline layer is registered.
    bottom();
    Mesh* m = lines(rectangle(0, 0, 10, 10));
    PCBOutlineFallbackState& s = state(Side::Top);
    s.enabled = true;
    s.machiningEnabled = true;
    s.contourMode = Mode::SingleLine;
    s.strIndependentLayerState = "Manual";
    s.objectReferences = {referenceTo({m})};

    // Registering a layer updates the state by itself, with no synchronize() call in between:
    // Manual becomes ManualGeneratedTop, and adding the Bottom layer makes it ManualGeneratedBoth.
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::TopOutline,
                                           {derivedMesh(Layer::TopOutline)});
    EXPECT_EQ(Service::fallbackState(pcb(), Side::Top)->strIndependentLayerState,
              "ManualGeneratedTop");
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::BottomOutline,
                                           {derivedMesh(Layer::BottomOutline)});
    EXPECT_EQ(Service::fallbackState(pcb(), Side::Top)->strIndependentLayerState,
              "ManualGeneratedBoth");
    EXPECT_FALSE(Service::generatedLayerMissing(project()));
    EXPECT_FALSE(Service::synchronizeDeletedLayer(scene(), project()));

    // Losing one of the two generated layers is enough: the Top layer is still there, yet the
    // whole outline is cleared.
    deleteLayer(PCBSourceService::derivedLayer(project(), Layer::BottomOutline));
    EXPECT_TRUE(Service::generatedLayerMissing(project()));
    EXPECT_TRUE(Service::synchronizeDeletedLayer(scene(), project()));
    const PCBOutlineFallbackState* cleared = Service::fallbackState(pcb(), Side::Top);
    EXPECT_EQ(cleared->strIndependentLayerState, "Missing");
    EXPECT_FALSE(cleared->enabled);
    EXPECT_TRUE(cleared->objectReferences.isEmpty());
}

TEST_F(PcbOutlineState, ClearingADisabledStateLeavesASingleLineUserCleared)
{
    PCBOutlineFallbackState& s = state(Side::Top);
    s.contourMode = Mode::Disabled;
    s.enabled = true;
    // Plants a detection, which clearing must remove together with the selection.
    PCBOutlineSelectionTables::autoDetectedMeshIds().insert(s.fallbackId, {"x"});
    ASSERT_TRUE(Service::clearSelection(scene(), project(), Side::Top, false));
    const PCBOutlineFallbackState* cleared = Service::fallbackState(pcb(), Side::Top);
    EXPECT_EQ(cleared->strIndependentLayerState, "UserCleared");
    EXPECT_EQ(cleared->contourMode, Mode::SingleLine);
    EXPECT_FALSE(cleared->enabled);
    EXPECT_FALSE(recorded(Side::Top));
    EXPECT_EQ(Service::viewState(scene(), project(), Side::Top).message,
              "No board outline is selected. Select contour objects in the canvas, then use "
              "the current selection.");
}

// --- the outline from the canvas selection ---

using PcbOutlineManual = PcbOutlineState;

TEST_F(PcbOutlineManual, ASingleLineIsAcceptedAndRemembered)
{
    Mesh* board = lines(rectangle(0, 0, 100, 80));
    source("board.gtl", PCBLayerType::Copper, {board});
    // The key is taken before the outline is accepted and used again at the end, so it must stay
    // the same while the state's name, mode and references change.
    const QString key = Service::selectionKey(&state(Side::Top), Side::Top);
    PCBOutlineSelectionTables::autoDetectedMeshIds().insert(key, {"x"});
    select({board});
    EXPECT_EQ(Service::currentSelectionCount(project(), &pcbScene, Side::Top), 1);
    ASSERT_TRUE(Service::setMode(scene(), project(), Side::Top, Mode::SingleLine));
    // Starts non-empty to show that success clears an old message.
    QString error = "stale";
    ASSERT_TRUE(Service::useCurrentSelection(project(), &pcbScene, Side::Top, &error))
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const PCBOutlineFallbackState* s = Service::fallbackState(pcb(), Side::Top);
    // Resolving the accepted outline generates its Top outline layer.
    EXPECT_EQ(s->strIndependentLayerState, "ManualGeneratedTop");
    EXPECT_TRUE(s->enabled);
    EXPECT_TRUE(s->machiningEnabled);
    EXPECT_EQ(s->contourMode, Mode::SingleLine);
    ASSERT_EQ(s->objectReferences.size(), 1);
    EXPECT_EQ(s->objectReferences[0].meshUuids, QStringList{id(board)});
    EXPECT_EQ(s->objectReferences[0].graphicsId, layerOf["board.gtl"]->getId());
    EXPECT_FALSE(recorded(Side::Top));
    EXPECT_EQ(PCBOutlineSelectionTables::rememberedSourceIds().value(key), "board.gtl");
}

TEST_F(PcbOutlineManual, ASelectedAncestorGivesTheLayerMesh)
{
    Mesh* group = new Mesh("board", nullptr, MeshType::Model);
    scene()->add("pcb", group);
    Mesh* board = lines(rectangle(0, 0, 100, 80), group);
    source("board.gtl", PCBLayerType::Copper, {board});
    // Only the group is selected, while the layer lists the line below it. The selection has to be
    // resolved down to the layer's mesh, and the stored reference names the line and not the
    // group.
    select({group});
    EXPECT_EQ(Service::currentSelectionCount(project(), &pcbScene, Side::Top), 1);
    Service::setMode(scene(), project(), Side::Top, Mode::SingleLine);
    QString error;
    ASSERT_TRUE(Service::useCurrentSelection(project(), &pcbScene, Side::Top, &error))
        << error.toStdString();
    EXPECT_EQ(Service::fallbackState(pcb(), Side::Top)->objectReferences[0].meshUuids,
              QStringList{id(board)});
}

TEST_F(PcbOutlineManual, RefusalsLeaveTheStateAsItWas)
{
    Mesh* a = lines(rectangle(0, 0, 100, 80));
    // Lies wholly to the right of the first rectangle (x from 120 against an edge at 100), so the
    // two are closed contours but neither contains the other.
    Mesh* b = lines(rectangle(120, 0, 130, 10));
    source("board.gtl", PCBLayerType::Copper, {a, b});
    Mesh* foreign = lines(rectangle(0, 0, 50, 50));
    source("other.gto", PCBLayerType::Silkscreen, {foreign});
    QString error;

    // Single line with two contours.
    Service::setMode(scene(), project(), Side::Top, Mode::SingleLine);
    select({a, b});
    EXPECT_FALSE(Service::useCurrentSelection(project(), &pcbScene, Side::Top, &error));
    EXPECT_EQ(error, "Select exactly one closed PCB contour in the canvas first.");
    // Another source's geometry counts for nothing.
    select({foreign});
    EXPECT_EQ(Service::currentSelectionCount(project(), &pcbScene, Side::Top), 0);
    EXPECT_FALSE(Service::useCurrentSelection(project(), &pcbScene, Side::Top, &error));
    EXPECT_EQ(error, "Select exactly one closed PCB contour in the canvas first.");
    // Double line with one contour.
    Service::setMode(scene(), project(), Side::Top, Mode::DoubleLine);
    select({a});
    EXPECT_FALSE(Service::useCurrentSelection(project(), &pcbScene, Side::Top, &error));
    EXPECT_EQ(error, "Select exactly two closed PCB contours in the canvas first.");
    // Two contours that do not nest: the centreline's own sentence.
    const PCBOutlineFallbackState before = *Service::fallbackState(pcb(), Side::Top);
    select({a, b});
    EXPECT_FALSE(Service::useCurrentSelection(project(), &pcbScene, Side::Top, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(*Service::fallbackState(pcb(), Side::Top), before);
    // The error pointer may be null even when the selection is refused.
    EXPECT_FALSE(Service::useCurrentSelection(project(), &pcbScene, Side::Top, nullptr));
}

TEST_F(PcbOutlineManual, AMappedOutlineLayerRefusesAManualSingleLine)
{
    Mesh* board = lines(rectangle(0, 0, 100, 80));
    source("outline", PCBLayerType::Outline, {board});
    // The selected contour would do as a single line, but the mapped layer already provides it, so
    // manual selection is refused whatever is selected.
    state(Side::Top).contourMode = Mode::SingleLine;
    select({board});
    QString error;
    EXPECT_FALSE(Service::useCurrentSelection(project(), &pcbScene, Side::Top, &error));
    EXPECT_EQ(error, "Manual board-outline selection is not used on this page.");
}

// Bottom is the source side and already machining, yet Top's enabled machining blocks selection,
// mode and tool changes there. Switching Bottom's machining off stays possible, as that moves
// towards what the lock demands; switching it on does not.
TEST_F(PcbOutlineManual, TheTopLockRefusesBottomButLetsMachiningOff)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    pcb().outlineSourceSide = Side::Bottom;
    Mesh* board = lines(rectangle(0, 0, 100, 80));
    source("board.gbl", PCBLayerType::Copper, {board}, Side::Bottom);
    PCBOutlineFallbackState& topState = state(Side::Top);
    topState.enabled = true;
    topState.machiningEnabled = true;
    topState.contourMode = Mode::SingleLine;
    PCBOutlineFallbackState& bottomState = state(Side::Bottom);
    bottomState.enabled = true;
    bottomState.machiningEnabled = true;
    bottomState.contourMode = Mode::SingleLine;
    select({board});
    QString error;
    EXPECT_FALSE(Service::useCurrentSelection(project(), &pcbScene, Side::Bottom, &error));
    EXPECT_EQ(error, "Manual board-outline selection is not used on this page.");
    EXPECT_FALSE(Service::setMode(scene(), project(), Side::Bottom, Mode::DoubleLine));
    EXPECT_FALSE(Service::setTool(project(), Side::Bottom, "tool"));
    EXPECT_TRUE(Service::setMachiningEnabled(project(), Side::Bottom, false));
    EXPECT_FALSE(Service::setMachiningEnabled(project(), Side::Bottom, true));
}

TEST_F(PcbOutlineManual, ModesMachiningAndTools)
{
    Mesh* outer = lines(rectangle(0, 0, 100, 80));
    Mesh* inner = lines(rectangle(1, 1, 99, 79));
    source("board.gtl", PCBLayerType::Copper, {outer, inner});
    PCBOutlineFallbackState& s = state(Side::Top);
    s.contourMode = Mode::SingleLine;
    s.enabled = true;
    s.objectReferences = {referenceTo({outer})};
    // setMode() returns false when the mode is already set, and also for Disabled, which cannot be
    // chosen this way.
    EXPECT_FALSE(Service::setMode(scene(), project(), Side::Top, Mode::SingleLine));
    EXPECT_FALSE(Service::setMode(scene(), project(), Side::Top, Mode::Disabled));

    // One contour in double-line mode: cleared, the nested pair offered.
    ASSERT_TRUE(Service::setMode(scene(), project(), Side::Top, Mode::DoubleLine));
    // The state is looked up again after each mode change instead of being read through the
    // earlier reference.
    const PCBOutlineFallbackState* d = Service::fallbackState(pcb(), Side::Top);
    EXPECT_EQ(d->strIndependentLayerState, "UserCleared");
    EXPECT_FALSE(d->enabled);
    EXPECT_EQ(record(Side::Top), (QStringList{id(outer), id(inner)}));

    // Back to a single line the one contour matches and is machined.
    ASSERT_TRUE(Service::setMode(scene(), project(), Side::Top, Mode::SingleLine));
    // The contour's reference survived the switch to double line, so returning to single line
    // restores the outline without a new selection. Machining comes on too, although the set-up
    // never enabled it.
    EXPECT_EQ(Service::fallbackState(pcb(), Side::Top)->strIndependentLayerState, "Manual");
    EXPECT_TRUE(Service::fallbackState(pcb(), Side::Top)->machiningEnabled);
    EXPECT_TRUE(Service::setTool(project(), Side::Top, "end-mill"));
    // Setting the same tool again reports false, since nothing changed.
    EXPECT_FALSE(Service::setTool(project(), Side::Top, "end-mill"));
}

TEST_F(PcbOutlineManual, AcceptingOnTopSwitchesBottomMachiningOff)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    pcb().outlineSourceSide = Side::Top;
    Mesh* board = lines(rectangle(0, 0, 100, 80));
    source("board.gtl", PCBLayerType::Copper, {board});
    // Only one side may machine the outline, so accepting it on Top has to reach over and switch
    // this flag off.
    state(Side::Bottom).machiningEnabled = true;
    state(Side::Top).contourMode = Mode::SingleLine;
    select({board});
    QString error;
    ASSERT_TRUE(Service::useCurrentSelection(project(), &pcbScene, Side::Top, &error))
        << error.toStdString();
    EXPECT_FALSE(Service::fallbackState(pcb(), Side::Bottom)->machiningEnabled);
}
