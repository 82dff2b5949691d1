// Prepared toolpaths and region lines into the engine: cutting groups of a
// PathVertex list, segment sampling every cell, and the region's boundary
// and lines as pieces.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pathvertexpassestest {

using fbvh::FBVH;
using Group = std::vector<glm::vec3>;

PathVertex rapid(double x, double y, double z)
{
    PathVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.moveKind = PathVertex::kRapid;
    return v;
}

PathVertex cut(double x, double y, double z, int32_t kind = PathVertex::kCut)
{
    PathVertex v = rapid(x, y, z);
    v.moveKind = kind;
    return v;
}

Group along(std::initializer_list<float> xs, float y = 0.0f, float z = 0.0f)
{
    Group g;
    for (float x : xs)
        g.emplace_back(x, y, z);
    return g;
}

} // namespace pathvertexpassestest

using namespace pathvertexpassestest;

TEST(PathVertexGroups, CuttingRunsBecomeGroupsFromThePositionBeforeThem)
{
    struct Case
    {
        std::string name;
        std::vector<PathVertex> list;
        std::vector<Group> groups;
    };
    // Samples every 0.5 mm.
    const Case cases[] = {
        {"one vertex", {rapid(0, 0, 0)}, {}},
        {"two equal rapids collapse to one", {rapid(0, 0, 0), rapid(0, 0, 0)}, {}},
        {"two equal cuts stay two", {cut(0, 0, 0), cut(0, 0, 0)}, {along({0.0f})}},
        {"equal rapids before a run count once",
         {rapid(0, 0, 0), rapid(0, 0, 0), cut(1, 0, 0)},
         {along({0.0f, 0.5f, 1.0f})}},
        {"a final cut ends the group exactly on it",
         {rapid(0, 0, 0), cut(1.25, 0, 0)},
         {along({0.0f, 0.5f, 1.0f, 1.25f})}},
        {"a ramp move cuts as well",
         {rapid(0, 0, 0), cut(1, 0, 0, PathVertex::kRamp)},
         {along({0.0f, 0.5f, 1.0f})}},
        {"a trailing retract keeps the last run up to its last cutting point",
         {rapid(0, 0, 0), cut(1, 0, 0), rapid(1, 0, 5), rapid(3, 3, 5)},
         {along({0.0f, 0.5f, 1.0f})}},
        {"moves between runs join the earlier group, all but the last",
         {rapid(0, 0, 0), cut(1, 0, 0), rapid(2, 0, 0), rapid(4, 0, 0), cut(5, 0, 0)},
         {along({0.0f, 0.5f, 1.0f, 2.0f}), along({4.0f, 4.5f, 5.0f})}},
    };
    FBVH e;
    e.cellSize = 0.5f;
    for (const Case& c : cases)
        EXPECT_EQ(e.getDataFromPathVertex(c.list), c.groups) << c.name;
}

TEST(PathVertexGroups, ThePocketFlagBypassesGroupingAndTheDrop)
{
    FBVH e;
    e.cellSize = 0.5f;
    e.depthLimit = -2.0f;
    const std::vector<PathVertex> list = {rapid(0, 0, 5), cut(2, 0, 5), cut(2, 2, 5)};

    e.genToScene(list, true, true, 0);
    EXPECT_EQ(e.pathVertex, e.getPocket3DPathVertex(list, true));
    ASSERT_FALSE(e.pathVertex.empty());
    for (const glm::vec4& v : e.pathVertex)
        EXPECT_EQ(v.z, -2.0f); // the list at the depth limit, its own heights unread

    // Without the flag the groups keep their heights: no tree to drop onto.
    e.genToScene(list, true, false, 0);
    ASSERT_FALSE(e.pathVertex.empty());
    for (const glm::vec4& v : e.pathVertex)
        EXPECT_EQ(v.z, 5.0f);
    EXPECT_EQ(e.pathVertex.back(), glm::vec4(2, 2, 5, 1));
}

