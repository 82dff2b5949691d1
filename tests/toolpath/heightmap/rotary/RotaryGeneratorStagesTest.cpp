// The rotary relief generator's stages: the progress of one and of several
// tools, which cylinder map each stage uses, previews keyed by tool and
// replaced by the next generation, the footprint of every cutter type, the
// engine's tool diameter, the four-axis entry that only configures, the
// mesh lists, and the time before any preview.
#include "tests/toolpath/heightmap/rotary/RotaryRunScene.h"

#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using rotarytest::RotaryRunScene;

namespace {

// Gives 1 .. n in order, and an empty list for n below 1. Comparing the recorded steps with it
// catches a step that is skipped, repeated or reported out of turn, which a check of the last step
// alone would let through.
std::vector<int> oneTo(int n)
{
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(RotaryGeneratorStages, OneFinishingToolRunsTheFirstMapWithSixSteps)
{
    RotaryRunScene s;
    s.rotary.setSelectedMeshes({s.shaft});
    ContourParam p = RotaryRunScene::flatRecord();
    // Starts at -1 so that the 0 expected below can only have been written by the call.
    int result = -1;
    const auto map = s.rotary.generateToScene(p, result, false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s.progress.stages, std::vector<std::string>{"1/1"});
    EXPECT_EQ(s.progress.totals, std::vector<int>{6});
    EXPECT_EQ(s.progress.steps, oneTo(6));
    // Exactly two entries: the progress is shown once and hidden once, with no flicker between the
    // steps.
    EXPECT_EQ(s.progress.visible, (std::vector<bool>{true, false}));
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map.at(0).size(), 1u);
    EXPECT_TRUE(s.rotary.fbvh->cylinderMapVariant1); // the first map
    GCodeGeometry* g = s.previewGeometry(map.at(0)[0]);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(s.scene.getMeshById(map.at(0)[0])->name, "gcode_polyline");
    // The three lists run parallel to the positions, one entry for each vertex, so that one index
    // serves all four.
    EXPECT_EQ(g->vertexCodes.size(), g->position.data.size());
    EXPECT_EQ(g->vertexFlags.size(), g->position.data.size());
    EXPECT_EQ(g->vertexValues.size(), g->position.data.size());
    EXPECT_EQ(s.rotary.getContourParams().size(), 1u);
    EXPECT_EQ(s.rotary.meshesUuids, map.at(0));
    // 3210.0 is what the time reads before any preview exists, so a different value shows that
    // this run has set it.
    EXPECT_NE(s.rotary.getProcessingTime(), 3210.0);
}

TEST(RotaryGeneratorStages, RoughingStageRunsTheSecondMap)
{
    RotaryRunScene s;
    s.rotary.setSelectedMeshes({s.shaft});
    ContourParam p = RotaryRunScene::flatRecord();
    // This flag alone parts the run from the one above: a finishing record takes the first map, a
    // roughing one the second. The step count stays at six either way.
    p.finishing = false;
    int result = -1;
    const auto map = s.rotary.generateToScene(p, result, false);
    EXPECT_FALSE(s.rotary.fbvh->cylinderMapVariant1);
    EXPECT_GT(s.rotary.fbvh->degreesPerColumn2, 0.0);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(0).size(), 1u);
    EXPECT_EQ(s.progress.steps, oneTo(6));
}

