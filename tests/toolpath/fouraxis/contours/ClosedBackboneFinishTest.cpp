// The finishing stage's closed backbone contours: checks, frame, collision
// slices near each layer, the tapered split and the report.

#include "tests/support/fouraxis/ContourPlanners.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/FinishBackbonePreparation.h"
#include "toolpath/fouraxis/contours/FinishBackboneReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace finishBackboneKit = brenwick::test::fouraxis;

// Redirects the process-wide report sink for the length of one test and collects what the planner
// reports, so tests can check how often and what it wrote.
class FinishReports : public ::testing::Test
{
protected:
    FinishReports()
    {
        // Installing a sink returns the one it replaces, which is kept for the destructor. The
        // lambda captures this fixture, so it must not stay installed after the fixture is gone.
        previous_ =
            FourAxis::SetReportSink([this](FourAxis::ReportStream stream, const std::string& text) {
                EXPECT_EQ(stream, FourAxis::ReportStream::Output);
                lines.push_back(text);
            });
    }
    // Runs even when an assertion has ended the test early, so later tests do not report into a
    // destroyed object.
    ~FinishReports() override { FourAxis::SetReportSink(previous_); }
    // One entry per call of the sink. A report of many lines handed over in one call counts as
    // one.
    std::vector<std::string> lines;

private:
    FourAxis::ReportSink previous_;
};

using ClosedBackboneFinish = FinishReports;

// kind 0 flat, 1 ball, 2 tapered ball, 3 tapered flat; tip radius 0.5,
// spacing 0.5; the tapered ones widen to a shank of radius 3.
FourAxisContours::FinishPlanner backbonePlanner(int kind, bool fast = true)
{
    FourAxisContours::PlannerParameters p =
        finishBackboneKit::finishPlanner(0.5f, 0.5f, kind).Parameters();
    // For the untapered kinds the shank gets the diameter of the tip, 2 * 0.5 = 1.0, on both
    // tools, and the shank radius is set to match. Changing only one of them would leave a tool
    // that still widens.
    if (kind < 2) {
        p.cutting_tool.shankDiameter = p.collision_tool.shankDiameter = 1.0;
        p.tool_shank_radius_mm = 0.5f;
    }
    // The mode is changed in the parameters and a new planner is built from them, as the planner
    // takes its settings at construction.
    p.fast_mode = fast;
    return FourAxisContours::FinishPlanner(p);
}

// A flat end cutting (atoms by arc length, a few per millimetre) that
// collisions see as the tapered ball.
FourAxisContours::FinishPlanner taperedCollisionPlanner(bool fast)
{
    FourAxisContours::PlannerParameters p = backbonePlanner(2, fast).Parameters();
    // Only the cutting tool is exchanged. The collision tool and the shank radius remain those of
    // the tapered ball, so collision checks still take the tapered path.
    p.cutting_tool = backbonePlanner(0).Parameters().cutting_tool;
    return FourAxisContours::FinishPlanner(p);
}

// Squares of side 10 at heights 0 .. count-1: the closed contours, the safe
// ones (the material, as the finishing tool-safe contours give it) and the
// slices of the part.
struct SquareLayers
{
    // Keyed by layer index. In these squares the index equals the height, so layer 3 lies at z =
    // 3.
    LayerContourMap closed, safe, slices;
};

// All three maps get the same keys, so every closed layer has its safe layer and its slice. Tests
// then remove or add entries to break exactly one of these pairings.
SquareLayers squareLayers(int count)
{
    SquareLayers s;
    for (int k = 0; k < count; ++k) {
        s.closed[k] = {finishBackboneKit::rectangleContour(0, 0, 10, 10, float(k))};
        s.safe[k] = {finishBackboneKit::rectangleContour(0, 0, 10, 10, float(k))};
        s.slices[k] = {finishBackboneKit::rectangleContour(0, 0, 10, 10, float(k))};
    }
    return s;
}

