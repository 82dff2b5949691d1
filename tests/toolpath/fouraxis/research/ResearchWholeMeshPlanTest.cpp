// The whole-mesh research plan of both planners: a mesh without layers,
// segments split at unsafe sweeps, slice chains joined in order (empty
// slices passed over, a chain cut backwards when only its end is reached),
// a short cylinder planned end to end, and the lowest failing slice's error
// on any thread count.

#include "toolpath/fouraxis/research/ResearchMotion.h"
#include "toolpath/fouraxis/research/WholeMeshPlan.h"

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using namespace brenwick::test::fouraxis::research;
namespace research = FourAxisResearch;
using brenwick::test::fouraxis::ReportCapture;
using brenwick::test::fouraxis::Triangles;
using Poses = std::vector<FourAxisContours::MdsPose>;

// The slicer input is built twice over from one shape: the triangles first, then the vertices
// derived from them by cornerSoup. Code that alters the triangles must derive the vertices again,
// as the two-shaft test below does.
FourAxisContours::TriangleMesh shaftMesh(float length, int facets, glm::vec3 axis = {})
{
    brenwick::test::ShaftShape shape;
    shape.sections = {{length, 10.0f}};
    shape.facets = facets;
    shape.axis = axis;
    FourAxisContours::TriangleMesh mesh;
    mesh.triangles = brenwick::test::fouraxis::shaftTriangles(shape);
    mesh.vertices = brenwick::test::fouraxis::cornerSoup(mesh.triangles);
    return mesh;
}

// A layer height of 2 mm and a slice direction of +x replace the shared research defaults. The
// strategy stays an argument because the cylinder test runs the same setup under two of them.
FourAxisContours::PlannerParameters shaftParameters(std::int32_t strategy = 0)
{
    FourAxisContours::PlannerParameters p = researchParameters();
    p.layer_height_mm = 2.0f;
    p.requested_slice_direction = {1.0f, 0.0f, 0.0f};
    p.connection_strategy = strategy;
    return p;
}

// Atoms 6 mm apart along y at height z whose tools point +x, their chords
// 1.2 mm behind the tool points.
std::vector<FourAxisContours::ContourAtom> lineAtoms(int count, float z, float y0 = 0.0f)
{
    std::vector<FourAxisContours::ContourAtom> atoms;
    for (int k = 0; k < count; ++k) {
        // Five atoms from y0 0 stand at y 0, 6, 12, 18 and 24, so a wall at y 9 falls midway
        // between atoms 1 and 2. The tests below pick their wall positions from this spacing.
        const float y = y0 + 6.0f * float(k);
        atoms.push_back(atomAt({-1.2f, y, z}, 0.0f));
        atoms.back().toolPoint = {0.0f, y, z};
        atoms.back().arcs = {arcOf({0})};
    }
    return atoms;
}

TEST(ResearchWholeMeshPlan, AMeshWithoutLayersPrintsOnlyTheSlicingLine)
{
    const ReportCapture report;
    try {
        FourAxisResearch::Plan(FourAxisContours::MiddlePlanner(shaftParameters()),
                               FourAxisContours::TriangleMesh{});
        FAIL() << "planned";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Mesh slicing produced no valid contours");
    }
    // Fatal on a mismatch, because the next line reads element 0.
    ASSERT_EQ(report.lines().size(), 1u);
    EXPECT_EQ(report.lines()[0].second, "Slicing mesh...\n");
}

TEST(ResearchWholeMeshPlan, SegmentsSplitWhereTheirSweepsAreUnsafe)
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 7;
    layer.contours = {lineAtoms(5, 0.0f)};
    const FourAxisContours::MiddlePlanner planner(shaftParameters());
    FourAxisContours::MdsSegment segment;
    // The segment carries the same number as the layer it indexes into; its atoms are positions in
    // that layer, and arcs runs parallel to atoms with one entry each.
    segment.layer = 7;
    segment.atoms = {0, 1, 2, 3, 4};
    segment.arcs.assign(5, arcOf({0}));

    // Clear: one piece, the segment itself.
    std::vector<FourAxisContours::MdsSegment> pieces =
        research::SplitUnsafeSweeps(layer, {segment}, planner);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].atoms, segment.atoms);

    // Small walls half-way between atoms 1 and 2 and between 3 and 4.
    for (const float y : {9.0f, 21.0f})
        layer.contours.push_back({atomAt({2.0f, y, 0.0f}, 0.0f, 0.2f)});
    // One atom has no neighbour to sweep to, so this segment must come through whole even with the
    // walls in place.
    FourAxisContours::MdsSegment single = segment;
    single.atoms = {2};
    single.arcs = {arcOf({0})};
    pieces = research::SplitUnsafeSweeps(layer, {segment, single}, planner);
    // The five-atom segment breaks at 1-2 and at 3-4 into {0, 1}, {2, 3} and {4}; the single
    // segment follows as the fourth piece. Pieces keep the order of their input segments, and a
    // lone atom left over at the end is kept, not dropped.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].atoms, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(pieces[1].atoms, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(pieces[2].atoms, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(pieces[3].atoms, (std::vector<std::int32_t>{2}));
    for (const FourAxisContours::MdsSegment& piece : pieces)
        EXPECT_EQ(piece.arcs.size(), piece.atoms.size());
}