TEST(RotaryGeneratorStages, FurtherToolsFileTheirPreviewsInToolOrder)
{
    RotaryRunScene s;
    s.rotary.setSelectedMeshes({s.shaft});
    // The three radii differ so that each record can be told by its radius once the generator has
    // joined them into one list.
    ContourParam first = RotaryRunScene::flatRecord(0.5f);
    first.finishing = false;
    ContourParam second = RotaryRunScene::flatRecord(0.4f);
    ContourParam third = RotaryRunScene::flatRecord(0.3f);
    third.reliefDirection = 1; // rings
    // The list holds the further tools only. The first tool goes in as the argument and comes out
    // at index 0 of the records, with preview key 0.
    s.rotary.setContourParamList({second, third});
    int result = -1;
    const auto map = s.rotary.generateToScene(first, result, false);
    ASSERT_EQ(map.size(), 3u);
    for (int key = 0; key < 3; ++key)
        EXPECT_EQ(map.at(key).size(), 1u) << key;
    // Announced and reached: 6 for the first tool, 5 for each further one.
    EXPECT_EQ(s.progress.totals, std::vector<int>{16});
    // 6 + 5 + 5 = 16. The total is announced once for all tools, so the steps have to count on
    // from tool to tool rather than begin again at 1.
    EXPECT_EQ(s.progress.steps.back(), 16);
    EXPECT_EQ(s.progress.visible.back(), false);
    const std::vector<ContourParam> records = s.rotary.getContourParams();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].toolRadius, 0.5f);
    EXPECT_EQ(records[1].toolRadius, 0.4f);
    EXPECT_EQ(records[2].toolRadius, 0.3f);
    EXPECT_EQ(s.rotary.meshesUuids, s.uuidsOf(map));
    // The last stage ran rings: its codes keep growing by whole turns.
    const GCodeGeometry* rings = s.previewGeometry(map.at(2)[0]);
    ASSERT_NE(rings, nullptr);
    // 360000 is one whole turn. Codes that began again with each ring would stay below it.
    EXPECT_GE(rings->vertexCodes.back(), 360000);
}

TEST(RotaryGeneratorStages, NextGenerationReplacesOnlyItsOwnPreviews)
{
    RotaryRunScene s;
    s.rotary.setSelectedMeshes({s.shaft});
    ContourParam p = RotaryRunScene::flatRecord();
    s.rotary.setContourParamList({RotaryRunScene::flatRecord(0.4f)});
    int result = 0;
    const auto before = s.rotary.generateToScene(p, result, false);
    ASSERT_EQ(before.size(), 2u);
    // Has the same mesh type as a preview but is not in the map, so removal has to go by uuid and
    // not by type.
    Mesh* other = s.own(heightmaptest::boxMesh(glm::vec3(0), glm::vec3(1), MeshType::Toolpath));
    s.rotary.setContourParamList({});
    // The uuids in this map are the ones the next run takes out of the scene. Key 1 has no
    // counterpart in that run, which has a single tool, yet its mesh has to go as well.
    s.rotary.setMapGcodeMeshesUuid(before);
    // Adds one uuid to the two of the first run. Those two stay listed although their meshes are
    // gone, which makes three at the end.
    const auto after = s.rotary.generateToScene(p, result, false);
    for (const std::string& id : s.uuidsOf(before))
        EXPECT_EQ(s.scene.getMeshById(id), nullptr);
    EXPECT_EQ(s.scene.getMeshById(other->uuid), other);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.begin()->first, 0);
    EXPECT_EQ(s.rotary.getContourParams().size(), 1u);
    // The uuid list only grows.
    EXPECT_EQ(s.rotary.meshesUuids.size(), 3u);
}

// Checks the footprint by building the expected one in a second engine from the table's arguments
// and comparing cell by cell. The tool under test runs as the further tool, because the engine
// keeps the footprint of the stage that ran last.
TEST(RotaryGeneratorStages, EveryCutterTypeGetsItsFootprint)
{
    struct Case
    {
        int toolType;
        int kind;
        // Twice the radius plus the allowance on both sides: 2 * 1 + 2 * 0.2 = 2.4. Type 5 is
        // sized by its tip radius instead: 2 * 0.25 + 2 * 0.2 = 0.9.
        float width; // side allowance 0.2 on each side
        // True where the record's toolHalfAngle (30) is handed on, false where its toolAngle (60)
        // is.
        bool halfAngle;
        // The tip radius for types 0, 3 and 5, the corner radius for type 7, and zero for type 1.
        float radius;
        float length;
    };
    // toolRadius 1, tipRadius 0.25, corner 0.4, flute 6, allowance 0.1.
    const Case cases[] = {{0, 2, 2.4f, true, 0.25f, 10.0f},
                          {1, 0, 2.4f, false, 0.0f, 10.0f},
                          {3, 1, 2.4f, true, 0.25f, 10.0f},
                          {7, 3, 2.4f, true, 0.4f, 6.0f},
                          {5, 0, 0.9f, false, 0.25f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolType);
        // Nothing selected: the stages run on an empty grid, quickly.
        RotaryRunScene s;
        ContourParam p = RotaryRunScene::flatRecord(1.0f);
        p.tipRadius = 0.25f;
        p.cornerRadius = 0.4f;
        p.fluteLength = 6.0f;
        p.toolAngle = 60.0f;
        p.toolHalfAngle = 30.0f;
        p.axialAllowance = 0.1f;
        p.sideAllowance = 0.2f;
        ContourParam further = p;
        // If this allowance were used, the width would be 2 + 2 * 5 = 12 instead of 2.4, far too
        // much to pass unnoticed.
        further.sideAllowance = 5.0f; // only the first record's counts
        p.toolType = 1;
        further.toolType = c.toolType;
        s.rotary.setContourParamList({further});
        int result = 0;
        s.rotary.generateToScene(p, result, false);
        fbvh::FBVH reference;
        // Has to equal the cell size the generator sets, or the two grids would differ in width
        // and in every sample.
        reference.cellSize = 0.05f;
        reference.genKnifeHeightMap(c.kind, c.width, c.width, c.halfAngle ? 30.0f : 60.0f, 0.1f,
                                    c.radius, c.length);
        const fbvh::HeightMap<float>& got = *s.rotary.fbvh->knifeHeightMap;
        EXPECT_EQ(got.width, reference.knifeHeightMap->width);
        EXPECT_EQ(got.data, reference.knifeHeightMap->data);
        EXPECT_EQ(s.rotary.fbvh->knifeHeight, reference.knifeHeight);
    }
}

