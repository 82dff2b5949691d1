// The mechanical operations of a PCB project: drilling, hole pockets and
// dowel pins from the drill groups, and the board-outline cut, with the
// checks that refuse what cannot be machined.

#include "tests/pcb/PcbDrillFixture.h"

#include "model/Contour2DPath.h"
#include "model/Pocket2DPath.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/toolpath/PCBMechanicalToolpathBuilder.h"
#include "pcb/services/toolpath/PCBMechanicalToolpathBuilderDetail.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using Builder = PCBMechanicalToolpathBuilder;
using Detail = PCBMechanicalToolpathBuilderDetail;
using Mode = PCBOutlineFallbackMode;

// Owns what a build returned.
struct Built
{
    // The destructor deletes these, so a Built is filled by reference and not copied, and a
    // pointer read from it must not be used once it goes out of scope.
    QList<Paths*> paths;
    // Keyed by the path's address, so a side is looked up with the very pointer found in the list
    // above.
    QHash<const Paths*, PCBExecutionSide> sides;
    // Handed to createPaths, which raises it by one for each path it makes: 1 after a single
    // pocket, 2 after a drilling and a pocket, still 0 when nothing was built.
    int counter = 0;
    QString error;
    ~Built() { qDeleteAll(paths); }
    // Keeps the order of the build, so a comparison with a list also checks which operation comes
    // first.
    QStringList names() const
    {
        QStringList out;
        for (const Paths* p : paths)
            out << p->getPathName();
        return out;
    }
    const Paths* named(const QString& title) const
    {
        for (const Paths* p : paths)
            if (p->getPathName().endsWith(title))
                return p;
        return nullptr;
    }
};

// Keeps the path's own order of meshes and converts the ids to QString, so the result compares
// directly with the meshUuids of a feature or with what outlineSource returns.
QStringList selected(const Paths* path)
{
    QStringList ids;
    for (const std::string& id : path->getSelectedMeshesUuid())
        ids << QString::fromStdString(id);
    return ids;
}

