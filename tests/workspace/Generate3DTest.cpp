// 3D relief, 3D pocket, 3D contour and 3D drill generation, and the STEP
// face loan around them, over recording generators.

#include "geometry/MathConstants.h"
#include "tests/support/FacadeView.h"
#include "tests/workspace/BridgeFakes.h"

#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Ramping.h"
#include "model/Relief3DPath.h"
#include "scene/GridMesh.h"
#include "scene/MeshHelper.h"
#include "workspace/Interaction.h"
#include "workspace/ToolpathGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using bridgetest::cutter;
using bridgetest::FakeWorkspace;
using bridgetest::PreviewMap;

// Ramping type 1 takes its slope from a length rather than an angle. `height` goes in as the
// ramping Z, and 0 is what the tests use when they only care about the length.
Ramping lengthRamp(double length, double height = 0.0)
{
    Ramping ramping;
    ramping.setUseRamping(true);
    ramping.setRampingType(static_cast<RampingType>(1));
    ramping.setRampingDistance(length);
    ramping.setRampingZ(height);
    return ramping;
}

// Members are initialised after the FakeWorkspace base, so the workspace and its recording
// generators exist before the facade is pointed at them. Each test then reads what the facade
// handed over: `handed` is the record of the first cutter and `log.list` holds those of the
// cutters after it.
class Generate3DTest : public ::testing::Test, protected FakeWorkspace
{
protected:
    // The facade is a process-wide singleton, so it has to be redirected to this test's own
    // workspace view before use; otherwise it could still work with the view of an earlier test.
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get());
    Mesh* model = stepModel({}, -1);
};

// Two cutters make two records. The allowance, side allowance and finishing lists are read by
// cutter index, while the earlier paths go to the first record alone.
TEST_F(Generate3DTest, ReliefRecordsTakeEachCuttersAllowanceAndFinishing)
{
    Relief3DPath path;
    path.appendTool(cutter(6.0));
    path.appendTool(cutter(3.0));
    path.setSelectedMeshesUuid({model->uuid});
    path.setMachiningAllowance({0.5, 0.0});
    path.setListFinishing({false, true});
    path.setLstSideAllowance({0.2, 0.1});
    Pocket3DPath earlier;
    // Naming an earlier path is what turns on rest machining in the first record below. `earlier`
    // lives on the stack and is handed on by pointer, so it must outlive the run.
    path.setLstPrePaths({&earlier});
    path.setBoundType(static_cast<BoundType>(2));
    path.setPocketStrategy(static_cast<PocketStrategy>(0));
    path.setDirection(static_cast<Direction>(1));
    path.getDepth()->setEndDepth(8.0);
    // The script sets what the fake run yields, in order: previews made, return code, estimated
    // time and whether it throws. Here that is two previews, success and a time of 40.
    relief->log.script = {2, 0, 40.0, false};

    ASSERT_EQ(facade.generate3DReliefPath(&path), 0);
    const ContourParam& first = relief->handed;
    EXPECT_FLOAT_EQ(first.axialAllowance, 0.5f);
    EXPECT_FALSE(first.finishing);
    EXPECT_FLOAT_EQ(first.sideAllowance, 0.2f);
    EXPECT_TRUE(first.restMachining);
    EXPECT_EQ(first.prePaths, (QList<Paths*>{&earlier}));
    EXPECT_EQ(first.boundType, 2);
    // Enum values are translated, not passed through: pocket strategy 0 becomes contour type 4,
    // and direction 1 becomes offset direction 2. The bound type above goes over unchanged.
    EXPECT_EQ(first.contourType, 4);
    EXPECT_EQ(first.offsetDirection, 2);
    EXPECT_FLOAT_EQ(first.endDepth, 8.0f);
    EXPECT_FLOAT_EQ(first.fluteLength, 5.0f);
    // One entry for two cutters: the first cutter's record travels separately as `handed`, so the
    // list is always one shorter than the tool list in these runs.
    ASSERT_EQ(relief->log.list.size(), 1u);
    const ContourParam& second = relief->log.list.front();
    EXPECT_FLOAT_EQ(second.axialAllowance, 0.0f);
    EXPECT_TRUE(second.finishing);
    // The path lists 0.1 for this cutter, yet the record says 0: a finishing stage leaves no side
    // allowance. The axial 0 above is simply the second entry of its own list.
    EXPECT_FLOAT_EQ(second.sideAllowance, 0.0f);
    EXPECT_TRUE(second.prePaths.isEmpty());
    // The cutter was made with 3.0, a diameter, and the record carries the radius, 1.5.
    EXPECT_FLOAT_EQ(second.toolRadius, 1.5f);
    // After a successful run the path takes over the generator's preview map and its time, so both
    // sides name the same meshes.
    EXPECT_EQ(path.getMapGcodeMeshesUuid(), relief->getMapGcodeMeshesUuid());
    EXPECT_EQ(path.getEstimatedProcessingTime(), 40.0);
}

