// The common road of a generation run and the 2D contour, pocket and drill
// operations, over a recording path generator.

#include "tests/support/FacadeView.h"
#include "tests/workspace/BridgeFixture.h"

#include "model/Contour2DPath.h"
#include "model/Drill2DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Ramping.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using bridgetest::BridgeWorkspace;
using bridgetest::cutter;

// Runs the facade's contour, pocket and drill generation against a recording generator and checks
// the parameters handed over, the return codes, and what becomes of the operation's preview map
// and time. The generator, paths, plays a script: how many previews to make, which code to return,
// the time, and whether to throw. Tests set the script before the call and read the record
// afterwards. BridgeRunTest holds what the operations share, and Generate2DTest adds an outline
// and a contour builder. The ramp built here fails or fits depending on the cutter's step-down.
Ramping impossibleRamp()
{
    // Length 0.9 is shorter than half of a step-down of 2.
    Ramping ramping;
    ramping.setRampingType(static_cast<RampingType>(1));
    // The length must reach half the step-down: a step-down of 1 needs 0.5, which 0.9 meets, while
    // a step-down of 2 needs 1.0, which it does not.
    ramping.setRampingDistance(0.9);
    return ramping;
}

// The scene, the generator and the rectangle helper come from the BridgeWorkspace base. Bases are
// built before members, so app.workspaceView can already be used when facade is initialised.
class BridgeRunTest : public ::testing::Test, protected BridgeWorkspace
{
protected:
    // The facade is one shared instance, held here by reference and pointed at this test's own
    // view.
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get());
};

// An operation without a tool is not an error: all three calls return 0, never reach the generator
// and leave the stored previews alone.
TEST_F(BridgeRunTest, NoCutterMeansNothingToDo)
{
    Mesh* outline = rectangle(0, 0, 10, 10);
    Contour2DPath contour;
    Pocket2DPath pocket;
    Drill2DPath drill;
    // The three calls have different names and parameter types, so each is wrapped in a lambda
    // beside its operation, and one loop can check them all through the Paths base.
    const std::pair<Paths*, std::function<int()>> cases[] = {
        {&contour, [&] { return facade.generateContourPath(&contour); }},
        {&pocket, [&] { return facade.generate2DPocketPath(&pocket); }},
        {&drill, [&] { return facade.generate2DDrillPath(&drill); }},
    };
    for (const auto& [path, generate] : cases) {
        path->setSelectedMeshesUuid({outline->uuid});
        // The id belongs to no mesh; it only has to come back unchanged, which shows that the map
        // was not rewritten.
        path->setMapGcodeMeshesUuid({{0, {"kept"}}});
        EXPECT_EQ(generate(), 0);
        EXPECT_EQ(path->getMapGcodeMeshesUuid(), (bridgetest::PreviewMap{{0, {"kept"}}}));
    }
    EXPECT_EQ(paths->runs, 0);
}

// A successful run that makes no preview must not replace the operation's map with an empty one or
// overwrite its time.
TEST_F(BridgeRunTest, RunWithoutPreviewKeepsTheOperationsMapAndTime)
{
    Mesh* outline = rectangle(0, 0, 10, 10);
    const bridgetest::PreviewMap earlier = bridgetest::addPreviews(app.getScene(), 1);
    Pocket2DPath path;
    path.appendTool(cutter());
    // An empty id, one that no mesh has and a repeated one: the generator must be handed the
    // outline once.
    path.setSelectedMeshesUuid({"", outline->uuid, "gone", outline->uuid});
    path.setMapGcodeMeshesUuid(earlier);
    path.setEstimatedProcessingTime(99.0);

    EXPECT_EQ(facade.generate2DPocketPath(&path), 0);
    EXPECT_EQ(paths->runs, 1);
    EXPECT_EQ(paths->handedMeshes, (std::vector<Mesh*>{outline}));
    // The generator is given the operation's earlier map, which is how it knows which previews to
    // take out of the scene.
    EXPECT_EQ(paths->handedMap, earlier);
    EXPECT_EQ(path.getMapGcodeMeshesUuid(), earlier);
    EXPECT_EQ(path.getEstimatedProcessingTime(), 99.0);
    // The generator took the earlier preview out of the scene all the same.
    EXPECT_EQ(app.getScene()->getMeshById(earlier.at(0).front()), nullptr);
}

