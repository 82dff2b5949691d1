/*
 * Runs the processor kernels on rows of cells small enough to work out by hand. A test builds the
 * cells and a Pool, gives the kernel a view of that pool, then reads back cell flags, brick
 * indices and voxel states. In a brick, state 1 is a full voxel, 0 a removed one and 2 a cut one
 * that the fine sphere pass turns into a surface point. A cell and its pool entry point at each
 * other, so tests that skip the cutting kernel must set both links themselves.
 */
#include "simulation/prototypes/VoxelKernelsCpu.h"
#include "tests/simulation/prototypes/VoxelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace voxel;
using namespace voxel::test;

namespace {

// Cell i runs from 16i to 16(i + 1) in x, so cell 2 spans 32 to 48. Flag and brick index keep
// their defaults, which the first test expects to be kCellFull and -1 for a cell the tool misses.
std::vector<Cell> rowOfCells(int n)
{
    std::vector<Cell> cells(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        cells[i].min_pt[0] = 16.0f * i;
        cells[i].max_pt[0] = 16.0f * (i + 1);
        cells[i].max_pt[1] = cells[i].max_pt[2] = 16.0f;
    }
    return cells;
}

// The view points into entries and at used, so what a kernel allocates shows up here at once. A
// Pool must outlive its views, and entries must not be resized while one is in use.
struct Pool
{
    std::vector<MapCellPool> entries;
    int used = 0;
    explicit Pool(int capacity) : entries(static_cast<std::size_t>(capacity))
    {
        // Entries start unbound. The compaction test leaves some of them unset and counts on
        // finding -1 there.
        for (MapCellPool& e : entries)
            resetEntry(e);
    }
    PoolView view() { return {entries.data(), static_cast<int>(entries.size()), &used}; }
};

// Counts the voxels of one brick by state. A brick has 16 * 16 * 16 = 4096 voxels, so 4096 in slot
// 1 means that nothing was cut.
std::vector<int> histogram(const MapCellPool& e)
{
    std::vector<int> h(4, 0);
    for (int i = 0; i < 4096; ++i)
        ++h[getVoxel(e.subcell.data, i)];
    return h;
}

} // namespace

TEST(VoxelKernelsCpu, CellBoxThatOnlyTouchesTheToolGetsABrick)
{
    // Scale 1: cell 0 spans x 0..16. A ball of radius 2 with its world box
    // starting at x = 16 touches cell 0 and lies inside cell 1.
    std::vector<Cell> cells = rowOfCells(3);
    Pool pool(8);
    // The tool's box spans x 16 to 20. A shared face counts as contact, so cell 0 gets an entry as
    // well as cell 1, while cell 2 begins at 32 and stays out.
    cellIntersection(cells, 1.0f, ballTool({18.0f, 8.0f, 8.0f}, 2.0f), pool.view());
    EXPECT_EQ(cells[0].cell_flag, kCellIntersected);
    EXPECT_NE(cells[0].subcell_index, -1);
    EXPECT_EQ(cells[1].cell_flag, kCellIntersected);
    EXPECT_EQ(cells[2].cell_flag, kCellFull);
    EXPECT_EQ(cells[2].subcell_index, -1);
    EXPECT_EQ(pool.used, 2);
    EXPECT_EQ(pool.entries[cells[0].subcell_index].binded_cell, 0);
    // Touching only: no voxel of cell 0 changed.
    EXPECT_EQ(histogram(pool.entries[cells[0].subcell_index])[1], 4096);
}