// Starts each test with a single-sided top board and a small tool library but no process, group or
// outline. A test adds those to the project, then compares what validate reports with what
// createPaths builds.
class PcbMechanicalBuilder : public PcbDrillFixture
{
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the project and scene exist for as
        // long as this class works on them.
        PcbDrillFixture::SetUp();
        pcb().boardMode = PCBBoardMode::SingleTop;
        // The expected depths rest on this thickness: a flat cutter must end at 1.6 + 0.1 = 1.7
        // mm.
        project().stStockInfo.height = 1.6;
        ownLibrary();
        // The three cutters lie around a 1.0 mm hole: 0.8 is 0.2 mm narrower and has to mill it,
        // 0.99 is only 0.01 mm narrower and plunges it, and 1.0 is exact.
        flat("corn-0.8", 0.8, "Corn Bit 0.8 mm");
        flat("corn-0.99", 0.99, "Corn Bit 0.99 mm");
        flat("corn-1.0", 1.0, "Corn Bit 1.0 mm");
        drill("drill-0.6", 0.6);
        drill("drill-1.0", 1.0);
        drill("drill-2.0", 2.0);
        library->load();
    }
    void TearDown() override
    {
        // Outline representations are kept by scope, and erasing them needs the scene, so this
        // comes before the base tears down. Otherwise one made by this test could still be there
        // afterwards.
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
        PcbDrillFixture::TearDown();
    }

    // A hole of the scene: a circle line mesh and its feature.
    PCBDrillFeatureInfo sceneHole(Kind kind, double mm, float x, float y)
    {
        // The mesh takes a radius, so a 0.6 mm hole is drawn with 0.3. A slot is drawn as a circle
        // too; only the kind given to the feature tells the two apart.
        const Mesh* mesh = lineMesh(circle(x, y, static_cast<float>(mm / 2)));
        return feature(kind, mm, QString::fromStdString(mesh->uuid));
    }
    // The returned reference points into the project's own list, so a test can change the group
    // between two builds. Another addGroup may move the list's storage, after which the earlier
    // reference must not be used. The nominal size is not taken from the features: a group of 1.2
    // mm holes still says 1.0 mm unless told otherwise.
    PCBDrillGroupInfo& addGroup(const QString& key, Side side, const QString& toolId,
                                const QList<PCBDrillFeatureInfo>& features, bool rounded = false,
                                double nominal = 1.0)
    {
        pcb().drillGroups.append(group(key, side, toolId, features, rounded, nominal));
        return pcb().drillGroups.last();
    }
    // Replaces the pins of an earlier call. A pin is tied to its hole by the geometry reference
    // alone, with the point's coordinates left at their defaults, so a hole counts as a dowel pin
    // because it shares the mesh, not because it lies at the same place.
    void pinsAt(const QList<PCBDrillFeatureInfo>& pinHoles)
    {
        PCBRegistrationPinState& pins = pcb().registrationPins;
        pins.enabled = true;
        pins.executionSide = Side::Top;
        pins.positions.clear();
        for (const PCBDrillFeatureInfo& f : pinHoles) {
            PCBPointInfo point;
            point.geometryReference = f.objectReference;
            pins.positions.append(point);
        }
    }
    // Appends a switched-on Outline process that draws on one source. As with addGroup, the
    // reference holds only until the next process is appended.
    PCBLayerStrategyInfo& outlineProcess(Side side, const QString& toolId, const QString& source)
    {
        PCBLayerStrategyInfo process;
        process.executionSide = side;
        process.layerType = PCBLayerType::Outline;
        process.machiningEnabled = true;
        process.toolId = toolId;
        process.sourceIds = QStringList{source};
        pcb().layerStrategies.append(process);
        return pcb().layerStrategies.last();
    }
    // An Outline source of layers named as given, each one rectangle.
    QStringList outlineSource(const QString& id, const QStringList& layerNames)
    {
        PCBSourceRecord record;
        record.sourceId = id;
        record.layerType = PCBLayerType::Outline;
        record.sourceSide = PCBSourceSide::Top;
        record.executionSide = Side::Top;
        record.status = PCBParseStatus::Ready;
        // A source must be confirmed for its meshes to count as board outline; a test below sets
        // NeedsReview instead and loses them.
        record.strMappingState = QStringLiteral("Confirmed");
        QStringList meshIds;
        // The layers are collected in a local list and set back as a whole after the loop, which
        // keeps those of earlier calls: two sources can stand side by side in one scene.
        QList<Graphics*> layers = top->getGraphics();
        for (const QString& name : layerNames) {
            auto* layer = new Graphics();
            layer->setId(nextLayerId++);
            layer->setName(name);
            layer->setType(static_cast<GraphicsType>(2));
            // Every layer gets the same 40 by 30 rectangle, so tests tell the layers apart by mesh
            // id and not by shape.
            const Mesh* mesh = lineMesh(rectangle(0, 0, 40, 30));
            layer->setMeshesUuidList({mesh->uuid});
            layers.append(layer);
            // The record and the returned list receive the ids in the same order, so index 0 is
            // the mesh of the first name, index 1 that of the second.
            record.objectReference.meshUuids.append(QString::fromStdString(mesh->uuid));
            meshIds << QString::fromStdString(mesh->uuid);
        }
        top->setGraphics(layers);
        pcb().sources.append(record);
        return meshIds;
    }
    static std::vector<glm::vec3> rectangle(float x0, float y0, float x1, float y1)
    {
        const glm::vec3 c[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        std::vector<glm::vec3> out;
        // Each side becomes a separate pair of points, eight in all. The modulo closes the shape:
        // for i = 3 the second point is corner (3 + 1) % 4 = 0.
        for (int i = 0; i < 4; ++i) {
            out.push_back(c[i]);
            out.push_back(c[(i + 1) % 4]);
        }
        return out;
    }
    // With machined false the outline is still enabled, so its geometry can be used by an Outline
    // process although it gets no cut of its own. The reference is good until the next outline is
    // appended.
    PCBOutlineFallbackState& manualOutline(Side side, const QString& toolId, bool machined = true)
    {
        PCBOutlineFallbackState state;
        state.fallbackId = QStringLiteral("manual-%1").arg(static_cast<int>(side));
        state.side = side;
        state.executionSide = side;
        state.enabled = true;
        state.machiningEnabled = machined;
        state.contourMode = Mode::SingleLine;
        state.toolId = toolId;
        PCBObjectReference reference;
        // Lies 1 mm inside the rectangle of outlineSource, 38 by 28 mm, as a mesh of its own, so a
        // path shows by its ids which of the two it follows.
        reference.meshUuids =
            QStringList{QString::fromStdString(lineMesh(rectangle(1, 1, 39, 29))->uuid)};
        state.objectReferences.append(reference);
        pcb().outlineFallbacks.append(state);
        return pcb().outlineFallbacks.last();
    }

    bool checks(QString* error = nullptr, Side* side = nullptr, PCBLayerType* layer = nullptr)
    {
        return Builder::validate(scene(), project(), error, side, layer);
    }
    void build(Built& out)
    {
        // The paths pass into the ownership of the Built; counter, sides and error text are
        // written into it as well.
        out.paths = Builder::createPaths(scene(), project(), out.counter, &out.sides, &out.error);
    }
    // The check's text, and its reported side and layer.
    struct Refusal
    {
        QString error;
        Side side = Side::Top;
        // Starts at a layer that no test here expects in a refusal, so an expected Drill, Outline
        // or Unknown can only have been written by the check.
        PCBLayerType layer = PCBLayerType::Copper;
    };
    // Demands that the check and the build agree: validate must fail, createPaths must return no
    // path, and both must give the same text. It changes nothing in the project, so a test may
    // call it again for the same state.
    Refusal refusal()
    {
        Refusal r;
        EXPECT_FALSE(checks(&r.error, &r.side, &r.layer));
        Built built;
        build(built);
        EXPECT_TRUE(built.paths.isEmpty());
        EXPECT_EQ(built.error, r.error);
        return r;
    }
};

} // namespace

