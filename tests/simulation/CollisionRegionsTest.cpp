/*
 * Feeds height ranges and hand-built tool moves to the collision marking and to the board surface
 * map, then reads the marks back. The first two tests call markRegion and regionAt on bare lists;
 * the next goes through a TriDexelStock, whose cutMoves fills one such list per Z column when
 * collision tracking is on. The map tests check the grid's sizing first and then the marks a
 * cutting move leaves in the stock's own map. Cases that run a move build a fresh stock, and
 * restore comes last because it wipes the marks the earlier checks read.
 */
#include "simulation/CollisionRegions.h"
#include "simulation/PcbSurfaceMap.h"
#include "simulation/TriDexelStock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using tridexel::markRegion;
using tridexel::MillingTool;
using tridexel::ParsedProgram;
using tridexel::ProgramMove;
using tridexel::Region;
using tridexel::regionAt;
using tridexel::TriDexelStock;

namespace {

// Exact float comparison works here because the expected breakpoints are bounds that were passed
// in or already present, not computed values. A NaN that slipped into a list would also fail it,
// as NaN equals nothing.
bool sameRegions(const std::vector<Region>& a, const std::vector<Region>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].z != b[i].z || a[i].mask != b[i].mask) {
            return false;
        }
    }
    return true;
}

std::string describe(const std::vector<Region>& regions)
{
    std::string text;
    for (const Region& r : regions) {
        text += "{" + std::to_string(r.z) + ", " + std::to_string(r.mask) + "} ";
    }
    return text;
}

ProgramMove moveBetween(const glm::dvec3& from, const glm::dvec3& to, bool rapid)
{
    ProgramMove move;
    move.startPosition = from;
    move.endPosition = to;
    move.rapid = rapid ? 1 : 0;
    return move;
}

} // namespace

// A breakpoint's mask holds from its z up to the next one, and the closing breakpoint carries mask
// 0. Minimal means that no two neighbours share a mask and a refused mark leaves the list as it
// was.
TEST(CollisionRegions, MarkRegionKeepsAMinimalStepFunction)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Mask 1 from 2 up to 5, nothing outside it.
    const std::vector<Region> band{{2.0f, 1}, {5.0f, 0}};
    struct Case
    {
        const char* what;
        std::vector<Region> before;
        float z0, z1;
        std::uint32_t mask;
        std::vector<Region> after;
        // The expected return value: true only if the list was altered, so repeating a mark gives
        // false.
        bool changed;
    };
    // Masks are ORed where ranges overlap: mask 4 over 3..4 inside the band gives 1 | 4 = 5 there
    // and 1 on both sides. In the bridging case 1.5..3.5 fills the gap 2..3, so the breakpoints at
    // 2 and 3 vanish and one run 1..4 is left.
    const Case cases[] = {
        {"first mark on an empty list", {}, 2.0f, 5.0f, 1, band, true},
        {"collar inside the band", band, 3.0f, 4.0f, 4, {{2, 1}, {3, 5}, {4, 1}, {5, 0}}, true},
        {"the same mark again", band, 2.0f, 5.0f, 1, band, false},
        {"a wider mark merges the inner breakpoints", band, 1.0f, 6.0f, 1, {{1, 1}, {6, 0}}, true},
        {"a mark bridging a gap",
         {{1, 1}, {2, 0}, {3, 1}, {4, 0}},
         1.5f,
         3.5f,
         1,
         {{1, 1}, {4, 0}},
         true},
        {"empty range", band, 3.0f, 3.0f, 2, band, false},
        {"reversed range", band, 4.0f, 3.0f, 2, band, false},
        {"NaN bound", band, nan, 3.0f, 2, band, false},
        {"infinite bound", band, 3.0f, inf, 2, band, false},
        {"mask 0", band, 0.0f, 9.0f, 0, band, false},
        {"empty range on an empty list", {}, 1.0f, 1.0f, 1, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<Region> regions = c.before;
        EXPECT_EQ(markRegion(regions, c.z0, c.z1, c.mask), c.changed) << c.what;
        EXPECT_TRUE(sameRegions(regions, c.after)) << c.what << ": " << describe(regions);
    }
}

TEST(CollisionRegions, RegionAtReadsTheStepFunction)
{
    std::vector<Region> regions;
    EXPECT_EQ(regionAt(regions, 3.0f), 0u);
    ASSERT_TRUE(markRegion(regions, 2.0f, 5.0f, 1));
    // A range includes its lower bound and excludes its upper one: 2.0 reads 1, 5.0 already reads
    // 0. Heights beyond both ends read 0.
    const std::pair<float, std::uint32_t> probes[] = {{1.9f, 0}, {2.0f, 1},    {4.99f, 1},
                                                      {5.0f, 0}, {-100.0f, 0}, {100.0f, 0}};
    for (const auto& [z, mask] : probes) {
        EXPECT_EQ(regionAt(regions, z), mask) << "at " << z;
    }
}

