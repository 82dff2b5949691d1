// Grouping of selected outlines into outer outlines with their holes, the
// checks that refuse crossing and open outlines, and the orders in which
// groups and single outlines are visited.
#include "tests/toolpath/engine/PipelineScene.h"
#include "toolpath/engine/GroupOrdering.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include <vector>

namespace {

struct GroupAndOrder : ::testing::Test, enginetest::PipelineScene
{
};

TEST_F(GroupAndOrder, HoleJoinsItsOuterOutlineAndAnIslandStandsAlone)
{
    Mesh* island = square(40, 40, 20);
    Mesh* outer = square(0, 0, 100);
    Mesh* hole = outline({{30, 30}, {70, 30}, {75, 50}, {70, 70}, {30, 70}, {25, 50}});
    Mesh* apart = square(200, 0, 10);
    const auto groups = generator.groupMeshesForOffset({island, outer, hole, apart}, true);
    ASSERT_EQ(groups.size(), 3u);
    // Groups come out in the order they are made: the hole's group when the
    // hole is visited, after the island inside it.
    EXPECT_EQ(groups[0], (std::vector<Mesh*>{island}));
    EXPECT_EQ(groups[1], (std::vector<Mesh*>{outer, hole}));
    EXPECT_EQ(groups[2], (std::vector<Mesh*>{apart}));
}

TEST_F(GroupAndOrder, CrossingEmptyAndOpenSelectionsAreRefused)
{
    Mesh* a = square(0, 0, 20);
    Mesh* b = square(10, 10, 20);
    EXPECT_TRUE(generator.groupMeshesForOffset({a, b}, true).empty());
    ContourParam contour;
    contour.contourType = 0;
    ContourParam pocket;
    pocket.contourType = 4;
    generator.selectedMeshes = {a, b};
    EXPECT_EQ(generator.parseSelected_YK(contour, false), -1);
    EXPECT_EQ(generator.parseSelected_YK(pocket, false), -1);
    generator.selectedMeshes.clear();
    EXPECT_EQ(generator.parseSelected_YK(contour, false), -1);
    EXPECT_TRUE(generator.generatedParams.empty());

    // An open line is refused where a closed outline is needed, but cut on
    // the line itself.
    Mesh* line = outline({{0, 50}, {30, 50}, {30, 70}}, false);
    generator.selectedMeshes = {line};
    EXPECT_EQ(generator.parseSelected_YK(pocket, false), -2);
    EXPECT_EQ(generator.parseSelected_YK(contour, false), -2);
    EXPECT_TRUE(generator.generatedParams.empty());
    ContourParam onLine;
    onLine.contourType = 6;
    onLine.endDepth = 2.0f;
    EXPECT_EQ(generator.parseSelected_YK(onLine, false), 0);
    ASSERT_EQ(generator.generatedParams.size(), 1u);
    // The bottom layer runs along the line's three points.
    std::vector<glm::dvec2> bottom;
    for (const PathVertex& v : generator.pathHelper->vertices)
        if (std::abs(v.z + 2.0) < 1e-4)
            bottom.emplace_back(v.x, v.y);
    for (const glm::dvec2& corner : {glm::dvec2(0, 50), glm::dvec2(30, 50), glm::dvec2(30, 70)})
        EXPECT_TRUE(
            std::any_of(bottom.begin(), bottom.end(),
                        [&](const glm::dvec2& p) { return glm::distance(p, corner) < 1e-3; }))
            << corner.x << ", " << corner.y;

    PathGenerator sceneless(nullptr);
    sceneless.selectedMeshes = {a, b};
    EXPECT_EQ(sceneless.parseSelected_YK(contour, false), 0);
}

// The first mesh of each group, in order.
std::vector<Mesh*> firsts(const std::vector<std::vector<Mesh*>>& groups)
{
    std::vector<Mesh*> out;
    for (const auto& g : groups)
        out.push_back(g.front());
    return out;
}

TEST_F(GroupAndOrder, AutoOrderStartsNearTheStartAndChainsToTheNearest)
{
    // Nearest the start first; then by distance from the previous one,
    // which differs from the distance to the start.
    Mesh* a = square(70, 0, 10);
    Mesh* b = square(0, 0, 10);
    Mesh* c = square(30, 60, 10);
    ContourParam p;
    p.pathOrder = 0;
    p.startX = 100.0f;
    p.startY = 0.0f;
    std::vector<std::vector<Mesh*>> groups{{c}, {b}, {a}};
    generator.SortMeshes(groups, p);
    EXPECT_EQ(firsts(groups), (std::vector<Mesh*>{a, b, c}));

    // Two outlines: only the distance to the start counts.
    std::vector<std::vector<Mesh*>> two{{b}, {c}};
    generator.SortMeshes(two, p);
    EXPECT_EQ(firsts(two), (std::vector<Mesh*>{c, b}));

    // Selection order is kept.
    p.pathOrder = 1;
    groups = {{c}, {b}, {a}};
    generator.SortMeshes(groups, p);
    EXPECT_EQ(firsts(groups), (std::vector<Mesh*>{c, b, a}));
}

TEST_F(GroupAndOrder, SelectionCentreOrders)
{
    Mesh* near = square(55, 50, 10);
    Mesh* middle = square(30, 20, 10);
    Mesh* far = square(0, 100, 10);
    world.scene.selectMeshes({near, middle, far}, true);
    // The selection spans (0, 20)-(65, 110): centre (32.5, 65); the first
    // vertices lie 27.0, 45.1 and 47.8 from it.
    ContourParam p;
    p.pathOrder = 3;
    std::vector<Mesh*> meshes{near, far, middle};
    generator.SortMeshes_General(meshes, p);
    EXPECT_EQ(meshes, (std::vector<Mesh*>{far, middle, near}));
    p.pathOrder = 2;
    generator.SortMeshes_General(meshes, p);
    EXPECT_EQ(meshes, (std::vector<Mesh*>{near, middle, far}));
}

TEST_F(GroupAndOrder, SingleOutlinesChainFromTheirLastVertex)
{
    // Open lines: the chain goes on from where the previous line ends.
    Mesh* first = outline({{90, 0}, {60, 0}}, false);
    Mesh* nearEnd = outline({{50, 30}, {50, 40}}, false);
    Mesh* nearStart = outline({{85, 25}, {85, 40}}, false);
    ContourParam p;
    p.pathOrder = 0;
    p.startX = 100.0f;
    std::vector<Mesh*> meshes{nearStart, nearEnd, first};
    generator.SortMeshes_General(meshes, p);
    EXPECT_EQ(meshes, (std::vector<Mesh*>{first, nearEnd, nearStart}));
    EXPECT_NEAR(GroupOrdering::meshLastPointInWorkCoordinates(world.scene, first).x, 60.0, 1e-6);
}

} // namespace
