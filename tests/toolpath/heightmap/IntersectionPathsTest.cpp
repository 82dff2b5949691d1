// Raster spans joined along the boundary: the 2D form of the clearing
// layers and the 3D runs of the low contour passes, and the level clip.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using fbvh::FBVH;

namespace {

using Hits = std::vector<std::vector<glm::dvec2>>;
using EdgeLists = std::vector<std::vector<int>>;
using Paths2 = std::vector<std::vector<glm::dvec2>>;

// Boundary vertices far from the lines, so a walked vertex is plain to see.
glm::polygon markerBoundary(int n)
{
    std::vector<glm::dvec2> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(100.0 + i, 100.0);
    return glm::polygon(points);
}

glm::dvec2 marker(int i)
{
    return {100.0 + i, 100.0};
}

Paths2 join(const Hits& hits, const EdgeLists& edges, int direction = 0, float stepOver = 2.0f)
{
    FBVH engine;
    engine.stepOver = stepOver;
    return engine.getIntersectionsPathes(markerBoundary(5), hits, edges, direction);
}

} // namespace

TEST(BoundaryZigzag, OneLineWithThreeSpansGivesThreePathsAlongIt)
{
    const Hits hits = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}};
    const EdgeLists edges = {{0, 1, 2, 3, 4, 0}};
    const Paths2 expected = {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, {{4, 0}, {5, 0}}};
    EXPECT_EQ(join(hits, edges), expected);
}

TEST(BoundaryZigzag, LinesJoinOnlyAboutOneStepOverApart)
{
    struct Case
    {
        const char* name;
        double secondY;
        std::size_t paths;
    };
    const Case cases[] = {
        {"one step over", 2.0, 1},
        {"0.1 further", 2.1, 1},
        {"0.11 further", 2.11, 2},
        {"a line missing between", 4.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Hits hits = {{{0, 0}, {10, 0}}, {{0, c.secondY}, {10, c.secondY}}};
        const EdgeLists edges = {{3, 1}, {3, 1}};
        const Paths2 paths = join(hits, edges);
        ASSERT_EQ(paths.size(), c.paths);
        if (c.paths == 1) {
            // The odd line is cut from its higher crossing down.
            const Paths2 expected = {{{0, 0}, {10, 0}, {10, c.secondY}, {0, c.secondY}}};
            EXPECT_EQ(paths, expected);
        } else {
            EXPECT_EQ(paths[1], (std::vector<glm::dvec2>{{0, c.secondY}, {10, c.secondY}}));
        }
    }
}

TEST(BoundaryZigzag, LinksWalkTheBoundaryBetweenExitAndEntryEdges)
{
    // Line 0 leaves on edge 2, line 1 enters there (no vertex) and leaves on
    // edge 4 = N - 1; line 2 enters on edge 0: only vertex 0 between.
    const Hits hits = {{{0, 0}, {10, 0}}, {{0, 2}, {10, 2}}, {{0, 4}, {10, 4}}};
    const EdgeLists edges = {{1, 2}, {4, 2}, {0, 3}};
    const Paths2 expected = {{{0, 0}, {10, 0}, {10, 2}, {0, 2}, marker(0), {0, 4}, {10, 4}}};
    EXPECT_EQ(join(hits, edges), expected);

    // Odd lines walk backward: from edge 3 down to edge 1 passes vertices
    // 3 and 2.
    const EdgeLists back = {{0, 3}, {0, 1}};
    const Paths2 walked = join({hits[0], hits[1]}, back);
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(walked[0],
              (std::vector<glm::dvec2>{{0, 0}, {10, 0}, marker(3), marker(2), {10, 2}, {0, 2}}));
}

TEST(BoundaryZigzag, EqualDistancesTakeTheHigherCrossing)
{
    // From (5, 0) the span ends at x 3 and x 7 are equally near.
    const Hits hits = {{{0, 0}, {5, 0}}, {{0, 2}, {3, 2}, {4, 2}, {7, 2}}};
    const EdgeLists edges = {{1, 1}, {1, 1, 1, 1}};
    const Paths2 expected = {{{0, 0}, {5, 0}, {7, 2}, {4, 2}}, {{0, 2}, {3, 2}}};
    EXPECT_EQ(join(hits, edges), expected);
}

TEST(BoundaryZigzag, LinesWithoutCrossingsOrEdgesAreOutOfRange)
{
    EXPECT_THROW(join({{{0, 0}, {1, 0}}, {}}, {{0, 0}, {}}), std::out_of_range);
    EXPECT_THROW(join({{{0, 0}, {1, 0}}, {{0, 2}, {1, 2}}}, {{0, 9}, {0, 0}}), std::out_of_range);
    EXPECT_THROW(join({{{0, 0}, {1, 0}}, {{0, 2}, {1, 2}}}, {{0, 0}, {0, 7}}), std::out_of_range);
}

namespace {

using Runs = std::map<int, std::vector<std::vector<glm::vec3>>>;
using Chains = std::vector<std::vector<glm::vec3>>;

Chains chain(const Hits& hits, const EdgeLists& edges, const Runs& runs, int direction = 0,
             int boundaryPoints = 5)
{
    FBVH engine;
    engine.stepOver = 2.0f;
    return engine.getIntersectionsPathes(markerBoundary(boundaryPoints), hits, edges, runs,
                                         direction);
}

const std::vector<glm::vec3> kRunA = {{0, 0, 1}, {5, 0, 2}, {10, 0, 3}};
const std::vector<glm::vec3> kRunB = {{0, 2, 4}, {5, 2, 5}, {10, 2, 6}};

std::vector<glm::vec3> reversed(std::vector<glm::vec3> run)
{
    std::reverse(run.begin(), run.end());
    return run;
}

} // namespace

TEST(LowContourChains, NoLinesGiveOneEmptyChain)
{
    EXPECT_EQ(chain({}, {}, {}), Chains(1));
}

TEST(LowContourChains, ThreeSegmentsOfOneLineGiveThreeChainsAsStored)
{
    const std::vector<glm::vec3> r0 = {{0, 0, 1}, {1, 0, 1}};
    const std::vector<glm::vec3> r1 = {{2, 0, 2}, {3, 0, 2}};
    const std::vector<glm::vec3> r2 = {{4, 0, 3}, {5, 0, 3}};
    const Hits hits = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}};
    const EdgeLists edges = {{0, 1, 2, 3, 4, 0}};
    EXPECT_EQ(chain(hits, edges, {{1, {r0, r1, r2}}}), (Chains{r0, r1, r2}));
}