TEST_F(PcbMechanicalBuilder, NothingToMachineNeedsNoStock)
{
    // A thickness of 0 is refused as soon as a process is enabled, as the next test shows. Here
    // the Drill process and the manual outline both exist but are switched off, so the thickness
    // is not asked for.
    project().stStockInfo.height = 0;
    drillProcess(Side::Top, false);
    manualOutline(Side::Top, "corn-1.0", false);
    // The outputs start with other values on purpose: a check that passes must clear the text and
    // set side and layer to Unassigned and Unknown, not leave the caller's values standing.
    QString error = "untouched";
    Side side = Side::Top;
    PCBLayerType layer = PCBLayerType::Drill;
    EXPECT_FALSE(Builder::hasEnabledProcesses(project()));
    EXPECT_TRUE(checks(&error, &side, &layer));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(side, Side::Unassigned);
    EXPECT_EQ(layer, PCBLayerType::Unknown);
    Built built;
    build(built);
    EXPECT_TRUE(built.paths.isEmpty());
    EXPECT_TRUE(built.error.isEmpty());
    EXPECT_EQ(built.counter, 0);
}

TEST_F(PcbMechanicalBuilder, AStockWithoutThicknessStopsTheChecksFirst)
{
    drillProcess(Side::Top);
    // This group has no tool and would be refused by itself. It stays hidden behind the thickness
    // message until the height is valid, which proves the order of the two checks.
    addGroup("drill-unassigned", Side::Top, "", {sceneHole(Kind::RoundHole, 1.0, 5, 5)});
    EXPECT_TRUE(Builder::hasEnabledProcesses(project()));
    // NaN is listed because every ordered comparison with it is false, so a plain test for height
    // <= 0 would let it through.
    for (double height : {0.0, -1.6, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(height);
        project().stStockInfo.height = height;
        const Refusal r = refusal();
        EXPECT_EQ(r.error,
                  "Set a valid PCB stock thickness before generating mechanical toolpaths.");
        // The stock belongs to no side and no layer, so the refusal points at neither.
        EXPECT_EQ(r.side, Side::Unassigned);
        EXPECT_EQ(r.layer, PCBLayerType::Unknown);
    }
    // Only the height changes, so the refusal that follows comes from the group that was there all
    // along.
    project().stStockInfo.height = 1.6;
    const Refusal unassigned = refusal();
    // Each unassigned hole is named.
    EXPECT_TRUE(unassigned.error.startsWith("Some holes are unassigned: no tool of the Top drill "
                                            "list fits the "))
        << unassigned.error.toStdString();
    EXPECT_TRUE(unassigned.error.endsWith("Add or change tools in Drill Layer before calculating."))
        << unassigned.error.toStdString();
    EXPECT_EQ(unassigned.side, Side::Top);
    EXPECT_EQ(unassigned.layer, PCBLayerType::Drill);
}

// A drill file's entry of several holes is named hole by hole, where each
// one is, not as one hole at their middle.
TEST_F(PcbMechanicalBuilder, AnEntryOfSeveralHolesNamesEachWhereItIs)
{
    drillProcess(Side::Top);
    // The second hole's mesh id is added to the first feature, giving one feature with two meshes
    // at X 40 and X 60. Named as one hole at their middle it would be reported at X 50, where
    // nothing is.
    PCBDrillFeatureInfo pair = sceneHole(Kind::RoundHole, 0.6, 40, 47);
    pair.objectReference.meshUuids
        << sceneHole(Kind::RoundHole, 0.6, 60, 47).objectReference.meshUuids;
    addGroup("drill-unassigned", Side::Top, "", {pair, sceneHole(Kind::RoundHole, 0.25, 5, 47)});
    const QString error = refusal().error;
    // Equal sizes are counted together, so the pair reads as 2 holes of 0.6 mm followed by two
    // places, and the single 0.25 mm hole follows with its own.
    static const QRegularExpression named(
        "fits 2 holes of 0\\.6 mm at X(-?[0-9.]+) Y(-?[0-9.]+), X(-?[0-9.]+) Y(-?[0-9.]+), the "
        "0\\.25 mm hole at X(-?[0-9.]+) Y(-?[0-9.]+) \\(the group");
    // Captures 1 and 2 are the place of the pair's first hole, 3 and 4 of its second, 5 and 6 of
    // the 0.25 mm hole.
    const QRegularExpressionMatch m = named.match(error);
    ASSERT_TRUE(m.hasMatch()) << error.toStdString();
    // The side's frame may lie anywhere: the places keep their distances.
    EXPECT_NEAR(m.captured(3).toDouble() - m.captured(1).toDouble(), 20.0, 0.011);
    // The holes lie at X 40 and X 5, hence 35. The tolerance leaves room for the rounding of
    // numbers printed in a text.
    EXPECT_NEAR(m.captured(1).toDouble() - m.captured(5).toDouble(), 35.0, 0.011);
    // All three holes were placed at Y 47, so their printed Y values must agree whatever the
    // frame's origin.
    for (int y : {4, 6})
        EXPECT_NEAR(m.captured(y).toDouble(), m.captured(2).toDouble(), 0.011);
}

// The gap between hole and cutter decides for a round hole: 1.0 - 0.8 = 0.2 mm is milled as a
// pocket, 1.0 - 0.99 = 0.01 mm is plunged. The slot is milled with either cutter.
TEST_F(PcbMechanicalBuilder, AMillingToolDrillsWhatItFitsAndPocketsTheRest)
{
    drillProcess(Side::Top);
    const PCBDrillFeatureInfo hole10 = sceneHole(Kind::RoundHole, 1.0, 10, 10);
    const PCBDrillFeatureInfo slot = sceneHole(Kind::Slot, 1.2, 20, 10);
    PCBDrillGroupInfo& corn = addGroup("corn-1.000", Side::Top, "corn-0.8", {hole10, slot});

    Built pocketed;
    build(pocketed);
    ASSERT_TRUE(pocketed.error.isEmpty()) << pocketed.error.toStdString();
    // A 1.0 mm hole is 0.2 mm wider than the 0.8 mm cutter: milled.
    ASSERT_EQ(pocketed.paths.size(), 1);
    const auto* pocket = dynamic_cast<const Pocket2DPath*>(pocketed.paths[0]);
    ASSERT_NE(pocket, nullptr);
    EXPECT_EQ(pocket->getType(), PathType::Pocket2D);
    // The title carries the group's nominal 1 mm, although the 1.2 mm slot is in the same pocket.
    EXPECT_EQ(pocket->getPathName(), pocket->getToolNumberStr() + "Hole Pocket 1 mm");
    EXPECT_TRUE(pocket->getPathName().startsWith("[T"));
    // One path holds both features, in the order of the group: the hole's mesh, then the slot's.
    EXPECT_EQ(selected(pocket), hole10.objectReference.meshUuids + slot.objectReference.meshUuids);
    EXPECT_EQ(pocket->getPocketStrategy(), PocketStrategy(0));
    EXPECT_EQ(pocket->getDirection(), Direction(2));
    EXPECT_EQ(pocket->getPathOrder(), PathOrderCLear(0));
    EXPECT_DOUBLE_EQ(pocket->getDepth()->getStartDepth(), 0.0);
    // Through the 1.6 mm board and 0.1 mm beyond: a flat cutter has no point.
    EXPECT_DOUBLE_EQ(pocket->getDepth()->getEndDepth(), 1.6 + 0.1);
    EXPECT_EQ(pocketed.sides.value(pocket), Side::Top);
    EXPECT_EQ(pocketed.counter, 1);
    ASSERT_EQ(pocket->getTools().size(), 1u);

    // A 0.99 mm cutter plunges the hole; the slot is still milled.
    corn.toolId = "corn-0.99";
    Built drilled;
    build(drilled);
    // The same group now splits into two paths, the drilling before the pocket, and both titles
    // still use the nominal 1 mm.
    ASSERT_EQ(drilled.names(),
              QStringList({drilled.paths[0]->getToolNumberStr() + "Drill 1 mm",
                           drilled.paths[1]->getToolNumberStr() + "Hole Pocket 1 mm"}));
    EXPECT_EQ(drilled.paths[0]->getType(), PathType::Drill2D);
    EXPECT_EQ(selected(drilled.paths[0]), hole10.objectReference.meshUuids);
    EXPECT_EQ(selected(drilled.paths[1]), slot.objectReference.meshUuids);
    // Each path takes one count, so two paths out of one group leave 2.
    EXPECT_EQ(drilled.counter, 2);
}

TEST_F(PcbMechanicalBuilder, ARoundedGroupDrillsItsHolesAndRefusesASlot)
{
    drillProcess(Side::Top);
    // Both holes are narrower than the 0.8 mm cutter, which outside a rounded group would not fit
    // them. The rounded flag lets them be drilled together, and the path is named by the nominal
    // 0.6 mm.
    const PCBDrillFeatureInfo a = sceneHole(Kind::RoundHole, 0.55, 10, 10);
    const PCBDrillFeatureInfo b = sceneHole(Kind::RoundHole, 0.6, 12, 10);
    PCBDrillGroupInfo& small =
        addGroup("drill-rounded-0.600", Side::Top, "corn-0.8", {a, b}, true, 0.6);
    Built built;
    build(built);
    ASSERT_EQ(built.paths.size(), 1) << built.error.toStdString();
    EXPECT_TRUE(built.paths[0]->getPathName().endsWith("Drill 0.6 mm"));
    EXPECT_EQ(selected(built.paths[0]).size(), 2);

    // The slot has the same 0.6 mm width as an accepted hole, so only its kind can cause the
    // refusal.
    small.features.append(sceneHole(Kind::Slot, 0.6, 14, 10));
    const Refusal r = refusal();
    EXPECT_EQ(r.error, "A non-round hole cannot use the rounded small-hole drilling group.");
}

TEST_F(PcbMechanicalBuilder, ADrillMustMatchItsHolesExceptADowelPin)
{
    drillProcess(Side::Top);
    const PCBDrillFeatureInfo pin = sceneHole(Kind::RoundHole, 2.0, 5, 5);
    pinsAt({pin});
    // The 1.2 mm hole does not match the 1.0 mm drill, and a drill cannot widen it by milling as a
    // flat cutter could. The expected text stops at the X, because the coordinates depend on the
    // side's frame.
    PCBDrillGroupInfo& g =
        addGroup("corn-1.000", Side::Top, "drill-1.0", {sceneHole(Kind::RoundHole, 1.2, 10, 10)});
    const Refusal r = refusal();
    EXPECT_TRUE(r.error.startsWith("A Drill tool can only drill round holes with matching "
                                   "diameters. Reassign tools in Drill Layer before calculating. "
                                   "In the Top 1.0 mm corn-cutter group, the 1.2 mm hole at X"))
        << r.error.toStdString();
    EXPECT_EQ(r.layer, PCBLayerType::Drill);

    // The pin hole is drilled with the group's 1.0 mm drill all the same.
    g.features = {sceneHole(Kind::RoundHole, 1.0, 10, 10), pin};
    Built built;
    build(built);
    // One group gives two paths: the pin hole is taken out of the ordinary drilling and follows it
    // as an operation of its own, so that it can have a different depth.
    ASSERT_EQ(built.paths.size(), 2) << built.error.toStdString();
    EXPECT_TRUE(built.paths[0]->getPathName().endsWith("Drill 1 mm"));
    EXPECT_TRUE(built.paths[1]->getPathName().endsWith("Dowel Pins"));
    EXPECT_EQ(selected(built.paths[1]), pin.objectReference.meshUuids);
}

TEST_F(PcbMechanicalBuilder, DowelPinsGoEightMillimetresDeepUnlessTheProcessSaysOtherwise)
{
    // The reference stays usable through the addGroup calls, because those append to the list of
    // groups and not to the list of processes.
    PCBLayerStrategyInfo& process = drillProcess(Side::Top);
    const PCBDrillFeatureInfo left = sceneHole(Kind::RoundHole, 2.0, 5, 5);
    const PCBDrillFeatureInfo right = sceneHole(Kind::RoundHole, 2.0, 95, 5);
    pinsAt({left, right});
    addGroup("registration-pins", Side::Top, "drill-2.0", {left, right}, false, 2.0);
    // The tip of this drill is 0.5 / tan 59° = 0.30 mm long, so its expected end depth is 1.6 +
    // 0.30 + 0.1, about 2.00 mm.
    addGroup("corn-1.000", Side::Top, "drill-1.0", {sceneHole(Kind::RoundHole, 1.0, 10, 10)});

    Built built;
    build(built);
    ASSERT_EQ(built.paths.size(), 2) << built.error.toStdString();
    // A group of pins alone gives only the dowel-pin drilling.
    const Paths* pins = built.paths[0];
    EXPECT_EQ(pins->getPathName(), pins->getToolNumberStr() + "Dowel Pins");
    EXPECT_EQ(selected(pins).size(), 2);
    // The pin depth stands by itself: neither the 1.6 mm board nor the length of the drill's point
    // is added to it.
    EXPECT_DOUBLE_EQ(pins->getDepth()->getEndDepth(), 8.0);
    // The 1 mm drill goes through by its 118° point and 0.1 mm beyond.
    EXPECT_NEAR(built.paths[1]->getDepth()->getEndDepth(),
                1.6 + 0.5 / std::tan(59.0 * 3.14159265358979 / 180.0) + 0.1, 1e-9);

    // The process's own parameter replaces the 8 mm and is used just as given.
    process.parameters.insert("registrationPinEndDepthMm", 5.5);
    Built deeper;
    build(deeper);
    ASSERT_EQ(deeper.paths.size(), 2);
    EXPECT_DOUBLE_EQ(deeper.paths[0]->getDepth()->getEndDepth(), 5.5);

    // A value that is present but unusable is refused, not replaced by the default 8. The text "8"
    // is not converted to a number, and 0 is as wrong as -2.
    for (const QJsonValue& bad : {QJsonValue("8"), QJsonValue(0), QJsonValue(-2)}) {
        process.parameters.insert("registrationPinEndDepthMm", bad);
        EXPECT_EQ(refusal().error, "Set a valid positive end depth for Dowel Pins.");
    }
}

TEST_F(PcbMechanicalBuilder, GroupsTheChecksRefuse)
{
    drillProcess(Side::Top);
    const PCBDrillFeatureInfo hole = sceneHole(Kind::RoundHole, 1.0, 10, 10);
    PCBDrillGroupInfo& g = addGroup("corn-1.000", Side::Top, "", {hole});
    // Each row makes one usable group unusable and gives the exact text expected. The blanks in
    // the first row show that a tool id of spaces counts as none.
    const struct
    {
        const char* what;
        std::function<void(PCBDrillGroupInfo&)> change;
        const char* error;
    } cases[] = {
        {"no tool", [](PCBDrillGroupInfo& x) { x.toolId = "  "; },
         "Select a machining tool for Top 1.0 mm corn-cutter group."},
        {"tool gone", [](PCBDrillGroupInfo& x) { x.toolId = "gone"; },
         "The selected tool for Top 1.0 mm corn-cutter group is no longer available."},
        {"no key", [](PCBDrillGroupInfo& x) { x.groupKey.clear(); },
         "The feature information for Top 1.0 mm corn-cutter group is invalid."},
        {"no size",
         [](PCBDrillGroupInfo& x) {
             // With size 0 and the rounded flag the label reads "0.0 mm drilling group", though
             // the key is still corn-1.000.
             x.nominalToolDiameterMm = 0;
             x.roundedSmallHoleGroup = true;
         },
         "The feature information for Top 0.0 mm drilling group is invalid."},
        {"invalid hole",
         [](PCBDrillGroupInfo& x) { x.features[0].objectReference.meshUuids.clear(); },
         "An invalid hole feature is present in Top 1.0 mm corn-cutter group."},
        {"hole not in the scene",
         [](PCBDrillGroupInfo& x) {
             // The feature still names a mesh and so is valid in itself; what fails is finding
             // that mesh in the scene. The row before has no id at all and gets a different text.
             x.features[0].objectReference.meshUuids = QStringList{"gone"};
         },
         "No valid geometry is available for a 1.000 mm feature in Top 1.0 mm corn-cutter "
         "group."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning through the reference overwrites the group inside the project, so each case
        // starts from a usable group and no change carries over to the next.
        g = group("corn-1.000", Side::Top, "corn-1.0", {hole});
        c.change(g);
        EXPECT_EQ(refusal().error, c.error);
    }
    // The geometry-free check passes a hole missing from the scene.
    g = group("corn-1.000", Side::Top, "corn-1.0", {hole});
    g.features[0].objectReference.meshUuids = QStringList{"gone"};
    // The same group was refused by validate in the last row. Here the three outputs are null,
    // which this check accepts.
    EXPECT_TRUE(Builder::validateConfiguration(scene(), project(), nullptr, nullptr, nullptr));

    // Manual tools that no longer fit their holes.
    g = group("corn-1.000", Side::Top, "corn-1.0", {sceneHole(Kind::RoundHole, 0.9, 1, 1)});
    PCBLayerStrategyInfo* process = &pcb().layerStrategies.first();
    // Marks the tools as chosen by hand. A 1.0 mm cutter cannot make a 0.9 mm hole, and with this
    // mark the mismatch is refused and the user asked to reassign.
    process->parameters.insert("drillToolsUserAdjusted", true);
    EXPECT_TRUE(refusal().error.startsWith(
        "A tool no longer matches its assigned holes. Reassign tools in Drill Layer before "
        "calculating. In the Top 1.0 mm corn-cutter group, the 0.9 mm hole at X"))
        << refusal().error.toStdString();

    // Only groups of switched-off processes or switched-off groups.
    process->parameters.remove("drillToolsUserAdjusted");
    // The Drill process remains enabled while its only group is off. That is refused, unlike a
    // project without any enabled process, which passes with nothing to do.
    g.machiningEnabled = false;
    const Refusal none = refusal();
    EXPECT_EQ(none.error,
              "No valid hole or slot groups are available for the enabled Drill process.");
    EXPECT_EQ(none.side, Side::Top);
    EXPECT_EQ(none.layer, PCBLayerType::Drill);
}

TEST_F(PcbMechanicalBuilder, BothOutlineProcessesOfATwoSidedBoardCutOnceFromTheBottom)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    const QStringList meshes = outlineSource("outline", {"edge.gm1"});
    // Both processes name the same source, which must not be cut twice. The one path takes the
    // tool of the first process and the execution side Bottom.
    outlineProcess(Side::Top, "corn-1.0", "outline");
    outlineProcess(Side::Bottom, "corn-0.8", "outline");
    // This outline is switched on for machining too, yet adds no second path, and the cut follows
    // the mapped meshes and not this rectangle.
    manualOutline(Side::Bottom, "corn-1.0");

    Built built;
    build(built);
    ASSERT_EQ(built.paths.size(), 1) << built.error.toStdString();
    const auto* outline = dynamic_cast<const Contour2DPath*>(built.paths[0]);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getPathName(), outline->getToolNumberStr() + "Outline");
    EXPECT_EQ(outline->getType(), PathType::Contour2D);
    EXPECT_EQ(built.sides.value(outline), Side::Bottom);
    EXPECT_EQ(selected(outline), meshes);
    EXPECT_EQ(outline->getContourPosition(), ContourPosition(0));
    EXPECT_DOUBLE_EQ(outline->getDepth()->getEndDepth(), 1.6 + 0.1);
    // Holding tabs are on without the test asking for them: four placed automatically, 1.5 high.
    // Switching off outlineSupportEnabled below removes them.
    EXPECT_EQ(outline->getTab().getSupportTabs(), SupportTabs(1));
    EXPECT_EQ(outline->getTab().tabsAutoNums, 4);
    EXPECT_DOUBLE_EQ(outline->getTab().getTabsHeight(), 1.5);
    EXPECT_EQ(outline->getTools()[0]->getId(), "corn-1.0"); // the first process's tool

    pcb().outlineSupportEnabled = false;
    Built untabbed;
    build(untabbed);
    ASSERT_EQ(untabbed.paths.size(), 1);
    EXPECT_EQ(dynamic_cast<const Contour2DPath*>(untabbed.paths[0])->getTab().getSupportTabs(),
              SupportTabs(0));
}

