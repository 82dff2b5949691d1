// The PCB toolpath generation over layers arranged in a headless
// application's scene and cutters arranged in code: the checks, the copper
// pockets and their tools, the builders' operations named by machining
// step, the coordinates made active, the commit, and a run that fails
// giving back the coordinates' former operations and their toolpaths.

#include "tests/pcb/PcbPinGizmo.h"
#include "tests/pcb/PcbProjectFixture.h"

#include "model/Coordinates.h"
#include "model/LaserVectorPath.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/toolpath/PCBMachiningStepNames.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/MeshType.h"
#include "scene/SceneLayerNames.h"
#include "tests/recommend/strategies/StrategyLibrary.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"

#include <QImage>
#include <QStackedWidget>

#include <QJsonArray>

#include <memory>
#include <vector>

namespace {

using Side = PCBExecutionSide;
using Layer = PCBLayerType;

// Gives a rectangle as separate line segments, two points for each edge, so four corners become
// eight points. The modulo closes the shape: for box(10, 10, 12, 12) the last pair runs from (10,
// 12) back to (10, 10).
std::vector<glm::vec3> box(float x0, float y0, float x1, float y1)
{
    const std::vector<glm::vec2> c{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < c.size(); ++i) {
        out.emplace_back(c[i], 0.0f);
        out.emplace_back(c[(i + 1) % c.size()], 0.0f);
    }
    return out;
}

// Builds a cutter with cutting data for one material. A drill or tip diameter of 0 means that the
// value is not set, so the tool keeps what the helper gave it.
Tool libraryCutter(const QString& id, int type, double diameter, double drill = 0.0,
                   double tip = 0.0)
{
    Tool tool = strategytest::cutter(id, type, diameter, 3.175,
                                     {strategytest::cuttingData(id + "-alu", "alu", 600)});
    if (drill > 0.0)
        tool.setDrillDiameter(drill);
    if (tip > 0.0)
        tool.setTipDiameter(tip);
    return tool;
}

QStringList toolIds(const Paths& path)
{
    QStringList ids;
    for (const Tool* tool : path.getTools())
        ids.append(tool->getId());
    return ids;
}

// Arranges a two-sided board with an outline and a small cutter library, then lets each test add
// layers with source() and machining processes with process() before it runs the generation. Top
// is the active side at the start, and tests that begin on Bottom switch themselves.
class PcbGeneration : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        // These tables belong to no object and would carry over from one test to the next, so they
        // are emptied here and again in TearDown.
        PCBOutlineSelectionTables::reset();
        ProjectInfo& p = project();
        // The base fixture's Top coordinate leaves the list before it is deleted, so the project
        // does not hold a dangling pointer. Both sides then come from the service, with Top at
        // index 0 and Bottom at index 1, the positions later tests rely on.
        p.lstCoordinate.remove(0);
        delete top;
        top = PCBSourceService::ensureMachiningCoordinate(p, Side::Top, &pcbScene);
        bottom = PCBSourceService::ensureMachiningCoordinate(p, Side::Bottom, &pcbScene);
        ASSERT_TRUE(top && bottom);
        ASSERT_TRUE(PCBSourceService::activateExecutionSide(projectRecord(), Side::Top, &pcbScene));
        // The job export's preview picture, answered at once.
        app.onOffscreenRequest = [this] { app.takeOffscreenRequest().done(QImage()); };
        pcb().boardMode = PCBBoardMode::DoubleSided;
        // The Bottom layers count as mirrored already: the run's placement
        // leaves them as they are.
        pcb().bottomFace.manualMirrorApplied = true;
        // The drill and the engraver share a diameter of 3.0, wider than the flat ends, but have a
        // drill diameter of 0.3 and a tip of 0.7. An order taken from the plain diameter would
        // therefore show at once.
        library.official(
            {strategytest::group("g-corn", "Corn Bits", "",
                                 {libraryCutter("f02", 1, 0.2), libraryCutter("f10", 1, 1.0),
                                  libraryCutter("f05", 1, 0.5), libraryCutter("drill", 5, 3.0, 0.3),
                                  libraryCutter("engraver", 3, 3.0, 0.0, 0.7)})});
        // The outline is the first source of every test, which lets a test take it away with
        // removeFirst. Its mesh id is kept for comparison with what a pocket selects.
        outline = source("outline", Layer::Outline, Side::Top, box(0, 0, 50, 40));
    }
    void TearDown() override
    {
        // Must come before the base TearDown, while the scene that holds the representations is
        // still there.
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
        PCBOutlineSelectionTables::reset();
        PcbProjectFixture::TearDown();
    }

    // What a project that is saved and opened again lacks: the hidden
    // meshes and the tables that knew them.
    void forgetHiddenMeshes()
    {
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
        PCBOutlineSelectionTables::reset();
        // A copy of the list, not a reference: remove() takes meshes out of the scene while the
        // loop runs, and walking the layer itself would break the iteration.
        const std::vector<Mesh*> hidden = scene()->layers[scene_layer::kNoSave];
        for (Mesh* mesh : hidden) {
            scene()->remove(mesh);
            delete mesh;
        }
    }

    // A layer of one line mesh in the side's coordinate, and its source;
    // by default a small square inside the outline as that side sees it
    // (the Bottom's mirrored about the stock's middle).
    QString source(const QString& id, Layer type, Side side, std::vector<glm::vec3> points = {})
    {
        // The Bottom square is the Top one mirrored about x = 50: 100 - 12 = 88 and 100 - 10 = 90,
        // with y unchanged.
        if (points.empty())
            points = side == Side::Bottom ? box(88, 10, 90, 12) : box(10, 10, 12, 12);
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = points;
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        // Placed as the placement leaves layers: below the side's axis.
        Coordinates* system = side == Side::Bottom ? bottom : top;
        scene()->getCoordinateById(system->getUuid())->add(mesh);
        auto* graphics = new Graphics();
        graphics->setId(nextId++);
        graphics->setName(id);
        graphics->setType(static_cast<GraphicsType>(2));
        // The record reaches the mesh in two steps: its graphicsId names this Graphics, and the
        // list here names the mesh. All three must agree, or the layer has no geometry to offer.
        graphics->setMeshesUuidList({mesh->uuid});
        system->setGraphics(system->getGraphics() << graphics);
        PCBSourceRecord record;
        record.sourceId = id;
        record.layerType = type;
        record.sourceSide = side == Side::Bottom ? PCBSourceSide::Bottom : PCBSourceSide::Top;
        // The execution side is stored beside the source side because a process looks for layers
        // on the side it machines; a layer recorded for Top does not serve a Bottom process.
        record.executionSide = side;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        record.objectReference.graphicsId = graphics->getId();
        pcb().sources.append(record);
        // The result is the mesh's id, not the source id the caller passed in. Processes refer to
        // the source id, while the operations made from them list mesh ids.
        return QString::fromStdString(mesh->uuid);
    }
    // Adds an enabled process and returns the stored entry, so that a test can go on changing it.
    // Use the reference only until the next call, since another append may move the entries.
    PCBLayerStrategyInfo& process(Layer type, Side side, const QStringList& sources,
                                  const QStringList& tools = {})
    {
        PCBLayerStrategyInfo info;
        info.strategyId = QStringLiteral("p%1").arg(pcb().layerStrategies.size());
        info.layerType = type;
        info.executionSide = side;
        info.machiningEnabled = true;
        info.sourceIds = sources;
        // Without tools the key stays absent, and the process depends on its single toolId, which
        // the caller then sets on the result.
        if (!tools.isEmpty())
            info.parameters["copperToolIds"] = QJsonArray::fromStringList(tools);
        pcb().layerStrategies.append(info);
        return pcb().layerStrategies.last();
    }
    // An operation of the coordinate with a toolpath mesh of its own.
    Paths* former(Coordinates* system, const char* id)
    {
        auto* path = new Pocket2DPath();
        path->setId(id);
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = box(1, 1, 2, 2);
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Toolpath);
        scene()->add("toolpath", mesh);
        // Ties the mesh to the operation, which is how the generation finds the toolpath to hide,
        // show again or delete with it. The operation goes into the coordinate like one from an
        // earlier run.
        path->setMapGcodeMeshesUuid({{0, {mesh->uuid}}});
        system->setPath(system->getPath() << path);
        return path;
    }
    // Needs an operation with at least one toolpath mesh, as former() makes it; on an empty map
    // the first entry would not exist.
    static std::string meshOf(const Paths* path)
    {
        return path->getMapGcodeMeshesUuid().begin()->second.front();
    }
    // False for a hidden mesh and for one that is gone. Tests that must tell the two apart ask the
    // scene for the mesh as well.
    bool shown(const std::string& id)
    {
        const Mesh* mesh = scene()->getMeshById(id);
        return mesh && mesh->visibility();
    }

    // Deletes the operations of a run at the end of the scope, also when an ASSERT leaves the test
    // early. It is meant for runs that are not committed, because committed operations are stored
    // in the coordinates.
    struct Owned
    {
        QList<Paths*> paths;
        ~Owned() { qDeleteAll(paths); }
    };

    EngineHeightsGuard heights;
    strategytest::ArrangedLibrary library;
    // One object serves the whole test, so the operations that prepare() holds aside and the
    // origins noted by createPaths() last from one call to the next.
    PCBToolpathGeneration generation;
    Coordinates* bottom = nullptr;
    QString outline;
    // Counts up with each source, so no two layers made here share a graphics id.
    int nextId = 60;
};

} // namespace

