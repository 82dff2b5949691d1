// The pipelines as a whole: 3D contour depths from the model, the drill and
// chamfer pipeline's layer plan, chamfer offsets and the drill order.
#include "scene/MeshHelper.h"
#include "tests/toolpath/engine/MeshFixtures.h"
#include "tests/toolpath/engine/PipelineScene.h"
#include "toolpath/engine/GroupOrdering.h"

#include "scene/Sigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

struct Pipeline2D : ::testing::Test, enginetest::PipelineScene
{
    std::set<double> cutHeights() const
    {
        std::set<double> heights;
        for (const PathVertex& v : generator.pathHelper->vertices)
            if (v.moveKind != PathVertex::kRapid)
                heights.insert(std::round(v.z * 1e4) / 1e4);
        return heights;
    }
    // Smallest x of the cuts at one height.
    double leftmostCut() const
    {
        double x = 1e9;
        for (const PathVertex& v : generator.pathHelper->vertices)
            if (v.moveKind != PathVertex::kRapid)
                x = std::min(x, v.x);
        return x;
    }
};

TEST_F(Pipeline2D, ThreeDContourEndsBelowTheModelsLowestPoint)
{
    Mesh* low = meshfixture::lineMesh(meshfixture::square(0, 0, 20), -4.0f);
    world.scene.add(low);
    generator.selectedMeshes = {low};
    ContourParam p;
    p.contourType = 1;
    p.toolRadius = 1.0f;
    p.stepDown = 1.5f;
    p.chamferEndDepth = 0.5f; // the end offset below the model
    EXPECT_EQ(generator.parseSelected_YK(p, true), 0);
    ASSERT_EQ(generator.generatedParams.size(), 1u);
    EXPECT_FLOAT_EQ(generator.generatedParams.front().endDepth, 4.5f);
    EXPECT_NEAR(*cutHeights().begin(), -4.5, 1e-4);

    // A model standing above the end offset is skipped.
    generator.generatedParams.clear();
    Mesh* high = meshfixture::lineMesh(meshfixture::square(0, 0, 20), 2.0f);
    world.scene.add(high);
    generator.selectedMeshes = {high};
    EXPECT_EQ(generator.parseSelected_YK(p, true), 0);
    EXPECT_TRUE(generator.generatedParams.empty());
}

ContourParam olderContour(float end, float stepDown, bool finishing = false, float finish = 0.0f)
{
    ContourParam p;
    p.contourType = 1;
    p.toolRadius = 1.0f;
    p.startDepth = 0.0f;
    p.endDepth = end;
    p.stepDown = stepDown;
    p.enableLastLayer = finishing;
    p.finishStepDown = finish;
    return p;
}

TEST_F(Pipeline2D, OlderPipelineLayerPlan)
{
    struct Case
    {
        ContourParam param;
        std::set<double> heights;
        int steps;
    };
    const Case cases[] = {
        {olderContour(5, 2), {-1.6667, -3.3333, -5.0}, 3},
        {olderContour(5, 2, true, 1), {-1.3333, -2.6667, -4.0, -5.0}, 4},
        {olderContour(5, 2, true, 6), {-5.0}, 2},
    };
    generator.selectedMeshes = {square(0, 0, 20)};
    for (const Case& c : cases) {
        std::vector<int> steps;
        auto connection = Sigs::get()->sigProgress.connect([&](int s) { steps.push_back(s); });
        EXPECT_EQ(generator.parseSelected_2D(c.param), 0);
        connection.disconnect();
        EXPECT_EQ(cutHeights(), c.heights);
        // Step 1 at the start, then one per pass.
        EXPECT_EQ(steps.size(), static_cast<size_t>(c.steps) + 1);
    }
}

TEST_F(Pipeline2D, ChamferOffsetIsTheWholeOffsetAndBuildsNoTabs)
{
    Mesh* shape = square(0, 0, 20);
    Mesh* marker = MeshHelper::creatTriangle({10, 0, 0}, 1.0f);
    shape->add(marker);
    support tab;
    tab.idmesh = marker->uuid;
    tab.mesh_uuid = shape->uuid;
    tab.length = 3.0f;
    tab.width = 0.5f;
    tab.position = glm::vec3(10.0f, 0.0f, 0.0f);
    tab.normal = glm::vec3(1.0f, 0.0f, 0.0f);
    ContourParam p = olderContour(1, 1);
    p.contourType = 1;
    p.toolType = 2;
    p.toolAngle = 90.0f;
    p.chamferMode = true;
    p.positionOffset = 0.8f;
    p.supports = {tab};
    generator.selectedMeshes = {shape};
    EXPECT_EQ(generator.parseSelected_2D(p), 0);
    EXPECT_NEAR(leftmostCut(), -0.8, 1e-3);
    EXPECT_TRUE(generator.pathHelper->supports.empty());
    // Without the chamfer flag the tool's cone is added and a tab is built.
    p.chamferMode = false;
    EXPECT_EQ(generator.parseSelected_2D(p), 0);
    EXPECT_NEAR(leftmostCut(), -1.8, 1e-3);
    EXPECT_EQ(generator.pathHelper->supports.size(), 1u);
}

TEST_F(Pipeline2D, OpenOutlinesRefusedExceptOnTheLine)
{
    Mesh* line = outline({{0, 0}, {20, 0}, {20, 10}}, false);
    generator.selectedMeshes = {line};
    std::vector<int> steps;
    auto connection = Sigs::get()->sigProgress.connect([&](int s) { steps.push_back(s); });
    ContourParam p = olderContour(1, 1);
    for (int type : {0, 1, 3, 4}) {
        p.contourType = type;
        EXPECT_EQ(generator.parseSelected_2D(p), -2) << type;
    }
    EXPECT_TRUE(steps.empty());
    p.contourType = 6;
    EXPECT_EQ(generator.parseSelected_2D(p), 0);
    connection.disconnect();
    EXPECT_EQ(generator.generatedParams.size(), 1u);
}

TEST_F(Pipeline2D, DrillChainsFromEachHolesLastVertexAndKeepsTheOrder)
{
    // Holes as open outlines whose last vertex lies away from the first.
    Mesh* first = outline({{90, 0}, {60, 0}}, false);
    Mesh* nearEnd = outline({{50, 30}, {50, 40}}, false);
    Mesh* nearStart = outline({{85, 25}, {85, 40}}, false);
    generator.selectedMeshes = {nearStart, nearEnd, first};
    ContourParam p;
    p.contourType = 5;
    p.pathOrder = 3; // the drill order ignores it
    p.startX = 100.0f;
    p.stepDown = 0.0f;
    EXPECT_EQ(generator.parseSelected_2D(p), 0);
    EXPECT_EQ(generator.selectedMeshes, (std::vector<Mesh*>{first, nearEnd, nearStart}));

    // The per-outline branch measures from the first vertex.
    std::vector<Mesh*> copy{nearStart, nearEnd, first};
    p.pathOrder = 0;
    GroupOrdering::sortMeshesFromFirstVertex(world.scene, copy, p);
    EXPECT_EQ(copy, (std::vector<Mesh*>{first, nearStart, nearEnd}));
}

} // namespace