// Slices 3, 4 and 5: slice 3 a short line at z 0, slice 5 one at z 4 with
// walls through the tools at the given y.
struct ThreeSlices
{
    // Index and slice number differ by 3: element 0 is slice 3. Error texts use the slice number,
    // so mixing the two up shows in the test of the walled slice.
    std::vector<FourAxisContours::LayerAtoms> layers;
    // The finished chains of slices 3 and 5, with one pose for each atom of the line.
    Poses low, high;

    explicit ThreeSlices(std::vector<float> wallsAt)
    {
        layers.resize(3);
        for (int i = 0; i < 3; ++i)
            layers[std::size_t(i)].layer = 3 + i;
        layers[0].contours = {lineAtoms(2, 0.0f)};
        // These atoms stand at y 10 and y 16. A wall at 10 therefore blocks the start of the
        // chain, and one at 16 blocks its end.
        layers[2].contours = {lineAtoms(2, 4.0f, 10.0f)};
        // Walls are appended after the line, which keeps the line at contour 0, where the pose
        // loop below reads it.
        for (const float y : wallsAt)
            layers[2].contours.push_back({atomAt({2.0f, y, 4.0f}, 0.0f, 1.0f)});
        for (const auto& atom : layers[0].contours[0])
            low.push_back(poseAt(atom.toolPoint, 0.0f));
        for (const auto& atom : layers[2].contours[0])
            high.push_back(poseAt(atom.toolPoint, 0.0f));
        // A chain opens with a transfer to its first pose. When a chain is reversed this mark has
        // to move to the new first pose, which the backwards test checks.
        low.front().motion = high.front().motion = research::kTransfer;
    }
};

TEST(ResearchWholeMeshPlan, SlicesJoinInOrderPassingOverEmptyOnes)
{
    const FourAxisContours::MiddlePlanner planner(shaftParameters());
    const ThreeSlices open({});
    // A single non-empty slice is its chain.
    EXPECT_EQ(research::JoinSliceChains(open.layers, {{}, open.high, {}}, planner).size(),
              open.high.size());
    // Nothing to join is an empty path, not an error.
    EXPECT_TRUE(research::JoinSliceChains(open.layers, {{}, {}, {}}, planner).empty());

    const Poses path = research::JoinSliceChains(open.layers, {open.low, {}, open.high}, planner);
    // The two chains hold four poses together, so a longer path proves that linking poses were put
    // between them. Poses 0 and 1 are slice 3, which makes pose 2 the first of the link.
    ASSERT_GT(path.size(), 4u);
    EXPECT_EQ(path[2].motion, research::kRetract); // the lift out of slice 3
    EXPECT_EQ(path[path.size() - 2].toolPoint, open.high.front().toolPoint);
    EXPECT_EQ(path.back().toolPoint, open.high.back().toolPoint);
    // Neighbouring poses may differ by half a turn at most, across the link as well as inside the
    // chains; a larger step would mean the rotary axis takes the long way round.
    for (std::size_t k = 1; k < path.size(); ++k)
        EXPECT_LE(std::fabs(path[k].unwrappedAngle - path[k - 1].unwrappedAngle), 3.1415927f);
}

TEST(ResearchWholeMeshPlan, AChainReachableOnlyAtItsEndIsCutBackwards)
{
    const FourAxisContours::MiddlePlanner planner(shaftParameters());
    // The wall at y 10 closes the front of slice 5 and leaves its end at y 16 open.
    const ThreeSlices blocked({10.0f});
    const Poses path =
        research::JoinSliceChains(blocked.layers, {blocked.low, {}, blocked.high}, planner);
    ASSERT_GT(path.size(), 4u);
    // Entered at y 16, the chain finishes at y 10, so its last two tool points appear in swapped
    // order.
    EXPECT_EQ(path.back().toolPoint, blocked.high.front().toolPoint);
    EXPECT_EQ(path[path.size() - 2].toolPoint, blocked.high.back().toolPoint);
    EXPECT_EQ(path[path.size() - 2].motion, research::kTransfer);

    // With walls at 10 and 16 neither end can be reached. The error names slices 3 and 5, the two
    // that hold chains, and not the empty slice 4 between them.
    const ThreeSlices walled({10.0f, 16.0f});
    try {
        research::JoinSliceChains(walled.layers, {walled.low, {}, walled.high}, planner);
        ADD_FAILURE() << "joined";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to generate a collision-free transfer between slice 3 and slice 5");
    }
}