// Turns a run into the text of its exception, or an empty string when it finishes, and drops the
// planning result. Without a frame the planner works one out from the normal.
std::string finishBackboneError(const FourAxisContours::FinishPlanner& planner,
                                const LayerContourMap& closed, const LayerContourMap& safe,
                                const LayerContourMap& slices, glm::vec3 normal,
                                const PlanningFrame* frame = nullptr)
{
    try {
        planner.ComputeClosedBackboneContours(closed, safe, slices, normal, frame);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Where a case breaks two rules at once, the expected text shows which check comes first: "no
// safe" also has a zero normal, yet the empty contours are what is reported.
TEST_F(ClosedBackboneFinish, MessagesInTheOrderOfTheChecks)
{
    const SquareLayers s = squareLayers(2);
    const PlanningFrame frame;
    struct Case
    {
        const char* name;
        int kind;
        LayerContourMap closed, safe, slices;
        glm::vec3 normal;
        const PlanningFrame* frame;
        std::string message;
    };
    // Missing inputs come first, then the normal, then contours without points, and last layers
    // that find no partner. In the last case the slice at 50 is far beyond the 3.5 mm around
    // layers 0 and 1.
    const std::vector<Case> cases{
        {"no closed",
         0,
         {},
         s.safe,
         s.slices,
         {0, 0, 1},
         nullptr,
         "Closed backbone contours are empty"},
        {"no safe",
         0,
         s.closed,
         {},
         s.slices,
         {0, 0, 0},
         nullptr,
         "Closed backbone contours are empty"},
        {"tapered without slices",
         2,
         s.closed,
         s.safe,
         {},
         {0, 0, 1},
         nullptr,
         "Closed backbone contours are empty"},
        {"zero normal",
         0,
         s.closed,
         s.safe,
         {},
         {0, 0, 0},
         nullptr,
         "sliceNormal cannot be the zero vector"},
        {"no point, with a frame",
         0,
         {{0, {{}}}},
         s.safe,
         {},
         {0, 0, 1},
         &frame,
         "Closed backbone contours contain no points"},
        {"no safe layer of the index",
         0,
         s.closed,
         {{7, s.safe.at(0)}},
         {},
         {0, 0, 1},
         nullptr,
         "Closed contours produced no valid backbone layers"},
        {"tapered, no slice near",
         2,
         s.closed,
         s.safe,
         {{50, {finishBackboneKit::rectangleContour(0, 0, 10, 10, 50)}}},
         {0, 0, 1},
         nullptr,
         "Closed contours produced no valid backbone layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fast mode is off because a tapered cutter in fast mode takes the safe contours as
        // material, and the two cases about slices would then not test slices.
        const FourAxisContours::FinishPlanner planner = backbonePlanner(c.kind, false);
        EXPECT_EQ(finishBackboneError(planner, c.closed, c.safe, c.slices, c.normal, c.frame),
                  c.message);
    }
    // A run that fails reports nothing. This has to stand before the loop below, whose successful
    // runs do report.
    EXPECT_TRUE(lines.empty());
    // Untapered cutters need no slices.
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(finishBackboneError(backbonePlanner(kind), s.closed, s.safe, {}, {0, 0, 1}), "");
    }
}

TEST_F(ClosedBackboneFinish, UntaperedLayersGiveOneClosedSegmentEach)
{
    SquareLayers s = squareLayers(5);
    // Closed contours are paired with safe ones by index, not by height: this copy lies at height
    // 0 like layer 0, but index 9 has no safe entry.
    s.closed[9] = s.closed[0]; // no safe layer 9: dropped
    const FourAxisContours::PlanningResult result =
        backbonePlanner(1).ComputeClosedBackboneContours(s.closed, s.safe, {}, {0, 0, 1}, nullptr);
    ASSERT_EQ(result.layers.size(), 5u);
    // Layers, segments and statistics are parallel lists, so position i means the same layer in
    // all three.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(result.layer_segments[i].size(), 1u);
        const FourAxisContours::MdsSegment& segment = result.layer_segments[i][0];
        EXPECT_TRUE(segment.closed_loop);
        // The segment holds as many atoms as the contour, so nothing was cut away or doubled at
        // the closing point.
        EXPECT_EQ(segment.atoms.size(), result.layers[i].contours[0].size());
        const FourAxisContours::LayerStatistics& stats = result.layer_stats[i];
        // Holds because the surviving layers are 0..4 in ascending order. With a gap in the
        // indices, position and layer number would differ.
        EXPECT_EQ(stats.layer, int(i));
        EXPECT_EQ(stats.unmachinable, 0u);
        EXPECT_EQ(stats.path_segments, 1u);
        EXPECT_EQ(stats.raw_path_segments, 1u);
        EXPECT_EQ(stats.atomic_segments, segment.atoms.size());
        // Untapered: no tree counters, no split.
        EXPECT_EQ(stats.bvh_nodes_visited + stats.bvh_exact_tests, 0u);
        // Exactly zero, not merely small: a stage that does not run must not leave a measured
        // time.
        EXPECT_EQ(stats.split_seconds, 0.0);
        EXPECT_EQ(stats.bvh_build_seconds, 0.0);
    }
    EXPECT_EQ(result.backbone.split_cpu_seconds, 0.0);
    EXPECT_EQ(result.backbone.bvh_nodes_visited, 0u);
    // The unaccounted part is the remainder of the total, so the two add up to it except for
    // rounding.
    EXPECT_NEAR(result.backbone.instrumented_seconds + result.backbone.unaccounted_seconds,
                result.total_seconds, 1e-9);
    // The slowest layer, when one took time, is one of the layers.
    if (result.backbone.slowest_layer >= 0) {
        // A negative index means that no layer was recorded as slowest, which can happen when none
        // took measurable time, so these checks are conditional.
        EXPECT_LT(result.backbone.slowest_layer, 5);
        EXPECT_GT(result.backbone.slowest_layer_collision_atoms, 0u);
    }
    // The whole run reports once, not once per layer.
    ASSERT_EQ(lines.size(), 1u);
    // Finding the text at position 0 means the report starts with it. The comparison stops before
    // the run time, which changes from run to run.
    EXPECT_EQ(lines[0].rfind("Closed-backbone MDS complete: 5 layers in ", 0), 0u);
}

TEST_F(ClosedBackboneFinish, FrameReplacesTheComputedOne)
{
    const SquareLayers s = squareLayers(2);
    PlanningFrame frame;
    frame.translation = {1, 2, 3};
    // The normal has length 2, while the axis expected below has unit length.
    const FourAxisContours::PlanningResult result =
        backbonePlanner(0).ComputeClosedBackboneContours(s.closed, s.safe, {}, {0, 0, 2}, &frame);
    EXPECT_EQ(result.planning_translation, glm::vec3(1, 2, 3));
    EXPECT_EQ(result.selected_rotation_axis, glm::vec3(0, 0, 1));
    ASSERT_FALSE(result.layers.empty());
    // The atoms are in the frame: the square moved by the translation.
    EXPECT_NEAR(result.layers[0].contours[0][0].contactPoint.z, 3.0f, 1e-5f);
}

TEST_F(ClosedBackboneFinish, TaperedCutterIsCheckedAgainstNearbySlicesAndSplit)
{
    // Fast mode off: the layers see the slices within 0.5 + 3 of them, the
    // tree counts its work, the split runs and every segment is checked by
    // neither mesh (there is none) nor fast mode.
    const SquareLayers s = squareLayers(4);
    // The layers lie at 0 to 3 and each looks 3.5 up and down, so every layer here sees all four
    // slices.
    const FourAxisContours::PlanningResult result =
        taperedCollisionPlanner(false).ComputeClosedBackboneContours(s.closed, s.safe, s.slices,
                                                                     {0, 0, 1}, nullptr);
    ASSERT_EQ(result.layers.size(), 4u);
    std::uint64_t visited = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        visited += result.layer_stats[i].bvh_nodes_visited;
        EXPECT_EQ(result.layer_stats[i].unmachinable, 0u);
        ASSERT_FALSE(result.layer_segments[i].empty());
        for (const FourAxisContours::MdsSegment& segment : result.layer_segments[i]) {
            // Splitting must not leave single atoms behind, as one atom makes no path.
            EXPECT_GE(segment.atoms.size(), 2u);
            EXPECT_FALSE(segment.mesh_verified || segment.fast_verified);
        }
    }
    // The total must be the sum over the layers, so that no layer's work is lost or counted twice.
    EXPECT_EQ(result.backbone.bvh_nodes_visited, visited);
    // Without this the sum above would also hold as 0 = 0 when the tree was never used.
    EXPECT_GT(visited, 0u);
    EXPECT_GT(result.backbone.bvh_exact_tests, 0u);
    // Checked before the second run, which adds its own report to the same list.
    ASSERT_EQ(lines.size(), 1u);

    // In fast mode the safe contours stand for the material, and every
    // piece is marked as checked in fast mode.
    const FourAxisContours::PlanningResult fast =
        taperedCollisionPlanner(true).ComputeClosedBackboneContours(s.closed, s.safe, s.slices,
                                                                    {0, 0, 1}, nullptr);
    ASSERT_EQ(fast.layers.size(), 4u);
    for (const auto& segments : fast.layer_segments)
        for (const FourAxisContours::MdsSegment& segment : segments)
            EXPECT_TRUE(segment.fast_verified);
}