// The lists may be shorter than the tool list. With two cutters and a single allowance of 0.5,
// index 1 lies past the end and must read as 0, and the lists never set must read as 0 and not
// finishing, without an out-of-range access.
TEST_F(Generate3DTest, ShortPerCutterListsGiveNoAllowanceAndNoFinishing)
{
    Relief3DPath path;
    path.appendTool(cutter());
    path.appendTool(cutter());
    path.setMachiningAllowance({0.5});
    relief->log.script = {1, 0, 0.0, false};
    ASSERT_EQ(facade.generate3DReliefPath(&path), 0);
    EXPECT_FLOAT_EQ(relief->handed.sideAllowance, 0.0f);
    ASSERT_EQ(relief->log.list.size(), 1u);
    EXPECT_FLOAT_EQ(relief->log.list.front().axialAllowance, 0.0f);
    EXPECT_FALSE(relief->log.list.front().finishing);
}

// A run that hands back no toolpath at all (the generator found no region
// to carve, as on a part read 25.4 times too small) is no success.
TEST_F(Generate3DTest, AReliefThatCarvesNothingIsRefusedWithItsOwnCode)
{
    Relief3DPath path;
    path.appendTool(cutter());
    path.setSelectedMeshesUuid({model->uuid});
    // The generator itself reports success (code 0) with no previews, so the facade has to notice
    // the empty result and supply the refusal code itself.
    relief->log.script = {0, 0, 0.0, false};
    EXPECT_EQ(facade.generate3DReliefPath(&path), ToolpathGeneration::kReliefCarvedNothing);
    EXPECT_TRUE(path.getMapGcodeMeshesUuid().empty());
}

// Passes that the cutter fits but that find nothing under the stock's top
// are no region too small for the cutter: a roughing stage has nothing to
// remove (a part flush with the top), a finishing one no model to carve,
// and each says so with no earlier preview left as this run's.
TEST_F(Generate3DTest, AReliefWithPassesButNothingUnderTheTopTellsRoughingFromFinishing)
{
    // A single finishing stage is enough to change the answer: {false, true} gives the same code
    // as {true}, while only lists made up of roughing stages give the nothing-to-rough code.
    struct Case
    {
        QList<bool> finishing;
        int code;
    };
    const Case cases[] = {
        {{false}, ToolpathGeneration::kReliefNothingToRough},
        {{false, false}, ToolpathGeneration::kReliefNothingToRough},
        {{true}, ToolpathGeneration::kReliefNothingUnderStockTop},
        {{false, true}, ToolpathGeneration::kReliefNothingUnderStockTop},
    };
    for (const Case& c : cases) {
        Relief3DPath path;
        // One cutter for each finishing flag, so that every flag belongs to a stage and none is
        // ignored for want of a tool.
        for (int i = 0; i < c.finishing.size(); ++i)
            path.appendTool(cutter());
        path.setListFinishing(c.finishing);
        path.setSelectedMeshesUuid({model->uuid});
        // A preview from before the run is planted so that the empty map checked below proves it
        // was cleared, not merely that nothing was added.
        path.setMapGcodeMeshesUuid({{0, {"an earlier preview"}}});
        // One stage found but no previews made separates this from the carved-nothing refusal,
        // where the count of stages is left as the fixture set it up.
        relief->stagesFound = 1;
        relief->log.script = {0, 0, 0.0, false};
        EXPECT_EQ(facade.generate3DReliefPath(&path), c.code) << c.finishing.size();
        EXPECT_TRUE(path.getMapGcodeMeshesUuid().empty());
    }
}