TEST_F(PcbGeneration, NothingEnabledFailsEveryCheck)
{
    source("tc", Layer::Copper, Side::Top);
    // The process is complete apart from being switched off, so the refusal comes from that flag
    // and not from a missing tool or layer.
    process(Layer::Copper, Side::Top, {"tc"}, {"f10"}).machiningEnabled = false;
    const QString text = "Enable at least one PCB machining process.";
    QString error;
    // Both start with real values to show that the check sets them back when no single process is
    // to blame.
    Side side = Side::Top;
    Layer layer = Layer::Copper;
    EXPECT_FALSE(generation.canGenerate(scene(), &error, &side, &layer));
    EXPECT_EQ(error, text);
    EXPECT_EQ(side, Side::Unassigned);
    EXPECT_EQ(layer, Layer::Unknown);
    // Cleared before each call, so that a message left by the previous one cannot pass for the
    // next one's.
    error.clear();
    EXPECT_FALSE(generation.canGenerateConfiguration(scene(), &error));
    EXPECT_EQ(error, text);
    error.clear();
    EXPECT_TRUE(generation.createPaths(scene(), &error).isEmpty());
    EXPECT_EQ(error, text);
}

TEST_F(PcbGeneration, CopperToolsFollowTheirRulesAndComeWidestFirst)
{
    const QString copper = source("tc", Layer::Copper, Side::Top);
    PCBLayerStrategyInfo& copperProcess = process(Layer::Copper, Side::Top, {"tc"});
    struct Case
    {
        // A default QJsonValue is JSON null, not undefined, so those rows store a null under the
        // key. It counts like an empty list, and the process falls back on toolId.
        QJsonValue ids;
        QString toolId;
        QStringList expected; // empty: the check fails with `text`
        QString text;
    };
    const QString select = "Select a machining tool for the Top copper layer.";
    const QString gone = "A selected Top copper tool is no longer available.";
    // A blank first id fails even when toolId is set, while a blank or a number further back is
    // passed over: f02, blank, 7 and f10 leave f10 and f02. An id the library lacks fails the
    // whole process instead of being dropped.
    const Case cases[] = {
        {QJsonValue(), "f05", {"f05"}, ""},
        {QJsonArray(), "f05", {"f05"}, ""},
        {QJsonArray{"f02", "f10", "f05"}, "", {"f10", "f05", "f02"}, ""},
        {QJsonArray{" ", "f10"}, "f05", {}, select},
        {QJsonArray{"f02", " ", 7, "f10"}, "", {"f10", "f02"}, ""},
        {QJsonValue(), "", {}, select},
        {QJsonArray{"f10", "missing"}, "", {}, gone},
        // Drills by their drill diameter (0.3), engravers by their tip
        // (0.7), beside a 0.5 flat end; ties keep the listed order.
        {QJsonArray{"drill", "f05", "engraver", "f05"},
         "",
         {"engraver", "f05", "f05", "drill"},
         ""},
    };
    for (const Case& c : cases) {
        copperProcess.parameters = QJsonObject();
        if (!c.ids.isUndefined())
            copperProcess.parameters["copperToolIds"] = c.ids;
        copperProcess.toolId = c.toolId;
        // Starts with old text because a passing check must empty it: the expected text of the
        // good rows is an empty string.
        QString error = "old";
        Side side = Side::Unassigned;
        Layer layer = Layer::Unknown;
        const bool ok = generation.canGenerate(scene(), &error, &side, &layer);
        EXPECT_EQ(ok, c.expected.size() > 0) << c.toolId.toStdString();
        EXPECT_EQ(error, c.text);
        // A failed check names the side and layer of the process at fault.
        if (!ok) {
            EXPECT_EQ(side, Side::Top);
            EXPECT_EQ(layer, Layer::Copper);
            continue;
        }
        Owned made{generation.createPaths(scene(), &error)};
        ASSERT_EQ(made.paths.size(), 1) << error.toStdString();
        const Paths* pocket = made.paths.first();
        EXPECT_EQ(toolIds(*pocket), c.expected);
        EXPECT_EQ(pocket->getType(), PathType::Pocket2D);
        // The outline, then the copper: the pocket clears inside the board.
        ASSERT_EQ(pocket->getSelectedMeshesUuid().size(), 2u);
        EXPECT_EQ(QString::fromStdString(pocket->getSelectedMeshesUuid()[0]), outline);
        EXPECT_EQ(QString::fromStdString(pocket->getSelectedMeshesUuid()[1]), copper);
        EXPECT_EQ(pocket->getSelectObjCount(), 2);
        // With no depth among the process's parameters the pocket goes 0.05 deep; the run after
        // the loop replaces this with endDepthMm.
        EXPECT_DOUBLE_EQ(pocket->getDepth()->getEndDepth(), 0.05);
        EXPECT_EQ(pocket->getDepth()->getStartDepth(), 0.0);
        EXPECT_EQ(static_cast<int>(static_cast<const Pocket2DPath*>(pocket)->getDirection()), 2);
    }
    copperProcess.parameters = {{"copperToolIds", QJsonArray{"f10"}}, {"endDepthMm", 0.08}};
    // The error text is optional, so a null pointer is passed here.
    Owned deeper{generation.createPaths(scene(), nullptr)};
    ASSERT_EQ(deeper.paths.size(), 1);
    EXPECT_DOUBLE_EQ(deeper.paths.first()->getDepth()->getEndDepth(), 0.08);
}