TEST(LowContourChains, AdjacentLinesChainWithTheOddRunReversed)
{
    const Hits hits = {{{0, 0}, {10, 0}}, {{0, 2}, {10, 2}}};
    const EdgeLists edges = {{3, 1}, {3, 1}};
    const Runs runs = {{1, {kRunA}}, {2, {kRunB}}};
    std::vector<glm::vec3> joined = kRunA;
    for (const glm::vec3& p : reversed(kRunB))
        joined.push_back(p);
    EXPECT_EQ(chain(hits, edges, runs), (Chains{joined}));

    // 0.15 further apart: two chains, both runs as stored.
    const Hits apart = {{{0, 0}, {10, 0}}, {{0, 2.15}, {10, 2.15}}};
    EXPECT_EQ(chain(apart, edges, runs), (Chains{kRunA, kRunB}));
}

TEST(LowContourChains, LinksCarryTheHeightOfTheRunEndOnTheirSide)
{
    struct Case
    {
        const char* name;
        int direction;
        int exitEdge;
        int entryEdge;
        std::vector<int> vertices;
        float z;
    };
    // Six boundary points; along X the odd line walks forward at the z of
    // the run's last point as stored (its entry once reversed); along Y it
    // walks backward at the z of the run's first point.
    const Case cases[] = {
        {"along X, n-2 to 1", 0, 4, 1, {5, 0, 1}, 6.0f},
        {"along X, n-1 to 0", 0, 5, 0, {0}, 6.0f},
        {"along Y, 1 to n-2", 1, 1, 4, {1, 0, 5}, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool alongY = c.direction != 0;
        const Hits hits = alongY ? Hits{{{0, 0}, {0, 10}}, {{2, 0}, {2, 10}}}
                                 : Hits{{{0, 0}, {10, 0}}, {{0, 2}, {10, 2}}};
        const EdgeLists edges = {{3, c.exitEdge}, {3, c.entryEdge}};
        const Chains chains = chain(hits, edges, {{1, {kRunA}}, {2, {kRunB}}}, c.direction, 6);
        ASSERT_EQ(chains.size(), 1u);
        std::vector<glm::vec3> expected = kRunA;
        for (int v : c.vertices)
            expected.emplace_back(100.0f + float(v), 100.0f, c.z);
        for (const glm::vec3& p : reversed(kRunB))
            expected.push_back(p);
        EXPECT_EQ(chains[0], expected);
    }
}

TEST(LowContourChains, LevelClampTable)
{
    struct Case
    {
        const char* name;
        float z1;
        float z2;
        std::vector<glm::vec4> out;
    };
    const Case cases[] = {
        {"both above", 3, 4, {{0, 0, 3, 0}}},
        {"both below", 0, 1, {{0, 0, 2, 0}}},
        {"rising through", 1, 3, {{0, 0, 2, 0}, {1, 0, 2, 0}}},
        {"falling through", 3, 1, {{0, 0, 3, 0}, {1, 0, 2, 0}}},
        {"start on the level", 2, 1, {{0, 0, 2, 0}}},
        {"rising onto the level", 1, 2, {{0, 0, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec4> out;
        fbvh::clampSegmentToLevel({0, 0, c.z1}, {2, 0, c.z2}, out, 2.0f);
        EXPECT_EQ(out, c.out);
    }
}