// A 10 mm cube at cell 1.25 (a tenth of a cell is exactly 0.125) with a
// tool standing still at (5, 5): the four nearest Z dexels lie 0.884 from
// its axis. A rapid move cuts nothing, so only the assembly can mark.
TEST(CollisionRegions, AssemblyPartsMarkWhereTheyMeetMaterial)
{
    struct Case
    {
        const char* what;
        bool tracking;
        bool mechanical;
        double shoulder;
        double shankRadius;
        double tipZ;
        // Expected masks at heights of the dexel next to the axis.
        std::vector<std::pair<float, std::uint32_t>> probes;
    };
    // The assembly starts at the tip plus the 5 mm of flutes. Tip 4.875 puts it at 9.875, an
    // overlap of 0.125 with the top at 10, which is still tolerated; tip 4.75 puts it at 9.75, and
    // the 0.25 overlap is marked. A shank radius of 0.5 falls short of the dexels at 0.884, so
    // only a shoulder at the tool radius of 1 reaches them. Bit 1 is the part next to the flutes,
    // bit 2 the collar above it.
    const Case cases[] = {
        {"shank overlap of exactly a tenth of a cell", true, true, 0.0, 0.0, 4.875, {}},
        {"shank overlap of a fifth of a cell",
         true,
         true,
         0.0,
         0.0,
         4.75,
         {{9.7f, 0}, {9.8f, 1}, {9.99f, 1}}},
        {"shoulder not above the flutes: the thin shank misses", true, true, 3.0, 0.5, 3.0, {}},
        {"shoulder above the flutes at the tool radius",
         true,
         true,
         8.0,
         0.5,
         3.0,
         {{7.9f, 0}, {8.1f, 1}, {9.9f, 1}}},
        {"a rapid dragging the collar through the stock",
         true,
         true,
         0.0,
         0.0,
         -5.0,
         {{3.0f, 1}, {8.0f, 2}, {9.9f, 2}}},
        {"a laser has no assembly", true, false, 0.0, 0.0, 4.75, {}},
        {"without collision tracking", false, true, 0.0, 0.0, 4.75, {}},
    };
    for (const Case& c : cases) {
        TriDexelStock::Options options;
        options.collisionTracking = c.tracking;
        TriDexelStock stock(glm::dvec3(0.0), glm::dvec3(10.0), 1.25, options);
        ParsedProgram program;
        program.activeTool.kind = 1;
        program.activeTool.radius = 1.0;
        program.activeTool.fluteLength = 5.0;
        program.activeTool.shoulderLength = c.shoulder;
        program.activeTool.shankRadius = c.shankRadius;
        program.activeTool.mechanicalTool = c.mechanical;
        const glm::dvec3 tip(5.0, 5.0, c.tipZ);
        // Start and end coincide, so the marks come from the tool's place alone and not from a
        // sweep.
        program.moves.push_back(moveBetween(tip, tip, true));
        stock.cutMoves(program, 0, 1);

        // 10 / 1.25 gives 8 columns a side, 64 in all; without tracking there are none.
        ASSERT_EQ(stock.columns.size(), c.tracking ? 64u : 0u) << c.what;
        EXPECT_EQ(stock.hasCollisions, !c.probes.empty()) << c.what;
        for (const auto& dexel : stock.gridZ.dexels) {
            ASSERT_EQ(dexel.size(), 1u) << c.what << ": the assembly never cuts";
        }
        // The index is x + y * 8, and cell 3 has its centre at 3.5 * 1.25 = 4.375.
        const std::size_t nextToAxis = 3 + 3 * 8; // centre (4.375, 4.375)
        // No probes means that no column may hold a mark, not just the one by the axis.
        if (c.probes.empty()) {
            for (const auto& column : stock.columns) {
                EXPECT_TRUE(column.empty()) << c.what;
            }
            continue;
        }
        for (const auto& [z, mask] : c.probes) {
            EXPECT_EQ(regionAt(stock.columns[nextToAxis], z), mask) << c.what << " at " << z;
        }
        stock.restore();
        EXPECT_FALSE(stock.hasCollisions);
        EXPECT_TRUE(stock.columns[nextToAxis].empty()) << c.what << ": restore forgets marks";
    }
}