// A roughing stage whose passes found nothing to remove, while the model's
// top seen from above does lie deeper than the stage's allowance under the
// stock's top (a plate around a cap wider than the gaps the cutter could
// enter): the cutter is too wide to reach down, not the part flush with
// the top.
TEST_F(Generate3DTest, ARoughingThatFindsNothingSaysWhetherTheModelLiesDeeper)
{
    struct Case
    {
        // Height of the lowest point of the model's top seen from above, negative below the
        // stock's top. With no value there is nothing to measure, and the answer falls back to
        // nothing to rough.
        std::optional<float> lowest;
        double allowance, start;
        int code;
    };
    // What counts is the depth below the start depth, compared with the allowance. At -0.6 the
    // depth 0.6 exceeds 0.5, so the cutter is too wide; at -0.52 the excess is only 0.02, which a
    // small tolerance absorbs. At -2.0 with a start depth of 2.0 the remaining depth is 0, so no
    // material is left for roughing.
    const Case cases[] = {
        {-8.4f, 0.5, 0.0, ToolpathGeneration::kReliefTooWideToReach},
        {-0.6f, 0.5, 0.0, ToolpathGeneration::kReliefTooWideToReach},
        // Within the allowance, or above the start depth: nothing to rough.
        {-0.52f, 0.5, 0.0, ToolpathGeneration::kReliefNothingToRough},
        {-2.0f, 0.5, 2.0, ToolpathGeneration::kReliefNothingToRough},
        {0.0f, 0.0, 0.0, ToolpathGeneration::kReliefNothingToRough},
        {std::nullopt, 0.5, 0.0, ToolpathGeneration::kReliefNothingToRough},
    };
    for (const Case& c : cases) {
        Relief3DPath path;
        path.appendTool(cutter(6.0));
        path.setListFinishing({false});
        path.setMachiningAllowance({c.allowance});
        path.getDepth()->setStartDepth(c.start);
        path.setSelectedMeshesUuid({model->uuid});
        relief->stagesFound = 1;
        relief->lowestTop = c.lowest;
        relief->log.script = {0, 0, 0.0, false};
        // The 99 only labels the case without a value in a failure message; it is never given to
        // the facade.
        EXPECT_EQ(facade.generate3DReliefPath(&path), c.code)
            << c.lowest.value_or(99.0f) << " " << c.allowance << " " << c.start;
    }
}

