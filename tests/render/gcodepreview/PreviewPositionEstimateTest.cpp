// The display position, the cutter placed at it, and the cutting-time
// estimate of the preview model, without a display.
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewMesh.h"
#include "render/gcodepreview/ToolMeshManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Controller::GcodeViewer;

namespace {

std::string padTo(int lines)
{
    std::string text;
    for (int k = 0; k < lines; ++k)
        text += ";\n";
    return text;
}

// Tool 1 from line 1; G1 moves X1, X2, ... up to line `last`.
std::string straightJob(int last)
{
    std::string text = "T1\nG1 X0 F600\n";
    for (int line = 3; line <= last; ++line)
        text += "G1 X" + std::to_string(line - 2) + "\n";
    return text;
}

} // namespace

// Time is length / speed * 60: 100 mm at 1000 gives 6 s and 90 degrees at the default 1800 gives 3
// s. When both happen in one move the longer time counts, 6 and not 9. The arc is a half circle of
// radius 5, 15.7 mm at 10 mm per second, about 1.57 s.
TEST(PreviewPositionEstimate, CuttingTimeOfSingleMoves)
{
    struct Case
    {
        const char* name;
        std::string text;
        float seconds;
    };
    const Case cases[] = {
        {"100 mm at F1000", "T1\nG1 X100 F1000\n", 6.0f},
        {"100 mm rapid at the fast-move speed", "T1\nG0 X100\n", 2.0f},
        {"100 mm rapid at the header rate", ";@KSW|MAXFEEDRATE|value=5000\nT1\nG0 X100\n", 1.2f},
        {"A by 90 degrees alone", "T1\nG1 A90 F1000\n", 3.0f},
        {"A by 90 with 100 mm: the longer", "T1\nG1 X100 A90 F1000\n", 6.0f},
        {"a cut before any F costs nothing", "T1\nG1 X100\n", 0.0f},
        {"an arc counts along the arc", "T1\nG2 X10 Y0 I5 J0 F600\n", 0.5f * 3.14159265f},
    };
    for (const Case& c : cases) {
        GcodeViewer viewer;
        viewer.loadContent(c.text);
        EXPECT_NEAR(viewer.GetEstimatedTotalCuttingTime(), c.seconds, 1e-4f) << c.name;
    }
}

TEST(PreviewPositionEstimate, LineAtSecond)
{
    GcodeViewer viewer;
    viewer.SetDebugCacheCuttingTime(true);
    // Line 12 cuts for 6 s, line 13 is a 2.0 s rapid.
    viewer.loadContent(padTo(10) + "T1\nG1 X100 F1000\nG0 X200\n");
    EXPECT_NEAR(viewer.GetEstimatedTotalCuttingTime(), 8.0f, 1e-4f);
    EXPECT_EQ(viewer.GetMappingLineAtSecond(),
              (std::vector<std::int32_t>{12, 12, 12, 12, 12, 12, 13, 13}));
    viewer.SetDebugCacheCuttingTime(false);
    EXPECT_TRUE(viewer.GetMappingLineAtSecond().empty());
    viewer.SetDebugCacheCuttingTime(true);
    EXPECT_EQ(viewer.GetMappingLineAtSecond().size(), 8u);
}

// A speed of zero or below brings back the default, 3000 for rapids and 1800 for rotation. The
// estimate follows at once: at 900 the turn by 90 degrees takes 6 s, and the rapid is back at 2 s.
TEST(PreviewPositionEstimate, SpeedsFallBackToTheirDefaults)
{
    GcodeViewer viewer;
    viewer.loadContent("T1\nG0 X100\nG1 A90 F100\n");
    EXPECT_NEAR(viewer.GetEstimatedTotalCuttingTime(), 2.0f + 3.0f, 1e-4f);
    viewer.setFastMoveSpeed(6000.0f);
    EXPECT_NEAR(viewer.GetEstimatedTotalCuttingTime(), 1.0f + 3.0f, 1e-4f);
    viewer.setFastMoveSpeed(0.0f);
    EXPECT_EQ(viewer.getFastMoveSpeed(), 3000.0f);
    viewer.setRotaryMoveSpeed(-5.0f);
    EXPECT_EQ(viewer.getRotaryMoveSpeed(), 1800.0f);
    viewer.setRotaryMoveSpeed(900.0f);
    EXPECT_NEAR(viewer.GetEstimatedTotalCuttingTime(), 2.0f + 6.0f, 1e-4f);
}

