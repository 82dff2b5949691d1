// The solder-mask pockets and the silkscreen laser operations a PCB
// project's processes become: which processes and sources count, the
// layers they take, the checks and their texts, and the fields set on
// each operation; the silkscreen defaults written into a process.

#include "tests/pcb/PcbProjectFixture.h"

#include "model/LaserVectorPath.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/toolpath/PCBLaserStrategy.h"
#include "pcb/services/toolpath/PCBLaserToolpathBuilder.h"
#include "pcb/services/toolpath/PCBLaserToolpathBuilderDetail.h"
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilder.h"
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilderDetail.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"
#include "tests/recommend/strategies/StrategyLibrary.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <limits>
#include <memory>
#include <vector>

namespace {

using Side = PCBExecutionSide;
using Mask = PCBSoldermaskToolpathBuilder;
using Laser = PCBLaserToolpathBuilder;
using MaskDetail = PCBSoldermaskToolpathBuilderDetail;
using LaserDetail = PCBLaserToolpathBuilderDetail;
using SideHash = QHash<const Paths*, PCBExecutionSide>;

// Corner points as a line list: two vertices for a side, eight in all, at z = 0. This fits the
// kLines draw mode the tests set, where a vertex shared by two sides has to be written twice.
std::vector<glm::vec3> box(float x0, float y0, float x1, float y1)
{
    const std::vector<glm::vec2> c{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<glm::vec3> out;
    // The modulo closes the loop: for i = 3 the next corner is (3 + 1) % 4 = 0, so the last
    // segment runs from the top left back to the start.
    for (std::size_t i = 0; i < c.size(); ++i) {
        out.emplace_back(c[i], 0.0f);
        out.emplace_back(c[(i + 1) % c.size()], 0.0f);
    }
    return out;
}

// The selected mesh uuids in their stored order, turned into QStrings so that they compare
// directly with the list source() returns. Order matters in that comparison.
QStringList ids(const Paths& path)
{
    QStringList out;
    for (const std::string& id : path.getSelectedMeshesUuid())
        out.append(QString::fromStdString(id));
    return out;
}

// Gives the tests a double-sided board and a library with one tool, "mask-bit". A test describes
// its project by calling source() for the drawings and process() for the work on them; the two are
// tied together by source id alone, so a process may name a source of the other side, of another
// layer type or one that does not exist.
class PcbMaskLaserBuilders : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        // The tables are reached through a static call and not through the project, so they are
        // reset before and after a test; otherwise outline selections could carry over from one
        // test to the next.
        PCBOutlineSelectionTables::reset();
        // Both sides count by default; the outline test narrows this to SingleTop.
        pcb().boardMode = PCBBoardMode::DoubleSided;
        Tool engraver = strategytest::cutter("mask-bit", 1, 1.0, 3.175);
        // This number shows up again in the pocket name, as the "[T3]" of "[T3]Solder Mask".
        engraver.setToolNumber(3);
        library.official({strategytest::group("g-mask", "Solder Mask Remover", "", {engraver})});
    }
    void TearDown() override
    {
        PCBOutlineSelectionTables::reset();
        PcbProjectFixture::TearDown();
    }