TEST(RegionSampling, SegmentsAreSampledEveryCellFromTheirStart)
{
    struct Case
    {
        glm::vec3 from, to;
        std::size_t count;
        glm::vec3 last;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.95f, 0, 0}, 10, {0.9f, 0, 0}},
        {{0, 0, 0}, {1.0f, 0, 0}, 11, {1.0f, 0, 0}},
        // Steps are measured along the full 3D length; the samples keep the
        // start's height.
        {{2, 3, 7}, {2, 4, 9}, 11, {2, 3.0f + 1.0f / std::sqrt(5.0f), 7}},
        {{0, 0, 0}, {0.00005f, 0, 0}, 0, {0, 0, 0}}, // shorter than 1e-4: nothing
        {{1, 1, 0}, {1, 1, 5}, 0, {0, 0, 0}},        // straight up: nothing
    };
    FBVH e;
    e.cellSize = 0.1f;
    for (const Case& c : cases) {
        const std::vector<glm::vec3> s = e.getSegDataFormTwoPoints(c.from, c.to);
        ASSERT_EQ(s.size(), c.count) << c.to.x << " " << c.to.y;
        if (c.count == 0)
            continue;
        EXPECT_EQ(s.front(), c.from);
        EXPECT_NEAR(s.back().x, c.last.x, 1e-5);
        EXPECT_NEAR(s.back().y, c.last.y, 1e-5);
        EXPECT_EQ(s.back().z, c.last.z);
    }
    // A rising segment steps less far in the plane.
    const std::vector<glm::vec3> rising = e.getSegDataFormTwoPoints({0, 0, 0}, {3, 0, 4});
    ASSERT_EQ(rising.size(), 31u);
    EXPECT_NEAR(rising.back().x, 30 * 0.1 * 0.6, 1e-5);
}

TEST(RegionSampling, BoundaryAndLinesBecomePiecesInOrder)
{
    FBVH e;
    e.cellSize = 0.5f;
    glm::polygon none;
    std::vector<std::vector<glm::dvec2>> five = {{{0, 0}, {1, 0}, {0, 2}, {1, 2}, {9, 9}}};

    // Paired: segments 0-1 and 2-3; the odd fifth point is ignored.
    const auto paired = e.getDataFromPathVertexNew({}, none, five, true);
    EXPECT_EQ(paired,
              (std::vector<Group>{along({0.0f, 0.5f, 1.0f}), along({0.0f, 0.5f, 1.0f}, 2)}));

    // Unpaired: every consecutive pair is a piece of its own.
    const auto chained = e.getDataFromPathVertexNew({}, none, five, false);
    ASSERT_EQ(chained.size(), 4u);
    EXPECT_EQ(chained[1].front(), glm::vec3(1, 0, 0));
    EXPECT_EQ(chained[3].front(), glm::vec3(1, 2, 0));

    // A boundary that does not repeat its first point is sampled without
    // its closing segment; lines shorter than two points give nothing.
    glm::polygon square({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    std::vector<std::vector<glm::dvec2>> stubs = {{}, {{5, 5}}};
    const auto rim = e.getDataFromPathVertexNew({}, square, stubs, true);
    ASSERT_EQ(rim.size(), 1u);
    EXPECT_EQ(rim[0], (Group{{0, 0, 0},
                             {0.5f, 0, 0},
                             {1, 0, 0},
                             {1, 0, 0},
                             {1, 0.5f, 0},
                             {1, 1, 0},
                             {1, 1, 0},
                             {0.5f, 1, 0},
                             {0, 1, 0}}));
    glm::polygon closed({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    const auto closedRim = e.getDataFromPathVertexNew({}, closed, stubs, true);
    ASSERT_EQ(closedRim.size(), 1u);
    ASSERT_EQ(closedRim[0].size(), 12u);
    EXPECT_EQ(closedRim[0][10], glm::vec3(0, 0.5f, 0));
}

TEST(RegionSampling, TheVertexListAndTheLinesNeverMix)
{
    FBVH e;
    e.cellSize = 0.5f;
    e.toolDiameter = 1.0f;
    e.depthLimit = -1.0f;
    const std::vector<PathVertex> list = {rapid(0, 0, 0), cut(3, 0, 0)};
    glm::polygon boundary({{0, 0}, {0, 4}});
    std::vector<std::vector<glm::dvec2>> lines = {{{1, 1}, {2, 1}}};
    glm::polygon otherBoundary({{7, 7}, {8, 8}});
    std::vector<std::vector<glm::dvec2>> otherLines = {{{5, 5}, {5, 6}}};

    // usePathVertices: the boundary and lines are not read.
    e.genToSceneNew(list, boundary, lines, true, true, 0, true);
    const std::vector<glm::vec4> fromList = e.pathVertex;
    EXPECT_EQ(fromList, e.getPocket3DPathVertex(list, true));
    e.genToSceneNew(list, otherBoundary, otherLines, true, true, 0, true);
    EXPECT_EQ(e.pathVertex, fromList);

    // Otherwise the list has no influence.
    e.genToSceneNew(list, boundary, lines, true, false, 0, true);
    const std::vector<glm::vec4> fromLines = e.pathVertex;
    ASSERT_FALSE(fromLines.empty());
    EXPECT_NE(fromLines, fromList);
    e.genToSceneNew({rapid(9, 9, 9), cut(9, 12, 9)}, boundary, lines, true, false, 0, true);
    EXPECT_EQ(e.pathVertex, fromLines);
}
