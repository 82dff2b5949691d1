/*
 * Checks the cutting of the height map, from the profile of a single cutter up to whole moves. A
 * step runs from a remembered last position to a new one and lowers the cells under the cutter;
 * CDLOD adds the tool lookup, the pending bounds and the upload around that. Positions are in
 * cells, while depths passed to a step are multiplied by 10 on their way into the map. CDLOD keeps
 * its last position in static members, so tests that use update01 set it first.
 */
#include "simulation/heightfield/HeightFieldCut.h"
#include "simulation/heightfield/CDLOD.h"

#include "tests/simulation/heightfield/RecordingUploader.h"
#include "tests/simulation/heightfield/TestCutters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using HeightFieldCut::GridPosition;
using HeightFieldCut::kNoCut;

namespace {

// Distance of a cell from the segment a-b, the brute-force oracle.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float l2 = dx * dx + dy * dy;
    // A segment without length has no direction to project on, so s stays 0 and the distance is
    // measured to point a. This also avoids a division by zero.
    float s = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0f;
    s = std::fmin(1.0f, std::fmax(0.0f, s));
    return std::hypot(px - (ax + s * dx), py - (ay + s * dy));
}

// A map of 0 with no ring, so that every cell shows the cut.
HeightMap openMap(int w, int h)
{
    return HeightMap(w, h, 0, false);
}

TEST(HeightFieldCut, CutterProfiles)
{
    ToolShape ball;
    ball.toolType = 0;
    ToolShape v;
    v.toolType = 3;
    v.angle = 45.0;
    v.tipDiameter = 1.0f;
    struct Case
    {
        ToolShape tool;
        float distance, radius, z, expected;
    };
    // Height of a ball of radius 20 above its lowest point at distance 10: 20 - sqrt(20 x 20 - 10
    // x 10) = 20 - 17.321 = 2.679 cells.
    const float ballAt10 = 20.0f - std::sqrt(300.0f);
    // The flat cutter includes its rim: 20.0 cuts, 20.01 does not. The V cutter's tip of 1.0 is 10
    // cells wide, so it is flat up to distance 5 and then rises one cell per cell at 45 degrees:
    // at distance 8, -10 + (8 - 5) = -7, and at 20, -10 + 15 = 5.
    for (const Case& c : {
             Case{flatCutter(40), 20.0f, 20.0f, -1.0f, -10.0f},
             Case{flatCutter(40), 20.01f, 20.0f, -1.0f, kNoCut},
             Case{ball, 0.0f, 20.0f, 0.0f, 0.0f},
             Case{ball, 10.0f, 20.0f, 0.0f, ballAt10},
             Case{ball, 20.0f, 20.0f, 0.0f, 20.0f},
             Case{ball, 10.0f, 20.0f, -1.0f, ballAt10 - 10.0f},
             Case{v, 5.0f, 20.0f, -1.0f, -10.0f},
             Case{v, 8.0f, 20.0f, -1.0f, -7.0f},
             Case{v, 20.0f, 20.0f, -1.0f, 5.0f},
         }) {
        EXPECT_NEAR(HeightFieldCut::cutterSurface(c.tool, c.distance, c.radius, c.z), c.expected,
                    1e-4f)
            << c.tool.toolType << " at " << c.distance;
    }
    EXPECT_NEAR(ballAt10, 2.679f, 1e-3f);
    // Type codes without a profile must give exactly kNoCut, even in the cutter's centre, so that
    // they leave the map alone.
    for (int code : {2, 4, -1, 6, 99}) {
        ToolShape none = flatCutter(40);
        none.toolType = code;
        EXPECT_EQ(HeightFieldCut::cutterSurface(none, 0.0f, 20.0f, -1.0f), kNoCut) << code;
    }
    // A tip at least as wide as the cutter cuts flat.
    v.tipDiameter = 5.0f;
    // The tip radius is now 25 cells, beyond the cutter's own 20, so no slope is left and the rim
    // lies at the full depth.
    EXPECT_FLOAT_EQ(HeightFieldCut::cutterSurface(v, 20.0f, 20.0f, -1.0f), -10.0f);
}

