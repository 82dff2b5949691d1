// The reachable contours of every layer of a safe contour map, both stages.

#include "tests/support/fouraxis/ContourPlanners.h"
#include "toolpath/fouraxis/FourAxisReport.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace reachableKit = brenwick::test::fouraxis;

// Captures the engine's report lines for one test.
class ReportCapture
{
public:
    ReportCapture()
    {
        // The lambda points at this object, so the previous sink must return before the object
        // goes. Unlike the fixture of the contraction tests, this one ignores the other stream
        // instead of failing on it.
        previous_ =
            FourAxis::SetReportSink([this](FourAxis::ReportStream stream, const std::string& text) {
                if (stream == FourAxis::ReportStream::Output)
                    lines.push_back(text);
            });
    }
    ~ReportCapture() { FourAxis::SetReportSink(previous_); }
    std::vector<std::string> lines;

private:
    FourAxis::ReportSink previous_;
};

bool startsWith(const std::string& text, const std::string& prefix)
{
    // compare clamps the length to the text, so a text shorter than the prefix gives false instead
    // of an error.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Squares of side 10 in layers stacked along z, 0.5 apart, off the axis.
LayerContourMap stackedSquares(int count)
{
    LayerContourMap map;
    // The centre is at x = 25, y = 0 and the lowest layer at z = 3, which is where the expected
    // planning translation (-25, 0, -3) comes from.
    for (int k = 0; k < count; ++k)
        map[k] = {reachableKit::rectangleContour(20, -5, 30, 5, 0.5f * float(k) + 3.0f)};
    return map;
}

// Returns an empty string when nothing is thrown, so comparing with a message also fails if the
// call unexpectedly succeeds.
template <typename Call> std::string errorOf(Call call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

TEST(ReachableContours, MessagesInTheOrderOfTheChecks)
{
    ReportCapture capture;
    const FourAxisContours::MiddlePlanner planner =
        reachableKit::middlePlanner(1.0f, 0.5f, 0.5f, 10.0f);
    // The input breaks two rules at once, an empty map and a zero normal. The message shows that
    // the map is checked first.
    EXPECT_EQ(errorOf([&] {
                  planner.ComputeReachableContours({}, {0, 0, 0});
              }),
              "Safe outer contours are empty");
    EXPECT_THROW(planner.ComputeReachableContours(stackedSquares(1), {0, 0, 0}),
                 std::invalid_argument);
    EXPECT_EQ(errorOf([&] {
                  planner.ComputeReachableContours(stackedSquares(1), {0, 0, 0});
              }),
              "sliceNormal cannot be the zero vector");
    // The layer exists and has two contours, but both are empty, so this gets past the empty-map
    // check and fails on the missing points.
    EXPECT_EQ(errorOf([&] {
                  planner.ComputeReachableContours({{0, {{}, {}}}}, {0, 0, 1});
              }),
              "Safe outer contours contain no points");
    // Two-point outlines do have points, so they pass the earlier checks and fail only once no
    // layer is left to plan.
    const LayerContourMap lines{{0, {{{0, 0, 0}, {1, 0, 0}}}}, {1, {{{0, 0, 1}, {2, 0, 1}}}}};
    EXPECT_EQ(errorOf([&] {
                  planner.ComputeReachableContours(lines, {0, 0, 1});
              }),
              "Safe outer contours produced no valid MDS layers");
    // Rejected input must not leave a progress line behind.
    EXPECT_TRUE(capture.lines.empty());
}

TEST(ReachableContours, FrameProgressAndStatistics)
{
    ReportCapture capture;
    LayerContourMap map = stackedSquares(120);
    // This layer is dropped without an error. It must not appear in the 120 results, in the
    // progress total or in the translation.
    map[500] = {{{20, 0, 3}, {21, 0, 3}}}; // gives no atoms: dropped
    const FourAxisContours::MiddlePlanner planner =
        reachableKit::middlePlanner(1.0f, 0.5f, 0.5f, 10.0f);
    const FourAxisContours::PlanningResult result =
        planner.ComputeReachableContours(map, {0, 0, 2});

    EXPECT_EQ(result.rotation, glm::mat3(1.0f));
    // The normal was given with length 2, and the reported axis is its unit vector.
    EXPECT_EQ(result.selected_rotation_axis, glm::vec3(0, 0, 1));
    EXPECT_EQ(result.planning_translation, glm::vec3(-25.0f, 0.0f, -3.0f));
    ASSERT_EQ(result.layers.size(), 120u);
    ASSERT_EQ(result.layer_stats.size(), 120u);
    ASSERT_EQ(result.layer_segments.size(), 120u);
    EXPECT_EQ(result.openmp_workers, omp_get_max_threads());
    EXPECT_TRUE(result.tool_poses.empty());
    EXPECT_EQ(result.extraction_seconds, 0.0);
    for (std::size_t i = 0; i < 120; ++i) {
        const FourAxisContours::LayerStatistics& stats = result.layer_stats[i];
        // The map keys run from 0 without a gap, so position and slice index agree here.
        EXPECT_EQ(stats.layer, std::int32_t(i));
        EXPECT_EQ(stats.contours, 1u);
        EXPECT_EQ(stats.atomic_segments, 44u);
        EXPECT_EQ(stats.unmachinable, 0u); // a convex square is reachable all round
        EXPECT_EQ(stats.path_segments, result.layer_segments[i].size());
        EXPECT_GE(stats.raw_path_segments, stats.path_segments);
        // The translation moves the lowest layer from z = 3 to 0, which leaves 0.5 * i.
        EXPECT_NEAR(result.layers[i].height, 0.5f * float(i), 1e-5f);
        // Both parts are timed within the layer's total. The small allowance covers rounding in
        // the sum.
        EXPECT_LE(stats.accessibility_seconds + stats.decomposition_seconds,
                  stats.layer_seconds + 1e-9);
    }
    // Centred: the square spans x -5..5 in the planning frame.
    EXPECT_NEAR(result.layers[0].contours[0][0].contactPoint.x, 5.0f, 0.6f);

    // One opening line, progress at layers 50, 100 and 120, and one closing line.
    ASSERT_EQ(capture.lines.size(), 5u);
    EXPECT_EQ(capture.lines[0], "Processing 120 safe-contour layers with " +
                                    std::to_string(omp_get_max_threads()) + " OpenMP workers...\n");
    std::vector<std::string> progress(capture.lines.begin() + 1, capture.lines.end() - 1);
    // Workers may finish in any order, so the progress lines are sorted before comparison. The
    // order is that of text, which puts "100" and "120" ahead of "50".
    std::sort(progress.begin(), progress.end());
    EXPECT_TRUE(startsWith(progress[0], "Safe layer 100/120 (slice 99) reachable in "));
    EXPECT_TRUE(startsWith(progress[1], "Safe layer 120/120 (slice 119) reachable in "));
    EXPECT_TRUE(startsWith(progress[2], "Safe layer 50/120 (slice 49) reachable in "));
    EXPECT_TRUE(startsWith(capture.lines.back(), "Safe-contour MDS complete: 120 layers in "));
    EXPECT_NE(capture.lines.back().find(" s (build "), std::string::npos);
    EXPECT_NE(capture.lines.back().find(" s, decomposition CPU "), std::string::npos);
}

TEST(ReachableContours, SameResultAtOneAndFourThreads)
{
    ReportCapture capture;
    // A notched outline: some atoms see only part of the circle.
    LayerContourMap map;
    // The slot is 1 wide, from x = 4.5 to 5.5, and 7 deep, from y = 10 down to 3.
    for (int k = 0; k < 12; ++k)
        map[k] = {{{0, 0, float(k)},
                   {10, 0, float(k)},
                   {10, 10, float(k)},
                   {5.5f, 10, float(k)},
                   {5.5f, 3, float(k)},
                   {4.5f, 3, float(k)},
                   {4.5f, 10, float(k)},
                   {0, 10, float(k)}}};
    FourAxisContours::PlannerParameters p = reachableKit::middleParameters(0.5f, 0.4f, 0.8f, 15.0f);
    // A minimum length makes the filter for short segments take part in the comparison between
    // thread counts.
    p.min_mds_segment_length_mm = 3.0f;
    const FourAxisContours::MiddlePlanner planner(p);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const FourAxisContours::PlanningResult one = planner.ComputeReachableContours(map, {0, 0, 1});
    omp_set_num_threads(4);
    const FourAxisContours::PlanningResult four = planner.ComputeReachableContours(map, {0, 0, 1});
    omp_set_num_threads(threads);

    // Sizes are asserted, not just expected, because the loops below index both results with the
    // same counters.
    ASSERT_EQ(one.layers.size(), four.layers.size());
    std::uint64_t unmachinable = 0, dropped = 0, raw = 0;
    for (std::size_t i = 0; i < one.layers.size(); ++i) {
        ASSERT_EQ(one.layer_segments[i].size(), four.layer_segments[i].size());
        for (std::size_t s = 0; s < one.layer_segments[i].size(); ++s) {
            // Atoms and directions are compared exactly: the thread count may change timings but
            // not the plan.
            EXPECT_EQ(one.layer_segments[i][s].atoms, four.layer_segments[i][s].atoms);
            for (std::size_t a = 0; a < one.layer_segments[i][s].arcs.size(); ++a)
                EXPECT_EQ(one.layer_segments[i][s].arcs[a].directions,
                          four.layer_segments[i][s].arcs[a].directions);
        }
        EXPECT_EQ(one.layer_stats[i].unmachinable, four.layer_stats[i].unmachinable);
        EXPECT_EQ(one.layer_stats[i].filtered_short_segments,
                  four.layer_stats[i].filtered_short_segments);
        unmachinable += one.layer_stats[i].unmachinable;
        dropped += one.layer_stats[i].filtered_short_segments;
        raw += one.layer_stats[i].raw_path_segments;
    }
    // The narrow notch's floor is out of reach.
    EXPECT_GT(unmachinable, 0u);
    EXPECT_GE(raw, one.layers.size());
}

TEST(ReachableContours, FinishingTwinTakesTheGivenFrame)
{
    ReportCapture capture;
    const FourAxisContours::FinishPlanner planner =
        reachableKit::finishPlanner(1.0f, 0.5f, 0, 10.0f);
    const LayerContourMap map = stackedSquares(3);
    const FourAxisContours::PlanningResult computed =
        planner.ComputeReachableContours(map, {0, 0, 1}, nullptr);
    // With no frame given, the planner derives the same centring translation as the middle stage
    // does.
    EXPECT_EQ(computed.planning_translation, glm::vec3(-25.0f, 0.0f, -3.0f));
    ASSERT_EQ(computed.layers.size(), 3u);
    // -1 means that no layer was recorded as slowest.
    EXPECT_EQ(computed.backbone.slowest_layer, -1);
    EXPECT_EQ(computed.layer_stats[2].atomic_segments, 44u);
    EXPECT_EQ(computed.layer_stats[2].split_seconds, 0.0);
    EXPECT_TRUE(startsWith(capture.lines.back(), "Safe-contour MDS complete: 3 layers in "));
    // The closing line of this stage has no build time, unlike that of the middle stage.
    EXPECT_EQ(capture.lines.back().find("build"), std::string::npos);

    // Only the translation is set, and the rotation keeps its default. The given frame is used as
    // it stands, without centring, so the lowest layer ends at 3 + 3 = 6 instead of 0.
    PlanningFrame frame;
    frame.translation = glm::vec3(1.0f, 2.0f, 3.0f);
    const FourAxisContours::PlanningResult given =
        planner.ComputeReachableContours(map, {0, 0, 1}, &frame);
    EXPECT_EQ(given.planning_translation, frame.translation);
    EXPECT_EQ(given.rotation, frame.rotation);
    EXPECT_NEAR(given.layers[0].height, 6.0f, 1e-5f);
    // A given frame does not bypass the check for an empty map.
    EXPECT_EQ(errorOf([&] {
                  planner.ComputeReachableContours({}, {0, 0, 1}, &frame);
              }),
              "Safe outer contours are empty");
}

} // namespace