TEST(PreviewPositionEstimate, DisplayPositionAndProgress)
{
    GcodeViewer viewer;
    viewer.loadContent(straightJob(200));
    ASSERT_EQ(viewer.getTotalSegCount(), 200);
    EXPECT_EQ(viewer.getCurPosIndex(), (std::pair<float, std::int32_t>{200.0f, 200}));
    EXPECT_EQ(viewer.getProgress(), 1.0f);

    // setDisplayPos keeps a value beyond the last line and only the progress stops at 1, whereas
    // setDisplayLine limits the position itself.
    viewer.setDisplayPos(250.0f);
    EXPECT_EQ(viewer.getCurPosIndex().first, 250.0f);
    EXPECT_EQ(viewer.getProgress(), 1.0f);
    viewer.setDisplayLine(250);
    EXPECT_EQ(viewer.getCurPosIndex().first, 200.0f) << "limited to the display range";
    viewer.setDisplayPosPercent(0.5f);
    EXPECT_EQ(viewer.getCurPosIndex().first, 100.0f);
    EXPECT_EQ(viewer.getProgress(), 0.5f);
    viewer.setDisplayLine(-4);
    EXPECT_EQ(viewer.getCurPosIndex().first, 0.0f);
    // The fraction of 0.9 does not show in the position: it is 50, not 50.9.
    viewer.setDistanceByLineIdx(50, 0.9f);
    EXPECT_EQ(viewer.getCurPosIndex().first, 50.0f);
    EXPECT_FLOAT_EQ(viewer.getProgress(), 0.25f);
    viewer.setPosByDistance(viewer.getTotalDistance() / 4.0f);
    EXPECT_EQ(viewer.getCurPosIndex().first, 50.0f);
    viewer.reset();
    EXPECT_EQ(viewer.getCurPosIndex().first, 0.0f);
    EXPECT_EQ(viewer.getProgress(), 0.0f);
    viewer.showAll();
    EXPECT_EQ(viewer.getCurPosIndex().first, 200.0f);
}

TEST(PreviewPositionEstimate, CutterStandsAtTheMoveOfTheLine)
{
    GcodeViewer viewer;
    viewer.loadContent(straightJob(20));
    // The reference is taken once and read after each change, so it relies on the pose table being
    // updated in place.
    const auto& poses = viewer.toolMeshes().poseTable();
    ASSERT_EQ(poses.size(), 1u) << "a finished load shows the cutter at the last move";
    EXPECT_EQ(poses.at(1).position.x, 18.0f);

    viewer.setDisplayOrigin({0.0f, 0.0f, 5.0f});
    viewer.setDisplayLine(10);
    ASSERT_EQ(poses.count(1), 1u);
    EXPECT_EQ(poses.at(1).position, glm::vec3(8.0f, 0.0f, 5.0f));

    viewer.setDisplayPos(0.0f);
    EXPECT_TRUE(poses.empty()) << "position 0: no cutter";
    viewer.setDisplayPos(2.0f);
    EXPECT_TRUE(poses.empty()) << "before the first drawn move's line: no cutter";
    viewer.setDisplayPos(3.0f);
    EXPECT_EQ(poses.size(), 1u);
}

// The index counts moves, whose lengths are 4, 3 and 5. Index 0 is treated like 1, as the first
// move has no predecessor. Index 2 with fraction 1 gives 4 + 3 = 7, and 99 with fraction 2 is
// limited to the whole 12, including the step across the tool change.
TEST(PreviewPositionEstimate, PathLengthToAMove)
{
    GcodeViewer viewer;
    EXPECT_EQ(viewer.getCurPosIndex(), (std::pair<float, std::int32_t>{0.0f, 0}));
    EXPECT_EQ(viewer.getDistanceByLineIdx(3, 0.5f), 0.0f);
    EXPECT_EQ(viewer.getMoveSpeed(), 0);
    viewer.loadContent("T1\nG1 X0 F100\nG1 X4\nG0 X4 Y3\nT2\nG1 X0 Y0\n");
    EXPECT_FLOAT_EQ(viewer.getDistanceByLineIdx(0, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(viewer.getDistanceByLineIdx(1, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(viewer.getDistanceByLineIdx(2, 1.0f), 7.0f);
    EXPECT_FLOAT_EQ(viewer.getDistanceByLineIdx(99, 2.0f), 12.0f) << "all moves, any tool";

    EXPECT_EQ(viewer.getMoveSpeed(), 100);
    viewer.setMoveSpeed(250.7f);
    // The speed is returned as a whole number with the fraction cut off, not rounded.
    EXPECT_EQ(viewer.getMoveSpeed(), 250);
    viewer.togglePlay();
    EXPECT_TRUE(viewer.lineMesh()->playing);
}

// After G91 the axis words are distances: the estimate and the timeline the
// remaining time is read from count each move's own length, and G90 (but
// not G90.1, the arc centre mode) makes them positions again.
TEST(RelativeRemainingTime, G91MovesCountTheirDistance)
{
    struct Case
    {
        const char* name;
        const char* text;
        float seconds;
        std::vector<std::int32_t> lineAtSecond;
    };
    const Case cases[] = {
        {"three relative steps of 10 mm at F600",
         "T1\nG91 G1 X10 F600\nX10\nX10\n",
         3.0f,
         {2, 3, 4}},
        {"back to absolute: X10 again is no move",
         "T1\nG91 G1 X10 F600\nG90\nG1 X10\nX0\n",
         2.0f,
         {2, 5}},
        {"G90.1 keeps the distances relative", "T1\nG91\nG90.1 G1 X10 F600\nY10\n", 2.0f, {3, 4}},
        {"a relative rapid at the fast-move speed", "T1\nG91 G0 Z50\nZ50\n", 2.0f, {2, 3}},
        {"absolute as before", "T1\nG1 X10 F600\nX20\nX30\n", 3.0f, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GcodeViewer viewer;
        viewer.SetDebugCacheCuttingTime(true);
        viewer.loadContent(c.text);
        EXPECT_NEAR(viewer.GetEstimatedTotalCuttingTime(), c.seconds, 1e-4f);
        EXPECT_EQ(viewer.GetMappingLineAtSecond(), c.lineAtSecond);
    }
}