TEST(HeightFieldCut, FlatSweepLowersExactlyTheCellsWithinTheRadius)
{
    CDLOD cdlod;
    cdlod.init(200, 120, 30, false);
    cdlod.tools = {flatCutter(40)};
    for (int x = 20; x < 30; ++x)
        cdlod.heightMap->setVal(x, 60, -15.0f); // already deeper: stays
    CDLOD::lastx = 30;
    CDLOD::lasty = 60;
    CDLOD::lastz = 0.0f;
    // Copied after the deeper cells were set, so the comparison covers them and the ring at -30:
    // both lie below -10 and must keep their values.
    std::vector<float> before(cdlod.heightMap->data, cdlod.heightMap->data + 200 * 120);
    cdlod.update01(150, 70, -1.0f, 0);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            const float old = before[x + y * 200];
            const bool inside = segmentDistance(x, y, 150, 70, 30, 60) <= 20.0f;
            const float expected = inside ? std::fmin(old, -10.0f) : old;
            ASSERT_FLOAT_EQ(cdlod.heightMap->getVal(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(CDLOD::lastx, 150);
    EXPECT_EQ(CDLOD::lasty, 70);
    EXPECT_TRUE(cdlod.pendingValid);
    // The bounds are the two end points widened by the radius of 20: 30 - 20 = 10, 150 + 20 = 170,
    // 60 - 20 = 40 and 70 + 20 = 90.
    EXPECT_EQ(cdlod.pendingMinX, 10);
    EXPECT_EQ(cdlod.pendingMaxX, 170);
    EXPECT_EQ(cdlod.pendingMinY, 40);
    EXPECT_EQ(cdlod.pendingMaxY, 90);

    // The same step again changes nothing; a rising step raises nothing.
    const std::vector<float> cut(cdlod.heightMap->data, cdlod.heightMap->data + 200 * 120);
    cdlod.update01(150, 70, -1.0f, 0);
    cdlod.update01(100, 70, 3.0f, 0);
    EXPECT_EQ(std::vector<float>(cdlod.heightMap->data, cdlod.heightMap->data + 200 * 120), cut);
}

TEST(HeightFieldCut, DescendingStepCutsItsWholeAreaAtTheNewDepth)
{
    HeightMap map = openMap(100, 40);
    GridPosition last{10, 20, 0.0f};
    // The depth is not interpolated along the step: the cells near the start, where the last
    // height was 0, also go down to -2 x 10 = -20.
    HeightFieldCut::cutStep(map, flatCutter(4), last, {90, 20, -2.0f}, false, false);
    for (int x = 10; x <= 90; ++x)
        EXPECT_FLOAT_EQ(map.getVal(x, 20), -20.0f) << x;
}

TEST(HeightFieldCut, StampCutsOnlyTheEndFootprint)
{
    HeightMap map = openMap(140, 30);
    GridPosition last{0, 10, 0.0f};
    // The final argument selects the stamp. With a radius of 5 around x 100, cell 95 lies on the
    // rim and is cut, while 94 and the whole way from x 0 stay at 0.
    HeightFieldCut::cutStep(map, flatCutter(10), last, {100, 10, -1.0f}, false, true);
    EXPECT_FLOAT_EQ(map.getVal(100, 10), -10.0f);
    EXPECT_FLOAT_EQ(map.getVal(95, 10), -10.0f);
    EXPECT_FLOAT_EQ(map.getVal(94, 10), 0.0f);
    EXPECT_FLOAT_EQ(map.getVal(50, 10), 0.0f);
    EXPECT_FLOAT_EQ(map.getVal(0, 10), 0.0f);
}

// Rows cut by a step of a thin cutter along column 5.
std::vector<int> rowsCut(const HeightMap& map)
{
    // The cutter of diameter 1 reaches half a cell to each side, so column 5 alone shows the rows
    // passed, in ascending order whatever the direction of the step.
    std::vector<int> rows;
    for (int y = 0; y < map.getHeight(); ++y)
        if (map.getVal(5, y) < 0.0f)
            rows.push_back(y);
    return rows;
}

std::vector<int> range(int from, int to)
{
    std::vector<int> r;
    for (int y = from; y <= to; ++y)
        r.push_back(y);
    return r;
}

TEST(HeightFieldCut, RotaryStepsCrossTheSeamTheShortWay)
{
    struct Case
    {
        int from, to;
        bool wrap;
        std::vector<int> rows;
        int lastRow;
    };
    std::vector<int> upward = range(0, 10);
    const std::vector<int> top = range(250, 299);
    upward.insert(upward.end(), top.begin(), top.end());
    std::vector<int> downward = range(0, 10);
    downward.insert(downward.end(), top.begin(), top.end());
    // On 300 rows a step wraps when the direct way is longer than half a turn: 250 to 10 is 240
    // rows directly but 60 over the seam. 100 to 200 is short enough and stays direct. The step
    // from 250 to 0 stops at row 299, which is also the position it reports, and row 0 stays
    // uncut.
    const Case cases[] = {
        {250, 10, true, upward, 10},
        {10, 250, true, downward, 250},
        {250, 0, true, range(250, 299), 299},
        {250, 10, false, range(10, 250), 10},
        {100, 200, true, range(100, 200), 200},
    };
    for (const Case& c : cases) {
        HeightMap map = openMap(12, 300);
        GridPosition last{5, c.from, -1.0f};
        HeightFieldCut::cutStep(map, flatCutter(1), last, {5, c.to, -1.0f}, c.wrap, false);
        EXPECT_EQ(rowsCut(map), c.rows) << c.from << " -> " << c.to;
        EXPECT_EQ(last.y, c.lastRow) << c.from << " -> " << c.to;
    }
}

TEST(HeightFieldCut, RotaryMappingPutsTheAngleInRows)
{
    CDLOD cdlod;
    cdlod.init(100, 40, 30, true);
    int x = 7, y = 0;
    float z = -5.0f;
    // The point 5 below the axis becomes a radius of 5 at half a turn, and 177 / 2 = 88.5 is cut
    // down to row 88. Without the rotary axis the values pass through unchanged.
    cdlod.changeXYZ(x, y, z);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 88); // half a turn of 177 rows
    EXPECT_FLOAT_EQ(z, 5.0f);
    cdlod.init(100, 40, 30, false);
    y = 30;
    z = -5.0f;
    cdlod.changeXYZ(x, y, z);
    EXPECT_EQ(y, 30);
    EXPECT_FLOAT_EQ(z, -5.0f);
}

TEST(HeightFieldCut, UnknownCutterIndexCutsAndMarksNothing)
{
    CDLOD cdlod;
    cdlod.init(50, 50, 10, false);
    const std::vector<float> before(cdlod.heightMap->data, cdlod.heightMap->data + 2500);
    CDLOD::lastx = CDLOD::lasty = 25;
    // The index is tested against an empty list, against one past the end and below zero. In each
    // case neither the map nor the pending bounds may change.
    cdlod.update01(30, 30, -1.0f, 0); // no tools at all
    cdlod.tools = {flatCutter(10)};
    cdlod.update01(30, 30, -1.0f, 1);
    cdlod.update01(30, 30, -1.0f, -1);
    EXPECT_EQ(std::vector<float>(cdlod.heightMap->data, cdlod.heightMap->data + 2500), before);
    EXPECT_FALSE(cdlod.pendingValid);
    // A box wholly outside the map: clipped to nothing.
    CDLOD::lastx = 500;
    CDLOD::lasty = 500;
    cdlod.update01(600, 500, -1.0f, 0);
    EXPECT_FALSE(cdlod.pendingValid);
}

TEST(HeightFieldCut, WorkerCutUsesTheStepsCutterAndTheCallersPosition)
{
    CDLOD cdlod;
    cdlod.init(80, 40, 10, false);
    cdlod.tools = {flatCutter(4), flatCutter(20)};
    cdlod.defaultTool = flatCutter(2);
    HeightMap map(80, 40, 10, false);
    CDLOD::lastx = CDLOD::lasty = 0;
    int lastX = 40, lastY = 20;
    float lastZ = 0.0f;
    int x = 40, y = 20;
    float z = -1.0f;
    // The last position goes in and out through the caller's variables and the cut goes into the
    // map passed in, so a worker does not disturb the displayed state. At distance 9 the cell is
    // within tools[1]'s radius of 10, but out of reach of tools[0] and defaultTool, which would
    // show a wrong choice.
    cdlod.update100(x, y, z, 1, lastX, lastY, lastZ, &map);
    EXPECT_FLOAT_EQ(map.getVal(49, 20), -10.0f); // radius 10 of tools[1]
    EXPECT_FLOAT_EQ(map.getVal(51, 20), 0.0f);
    EXPECT_EQ(lastX, 40);
    EXPECT_EQ(lastY, 20);
    EXPECT_FLOAT_EQ(lastZ, -1.0f);
    // The displayed map and its state are not touched.
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(40, 20), 0.0f);
    EXPECT_FALSE(cdlod.pendingValid);
    EXPECT_EQ(CDLOD::lastx, 0);
}