// The bounds 1 - 0.5 and 1 + 0.5 are exact in float, so the next float on either side tells an
// inclusive comparison from a strict one.
TEST(ClosedBackboneFinishSlices, SlicesAtTheBoundsAreUsed)
{
    // Layer height 1, reach 0.5 each way: slices at 0.5 and 1.5 count, the
    // next floats beyond them do not.
    const std::vector<float> heights{std::nextafter(0.5f, 0.0f), 0.5f, 1.0f, 1.5f,
                                     std::nextafter(1.5f, 2.0f)};
    LayerContourMap slices;
    // Keys fall from 10 to 6 while heights rise, so taking the slices in key order would give the
    // wrong sequence. Each slice has two contours of one point, told apart by y = 0 and y = 1.
    for (std::size_t i = 0; i < heights.size(); ++i)
        slices[std::int32_t(10 - i)] = {{{float(i), 0, heights[i]}}, {{float(i), 1, heights[i]}}};
    // A slice whose contour has no point has no height to sort by, so it is left out and five
    // slices remain.
    slices[20] = {{}};
    const std::vector<FourAxisContours::detail::CollisionSlice> ordered =
        FourAxisContours::detail::OrderedCollisionSlices(slices);
    ASSERT_EQ(ordered.size(), heights.size());
    for (std::size_t i = 1; i < ordered.size(); ++i)
        EXPECT_LE(ordered[i - 1].height, ordered[i].height);
    const LayerContourMap::mapped_type near =
        FourAxisContours::detail::NearbySliceContours(ordered, 1.0f, 0.5f);
    // Three slices, at 0.5, 1.0 and 1.5, with two contours each.
    ASSERT_EQ(near.size(), 6u);
    EXPECT_EQ(near[0][0].z, 0.5f);
    EXPECT_EQ(near[1][0].y, 1.0f); // a slice's contours in their order
    // The last entry is the second contour of the highest slice within reach, so the result also
    // keeps the order by height.
    EXPECT_EQ(near[5][0].z, 1.5f);
}