// Alone, the first cutter counts by its tip: 2 * 0.25 = 0.5. With further tools its full diameter,
// 2, is the least that comes out, so a finishing radius of 0.5 changes nothing. Among several
// finishing tools it is not the largest that counts: radii 3 and then 2 give 4, not 6.
TEST(RotaryGeneratorStages, ToolDiameterFollowsTheFinishingFurtherTools)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<float, bool>> further; // radius, finishing
        float diameter;
    };
    // The first cutter: radius 1, tip radius 0.25.
    const Case cases[] = {{"alone: twice the tip radius", {}, 0.5f},
                          {"no finishing further tool", {{3.0f, false}}, 2.0f},
                          {"a larger finishing tool", {{3.0f, true}}, 6.0f},
                          {"a smaller finishing tool", {{0.5f, true}}, 2.0f},
                          {"the last finishing one wins", {{3.0f, true}, {2.0f, true}}, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RotaryRunScene s;
        ContourParam p = RotaryRunScene::flatRecord(1.0f);
        p.tipRadius = 0.25f;
        std::vector<ContourParam> further;
        for (const auto& [radius, finishing] : c.further) {
            ContourParam r = RotaryRunScene::flatRecord(radius);
            r.finishing = finishing;
            further.push_back(r);
        }
        s.rotary.setContourParamList(further);
        int result = 0;
        // The four-axis entry sets the diameter without running any stage, which keeps this table
        // quick.
        s.rotary.generateToSceneForNew4d(p, result, false);
        EXPECT_FLOAT_EQ(s.rotary.fbvh->toolDiameter, c.diameter);
    }
}

TEST(RotaryGeneratorStages, FourAxisEntryRemovesPreviewsAndOnlyConfigures)
{
    RotaryRunScene s;
    s.rotary.setSelectedMeshes({s.shaft});
    ContourParam p = RotaryRunScene::flatRecord();
    p.stepOver = 40.0;
    p.startZ = 12.0f;
    p.enableLastLayer = true;
    p.finishStepDown = 3.0f;
    // Three keys for a run with one record: the entry has to clear the whole map, not just the
    // keys its own tools would use.
    Rotation4dGenerator::PreviewMap kept;
    for (int key = 0; key < 3; ++key) {
        Mesh* old = s.own(heightmaptest::boxMesh(glm::vec3(0), glm::vec3(1), MeshType::Toolpath));
        kept[key].push_back(old->uuid);
    }
    s.rotary.setMapGcodeMeshesUuid(kept);
    int result = -1;
    EXPECT_TRUE(s.rotary.generateToSceneForNew4d(p, result, false).empty());
    EXPECT_EQ(result, 0);
    for (const std::string& id : s.uuidsOf(kept))
        EXPECT_EQ(s.scene.getMeshById(id), nullptr);
    EXPECT_TRUE(s.rotary.getMapGcodeMeshesUuid().empty());
    const fbvh::FBVH& e = *s.rotary.fbvh;
    // No path was computed; the values below are all that the call leaves in the engine.
    EXPECT_TRUE(e.pathVertex.empty());
    EXPECT_FLOAT_EQ(e.stepOver, 0.4f);
    EXPECT_FLOAT_EQ(e.safeHeight, 12.0f);
    EXPECT_TRUE(e.limitDepth);
    EXPECT_FLOAT_EQ(e.depthLimit, 3.0f); // as the record has it
    EXPECT_TRUE(s.progress.stages.empty());
    // A single false: the progress is hidden without ever having been shown, and no stage was
    // announced.
    EXPECT_EQ(s.progress.visible, std::vector<bool>{false});
}

