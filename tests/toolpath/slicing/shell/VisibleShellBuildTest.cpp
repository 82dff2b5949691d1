// The visible shell: which patches a cutter from above and the sides
// meets, and the skirt walls from the outer rim down to the floor.

#include "toolpath/slicing/shell/VisibleShellBuilder.h"

#include "tests/toolpath/slicing/shell/ShellPatchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace shelltest;

namespace {

// The patches of `all` at the given positions, in that order.
std::vector<TriangleData> pick(const std::vector<TriangleData>& all, std::vector<int> positions)
{
    std::vector<TriangleData> out;
    for (int p : positions)
        out.push_back(all[std::size_t(p)]);
    return out;
}

void expectSamePatches(const std::vector<TriangleData>& got,
                       const std::vector<TriangleData>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].vertices, expected[i].vertices) << "patch " << i;
}

// A patch of quads given as corner lists, one STEP face of several parts.
TriangleData merged(const std::vector<std::vector<glm::vec3>>& polygons)
{
    TriangleData patch;
    for (const std::vector<glm::vec3>& corners : polygons) {
        const uint32_t base = uint32_t(patch.vertices.size());
        patch.vertices.insert(patch.vertices.end(), corners.begin(), corners.end());
        for (uint32_t k = 1; k + 1 < corners.size(); ++k)
            patch.indices.insert(patch.indices.end(), {base, base + k, base + k + 1});
    }
    patch.ComputeNormals();
    return patch;
}

// The mushroom: a 4 x 4 x 6 stem under a 12 x 12 x 2 cap. Returns the
// patches; the cap's top and sides are the first five.
std::vector<TriangleData> mushroom()
{
    const std::vector<TriangleData> cap = boxPatches({0, 0, 6}, {12, 12, 8});
    const std::vector<TriangleData> stem = boxPatches({4, 4, 0}, {8, 8, 6});
    std::vector<TriangleData> patches = pick(cap, {0, 2, 3, 4, 5});
    append(patches, pick(stem, {1, 2, 3, 4, 5}));
    // The cap's underside, a ring round the stem, facing down.
    patches.push_back(merged({{{0, 0, 6}, {4, 4, 6}, {8, 4, 6}, {12, 0, 6}},
                              {{12, 0, 6}, {8, 4, 6}, {8, 8, 6}, {12, 12, 6}},
                              {{12, 12, 6}, {8, 8, 6}, {4, 8, 6}, {0, 12, 6}},
                              {{0, 12, 6}, {4, 8, 6}, {4, 4, 6}, {0, 0, 6}}}));
    return patches;
}

bool onSquareOutline(const glm::vec3& v, float lo, float hi)
{
    const bool inside =
        v.x >= lo - 1e-5f && v.x <= hi + 1e-5f && v.y >= lo - 1e-5f && v.y <= hi + 1e-5f;
    const auto at = [](float a, float b) { return std::fabs(a - b) < 1e-5f; };
    return inside && (at(v.x, lo) || at(v.x, hi) || at(v.y, lo) || at(v.y, hi));
}

} // namespace

TEST(VisibleShellBuild, ABoxOnTheFloorKeepsTopAndSidesWithoutWalls)
{
    EXPECT_TRUE(VisibleShellBuilder::Build({}).empty());
    const std::vector<TriangleData> box = boxPatches({0, 0, 0}, {20, 10, 6});
    expectSamePatches(VisibleShellBuilder::Build(box), pick(box, {0, 2, 3, 4, 5}));
}

