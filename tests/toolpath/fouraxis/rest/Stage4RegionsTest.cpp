// The stage-4 region builder: settings, passes, spatial regions across
// layers, direction links and machining regions, and its summary line.

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Path4d::MiddleIntersectionSegment;
using Path4d::MiddleToolStage4Regions;
using Path4d::Stage4RegionResult;
using Path4d::Stage4RegionSettings;

struct RegionReportLines
{
    std::vector<std::string> lines;
    FourAxis::ReportSink previous;
    RegionReportLines()
    {
        previous = FourAxis::SetReportSink(
            [this](FourAxis::ReportStream, const std::string& text) { lines.push_back(text); });
    }
    ~RegionReportLines() { FourAxis::SetReportSink(previous); }
};

glm::dvec3 towards(double degrees)
{
    const double a = degrees * Math::kPi / 180.0;
    return {std::cos(a), std::sin(a), 0.0};
}

MiddleIntersectionSegment piece(int layer, int polygon, int level, glm::dvec3 start, glm::dvec3 end,
                                glm::dvec3 direction = {1, 0, 0})
{
    static std::uint64_t next = 0;
    MiddleIntersectionSegment s;
    s.SliceLayer = layer;
    s.PolygonId = polygon;
    s.OffsetLevel = level;
    s.SegmentId = next++;
    s.Start = start;
    s.End = end;
    s.StartDirection = s.EndDirection = direction;
    return s;
}

Stage4RegionResult build(const std::vector<MiddleIntersectionSegment>& segments,
                         const Stage4RegionSettings& settings = {})
{
    RegionReportLines quiet;
    return MiddleToolStage4Regions::Build(segments, settings);
}

TEST(Stage4Regions, SettingsAreCheckedFirst)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double tolerance, turn, distance;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {1, 30, 1, nullptr},
        {180, 180, 1, nullptr},
        {15, 15, 1, nullptr},
        {0.5, 30, 1, "Stage-4 local orientation tolerance must be between 1 and 180 degrees"},
        {nan, 30, 0, "Stage-4 local orientation tolerance must be between 1 and 180 degrees"},
        {180.5, 181, 1, "Stage-4 local orientation tolerance must be between 1 and 180 degrees"},
        {15, 14, 1,
         "Stage-4 maximum continuous turn must be at least the local orientation tolerance and at "
         "most 180 degrees"},
        {15, 181, 1,
         "Stage-4 maximum continuous turn must be at least the local orientation tolerance and at "
         "most 180 degrees"},
        {15, 30, 0, "Stage-4 region adjacency distance must be positive"},
        {15, 30, nan, "Stage-4 region adjacency distance must be positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tolerance << " " << c.turn << " " << c.distance);
        Stage4RegionSettings s;
        s.LocalOrientationTolerance = c.tolerance;
        s.MaxContinuousTurn = c.turn;
        s.RegionAdjacencyDistance = c.distance;
        try {
            build({piece(0, 0, 0, {0, 0, 0}, {1, 0, 0})}, s);
            EXPECT_EQ(c.message, nullptr);
        } catch (const std::invalid_argument& e) {
            ASSERT_NE(c.message, nullptr) << e.what();
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Stage4Regions, PassesAreRunsOfMeetingSegmentsInInputOrder)
{
    std::vector<MiddleIntersectionSegment> input{
        piece(0, 0, 0, {0, 0, 0}, {1, 0, 0}),
        piece(0, 0, 0, {1 + 0.5e-4, 0, 0}, {2, 0, 0}),   // continues
        piece(0, 0, 0, {2 + 2e-4, 0, 0}, {3, 0, 0}),     // opens the next pass
        piece(0, 1, 0, {3, 0, 0}, {4, 0, 0}),            // another polygon
        piece(0, 0, 0, {3, 0, 0}, {5, 0, 0}, {0, 1, 0}), // back on polygon 0: a new pass
    };
    input[4].EndDirection = {0, -1, 0}; // the two ends cancel
    RegionReportLines report;
    const Stage4RegionResult r = MiddleToolStage4Regions::Build(input, {});
    ASSERT_EQ(r.Segments.size(), input.size());
    const int passes[] = {0, 0, 1, 2, 3};
    for (std::size_t i = 0; i < input.size(); ++i) {
        EXPECT_EQ(r.Segments[i].PassId, passes[i]);
        EXPECT_EQ(r.Segments[i].SourceSegment, input[i].SegmentId);
        EXPECT_EQ(r.Segments[i].Start, input[i].Start);
    }
    EXPECT_EQ(r.PassCount, 4u);
    // Cancelling end directions give +X.
    EXPECT_EQ(r.Segments[4].Direction, glm::dvec3(1, 0, 0));
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0].rfind("Middle region timing: prepare=", 0), 0u);
    EXPECT_NE(report.lines[0].find("s; segments=5; passes=4; max_offset_level=0; "
                                   "cutting_length_mm=5.99975\n"),
              std::string::npos)
        << report.lines[0];

    const Stage4RegionResult empty = MiddleToolStage4Regions::Build({}, {});
    EXPECT_TRUE(empty.Segments.empty());
    EXPECT_EQ(empty.PassCount + empty.SpatialRegionCount + empty.TurnLinkCount, 0u);
    EXPECT_EQ(empty.MachiningRegionCount, 0);
    EXPECT_NE(report.lines.back().find(
                  "s; segments=0; passes=0; max_offset_level=0; cutting_length_mm=0\n"),
              std::string::npos)
        << report.lines.back();
}