TEST_F(PcbGeneration, CopperChecksNeedGeometryAndAnOutline)
{
    source("tc", Layer::Copper, Side::Top);
    source("bc", Layer::Copper, Side::Bottom);
    process(Layer::Copper, Side::Top, {"tc"}, {"f10"});
    // The Bottom process is given the Top layer, so its settings are complete but there is no
    // copper for it on its own side.
    PCBLayerStrategyInfo& second = process(Layer::Copper, Side::Bottom, {"tc"}, {"f05"});
    QString error;
    Side side = Side::Unassigned;
    Layer layer = Layer::Unknown;
    // The configuration check passes because it does not look at geometry, while the full check
    // fails for the second process although the first is in order.
    EXPECT_TRUE(generation.canGenerateConfiguration(scene(), &error));
    EXPECT_FALSE(generation.canGenerate(scene(), &error, &side, &layer));
    EXPECT_EQ(error, "No valid Bottom copper basic geometry is available.");
    EXPECT_EQ(side, Side::Bottom);
    EXPECT_EQ(layer, Layer::Copper);

    // The first pocket made, the second failing: nothing is left and the
    // last run's records are gone.
    Owned earlier;
    // Moved to Top, the second process finds the layer it names, and the run makes two pockets
    // whose origins are noted.
    second.executionSide = Side::Top;
    earlier.paths = generation.createPaths(scene(), &error);
    ASSERT_EQ(earlier.paths.size(), 2) << error.toStdString();
    second.executionSide = Side::Bottom;
    EXPECT_TRUE(generation.createPaths(scene(), &error).isEmpty());
    EXPECT_EQ(error, "No valid Bottom copper basic geometry is available.");
    // The earlier operations still exist, but the failed run has dropped their origins, so the
    // lookup fails and resets both results.
    EXPECT_FALSE(generation.failureOrigin(earlier.paths.first(), side, layer));
    EXPECT_EQ(side, Side::Unassigned);
    EXPECT_EQ(layer, Layer::Unknown);

    // The layer is now the right one and the side is missing, which the configuration check
    // already catches without geometry.
    second.sourceIds = QStringList{"bc"};
    second.executionSide = Side::Unassigned;
    EXPECT_FALSE(generation.canGenerateConfiguration(scene(), &error));
    EXPECT_EQ(error, "The copper machining side is not assigned.");

    // Without an outline a copper pocket would clear the whole board.
    second.executionSide = Side::Bottom;
    // Takes away the outline that SetUp added first. The message names Top because the first
    // process in the list is the first to miss it.
    pcb().sources.removeFirst();
    EXPECT_FALSE(generation.canGenerate(scene(), &error, &side, &layer));
    EXPECT_EQ(error, "No valid PCB outline is available for the Top copper pocket. Map an "
                     "Outline file or confirm a manual board outline.");
}