TEST(VoxelKernelsCpu, VoxelsInsideGoToZeroAndCutVoxelsNeverReturnToFull)
{
    // Scale 0.1: a cell of 1.6 mm; the pipeline's tool of radius 1.
    std::vector<Cell> cells = rowOfCells(1);
    Pool pool(1);
    const ToolModel tool = ballTool({0.8f, 0.8f, 0.3f}, 1.0f);
    cellIntersection(cells, 0.1f, tool, pool.view());
    // The reference stays good through the second cut, because the kernel writes in place and the
    // vector never grows.
    const MapCellPool& e = pool.entries[0];
    // The ball centre is 1.0 above the tip; voxel (8, 8, 12) spans
    // (0.8 .. 0.9, 0.8 .. 0.9, 1.2 .. 1.3), all eight corners inside.
    EXPECT_EQ(getVoxel(e.subcell.data, voxelIndex(8, 8, 12)), 0u);
    // The corner of this voxel nearest the ball is (0.1, 0.1, 0.1), about 1.56 from the centre
    // (0.8, 0.8, 1.3) and so outside radius 1.
    EXPECT_EQ(getVoxel(e.subcell.data, voxelIndex(0, 0, 0)), 1u);
    const std::vector<int> first = histogram(e);
    EXPECT_GT(first[0], 0);
    EXPECT_GT(first[2], 0);
    EXPECT_EQ(first[3], 0);
    // A second cut elsewhere in the cell leaves every 2 it no longer touches at 2.
    std::vector<std::uint32_t> before(e.subcell.data, e.subcell.data + kBrickWords);
    cellIntersection(cells, 0.1f, ballTool({0.1f, 0.1f, 1.5f}, 1.0f), pool.view());
    // Only forbidden changes are checked: a 2 may stay or fall to 0 and a 0 must stay 0. A voxel
    // that was 1 may take a new state, so it is not tested.
    for (int i = 0; i < 4096; ++i) {
        const std::uint32_t was = getVoxel(before.data(), i);
        const std::uint32_t now = getVoxel(e.subcell.data, i);
        if (was == 2) {
            EXPECT_NE(now, 1u) << i;
        }
        if (was == 0) {
            EXPECT_EQ(now, 0u) << i;
        }
    }
}

// Both point tests return 0 for inside and 1 for outside. The safe one works with a smaller tool,
// so its 0 means well inside, while its 1 does not mean outside.
TEST(VoxelKernelsCpu, SafeTestSkipsOnlyDeepInside)
{
    // Radius 1: the safe tool has radius 0 and never claims a point.
    const ToolModel unit = ballTool({0.0f, 0.0f, 0.0f}, 1.0f);
    for (float z : {0.0f, 0.5f, 1.0f, 2.0f})
        EXPECT_EQ(intersectPointSafe(unit, {0.0f, 0.0f, z}), 1) << z;
    // Radius 3: the ball centre (3 above the tip) is deep inside.
    const ToolModel big = ballTool({0.0f, 0.0f, 0.0f}, 3.0f);
    EXPECT_EQ(intersectPointSafe(big, {0.0f, 0.0f, 2.5f}), 0);
    // Inside the tool, but not deep inside.
    EXPECT_EQ(intersectPoint(big, {2.5f, 0.0f, 3.0f}), 0);
    // The point is 2.5 from the ball centre (0, 0, 3): within the radius of 3, yet too near the
    // surface for the safe tool.
    EXPECT_EQ(intersectPointSafe(big, {2.5f, 0.0f, 3.0f}), 1);
    // Ball, shank and outside.
    const struct
    {
        glm::vec3 p;
        int expected;
    } points[] = {{{0, 0, 1}, 0},     {{0, 0, 5}, 0},    {{0.9f, 0, 10.5f}, 0},
                  {{0, 0, 11.5f}, 1}, {{1.1f, 0, 5}, 1}, {{0, 0, -0.01f}, 1}};
    // On the axis the tool still holds 10.5 but no longer 11.5. The last two points miss it
    // narrowly, one beside the shank and one just under the tip.
    for (const auto& c : points)
        EXPECT_EQ(intersectPoint(unit, c.p), c.expected) << c.p.x << "," << c.p.z;
}