TEST(HeightFieldCut, TestDiscIsClippedToTheMapAndUploaded)
{
    std::vector<RecordedUpload> uploads;
    CDLOD cdlod;
    cdlod.setUploader(std::make_unique<RecordingUploader>(&uploads));
    cdlod.init(300, 300, 400, false);
    // The argument is the corner of a block of 100 x 100 cells, so the disc of radius 50 has its
    // centre at (60, 60). Cell (60, 109) is 49 away and inside.
    cdlod.update00(10, 10);
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(60, 60), -200.0f);
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(60, 109), -200.0f);
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(11, 11), 0.0f);  // block corner
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(0, 0), -400.0f); // deeper ring outside the block
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].x, 10);
    EXPECT_EQ(uploads[0].width, 100);
    EXPECT_FLOAT_EQ(uploads[0].values[50 + 50 * 100], -200.0f);

    // Over the edge: only the cells inside are written and uploaded; the
    // ring is overwritten, also where it was deeper.
    uploads.clear();
    // The block is clipped to 300 - 250 = 50 columns and 300 - 240 = 60 rows. Its centre (300,
    // 290) lies off the map, yet the part of the disc inside is still written.
    cdlod.update00(250, 240);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].width, 50);
    EXPECT_EQ(uploads[0].height, 60);
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(299, 290), -200.0f);
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(299, 240), -400.0f); // d > 50
}