TEST_F(PcbMechanicalBuilder, AManualOutlineOfTheOutlineSideReplacesTheMappedGeometry)
{
    outlineSource("outline", {"edge.gm1"});
    outlineProcess(Side::Top, "corn-1.0", "outline");
    // Enabled but not machined, so it supplies only the geometry. Its corn-0.8 must not appear in
    // the path, which keeps the process's corn-1.0.
    const PCBOutlineFallbackState& manual = manualOutline(Side::Top, "corn-0.8", false);
    // Resolving the outline here gives the mesh id that the build has to select; the build must
    // arrive at the same representation for the ids to match.
    const PCBOutlineRepresentation representation =
        PCBOutlineCenterlineService::resolveRepresentation(scene(), project(), manual, Side::Top);
    ASSERT_TRUE(representation.resolved) << representation.message.toStdString();

    Built built;
    build(built);
    ASSERT_EQ(built.paths.size(), 1) << built.error.toStdString();
    EXPECT_EQ(selected(built.paths[0]), QStringList({representation.meshId}));
    EXPECT_EQ(built.paths[0]->getTools()[0]->getId(), "corn-1.0");
}

TEST_F(PcbMechanicalBuilder, AManualOutlineAloneIsCutWithItsOwnTool)
{
    PCBOutlineFallbackState& manual = manualOutline(Side::Top, "corn-0.8");
    Built built;
    build(built);
    ASSERT_EQ(built.paths.size(), 1) << built.error.toStdString();
    EXPECT_EQ(built.paths[0]->getTools()[0]->getId(), "corn-0.8");
    EXPECT_EQ(built.sides.value(built.paths[0]), Side::Top);

    // Without references there is nothing to cut, and a machined outline in that state is refused,
    // not skipped.
    manual.objectReferences.clear();
    const Refusal r = refusal();
    EXPECT_EQ(r.error, "No valid manual board-outline geometry is available for Top.");
    EXPECT_EQ(r.layer, PCBLayerType::Outline);
    EXPECT_EQ(r.side, Side::Top);
    // For this mode the test asks only for some text and leaves the wording open.
    manual.contourMode = Mode::DoubleLine;
    EXPECT_FALSE(refusal().error.isEmpty());

    // Two machined manual outlines on a two-sided board.
    manualOutline(Side::Top, "corn-0.8");
    pcb().boardMode = PCBBoardMode::DoubleSided;
    // Reached through first() and no longer through manual, because appending the second outline
    // may have moved the list and left that reference dangling.
    pcb().outlineFallbacks.first().side = Side::Bottom;
    pcb().outlineFallbacks.first().executionSide = Side::Bottom;
    // The first outline still has no geometry, so this text also shows that the one-side rule is
    // checked before the geometry.
    const Refusal twice = refusal();
    EXPECT_EQ(twice.error, "Enable manual PCB Outline machining on only one side.");
    EXPECT_EQ(twice.layer, PCBLayerType::Outline);
}

