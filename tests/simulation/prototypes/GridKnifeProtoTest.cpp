/*
 * Checks GridManager as a height field cut by a moving knife. initialize lays out points at 10 per
 * millimetre and groups them into blocks of 100 x 100. moveKnifeDir then shifts the knife,
 * activates the blocks within reach, lowers points and queues uploads. Heights are relative to the
 * stock's top at 0, and a local position plus origin() gives the knife's position.
 */
#include "simulation/prototypes/GridManager.h"

#include <gtest/gtest.h>

#include <set>

TEST(GridKnifeProto, InitializeSizesTheGridOnce)
{
    GridManager g;
    EXPECT_FALSE(g.visible);
    g.initialize(40, 40, 10);
    EXPECT_EQ(g.pointsX(), 400);
    EXPECT_EQ(g.pointsY(), 400);
    EXPECT_EQ(g.pointsZ(), 100);
    EXPECT_EQ(g.blocks().size(), 16u);
    EXPECT_EQ(g.points().size(), 160000u);
    EXPECT_EQ(g.origin(), glm::vec3(-20.0f, -20.0f, 5.0f));
    EXPECT_EQ(g.knife(), glm::vec3(-20.0f, -20.0f, 5.0f));
    // A second call changes nothing, not even for another size.
    g.initialize(10, 10, 10);
    EXPECT_EQ(g.pointsX(), 400);
    EXPECT_EQ(g.blocks().size(), 16u);
}

TEST(GridKnifeProto, BlocksCoverOnlyWholeHundreds)
{
    // Width 15 gives 150 points but only 150 / 100 = 1 whole block. The other side is 10 mm, 100
    // points, so there is one row of blocks.
    const struct
    {
        int width, points, blocksPerRow;
    } cases[] = {{150, 1500, 15}, {15, 150, 1}, {40, 400, 4}};
    for (const auto& c : cases) {
        GridManager g;
        g.initialize(c.width, 10, 10);
        EXPECT_EQ(g.pointsX(), c.points) << c.width;
        EXPECT_EQ(g.blocks().size(), std::size_t(c.blocksPerRow)) << c.width;
    }
    // 15 mm: points 100 to 149 are never lowered, even under the knife.
    GridManager g;
    g.initialize(15, 10, 10);
    // To local (12.0, 5.0), 1 mm below the top.
    const glm::vec3 target(12.0f, 5.0f, -1.0f);
    // A move adds 0.1 times the given vector, so dividing the wanted shift by 0.1 puts the knife
    // on the target in one call.
    g.moveKnifeDir((target + g.origin() - g.knife()) / 0.1f);
    for (int j = 0; j < g.pointsY(); ++j)
        for (int i = 100; i < 150; ++i)
            ASSERT_EQ(g.points()[std::size_t(j) * 150 + i].z, 0.0f);
}

TEST(GridKnifeProto, KnifeLowersPointsWithinTwoMillimetres)
{
    GridManager g;
    g.initialize(40, 40, 10);
    // Knife to local (10, 10) at 1.5 mm below the top.
    const glm::vec3 target(10.0f, 10.0f, -1.5f);
    g.moveKnifeDir((target + g.origin() - g.knife()) / 0.1f);
    auto z = [&](int i, int j) { return g.points()[std::size_t(j) * 400 + i].z; };
    EXPECT_NEAR(z(100, 100), -1.5f, 1e-4f);
    // Point 119 lies at 11.9, 1.9 mm from the knife at 10; point 121 is 2.1 mm away and stays.
    EXPECT_NEAR(z(119, 100), -1.5f, 1e-4f);
    EXPECT_EQ(z(100, 121), 0.0f);
    EXPECT_EQ(z(130, 130), 0.0f);
    // Heights only go down: a shallower pass leaves them.
    g.moveKnifeDir(glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_NEAR(z(100, 100), -1.5f, 1e-4f);
}

TEST(GridKnifeProto, PointExactlyTwoMillimetresAwayStays)
{
    GridManager g;
    g.initialize(40, 40, 10);
    // The knife starts on the grid's first point; one millimetre down.
    g.moveKnifeDir(glm::vec3(0.0f, 0.0f, -10.0f));
    auto z = [&](int i, int j) { return g.points()[std::size_t(j) * 400 + i].z; };
    // The distance must be exactly 2.0 here, or the next checks would not show that the limit
    // itself is outside the reach.
    ASSERT_EQ(g.points()[20].x, 2.0f);
    EXPECT_EQ(z(20, 0), 0.0f);
    EXPECT_EQ(z(0, 20), 0.0f);
    EXPECT_LT(z(19, 0), -0.9f);
    EXPECT_LT(z(0, 0), -0.9f);
}

TEST(GridKnifeProto, KnifeAboveTheSurfaceActivatesWithoutLowering)
{
    GridManager g;
    g.initialize(40, 40, 10);
    const glm::vec3 target(10.0f, 10.0f, 0.0f); // kz = 0
    g.moveKnifeDir((target + g.origin() - g.knife()) / 0.1f);
    int active = 0;
    for (const GridBlock& b : g.blocks())
        active += b.active ? 1 : 0;
    // Reach 40 points around 100: blocks (0,0), (1,0), (0,1), (1,1).
    EXPECT_EQ(active, 4);
    for (const glm::vec3& p : g.points())
        ASSERT_EQ(p.z, 0.0f);
    // An active block's mesh: two triangles per point off the last row and column.
    EXPECT_EQ(g.blocks()[0].indices.size(), 100u * 100u * 6u);
    EXPECT_EQ(g.blocks()[15].indices.size(), 0u);
}

TEST(GridKnifeProto, MoveUploadsOnlyTheTouchedRows)
{
    GridManager g;
    g.initialize(40, 40, 10);
    // Drops what initialize queued, so that only the move's uploads are counted.
    g.pointBuffer().pendingUploads.clear();
    // Local (5, 5): only block (0, 0) is within reach.
    const glm::vec3 target(5.0f, 5.0f, -1.0f);
    g.moveKnifeDir((target + g.origin() - g.knife()) / 0.1f);
    const auto& uploads = g.pointBuffer().pendingUploads;
    // The knife reaches only points 30 to 70, yet all 100 rows of the touched block are sent.
    ASSERT_EQ(uploads.size(), 100u);
    std::set<std::size_t> offsets;
    for (const TinyOGL::ByteRange& r : uploads) {
        // 100 points of three 4-byte floats. A grid row is 400 points, so row 1 starts at byte
        // 4800 and each block row needs its own range.
        EXPECT_EQ(r.size, 100u * 12u);
        offsets.insert(r.offset);
    }
    for (int j = 0; j < 100; ++j)
        EXPECT_TRUE(offsets.count(std::size_t(j) * 400 * 12)) << j;
}