TEST(HeightFieldCut, ConeMovePrintsItsLowestValue)
{
    std::vector<RecordedUpload> uploads;
    CDLOD cdlod;
    cdlod.setUploader(std::make_unique<RecordingUploader>(&uploads));
    cdlod.init(200, 200, 10, false);

    testing::internal::CaptureStdout();
    cdlod.lastMovePosition = glm::vec3(500.0f, 500.0f, 0.0f);
    cdlod.moveTo(600.0f, 600.0f, -5.0f); // the whole move beyond the map
    // 1000 is the starting value of the minimum, printed unchanged because no cell was visited.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "minz:1000.000000\n");
    EXPECT_EQ(cdlod.lastMovePosition, glm::vec3(600.0f, 600.0f, -5.0f));

    cdlod.lastMovePosition = glm::vec3(50.0f, 50.0f, -5.0f);
    testing::internal::CaptureStdout();
    cdlod.moveTo(50.0f, 50.0f, -3.0f); // no length: the new height holds
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "minz:-3.000000\n");
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(50, 50), -3.0f);
    // moveTo writes its height without the factor of 10. The cone rises from -3 to -2 one cell
    // out, and ten cells out it would stand at 7, above the stock, so that cell stays 0.
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(51, 50), -2.0f); // one unit per cell
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(60, 50), 0.0f);
    ASSERT_FALSE(uploads.empty());
    // The uploaded box reaches 20 cells to both sides of column 50: 30 to 70 is 41 columns.
    EXPECT_EQ(uploads.back().width, 41);
}

} // namespace
