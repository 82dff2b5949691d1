// The compressed dexel volume: construction, segment subtraction, placing
// tool maps with their neighbour widening, row windows, collisions and the
// single-position removal.
#include "cutsim/CompressVolume.h"
#include "libcutsim/src/DexelOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using cutsim::CollisionKind;
using cutsim::CompressVolume;
using cutsim::Dexel;
using cutsim::DexelSegment;
using cutsim::Tool;

namespace {

Dexel dexelOf(std::initializer_list<DexelSegment> segments)
{
    // The segments go in as listed, neither sorted nor checked, so a caller lists them from the
    // bottom up and gives no more than kMaxDexelSegments.
    Dexel dexel;
    for (const DexelSegment& s : segments)
        dexel.segments[static_cast<std::size_t>(dexel.count++)] = s;
    return dexel;
}

std::vector<std::pair<float, float>> segmentsOf(const Dexel& dexel)
{
    // Only the first count slots belong to the dexel; whatever the slots above hold must stay out
    // of a comparison.
    std::vector<std::pair<float, float>> out;
    for (int k = 0; k < dexel.count; ++k)
        out.emplace_back(dexel.segments[static_cast<std::size_t>(k)].zMin,
                         dexel.segments[static_cast<std::size_t>(k)].zMax);
    return out;
}

// A tool of one cell (edge `cell`) centred on the tip, holding [0, height].
Tool pointTool(float height, float cell = 1.0f)
{
    Tool tool;
    tool.map.nx = tool.map.ny = 1;
    tool.map.cellSize = cell;
    tool.map.minX = tool.map.minY = -cell / 2;
    tool.map.maxX = tool.map.maxY = cell / 2;
    tool.map.dexels = {dexelOf({{0.0f, height}})};
    tool.zMin = 0.0f;
    tool.zMax = height;
    return tool;
}

// Which dexels of the volume lost material (their top is below the stock's).
std::vector<std::pair<int, int>> cutCells(const CompressVolume& volume)
{
    // The pairs are (column, row) and come row by row, so an expected list must be in that order
    // too: {2, 1} before {1, 2}. A dexel trimmed only from below keeps its top and is not listed.
    std::vector<std::pair<int, int>> cells;
    for (std::uint64_t r = 0; r < volume.ny; ++r) {
        for (std::uint64_t c = 0; c < volume.nx; ++c) {
            const Dexel& d = volume.dexels[r * volume.nx + c];
            if (d.count != 1 || d.segments[0].zMax < volume.stockZMax)
                cells.emplace_back(static_cast<int>(c), static_cast<int>(r));
        }
    }
    return cells;
}

void trackCollisions(CompressVolume& volume, CollisionKind kind)
{
    // Collisions are recorded only for a kind whose two lists have been sized, with one range for
    // each dexel and one flag for each row.
    const auto k = static_cast<std::size_t>(kind);
    volume.collisionRanges[k].assign(volume.dexels.size(), cutsim::CollisionRange());
    volume.collisionRows[k].assign(volume.ny, 0);
}

} // namespace

TEST(DexelVolume, BlockConstruction)
{
    const CompressVolume block(false, 10, 5, 0, 1);
    EXPECT_EQ(block.nx, 10u);
    EXPECT_EQ(block.ny, 5u);
    EXPECT_EQ(block.stockZMin, 0.0f);
    EXPECT_EQ(block.stockZMax, 10.0f) << "a height of 0 means 10";
    EXPECT_EQ(block.minX, 0.0f);
    EXPECT_EQ(block.maxX, 10.0f);
    ASSERT_EQ(block.dexels.size(), 50u);
    for (const Dexel& d : block.dexels)
        EXPECT_EQ(segmentsOf(d), (std::vector<std::pair<float, float>>{{0.0f, 10.0f}}));
    EXPECT_TRUE(block.GetCollisionRanges(CollisionKind::Shank).empty());

    const CompressVolume rounded(false, 10.05f, 1, 2, 0.1f);
    EXPECT_EQ(rounded.nx, 101u);
    EXPECT_FLOAT_EQ(rounded.maxX, 10.1f);

    const CompressVolume empty;
    EXPECT_FLOAT_EQ(empty.cellSize, 0.1f);
    EXPECT_TRUE(empty.dexels.empty());
}