TEST(VisibleShellBuild, APocketFloorBelowTheLevelIsDropped)
{
    // A 40 x 40 x 10 block with a shallow pocket: walls sloping at about
    // 39 degrees from a 30 x 30 opening down to a 10 x 10 floor at z 2.
    // Nothing closes the floor in at the sides and it is seen from above,
    // but it lies below 35 % of the height.
    std::vector<TriangleData> patches = {
        fanPatch({{0, 0, 10}, {40, 0, 10}, {35, 5, 10}, {5, 5, 10}}),
        fanPatch({{40, 0, 10}, {40, 40, 10}, {35, 35, 10}, {35, 5, 10}}),
        fanPatch({{40, 40, 10}, {0, 40, 10}, {5, 35, 10}, {35, 35, 10}}),
        fanPatch({{0, 40, 10}, {0, 0, 10}, {5, 5, 10}, {5, 35, 10}}),
        fanPatch({{5, 5, 10}, {35, 5, 10}, {25, 15, 2}, {15, 15, 2}}),
        fanPatch({{35, 5, 10}, {35, 35, 10}, {25, 25, 2}, {25, 15, 2}}),
        fanPatch({{35, 35, 10}, {5, 35, 10}, {15, 25, 2}, {25, 25, 2}}),
        fanPatch({{5, 35, 10}, {5, 5, 10}, {15, 15, 2}, {15, 25, 2}}),
    };
    const std::vector<TriangleData> kept = patches;
    const TriangleData floor = fanPatch({{15, 15, 2}, {25, 15, 2}, {25, 25, 2}, {15, 25, 2}});
    patches.push_back(floor);
    const std::vector<TriangleData> block = boxPatches({0, 0, 0}, {40, 40, 10});
    append(patches, pick(block, {1, 2, 3, 4, 5}));
    std::vector<TriangleData> expected = kept;
    append(expected, pick(block, {2, 3, 4, 5}));

    // The rim of the open floor is an inner loop: the outer one lies on
    // the floor, so no wall either.
    expectSamePatches(VisibleShellBuilder::Build(patches), expected);
}

TEST(VisibleShellBuild, OnlyTheLargerOfTwoRimsGetsWalls)
{
    std::vector<TriangleData> patches = {quadPatch({0, 0, 5}, {10, 0, 0}, {0, 10, 0}),
                                         quadPatch({20, 0, 5}, {4, 0, 0}, {0, 4, 0})};
    TriangleData floorMark; // vertices without triangles still set the floor
    floorMark.vertices = {{30, 30, 0}};
    patches.push_back(floorMark);

    const std::vector<TriangleData> result = VisibleShellBuilder::Build(patches);

    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].vertices, patches[0].vertices);
    EXPECT_EQ(result[1].vertices, patches[1].vertices);
    const TriangleData& walls = result[2];
    ASSERT_EQ(walls.indices.size(), 4u * 2u * 3u) << "two triangles per edge of the larger rim";
    ASSERT_EQ(walls.normals.size(), walls.vertices.size());
    glm::vec3 sum(0.0f);
    for (std::size_t k = 0; k < walls.vertices.size(); ++k) {
        const glm::vec3& v = walls.vertices[k];
        EXPECT_TRUE(onSquareOutline(v, 0, 10)) << v.x << " " << v.y;
        EXPECT_TRUE(v.z == 0.0f || v.z == 5.0f) << v.z;
        EXPECT_NEAR(walls.normals[k].z, 0.0f, 1e-6f);
        EXPECT_NEAR(glm::length(walls.normals[k]), 1.0f, 1e-5f);
        sum += v;
    }
    EXPECT_EQ(walls.centroid, sum / float(walls.vertices.size()));
    EXPECT_TRUE(walls.neighbors.empty());
}

TEST(VisibleShellBuild, AMushroomKeepsItsCapAndGetsWallsDownToTheFloor)
{
    const std::vector<TriangleData> patches = mushroom();
    const std::vector<TriangleData> result = VisibleShellBuilder::Build(patches);

    ASSERT_EQ(result.size(), 6u) << "the cap's top and four sides, then the walls";
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(result[i].vertices, patches[i].vertices) << "patch " << i;
    const TriangleData& walls = result[5];
    ASSERT_EQ(walls.indices.size(), 4u * 2u * 3u);
    float lowest = INFINITY, highest = -INFINITY;
    for (const glm::vec3& v : walls.vertices) {
        EXPECT_TRUE(onSquareOutline(v, 0, 12)) << v.x << " " << v.y;
        lowest = std::min(lowest, v.z);
        highest = std::max(highest, v.z);
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 6.0f);
}

