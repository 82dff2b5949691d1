// The middle tool's slice selection: which slices it keeps, the offset poses'
// projected and repaired directions, the checks with and without the base
// path, bridging, its failures and its independence of the thread count.

#include "geometry/MathConstants.h"
#include "tests/toolpath/fouraxis/rest/RestSliceFixtures.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceData.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

namespace rt = brenwick::test::rest;
using Path4d::MiddleToolThreeSliceData;
using Path4d::PoseMotion;
using Path4d::RoughingPlanningResult;
using Path4d::ThreeSliceSelection;
using Path4d::ToolpathKind;
using Path4d::ToolPose;

constexpr float kRadius = 0.5f;
constexpr float kLength = 5.0f;

// Collects the report lines instead of printing them.
struct ReportLines
{
    std::vector<std::string> lines;
    FourAxis::ReportSink previous;
    ReportLines()
    {
        previous = FourAxis::SetReportSink(
            [this](FourAxis::ReportStream, const std::string& text) { lines.push_back(text); });
    }
    ~ReportLines() { FourAxis::SetReportSink(previous); }
};

ToolPose offsetPose(int slice, glm::vec3 at, int loop, PoseMotion motion = PoseMotion::Cut)
{
    return rt::pose(slice, at, {1, 0, 0}, motion, ToolpathKind::Roughing, loop);
}

// Slice 4 at z 0: a floor block below y = 0 and a wall [4, 6] x [3, 4]
// above it; the finishing path runs along y = 0.5 from x 0 to 10, the tool
// pointing +Y. Offset poses under the wall are projected onto +Y and must
// be turned past it.
RoughingPlanningResult wallSlice()
{
    RoughingPlanningResult r;
    r.CylinderStockRadius = 30.0f;
    r.Layers.push_back(
        rt::sliceLayer(4, 0.0f, {rt::boxOutline(-1, -3, 11, 0), rt::boxOutline(4, 3, 6, 4)}));
    for (int i = 0; i <= 10; ++i)
        r.Poses.push_back(rt::pose(4, {float(i), 0.5f, 0.0f}, {0, 1, 0}));
    return r;
}

ThreeSliceSelection selectQuietly(const RoughingPlanningResult& input, bool offsetsOnly)
{
    ReportLines quiet;
    return MiddleToolThreeSliceData::Select(input, {}, kRadius, kLength, offsetsOnly);
}