TEST(DexelVolume, CylinderConstruction)
{
    // The cylinder lies along X, so the dexels of a row are all alike and the circle shows in Y
    // and Z. 20 / 1.5 is 13.3, which makes 14 rows.
    const CompressVolume cylinder(true, 4, 20, 20, 1.5f);
    ASSERT_EQ(cylinder.ny, 14u);
    float previousLength = 0.0f;
    for (std::uint64_t r = 0; r < cylinder.ny; ++r) {
        const Dexel& first = cylinder.dexels[r * cylinder.nx];
        for (std::uint64_t c = 1; c < cylinder.nx; ++c)
            EXPECT_EQ(segmentsOf(cylinder.dexels[r * cylinder.nx + c]), segmentsOf(first));
        // Row 13 has its centre at 13.5 * 1.5 - 10 = 10.25, beyond the radius of 10. It must leave
        // the loop here, since it has no segment and the root below would be of a negative number.
        if (r == 13) {
            EXPECT_EQ(first.count, 0) << "the last row's centre lies outside the circle";
            continue;
        }
        ASSERT_EQ(first.count, 1) << r;
        const DexelSegment& s = first.segments[0];
        EXPECT_NEAR(s.zMin + s.zMax, 20.0f, 1e-4f) << "centred";
        // The row centre's signed distance from the axis. For row 0 it is 0.75 - 10 = -9.25, and
        // the chord 2 * sqrt(100 - 85.5625) is about 7.6.
        const float centre = (static_cast<float>(r) + 0.5f) * 1.5f - 10.0f;
        EXPECT_NEAR(s.zMax - s.zMin, 2.0f * std::sqrt(100.0f - centre * centre), 1e-3f);
        if (r <= 6) {
            EXPECT_GT(s.zMax - s.zMin, previousLength) << "longer towards the middle";
        }
        previousLength = s.zMax - s.zMin;
    }
}