TEST(VisibleShellBuild, WallsWithoutAreaFaceUpInsteadOfGoingNaN)
{
    struct Case
    {
        const char* what;
        std::vector<TriangleData> patches;
    };
    TriangleData floorMark;
    floorMark.vertices = {{30, 30, 0}};
    // A panel standing on nothing: its vertical rim edges have no extent
    // in plan, so both triangles of their walls have no area.
    TriangleData panel = quadPatch({0, 0, 2}, {10, 0, 0}, {0, 0, 3});
    const std::vector<Case> cases = {
        {"a slope with one corner on the floor", {fanPatch({{0, 0, 0}, {10, 0, 5}, {0, 10, 5}})}},
        {"a standing panel above the floor", {panel, floorMark}},
    };
    for (const Case& c : cases) {
        const std::vector<TriangleData> result = VisibleShellBuilder::Build(c.patches);
        ASSERT_FALSE(result.empty()) << c.what;
        const TriangleData& walls = result.back();
        ASSERT_FALSE(walls.indices.empty()) << c.what;
        int flat = 0;
        for (std::size_t k = 0; k < walls.indices.size(); k += 3) {
            const glm::vec3 a = walls.vertices[walls.indices[k]],
                            b = walls.vertices[walls.indices[k + 1]],
                            d = walls.vertices[walls.indices[k + 2]];
            const glm::vec3 n = walls.normals[walls.indices[k]];
            ASSERT_TRUE(finite(n)) << c.what;
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f) << c.what;
            if (glm::length(glm::cross(b - a, d - a)) == 0.0f) {
                EXPECT_EQ(n, glm::vec3(0, 0, 1)) << c.what;
                ++flat;
            }
        }
        EXPECT_GT(flat, 0) << c.what;
        EXPECT_TRUE(finite(walls.centroid)) << c.what;
    }
}

TEST(VisibleShellBuild, AnUpFacingPatchClosedInAtTheSidesOrOverhungIsDropped)
{
    // A square at z 4 with short walls (z 0 to 10) around its centre, each
    // across one horizontal probe direction only; or a wider square above
    // it.
    const TriangleData low = quadPatch({0, 0, 4}, {10, 0, 0}, {0, 10, 0});
    const TriangleData east = quadPatch({7, 4, 0}, {0, 2, 0}, {0, 0, 10});
    const TriangleData north = quadPatch({6, 7, 0}, {-2, 0, 0}, {0, 0, 10});
    const TriangleData west = quadPatch({3, 6, 0}, {0, -2, 0}, {0, 0, 10});
    TriangleData floorMark;
    floorMark.vertices = {{30, 30, 0}};
    const TriangleData over = quadPatch({-5, -5, 8}, {20, 0, 0}, {0, 20, 0});
    struct Case
    {
        const char* what;
        std::vector<TriangleData> patches;
        bool lowKept;
    };
    const std::vector<Case> cases = {
        {"two of eight rays blocked", {low, east, north}, true},
        {"three of eight rays blocked", {low, east, north, west}, false},
        {"under an overhang", {low, over, floorMark}, false},
    };
    for (const Case& c : cases) {
        const std::vector<TriangleData> result = VisibleShellBuilder::Build(c.patches);
        const bool kept = std::any_of(result.begin(), result.end(), [&](const TriangleData& p) {
            return p.vertices == low.vertices;
        });
        EXPECT_EQ(kept, c.lowKept) << c.what;
    }
}