TEST_F(BridgeRunTest, NewPreviewsAreStoredAndShowOnlyTheirCuts)
{
    Mesh* outline = rectangle(0, 0, 10, 10);
    Contour2DPath path;
    path.appendTool(cutter());
    path.setSelectedMeshesUuid({outline->uuid});
    path.setEstimatedProcessingTime(99.0);
    // Two previews, return code 0, a time of 12.5 and no exception, in the order of the script's
    // fields.
    paths->script = {2, 0, 12.5, false};

    EXPECT_EQ(facade.generateContourPath(&path), 0);
    const bridgetest::PreviewMap stored = path.getMapGcodeMeshesUuid();
    EXPECT_EQ(stored, paths->getGcodeMeshesUuidMap());
    ASSERT_EQ(stored.at(0).size(), 2u);
    EXPECT_EQ(path.getEstimatedProcessingTime(), 12.5);
    for (const std::string& id : stored.at(0)) {
        Mesh* preview = app.getScene()->getMeshById(id);
        ASSERT_NE(preview, nullptr);
        // The cast is unchecked and relies on preview meshes carrying a GCodeMaterial. The flag
        // must be set on each new preview, not just the first.
        EXPECT_TRUE(static_cast<GCodeMaterial*>(preview->material.get())->showOnlySlowMove);
    }
    EXPECT_EQ(paths->handed.maxFeedRate, 4321.0);
}

// The facade does not turn an exception into a return code, so callers have to expect it. The map
// and the time are stored only after the generator returns, so the operation keeps its old ones.
TEST_F(BridgeRunTest, EngineExceptionPassesThroughAndTheOperationKeepsItsPreview)
{
    Mesh* outline = rectangle(0, 0, 10, 10);
    Contour2DPath path;
    path.appendTool(cutter());
    path.setSelectedMeshesUuid({outline->uuid});
    path.setMapGcodeMeshesUuid({{0, {"kept"}}});
    path.setEstimatedProcessingTime(7.0);
    paths->script.throws = true;
    EXPECT_THROW(facade.generateContourPath(&path), std::runtime_error);
    EXPECT_EQ(path.getMapGcodeMeshesUuid(), (bridgetest::PreviewMap{{0, {"kept"}}}));
    EXPECT_EQ(path.getEstimatedProcessingTime(), 7.0);
}

// Adds a 40 by 30 outline for every operation to work on. The inherited tests are not run again,
// because each TEST_F belongs to the fixture it names.
class Generate2DTest : public BridgeRunTest
{
protected:
    // Returns a plain pointer that the fixture owns through owned, so callers must not delete it;
    // it stays valid to the end of the test.
    Contour2DPath* contour(int position, int tabs)
    {
        auto* path = new Contour2DPath();
        owned.emplace_back(path);
        path->appendTool(cutter());
        path->setSelectedMeshesUuid({outline->uuid});
        path->setContourPosition(static_cast<ContourPosition>(position));
        // This is a copy, so the changed tab has to be set back on the path.
        Tab tab = path->getTab();
        tab.setSupportTabs(static_cast<SupportTabs>(tabs));
        tab.setTabsWidth(4.0);
        tab.setTabsHeight(1.5);
        path->setTab(tab);
        return path;
    }

    Mesh* outline = rectangle(0, 0, 40, 30);
    // Destroyed with the derived part of the fixture, before the workspace in the base goes.
    std::vector<std::unique_ptr<Paths>> owned;
};