TEST(DexelVolume, ConstructionRefusesBadDimensions)
{
    struct Case
    {
        float sizeX, sizeY, height, cell;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const char* positive = "CompressVolume dimensions and cellSize must be positive.";
    // The messages pin which check answers: a NaN or infinite cell size is reported as invalid,
    // not as failing to be positive. A height of -1 is refused although 0 is accepted.
    const Case invalid[] = {
        {10, 5, -1, 1, positive},
        {10, 5, 1, 0, positive},
        {0, 5, 1, 1, positive},
        {10, -5, 1, 1, positive},
        {10, 5, 1, nan, "Dexel stock bounds or cell size are invalid."},
        {10, 5, 1, inf, "Dexel stock bounds or cell size are invalid."},
        {inf, 5, 1, 1, "Dexel stock dimensions must be finite and positive (Z may be zero)."},
        {10, nan, 1, 1, "Dexel stock dimensions must be finite and positive (Z may be zero)."},
        {10, 5, inf, 1, "Dexel stock dimensions must be finite and positive (Z may be zero)."},
    };
    for (const Case& c : invalid) {
        try {
            CompressVolume volume(false, c.sizeX, c.sizeY, c.height, c.cell);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // These cells are positive and finite and so pass the checks above, but 10 / 1e-30 is 1e31
    // columns. That is refused as a length_error, not as an invalid argument.
    for (float cell : {1e-30f, std::numeric_limits<float>::denorm_min()}) {
        try {
            CompressVolume volume(false, 10, 5, 1, cell);
            ADD_FAILURE() << "no error for cell " << cell;
        } catch (const std::length_error& e) {
            EXPECT_STREQ(e.what(), "Dexel stock grid exceeds the supported cell count.");
        }
    }
}

TEST(DexelVolume, SegmentSubtraction)
{
    using Segments = std::vector<std::pair<float, float>>;
    struct Case
    {
        const char* what;
        Dexel stock;
        Dexel tool;
        float z;
        Segments expected;
    };
    // The tool's heights are shifted by z before the cut: [2, 4] at z 1 removes [3, 5]. A shared
    // end is no overlap. What one tool segment leaves is met by the next: [0, 10] less [1, 2]
    // leaves [2, 10] on top, which [4, 5] then splits into [2, 4] and [5, 10].
    const Case cases[] = {
        {"inside: split", dexelOf({{0, 10}}), dexelOf({{2, 4}}), 1, {{0, 3}, {5, 10}}},
        {"exact cover: removed", dexelOf({{0, 10}}), dexelOf({{0, 10}}), 0, {}},
        {"touching the top: unchanged", dexelOf({{0, 10}}), dexelOf({{10, 15}}), 0, {{0, 10}}},
        {"touching the bottom: unchanged", dexelOf({{0, 10}}), dexelOf({{-5, 0}}), 0, {{0, 10}}},
        {"from above: trimmed", dexelOf({{0, 10}}), dexelOf({{6, 20}}), 0, {{0, 6}}},
        {"from below: trimmed", dexelOf({{0, 10}}), dexelOf({{-3, 4}}), 0, {{4, 10}}},
        {"below everything", dexelOf({{5, 10}}), dexelOf({{0, 1}}), 0, {{5, 10}}},
        {"one tool segment over several",
         dexelOf({{0, 2}, {3, 5}, {6, 9}}),
         dexelOf({{1, 7}}),
         0,
         {{0, 1}, {7, 9}}},
        {"two tool segments",
         dexelOf({{0, 10}}),
         dexelOf({{1, 2}, {4, 5}}),
         0,
         {{0, 1}, {2, 4}, {5, 10}}},
        {"two tool segments, the first from below",
         dexelOf({{0, 10}}),
         dexelOf({{-1, 2}, {4, 5}}),
         0,
         {{2, 4}, {5, 10}}},
        {"three tool segments inside",
         dexelOf({{0, 10}, {12, 20}}),
         dexelOf({{1, 2}, {4, 5}, {13, 14}}),
         0,
         {{0, 1}, {2, 4}, {5, 10}, {12, 13}, {14, 20}}},
        {"empty tool", dexelOf({{0, 10}}), Dexel(), 0, {{0, 10}}},
    };
    for (const Case& c : cases) {
        Dexel stock = c.stock;
        cutsim::SubtractDexel(stock, c.tool, c.z);
        EXPECT_EQ(segmentsOf(stock), c.expected) << c.what;
    }
}

TEST(DexelVolume, SplitInAFullDexelDropsTheTopmostSegment)
{
    // Twenty segments, [0, 5], [10, 15] and so on up to [190, 195]. The counts and heights
    // expected below hold for kMaxDexelSegments being 20 and change with it.
    Dexel full;
    for (int k = 0; k < cutsim::kMaxDexelSegments; ++k)
        full.segments[static_cast<std::size_t>(full.count++)] = {k * 10.0f, k * 10.0f + 5.0f};

    // [0, 5] becomes [0, 1] and [2, 5], which moves the others one slot up, so [180, 185] ends in
    // the last slot.
    Dexel lowest = full;
    cutsim::SubtractDexel(lowest, dexelOf({{1, 2}}), 0);
    ASSERT_EQ(lowest.count, 20);
    EXPECT_EQ(lowest.segments[0].zMax, 1.0f);
    EXPECT_EQ(lowest.segments[1].zMin, 2.0f);
    EXPECT_EQ(lowest.segments[19].zMin, 180.0f) << "the segment at 190 fell off";

    Dexel topmost = full;
    cutsim::SubtractDexel(topmost, dexelOf({{191, 192}}), 0);
    ASSERT_EQ(topmost.count, 20);
    EXPECT_EQ(topmost.segments[19].zMin, 190.0f);
    EXPECT_EQ(topmost.segments[19].zMax, 191.0f) << "the upper piece of the 20th is lost";
}

TEST(DexelVolume, PlacedToolsWidenToNeighboursNearCellEdges)
{
    struct Case
    {
        float x, y;
        std::vector<std::pair<int, int>> cut;
    };
    // A centre 0.2 of a cell from an edge also cuts the cell across that edge, while one in the
    // middle cuts its own alone. The widening goes along X and along Y separately, so a centre
    // near a corner gives three cells, not four.
    const Case cases[] = {
        {2.5f, 2.5f, {{2, 2}}},
        {2.2f, 2.5f, {{1, 2}, {2, 2}}},
        {2.8f, 2.5f, {{2, 2}, {3, 2}}},
        {2.2f, 2.2f, {{2, 1}, {1, 2}, {2, 2}}}, // not the diagonal (1, 1)
        {0.1f, 2.5f, {{0, 2}}},                 // no neighbour left of the grid
        {-0.1f, 2.5f, {}},                      // centre off the grid: skipped
        {4.9f, 4.9f, {{4, 4}}},
    };
    for (const Case& c : cases) {
        CompressVolume volume(false, 5, 5, 10, 1);
        cutsim::StampTool(volume, pointTool(100), {c.x, c.y, 5});
        EXPECT_EQ(cutCells(volume), c.cut) << c.x << ", " << c.y;
        for (const auto& [cx, cy] : c.cut) {
            const Dexel& d = volume.dexels[static_cast<std::size_t>(cy * 5 + cx)];
            EXPECT_EQ(segmentsOf(d), (std::vector<std::pair<float, float>>{{0, 5}}));
        }
    }
}

TEST(DexelVolume, RowWindowsWriteOnlyTheirRows)
{
    // The tool's centre at (2.2, 2.2): its own cell (2, 2), the X neighbour
    // (1, 2) and the Y neighbour (2, 1).
    struct Case
    {
        std::int64_t first, end;
        std::vector<std::pair<int, int>> cut;
    };
    // A window includes its first row and excludes its end. What counts is the row written, not
    // the row of the centre: 1..2 still gets the Y neighbour (2, 1) though the centre lies in row
    // 2. Bounds outside the grid do no harm, and a reversed window is empty.
    const Case cases[] = {
        {0, 5, {{2, 1}, {1, 2}, {2, 2}}},
        {2, 3, {{1, 2}, {2, 2}}},
        {1, 2, {{2, 1}}},
        {3, 5, {}},
        {-10, 100, {{2, 1}, {1, 2}, {2, 2}}},
        {4, 2, {}},
    };
    for (const Case& c : cases) {
        CompressVolume volume(false, 5, 5, 10, 1);
        cutsim::StampToolRows(volume, pointTool(100), {2.2f, 2.2f, 5}, c.first, c.end);
        EXPECT_EQ(cutCells(volume), c.cut) << c.first << ".." << c.end;
    }
    // Windows that split the grid give the same volume as the whole grid.
    CompressVolume whole(false, 5, 5, 10, 1), split(false, 5, 5, 10, 1);
    Tool wide = pointTool(100, 0.5f);
    wide.map.nx = wide.map.ny = 5;
    wide.map.minX = wide.map.minY = -1.25f;
    wide.map.dexels.assign(25, wide.map.dexels.front());
    for (float x : {1.1f, 2.3f, 3.8f}) {
        cutsim::StampTool(whole, wide, {x, x, 4});
        // The windows are 0..2, 2..4 and 4..6, the last ending past the five rows. At 2.3 the tool
        // has cells centred at 1.8, in row 1 but 0.2 short of row 2; the cut in that neighbour
        // must come from the second window, as the first may not write it.
        for (std::int64_t row = 0; row < 5; row += 2)
            cutsim::StampToolRows(split, wide, {x, x, 4}, row, row + 2);
    }
    for (std::size_t i = 0; i < whole.dexels.size(); ++i)
        EXPECT_EQ(segmentsOf(whole.dexels[i]), segmentsOf(split.dexels[i])) << i;
}

TEST(DexelVolume, RemoveFilesAnglesUnderWholeDegreeKeys)
{
    // The three tools remove different heights, so what is left of the dexel tells which key was
    // used.
    cutsim::ToolAngleMap tools;
    tools[0] = pointTool(100);
    tools[90] = pointTool(100);
    tools[91] = pointTool(100);
    tools[90].map.dexels[0].segments[0].zMax = 1; // removes [5, 6] only
    tools[91].map.dexels[0].segments[0].zMax = 2; // removes [5, 7] only
    struct Case
    {
        float angle;
        std::vector<std::pair<float, float>> left;
    };
    // The angle is rounded to a whole degree and wrapped into one turn: -0.4 and 359.6 both reach
    // key 0, as does 719.7, which rounds to two full turns. The half in 90.5 goes up to 91. No map
    // is filed under 45, so the stock stays whole.
    const Case cases[] = {
        {-0.4f, {{0, 5}}},          {719.7f, {{0, 5}}},         {359.6f, {{0, 5}}},
        {90.5f, {{0, 5}, {7, 10}}}, {90.4f, {{0, 5}, {6, 10}}}, {45.0f, {{0, 10}}},
    };
    for (const Case& c : cases) {
        CompressVolume volume(false, 5, 5, 10, 1);
        volume.Remove(tools, {2.5f, 2.5f, 5}, c.angle, {100, 100, 100}, 7, 8);
        EXPECT_EQ(segmentsOf(volume.dexels[12]), c.left) << c.angle;
    }
}

TEST(DexelVolume, CollisionsAreRecordedWhereAPartOverlapsTheStock)
{
    // This makes 20 by 20 cells of 0.1; the position 0.55 falls in column 5 and row 5.
    CompressVolume volume(false, 2, 2, 1, 0.1f);
    const Tool part = pointTool(10, 0.1f);

    // Untracked: nothing, and the stock never changes.
    cutsim::RecordCollisions(volume, part, {0.55f, 0.55f, 0.5f}, 0, 20, CollisionKind::Shank);
    EXPECT_TRUE(volume.GetCollisionRanges(CollisionKind::Shank).empty());
    EXPECT_TRUE(volume.GetCollisionRanges(static_cast<CollisionKind>(3)).empty());

    // From here on a flag that stays 0 means a rejected overlap and no longer a missing list. The
    // rejected calls come before the real hit, as a flag once set would hide them. Index 0 is the
    // Shank's.
    trackCollisions(volume, CollisionKind::Shank);
    // 0.005 of overlap at cell 0.1 is below the 0.01 threshold.
    cutsim::RecordCollisions(volume, part, {0.55f, 0.55f, 0.995f}, 0, 20, CollisionKind::Shank);
    EXPECT_EQ(volume.collisionRows[0][5], 0);
    // Outside the row window: nothing.
    cutsim::RecordCollisions(volume, part, {0.55f, 0.55f, 0.5f}, 6, 20, CollisionKind::Shank);
    EXPECT_EQ(volume.collisionRows[0][5], 0);
    // Above the stock box: rejected before any dexel.
    cutsim::RecordCollisions(volume, part, {0.55f, 0.55f, 1.5f}, 0, 20, CollisionKind::Shank);
    EXPECT_EQ(volume.collisionRows[0][5], 0);

    cutsim::RecordCollisions(volume, part, {0.55f, 0.55f, 0.5f}, 0, 20, CollisionKind::Shank);
    const auto& ranges = volume.GetCollisionRanges(CollisionKind::Shank);
    // The part holds [0.5, 10.5] and the stock [0, 1], so the recorded range is their overlap,
    // [0.5, 1].
    const cutsim::CollisionRange& hit = ranges[5 * 20 + 5];
    EXPECT_FLOAT_EQ(hit.zMin, 0.5f);
    EXPECT_FLOAT_EQ(hit.zMax, 1.0f);
    EXPECT_EQ(volume.collisionRows[0][5], 1);
    // A zMin of FLT_MAX marks a range that no hit has touched.
    EXPECT_EQ(ranges[5 * 20 + 4].zMin, FLT_MAX) << "no neighbour widening";
    EXPECT_EQ(segmentsOf(volume.dexels[5 * 20 + 5]),
              (std::vector<std::pair<float, float>>{{0, 1}}));
    EXPECT_TRUE(volume.GetCollisionRanges(CollisionKind::Spindle).empty());
}