std::string selectError(const RoughingPlanningResult& input)
{
    try {
        selectQuietly(input, true);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(ThreeSliceChoice, SlicesNeedALayerAndFinishingPoses)
{
    // Finishing poses only on a slice without a layer.
    RoughingPlanningResult lonely;
    lonely.Layers.push_back(rt::sliceLayer(1, 0.0f, {rt::boxOutline(0, 0, 1, 1)}));
    lonely.Poses.push_back(rt::pose(9, {0, 0, 0}));
    EXPECT_EQ(selectError(lonely), "Middle-tool rotary planning has no populated slices");

    // Layers 2 and 4 (no poses on 2), statistics, roughing counters: only 4
    // is kept, with the header members copied and the cell counts dropped.
    RoughingPlanningResult input = wallSlice();
    input.Layers.insert(input.Layers.begin(),
                        rt::sliceLayer(2, 1.0f, {rt::boxOutline(0, 0, 1, 1)}));
    input.LayerStatistics.resize(2);
    input.LayerStatistics[0].layer = 2;
    input.LayerStatistics[1].layer = 4;
    input.RoughingAngleSampleCount = 12;
    input.RoughingCoveredCellCount = 99;
    input.OpenMpWorkers = 3;
    input.Frame.translation = {1, 2, 3};
    const ThreeSliceSelection s = selectQuietly(input, true);
    EXPECT_EQ(s.SliceLayers, std::vector<std::int32_t>{4});
    ASSERT_EQ(s.Result.Layers.size(), 1u);
    EXPECT_EQ(s.Result.Layers[0].Slice, 4);
    ASSERT_EQ(s.Result.LayerStatistics.size(), 1u);
    EXPECT_EQ(s.Result.LayerStatistics[0].layer, 4);
    EXPECT_EQ(s.Result.RoughingAngleSampleCount, 12);
    EXPECT_EQ(s.Result.RoughingCoveredCellCount, 0u);
    EXPECT_EQ(s.Result.OpenMpWorkers, 3);
    EXPECT_EQ(s.Result.Frame.translation, glm::vec3(1, 2, 3));
    EXPECT_EQ(s.Result.CylinderStockRadius, 30.0f);
    EXPECT_EQ(s.Result.FinishingPoseCount, 11u);
    EXPECT_EQ(s.CenterInsideCounts, std::vector<std::uint64_t>{0});

    // The mesh is not read: a mesh with triangles gives the same selection.
    FourAxisContours::TriangleMesh mesh;
    mesh.vertices = {{1, 2, 3}};
    mesh.triangles.resize(3);
    ReportLines quiet;
    const ThreeSliceSelection withMesh =
        MiddleToolThreeSliceData::Select(input, mesh, kRadius, kLength, true);
    EXPECT_EQ(withMesh.SliceLayers, s.SliceLayers);
    EXPECT_EQ(withMesh.Result.Poses.size(), s.Result.Poses.size());
}

TEST(ThreeSliceChoice, OffsetPosesTakeTheFinishingDirectionAndAreRepairedWhenBlocked)
{
    RoughingPlanningResult input = wallSlice();
    // Give the finishing path's end poses a tilt: the interpolated direction
    // keeps its z when it is safe.
    input.Poses[9].ToolDirection = {0, 0.6f, 0.8f};
    input.Poses[10].ToolDirection = {0, 0.6f, 0.8f};
    input.Poses.push_back(offsetPose(4, {9.5f, 1.5f, 0}, 1)); // beside the wall, tilted
    input.Poses.push_back(offsetPose(4, {5.0f, 1.5f, 0}, 1)); // under the wall
    input.Poses.push_back(offsetPose(4, {5.0f, 1.0f, 0}, 2, PoseMotion::Transfer));
    input.Poses.push_back(offsetPose(4, {2.0f, 1.0f, 0}, 2));
    input.RoughingPoseCount = 4;
    ReportLines report;
    const ThreeSliceSelection s =
        MiddleToolThreeSliceData::Select(input, {}, kRadius, kLength, true);

    ASSERT_EQ(s.RotaryOffsets.size(), 4u);
    const ToolPose& tilted = s.RotaryOffsets[0];
    EXPECT_NEAR(tilted.ToolDirection.y, 0.6f, 1e-6f);
    EXPECT_NEAR(tilted.ToolDirection.z, 0.8f, 1e-6f);

    // The pose under the wall turns clockwise first: the first clear angle
    // of -0.5, +0.5, -1, ... degrees from +Y, and z becomes 0.
    const ToolPose& turned = s.RotaryOffsets[1];
    EXPECT_EQ(turned.ToolDirection.z, 0.0f);
    EXPECT_GT(turned.ToolDirection.x, 0.0f);
    EXPECT_EQ(turned.Angle, turned.UnwrappedAngle);
    const float step = 0.5f * Math::kRadPerDegF;
    const float a = Math::kPiF / 2.0f;
    const int i = int(std::lround((a - turned.Angle) / step));
    EXPECT_GT(i, 1);
    const Path4d::SliceBoundary boundary(input.Layers[0]);
    const auto clear = [&](float b) {
        return Path4d::ToolAxisClearOfSlice(boundary, nullptr, 5.0f, 1.5f, std::cos(b), std::sin(b),
                                            kRadius, kLength);
    };
    EXPECT_TRUE(clear(a - float(i) * step));
    for (int j = 1; j < i; ++j) {
        EXPECT_FALSE(clear(a - float(j) * step)) << j;
        EXPECT_FALSE(clear(a + float(j) * step)) << j;
    }

    // The transfer is projected and gets angles but is never checked; with
    // offsetsOnly the highest loop (2) is level 1 and loop 1 level 2.
    EXPECT_NEAR(s.RotaryOffsets[2].Angle, a, 1e-6f);
    EXPECT_EQ(s.CheckedOffsetPoseCount, 3u);
    EXPECT_EQ(s.RepairedPoseCount, 1u);
    EXPECT_EQ(s.UnsafeOffsetPoseCount, 0u);
    EXPECT_EQ(s.CheckedBasePoseCount, 0u);
    EXPECT_EQ(s.CheckedPoseCount, 3u);
    EXPECT_TRUE(s.OffsetSafety.empty());
    // The finishing path is left as it came.
    ASSERT_EQ(s.Result.Poses.size(), 11u);
    EXPECT_EQ(s.Result.Poses[9].ToolDirection, glm::vec3(0, 0.6f, 0.8f));

    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0].rfind("Middle slice safety timing: projection=", 0), 0u);
    EXPECT_NE(report.lines[0].find("s, checked=3, repaired=1, unsafe=0\n"), std::string::npos)
        << report.lines[0];
}

