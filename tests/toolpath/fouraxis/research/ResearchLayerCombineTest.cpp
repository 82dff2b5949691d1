// The all-layers research plan of both planners: a mesh without layers, the
// per-layer rows, progress lines and pose order of a short cylinder, a
// failing connection failing the whole call with the lowest failing layer's
// error on any thread count, and the pose statistics rule.

#include "toolpath/fouraxis/research/LayerCombination.h"
#include "toolpath/fouraxis/research/PoseStatistics.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <stdexcept>
#include <string>

namespace {

using namespace brenwick::test::fouraxis::research;
namespace research = FourAxisResearch;
using brenwick::test::fouraxis::ReportCapture;
using brenwick::test::fouraxis::Triangles;

// A closed cylinder of radius 10 about model X, `length` long.
FourAxisContours::TriangleMesh cylinderMesh(float length, int facets)
{
    brenwick::test::ShaftShape shape;
    shape.sections = {{length, 10.0f}};
    shape.facets = facets;
    FourAxisContours::TriangleMesh mesh;
    mesh.triangles = brenwick::test::fouraxis::shaftTriangles(shape);
    // The vertices are derived from the triangles, so the triangles have to be filled in first.
    mesh.vertices = brenwick::test::fouraxis::cornerSoup(mesh.triangles);
    return mesh;
}

// Slices along model X, the cylinder's own axis, so that each layer is a round section.
FourAxisContours::PlannerParameters cylinderParameters()
{
    FourAxisContours::PlannerParameters p = researchParameters();
    p.layer_height_mm = 2.0f;
    p.requested_slice_direction = {1.0f, 0.0f, 0.0f};
    return p;
}

TEST(ResearchLayerCombine, AMeshWithoutLayersFailsBeforeAnyLayerWork)
{
    // The capture has to exist before the call, because the test reads the lines printed during
    // it.
    const ReportCapture report;
    try {
        FourAxisResearch::ConnectMdsSegments(FourAxisContours::MiddlePlanner(cylinderParameters()),
                                             FourAxisContours::TriangleMesh{});
        FAIL() << "planned";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Mesh slicing produced no valid contours");
    }
    // The opening line is printed even for an empty mesh, while the "Processing" line must not
    // appear when slicing yields nothing.
    EXPECT_EQ(report.linesStartingWith("Combining MDS segments").size(), 1u);
    EXPECT_TRUE(report.linesStartingWith("Processing").empty());
}

TEST(ResearchLayerCombine, EveryLayerGetsItsRowAndItsPosesInLayerOrder)
{
    const ReportCapture report;
    const FourAxisContours::PlanningResult r = FourAxisResearch::ConnectMdsSegments(
        FourAxisContours::MiddlePlanner(cylinderParameters()), cylinderMesh(8.0f, 32));
    ASSERT_FALSE(r.layers.empty());
    const std::size_t n = r.layers.size();
    // Layers, statistics and segments are parallel lists read with one index below, so unequal
    // sizes must stop the test here.
    ASSERT_EQ(r.layer_stats.size(), n);
    ASSERT_EQ(r.layer_segments.size(), n);
    EXPECT_EQ(r.selected_rotation_axis, glm::vec3(1.0f, 0.0f, 0.0f));
    std::size_t poses = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const FourAxisContours::LayerStatistics& s = r.layer_stats[i];
        EXPECT_EQ(s.layer, r.layers[i].layer);
        EXPECT_EQ(s.contours, r.layers[i].contours.size());
        EXPECT_EQ(s.raw_path_segments, r.layer_segments[i].size());
        // A raw segment is either kept or filtered out as too short, never lost: 5 raw with 2
        // filtered must leave 3.
        EXPECT_EQ(s.path_segments + s.filtered_short_segments, s.raw_path_segments);
        EXPECT_GT(s.atomic_segments, 0u);
        // Counts layers that kept at least one segment, not single poses. The check after the loop
        // stops the test from passing when filtering has emptied every layer.
        poses += s.path_segments > 0 ? 1 : 0;
    }
    EXPECT_GT(poses, 0u);
    // Layer after layer, whatever order they finished in.
    for (std::size_t k = 1; k < r.tool_poses.size(); ++k)
        EXPECT_LE(r.tool_poses[k - 1].layer, r.tool_poses[k].layer);
    EXPECT_EQ(report.linesStartingWith("Processing " + std::to_string(n) + " layers with ").size(),
              1u);
    // One line per layer; the trailing space in the prefix belongs to the match.
    EXPECT_EQ(report.linesStartingWith("Layer ").size(), n);
    // The match ends before the elapsed time, which differs from run to run.
    EXPECT_EQ(report
                  .linesStartingWith("MDS combination complete: " + std::to_string(n) +
                                     " layers, " + std::to_string(r.tool_poses.size()) +
                                     " tool poses in ")
                  .size(),
              1u);
}

