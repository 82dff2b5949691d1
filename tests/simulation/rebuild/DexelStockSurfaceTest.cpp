// The stock surface built from dexel columns: face order and facing on small
// maps, merging, touching intervals, partly covering neighbours, malformed
// maps, and on random maps the enclosed volume with every quad facing out.
#include "tests/simulation/rebuild/RebuildTestSupport.h"

#include "simulation/rebuild/DexelStockSurface.h"

#include <gtest/gtest.h>

#include <random>

using cutsim::test::makeMap;

namespace {

// Takes the direction from corners 0, 1 and 2 by crossing two consecutive edges, so it follows the
// winding: corners running counter-clockwise as seen from outside give an outward normal. Corner 3
// takes no part.
glm::vec3 normalOf(const cutsim::SurfaceQuad& q)
{
    return glm::normalize(glm::cross(q.corners[1] - q.corners[0], q.corners[2] - q.corners[1]));
}

void expectDirection(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Together with maxZ this gives the height span of a quad; the two values are equal for a
// horizontal quad, which is how the tests below tell tops and bottoms from walls.
float minZ(const cutsim::SurfaceQuad& q)
{
    float z = q.corners[0].z;
    for (const glm::vec3& c : q.corners)
        z = std::min(z, c.z);
    return z;
}

float maxZ(const cutsim::SurfaceQuad& q)
{
    float z = q.corners[0].z;
    for (const glm::vec3& c : q.corners)
        z = std::max(z, c.z);
    return z;
}

} // namespace

// Pins the order in which the faces of a single cell come out: bottom, top, -X, +X, -Y, +Y. The
// checks below index into the list, so they rely on that order.
TEST(DexelStockSurface, OneColumnGivesSixQuadsInFaceOrder)
{
    // One cell of side 1 whose corner sits at x 2, y 5, holding material from z 0 to 3. The walls
    // must therefore lie at x 2 and 3 and at y 5 and 6.
    const cutsim::DexelMap map = makeMap(1, 1, 1.0f, {{{0.0f, 3.0f}}}, 2.0f, 5.0f);
    const std::vector<cutsim::SurfaceQuad> quads = cutsim::ExtractDexelQuads(map, -1.0f);
    ASSERT_EQ(quads.size(), 6u);
    const glm::vec3 expected[6] = {{0, 0, -1}, {0, 0, 1},  {-1, 0, 0},
                                   {1, 0, 0},  {0, -1, 0}, {0, 1, 0}};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        expectDirection(normalOf(quads[i]), expected[i]);
    }
    EXPECT_FLOAT_EQ(quads[0].corners[0].z, 0.0f);
    EXPECT_NEAR(quads[1].corners[0].z, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(quads[2].corners[0].x, 2.0f);
    EXPECT_FLOAT_EQ(quads[3].corners[0].x, 3.0f);
    EXPECT_FLOAT_EQ(quads[4].corners[0].y, 5.0f);
    EXPECT_FLOAT_EQ(quads[5].corners[0].y, 6.0f);

    const cutsim::DexelSurfaceMesh mesh = cutsim::BuildDexelSurface(map);
    // Quads share no vertices: 6 quads with 4 corners each make 24, and 2 triangles per quad make
    // 12. The volume is 1 x 1 x 3.
    EXPECT_EQ(mesh.vertices.size(), 24u);
    EXPECT_EQ(mesh.quads.size(), 6u);
    EXPECT_EQ(mesh.triangles.size(), 12u);
    EXPECT_NEAR(cutsim::test::enclosedVolume(mesh), 3.0, 1e-4);
}

TEST(DexelStockSurface, NeighboursMergeTopsBottomsAndLongWalls)
{
    // Two cells 0.5 wide side by side along x. Without merging there would be 10 quads: two tops,
    // two bottoms, four long walls and two end walls. Merging leaves 6.
    const cutsim::DexelMap map = makeMap(2, 1, 0.5f, {{{0.0f, 2.0f}}, {{0.0f, 2.0f}}});
    const std::vector<cutsim::SurfaceQuad> quads = cutsim::ExtractDexelQuads(map, -1.0f);
    ASSERT_EQ(quads.size(), 6u);
    // The top and bottom are one 1 x 0.5 rectangle each; the long walls are
    // merged, the shared side has none.
    for (const cutsim::SurfaceQuad& q : quads) {
        // The bounding box of the corners gives the size of the quad whichever corner it starts
        // from.
        glm::vec3 mn = q.corners[0], mx = q.corners[0];
        for (const glm::vec3& c : q.corners) {
            mn = glm::min(mn, c);
            mx = glm::max(mx, c);
        }
        const glm::vec3 n = normalOf(q);
        // An x-facing quad has to be one of the two ends. One at x 0.5 would be a wall between the
        // cells, inside the material.
        if (std::fabs(n.x) > 0.5f) {
            EXPECT_NEAR(mx.y - mn.y, 0.5f, 1e-5f);
            EXPECT_TRUE(mn.x == 0.0f || mn.x == 1.0f) << mn.x;
        } else {
            EXPECT_NEAR(mx.x - mn.x, 1.0f, 1e-5f);
        }
    }
}

TEST(DexelStockSurface, TouchingIntervalsHaveNoFaceBetweenThem)
{
    // Both intervals have an end at z 5, so a bottom or top emitted there would be a face inside
    // solid material.
    const cutsim::DexelMap map = makeMap(1, 1, 1.0f, {{{0.0f, 5.0f}, {5.0f, 10.0f}}});
    const std::vector<cutsim::SurfaceQuad> quads = cutsim::ExtractDexelQuads(map, -1.0f);
    int horizontal = 0, walls = 0;
    for (const cutsim::SurfaceQuad& q : quads) {
        if (maxZ(q) - minZ(q) < 1e-6f) {
            ++horizontal;
            EXPECT_GT(std::fabs(q.corners[0].z - 5.0f), 0.1f);
        } else {
            ++walls;
        }
    }
    // Only the bottom at 0 and the top at 10 remain. The walls are 4 sides times 2 intervals,
    // since merging does not join them across z 5.
    EXPECT_EQ(horizontal, 2);
    // The walls of the two intervals span different heights and stay apart.
    EXPECT_EQ(walls, 8);
    EXPECT_NEAR(cutsim::test::enclosedVolume(cutsim::BuildDexelSurface(map)), 10.0, 1e-3);
}

TEST(DexelStockSurface, APartlyCoveringNeighbourLeavesWallsOnTheUncoveredStretches)
{
    // Cell 0 holds [0, 10]; cell 1 covers [0, 4] and [6, 10], and [3, 3.00001]
    // no thicker than the tolerance.
    const cutsim::DexelMap map =
        makeMap(2, 1, 1.0f, {{{0.0f, 10.0f}}, {{0.0f, 4.0f}, {6.0f, 10.0f}}});
    const std::vector<cutsim::SurfaceQuad> quads = cutsim::ExtractDexelQuads(map, -1.0f);
    // Collects the height ranges of x-facing quads on the plane x = 1, where the two cells meet.
    // The outer walls at x 0 and x 2 are left out by the position test.
    std::vector<std::pair<float, float>> inner;
    for (const cutsim::SurfaceQuad& q : quads) {
        const glm::vec3 n = normalOf(q);
        if (std::fabs(n.x) > 0.5f && std::fabs(q.corners[0].x - 1.0f) < 1e-6f)
            inner.emplace_back(minZ(q), maxZ(q));
    }
    // Facing +X from cell 0 over [4, 6], facing -X from cell 1 nowhere.
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_NEAR(inner[0].first, 4.0f, 1e-3f);
    EXPECT_NEAR(inner[0].second, 6.0f, 1e-3f);

    // The same stretch taken from the subtraction alone: [0, 10] less [0, 4] and [6, 10] leaves
    // [4, 6].
    const auto exposed = cutsim::SubtractIntervals({0.0f, 10.0f}, map.dexels[1], 1e-4f);
    ASSERT_EQ(exposed.size(), 1u);
    EXPECT_FLOAT_EQ(exposed[0].first, 4.0f);
    EXPECT_FLOAT_EQ(exposed[0].second, 6.0f);
}

TEST(DexelStockSurface, EmptyThinAndTinyCellMaps)
{
    EXPECT_TRUE(cutsim::ExtractDexelQuads(cutsim::DexelMap(), -1.0f).empty());
    // Unlike the default map, this one has a column for each of its four cells, but no column
    // holds an interval.
    EXPECT_TRUE(cutsim::ExtractDexelQuads(makeMap(2, 2, 1.0f, {{}, {}, {}, {}}), -1.0f).empty());
    // An interval no thicker than the tolerance gives nothing.
    EXPECT_TRUE(
        cutsim::ExtractDexelQuads(makeMap(1, 1, 1.0f, {{{1.0f, 1.00005f}}}), -1.0f).empty());
    // With a cell of 1e-6 mm every wall fails the edge test.
    const auto tiny = cutsim::ExtractDexelQuads(makeMap(1, 1, 1e-6f, {{{0.0f, 1.0f}}}), -1.0f);
    // The bottom and top survive although their sides are just as short as the walls' horizontal
    // edges, so two quads are left and both must be flat.
    ASSERT_EQ(tiny.size(), 2u);
    for (const cutsim::SurfaceQuad& q : tiny)
        EXPECT_FLOAT_EQ(maxZ(q), minZ(q));
}

// Each case breaks one rule a map has to keep: one column per cell, a count from 0 to 20 in each
// column, and a cell total that fits its integer type. Both the quad extraction and the mesh build
// must then return nothing.
TEST(DexelStockSurface, MalformedMapsCountAsEmpty)
{
    struct Case
    {
        const char* why;
        cutsim::DexelMap map;
    };
    std::vector<Case> cases;
    cases.push_back({"fewer columns than cells", makeMap(2, 2, 1.0f, {{{0.0f, 1.0f}}})});
    cases.push_back(
        {"more columns than cells", makeMap(1, 1, 1.0f, {{{0.0f, 1.0f}}, {{0.0f, 1.0f}}})});
    cutsim::DexelMap over = makeMap(1, 1, 1.0f, {{{0.0f, 1.0f}}});
    over.dexels[0].count = 21;
    cases.push_back({"a count above 20", over});
    cutsim::DexelMap negative = makeMap(2, 1, 1.0f, {{{0.0f, 1.0f}}, {{0.0f, 1.0f}}});
    // Column 0 is still valid here, so the empty result shows that one bad column discards the
    // whole map and not just itself.
    negative.dexels[1].count = -3;
    cases.push_back({"a negative count", negative});
    cutsim::DexelMap huge = makeMap(1, 1, 1.0f, {{{0.0f, 1.0f}}});
    // 2^33 times 2^31 is 2^64, which wraps to 0 in 64 bits, so the plain product says nothing
    // about the real number of cells.
    huge.nx = std::uint64_t{1} << 33;
    huge.ny = std::uint64_t{1} << 31;
    cases.push_back({"counts whose product overflows", huge});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(cutsim::ExtractDexelQuads(c.map, -1.0f).empty());
        EXPECT_TRUE(cutsim::BuildDexelSurface(c.map).vertices.empty());
    }
}