TEST(ThreeSliceChoice, LevelsWithAndWithoutTheBasePath)
{
    // The finishing cuts at x 4, 5 and 6 point through the wall; an offset
    // pose inside the floor block is unsafe whichever way it points.
    RoughingPlanningResult input = wallSlice();
    input.Poses.push_back(offsetPose(4, {5.0f, -1.5f, 0}, 1));
    input.Poses.push_back(offsetPose(4, {2.0f, 1.5f, 0}, 2));

    const ThreeSliceSelection only = selectQuietly(input, true);
    EXPECT_EQ(only.CheckedOffsetPoseCount, 2u);
    EXPECT_EQ(only.UnsafeOffsetPoseCount, 1u);
    ASSERT_EQ(only.OffsetSafety.size(), 1u);
    EXPECT_EQ(only.OffsetSafety[0].Index, 0u);
    EXPECT_EQ(only.OffsetSafety[0].OffsetLevel, 2);
    EXPECT_EQ(only.OffsetSafety[0].Layer, 4);
    EXPECT_EQ(only.OffsetSafety[0].ToolPosition, glm::vec3(5.0f, -1.5f, 0));
    EXPECT_EQ(only.UnsafeBasePoseCount, 0u);
    EXPECT_EQ(only.CheckedBasePoseCount, 0u);

    // Without offsetsOnly the highest loop is the base level and is neither
    // checked nor repaired; the finishing cuts are checked as level 0 first,
    // recorded with their index in Result.Poses, and never repaired.
    input.Poses[3].ToolDirection = {0, -1, 0}; // into the floor
    input.Poses[3].EndpointConnection = 1;
    const ThreeSliceSelection base = selectQuietly(input, false);
    EXPECT_EQ(base.CheckedOffsetPoseCount, 1u);
    EXPECT_EQ(base.CheckedBasePoseCount, 11u);
    EXPECT_EQ(base.CheckedPoseCount, 12u);
    EXPECT_EQ(base.UnsafeBasePoseCount, 4u);
    EXPECT_EQ(base.UnsafeOffsetPoseCount, 1u);
    EXPECT_EQ(base.RepairedPoseCount, 0u);
    ASSERT_EQ(base.OffsetSafety.size(), 5u);
    const std::uint64_t indexes[] = {3, 4, 5, 6, 0};
    const int levels[] = {0, 0, 0, 0, 1};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(base.OffsetSafety[k].Index, indexes[k]);
        EXPECT_EQ(base.OffsetSafety[k].OffsetLevel, levels[k]);
    }
    EXPECT_TRUE(base.OffsetSafety[0].EndpointConnection);
    EXPECT_FALSE(base.OffsetSafety[1].EndpointConnection);
    EXPECT_EQ(base.Result.Poses[3].ToolDirection, glm::vec3(0, -1, 0));
    EXPECT_EQ(base.Result.Poses[5].ToolDirection, glm::vec3(0, 1, 0));
}

