// The research road over a stepped shaft: both planners' whole-mesh plans
// with each connection strategy, and the single-height plan at the middle
// step, judged as one program: slices in order, no half-turn jumps in A,
// every cutting pose clear of its slice's contour by brute force, lifted
// transfers between slices, and the same files on one thread and on four.

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/ContourResearchFiles.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"
#include "toolpath/fouraxis/research/SingleHeightPlan.h"
#include "toolpath/fouraxis/research/WholeMeshPlan.h"

#include "tests/support/TextFiles.h"
#include "tests/support/fouraxis/ContourPlanners.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"

#include <QTemporaryDir>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

namespace research = FourAxisResearch;
using brenwick::test::readWholeFile;

// The clearance checkProgram demands. It has to agree with the tip radius of the ball that
// ballAlongXParameters sets up, since nothing here passes it to a planner.
constexpr float kTipRadius = 1.0f;

FourAxisContours::TriangleMesh steppedShaft()
{
    FourAxisContours::TriangleMesh mesh;
    mesh.triangles =
        brenwick::test::fouraxis::shaftTriangles(brenwick::test::fouraxis::steppedShaftShape(32));
    // The vertex list is derived from the triangles, so the two parts of the mesh cannot disagree.
    mesh.vertices = brenwick::test::fouraxis::cornerSoup(mesh.triangles);
    return mesh;
}

// The layer height is a parameter because the single-height test slices at 6 mm, while the
// whole-mesh plans use 8 mm.
FourAxisContours::PlannerParameters middleRoadParameters(std::int32_t strategy,
                                                         float layerHeight = 8.0f)
{
    FourAxisContours::PlannerParameters p =
        brenwick::test::fouraxis::ballAlongXParameters(layerHeight);
    p.connection_strategy = strategy;
    p.retract_distance_mm = 10.0f;
    return p;
}

// Copies tool, spacing and slice direction from the middle stage, so both stages plan the same
// part with the same setup and checkProgram can hold them to the same rules.
FourAxisContours::PlannerParameters finishRoadParameters(std::int32_t strategy)
{
    const FourAxisContours::PlannerParameters m = middleRoadParameters(strategy);
    FourAxisContours::PlannerParameters p;
    p.cutting_tool = m.cutting_tool;
    p.collision_tool = m.cutting_tool;
    p.layer_height_mm = m.layer_height_mm;
    p.atomic_spacing_mm = m.atomic_spacing_mm;
    p.tool_tip_radius_mm = m.tool_tip_radius_mm;
    p.tool_shank_radius_mm = m.tool_shank_radius_mm;
    p.tool_length_mm = m.tool_length_mm;
    p.reach_length_mm = m.reach_length_mm;
    p.retract_distance_mm = m.retract_distance_mm;
    p.requested_slice_direction = m.requested_slice_direction;
    // With the search for an orientation switched off, the slice direction copied above is the one
    // that counts.
    p.optimize_orientation = false;
    p.connection_strategy = strategy;
    return p;
}

// The program without its timing and worker-count lines.
std::string maskedProgram(const std::string& text)
{
    // Planning time changes from run to run, and the worker count differs by design between one
    // thread and four. The remaining lines take part in the comparison, in their order.
    std::string out;
    for (const std::string& line : brenwick::test::textLines(text))
        if (line.rfind("; Planning time", 0) != 0 && line.rfind("; OpenMP workers", 0) != 0)
            out += line + '\n';
    return out;
}