// The finishing planner takes its own parameter type, so the layer height, slice direction and row
// checks are repeated for it. Here the plan must also contain poses.
TEST(ResearchLayerCombine, TheFinishingStagePlansTheSameWay)
{
    FourAxisContours::PlannerParameters f = finishResearchParameters();
    f.layer_height_mm = 2.0f;
    f.requested_slice_direction = {1.0f, 0.0f, 0.0f};
    const ReportCapture quiet;
    const FourAxisContours::PlanningResult r = FourAxisResearch::ConnectMdsSegments(
        FourAxisContours::FinishPlanner(f), cylinderMesh(8.0f, 32));
    ASSERT_FALSE(r.layers.empty());
    ASSERT_EQ(r.layer_stats.size(), r.layers.size());
    ASSERT_FALSE(r.tool_poses.empty());
    for (std::size_t i = 0; i < r.layers.size(); ++i)
        EXPECT_EQ(r.layer_stats[i].layer, r.layers[i].layer);
    EXPECT_EQ(quiet.linesStartingWith("Layer ").size(), r.layers.size());
}

// Strategy 5 lies outside the served values 0 to 2, so connecting fails although slicing succeeds.
// Both planners must pass the error on to the caller instead of returning a partial plan.
TEST(ResearchLayerCombine, AFailingLayerFailsTheCall)
{
    FourAxisContours::PlannerParameters p = cylinderParameters();
    p.connection_strategy = 5;
    FourAxisContours::PlannerParameters f = finishResearchParameters();
    f.layer_height_mm = 2.0f;
    f.requested_slice_direction = {1.0f, 0.0f, 0.0f};
    f.connection_strategy = 5;
    const FourAxisContours::TriangleMesh mesh = cylinderMesh(6.0f, 24);
    EXPECT_THROW(
        {
            try {
                FourAxisResearch::ConnectMdsSegments(FourAxisContours::MiddlePlanner(p), mesh);
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "Unknown layer connection strategy");
                // Thrown again so that EXPECT_THROW still sees the exception after its text has
                // been compared.
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(FourAxisResearch::ConnectMdsSegments(FourAxisContours::FinishPlanner(f), mesh),
                 std::runtime_error);
}

TEST(ResearchLayerCombine, TheLowestFailingLayerNamesTheError)
{
    // Two cylinders 30 mm apart along model X: where a layer holds both
    // contours the tour cannot join them. Whichever layer fails first in
    // time, the call reports the lowest failing slice.
    FourAxisContours::TriangleMesh mesh;
    // Axes at Y -25 and 25 with radius 10 leave the space from -15 to 15 empty, far wider than the
    // 5 mm retract distance.
    for (const float y : {-25.0f, 25.0f}) {
        brenwick::test::ShaftShape shape;
        shape.sections = {{8.0f, 10.0f}};
        shape.facets = 32;
        shape.axis = glm::vec3(0.0f, y, 0.0f);
        const Triangles t = brenwick::test::fouraxis::shaftTriangles(shape);
        mesh.triangles.insert(mesh.triangles.end(), t.begin(), t.end());
    }
    // Built once, after both cylinders are in the triangle list, so that the vertices cover both.
    mesh.vertices = brenwick::test::fouraxis::cornerSoup(mesh.triangles);
    const ReportCapture quiet;
    // omp_set_num_threads outlasts this test, so the old limit is kept and put back after the
    // loop.
    const int before = omp_get_max_threads();
    for (const int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        try {
            FourAxisResearch::ConnectMdsSegments(
                FourAxisContours::MiddlePlanner(cylinderParameters()), mesh);
            // Unlike FAIL, ADD_FAILURE does not return, so the remaining thread counts still run
            // and the thread limit is restored.
            ADD_FAILURE() << "planned";
        } catch (const std::runtime_error& e) {
            // The same text is required for 1, 2 and 4 threads, so the reported layer cannot
            // depend on which thread finishes first.
            EXPECT_EQ(std::string(e.what()),
                      "Unable to solve the Figure 9 endpoint TSP in layer 0");
        }
    }
    omp_set_num_threads(before);
    EXPECT_TRUE(quiet.linesStartingWith("MDS combination complete").empty());
}

// Feeds short hand-made pose lists to AccumulatePoseStatistics and compares the counts, the path
// length in mm and the rotary travel in radians.
TEST(ResearchLayerCombine, PoseStatistics)
{
    using research::kCut;
    using research::kRetract;
    using research::kTransfer;
    struct Case
    {
        const char* what;
        std::vector<FourAxisContours::MdsPose> poses;
        std::uint64_t transfers, retracts, sideSwitches;
        float length, travel;
    };
    // In the first case two transfers in a row count as one, and the legs 3, 4 and 1 add up to 8
    // because the leg into the final cut belongs to the move. The angle steps 1, 1 and 1.14 add up
    // to pi, and the cuts at 0 and pi face opposite ways, which makes one side switch. In the
    // second case the two retracts count once and the transfer once, over four legs of 1 mm. A leg
    // from cut to cut adds neither length nor travel, even over 5 mm and 1 radian.
    const Case cases[] = {
        {"cut, transfer, transfer, cut from the other side",
         {poseAt({0, 0, 0}, 0.0f, kCut), poseAt({0, 3, 0}, 1.0f, kTransfer),
          poseAt({4, 3, 0}, 2.0f, kTransfer), poseAt({4, 3, 1}, 3.1415927f, kCut)},
         1,
         0,
         1,
         3.0f + 4.0f + 1.0f,
         3.1415927f},
        {"a run of retracts counts once",
         {poseAt({0, 0, 0}, 0.0f, kCut), poseAt({1, 0, 0}, 0.0f, kRetract),
          poseAt({2, 0, 0}, 0.0f, kRetract), poseAt({3, 0, 0}, 0.0f, kTransfer),
          poseAt({4, 0, 0}, 0.0f, kCut)},
         1,
         1,
         0,
         4.0f,
         0.0f},
        {"two cuts add nothing",
         {poseAt({0, 0, 0}, 0.0f), poseAt({5, 0, 0}, 1.0f)},
         0,
         0,
         0,
         0.0f,
         0.0f},
        {"one pose adds nothing", {poseAt({0, 0, 0}, 0.0f, kTransfer)}, 0, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FourAxisContours::LayerStatistics s;
        // Starting from 10 tells adding from overwriting: the first case must end at 11, not 1.
        s.transfers = 10; // it adds
        // Takes a range of iterators, so the statistics can cover part of a longer pose list.
        research::AccumulatePoseStatistics(c.poses.cbegin(), c.poses.cend(), s);
        EXPECT_EQ(s.transfers, 10 + c.transfers);
        EXPECT_EQ(s.retracts, c.retracts);
        EXPECT_EQ(s.side_switches, c.sideSwitches);
        EXPECT_FLOAT_EQ(s.transfer_length_mm, c.length);
        EXPECT_FLOAT_EQ(s.rotary_travel_rad, c.travel);
    }
}

} // namespace