// The tool spans x 14 to 18, so both cells ask for a brick and cell 0 takes the only one. Cell 1
// ends up flagged with index -1, so a flag alone does not prove that there is a brick to read.
TEST(VoxelKernelsCpu, FullPoolLeavesTheCellFlaggedWithoutABrick)
{
    std::vector<Cell> cells = rowOfCells(2);
    Pool pool(1);
    // One tool over both cells.
    cellIntersection(cells, 1.0f, ballTool({16.0f, 8.0f, 4.0f}, 2.0f), pool.view());
    EXPECT_EQ(pool.used, 1);
    EXPECT_EQ(cells[0].subcell_index, 0);
    EXPECT_EQ(cells[1].cell_flag, kCellIntersected);
    EXPECT_EQ(cells[1].subcell_index, -1);
    // Both sphere passes skip the brickless cell.
    std::vector<Sphere> spheres(8192);
    for (bool coarse : {true, false}) {
        int count = 0;
        generateSpheres(coarse, cells, pool.entries.data(), 1.0f, spheres.data(), 8192, count);
        // The count can exceed the array size, so the loop is bounded by both.
        for (int i = 0; i < std::min(count, 8192); ++i)
            ASSERT_LT(spheres[i].center_radius[0], 16.0f);
    }
}

TEST(VoxelKernelsCpu, SpheresStopAtTheCapacity)
{
    std::vector<Cell> cells = rowOfCells(1);
    cells[0].cell_flag = kCellIntersected;
    cells[0].subcell_index = 0;
    Pool pool(1);
    pool.entries[0].binded_cell = 0;
    // Indices 0, 3, ... 4095 make (4096 + 2) / 3 = 1366 surface voxels, far more than the capacity
    // of 10 passed below.
    for (int i = 0; i < 4096; i += 3)
        setVoxel(pool.entries[0].subcell.data, i, 2);
    // Twenty slots are filled with a marker but only ten are offered, so a write past the capacity
    // would show in slots 10 to 19.
    std::vector<Sphere> spheres(20, Sphere{{-7.0f, -7.0f, -7.0f, -7.0f}});
    int count = 0;
    generateSpheres(false, cells, pool.entries.data(), 0.5f, spheres.data(), 10, count);
    // The count reaches the capacity and may pass it, so it is no measure of how many spheres were
    // stored.
    EXPECT_GE(count, 10);
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(spheres[i].center_radius[3], -7.0f) << i;
    // Voxel 0 is (0, 0, 0): centre (0.5, 0.5, 0.5) voxel units times the
    // scale, radius unscaled.
    EXPECT_EQ(spheres[0].center_radius[0], 0.25f);
    EXPECT_EQ(spheres[0].center_radius[3], 0.5f);
    // Coarse: probes (x, y, z) even, then (x + 1, y + 1, z + 1).
    int coarse = 0, fine = 0;
    std::vector<Sphere> all(5000);
    generateSpheres(true, cells, pool.entries.data(), 1.0f, all.data(), 5000, coarse);
    generateSpheres(false, cells, pool.entries.data(), 1.0f, all.data(), 5000, fine);
    // Stepping by 2 gives 8 probe positions per axis, and 8 * 8 * 8 = 512 bounds the coarse
    // points.
    EXPECT_LE(coarse, 512);
    EXPECT_LT(coarse, fine);
    EXPECT_EQ(fine, (4096 + 2) / 3);
}