TEST(DexelStockSurface, RandomMapsEncloseTheirMaterialWithEveryQuadFacingOut)
{
    // A fixed seed and plain remainders, with no library distribution, give the same 40 maps on
    // each run, so a failing round can be repeated by its number.
    std::mt19937 random(150);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const std::uint64_t nx = 1 + random() % 7, ny = 1 + random() % 7;
        const float cell = round % 2 == 0 ? 1.0f : 0.5f;
        std::vector<cutsim::test::Column> columns;
        for (std::uint64_t i = 0; i < nx * ny; ++i) {
            cutsim::test::Column column;
            // Builds a sorted column without overlaps: the start is 0 to 2, each interval is 1 to
            // 4 thick and the next one starts 0 to 2 above it. For example, a start of 2 with
            // thickness 4 ends at 6, and a step of 0 makes the next interval touch it at 6.
            int z = static_cast<int>(random() % 3);
            const int intervals = static_cast<int>(random() % 4);
            for (int k = 0; k < intervals && z < 18; ++k) {
                const int top = z + 1 + static_cast<int>(random() % 4);
                column.emplace_back(static_cast<float>(z), static_cast<float>(top));
                // Touching intervals now and then, else a gap.
                z = top + static_cast<int>(random() % 3);
            }
            columns.push_back(column);
        }
        const cutsim::DexelMap map = makeMap(nx, ny, cell, columns, -1.5f, 2.25f);
        const cutsim::DexelSurfaceMesh mesh = cutsim::BuildDexelSurface(map);
        EXPECT_NEAR(cutsim::test::enclosedVolume(mesh), cutsim::test::materialVolume(map), 1e-3);
        // Volume alone could hide two errors that cancel out, so each quad is also probed on both
        // sides of its centre. The step of 0.1 is shorter than the smallest cell, 0.5, and the
        // thinnest interval or gap, 1, so a probe cannot jump over a neighbouring region.
        for (std::size_t q = 0; q < mesh.quads.size(); ++q) {
            const glm::vec3 n = cutsim::test::quadNormal(mesh, q);
            const glm::vec3 c = cutsim::test::quadCentre(mesh, q);
            EXPECT_FALSE(cutsim::test::insideMaterial(map, c + 0.1f * n)) << q;
            EXPECT_TRUE(cutsim::test::insideMaterial(map, c - 0.1f * n)) << q;
        }
    }
}