// Follows each setting of the operation into the generator's record. The contour position is
// translated and not passed on: 0 becomes type 1, 1 becomes 0, 2 becomes 6, and 5 becomes 0 as
// well.
TEST_F(Generate2DTest, ContourRecordFromTheOperation)
{
    struct Case
    {
        int position;
        int tabs;
        int machiningType;
        float tabsOn;
    };
    // Tab mode 1 would place default tabs; 2 (custom) switches tabs on too.
    const Case cases[] = {{0, 0, 1, 0.0f}, {1, 2, 0, 1.0f}, {2, 2, 6, 1.0f}, {5, 0, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Contour2DPath* path = contour(c.position, c.tabs);
        path->setWorkDirection(static_cast<WorkDirection>(0));
        path->setPathOrder(static_cast<PathOrder>(2));
        path->setPositionOffset(0.25);
        path->setEnableStartPosition(true);
        path->contourSettings.useHelix = true;
        path->contourSettings.helixStartOffset = 0.5;
        path->contourSettings.retractLayerDepth = 3.0;
        ASSERT_EQ(facade.generateContourPath(path), 0);
        const ContourParam& p = paths->handed;
        EXPECT_EQ(p.contourType, c.machiningType);
        // The record keeps the tab switch as a float, 1 for on and 0 for off; the tab sizes are
        // handed over even when it is off.
        EXPECT_EQ(p.tabsOn, c.tabsOn);
        EXPECT_FLOAT_EQ(p.tabWidth, 4.0f);
        EXPECT_FLOAT_EQ(p.tabHeight, 1.5f);
        EXPECT_EQ(p.workDirection, 0);
        EXPECT_EQ(p.offsetDirection, 4);
        EXPECT_EQ(p.pathOrder, 2);
        EXPECT_FLOAT_EQ(p.positionOffset, 0.25f);
        EXPECT_TRUE(p.enableStartPosition);
        EXPECT_TRUE(p.useHelix);
        EXPECT_EQ(p.helixStartOffset, 0.5);
        EXPECT_EQ(p.retractLayerDepth, 3.0);
        // The record holds a radius: the default cutter is 6 across.
        EXPECT_FLOAT_EQ(p.toolRadius, 3.0f);
        EXPECT_EQ(paths->flags, (std::vector<bool>{true, false}));
    }
}

// The ramp has to be checked before anything else happens. Tab mode 1 would place tabs, so the
// empty support list and the outline without children show that the failure came before that step
// and before the generator ran.
TEST_F(Generate2DTest, ContourRampFailureChangesNothing)
{
    Contour2DPath* path = contour(0, 1);
    path->getTools().first()->setStepDown(2.0);
    path->setRamping(impossibleRamp());
    // The code -3 reports a ramp that cannot be met, for contours and pockets alike.
    EXPECT_EQ(facade.generateContourPath(path), -3);
    EXPECT_EQ(paths->runs, 0);
    EXPECT_TRUE(path->getSupportList().isEmpty());
    EXPECT_TRUE(outline->children.empty());
}

// The first cutter goes into the main record and the other two, in their order, into a list.
// Directions 0 to 3 map to 3 less the direction, and 4 maps to 0 like 3 does.
TEST_F(Generate2DTest, PocketDirectionsAndFurtherCutters)
{
    const std::pair<int, int> directions[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 0}};
    for (const auto& [direction, code] : directions) {
        Pocket2DPath path;
        path.appendTool(cutter(6.0));
        path.appendTool(cutter(4.0));
        path.appendTool(cutter(2.0));
        path.setSelectedMeshesUuid({outline->uuid});
        path.setDirection(static_cast<Direction>(direction));
        path.setPocketStrategy(static_cast<PocketStrategy>(1));
        path.setPathDirection(static_cast<PathDirection>(0));
        path.setParallelAngle(30.0);
        path.spiral = true;
        ASSERT_EQ(facade.generate2DPocketPath(&path), 0);
        EXPECT_EQ(paths->handed.offsetDirection, code) << direction;
        EXPECT_EQ(paths->handed.contourType, 3);
        EXPECT_EQ(paths->handed.workDirection, 0);
        EXPECT_FLOAT_EQ(paths->handed.parallelAngle, 30.0f);
        EXPECT_TRUE(paths->handed.spiral);
        ASSERT_EQ(paths->handedList.size(), 2u);
        // The list starts with the second cutter: diameters 4 and 2 give radii 2 and 1.
        EXPECT_FLOAT_EQ(paths->handedList[0].toolRadius, 2.0f);
        EXPECT_FLOAT_EQ(paths->handedList[1].toolRadius, 1.0f);
        for (const ContourParam& further : paths->handedList) {
            // Only the first cutter takes the operation's spiral setting; the offset direction
            // applies to all of them.
            EXPECT_FALSE(further.spiral);
            EXPECT_EQ(further.offsetDirection, code);
        }
    }
}