float distanceToPiece(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 ab = b - a;
    const float squared = glm::dot(ab, ab);
    // The projection is held to the piece's ends: for a piece from x = 0 to 4 and a point at x = 6
    // on the same line, 24/16 = 1.5 becomes 1 and the distance is 2. A piece of zero length skips
    // the division and is measured from its first end.
    const float t = squared > 0.0f ? std::clamp(glm::dot(p - a, ab) / squared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// The program-wide rules every plan of the road keeps.
template <typename Result> void checkProgram(const Result& r, std::int32_t strategy)
{
    ASSERT_FALSE(r.tool_poses.empty());
    // Poses refer to a slice by its number, which need not be its place in the list. The pointers
    // lead into r.layers and last as long as r does.
    std::map<std::int32_t, const FourAxisContours::LayerAtoms*> layers;
    for (const FourAxisContours::LayerAtoms& layer : r.layers)
        layers[layer.layer] = &layer;
    const std::vector<FourAxisContours::MdsPose>& poses = r.tool_poses;
    for (std::size_t k = 0; k < poses.size(); ++k) {
        const FourAxisContours::MdsPose& pose = poses[k];
        if (k > 0) {
            EXPECT_LE(poses[k - 1].layer, pose.layer) << k;
            // The unwrapped angle is the one to compare: from 355 to 5 degrees the wrapped values
            // differ by 350 although the axis turns only 10. A step of exactly half a turn is
            // still accepted.
            EXPECT_LE(std::fabs(pose.unwrappedAngle - poses[k - 1].unwrappedAngle), 3.1415927f)
                << k;
        }
        if (pose.motion != research::kCut || pose.flag)
            continue;
        const auto found = layers.find(pose.layer);
        ASSERT_NE(found, layers.end()) << k;
        // Brute force over the pieces of the pose's own slice, each running from an atom's start
        // point to its end point, independent of any obstacle search the planners use.
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& contour : found->second->contours)
            for (const FourAxisContours::ContourAtom& atom : contour)
                nearest = std::min(nearest,
                                   distanceToPiece(pose.toolPoint, atom.startPoint, atom.endPoint));
        // Only a lower bound, so a pose may stand further out than the tip radius but not come
        // closer than 0.99 mm.
        EXPECT_GE(nearest, kTipRadius - 0.01f) << "pose " << k << " layer " << pose.layer;
    }
    // Between two slices the tool lifts out and comes down by a transfer.
    for (std::size_t k = 1; k < poses.size(); ++k) {
        if (poses[k].layer == poses[k - 1].layer)
            continue;
        // Walks back from the first pose of the new slice to just after the last cut, which may
        // lie in the previous slice. With a cut at 4, a retract at 5, transfers at 6 and 7, a cut
        // at 8 and the slice changing at 6, lift becomes 5 and arrival 8.
        std::size_t lift = k;
        while (lift > 0 && poses[lift - 1].motion != research::kCut)
            --lift;
        std::size_t arrival = k;
        while (arrival < poses.size() && poses[arrival].motion != research::kCut)
            ++arrival;
        // A slice that is entered must also be cut: the program may not end while still on its way
        // there.
        ASSERT_LT(arrival, poses.size()) << k;
        // When the poses on both sides of the change are cuts, lift and arrival both stay at k,
        // and this catches the missing lift.
        ASSERT_LT(lift, arrival) << "no transfer into layer " << poses[k].layer;
        EXPECT_EQ(poses[lift].motion, research::kRetract) << "into layer " << poses[k].layer;
        // The connector's chains begin with a transfer pose of their own; the
        // tour's chain begins on its first cut, reached by the approach.
        if (strategy != 0) {
            EXPECT_EQ(poses[arrival - 1].motion, research::kTransfer)
                << "into layer " << poses[k].layer;
        } else {
            EXPECT_NE(poses[arrival - 1].motion, research::kCut);
        }
    }
}

class ResearchShaftRoad : public ::testing::Test
{
protected:
    std::string path(const std::string& name) const
    {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }
    // Runs make at once, while the given thread count is in force, and then restores the old one.
    // The callers' lambdas capture by reference, which works because they are never kept beyond
    // the call.
    template <typename Make> auto onThreads(int threads, Make make) const
    {
        const int before = omp_get_max_threads();
        omp_set_num_threads(threads);
        auto result = make();
        omp_set_num_threads(before);
        return result;
    }
    QTemporaryDir folder_;
    FourAxisContours::TriangleMesh mesh_ = steppedShaft();
};

TEST_F(ResearchShaftRoad, WholeMeshPlansOfBothStagesWithEveryStrategy)
{
    ASSERT_TRUE(folder_.isValid());
    const brenwick::test::fouraxis::ReportCapture report;
    for (const std::int32_t strategy : {0, 1, 2}) {
        SCOPED_TRACE("strategy " + std::to_string(strategy));
        // One planner object serves both runs, so the thread count is the only thing that differs
        // between them.
        const FourAxisContours::MiddlePlanner middle(middleRoadParameters(strategy));
        const FourAxisContours::PlanningResult one =
            onThreads(1, [&] { return FourAxisResearch::Plan(middle, mesh_); });
        const FourAxisContours::PlanningResult four =
            onThreads(4, [&] { return FourAxisResearch::Plan(middle, mesh_); });
        // Only the plan on four threads is judged by the rules; the plan on one thread is tied to
        // it by the comparison of the pose tables below.
        checkProgram(four, strategy);
        FourAxisResearch::WriteCsv(one, path("one.csv"));
        FourAxisResearch::WriteCsv(four, path("four.csv"));
        FourAxisResearch::WriteGCode(one, middle.Parameters(), path("one.nc"));
        FourAxisResearch::WriteGCode(four, middle.Parameters(), path("four.nc"));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole files into the
        // test log.
        EXPECT_TRUE(readWholeFile(path("one.csv")) == readWholeFile(path("four.csv")));
        EXPECT_TRUE(maskedProgram(readWholeFile(path("one.nc"))) ==
                    maskedProgram(readWholeFile(path("four.nc"))));

        const FourAxisContours::FinishPlanner finish(finishRoadParameters(strategy));
        const FourAxisContours::PlanningResult f1 =
            onThreads(1, [&] { return FourAxisResearch::Plan(finish, mesh_); });
        const FourAxisContours::PlanningResult f4 =
            onThreads(4, [&] { return FourAxisResearch::Plan(finish, mesh_); });
        checkProgram(f4, strategy);
        FourAxisResearch::WriteCsv(f1, path("f1.csv"));
        FourAxisResearch::WriteCsv(f4, path("f4.csv"));
        EXPECT_TRUE(readWholeFile(path("f1.csv")) == readWholeFile(path("f4.csv")));
    }
    // The capture spans all the strategies and both stages, so one matching line from any of these
    // plans is enough.
    EXPECT_FALSE(report.linesStartingWith("Layer ").empty());
}

TEST_F(ResearchShaftRoad, TheMiddleStepAtItsHeight)
{
    const brenwick::test::fouraxis::ReportCapture report;
    for (const std::int32_t strategy : {0, 1, 2}) {
        SCOPED_TRACE("strategy " + std::to_string(strategy));
        const FourAxisContours::PlanningResult r = FourAxisResearch::ConnectMdsSegmentsAtHeight(
            FourAxisContours::MiddlePlanner(middleRoadParameters(strategy, 6.0f)), mesh_, 30.0f,
            true);
        // The plan must hold the requested slice alone, although its neighbours go into working it
        // out.
        ASSERT_EQ(r.layers.size(), 1u);
        checkProgram(r, strategy);
        // The middle step's radius is 15: its tool points lie a tip radius
        // further out (layers 6 mm apart keep the neighbours the layer is
        // united with inside the step).
        for (const FourAxisContours::MdsPose& pose : r.tool_poses)
            if (pose.motion == research::kCut && !pose.flag) {
                // 15 + 1 = 16 mm from the axis. The 0.2 mm leaves room for the flat facets: a
                // chord over 1/32 of a turn at radius 15 sags 0.072 mm.
                EXPECT_NEAR(std::hypot(pose.toolPoint.x, pose.toolPoint.y), 16.0f, 0.2f);
            }
    }
    // The capture is created outside the loop and gathers the lines of all three plans, so three
    // lines mean one for each strategy.
    EXPECT_EQ(report.linesStartingWith("Single-layer MDS combination complete: slice ").size(), 3u);
}

} // namespace