// The start depth of a pocket path reaches the records, but its end depth and last-layer switch do
// not: 12.0 is set below and each record still says 5.0. The relief test above differs, as there
// the path's end depth of 8.0 is handed on.
TEST_F(Generate3DTest, PocketRecordsKeepTheDefaultEndDepth)
{
    Pocket3DPath path;
    path.appendTool(cutter(6.0));
    path.appendTool(cutter(4.0));
    path.getDepth()->setStartDepth(1.0);
    path.getDepth()->setEndDepth(12.0);
    path.getDepth()->setEnableLastLayer(true);
    path.setRadialAllowanceList({0.3f, 0.1f});
    // Deliberately one entry for two cutters: the first record gets 0.2 and the second falls back
    // to 0, independently of the radial list, which is full.
    path.setAxialAllowanceList({0.2f});
    path.setFinshingList({false, true});
    // Both cutters are expected to ramp with a sine of 0.5 / 2.0 = 0.25, which is about 0.2527
    // radians. The angle is compared exactly, so it has to be worked out in double precision and
    // narrowed to float only at the end.
    path.setRamping(lengthRamp(2.0, 3.0));
    // The ramp angle depends on the step-down, so both cutters get the same one before the run and
    // any difference between the records must come from elsewhere.
    for (Tool* tool : path.getTools())
        tool->setStepDown(1.0);

    ASSERT_EQ(facade.generate3DPocketPath(&path), 0);
    const ContourParam& first = pocket->handed;
    EXPECT_FLOAT_EQ(first.startDepth, 1.0f);
    EXPECT_FLOAT_EQ(first.endDepth, 5.0f);
    EXPECT_FALSE(first.enableLastLayer);
    EXPECT_FLOAT_EQ(first.radialAllowance, 0.3f);
    EXPECT_FLOAT_EQ(first.axialAllowance, 0.2f);
    // Descent from the ramp height 3: four zig-zags of 0.5.
    EXPECT_EQ(first.rampAngle2, static_cast<float>(std::asin(0.5 / 2.0)));
    ASSERT_EQ(pocket->log.list.size(), 1u);
    const ContourParam& second = pocket->log.list.front();
    EXPECT_FLOAT_EQ(second.endDepth, 5.0f);
    EXPECT_FLOAT_EQ(second.radialAllowance, 0.1f);
    EXPECT_FLOAT_EQ(second.axialAllowance, 0.0f);
    EXPECT_TRUE(second.finishing);
    // From the start depth: a descent of 2, three zig-zags of 0.5.
    EXPECT_EQ(second.rampAngle2, static_cast<float>(std::asin(0.5 / 2.0)));
}

// Neither a bound type nor a selection is set, so this covers the path's defaults, under which the
// generator receives the stock box in the coordinate system's own frame.
TEST_F(Generate3DTest, PocketRoughingInsideStockIsHandedTheStockBox)
{
    Pocket3DPath path;
    path.appendTool(cutter(6.0));
    ASSERT_EQ(facade.generate3DPocketPath(&path), 0);
    const glm::AABB expected = facade.getStockAABBInCoord();
    // Guards the comparison: two empty boxes could match as well and would prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(pocket->stock.min, expected.min);
    EXPECT_EQ(pocket->stock.max, expected.max);
}

// The cutters share one ramp length of 0.9 but differ in their second argument. The expected -3
// with no run means that ramps are settled for the cutter list before the generator is called at
// all.
TEST_F(Generate3DTest, RampFailureOfAnyCutterStopsBeforeTheGenerator)
{
    Relief3DPath relief3D;
    relief3D.appendTool(cutter(6.0, 1.0));
    relief3D.appendTool(cutter(4.0, 2.0));
    relief3D.setRamping(lengthRamp(0.9));
    EXPECT_EQ(facade.generate3DReliefPath(&relief3D), -3);
    EXPECT_EQ(relief->log.runs, 0);
}