    // One line mesh per layer, each layer a Graphics of the Top system;
    // the source names every mesh of its layers.
    QStringList source(const QString& id, PCBLayerType type, Side side,
                       const QStringList& layerNames)
    {
        // Ready and Confirmed are the same for all records made here, so what differs between
        // tests is the layer type, the side and the layer names.
        PCBSourceRecord record;
        record.sourceId = id;
        record.layerType = type;
        // Any side but Bottom becomes a Top source.
        record.sourceSide = side == Side::Bottom ? PCBSourceSide::Bottom : PCBSourceSide::Top;
        record.executionSide = side;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        QStringList meshIds;
        for (const QString& name : layerNames) {
            auto* geometry = new Geometry();
            geometry->drawMode = Geometry::kLines;
            // Spreads the unit boxes along the diagonal: id 40 gives 80 % 40 = 0, id 41 gives 2,
            // id 42 gives 4. Boxes are 1 wide and 2 apart, so they do not touch until the
            // positions repeat after 20 layers. It must be read before nextId is raised below.
            const float at = static_cast<float>(2 * nextId % 40);
            geometry->position.data = box(at, at, at + 1.0f, at + 1.0f);
            auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
            scene()->add("pcb", mesh);
            auto* graphics = new Graphics();
            graphics->setId(nextId++);
            // The layer name is a suffix to the source id: "tm" with "--pad" becomes "tm--pad".
            // The mask tests rely on these suffixes to tell pad layers from basic ones.
            graphics->setName(id + name);
            graphics->setType(static_cast<GraphicsType>(2));
            graphics->setMeshesUuidList({mesh->uuid});
            // The system's list is copied, extended and set back, which keeps the layers added by
            // earlier calls.
            QList<Graphics*> layers = top->getGraphics();
            layers.append(graphics);
            top->setGraphics(layers);
            meshIds.append(QString::fromStdString(mesh->uuid));
        }
        // The uuids follow the order of layerNames, so a test can pick a layer by index: mask[1]
        // is the mesh of the second name.
        record.objectReference.meshUuids = meshIds;
        pcb().sources.append(record);
        return meshIds;
    }
    // Appends an enabled process and hands back the stored entry, not the local copy, so that a
    // test can change its parameters, tool or enabled flag afterwards.
    PCBLayerStrategyInfo& process(PCBLayerType type, Side side, const QStringList& sources,
                                  const QString& toolId = QString())
    {
        PCBLayerStrategyInfo info;
        // Taken from the list size before the append: p0 for the first process, p1 for the second,
        // so ids do not repeat within a test.
        info.strategyId = QStringLiteral("p%1").arg(pcb().layerStrategies.size());
        info.layerType = type;
        info.executionSide = side;
        info.machiningEnabled = true;
        info.sourceIds = sources;
        info.toolId = toolId;
        pcb().layerStrategies.append(info);
        return pcb().layerStrategies.last();
    }

    strategytest::ArrangedLibrary library;
    // Graphics ids count up from 40, which keeps them clear of the id 7 that the outline test
    // gives its own layer.
    int nextId = 40;
};

using Owned = std::vector<std::unique_ptr<Paths>>;
// createPaths returns raw pointers that the caller has to delete. Wrapping them at once frees them
// also when a failing ASSERT leaves the test early.
Owned own(const QList<Paths*>& paths)
{
    Owned out;
    for (Paths* path : paths)
        out.emplace_back(path);
    return out;
}

} // namespace

// The Bottom process is added before the Top one, so finding Top first in the result shows that
// the order comes from the side and not from the process list.
TEST_F(PcbMaskLaserBuilders, MaskPocketsComeTopFirstWithTheirToolDepthAndFields)
{
    const QStringList bottom = source("bm", PCBLayerType::Soldermask, Side::Bottom, {""});
    const QStringList topMask = source("tm", PCBLayerType::Soldermask, Side::Top, {""});
    process(PCBLayerType::Soldermask, Side::Bottom, {"bm"}, "mask-bit");
    // Top carries its own end depth of 0.05; Bottom sets none and is expected at the default of
    // 0.2.
    process(PCBLayerType::Soldermask, Side::Top, {"tm"}, "mask-bit").parameters["endDepthMm"] =
        0.05;
    // Switched off, unassigned or of another layer: never a mask pocket.
    process(PCBLayerType::Soldermask, Side::Top, {"tm"}, "mask-bit").machiningEnabled = false;
    // These two are enabled and have a source and a tool, so the side alone rules out the first
    // and the layer type alone the second.
    process(PCBLayerType::Soldermask, Side::Unassigned, {"tm"}, "mask-bit");
    process(PCBLayerType::Copper, Side::Top, {"tm"}, "mask-bit");
    ASSERT_TRUE(Mask::hasEnabledProcesses(project()));

    int counter = 5;
    SideHash sides;
    // Filled beforehand so that the check for an empty text proves that success clears an old
    // message.
    QString error = "old";
    const Owned made = own(Mask::createPaths(scene(), project(), counter, &sides, &error));
    ASSERT_EQ(made.size(), 2u) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // One step for each pocket made: 5 + 2 = 7. The switched-off, unassigned and copper processes
    // use up no number.
    EXPECT_EQ(counter, 7);
    // A uuid in braces: 32 lowercase hex digits and 4 hyphens make the 36 characters.
    const QRegularExpression braced("^\\{[0-9a-f-]{36}\\}$");
    const struct
    {
        Side side;
        QStringList meshes;
        double depth;
    } expected[] = {{Side::Top, topMask, 0.05}, {Side::Bottom, bottom, 0.2}};
    for (int k = 0; k < 2; ++k) {
        auto* pocket = dynamic_cast<Pocket2DPath*>(made[k].get());
        ASSERT_NE(pocket, nullptr);
        // Unassigned as the fallback makes a pocket missing from the hash fail here, since neither
        // expected side is Unassigned.
        EXPECT_EQ(sides.value(pocket, Side::Unassigned), expected[k].side);
        EXPECT_EQ(pocket->getType(), PathType::Pocket2D);
        EXPECT_EQ(pocket->getPathName(), "[T3]Solder Mask");
        EXPECT_TRUE(braced.match(QString::fromStdString(pocket->getId())).hasMatch());
        EXPECT_EQ(ids(*pocket), expected[k].meshes);
        EXPECT_EQ(pocket->getSelectObjCount(), expected[k].meshes.size());
        ASSERT_EQ(pocket->getTools().size(), 1);
        EXPECT_EQ(pocket->getTools().first()->getId(), "mask-bit");
        EXPECT_EQ(static_cast<int>(pocket->getPocketStrategy()), 0);
        EXPECT_EQ(static_cast<int>(pocket->getDirection()), 2);
        EXPECT_EQ(static_cast<int>(pocket->getPathOrder()), 0);
        EXPECT_EQ(pocket->getPositionOffset(), 0.0);
        EXPECT_EQ(pocket->getDepth()->getStartDepth(), 0.0);
        EXPECT_DOUBLE_EQ(pocket->getDepth()->getEndDepth(), expected[k].depth);
    }
    // Both pockets come from one call, so this shows that the id is made anew for each and not
    // shared by the batch.
    EXPECT_NE(made[0]->getId(), made[1]->getId());
}