TEST_F(PcbGeneration, OperationsAreTaggedAndNamedByMachiningStep)
{
    source("tc", Layer::Copper, Side::Top);
    source("ts", Layer::Silkscreen, Side::Top);
    source("tm", Layer::Soldermask, Side::Top);
    source("bc", Layer::Copper, Side::Bottom);
    library.official({strategytest::group("g", "Corn Bits", "", {libraryCutter("f10", 1, 1.0)})});
    // The processes are added in an order that matches neither the run nor the steps, so the
    // expected names cannot come from the order of this list.
    process(Layer::Soldermask, Side::Top, {"tm"}).toolId = "f10";
    process(Layer::Copper, Side::Bottom, {"bc"}, {"f10"});
    // No tool is given here: the laser operation has none, and its name below carries no tool
    // text.
    process(Layer::Silkscreen, Side::Top, {"ts"});
    process(Layer::Copper, Side::Top, {"tc"}, {"f10"});
    // The board outline, cut by the mechanical builder after the rest.
    process(Layer::Outline, Side::Top, {"outline"}).toolId = "f10";
    project().stStockInfo.height = 1.6;

    QString error;
    Owned made{generation.createPaths(scene(), &error)};
    ASSERT_EQ(made.paths.size(), 5) << error.toStdString();
    // Copper in process order, then the laser, then the mask.
    QStringList names;
    for (const Paths* path : made.paths)
        names.append(path->getPathName());
    // List position and step number are independent. Top takes steps 1 to 3 for copper, silkscreen
    // and mask, and Bottom goes on at 4, so the first operation made is named STEP4. The outline
    // shares that step with the Bottom copper.
    EXPECT_EQ(names, (QStringList{"[T1] STEP4_Copper", "[T1] STEP1_Copper", "STEP2_Silkscreen",
                                  "[T1] STEP3_Solder Mask", "[T1] STEP4_Outline"}));
    // A two-sided board's outline is cut from Bottom.
    const Side sides[] = {Side::Bottom, Side::Top, Side::Top, Side::Top, Side::Bottom};
    const Layer layers[] = {Layer::Copper, Layer::Copper, Layer::Silkscreen, Layer::Soldermask,
                            Layer::Outline};
    // The run notes side and layer for each operation it makes, so that a later failure can be
    // traced to its process.
    for (int k = 0; k < 5; ++k) {
        Side side = Side::Unassigned;
        Layer layer = Layer::Unknown;
        EXPECT_TRUE(generation.failureOrigin(made.paths[k], side, layer));
        EXPECT_EQ(side, sides[k]);
        EXPECT_EQ(layer, layers[k]);
    }
    // An operation made elsewhere has no noted origin; both results are reset instead of keeping
    // the values they came in with.
    Pocket2DPath stranger;
    Side side = Side::Top;
    Layer layer = Layer::Copper;
    EXPECT_FALSE(generation.failureOrigin(&stranger, side, layer));
    EXPECT_EQ(side, Side::Unassigned);
    EXPECT_EQ(layer, Layer::Unknown);
}