TEST(PcbSurfaceMap, CellAndCountsFollowTheStockSize)
{
    struct Case
    {
        double sizeX, sizeY;
        float cell;
        std::uint64_t countX, countY;
    };
    // The cell is the longer side over 4096, but not below 0.05. 100 / 4096 is about 0.024, so
    // 0.05 applies; for 300 x 200 the cell is about 0.0732, and 200 / 0.0732 = 2730.7 becomes 2731
    // cells. A side shorter than one cell still gets one.
    const Case cases[] = {
        {100.0, 50.0, 0.05f, 2000, 1000},
        {300.0, 200.0, 300.0f / 4096.0f, 4096, 2731},
        {0.01, 0.01, 0.05f, 1, 1},
    };
    for (const Case& c : cases) {
        // The corner lies off the origin, so counts taken from positions instead of sizes would
        // show up.
        const tridexel::PcbSurfaceMap map = tridexel::makePcbSurfaceMap(
            glm::dvec3(-3.0, 7.0, 0.0), glm::dvec3(-3.0 + c.sizeX, 7.0 + c.sizeY, 1.6));
        EXPECT_FLOAT_EQ(map.cell, c.cell) << c.sizeX;
        EXPECT_EQ(map.countX, c.countX) << c.sizeX;
        EXPECT_EQ(map.countY, c.countY) << c.sizeX;
        EXPECT_EQ(map.cells.size(), c.countX * c.countY);
        EXPECT_TRUE(map.changed);
    }
}

// A move along X through a 20 x 10 x 2 board: the band it leaves in the map
// is as wide as the tool is at the face's depth above its tip.
TEST(PcbSurfaceMap, MovesMarkABandAsWideAsTheToolAtTheFace)
{
    struct Case
    {
        const char* what;
        int kind;
        double tipZ;
        double width; // 0: nothing marked
    };
    // The ball's centre is 0.8 above the face, so its half width there is sqrt(1 - 0.64) = 0.6 and
    // the band 1.2 wide; the flat end gives its full 2.0. In the last case the face is 5.5 above
    // the tip, past the 5 mm of flutes.
    const Case cases[] = {
        {"flat end 0.2 below the face", 1, 1.8, 2.0},
        {"ball end 0.2 below the face", 0, 1.8, 2.0 * std::sqrt(1.0 - 0.8 * 0.8)},
        {"tip above the face", 1, 2.5, 0.0},
        {"tip deeper than the flutes", 1, 2.0 - 5.5, 0.0},
    };
    for (const Case& c : cases) {
        TriDexelStock::Options options;
        options.pcbMap = true;
        TriDexelStock stock(glm::dvec3(0.0), glm::dvec3(20.0, 10.0, 2.0), 0.5, options);
        ASSERT_TRUE(stock.pcbMap.has_value());
        // A new map already counts as changed, so the flag is cleared to show what cutMoves alone
        // does to it.
        stock.pcbMap->changed = false;
        ParsedProgram program;
        program.activeTool.kind = c.kind;
        program.activeTool.radius = 1.0;
        program.activeTool.tipRadius = 1.0;
        program.activeTool.fluteLength = 5.0;
        program.moves.push_back(
            moveBetween(glm::dvec3(4.0, 5.0, c.tipZ), glm::dvec3(16.0, 5.0, c.tipZ), false));
        stock.cutMoves(program, 0, 1);

        const tridexel::PcbSurfaceMap& map = *stock.pcbMap;
        // The middle column lies at x = 10, well inside the move's 4..16, so the rounded ends do
        // not narrow the band.
        const std::uint64_t column = map.countX / 2;
        int marked = 0;
        for (std::uint64_t y = 0; y < map.countY; ++y) {
            // Marked cells hold 1 and the others 0, so the sum is the band's width in cells.
            marked += map.cells[column + y * map.countX];
        }
        // Both edges of the band fall on whole cells, hence a tolerance in cells.
        EXPECT_NEAR(marked * map.cell, c.width, 1.5 * map.cell) << c.what;
        // A move that marks nothing must leave the flag alone.
        EXPECT_EQ(map.changed, c.width > 0.0) << c.what;
        // Nothing beyond the move's ends plus the radius.
        const std::uint64_t before = static_cast<std::uint64_t>(2.5 / map.cell);
        for (std::uint64_t y = 0; y < map.countY; ++y) {
            EXPECT_EQ(map.cells[before + y * map.countX], 0) << c.what;
        }
        stock.restore();
        EXPECT_EQ(std::count(map.cells.begin(), map.cells.end(), 1), 0) << c.what;
        // Restoring raises the flag even where no cell had been marked.
        EXPECT_TRUE(map.changed);
    }
}

// The cylinder option wins over a requested map, so code that reads pcbMap has to check that it
// holds a value first.
TEST(PcbSurfaceMap, CylinderStockGetsNoMap)
{
    TriDexelStock::Options options;
    options.pcbMap = true;
    options.cylinder = true;
    const TriDexelStock stock(glm::dvec3(0.0), glm::dvec3(20.0, 10.0, 10.0), 0.5, options);
    EXPECT_FALSE(stock.pcbMap.has_value());
}