// Layer names are matched without regard to case, as the mixed spellings of "pad" and "basic"
// below show. The source list is deliberately muddled, with copper, Bottom mask and an unknown id
// among the Top mask sources.
TEST_F(PcbMaskLaserBuilders, MaskGeometryComesFromMappedMaskOrCopperPads)
{
    const QStringList mask =
        source("tm", PCBLayerType::Soldermask, Side::Top, {"--pad", "--Basic", "-other"});
    const QStringList plain = source("tm2", PCBLayerType::Soldermask, Side::Top, {"", "--PAD"});
    const QStringList copper =
        source("tc", PCBLayerType::Copper, Side::Top, {"--basic", "--Pad", "--pad2"});
    source("bm", PCBLayerType::Soldermask, Side::Bottom, {""});
    source("nopad", PCBLayerType::Copper, Side::Top, {"--basic"});
    PCBLayerStrategyInfo& mapped =
        process(PCBLayerType::Soldermask, Side::Top, {"tc", "tm", "bm", "tm2", "none"}, "mask-bit");
    QStringList found;
    QString error;
    // "--basic" layers only where one exists, never a pad; the copper and
    // the other side's sources listed are passed over.
    ASSERT_TRUE(MaskDetail::resolveMeshes(scene(), project(), mapped, found, &error));
    // From "tm" just "--Basic" is taken, because a basic layer pushes out "-other" as well as the
    // pad. "tm2" has no basic layer, so its unnamed layer counts and "--PAD" is dropped. The
    // result keeps the order of sourceIds, and the unknown "none" raises no error.
    EXPECT_EQ(found, (QStringList{mask[1], plain[0]}));

    // Turns the choice round: now the copper source gives its pad layers and the mask sources in
    // the same list are passed over.
    mapped.parameters["geometrySource"] = "copperPadFallback";
    found.clear();
    ASSERT_TRUE(MaskDetail::resolveMeshes(scene(), project(), mapped, found, &error));
    // "--pad2" counts as a pad too, so the name need not end right after "--pad"; "--basic" is
    // left out.
    EXPECT_EQ(found, (QStringList{copper[1], copper[2]}));

    // "nopad" is copper without a pad layer, and "tm" has a pad layer but is not copper. Neither
    // gives a mesh, and an empty result is an error, not an empty success.
    mapped.sourceIds = QStringList{"nopad", "tm"};
    found.clear();
    EXPECT_FALSE(MaskDetail::resolveMeshes(scene(), project(), mapped, found, &error));
    EXPECT_EQ(error, "No valid Top Copper pad geometry is available for solder mask opening.");
}

