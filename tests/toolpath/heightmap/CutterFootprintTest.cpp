// The cutter footprint for flat, V, ball and tapered ball cutters, and the
// shapes it refuses.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using fbvh::FBVH;

namespace {

// The footprint must exist, since the pointer is dereferenced unchecked. Cells are stored row by
// row: at width 21, column 0 of row 10 is data[210].
float footprintAt(const FBVH& e, int c, int r)
{
    const auto& map = *e.knifeHeightMap;
    return map.data[std::size_t(r) * std::size_t(map.width) + std::size_t(c)];
}

// Distance of cell (c, r) from the axis, as the footprint measures it.
float axisDistance(const FBVH& e, float sizeX, float sizeY, int c, int r)
{
    // Column 0 lies half the size from the axis: for size 1 and cells of 0.05, column 16 gives 0.5
    // - 0.8 = -0.3. The sign vanishes in the square.
    const float dx = sizeX / 2 - float(c) * e.cellSize;
    const float dy = sizeY / 2 - float(r) * e.cellSize;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

TEST(CutterFootprint, FlatCutterHoldsTheOffsetInsideItsCircle)
{
    FBVH e;
    // A value other than 0, so that the 0 expected below proves the flat cutter sets the height.
    e.knifeHeight = 3.0f;
    e.genKnifeHeightMap(0, 1.0f, 1.0f, 0.0f, 0.25f, 0.0f, 10.0f);
    ASSERT_TRUE(e.knifeHeightMap);
    // 1.0 / 0.05 is 20 steps, and cells at both ends make 21.
    EXPECT_EQ(e.knifeHeightMap->width, 21);
    EXPECT_EQ(e.knifeHeightMap->height, 21);
    EXPECT_EQ(e.knifeHeight, 0.0f);
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 21; ++c) {
            const float q = axisDistance(e, 1.0f, 1.0f, c, r);
            // The offset is added only inside the circle; cells outside hold exactly -1 whatever
            // the offset.
            EXPECT_EQ(footprintAt(e, c, r), q < 0.5f ? 0.25f : -1.0f) << c << " " << r;
        }
    // A cell exactly on the rim lies outside.
    EXPECT_EQ(footprintAt(e, 0, 10), -1.0f);
}

TEST(CutterFootprint, ShapedCuttersTable)
{
    const float h = 0.125f; // base offset
    struct Probe
    {
        int column, row;
        // The comparison adds h to this value, so cells outside the cutter are listed as -1 - h to
        // come out at -1.
        float expected; // without the offset
    };
    struct Case
    {
        const char* name;
        int kind;
        float size, angle, tip, taper;
        // The ball's height is its radius, 1.0. The V gives (0.5 - 0.1) * tan 45 = 0.4, and the
        // tapered ball gives its taper height, 15.
        float knifeHeight;
        // Ball, column 32: 12 cells or 0.6 from the axis, and sqrt(1 - 0.36) = 0.8. V, column 16:
        // 0.3 from the axis, and (0.5 - 0.3) * tan 45 = 0.2; column 11 is still within the flat
        // tip. The tapered ball's centre is 15 plus the tip radius 0.5.
        std::vector<Probe> probes;
    };
    // Cell size 0.05 (columns 0.05 apart; the centre at column size / 0.1).
    const std::vector<Case> cases = {
        {"ball 2.0",
         2,
         2.0f,
         0.0f,
         0.0f,
         10.0f,
         1.0f,
         {{20, 20, 1.0f}, {32, 20, 0.8f}, {20, 8, 0.8f}, {0, 0, -1.0f - h}}},
        {"V 45 with tip 0.1",
         1,
         1.0f,
         45.0f,
         0.1f,
         10.0f,
         0.4f,
         {{10, 10, 0.4f}, {11, 10, 0.4f}, {16, 10, 0.2f}, {10, 4, 0.2f}, {0, 10, -1.0f - h}}},
        {"tapered ball 0.5 / 15",
         3,
         3.0f,
         0.0f,
         0.5f,
         15.0f,
         15.0f,
         {{30, 30, 15.5f}, {0, 0, -1.0f - h}}},
    };
    for (const Case& c : cases) {
        FBVH e;
        e.genKnifeHeightMap(c.kind, c.size, c.size, c.angle, h, c.tip, c.taper);
        EXPECT_NEAR(e.knifeHeight, c.knifeHeight, 2e-6f) << c.name;
        // Rounds to the nearest step count and adds one, so a quotient just under a whole number
        // still counts fully: 2.0 gives 41.
        const int n = int(c.size / 0.05f + 1.5);
        EXPECT_EQ(e.knifeHeightMap->width, n) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_NEAR(footprintAt(e, p.column, p.row), p.expected + h, 2e-5f)
                << c.name << " at " << p.column << ", " << p.row;
    }
}

TEST(CutterFootprint, SecondCallReplacesTheFirstAndUnknownKindsStayZero)
{
    FBVH e;
    // Unequal sizes show that X sets the width and Y the height.
    e.genKnifeHeightMap(2, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(e.knifeHeightMap->width, 41);
    EXPECT_EQ(e.knifeHeightMap->height, 21);
    e.genKnifeHeightMap(0, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(e.knifeHeightMap->width, 11);
    // 11 * 11 cells: the old data is replaced, not added to.
    EXPECT_EQ(e.knifeHeightMap->data.size(), 121u);

    // A marker: kind 5 must leave the height as it found it, while the map is still rebuilt with
    // zeros.
    e.knifeHeight = 7.0f;
    e.genKnifeHeightMap(5, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(e.knifeHeight, 7.0f);
    for (float v : e.knifeHeightMap->data)
        EXPECT_EQ(v, 0.0f);

    // A size below -0.5 cells gives an empty footprint; the height is set.
    e.genKnifeHeightMap(2, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(e.knifeHeightMap->width, 0);
    EXPECT_TRUE(e.knifeHeightMap->data.empty());
    // Half the size, as for a ball of positive size, though the map has no cells.
    EXPECT_EQ(e.knifeHeight, -0.5f);
}

TEST(CutterFootprint, RefusedShapesNameTheArgumentAndKeepTheOldFootprint)
{
    struct Case
    {
        int kind;
        float size, angle, tip, taper;
        const char* named;
    };
    // The tip must be smaller than half the cutter: 0.5 equals half of 1.0, and 1.6 exceeds half
    // of 3.0. The V angle must lie strictly between 0 and 90. NAN and INFINITY are refused under
    // the name of the argument that carries them.
    const Case cases[] = {
        {1, 1.0f, 45.0f, 0.5f, 10.0f, "tipRadius"}, // tip fills the cutter
        {3, 3.0f, 0.0f, 1.6f, 15.0f, "tipRadius"},
        {1, 1.0f, 0.0f, 0.1f, 10.0f, "angle"}, // flat V: tan 0
        {1, 1.0f, 90.0f, 0.1f, 10.0f, "angle"},
        {1, 1.0f, -30.0f, 0.1f, 10.0f, "angle"},
        {3, 3.0f, 0.0f, 0.5f, 0.0f, "taperHeight"}, // no conical part
        {3, 3.0f, 0.0f, 0.5f, -2.0f, "taperHeight"},
        {0, NAN, 0.0f, 0.0f, 10.0f, "sizeX"},
        {2, 1.0f, 0.0f, INFINITY, 10.0f, "tipRadius"},
    };
    for (const Case& c : cases) {
        FBVH e;
        e.genKnifeHeightMap(2, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f);
        // A copy, because the engine's own data is what a refused call might alter.
        const std::vector<float> before = e.knifeHeightMap->data;
        try {
            e.genKnifeHeightMap(c.kind, c.size, c.size, c.angle, 0.0f, c.tip, c.taper);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run; an exception of another type would end the test.
            ADD_FAILURE() << "accepted kind " << c.kind << " " << c.named;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
        EXPECT_EQ(e.knifeHeightMap->data, before);
        // Still the radius of the size 1 ball set up before the refused call.
        EXPECT_EQ(e.knifeHeight, 0.5f);
    }
}