TEST(ThreeSliceChoice, GapsOfTheFinishingPathAreBridged)
{
    struct Case
    {
        const char* name;
        float gap;
        std::uint64_t gaps, poses;
    };
    const Case cases[] = {
        {"1.0 apart: 50 intervals", 1.0f, 1, 49},
        {"1.01 apart: left open", 1.01f, 0, 0},
        {"0.02 apart: the copy of B alone", 0.02f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoughingPlanningResult input = wallSlice();
        input.Poses.resize(2);
        input.Poses[0].ToolPosition.x = 1.0f;
        input.Poses[1].ToolPosition.x = 1.0f + c.gap;
        input.Poses.insert(input.Poses.begin() + 1,
                           rt::pose(4, {1.5f, 5.0f, 0}, {0, 1, 0}, PoseMotion::Transfer));
        input.Poses.push_back(rt::pose(4, {8, 0.5f, 0}, {0, 1, 0}));
        const ThreeSliceSelection s = selectQuietly(input, false);
        EXPECT_EQ(s.BridgedGapCount, c.gaps);
        EXPECT_EQ(s.BridgePoseCount, c.poses);
        EXPECT_TRUE(s.BridgeSafety.empty());
        // Bridged: A, the samples, B (once); otherwise everything stays.
        EXPECT_EQ(s.Result.Poses.size(), c.gaps == 1 ? 3 + c.poses : 4u);
        EXPECT_EQ(s.Result.FinishingPoseCount, s.Result.Poses.size());
        if (c.gaps == 1) {
            for (std::size_t k = 1; k + 1 < s.Result.Poses.size(); ++k) {
                EXPECT_EQ(s.Result.Poses[k].Motion, PoseMotion::Cut);
                EXPECT_EQ(s.Result.Poses[k].EndpointConnection, 1);
            }
            EXPECT_EQ(s.Result.Poses[s.Result.Poses.size() - 2].ToolPosition.x, 1.0f + c.gap);
        }
        // The centre counts see the poses as they came: none inside.
        EXPECT_EQ(s.CenterInsideCounts, std::vector<std::uint64_t>{0});
    }

    // A gap whose samples lie inside the wall: no direction is clear, one
    // record per sample with the edges the two end directions meet.
    RoughingPlanningResult blocked = wallSlice();
    blocked.Poses = {rt::pose(4, {4.5f, 2.8f, 0}, {0, -1, 0}),
                     rt::pose(4, {5, 5, 0}, {0, 1, 0}, PoseMotion::Transfer),
                     rt::pose(4, {5.5f, 2.8f, 0}, {0, 1, 0})};
    blocked.Layers[0].Contours[1] = rt::contourPieces(rt::boxOutline(4, 3, 6, 4), 0.0f);
    blocked.Poses[0].ToolPosition.y = blocked.Poses[2].ToolPosition.y = 3.5f;
    const ThreeSliceSelection s = selectQuietly(blocked, false);
    EXPECT_EQ(s.BridgedGapCount, 0u);
    ASSERT_EQ(s.BridgeSafety.size(), 49u);
    const Path4d::BridgeSafetyRecord& first = s.BridgeSafety.front();
    EXPECT_EQ(first.GapIndex, 0u);
    EXPECT_EQ(first.SampleIndex, 1);
    EXPECT_EQ(first.SampleCount, 50);
    EXPECT_EQ(first.GapEnd, glm::vec3(5.5f, 3.5f, 0));
    // Pointing down (A's direction) the axis meets the floor's top edge;
    // pointing up (B's) no edge blocks, the inside test refuses it and the
    // hit stays zero.
    EXPECT_EQ(first.GapStartHit.x0, 11.0f);
    EXPECT_EQ(first.GapStartHit.y0, 0.0f);
    EXPECT_EQ(first.GapStartHit.x1, -1.0f);
    EXPECT_EQ(first.GapEndHit.x0, 0.0f);
    EXPECT_EQ(first.GapEndHit.x1, 0.0f);
    EXPECT_EQ(first.GapEndDirection, glm::vec3(0, 1, 0));
    // A and B stay, the transfer between them is left out.
    ASSERT_EQ(s.Result.Poses.size(), 2u);
}

TEST(ThreeSliceChoice, AnOffsetPoseNeedsAFinishingMove)
{
    RoughingPlanningResult input = wallSlice();
    input.Poses.resize(1); // one cut: no move
    input.Poses.push_back(rt::pose(4, {3, 0.5f, 0}, {0, 1, 0}, PoseMotion::Transfer));
    EXPECT_NO_THROW(selectQuietly(input, true));
    input.Poses.push_back(offsetPose(4, {2, 1, 0}, 1));
    EXPECT_EQ(selectError(input), "No middle-tool finishing segment for offset pose in slice 4");
}

TEST(ThreeSliceChoice, EqualAtOneAndFourThreads)
{
    // 2 000 offset poses on two loops of ten rows under and beside the wall:
    // the checks run in parallel.
    RoughingPlanningResult input = wallSlice();
    for (int loop = 1; loop <= 2; ++loop)
        for (int k = 0; k < 1000; ++k)
            input.Poses.push_back(offsetPose(
                4, {float(k % 100) * 0.1f, 1.0f + 0.1f * float(loop + k / 100 % 3), 0}, loop));
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const ThreeSliceSelection one = selectQuietly(input, true);
    omp_set_num_threads(4);
    const ThreeSliceSelection four = selectQuietly(input, true);
    omp_set_num_threads(threads);
    EXPECT_GT(one.RepairedPoseCount, 0u);
    EXPECT_EQ(one.CheckedPoseCount, 2000u);
    EXPECT_EQ(one.RepairedPoseCount, four.RepairedPoseCount);
    EXPECT_EQ(one.UnsafeOffsetPoseCount, four.UnsafeOffsetPoseCount);
    ASSERT_EQ(one.OffsetSafety.size(), four.OffsetSafety.size());
    for (std::size_t i = 0; i < one.OffsetSafety.size(); ++i)
        EXPECT_EQ(one.OffsetSafety[i].Index, four.OffsetSafety[i].Index);
    for (std::size_t j = 0; j < one.RotaryOffsets.size(); ++j) {
        EXPECT_EQ(one.RotaryOffsets[j].ToolDirection, four.RotaryOffsets[j].ToolDirection) << j;
        EXPECT_EQ(one.RotaryOffsets[j].UnwrappedAngle, four.RotaryOffsets[j].UnwrappedAngle);
    }
}

} // namespace