TEST(RotaryGeneratorStages, MeshListsTakeLinesWithGeometryAndModelsUnderTheFrames)
{
    RotaryRunScene s;
    Mesh* model = s.own(heightmaptest::boxMesh(glm::vec3(0), glm::vec3(1)));
    Mesh* a = s.own(heightmaptest::curveMesh({{1, 0, 0}, {4, 0, 0}}));
    // A line mesh by type but without geometry, so it has to be left out of the list.
    Mesh* empty = s.own(new Mesh(nullptr, nullptr, MeshType::Vector2D));
    Mesh* b = s.own(heightmaptest::curveMesh({{2, 0, 0}, {3, 0, 0}}));
    const std::vector<Mesh*> selection{model, a, empty, b};
    EXPECT_EQ(s.rotary.getVectorMeshesFromScene(selection), (std::vector<Mesh*>{a, b}));
    s.rotary.setSelectedMeshes(selection);
    ContourParam p = RotaryRunScene::flatRecord();
    int result = 0;
    s.rotary.generateToScene(p, result, false);
    EXPECT_TRUE(s.rotary.fbvh->limitXByMesh);
    // With several lines selected, the first in selection order sets the limit along X.
    EXPECT_EQ(s.rotary.fbvh->limitXMesh, a);
    // Only the shaft hangs under the work frame.
    EXPECT_EQ(s.rotary.getAll3DMeshesFromScene(), std::vector<Mesh*>{s.shaft});

    // A scene without the frames: a model added directly to it is not found, and the search gives
    // an empty list instead of failing.
    Scene bare;
    auto* loose = heightmaptest::boxMesh(glm::vec3(0), glm::vec3(1));
    bare.add(loose);
    rotarytest::ReadableRotary lone(&bare);
    EXPECT_TRUE(lone.getAll3DMeshesFromScene().empty());
}

TEST(RotaryGeneratorStages, TimeStaysUnsetUntilAPreviewIsMade)
{
    RotaryRunScene s;
    EXPECT_EQ(s.rotary.getProcessingTime(), 3210.0);
    ContourParam p = RotaryRunScene::flatRecord();
    int result = 0;
    // The run completes but makes no preview, so the time has to keep its starting value.
    s.rotary.generateToScene(p, result, false); // nothing selected
    EXPECT_TRUE(s.rotary.getMapGcodeMeshesUuid().empty());
    EXPECT_EQ(s.rotary.getProcessingTime(), 3210.0);
    s.rotary.setSelectedMeshes({s.shaft});
    s.rotary.generateToScene(p, result, false);
    EXPECT_GT(s.rotary.getProcessingTime(), 0.0);
    EXPECT_NE(s.rotary.getProcessingTime(), 3210.0);
}

// A radius that is not a number makes the run throw. The progress has to be hidden on that way out
// too, and no preview may be left filed in the map.
TEST(RotaryGeneratorStages, AFailingStageStillClosesTheProgress)
{
    RotaryRunScene s;
    s.rotary.setSelectedMeshes({s.shaft});
    ContourParam p = RotaryRunScene::flatRecord(std::numeric_limits<float>::quiet_NaN());
    int result = 0;
    EXPECT_THROW(s.rotary.generateToScene(p, result, false), std::invalid_argument);
    // Stops the test here if nothing was recorded, since back() on an empty list is undefined.
    ASSERT_FALSE(s.progress.visible.empty());
    EXPECT_FALSE(s.progress.visible.back());
    EXPECT_TRUE(s.rotary.getMapGcodeMeshesUuid().empty());
}