TEST_F(PcbMaskLaserBuilders, MaskChecksNameTheFailingProcessAndItsSide)
{
    source("tm", PCBLayerType::Soldermask, Side::Top, {""});
    // A tool id of blanks counts as no tool at all, which gives a different message from an id the
    // library does not know.
    PCBLayerStrategyInfo& topMask = process(PCBLayerType::Soldermask, Side::Top, {"tm"}, " ");
    PCBLayerStrategyInfo& bottomMask =
        process(PCBLayerType::Soldermask, Side::Bottom, {"tm"}, "mask-bit");
    // withGeometry chooses between the two checks: validate() also looks for meshes,
    // validateConfiguration() stops at the settings.
    struct Case
    {
        QString topTool;
        bool withGeometry;
        bool ok;
        Side side;
        QString text;
    };
    const Case cases[] = {
        {" ", false, false, Side::Top, "Select a machining tool for the Top solder mask opening."},
        {"gone", false, false, Side::Top,
         "The selected Top solder mask tool is no longer available."},
        // The Bottom process lists a Top source: no geometry, which only
        // the check with geometry sees.
        {"mask-bit", false, true, Side::Unassigned, ""},
        {"mask-bit", true, false, Side::Bottom,
         "No valid Bottom solder mask opening geometry is available."},
    };
    for (const Case& c : cases) {
        topMask.toolId = c.topTool;
        QString error = "old";
        // Starts as Top so that the passing case, which expects Unassigned, shows that success
        // resets the side as well as the text.
        Side side = Side::Top;
        const bool ok = c.withGeometry
                            ? Mask::validate(scene(), project(), &error, &side)
                            : Mask::validateConfiguration(scene(), project(), &error, &side);
        EXPECT_EQ(ok, c.ok) << c.topTool.toStdString();
        EXPECT_EQ(side, c.side) << c.topTool.toStdString();
        EXPECT_EQ(error, c.text);
    }
    // No out-parameters at all.
    EXPECT_FALSE(Mask::validate(scene(), project(), nullptr, nullptr));

    // The Top pocket is made before the Bottom one fails: nothing is left,
    // the counter and the caller's hash are as they were.
    int counter = 1;
    SideHash sides;
    QString error;
    // Changes which geometry is missing and so the message: the Bottom process now looks for
    // copper pads, and its one source is a Top mask.
    bottomMask.parameters["geometrySource"] = "copperPadFallback";
    EXPECT_TRUE(Mask::createPaths(scene(), project(), counter, &sides, &error).isEmpty());
    EXPECT_EQ(error, "No valid Bottom Copper pad geometry is available for solder mask opening.");
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(sides.isEmpty());
    bottomMask.machiningEnabled = false;
    // With Bottom switched off the Top pocket alone is made and the counter goes from 1 to 2; null
    // is accepted for both the hash and the error.
    EXPECT_EQ(own(Mask::createPaths(scene(), project(), counter, nullptr, nullptr)).size(), 1u);
    EXPECT_EQ(counter, 2);
}