TEST(Stage4Regions, SpatialRegionsAcrossConsecutiveLayers)
{
    // Layers 3 and 5 without 4: never matched.
    const auto gap =
        build({piece(3, 0, 0, {0, 0, 3}, {1, 0, 3}), piece(5, 0, 0, {0, 0, 5}, {1, 0, 5})});
    EXPECT_EQ(gap.SpatialRegionCount, 2u);

    // One group on layer 0 within reach of two on layer 1: the nearer
    // joins; the other may still join the second group of layer 0.
    const auto pick =
        build({piece(0, 0, 0, {0, 0, 0}, {1, 0, 0}), piece(0, 1, 0, {0, 3, 0}, {1, 3, 0}),
               piece(1, 0, 0, {0, 0.9, 1}, {1, 0.9, 1}), piece(1, 1, 0, {0, 0.2, 1}, {1, 0.2, 1}),
               piece(1, 2, 0, {0, 2.5, 1}, {1, 2.5, 1})});
    EXPECT_EQ(pick.SpatialRegionCount, 3u);
    EXPECT_EQ(pick.Segments[0].SpatialRegionId, pick.Segments[3].SpatialRegionId);
    EXPECT_NE(pick.Segments[0].SpatialRegionId, pick.Segments[2].SpatialRegionId);
    EXPECT_EQ(pick.Segments[1].SpatialRegionId, pick.Segments[4].SpatialRegionId);

    // Without cross-layer linking every group is its own region and no turn
    // link is made.
    Stage4RegionSettings flat;
    flat.LinkAdjacentLayers = false;
    const auto alone = build(
        {piece(0, 0, 0, {0, 0, 0}, {1, 0, 0}), piece(1, 0, 0, {0, 0, 1}, {1, 0, 1}, towards(20))},
        flat);
    EXPECT_EQ(alone.SpatialRegionCount, 2u);
    EXPECT_EQ(alone.TurnLinkCount, 0u);
    EXPECT_EQ(alone.MachiningRegionCount, 2);
    const auto linked = build(
        {piece(0, 0, 0, {0, 0, 0}, {1, 0, 0}), piece(1, 0, 0, {0, 0, 1}, {1, 0, 1}, towards(20))});
    EXPECT_EQ(linked.SpatialRegionCount, 1u);
    EXPECT_EQ(linked.TurnLinkCount, 1u);
    EXPECT_EQ(linked.MachiningRegionCount, 1);
}

TEST(Stage4Regions, MachiningRegionsGrowFromTheLongestPass)
{
    // One spatial region over layers 0 to 3, the long pass A on layer 0 and
    // short passes turning 14 degrees a layer: B and C join A's region,
    // D (42 degrees from a mean near A's) opens the next exit branch.
    const auto r = build({piece(0, 0, 0, {0, 0, 0}, {10, 0, 0}, towards(0)),
                          piece(1, 0, 0, {0, 0, 1}, {1, 0, 1}, towards(14)),
                          piece(2, 0, 0, {0, 0, 2}, {1, 0, 2}, towards(28)),
                          piece(3, 0, 0, {0, 0, 3}, {1, 0, 3}, towards(42))});
    EXPECT_EQ(r.SpatialRegionCount, 1u);
    EXPECT_EQ(r.MachiningRegionCount, 2);
    EXPECT_EQ(r.ExitBranchCount, 2);
    const int regions[] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.Segments[i].MachiningRegionId, regions[i]);
        EXPECT_EQ(r.Segments[i].ExitBranchId, regions[i]);
    }

    // On one layer and polygon: levels 2 apart are never linked, however
    // close.
    const auto apart =
        build({piece(0, 0, 0, {0, 0, 0}, {4, 0, 0}), piece(0, 0, 2, {0, 0.1, 0}, {3, 0.1, 0})});
    EXPECT_EQ(apart.MachiningRegionCount, 2);
    // Passes of one (layer, level) never share a region even when linked;
    // levels 0 and 1 side by side do.
    const auto levels =
        build({piece(0, 0, 0, {0, 0, 0}, {4, 0, 0}), piece(0, 0, 0, {0, -0.5, 0}, {2, -0.5, 0}),
               piece(0, 0, 1, {0, 0.3, 0}, {1, 0.3, 0})});
    EXPECT_EQ(levels.MachiningRegionCount, 2);
    EXPECT_EQ(levels.Segments[0].MachiningRegionId, 0); // the longest pass first
    EXPECT_EQ(levels.Segments[2].MachiningRegionId, 0);
    EXPECT_EQ(levels.Segments[1].MachiningRegionId, 1);
    EXPECT_EQ(levels.Segments[1].ExitBranchId, 1);
    for (std::size_t i = 1; i < levels.Segments.size(); ++i)
        EXPECT_GE(levels.Segments[i].PassId, levels.Segments[i - 1].PassId);
}

TEST(Stage4Regions, NonFiniteCoordinatesLoseNoSegment)
{
    // Passes of 12 segments, some with NaN or infinite coordinates (as a
    // file may hold): every segment still comes back, in order.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<MiddleIntersectionSegment> input;
    for (int pass = 0; pass < 20; ++pass)
        for (int k = 0; k < 12; ++k) {
            const double x = (pass % 3 == 0 && k % 4 == 1) ? nan : (pass % 5 == 0 ? inf : k);
            input.push_back(piece(pass % 4, pass % 2, pass % 3, {x, 0.1 * pass, pass % 4},
                                  {k + 1.0, 0.1 * pass, pass % 4}, towards(7.0 * pass)));
        }
    const Stage4RegionResult r = build(input);
    ASSERT_EQ(r.Segments.size(), input.size());
    for (std::size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ(r.Segments[i].SourceSegment, input[i].SegmentId);
    for (const auto& s : r.Segments) {
        EXPECT_GE(s.MachiningRegionId, 0);
        EXPECT_LT(s.MachiningRegionId, r.MachiningRegionCount);
    }
}

} // namespace