// The first cutter's ramp fits and only the second one's does not, so every cutter must be checked
// before the generator starts, or part of the pocket would already have been computed.
TEST_F(Generate2DTest, PocketFailsWhenAnyCuttersRampCannotBeMet)
{
    Pocket2DPath path;
    path.appendTool(cutter(6.0, 1.0));
    path.appendTool(cutter(4.0, 2.0));
    path.setSelectedMeshesUuid({outline->uuid});
    path.setRamping(impossibleRamp()); // fine for a step-down of 1, not of 2
    EXPECT_EQ(facade.generate2DPocketPath(&path), -3);
    EXPECT_EQ(paths->runs, 0);
}

TEST_F(Generate2DTest, FailedPocketLeavesNoPreview)
{
    Pocket2DPath path;
    path.appendTool(cutter());
    path.setSelectedMeshesUuid({outline->uuid});
    path.setMapGcodeMeshesUuid({{0, {"kept"}}});
    path.setEstimatedProcessingTime(5.0);
    // The generator makes two previews and then reports -1, so there is something in the scene to
    // clean up.
    paths->script = {2, -1, 30.0, false};
    EXPECT_EQ(facade.generate2DPocketPath(&path), -1);
    const bridgetest::PreviewMap made = paths->getGcodeMeshesUuidMap();
    ASSERT_EQ(made.at(0).size(), 2u);
    // The ids are still in the generator's map, but their meshes must be gone from the scene, and
    // the operation must not take over the map or the time of 30.
    for (const std::string& id : made.at(0))
        EXPECT_EQ(app.getScene()->getMeshById(id), nullptr);
    EXPECT_EQ(path.getMapGcodeMeshesUuid(), (bridgetest::PreviewMap{{0, {"kept"}}}));
    EXPECT_EQ(path.getEstimatedProcessingTime(), 5.0);
}

// Unlike a pocket, a drill goes by whether a preview was made: one preview with code -1 counts as
// success, returns 0 and is stored.
TEST_F(Generate2DTest, DrillReportsSuccessWhenItWritesAMoveWhateverTheEngineSaid)
{
    // Retract position 2 is passed on as 2, but 3 becomes 0.
    const std::pair<int, int> retracts[] = {{2, 2}, {3, 0}};
    for (const auto& [retract, expected] : retracts) {
        Drill2DPath path;
        path.appendTool(cutter());
        path.setSelectedMeshesUuid({outline->uuid});
        path.setRetractPosition(static_cast<RetractPosition>(retract));
        path.setRetractZ(4.0);
        path.setRetractDistance(1.5);
        paths->script = {1, -1, 3.0, false};
        EXPECT_EQ(facade.generate2DDrillPath(&path), 0);
        EXPECT_EQ(paths->handed.contourType, 5);
        EXPECT_TRUE(paths->handed.isDrill);
        EXPECT_EQ(paths->handed.retractPosition, expected);
        EXPECT_FLOAT_EQ(paths->handed.retractZ, 4.0f);
        EXPECT_FLOAT_EQ(paths->handed.retractDistance, 1.5f);
        // A contour sets the first of these flags; a drill sets neither.
        EXPECT_EQ(paths->flags, (std::vector<bool>{false, false}));
        // The failed run's preview is still the drill's.
        EXPECT_EQ(path.getMapGcodeMeshesUuid(), paths->getGcodeMeshesUuidMap());
    }
}

// A run that wrote no line is no drilling, whatever code the engine gave:
// it fails and the drill keeps its earlier preview.
TEST_F(Generate2DTest, DrillThatWritesNoMoveFails)
{
    Drill2DPath path;
    path.appendTool(cutter());
    path.setSelectedMeshesUuid({outline->uuid});
    path.setMapGcodeMeshesUuid({{0, {"kept"}}});
    // No preview but a success code of 0, the reverse of the test above; the result must be the
    // generator's no-geometry code and not 0.
    paths->script = {0, 0, 3.0, false};
    EXPECT_EQ(facade.generate2DDrillPath(&path), PathGenerator::kNoGeometryOfKind);
    EXPECT_EQ(path.getMapGcodeMeshesUuid(), (bridgetest::PreviewMap{{0, {"kept"}}}));
}

} // namespace