// Compaction must pack the bound entries at the front, moving each brick together with its owner's
// index. Their order is left open, so the checks go through the links rather than expect fixed
// places.
TEST(VoxelKernelsCpu, CompactionKeepsExactlyTheBoundEntries)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        const int capacity = 24;
        // Ranges from 4 to 21, always below the capacity of 24.
        const int used = 4 + round % 18;
        std::vector<Cell> cells = rowOfCells(capacity);
        Pool pool(capacity);
        pool.used = used;
        std::vector<int> owners(static_cast<std::size_t>(capacity));
        std::iota(owners.begin(), owners.end(), 0);
        // Shuffled owners keep entry and cell numbers apart, so a mix-up of the two cannot pass by
        // luck.
        std::shuffle(owners.begin(), owners.end(), rng);
        for (int e = 0; e < used; ++e) {
            if (rng() % 3 == 0)
                continue; // a free entry inside the used range
            const int cell = owners[e];
            pool.entries[e].binded_cell = cell;
            // The brick's first word names its owner, which shows after the move whether the data
            // went with the link.
            pool.entries[e].subcell.data[0] = 1000u + static_cast<std::uint32_t>(cell);
            cells[cell].subcell_index = e;
        }
        int bound = 0;
        for (int e = 0; e < used; ++e)
            bound += pool.entries[e].binded_cell != -1 ? 1 : 0;
        assembleSubcell(cells, pool.view());
        ASSERT_EQ(pool.used, bound) << round;
        for (int e = 0; e < bound; ++e) {
            const int cell = pool.entries[e].binded_cell;
            ASSERT_NE(cell, -1) << round;
            EXPECT_EQ(cells[cell].subcell_index, e);
            EXPECT_EQ(pool.entries[e].subcell.data[0], 1000u + static_cast<std::uint32_t>(cell));
        }
        // Vacated entries must be unbound and full again, or old cuts would remain in entries that
        // now count as free.
        for (int e = bound; e < used; ++e) {
            EXPECT_EQ(pool.entries[e].binded_cell, -1);
            EXPECT_EQ(pool.entries[e].subcell.data[0], kAllFull);
        }
    }
    // No bound entry in the used range: the count becomes 0.
    std::vector<Cell> cells = rowOfCells(2);
    Pool pool(4);
    pool.used = 3;
    assembleSubcell(cells, pool.view());
    EXPECT_EQ(pool.used, 0);
}

TEST(VoxelKernelsCpu, DepthSplatKeepsTheNearestAndClipsToTheImage)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const unsigned w = 10, h = 8;
    // NDC x -0.75 -> pixel 1.25 -> 1; y -0.75 -> 1; depth (z + 1) / 2.
    std::vector<Sphere> spheres{{{-0.75f, -0.75f, 0.2f, 0.5f}},
                                {{-0.75f, -0.75f, -0.4f, 0.5f}},
                                {{5.0f, 5.0f, 0.0f, 0.5f}}};
    std::vector<float> depth(w * h, 0.0f);
    // The farther sphere comes first: z 0.2 gives depth 0.6 and z -0.4 gives 0.3, so the second
    // must replace the first. The third lies outside the image.
    sphereToDepth(identity, spheres.data(), 3, depth, w, h);
    int written = 0;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const float d = depth[x + y * w];
            // Zero marks an empty pixel, not the nearest depth, so a plain minimum against the
            // stored value would never write anything.
            if (d != 0.0f) {
                ++written;
                EXPECT_FLOAT_EQ(d, 0.3f);
                EXPECT_LE(x, 5u);
                EXPECT_LE(y, 5u);
            }
        }
    // Pixels -3 .. 5 on each axis, of which 0 .. 5 are inside.
    EXPECT_EQ(written, 36);
    // Clearing writes zeros; smoothing ignores empty pixels.
    std::vector<float> smooth;
    smoothImage(depth, smooth, int(w), int(h), 1);
    EXPECT_FLOAT_EQ(smooth[2 + 2 * w], 0.3f);
    clearScreen(depth);
    EXPECT_EQ(*std::max_element(depth.begin(), depth.end()), 0.0f);
}

TEST(VoxelKernelsCpu, SeveralToolsInOneLaunchEqualOneLaunchEach)
{
    const std::vector<ToolModel> tools{ballTool({0.5f, 0.5f, 0.2f}), ballTool({1.2f, 0.7f, 0.5f}),
                                       ballTool({2.6f, 0.8f, 0.9f})};
    std::vector<Cell> a = rowOfCells(3), b = rowOfCells(3);
    // Three entries for three cells: neither run can fill its pool, which could otherwise make the
    // results differ.
    Pool pa(3), pb(3);
    cellIntersectionMultiple(a, 0.1f, tools.data(), 3, pa.view());
    for (const ToolModel& t : tools)
        cellIntersection(b, 0.1f, t, pb.view());
    EXPECT_EQ(cellStates(a, pa.entries), cellStates(b, pb.entries));
}