TEST_F(PcbMaskLaserBuilders, MaskOpeningsLoseTheBoardOutlineLoops)
{
    pcb().boardMode = PCBBoardMode::SingleTop;
    // The board outline as an Outline layer and drawn again on the mask
    // layer, which also holds an opening.
    PCBSourceRecord outline;
    auto* line = new Geometry();
    line->drawMode = Geometry::kLines;
    // The same rectangle is later given to the mask mesh, so the two loops agree corner by corner
    // although they are separate meshes.
    line->position.data = box(0, 0, 50, 40);
    auto* outlineMesh = new Mesh(line, nullptr, MeshType::Vector2D);
    scene()->add("pcb", outlineMesh);
    auto* outlineLayer = new Graphics();
    outlineLayer->setId(7);
    outlineLayer->setName("outline");
    outlineLayer->setType(static_cast<GraphicsType>(2));
    outlineLayer->setMeshesUuidList({outlineMesh->uuid});
    top->setGraphics(top->getGraphics() << outlineLayer);
    outline.sourceId = "outline";
    outline.layerType = PCBLayerType::Outline;
    outline.sourceSide = PCBSourceSide::Top;
    outline.executionSide = Side::Top;
    outline.status = PCBParseStatus::Ready;
    outline.strMappingState = "Confirmed";
    // This source points to its layer by graphics id instead of listing mesh uuids as source()
    // does, so the outline has to be found through the Top system's graphics.
    outline.objectReference.graphicsId = 7;
    pcb().sources.append(outline);

    const QStringList loopOnly = source("loop", PCBLayerType::Soldermask, Side::Top, {""});
    Mesh* loop = scene()->getMeshById(loopOnly[0].toStdString());
    // Replaces the unit box that source() drew with the outline's own rectangle.
    loop->geometry->position.data = box(0, 0, 50, 40);
    PCBLayerStrategyInfo& mask = process(PCBLayerType::Soldermask, Side::Top, {"loop"}, "mask-bit");
    QString error;
    // The mask layer's one mesh is the board outline; once that is taken away nothing is left to
    // machine, so the check fails as if the layer were empty.
    EXPECT_FALSE(Mask::validate(scene(), project(), &error, nullptr));
    EXPECT_EQ(error, "No valid Top solder mask opening geometry is available.");

    // Drawn by source() with id 41, which puts the box from (2, 2) to (3, 3), inside the 50 by 40
    // outline. Lying within the outline does not remove it; being the outline does.
    const QStringList opening = source("open", PCBLayerType::Soldermask, Side::Top, {""});
    mask.sourceIds.append("open");
    QStringList found;
    ASSERT_TRUE(MaskDetail::resolveMeshes(scene(), project(), mask, found, &error));
    // The process now lists both sources, yet "loop" still adds nothing and causes no error beside
    // a valid opening.
    EXPECT_EQ(found, opening);
}

TEST_F(PcbMaskLaserBuilders, LaserRangesAreInclusiveAndCheckedInOrder)
{
    source("ts", PCBLayerType::Silkscreen, Side::Top, {""});
    // The process is on Bottom while its source is on Top. The messages must name the side of the
    // process, and the parameter checks pass without any Bottom geometry.
    PCBLayerStrategyInfo& silk = process(PCBLayerType::Silkscreen, Side::Bottom, {"ts"});
    // NaN compares false with everything, so a range test written as "below the minimum or above
    // the maximum" would let it through; the case below demands that it is refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An empty text means that the value is accepted.
    struct Case
    {
        const char* key;
        QJsonValue value;
        QString text;
    };
    const QString speed = "Set the Bottom silkscreen laser speed between 0.01 and 99999.99 mm/min.";
    const QString power = "Set the Bottom silkscreen laser power between 0 and 100 percent.";
    const QString interval = "Set the Bottom silkscreen line interval between 0.01 and 99.99 mm.";
    const QString angle = "Set the Bottom silkscreen scan angle between -180 and 180 degrees.";
    const QString zOffset = "Set the Bottom silkscreen Z offset between 0 and 99.99 mm.";
    const QString passes = "Set the Bottom silkscreen pass count between 1 and 99.";
    // A value of the wrong kind falls back to its default and passes, while a proper number out of
    // range is refused. So 200.5 degrees passes as 0 but 181 fails, and 1e12, whole but too large
    // for a 32-bit int, must fail too and not turn into the default.
    const Case cases[] = {
        {"speedMmPerMin", 0.01, ""},
        {"speedMmPerMin", 99999.99, ""},
        {"speedMmPerMin", 0.009, speed},
        {"speedMmPerMin", 100000.0, speed},
        {"speedMmPerMin", "fast", ""}, // text reads as 1000
        {"powerPercent", 0.0, ""},
        {"powerPercent", 100.0, ""},
        {"powerPercent", -0.5, power},
        {"lineIntervalMm", 0.01, ""},
        {"lineIntervalMm", 99.99, ""},
        {"lineIntervalMm", 0.0, interval},
        {"scanAngleDeg", -180, ""},
        {"scanAngleDeg", 180, ""},
        {"scanAngleDeg", 181, angle},
        {"scanAngleDeg", 1e12, angle},
        {"scanAngleDeg", 200.5, ""}, // not whole: the default 0
        {"zOffsetMm", 0.0, ""},
        {"zOffsetMm", 100.0, zOffset},
        {"zOffsetMm", nan, zOffset},
        {"passes", 1, ""},
        {"passes", 99, ""},
        {"passes", 0, passes},
        {"passes", 100, passes},
        {"passes", 2.5, ""}, // reads as 1
        {"mode", "Line", ""},
        {"mode", 3, ""}, // not a text: the default "Line"
        {"mode", "Fill", "The PCB silkscreen laser mode must be Line."},
    };
    for (const Case& c : cases) {
        // Replaces the whole object, so the other settings are at their defaults and a refusal can
        // come from the key under test alone.
        silk.parameters = {{c.key, c.value}};
        QString error = "old";
        EXPECT_EQ(LaserDetail::validateParameters(silk, &error), c.text.isEmpty()) << c.key;
        EXPECT_EQ(error, c.text) << c.key;
    }
    // The first failing check speaks for all.
    silk.parameters = {{"passes", 0}, {"powerPercent", 300}};
    QString error;
    Side side = Side::Unassigned;
    EXPECT_FALSE(Laser::validateConfiguration(scene(), project(), &error, &side));
    // Both values are out of range, but power is checked before passes whatever order the keys are
    // written in.
    EXPECT_EQ(error, power);
    EXPECT_EQ(side, Side::Bottom);
    // The stored 0 comes back and not the fallback of 1: the reader replaces values of the wrong
    // kind, and the range is left to validateParameters().
    EXPECT_EQ(LaserDetail::parameterInt(silk, "passes", 1), 0);
    // The number 0 is not a JSON boolean, so it does not read as false; the fallback is returned.
    EXPECT_EQ(LaserDetail::parameterBool(silk, "passes", true), true);
}