TEST(ClosedBackboneFinishReport, FifteenLines)
{
    // Nearly every field gets its own value, so two fields swapped in the report would show up in
    // the text.
    FourAxisContours::PlanningResult r;
    r.layers.resize(3);
    r.total_seconds = 1.23456;
    r.backbone.collision_transform_seconds = 0.001;
    r.backbone.collision_slice_order_seconds = 0.002;
    r.backbone.closed_transform_cpu_seconds = 0.003;
    r.backbone.planning_layer_cpu_seconds = 0.004;
    r.backbone.collision_collection_cpu_seconds = 0.005;
    r.backbone.collision_layer_cpu_seconds = 0.006;
    r.backbone.layer_preparation_wall_seconds = 0.007;
    r.backbone.layer_phase_wall_seconds = 0.008;
    r.accessibility_cpu_seconds = 0.009;
    r.decomposition_cpu_seconds = 0.010;
    r.backbone.closed_decomposition_cpu_seconds = 0.011;
    r.backbone.split_cpu_seconds = 0.012;
    r.backbone.bvh_build_cpu_seconds = 0.013;
    r.backbone.bvh_nodes_visited = 14;
    r.backbone.bvh_profile_pruned = 15;
    r.backbone.bvh_exact_tests = 16;
    r.backbone.instrumented_seconds = 0.017;
    // Negative on purpose, as the remainder can fall below zero when summed times exceed the
    // total. It prints as -0.018 because the stored binary value lies slightly nearer to zero than
    // -0.0185.
    r.backbone.unaccounted_seconds = -0.0185;
    // Compared as a whole, including the final line break, so wording, order and the three
    // decimals are all fixed. The slowest layer was not set and shows its defaults, -1 and zeros.
    EXPECT_EQ(FourAxisContours::FinishBackboneReport(r),
              "Closed-backbone MDS complete: 3 layers in 1.235 s\n"
              "  collision contour transform: 0.001 s\n"
              "  ordered collision slices: 0.002 s\n"
              "  closed planning transform CPU sum: 0.003 s\n"
              "  BuildPlanningLayer CPU sum: 0.004 s\n"
              "  physical collision collection CPU sum: 0.005 s\n"
              "  BuildMaterialCollisionLayer CPU sum: 0.006 s\n"
              "  parallel layer preparation wall: 0.007 s\n"
              "  layer phase wall: 0.008 s\n"
              "  accessibility CPU sum: 0.009 s\n"
              "  decomposition CPU sum: 0.010 s (closed=0.011 s, split=0.012 s)\n"
              "  collision BVH build CPU sum: 0.013 s\n"
              "  BVH nodes visited: 14, profile-pruned: 15, exact primitive tests: 16\n"
              "  slowest layer: -1 (0.000 s, atoms=0, collision atoms=0)\n"
              "  instrumentation covered: 0.017 s, unaccounted: -0.018 s\n");
    // The result holds only three layers, so printing 7 shows that the report uses the stored
    // numbers and does not look the layer up.
    r.backbone.slowest_layer = 7;
    r.backbone.slowest_layer_seconds = 0.5;
    r.backbone.slowest_layer_atoms = 40;
    r.backbone.slowest_layer_collision_atoms = 12;
    EXPECT_NE(FourAxisContours::FinishBackboneReport(r).find(
                  "  slowest layer: 7 (0.500 s, atoms=40, collision atoms=12)\n"),
              std::string::npos);
}

} // namespace