// Two different cutters the library both numbers 1: each gets a number of
// its own, one cutter the same number in every job, and the names say so.
using PcbToolNumbers = PcbGeneration;

TEST_F(PcbToolNumbers, DifferentCuttersOfTheBoardGetDifferentNumbers)
{
    source("tc", Layer::Copper, Side::Top);
    source("tm", Layer::Soldermask, Side::Top);
    source("bc", Layer::Copper, Side::Bottom);
    // The mask's cutter is listed first and still ends up as number 2, because the copper pockets
    // are made before the mask.
    process(Layer::Soldermask, Side::Top, {"tm"}).toolId = "f05";
    process(Layer::Copper, Side::Bottom, {"bc"}, {"f10"});
    process(Layer::Copper, Side::Top, {"tc"}, {"f10"});
    process(Layer::Outline, Side::Top, {"outline"}).toolId = "f10";
    project().stStockInfo.height = 1.6;

    QString error;
    Owned made{generation.createPaths(scene(), &error)};
    ASSERT_EQ(made.paths.size(), 4) << error.toStdString();
    QStringList names;
    QMap<QString, int> numberOf;
    for (const Paths* path : made.paths) {
        names.append(path->getPathName());
        for (const Tool* tool : path->getTools()) {
            // On first sight the default is the tool's own number, so the comparison holds. From
            // then on the number noted for the id must come back in each job.
            EXPECT_EQ(numberOf.value(tool->getId(), tool->getToolNumber()), tool->getToolNumber())
                << tool->getId().toStdString();
            numberOf.insert(tool->getId(), tool->getToolNumber());
        }
    }
    EXPECT_EQ(numberOf, (QMap<QString, int>{{"f10", 1}, {"f05", 2}}));
    EXPECT_EQ(names, (QStringList{"[T1] STEP3_Copper", "[T1] STEP1_Copper",
                                  "[T2] STEP2_Solder Mask", "[T1] STEP3_Outline"}));
}

TEST_F(PcbGeneration, StepNumbersFollowWhatEachSideHolds)
{
    using Hashes = std::pair<QHash<const Paths*, Side>, QHash<const Paths*, Layer>>;
    // One operation before and after naming: its side, its layer, the name it starts with and the
    // name expected.
    struct Op
    {
        Side side;
        Layer layer;
        const char* name;
        const char* expected;
    };
    // Drilling and the outline have no fixed step. In the first group the drill shares step 2 with
    // the mask, and in the last the outline follows the silkscreen as step 4. Text up to a closing
    // bracket is dropped with the blank after it, so "x] Hole" becomes "Hole"; these operations
    // have no tools, hence no tool text in the result.
    const std::vector<std::vector<Op>> cases = {
        // Bottom alone numbers from 1.
        {{Side::Bottom, Layer::Copper, "[T1]Copper", "STEP1_Copper"},
         {Side::Bottom, Layer::Drill, "Drill 1 mm", "STEP2_Drill 1 mm"},
         {Side::Bottom, Layer::Soldermask, "Solder Mask", "STEP2_Solder Mask"}},
        // Drilling and the outline alone are one step.
        {{Side::Top, Layer::Drill, "Drill 1 mm", "STEP1_Drill 1 mm"},
         {Side::Top, Layer::Outline, "Outline", "STEP1_Outline"},
         {Side::Bottom, Layer::Silkscreen, "Silkscreen", "STEP2_Silkscreen"},
         {Side::Bottom, Layer::Drill, "x] Hole", "STEP3_Hole"}},
        // Copper and drilling share step 1; Bottom goes on after Top.
        {{Side::Top, Layer::Copper, "Copper", "STEP1_Copper"},
         {Side::Top, Layer::Drill, "Pins", "STEP1_Pins"},
         {Side::Bottom, Layer::Copper, "Copper", "STEP2_Copper"},
         {Side::Bottom, Layer::Silkscreen, "Silkscreen", "STEP3_Silkscreen"},
         {Side::Bottom, Layer::Outline, "Outline", "STEP4_Outline"}},
    };
    for (const std::vector<Op>& ops : cases) {
        // The side and layer tables are keyed by address, so each operation is allocated by itself
        // and stays in place while the vector grows.
        std::vector<std::unique_ptr<Pocket2DPath>> owned;
        QList<Paths*> paths;
        Hashes hashes;
        for (const Op& op : ops) {
            owned.push_back(std::make_unique<Pocket2DPath>());
            owned.back()->setPathName(op.name);
            paths.append(owned.back().get());
            hashes.first.insert(owned.back().get(), op.side);
            hashes.second.insert(owned.back().get(), op.layer);
        }
        // Renames the operations in place and leaves their order alone, which is why the results
        // can be compared by index.
        nameByMachiningStep(paths, hashes.first, hashes.second);
        for (std::size_t k = 0; k < ops.size(); ++k)
            EXPECT_EQ(paths[static_cast<int>(k)]->getPathName(), ops[k].expected) << ops[k].name;
    }
    // A tool-number text leads the new name.
    Pocket2DPath tooled;
    auto* tool = new Tool();
    tool->setToolName("Test cutter");
    // The old name says T9 and the tool is number 2: the new text comes from the tool, and the old
    // one is thrown away.
    tool->setToolNumber(2);
    tooled.appendTool(tool);
    tooled.setPathName("[T9]Copper");
    nameByMachiningStep({&tooled}, {{&tooled, Side::Top}}, {{&tooled, Layer::Copper}});
    EXPECT_EQ(tooled.getPathName(), "[T2] STEP1_Copper");
}