TEST(ResearchWholeMeshPlan, AShortCylinderBecomesOneContinuousPath)
{
    for (const std::int32_t strategy : {0, 1}) {
        SCOPED_TRACE("strategy " + std::to_string(strategy));
        // Made anew for each strategy, so the line counts below start from zero on both passes.
        const ReportCapture report;
        const FourAxisContours::PlanningResult r = FourAxisResearch::Plan(
            FourAxisContours::MiddlePlanner(shaftParameters(strategy)), shaftMesh(8.0f, 32));
        ASSERT_FALSE(r.layers.empty());
        const std::size_t n = r.layers.size();
        ASSERT_EQ(r.layer_stats.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            const FourAxisContours::LayerStatistics& s = r.layer_stats[i];
            EXPECT_EQ(s.layer, r.layers[i].layer);
            EXPECT_EQ(s.raw_path_segments, r.layer_segments[i].size());
            // A lower bound, not an equality: filtering removes segments, while splitting can add
            // some. With 4 raw segments and 1 filtered, at least 3 must remain.
            EXPECT_GE(s.path_segments + s.filtered_short_segments, s.raw_path_segments);
        }
        ASSERT_FALSE(r.tool_poses.empty());
        for (std::size_t k = 1; k < r.tool_poses.size(); ++k) {
            // The path never goes back to an earlier layer, though neighbouring poses may share
            // one.
            EXPECT_LE(r.tool_poses[k - 1].layer, r.tool_poses[k].layer);
            EXPECT_LE(
                std::fabs(r.tool_poses[k].unwrappedAngle - r.tool_poses[k - 1].unwrappedAngle),
                3.1415927f)
                << k;
        }
        EXPECT_EQ(report.linesStartingWith("Slicing mesh...").size(), 1u);
        EXPECT_EQ(report.linesStartingWith("Layer ").size(), n);
        for (const std::string& line : report.linesStartingWith("Layer "))
            EXPECT_NE(line.find(" completed in "), std::string::npos) << line;
    }

    FourAxisContours::PlannerParameters f = finishResearchParameters();
    f.layer_height_mm = 2.0f;
    f.requested_slice_direction = {1.0f, 0.0f, 0.0f};
    // Held for its lifetime alone; no check reads what it captured.
    const ReportCapture quiet;
    const FourAxisContours::PlanningResult finish =
        FourAxisResearch::Plan(FourAxisContours::FinishPlanner(f), shaftMesh(8.0f, 32));
    EXPECT_FALSE(finish.tool_poses.empty());
    EXPECT_EQ(finish.layer_stats.size(), finish.layers.size());
}

TEST(ResearchWholeMeshPlan, TheLowestFailingSliceNamesTheError)
{
    // Two shafts 50 mm apart: where a layer holds both contours the tour
    // cannot join them; whichever slice fails first in time, the lowest one
    // is reported.
    FourAxisContours::TriangleMesh mesh;
    for (const float y : {-25.0f, 25.0f}) {
        const FourAxisContours::TriangleMesh one = shaftMesh(8.0f, 32, {0.0f, y, 0.0f});
        // Just the triangles are merged here. The vertices are built once, after the loop, from
        // the combined list.
        mesh.triangles.insert(mesh.triangles.end(), one.triangles.begin(), one.triangles.end());
    }
    mesh.vertices = brenwick::test::fouraxis::cornerSoup(mesh.triangles);
    const ReportCapture quiet;
    // The thread count outlives the test, so it is saved here and put back at the end.
    const int before = omp_get_max_threads();
    // One thread gives the serial order; with four, a higher slice may fail before a lower one.
    // Both runs must report layer 0.
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        try {
            FourAxisResearch::Plan(FourAxisContours::MiddlePlanner(shaftParameters()), mesh);
            // Non-fatal on purpose: FAIL would return from the test and leave the changed thread
            // count in force for the tests that follow.
            ADD_FAILURE() << "planned";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Unable to solve the Figure 9 endpoint TSP in layer 0");
        }
    }
    omp_set_num_threads(before);
}

} // namespace
