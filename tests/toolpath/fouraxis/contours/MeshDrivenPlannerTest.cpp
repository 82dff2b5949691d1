// The mesh-driven planner's choice of slice direction and its planning frame.

#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContourPlanners.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/BestSliceDirection.h"
#include "toolpath/fouraxis/contours/LayersFromMesh.h"
#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"
#include "toolpath/fouraxis/contours/TransformMeshToFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using MeshTriangles = std::vector<ToolCollision::MeshSlicerTriangle>;

// Direction i of n on the upper half of the unit sphere. z is the middle of the i-th of n equal
// height bands and r makes the length 1: for i = 7 of 8, z = 0.9375 and r is about 0.35. The tests
// compare with exact equality, so a change in the order of the float operations can break them.
glm::vec3 spiralCandidate(int i, int n)
{
    const float z = (float(i) + 0.5f) / float(n);
    const float r = std::sqrt(1.0f - z * z);
    const float theta = float(i) * 2.3999631f;
    return {r * std::cos(theta), r * std::sin(theta), z};
}

// A closed cylinder along +Z: radius 1, length 10, capped, outward normals.
MeshTriangles closedCylinder()
{
    MeshTriangles out;
    constexpr int kSides = 32;
    // Each side adds four triangles, 128 in all: two for the wall and one for each cap.
    for (int k = 0; k < kSides; ++k) {
        const float a0 = float(k) * Math::kTwoPiF / kSides,
                    a1 = float(k + 1) * Math::kTwoPiF / kSides;
        const glm::vec3 p0(std::cos(a0), std::sin(a0), 0), p1(std::cos(a1), std::sin(a1), 0);
        const glm::vec3 up(0, 0, 10);
        out.push_back({p0, p1, p1 + up});
        out.push_back({p0, p1 + up, p0 + up});
        // The bottom cap runs p1 before p0, the reverse of the top cap, so that its normal points
        // along -Z.
        out.push_back({glm::vec3(0), p1, p0});
        out.push_back({up, p0 + up, p1 + up});
    }
    return out;
}

TEST(MeshDrivenPlanner, BestSliceDirection)
{
    const MeshTriangles cylinder = closedCylinder();
    // Zero or a negative number of candidates means no search, and the direction falls back to +Z.
    EXPECT_EQ(FourAxisContours::BestSliceDirection(cylinder, 0), glm::vec3(0, 0, 1));
    EXPECT_EQ(FourAxisContours::BestSliceDirection(cylinder, -3), glm::vec3(0, 0, 1));
    // With a single candidate, i = 0 and n = 1 give z = 0.5, r = sqrt(0.75) and angle 0.
    const glm::vec3 one = FourAxisContours::BestSliceDirection(cylinder, 1);
    EXPECT_NEAR(one.x, std::sqrt(0.75f), 1e-6);
    EXPECT_NEAR(one.y, 0.0f, 1e-6);
    EXPECT_NEAR(one.z, 0.5f, 1e-6);

    // The long side runs along +Z: the steepest candidate, the last, wins.
    EXPECT_EQ(FourAxisContours::BestSliceDirection(cylinder, 8), spiralCandidate(7, 8));

    // Nothing scores (no triangles, or only degenerate ones): ties keep candidate 0.
    EXPECT_EQ(FourAxisContours::BestSliceDirection({}, 4), spiralCandidate(0, 4));
    // The three corners lie on one line, so the triangle has no area and no normal.
    const MeshTriangles flat = {{glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)}};
    EXPECT_EQ(FourAxisContours::BestSliceDirection(flat, 4), spiralCandidate(0, 4));
}