TEST_F(PcbGeneration, ActivationAndTheCommitChooseTheSidesCoordinate)
{
    source("tc", Layer::Copper, Side::Top);
    source("bc", Layer::Copper, Side::Bottom);
    process(Layer::Copper, Side::Top, {"tc"}, {"f10"});
    process(Layer::Copper, Side::Bottom, {"bc"}, {"f05"});
    QString error;

    // Started on Bottom, with Bottom operations: the run ends on Bottom.
    ASSERT_TRUE(PCBSourceService::activateExecutionSide(projectRecord(), Side::Bottom, &pcbScene));
    // prepare() notes the side that is active now, and the commit returns to it after the loop
    // below has switched sides.
    ASSERT_TRUE(generation.prepare(&pcbScene, &error)) << error.toStdString();
    QList<Paths*> paths = generation.createPaths(scene(), &error);
    ASSERT_EQ(paths.size(), 2);
    for (Paths* path : paths) {
        // The side comes from what createPaths() noted for this operation. The project's index is
        // 0 for Top and 1 for Bottom, and the first process made the Top operation.
        ASSERT_TRUE(generation.activateForPath(path, &pcbScene, &error));
        EXPECT_EQ(project().emCurMachiningAngle, path == paths.first() ? 0 : 1);
    }
    EXPECT_FALSE(generation.activateForPath(nullptr, &pcbScene, &error));
    EXPECT_EQ(error, "PCB toolpath execution side is unavailable.");
    EXPECT_FALSE(generation.activateForPath(paths.first(), nullptr, &error));
    EXPECT_EQ(error, "The Top PCB layers have not been placed on their execution coordinate.");
    ASSERT_TRUE(generation.commitPaths(paths, &pcbScene, &error)) << error.toStdString();
    // The two refused calls above left text behind, so this shows that a successful commit empties
    // it.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(generation.isPrepared());
    EXPECT_EQ(project().emCurMachiningAngle, 1);
    // Each operation is stored in the coordinate of its own side, whichever side is active at the
    // end.
    EXPECT_EQ(top->getPath(), QList<Paths*>{paths[0]});
    EXPECT_EQ(bottom->getPath(), QList<Paths*>{paths[1]});

    // Started on Top: ends on Top; the former operations went with the
    // commit.
    ASSERT_TRUE(PCBSourceService::activateExecutionSide(projectRecord(), Side::Top, &pcbScene));
    ASSERT_TRUE(generation.prepare(&pcbScene, &error));
    // The operations of the first commit are held aside from here on, so the coordinate is empty
    // before the new ones are made.
    EXPECT_TRUE(top->getPath().isEmpty());
    QList<Paths*> again = generation.createPaths(scene(), &error);
    // Makes Bottom active just before the commit, so that ending on Top must come from the side
    // noted by prepare().
    ASSERT_TRUE(generation.activateForPath(again.last(), &pcbScene, &error));
    ASSERT_TRUE(generation.commitPaths(again, &pcbScene, &error));
    EXPECT_EQ(project().emCurMachiningAngle, 0);
    EXPECT_EQ(top->getPath(), QList<Paths*>{again[0]});

    // An empty commit leaves Bottom active and stores nothing.
    ASSERT_TRUE(generation.prepare(&pcbScene, &error));
    QList<Paths*> none;
    EXPECT_TRUE(generation.commitPaths(none, &pcbScene, &error));
    EXPECT_EQ(project().emCurMachiningAngle, 1);
    // Without a Bottom coordinate it cannot.
    ASSERT_TRUE(generation.prepare(&pcbScene, &error));
    project().lstCoordinate.remove(1);
    EXPECT_FALSE(generation.commitPaths(none, &pcbScene, &error));
    EXPECT_EQ(error, "PCB result coordinate could not be activated.");
    // Bottom goes back into the list before the restore, because giving operations back and
    // activating a side both need the coordinate in place.
    project().lstCoordinate.insert(1, bottom);
    generation.restoreBeforeGenerationCoordinate(&pcbScene);

    // An operation the run did not make is refused and nothing stored.
    ASSERT_TRUE(generation.prepare(&pcbScene, &error));
    Pocket2DPath stranger;
    QList<Paths*> strangers{&stranger};
    EXPECT_FALSE(generation.commitPaths(strangers, &pcbScene, &error));
    EXPECT_EQ(error, "PCB toolpath execution side is unavailable.");
    // prepare() had emptied the list, and it is still empty: the refusal came before anything was
    // stored. That matters here, as the operation lives on the stack.
    EXPECT_TRUE(top->getPath().isEmpty());
    generation.restoreBeforeGenerationCoordinate(&pcbScene);
}