TEST(VisibleShellBuild, NoWallWhereAVisibleSideAlreadyStandsAlongTheRim)
{
    // A square at z 6 and, not joined to it, a side wall from the floor up
    // to its edge y = 0 over the middle of that edge.
    const TriangleData top = quadPatch({0, 0, 6}, {10, 0, 0}, {0, 10, 0});
    const TriangleData side = quadPatch({2, -0.00002f, 0}, {6, 0, 0}, {0, 0, 6});
    const std::vector<TriangleData> result = VisibleShellBuilder::Build({top, side});

    ASSERT_EQ(result.size(), 3u);
    const TriangleData& walls = result[2];
    EXPECT_EQ(walls.indices.size(), 3u * 2u * 3u) << "walls under three edges of four";
    for (std::size_t k = 0; k < walls.vertices.size(); k += 3) {
        const float farthest =
            std::max({walls.vertices[k].y, walls.vertices[k + 1].y, walls.vertices[k + 2].y});
        EXPECT_GT(farthest, 1e-3f) << "none along y = 0, where the side stands";
    }
}

// A top face shaped as a ring round a pocket is seen from above: its rays
// start on the face, not at the mean of its corners over the pocket.
TEST(ShellBuildingFaults, ARingShapedTopFaceAroundAPocketIsKept)
{
    const TriangleData ring = merged({{{0, 0, 6}, {20, 0, 6}, {15, 5, 6}, {5, 5, 6}},
                                      {{20, 0, 6}, {20, 20, 6}, {15, 15, 6}, {15, 5, 6}},
                                      {{20, 20, 6}, {0, 20, 6}, {5, 15, 6}, {15, 15, 6}},
                                      {{0, 20, 6}, {0, 0, 6}, {5, 5, 6}, {5, 15, 6}}});
    std::vector<TriangleData> patches{ring};
    append(patches, pick(boxPatches({0, 0, 0}, {20, 20, 6}), {1, 2, 3, 4, 5}));
    // The pocket: four walls facing in and its floor 4 deep.
    patches.push_back(merged({{{5, 5, 2}, {5, 15, 2}, {5, 15, 6}, {5, 5, 6}}}));
    patches.push_back(merged({{{15, 15, 2}, {15, 5, 2}, {15, 5, 6}, {15, 15, 6}}}));
    patches.push_back(merged({{{15, 5, 2}, {5, 5, 2}, {5, 5, 6}, {15, 5, 6}}}));
    patches.push_back(merged({{{5, 15, 2}, {15, 15, 2}, {15, 15, 6}, {5, 15, 6}}}));
    patches.push_back(merged({{{5, 5, 2}, {15, 5, 2}, {15, 15, 2}, {5, 15, 2}}}));
    ASSERT_GT(patches[0].normals[0].z, 0.9f);

    const std::vector<TriangleData> shell = VisibleShellBuilder::Build(patches);
    EXPECT_TRUE(std::any_of(shell.begin(), shell.end(), [&](const TriangleData& patch) {
        return patch.vertices == ring.vertices;
    }));
}

// A side standing along one rim edge meets its two neighbours at their
// corners only: those edges still get their walls all the way.
TEST(ShellBuildingFaults, ASideMeetingARimEdgeAtItsCornerLeavesThatEdgeItsWall)
{
    const TriangleData top = quadPatch({0, 0, 6}, {10, 0, 0}, {0, 10, 0});
    const TriangleData side = quadPatch({0, 10, 0}, {0, -10, 0}, {0, 0, 6}); // along x = 0
    const std::vector<TriangleData> result = VisibleShellBuilder::Build({top, side});

    ASSERT_EQ(result.size(), 3u);
    const TriangleData& walls = result[2];
    EXPECT_EQ(walls.indices.size(), 3u * 2u * 3u) << "walls under three edges of four";
    for (std::size_t k = 0; k < walls.vertices.size(); k += 3) {
        const float farthest =
            std::max({walls.vertices[k].x, walls.vertices[k + 1].x, walls.vertices[k + 2].x});
        EXPECT_GT(farthest, 1e-3f) << "none along x = 0, where the side stands";
    }
}