TEST(MeshDrivenPlanner, TransformMeshToFrameCentresOnTheAxis)
{
    // A box 2 x 4 x 6 standing at (10, 20, 30), sliced along +X.
    FourAxisContours::TriangleMesh box;
    // Three corners are enough, because the first two are opposite corners of the box and already
    // span its full extent.
    box.vertices = {{10, 20, 30}, {12, 24, 36}, {12, 20, 30}};
    box.triangles = {{{10, 20, 30}, {12, 24, 36}, {12, 20, 30}}};
    // The rotation takes the slice direction +X to +Z, so the box's size of 2 along x becomes its
    // height.
    const glm::mat3 r = FourAxisContours::RotationBetweenDirections({1, 0, 0}, {0, 0, 1});
    // The translation is an output; the starting value only shows that it is overwritten.
    glm::vec3 t(99.0f);
    const FourAxisContours::TriangleMesh moved = FourAxisContours::TransformMeshToFrame(box, r, t);
    // The extremes start far outside the data so that the first vertex replaces them.
    float loX = 1e9f, hiX = -1e9f, loY = 1e9f, hiY = -1e9f, loZ = 1e9f;
    for (const glm::vec3& v : moved.vertices) {
        loX = std::min(loX, v.x);
        hiX = std::max(hiX, v.x);
        loY = std::min(loY, v.y);
        hiY = std::max(hiY, v.y);
        loZ = std::min(loZ, v.z);
    }
    // Opposite bounds that sum to zero put the middle of the box on the Z axis, and the lowest
    // point lies at height 0.
    EXPECT_NEAR(loX + hiX, 0.0f, 1e-4);
    EXPECT_NEAR(loY + hiY, 0.0f, 1e-4);
    EXPECT_NEAR(loZ, 0.0f, 1e-4);
    ASSERT_EQ(moved.triangles.size(), 1u);
    // Exact equality holds only if the mesh is moved by the same r * v + t that is returned to the
    // caller.
    EXPECT_EQ(moved.triangles[0].v1, r * box.triangles[0].v1 + t); // corners in order
    EXPECT_EQ(moved.vertices[1], r * box.vertices[1] + t);

    // Without vertices the triangle corners give the same frame.
    FourAxisContours::TriangleMesh cornersOnly = box;
    // The single triangle has the same three points as the vertex list, so the bounds and hence
    // the translation must come out identical.
    cornersOnly.vertices.clear();
    glm::vec3 fromCorners(0.0f);
    FourAxisContours::TransformMeshToFrame(cornersOnly, r, fromCorners);
    EXPECT_EQ(fromCorners, t);
    // An empty mesh has no bounds to centre, so the translation becomes zero instead of keeping
    // the old value.
    glm::vec3 none(5.0f);
    EXPECT_TRUE(FourAxisContours::TransformMeshToFrame({}, r, none).triangles.empty());
    EXPECT_EQ(none, glm::vec3(0.0f));
}

TEST(MeshDrivenPlanner, LayersFromAMeshInItsFrame)
{
    FourAxisContours::TriangleMesh mesh;
    mesh.triangles = closedCylinder();
    // The first corners cover the bottom ring, the bottom centre and the top centre. That already
    // reaches z = 0 and z = 10, the full height of the cylinder.
    for (const auto& t : mesh.triangles)
        mesh.vertices.push_back(t.v0);
    FourAxisContours::LayerBuildTimings middleTimes, finishTimes;
    const std::vector<FourAxisContours::LayerAtoms> middle = FourAxisContours::BuildLayersFromMesh(
        mesh, brenwick::test::fouraxis::middlePlanner(0.1f, 0.5f), &middleTimes);
    const std::vector<FourAxisContours::LayerAtoms> finish = FourAxisContours::BuildLayersFromMesh(
        mesh, brenwick::test::fouraxis::finishPlanner(0.5f, 0.5f, 0), &finishTimes);
    for (const auto* layers : {&middle, &finish}) {
        ASSERT_GT(layers->size(), 10u);
        for (std::size_t i = 0; i < layers->size(); ++i) {
            // Returned layers have at least one contour, and their slice numbers rise strictly, so
            // no slice appears twice.
            EXPECT_FALSE((*layers)[i].contours.empty());
            if (i > 0) {
                EXPECT_LT((*layers)[i - 1].layer, (*layers)[i].layer);
            }
        }
    }
    EXPECT_EQ(middle.size(), finish.size());
    EXPECT_GT(middleTimes.build_seconds, 0.0);
    EXPECT_GT(finishTimes.extraction_seconds, 0.0);
    // The timings are optional: a null pointer is passed here along with an empty mesh.
    EXPECT_TRUE(FourAxisContours::BuildLayersFromMesh(
                    {}, brenwick::test::fouraxis::middlePlanner(0.1f, 0.5f), nullptr)
                    .empty());
}