TEST_F(PcbGeneration, AFailedRunGivesTheFormerOperationsBack)
{
    source("tc", Layer::Copper, Side::Top);
    process(Layer::Copper, Side::Top, {"tc"}, {"f10"});
    Paths* oldTop = former(top, "old-top");
    Paths* oldBottom = former(bottom, "old-bottom");
    const std::string topMesh = meshOf(oldTop);
    const std::string bottomMesh = meshOf(oldBottom);
    // Gives the two former toolpaths different visibility, so the restore has to remember each one
    // and cannot just show them all.
    scene()->getMeshById(bottomMesh)->show(false); // the user had hidden it
    ASSERT_TRUE(PCBSourceService::activateExecutionSide(projectRecord(), Side::Bottom, &pcbScene));

    QString error;
    ASSERT_TRUE(generation.prepare(&pcbScene, &error));
    EXPECT_TRUE(top->getPath().isEmpty());
    EXPECT_TRUE(bottom->getPath().isEmpty());
    // Held aside, not deleted: their toolpaths stay in the scene, hidden.
    ASSERT_NE(scene()->getMeshById(topMesh), nullptr);
    EXPECT_FALSE(shown(topMesh));
    QList<Paths*> paths = generation.createPaths(scene(), &error);
    ASSERT_EQ(paths.size(), 1);
    ASSERT_TRUE(generation.activateForPath(paths.first(), &pcbScene, &error));
    // A refused commit, as a failed generator: the caller rolls its own
    // operations back and the strategy restores.
    project().lstCoordinate.remove(0);
    EXPECT_FALSE(generation.commitPaths(paths, &pcbScene, &error));
    project().lstCoordinate.insert(0, top);
    // After a refused commit the new operations still belong to the caller, who deletes them
    // before the former ones come back.
    qDeleteAll(paths);
    generation.restoreBeforeGenerationCoordinate(&pcbScene);

    // The same objects return, not copies, so pointers held from before the run are valid again.
    EXPECT_EQ(top->getPath(), QList<Paths*>{oldTop});
    EXPECT_EQ(bottom->getPath(), QList<Paths*>{oldBottom});
    EXPECT_TRUE(shown(topMesh));
    EXPECT_FALSE(shown(bottomMesh));
    // The run had switched to Top for its operation; the restore goes back to Bottom, where it
    // started.
    EXPECT_EQ(project().emCurMachiningAngle, 1);
    EXPECT_FALSE(generation.isPrepared());
    // A second restore changes nothing.
    generation.restoreBeforeGenerationCoordinate(&pcbScene);
    EXPECT_EQ(top->getPath().size(), 1);

    // A run that succeeds deletes them, their toolpaths with them.
    ASSERT_TRUE(generation.prepare(&pcbScene, &error));
    QList<Paths*> fresh = generation.createPaths(scene(), &error);
    // activateForPath() was not called before this commit, so a commit does not depend on it.
    ASSERT_TRUE(generation.commitPaths(fresh, &pcbScene, &error)) << error.toStdString();
    EXPECT_EQ(top->getPath(), fresh);
    // The Bottom operation is gone although the run made nothing for that side: a successful
    // commit replaces the operations of the whole board.
    EXPECT_TRUE(bottom->getPath().isEmpty());
    EXPECT_EQ(scene()->getMeshById(topMesh), nullptr);
    EXPECT_EQ(scene()->getMeshById(bottomMesh), nullptr);
}

TEST_F(PcbGeneration, AnUnfinishedRunStillGivesItsOperationsBack)
{
    Paths* oldTop = former(top, "old-top");
    const std::string mesh = meshOf(oldTop);
    {
        // A generation object of its own, destroyed at the end of this block with neither commit
        // nor restore. Its destructor has to return what it holds.
        PCBToolpathGeneration run;
        QString error;
        ASSERT_TRUE(run.prepare(&pcbScene, &error));
        EXPECT_TRUE(top->getPath().isEmpty());
        // A second prepare first gives back what the first held.
        ASSERT_TRUE(run.prepare(&pcbScene, &error));
        EXPECT_TRUE(top->getPath().isEmpty());
    }
    EXPECT_EQ(top->getPath(), QList<Paths*>{oldTop});
    EXPECT_TRUE(shown(mesh));
    QString error;
    EXPECT_FALSE(generation.prepare(nullptr, &error));
    EXPECT_EQ(error, "PCB toolpath interaction is unavailable.");
    // The call was refused before it took anything, so the operation is still in its coordinate.
    EXPECT_EQ(top->getPath().size(), 1);
}