TEST_F(PcbMechanicalBuilder, OutlineLayersByTheirMarkers)
{
    // Where a layer is marked --Basic, only that one is taken, and the unmarked third layer is
    // passed over along with the pad layer.
    const QStringList marked = outlineSource("marked", {"edge --Basic", "edge --PAD", "edge"});
    // Without a --Basic layer the unmarked ones count. The pad marker is found in lower case and
    // in the middle of a name, so only "edge a" remains.
    const QStringList unmarked = outlineSource("plain", {"edge a", "edge --pad b"});
    const ProjectInfo& info = project();
    EXPECT_EQ(Detail::sourceBasicMeshes(scene(), info, pcb().sources[0], Side::Top),
              QStringList({marked[0]}));
    EXPECT_EQ(Detail::sourceBasicMeshes(scene(), info, pcb().sources[1], Side::Top),
              QStringList({unmarked[0]}));

    PCBLayerStrategyInfo& process = outlineProcess(Side::Top, "corn-1.0", "plain");
    // An id without a source adds nothing and stops nothing; the meshes of the others follow in
    // the order of this list.
    process.sourceIds = QStringList{"marked", "nobody", "plain"};
    EXPECT_EQ(Detail::mappedOutlineMeshes(scene(), info, process, Side::Top),
              QStringList({marked[0], unmarked[0]}));
    // The source is still listed by the process, but as it is no longer confirmed its mesh drops
    // out.
    pcb().sources[1].strMappingState = QStringLiteral("NeedsReview");
    EXPECT_EQ(Detail::mappedOutlineMeshes(scene(), info, process, Side::Top),
              QStringList({marked[0]}));

    process.sourceIds = QStringList{"plain"};
    const Refusal r = refusal();
    EXPECT_EQ(r.error, "No valid geometry is available for the Top board outline.");
    EXPECT_EQ(r.layer, PCBLayerType::Outline);
    // The geometry is still missing here, so the change of message shows that the tool is checked
    // first.
    process.toolId.clear();
    EXPECT_EQ(refusal().error, "Select a machining tool for Top board outline.");
}