TEST_F(PcbMaskLaserBuilders, LaserOperationsCarryTheirParameters)
{
    const QStringList topSilk = source("ts", PCBLayerType::Silkscreen, Side::Top, {"", "--pad"});
    const QStringList bottomSilk = source("bs", PCBLayerType::Silkscreen, Side::Bottom, {""});
    // Both processes list both sources, and Bottom is added first. Each operation must still pick
    // the sources of its own side, and Top must come out first.
    PCBLayerStrategyInfo& bottom = process(PCBLayerType::Silkscreen, Side::Bottom, {"ts", "bs"});
    PCBLayerStrategyInfo& topProcess = process(PCBLayerType::Silkscreen, Side::Top, {"ts", "bs"});
    topProcess.parameters = {{"speedMmPerMin", 1500.5}, {"powerPercent", 55},
                             {"lineIntervalMm", 10.0},  {"scanAngleDeg", -45},
                             {"zOffsetMm", 0.3},        {"passes", 4},
                             {"bidirectional", false}};
    // Sets the interval alone, which leaves the other values of the Bottom operation to show the
    // defaults.
    bottom.parameters = {{"lineIntervalMm", 60.0}};

    int counter = 1;
    SideHash sides;
    QString error = "old";
    const Owned made = own(Laser::createPaths(scene(), project(), counter, &sides, &error));
    ASSERT_EQ(made.size(), 2u) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(counter, 3);
    auto* first = dynamic_cast<LaserVectorPath*>(made[0].get());
    auto* second = dynamic_cast<LaserVectorPath*>(made[1].get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(sides.value(first), Side::Top);
    EXPECT_EQ(sides.value(second), Side::Bottom);
    // Every layer of the side's own sources, "--pad" included.
    EXPECT_EQ(ids(*first), topSilk);
    EXPECT_EQ(ids(*second), bottomSilk);
    for (const LaserVectorPath* path : {first, second}) {
        EXPECT_EQ(path->getPathName(), "Silkscreen");
        EXPECT_EQ(path->getType(), PathType::LaserVector);
        // A laser operation has no cutter, hence also no tool prefix in its name, unlike the mask
        // pockets.
        EXPECT_TRUE(path->getTools().isEmpty());
        EXPECT_TRUE(path->getToolNumberStr().isEmpty());
        EXPECT_EQ(static_cast<int>(path->getLaserMode()), 0);
        EXPECT_EQ(path->getIndentDistance(), 0.0f);
        EXPECT_EQ(path->getSelectObjCount(), static_cast<int>(ids(*path).size()));
    }
    EXPECT_EQ(first->getSpeed(), 1500.5f);
    EXPECT_EQ(first->getLaserPower(), 55.0f);
    EXPECT_EQ(first->getLineInterval(), 10.0f);
    // Lines per inch are derived from the interval in millimetres: 25.4 / 10 = 2.54, rounded to 3.
    // Cutting off the fraction would give 2.
    EXPECT_EQ(first->getLinesPerInch(), 3);
    EXPECT_EQ(first->getScanAngle(), -45);
    // Compared with 0.3f because the value is held as a float; the double 0.3 is a slightly
    // different number and would not be equal.
    EXPECT_EQ(first->getZOffset(), 0.3f);
    EXPECT_EQ(first->getPassesNum(), 4);
    EXPECT_FALSE(first->getBidirectional());
    // The defaults, and 25.4 / 60 rounding to 0 raised to one line.
    EXPECT_EQ(second->getSpeed(), 1000.0f);
    EXPECT_EQ(second->getLaserPower(), 30.0f);
    EXPECT_EQ(second->getLinesPerInch(), 1);
    EXPECT_EQ(second->getPassesNum(), 1);
    EXPECT_TRUE(second->getBidirectional());

    bottom.parameters = QJsonObject();
    const Owned again = own(Laser::createPaths(scene(), project(), counter, nullptr, nullptr));
    ASSERT_EQ(again.size(), 2u);
    // With no parameters the interval is the default 0.15, and 25.4 / 0.15 = 169.33 rounds to 169.
    EXPECT_EQ(static_cast<LaserVectorPath*>(again[1].get())->getLinesPerInch(), 169);
    EXPECT_EQ(static_cast<LaserVectorPath*>(again[1].get())->getLineInterval(), 0.15f);

    // A side whose listed sources all lie on the other side has nothing.
    bottom.sourceIds = QStringList{"ts"};
    error.clear();
    Side side = Side::Unassigned;
    EXPECT_FALSE(Laser::validate(scene(), project(), &error, &side));
    EXPECT_EQ(error, "No valid Bottom silkscreen geometry is available for laser processing.");
    EXPECT_EQ(side, Side::Bottom);
    // The same project passes here because this check does not look for geometry; it also clears
    // the text left by the failed validate().
    EXPECT_TRUE(Laser::validateConfiguration(scene(), project(), &error, &side));
    EXPECT_TRUE(error.isEmpty());
    counter = 1;
    // The Top process is still complete, but one failing side empties the whole result and the
    // counter stays at 1.
    EXPECT_TRUE(Laser::createPaths(scene(), project(), counter, &sides, &error).isEmpty());
    EXPECT_EQ(counter, 1);
}

// ensureDefaults() reports whether it changed the process: true after filling or resetting
// something, false when there was nothing to do. It works on the record alone, so no scene or
// project is needed.
TEST_F(PcbMaskLaserBuilders, LaserDefaultsFillWhatIsMissingAndResetTheMode)
{
    PCBLayerStrategyInfo silk;
    silk.layerType = PCBLayerType::Silkscreen;
    EXPECT_TRUE(PCBLaserStrategy::ensureDefaults(silk));
    const QJsonObject complete{{"speedMmPerMin", 1000.0}, {"powerPercent", 30.0},
                               {"mode", "Line"},          {"lineIntervalMm", 0.15},
                               {"bidirectional", true},   {"scanAngleDeg", 0},
                               {"zOffsetMm", 0.0},        {"passes", 1}};
    // Compares whole objects, so an extra key fails as much as a missing one.
    EXPECT_EQ(silk.parameters, complete);
    // A second run must change nothing, or a caller that acts on the result would see a change
    // every time.
    EXPECT_FALSE(PCBLaserStrategy::ensureDefaults(silk));
    EXPECT_EQ(silk.parameters, complete);

    // "Fill" fails the check until the defaults set the mode back; values
    // out of range stay as they are.
    silk.parameters["mode"] = "Fill";
    silk.parameters["passes"] = 500;
    EXPECT_FALSE(LaserDetail::validateParameters(silk, nullptr));
    EXPECT_TRUE(PCBLaserStrategy::ensureDefaults(silk));
    EXPECT_EQ(silk.parameters.value("mode").toString(), "Line");
    // The mode is put right but 500 passes remain, well above the limit of 99. Filling in defaults
    // therefore does not make a process valid; the check is still needed afterwards.
    EXPECT_EQ(silk.parameters.value("passes").toInt(), 500);
    // An array holding "Line" is not the text "Line", so it is reset like any other wrong mode and
    // reported as a change.
    silk.parameters["mode"] = QJsonArray{"Line"};
    EXPECT_TRUE(PCBLaserStrategy::ensureDefaults(silk));
    EXPECT_EQ(silk.parameters.value("mode").toString(), "Line");
}
