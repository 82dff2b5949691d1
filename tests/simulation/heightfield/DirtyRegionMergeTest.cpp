/*
 * Checks how CDLOD gathers changed map cells into rectangles and passes them to an uploader.
 * flushDirtyRect turns the pending bounds into a dirty region, addDirtyRegion joins or stores
 * regions, and the recorded uploads show what was sent. The tests write CDLOD's fields directly,
 * so each stage can be driven without the ones before it.
 */
#include "simulation/heightfield/CDLOD.h"

#include "tests/simulation/heightfield/RecordingUploader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Refresh
{
    Refresh()
    {
        cdlod.setUploader(std::make_unique<RecordingUploader>(&uploads, &finishes));
        cdlod.init(1200, 1000, 30, false);
    }
    void pending(int minX, int minY, int maxX, int maxY)
    {
        cdlod.pendingValid = true;
        cdlod.pendingMinX = minX;
        cdlod.pendingMinY = minY;
        cdlod.pendingMaxX = maxX;
        cdlod.pendingMaxY = maxY;
    }
    std::vector<RecordedUpload> uploads;
    int finishes = 0;
    // Declared after uploads and finishes, so it is destroyed before them: the uploader it owns
    // was given their addresses.
    CDLOD cdlod;
};

TEST(DirtyRegionMerge, PendingRectangleBecomesOneRegion)
{
    struct Case
    {
        int w, h;
    };
    for (const Case& c : {Case{600, 100}, Case{600, 600}, Case{1, 1}}) {
        Refresh r;
        // Pending bounds are inclusive: 600 columns from 100 end at 699, and the upload must come
        // back as 699 - 100 + 1 = 600 wide.
        r.pending(100, 50, 100 + c.w - 1, 50 + c.h - 1);
        r.cdlod.flushDirtyRect();
        ASSERT_EQ(r.uploads.size(), 1u) << c.w << " x " << c.h;
        EXPECT_EQ(r.uploads[0].x, 100);
        EXPECT_EQ(r.uploads[0].y, 50);
        EXPECT_EQ(r.uploads[0].width, c.w);
        EXPECT_EQ(r.uploads[0].height, c.h);
        EXPECT_EQ(r.finishes, 1);
        EXPECT_FALSE(r.cdlod.pendingValid);
        EXPECT_EQ(r.cdlod.dirtyRegionCount, 0u);
    }
    // Inverted bounds are discarded.
    Refresh r;
    r.pending(10, 10, 5, 20);
    r.cdlod.flushDirtyRect();
    EXPECT_TRUE(r.uploads.empty());
    EXPECT_FALSE(r.cdlod.pendingValid);
}

TEST(DirtyRegionMerge, RegionsJoinWhenTheUnionIsAtMostTwiceTheArea)
{
    struct Rect
    {
        int x, y, w, h;
    };
    struct Case
    {
        Rect second;
        std::size_t regions;
        Rect first;
    };
    // The limit is twice the first rectangle's 100 cells. A neighbour at x 10 gives a union of 20
    // x 10 = 200 and joins; x 15 gives 25 x 10 = 250 and (5, 5) gives 15 x 15 = 225, so both stay
    // apart. A rectangle inside the first leaves it as it was.
    for (const Case& c :
         {Case{{10, 0, 10, 10}, 1, {0, 0, 20, 10}}, Case{{15, 0, 10, 10}, 2, {0, 0, 10, 10}},
          Case{{5, 5, 10, 10}, 2, {0, 0, 10, 10}}, Case{{2, 2, 4, 4}, 1, {0, 0, 10, 10}}}) {
        Refresh r;
        r.cdlod.addDirtyRegion(0, 0, 10, 10);
        r.cdlod.addDirtyRegion(c.second.x, c.second.y, c.second.w, c.second.h);
        EXPECT_EQ(r.cdlod.dirtyRegionCount, c.regions) << c.second.x << "," << c.second.y;
        const CDLOD::DirtyRegion& first = r.cdlod.dirtyRegions[0];
        EXPECT_EQ(first.x, c.first.x);
        EXPECT_EQ(first.width, c.first.w);
        EXPECT_EQ(first.height, c.first.h);
    }
}

TEST(DirtyRegionMerge, SeventeenthRegionIsDropped)
{
    Refresh r;
    // Starts 50 columns apart make the smallest union 60 x 10 = 600 cells, so no two regions join
    // and the last, at x 800, finds all 16 slots taken.
    for (int i = 0; i < 17; ++i)
        r.cdlod.addDirtyRegion(i * 50, 0, 10, 10);
    EXPECT_EQ(r.cdlod.dirtyRegionCount, 16u);
    EXPECT_EQ(r.cdlod.dirtyRegions[15].x, 750);
    r.cdlod.uploadPending = true;
    r.cdlod.uploadDirtyRegions();
    ASSERT_EQ(r.uploads.size(), 16u);
    for (const RecordedUpload& u : r.uploads)
        EXPECT_NE(u.x, 800);
    for (const CDLOD::DirtyRegion& region : r.cdlod.dirtyRegions)
        EXPECT_FALSE(region.used);
}

TEST(DirtyRegionMerge, UploadedFloatsEqualTheCells)
{
    Refresh r;
    ToolShape tool;
    tool.diameter = 30.0;
    r.cdlod.tools = {tool};
    // The last position is static and carries over from one CDLOD to the next, so the start of the
    // sweep is set here.
    CDLOD::lastx = 0;
    CDLOD::lasty = 0;
    CDLOD::lastz = 0.0f;
    r.cdlod.update01(40, 60, -1.5f, 0);
    r.cdlod.update01(900, 700, -0.5f, 0);
    r.cdlod.flushDirtyRect();
    ASSERT_FALSE(r.uploads.empty());
    std::size_t cells = 0;
    for (const RecordedUpload& u : r.uploads) {
        ASSERT_EQ(u.values.size(), static_cast<std::size_t>(u.width) * u.height);
        for (int j = 0; j < u.height; ++j)
            for (int k = 0; k < u.width; ++k)
                ASSERT_EQ(u.values[static_cast<std::size_t>(k + j * u.width)],
                          r.cdlod.heightMap->getVal(u.x + k, u.y + j));
        cells += u.values.size();
    }
    // The swept box: columns 0 ... 915, rows 0 ... 715.
    EXPECT_GE(cells, 916u * 716u);
    // The second step leaves this cell at -1.5 and rises, so the first depth must remain: -1.5 x
    // 10 = -15.
    EXPECT_FLOAT_EQ(r.cdlod.heightMap->getVal(40, 60), -15.0f);
}

TEST(DirtyRegionMerge, StagingBuffersAreReusedAndGrowByHalf)
{
    CDLOD cdlod;
    std::vector<float>& a = cdlod.acquireStagingBuffer(100);
    EXPECT_EQ(a.size(), 100u);
    // Half as much again is reserved, 100 + 50 floats, so a slightly larger later request needs no
    // new allocation.
    EXPECT_GE(a.capacity(), 150u);
    std::vector<float>& b = cdlod.acquireStagingBuffer(10);
    EXPECT_NE(&a, &b);
    cdlod.acquireStagingBuffer(10);
    cdlod.acquireStagingBuffer(10);
    // All four in use: the first is handed out again.
    std::vector<float>& again = cdlod.acquireStagingBuffer(7);
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(again.size(), 7u);
}

} // namespace