TEST_F(PcbMechanicalBuilder, SmallRules)
{
    PCBObjectReference a, b;
    a.meshUuids = QStringList{"m1", "m2"};
    b.meshUuids = QStringList{"m2"};
    // One common mesh, m2, is enough; the lists need not be equal.
    EXPECT_TRUE(Detail::referencesSameGeometry(a, b));
    b.meshUuids = QStringList{"m3"};
    a.graphicsId = b.graphicsId = 4;
    EXPECT_FALSE(Detail::referencesSameGeometry(a, b)); // both have meshes: ids decide
    // With no mesh on one side the graphics ids are compared instead, and 4 equals 4.
    b.meshUuids.clear();
    EXPECT_TRUE(Detail::referencesSameGeometry(a, b));
    // -1 stands for no graphics, so two of them do not make a match.
    a.graphicsId = b.graphicsId = -1;
    EXPECT_FALSE(Detail::referencesSameGeometry(a, b));

    // Each tool also carries a diameter that must be passed over: 3.175 for the first two, where
    // the drill or tip diameter counts, and the 0.2 tip for the last, where the plain diameter
    // counts.
    Tool drillTool;
    drillTool.setToolType(5);
    drillTool.setDiameter(3.175);
    drillTool.setDrillDiameter(0.8);
    Tool engraver;
    engraver.setToolType(3);
    engraver.setDiameter(3.175);
    engraver.setTipDiameter(0.2);
    Tool flatTool;
    flatTool.setToolType(1);
    flatTool.setDiameter(1.5);
    flatTool.setTipDiameter(0.2);
    EXPECT_DOUBLE_EQ(Detail::effectiveToolDiameter(drillTool), 0.8);
    EXPECT_DOUBLE_EQ(Detail::effectiveToolDiameter(engraver), 0.2);
    EXPECT_DOUBLE_EQ(Detail::effectiveToolDiameter(flatTool), 1.5);

    // No Drill process exists in this test, so the default depth answers.
    EXPECT_DOUBLE_EQ(Detail::registrationPinEndDepth(pcb(), Side::Bottom), 8.0);
    pcb().boardMode = PCBBoardMode::DoubleSided;
    // On a two-sided board the outline goes to the bottom even when asked for the top; a
    // single-sided board keeps the side asked for.
    EXPECT_EQ(Detail::outlineExecutionSide(pcb(), Side::Top), Side::Bottom);
    pcb().boardMode = PCBBoardMode::SingleTop;
    EXPECT_EQ(Detail::outlineExecutionSide(pcb(), Side::Top), Side::Top);
}