// For the length of a run the model carries the faces chosen for the operation in place of the
// user's own selection. These tests leave the run by different exits and check that the user's
// selection is back each time.
class BridgeRecordsFaceLoanTest : public Generate3DTest
{
protected:
    void SetUp() override
    {
        // The current and the saved selection get different values, so a loan that parks the
        // current faces in the saved fields, or mixes the two up on return, is caught.
        model->selectedFaces = {1, 2};
        model->pickedFace = 2;
        model->savedSelectedFaces = {4};
        model->savedPickedFace = 4;
        path.appendTool(cutter(6.0, 2.0));
        path.setSelectedMeshesUuid({model->uuid});
        // The list holds a zero, a negative number and a repeated 5 on purpose. Only positive
        // faces are lent, each once, which leaves {5, 7}, with 7, the last of them, as the picked
        // face.
        path.setStepMeshFaceSelectionMap({{model->uuid, {5, 0, 7, 5, -2}}});
        // Makes the fake copy this model's selection while it runs, the only moment at which the
        // loan can be seen from outside.
        pocket->log.watched = model;
    }
    // Called after the facade has returned or thrown. All four fields must hold what SetUp put
    // there, the saved pair included.
    void expectOwnSelection()
    {
        EXPECT_EQ(model->selectedFaces, (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(model->pickedFace, 2);
        EXPECT_EQ(*model->savedSelectedFaces, (std::vector<int32_t>{4}));
        EXPECT_EQ(model->savedPickedFace, 4);
    }
    Pocket3DPath path;
};

TEST_F(BridgeRecordsFaceLoanTest, PocketSeesTheOperationsFacesAndGivesThemBack)
{
    ASSERT_EQ(facade.generate3DPocketPath(&path), 0);
    EXPECT_EQ(pocket->log.watchedFaces, (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(pocket->log.watchedPicked, 7);
    expectOwnSelection();
}

// The ramp is refused before the generator runs, so this early return needs the same restoring
// step as a full run.
TEST_F(BridgeRecordsFaceLoanTest, GivenBackAfterARampFailure)
{
    path.setRamping(lengthRamp(0.9));
    EXPECT_EQ(facade.generate3DPocketPath(&path), -3);
    EXPECT_EQ(pocket->log.runs, 0);
    expectOwnSelection();
}

// The exception travels through the facade to the caller, so the selection has to be restored
// while the stack unwinds; code placed after the generator call would be skipped.
TEST_F(BridgeRecordsFaceLoanTest, GivenBackAfterAnEngineException)
{
    pocket->log.script.throws = true;
    EXPECT_THROW(facade.generate3DPocketPath(&path), std::runtime_error);
    expectOwnSelection();
}

// A pocket path without cutters is not an error: it returns 0 without a run. A contour or drill
// path without cutters is refused with -5 instead.
TEST_F(BridgeRecordsFaceLoanTest, GivenBackWithoutCutters)
{
    path.clearTools();
    EXPECT_EQ(facade.generate3DPocketPath(&path), 0);
    EXPECT_EQ(pocket->log.runs, 0);
    expectOwnSelection();
}

// Adds a drawn outline to work on and a factory for contour paths. The contour and drill tests
// here both record through the `paths` generator.
class Generate3DContourTest : public Generate3DTest
{
protected:
    // Every call makes a fresh path, so cases in a loop share no settings. The fixture keeps
    // ownership and the returned pointer stays valid until the test ends.
    Contour3DPath* contour()
    {
        auto* path = new Contour3DPath();
        owned.emplace_back(path);
        path->appendTool(cutter());
        path->setSelectedMeshesUuid({outline->uuid});
        return path;
    }
    Mesh* outline = rectangle(0, 0, 40, 30);
    // Declared last and therefore destroyed first, so the paths are gone before the workspace in
    // the base class is torn down.
    std::vector<std::unique_ptr<Paths>> owned;
};

TEST_F(Generate3DContourTest, DepthsMustNotStartBelowTheEnd)
{
    // With the end at 5.0, a start of 5.0005 still passes and 5.01 is refused with -7, so the
    // comparison allows a tolerance somewhere between 0.0005 and 0.01.
    const std::pair<double, int> cases[] = {{0.0, 0}, {5.0005, 0}, {5.01, -7}};
    for (const auto& [start, code] : cases) {
        Contour3DPath* path = contour();
        path->getDepth()->setStartDepth(start);
        path->getDepth()->setEndDepth(5.0);
        EXPECT_EQ(facade.generate3DContourPath(path, false), code) << start;
    }
    // Three cases but two runs: the refused one never reaches the generator.
    EXPECT_EQ(paths->runs, 2);
}

TEST_F(Generate3DContourTest, ContourStrategyRecord)
{
    // Support tab mode 1 must give 0 and mode 2 must give 1 in the record, which holds the switch
    // as a float.
    const std::pair<int, float> tabs[] = {{1, 0.0f}, {2, 1.0f}};
    for (const auto& [mode, on] : tabs) {
        Contour3DPath* path = contour();
        path->getDepth()->setEndDepth(5.0);
        path->setEndOffset(0.3);
        Tab tab = path->getTab();
        tab.setSupportTabs(static_cast<SupportTabs>(mode));
        path->setTab(tab);
        support placed;
        placed.idmesh = "tab";
        path->setSupportList({placed});
        path->setDirection(static_cast<Direction>(0));
        path->setContourPosition(static_cast<ContourPosition>(2));
        ASSERT_EQ(facade.generate3DContourPath(path, false), 0);
        const ContourParam& p = paths->handed;
        // The end offset is added to the end depth, 5.0 + 0.3 = 5.3, and is also passed by itself
        // as the chamfer depth.
        EXPECT_FLOAT_EQ(p.endDepth, 5.3f);
        EXPECT_FLOAT_EQ(p.chamferEndDepth, 0.3f);
        EXPECT_EQ(p.tabsOn, on);
        // Direction 0 becomes offset direction 3; together with the relief test, where 1 becomes
        // 2, this fixes both ends of the translation.
        EXPECT_EQ(p.offsetDirection, 3);
        EXPECT_EQ(p.contourType, 6);
        // The placed tab is handed over in both modes, so the generator has to go by `tabsOn` and
        // not by whether the list is empty.
        EXPECT_EQ(p.supports.size(), 1u);
        EXPECT_EQ(paths->flags, (std::vector<bool>{true, true}));
    }
}

using ThroughProfileDepth = Generate3DContourTest;

// A contour along whole models' outlines, outside or inner, hands the
// generator their lowest point inside its outline (the outline lies
// higher, at their upward faces) and, like every 3D contour, the stock's
// bottom as the deepest a measure may reach; a clearing, a contour of
// chosen faces, one without models or one around none of them keeps its
// outline's height.
TEST_F(ThroughProfileDepth, TheBridgeHandsTheModelsFootAndTheStockBottom)
{
    // This mesh stands for the stock. It reaches from z -10 to 0, which is where the depth limit
    // of 10 expected in every case comes from.
    Mesh* grid = MeshHelper::createCube(glm::vec3(0.0f, 0.0f, -10.0f),
                                        glm::vec3(100.0f, 50.0f, 0.0f), glm::vec3(0.5f));
    grid->name = "grid";
    app.getScene()->add("helper", grid);
    // The part reaches from z -8 to -1. Its foot at -8 differs from both the stock's bottom and
    // its own top, so handing over the wrong height shows up.
    Mesh* part = MeshHelper::createCube(glm::vec3(10.0f, 10.0f, -8.0f),
                                        glm::vec3(50.0f, 40.0f, -1.0f), glm::vec3(0.5f));
    part->kind = MeshType::Model;
    app.getScene()->addToCoordinate(part);
    struct Case
    {
        const char* name;
        bool outer, bodies, clearing, models, besideThem;
        float foot; // NaN: none handed
    };
    // NaN never equals anything, itself included, so the cases without a foot are told apart with
    // isnan below and not by comparing values.
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"around whole models", true, true, false, true, false, -8.0f},
        {"a clearing of their top", true, true, true, true, false, none},
        {"around chosen faces", true, false, false, true, false, none},
        {"inner outlines too", false, true, false, true, false, -8.0f},
        {"no models known", true, true, false, false, false, none},
        {"an outline beside the models", true, true, false, true, true, none},
    };
    // The part covers x from 10 to 50, so an outline placed at 60 has none of it inside, even
    // though the part is still listed among the path's models.
    Mesh* beside = rectangle(60, 0, 20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contour3DPath* path = contour();
        if (c.besideThem)
            path->setSelectedMeshesUuid({beside->uuid});
        path->getDepth()->setEndDepth(1.0);
        path->outerContourOnly = c.outer;
        path->selectModel = c.bodies;
        path->isShowStrategy2 = c.clearing;
        if (c.models)
            path->setModelMeshList({part->uuid});
        ASSERT_EQ(facade.generate3DContourPath(path, false), 0);
        const ContourParam& p = paths->handed;
        EXPECT_FLOAT_EQ(p.measuredDepthLimit, 10.0f);
        if (std::isnan(c.foot))
            EXPECT_TRUE(std::isnan(p.modelLowestZ)) << p.modelLowestZ;
        else
            EXPECT_NEAR(p.modelLowestZ, c.foot, 1e-4);
    }
}

TEST_F(Generate3DContourTest, ClearingStrategyDropsTheTabs)
{
    Contour3DPath* path = contour();
    QList<support> tabs;
    // Places two real tabs, so there is a support list on the path, mesh ids, and child meshes
    // under the outline, all of which must be cleared together.
    facade.addSupportToMeshesAuto(1, {outline}, 0, 1, 0.0f, 2, 5.0f, 1.0f, tabs);
    ASSERT_EQ(tabs.size(), 2);
    path->setSupportList(tabs);
    path->setSupportMeshesuuid({tabs[0].idmesh, tabs[1].idmesh});
    path->isShowStrategy2 = true;
    path->setPocketStrategy(static_cast<PocketStrategy>(1));

    // A ramp that cannot be met leaves the tabs in place.
    path->getTools().first()->setStepDown(2.0);
    // Order matters here: the ramp must be checked before the tabs are removed, or a refused run
    // would cost the user tabs that nothing replaces.
    path->setRamping(lengthRamp(0.9));
    EXPECT_EQ(facade.generate3DContourPath(path, false), -3);
    EXPECT_EQ(path->getSupportList().size(), 2);
    EXPECT_EQ(outline->children.size(), 2u);

    // A default Ramping lifts the refusal, so the same path now goes through and only then loses
    // its tabs.
    path->setRamping(Ramping());
    ASSERT_EQ(facade.generate3DContourPath(path, false), 0);
    EXPECT_TRUE(path->getSupportList().isEmpty());
    EXPECT_TRUE(path->getSupportMeshesuuid().empty());
    EXPECT_TRUE(outline->children.empty());
    EXPECT_TRUE(paths->handed.supports.empty());
    // In clearing mode the contour type follows the pocket strategy, 1 becoming 3, in place of the
    // 6 of an ordinary contour.
    EXPECT_EQ(paths->handed.contourType, 3);
}

TEST_F(Generate3DContourTest, FailedClearingRunLeavesNoPreview)
{
    Contour3DPath* path = contour();
    path->isShowStrategy2 = true;
    path->setMapGcodeMeshesUuid({{0, {"kept"}}});
    path->setEstimatedProcessingTime(3.0);
    // The fake makes two previews and then reports -2, a failure that leaves meshes behind in the
    // scene for the facade to remove.
    paths->script = {2, -2, 9.0, false};
    EXPECT_EQ(facade.generate3DContourPath(path, false), -2);
    // The generator's own map still lists the ids after the failure, which lets the test look each
    // one up and find it gone from the scene.
    const bridgetest::PreviewMap made = paths->getGcodeMeshesUuidMap();
    ASSERT_EQ(made.at(0).size(), 2u);
    for (const std::string& id : made.at(0))
        EXPECT_EQ(app.getScene()->getMeshById(id), nullptr);
    // A failed run must not touch the path: the preview map and the time from before stay as they
    // were.
    EXPECT_EQ(path->getMapGcodeMeshesUuid(), (PreviewMap{{0, {"kept"}}}));
    EXPECT_EQ(path->getEstimatedProcessingTime(), 3.0);
}

TEST_F(Generate3DContourTest, MissingCutterOrOutlineIsReportedFirst)
{
    Contour3DPath* noTool = contour();
    noTool->clearTools();
    EXPECT_EQ(facade.generate3DContourPath(noTool, false), -5);
    Contour3DPath* noOutline = contour();
    // The STEP model exists in the scene but is not an outline, so selecting it counts as having
    // none and gives -6.
    noOutline->setSelectedMeshesUuid({model->uuid});
    EXPECT_EQ(facade.generate3DContourPath(noOutline, false), -6);
    EXPECT_EQ(paths->runs, 0);
}

TEST_F(Generate3DContourTest, DrillOnStepModelsOnly)
{
    Drill3DPath drill;
    drill.appendTool(cutter());
    // The outline is the wrong kind of mesh for drilling, the mirror image of the contour test,
    // where the STEP model is the one refused.
    drill.setSelectedMeshesUuid({outline->uuid});
    EXPECT_EQ(facade.generate3DDrillPath(&drill, false), -6);
    drill.setSelectedMeshesUuid({model->uuid});
    drill.clearTools();
    EXPECT_EQ(facade.generate3DDrillPath(&drill, false), -5);
    // Checked before the valid run below, so it shows that both refusals came ahead of the
    // generator.
    EXPECT_EQ(paths->runs, 0);

    drill.appendTool(cutter());
    drill.offset = 0.4;
    drill.setRetractPosition(static_cast<RetractPosition3D>(1));
    paths->script = {1, 0, 2.0, false};
    EXPECT_EQ(facade.generate3DDrillPath(&drill, false), 0);
    // Drilling shares the generator with contours; type 5 and the drill flag are what set its
    // record apart.
    EXPECT_EQ(paths->handed.contourType, 5);
    EXPECT_TRUE(paths->handed.isDrill);
    EXPECT_FLOAT_EQ(paths->handed.positionOffset, 0.4f);
    EXPECT_EQ(paths->handed.retractPosition, 1);
    EXPECT_EQ(drill.getEstimatedProcessingTime(), 2.0);
}

TEST(Generate3DQueriesTest, CircleTest)
{
    Interaction& facade = *Interaction::getInstance();
    std::vector<glm::vec3> circle;
    for (int i = 0; i < 8; ++i) {
        const double a = 2.0 * Math::kPi * i / 8;
        circle.emplace_back(10.0 * std::cos(a), 10.0 * std::sin(a), 0.0);
    }
    EXPECT_TRUE(facade.isCircle2DMesh(circle));
    // Only the points' distance from their centre counts, so a square passes: its corners all lie
    // about 2.83 from (2, 2).
    EXPECT_TRUE(facade.isCircle2DMesh({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}));
    // These points average to the origin but lie 1 and 3 away from it, so no single radius fits
    // them.
    EXPECT_FALSE(facade.isCircle2DMesh({{1, 0, 0}, {-1, 0, 0}, {0, 3, 0}, {0, -3, 0}}));
    EXPECT_FALSE(facade.isCircle2DMesh({}));
}

TEST_F(Generate3DTest, BlankHoldsMeshesUpToItsBoundary)
{
    Mesh* grid =
        MeshHelper::createCube(glm::vec3(0.0f), glm::vec3(100.0f, 50.0f, 10.0f), glm::vec3(0.5f));
    grid->name = "grid";
    app.getScene()->add("helper", grid);
    // Exactly as large as the stock, so every face coincides with a face of it. Touching counts as
    // inside, which a strict comparison would get wrong.
    Mesh* touching =
        MeshHelper::createCube(glm::vec3(0.0f), glm::vec3(100.0f, 50.0f, 10.0f), glm::vec3(0.5f));
    // Only x goes too far, reaching 110 where the stock ends at 100. Leaving on a single axis is
    // enough to be outside.
    Mesh* outside = MeshHelper::createCube(glm::vec3(90.0f, 0.0f, 0.0f),
                                           glm::vec3(110.0f, 10.0f, 10.0f), glm::vec3(0.5f));
    app.getScene()->add("models", touching);
    app.getScene()->add("models", outside);
    EXPECT_TRUE(facade.IsBlankInside(touching));
    EXPECT_FALSE(facade.IsBlankInside(outside));
}

} // namespace