// Captures what the planners report during a test. The sink is shared by the whole program, so it
// is swapped in on construction and the former one put back on destruction. The lambda holds a
// pointer to the fixture and must not stay installed after it is gone.
class MeshPlannerReports : public ::testing::Test
{
protected:
    MeshPlannerReports()
    {
        previous_ =
            FourAxis::SetReportSink([this](FourAxis::ReportStream stream, const std::string& text) {
                // Reports are expected on the output stream only, including those written before a
                // planner throws.
                EXPECT_EQ(stream, FourAxis::ReportStream::Output);
                lines.push_back(text);
            });
    }
    ~MeshPlannerReports() override { FourAxis::SetReportSink(previous_); }
    std::vector<std::string> lines;

private:
    // Holds the sink that SetReportSink handed back when the capturing one was installed.
    FourAxis::ReportSink previous_;
};

using MeshDrivenPlannerReachable = MeshPlannerReports;

FourAxisContours::TriangleMesh cylinderMesh()
{
    FourAxisContours::TriangleMesh mesh;
    mesh.triangles = closedCylinder();
    for (const auto& t : mesh.triangles)
        mesh.vertices.push_back(t.v0);
    return mesh;
}

// Returns the text of a runtime_error, or an empty string if planning succeeds. Other exception
// types pass through and fail the test. It is a template because the two planners are separate
// classes.
template <typename Planner>
std::string meshPlannerError(const Planner& planner, const FourAxisContours::TriangleMesh& mesh)
{
    try {
        planner.ComputeReachableContours(mesh);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST_F(MeshDrivenPlannerReachable, EmptyMeshGivesNoContours)
{
    EXPECT_EQ(meshPlannerError(brenwick::test::fouraxis::middlePlanner(0.3f, 0.5f, 0.5f), {}),
              "Mesh slicing produced no valid contours");
    EXPECT_EQ(meshPlannerError(brenwick::test::fouraxis::finishPlanner(0.3f, 0.5f, 0), {}),
              "Mesh slicing produced no valid contours");
    // Each planner announces its work before it finds that there is nothing to slice, so two
    // failed runs leave one line each.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Computing per-layer reachable contours...\n");
}

// Layer height 0.5 along the cylinder's axis, every atom reachable from
// outside, and the report in its order: start, processing, progress at
// the last position (fewer than 50 layers), the closing nine lines.
TEST_F(MeshDrivenPlannerReachable, BothStagesPlanACylinderAlongItsAxis)
{
    FourAxisContours::PlannerParameters middle =
        brenwick::test::fouraxis::middlePlanner(0.3f, 0.5f, 0.5f).Parameters();
    middle.requested_slice_direction = {0, 0, 1};
    FourAxisContours::PlannerParameters finish =
        brenwick::test::fouraxis::finishPlanner(0.3f, 0.5f, 0).Parameters();
    finish.requested_slice_direction = {0, 0, 1};
    // The shank diameter is set on the cutting and the collision tool alike, and the radius of 0.5
    // below is half of it; these values describe one shank and have to change together.
    finish.cutting_tool.shankDiameter = finish.collision_tool.shankDiameter = 1.0;
    finish.tool_shank_radius_mm = 0.5f;
    // Equal layer heights are needed for comparing the two stages layer by layer further down.
    finish.layer_height_mm = middle.layer_height_mm;
    const FourAxisContours::PlanningResult a =
        FourAxisContours::MiddlePlanner(middle).ComputeReachableContours(cylinderMesh());
    // The lines are copied and cleared between the runs, so each report can be checked from its
    // own first line.
    const std::vector<std::string> middleLines = lines;
    lines.clear();
    const FourAxisContours::PlanningResult b =
        FourAxisContours::FinishPlanner(finish).ComputeReachableContours(cylinderMesh());

    EXPECT_EQ(a.layers.size(), b.layers.size());
    // The finishing run leaves the backbone's slowest layer at -1 with zero seconds, meaning that
    // none was recorded.
    EXPECT_EQ(b.backbone.slowest_layer, -1);
    EXPECT_EQ(b.backbone.slowest_layer_seconds, 0.0);
    const std::vector<std::string>* reports[] = {&middleLines, &lines};
    for (const std::vector<std::string>* report : reports) {
        ASSERT_EQ(report->size(), 4u);
        EXPECT_EQ((*report)[0], "Computing per-layer reachable contours...\n");
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the text begins with this prefix. The rest of the line is left open.
        EXPECT_EQ((*report)[1].rfind(
                      "Processing " + std::to_string(a.layers.size()) + " layers with ", 0),
                  0u);
        EXPECT_EQ((*report)[2].rfind("Layer " + std::to_string(a.layers.size()) + "/" +
                                         std::to_string(a.layers.size()) + " (slice ",
                                     0),
                  0u);
        const std::string& closing = (*report)[3];
        EXPECT_EQ(closing.rfind("Reachable contours complete: " + std::to_string(a.layers.size()) +
                                    " layers in ",
                                0),
                  0u);
        // The opening line and the eight labelled ones below make nine, each ended by a newline.
        EXPECT_EQ(std::count(closing.begin(), closing.end(), '\n'), 9);
        for (const char* label :
             {"\n  preparation (transform + slice): ", "\n    contour extraction: ",
              "\n    contour compensation + sampling: ",
              "\n    atom construction + nearest contour mapping: ",
              "\n    layer/MDS construction: ", "\n  accessibility CPU sum: ",
              "\n  decomposition CPU sum: ", "\n  slowest layer: "})
            EXPECT_NE(closing.find(label), std::string::npos) << label;
    }
    for (const FourAxisContours::PlanningResult* r : {&a}) {
        EXPECT_EQ(r->selected_rotation_axis, glm::vec3(0, 0, 1));
        // The requested direction is already the planning axis +Z, so no turn is needed and the
        // matrix is exactly the identity.
        EXPECT_EQ(r->rotation, glm::mat3(1.0f));
        EXPECT_GT(r->layers.size(), 10u);
        EXPECT_EQ(r->layer_segments.size(), r->layers.size());
        EXPECT_GT(r->preparation_seconds, 0.0);
        // Preparation includes the time for building the layers, so it cannot be the shorter of
        // the two.
        EXPECT_EQ(r->preparation_seconds >= r->build_seconds, true);
    }
    // Both results are read with the same index, which relies on the equal layer counts checked
    // above.
    for (std::size_t i = 0; i < a.layers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.layer_stats[i].unmachinable, 0u);
        EXPECT_EQ(b.layer_stats[i].unmachinable, 0u);
        EXPECT_EQ(a.layer_stats[i].layer, b.layer_stats[i].layer);
        EXPECT_FALSE(a.layer_segments[i].empty());
    }
}

TEST_F(MeshDrivenPlannerReachable, SearchedOrientationTurnsTheMeshOntoIt)
{
    FourAxisContours::PlannerParameters p =
        brenwick::test::fouraxis::middlePlanner(0.3f, 0.5f, 0.5f).Parameters();
    p.optimize_orientation = true;
    p.orientation_candidates = 8;
    const FourAxisContours::PlanningResult r =
        FourAxisContours::MiddlePlanner(p).ComputeReachableContours(cylinderMesh());
    // The cylinder stands along +Z, so the steepest of the eight candidates wins, as in the direct
    // test of BestSliceDirection.
    const glm::vec3 chosen = spiralCandidate(7, 8);
    EXPECT_EQ(r.selected_rotation_axis, chosen);
    const glm::vec3 turned = r.rotation * chosen;
    EXPECT_NEAR(turned.z, 1.0f, 1e-5f);
    // The lowest vertex of the turned mesh at height 0.
    float lowest = 1e30f;
    // The planner's frame is applied by hand here: rotate first, then translate. The chosen axis
    // leans only slightly, so the lowest point lies on the bottom ring, which the vertex list
    // contains.
    for (const glm::vec3& v : cylinderMesh().vertices)
        lowest = std::min(lowest, (r.rotation * v + r.planning_translation).z);
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
}

} // namespace
