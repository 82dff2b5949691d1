// The relief pipelines' regions, stages and progress: per model the stage
// text k/N with the maximum 100 and progress from 10; the stock and each
// vector as one region with 3 x L + 6 progress steps; a boundary mode
// without regions; the road the main record's finishing flag chooses; and a
// further cutter without a row of its own machining with its own flat
// footprint; the step-over reaching the engine as a distance.
#include "tests/toolpath/heightmap/ReliefRunScene.h"

#include "toolpath/heightmap/relief/ReliefFootprints.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using relieftest::ReliefRunScene;

class ReliefPipelines : public ::testing::Test, public ReliefRunScene
{
protected:
    ReliefGenerator::PreviewMap run(ContourParam p, std::vector<ContourParam> further = {})
    {
        relief.setContourParamList(std::move(further));
        int result = -1;
        auto map = relief.generateToScene(p, result, false);
        EXPECT_EQ(result, 0);
        return map;
    }
    static std::vector<int> upTo(int last)
    {
        std::vector<int> v(std::size_t(last), 0);
        std::iota(v.begin(), v.end(), 1);
        return v;
    }
};

TEST_F(ReliefPipelines, ModelBoundaryAnnouncesEachModelFromTen)
{
    relief.setSelectedMeshes({block(-4, 0), block(4, 0)});
    const auto map = run(flatRecord(0));
    EXPECT_EQ(progress.stages, (std::vector<std::string>{"1/2", "2/2"}));
    EXPECT_EQ(progress.totals, (std::vector<int>{100, 100}));
    // Each model starts its progress at 10 and then climbs.
    ASSERT_FALSE(progress.steps.empty());
    EXPECT_EQ(progress.steps.front(), 10);
    EXPECT_EQ(std::count(progress.steps.begin(), progress.steps.end(), 10), 2);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(0).size(), 2u);
    EXPECT_EQ(progress.visible.back(), false);
}

TEST_F(ReliefPipelines, ModelWithoutOutlineKeepsTheCounter)
{
    // A line selected under the model boundary gives no outline.
    Mesh* line = square(-4, 0);
    relief.setSelectedMeshes({line, block(4, 0)});
    const auto map = run(flatRecord(0));
    EXPECT_EQ(progress.stages, (std::vector<std::string>{"1/2", "1/2"}));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(0).size(), 1u);
}

TEST_F(ReliefPipelines, StockRegionCountsThreeStepsAStage)
{
    Mesh* model = block(0, 0);
    struct Case
    {
        std::size_t further;
        int maximum;
    };
    for (const Case& c : {Case{0, 6}, Case{2, 12}}) {
        relief.setSelectedMeshes({model});
        progress.steps.clear();
        progress.stages.clear();
        progress.totals.clear();
        const ContourParam p = flatRecord(1);
        const auto map = run(p, std::vector<ContourParam>(c.further, p));
        EXPECT_EQ(progress.stages, (std::vector<std::string>{"1/1"}));
        EXPECT_EQ(progress.totals, (std::vector<int>{c.maximum}));
        EXPECT_EQ(progress.steps, upTo(c.maximum));
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.at(0).size(), c.further + 1);
        relief.setMapGcodeMeshesUuid(map);
    }
}

TEST_F(ReliefPipelines, EachVectorIsAnnouncedAsOneOfAll)
{
    Mesh* model = block(0, 0);
    relief.setSelectedMeshes({model, square(-5, -5), square(5, 5), square(0, 0)});
    run(flatRecord(2));
    EXPECT_EQ(progress.stages, (std::vector<std::string>{"1/3", "1/3", "1/3"}));
    EXPECT_EQ(progress.totals, (std::vector<int>{6, 6, 6}));
}

TEST_F(ReliefPipelines, UnknownBoundaryMachinesNothing)
{
    relief.setSelectedMeshes({block(0, 0)});
    const auto map = run(flatRecord(3));
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(progress.stages.empty());
    EXPECT_TRUE(progress.steps.empty());
    // Only the closing of the progress.
    EXPECT_EQ(progress.visible, (std::vector<bool>{false}));
}

TEST_F(ReliefPipelines, FinishingMainRecordTakesThePathVertexRoad)
{
    Mesh* model = block(0, 0);
    for (bool finishing : {false, true}) {
        relief.setSelectedMeshes({model});
        relief.reliefPasses.clear();
        ContourParam p = flatRecord(1);
        p.finishing = finishing;
        ContourParam q = flatRecord(1); // not finishing itself
        const auto map = run(p, {q});
        // Only the PathVertex road keeps boundary passes as vertices.
        EXPECT_EQ(relief.reliefPasses.empty(), !finishing);
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.at(0).size(), 2u);
        relief.setMapGcodeMeshesUuid(map);
    }
}

TEST_F(ReliefPipelines, StepOverReachesTheEngineAsADistance)
{
    // The record's step-over is a percentage of the cutting diameter, as for
    // the boundary passes; the engine steps its raster lines by the distance.
    Mesh* model = block(0, 0);
    for (int boundType : {0, 1}) {
        SCOPED_TRACE(boundType);
        relief.setSelectedMeshes({model});
        ContourParam p = flatRecord(boundType);
        p.stepOver = 40.0; // of a 2 mm cutter
        run(p);
        ASSERT_TRUE(relief.fbvh);
        EXPECT_FLOAT_EQ(relief.fbvh->stepOver, 0.8f);

        ContourParam q = flatRecord(boundType);
        q.toolRadius = 0.5f;
        q.stepOver = 50.0;
        run(p, {q});
        EXPECT_FLOAT_EQ(relief.fbvh->stepOver, 0.5f); // the further stage's
        relief.setContourParamList({});
    }
}

TEST(ReliefStepOver, TheDiameterIsTheTipsOrTheCornersWhereTheCutterCutsWithThem)
{
    struct Case
    {
        const char* name;
        int toolType;
        double percent;
        float distance;
    };
    // Cutter radius 2, tip radius 0.25, corner radius 0.5.
    const Case cases[] = {
        {"flat", 1, 40.0, 1.6f},
        {"ball", 0, 10.0, 0.4f},
        {"engraving: the tip", 3, 50.0, 0.25f},
        {"tapered ball: the corner", 7, 50.0, 0.5f},
        {"none", 1, 0.0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContourParam r;
        r.toolType = c.toolType;
        r.toolRadius = 2.0f;
        r.tipRadius = 0.25f;
        r.cornerRadius = 0.5f;
        r.stepOver = c.percent;
        EXPECT_FLOAT_EQ(ReliefFootprints::stepOverDistance(r), c.distance);
    }
}

TEST_F(ReliefPipelines, FurtherCutterWithoutARowGetsItsOwnFlatFootprint)
{
    relief.setSelectedMeshes({block(0, 0)});
    ContourParam ball = flatRecord(1);
    ball.toolType = 0;
    ball.toolRadius = 2.0f;
    ball.tipRadius = 2.0f;
    ContourParam other = flatRecord(1);
    other.toolType = 2;
    other.toolRadius = 0.5f;
    run(ball, {other});
    ASSERT_TRUE(relief.fbvh && relief.fbvh->knifeHeightMap);
    // 1 mm wide at 0.1 mm cells: 11 cells, not the ball's 41.
    EXPECT_EQ(relief.fbvh->knifeHeightMap->width, 11);
    const auto& cells = relief.fbvh->knifeHeightMap->data;
    EXPECT_EQ(cells[5 * 11 + 5], cells[5 * 11 + 1]); // flat across
}

} // namespace