TEST_F(PcbGeneration, AReopenedProjectFindsItsHiddenMeshesUnderTheSameIds)
{
    // The copper layer draws the board outline again around its pad, and
    // the board outline is a single-line choice on Top: the pocket selects
    // the choice's representation and a filtered copy of the copper, both
    // hidden meshes the scene file never holds.
    pcb().boardMode = PCBBoardMode::SingleTop;
    // One mesh holds both shapes, eight points for the outline and eight for the pad, so the
    // pocket needs a copy of the copper without the outline's lines.
    std::vector<glm::vec3> drawn = box(0, 0, 50, 40);
    for (const glm::vec3& p : box(20, 15, 24, 19))
        drawn.push_back(p);
    source("tc", Layer::Copper, Side::Top, drawn);
    // A reference into the project's own state, so the changes below take effect without being
    // stored again.
    PCBOutlineFallbackState& choice =
        PCBOutlineSelectionService::ensureFallbackState(pcb(), Side::Top);
    choice.enabled = true;
    choice.contourMode = PCBOutlineFallbackMode::SingleLine;
    PCBObjectReference reference;
    reference.meshUuids = QStringList{outline};
    choice.objectReferences = {reference};
    process(Layer::Copper, Side::Top, {"tc"}, {"f10"});

    // Runs one pocket through to its program and returns the lines that move the machine. The
    // toolpath meshes are deleted again, so a second call starts from the same scene. It uses
    // EXPECT because ASSERT cannot stand in a function that returns a value.
    const auto generate = [&](Pocket2DPath& pocket) {
        EXPECT_EQ(facade.generate2DPocketPath(&pocket), 0);
        facade.SetGcodeStringToPath(&pocket);
        const std::string job = facade.exportPathsToGcode({&pocket}, false, false);
        facade.deletePathMeshesFromPaths(&pocket);
        std::vector<std::string> moves;
        for (const brenwick::test::ProgramMove& move : brenwick::test::programMoves(job))
            moves.push_back(move.line);
        return moves;
    };
    QString error;
    Owned made{generation.createPaths(scene(), &error)};
    ASSERT_EQ(made.paths.size(), 1) << error.toStdString();
    auto* pocket = static_cast<Pocket2DPath*>(made.paths.first());
    // A copy of the ids, which stay usable for lookups after the meshes themselves are deleted.
    const std::vector<std::string> selected = pocket->getSelectedMeshesUuid();
    ASSERT_EQ(selected.size(), 2u);
    for (const std::string& id : selected) {
        const Mesh* mesh = scene()->getMeshById(id);
        // Must stop the test here if the mesh is missing, since the search below would otherwise
        // compare against a null pointer.
        ASSERT_NE(mesh, nullptr);
        EXPECT_NE(std::find(scene()->layers[scene_layer::kNoSave].begin(),
                            scene()->layers[scene_layer::kNoSave].end(), mesh),
                  scene()->layers[scene_layer::kNoSave].end());
    }
    const std::vector<std::string> before = generate(*pocket);
    // Guards the comparison further down: two empty programs would be equal and prove nothing.
    ASSERT_GT(before.size(), 10u);

    forgetHiddenMeshes();
    for (const std::string& id : selected)
        EXPECT_EQ(scene()->getMeshById(id), nullptr);
    // Opening the project on the Design page asks the wizard to recover
    // what it can; that changes nothing of the project.
    QStackedWidget pages;
    QWidget host;
    PCBWorkflowController wizard(&facade, boundPinGizmo(facade), &pages, &host);
    // False although the meshes are back: the result tells whether the project's sources changed,
    // not whether hidden geometry was rebuilt.
    EXPECT_FALSE(wizard.recoverLegacySources());
    for (const std::string& id : selected)
        EXPECT_NE(scene()->getMeshById(id), nullptr);
    // Equal moves show that the rebuilt meshes have the former shape and not just the former ids.
    EXPECT_EQ(generate(*pocket), before);
    // Built once: a second pass finds them in place; a pass after they
    // are gone again builds them.
    EXPECT_FALSE(PCBToolpathGeneration::restoreHiddenGeometry(scene(), project()));
    forgetHiddenMeshes();
    EXPECT_TRUE(PCBToolpathGeneration::restoreHiddenGeometry(scene(), project()));
    // A new run selects the same meshes.
    Owned again{generation.createPaths(scene(), &error)};
    ASSERT_EQ(again.paths.size(), 1);
    // The ids must come out the same in each run, because a saved operation knows its geometry by
    // these ids alone.
    EXPECT_EQ(again.paths.first()->getSelectedMeshesUuid(), selected);
}
