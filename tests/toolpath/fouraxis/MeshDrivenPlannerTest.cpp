// The mesh-driven planner's choice of slice direction and its planning frame.

#include "BestSliceDirection.h"
#include "LayersFromMesh.h"
#include "RotationBetweenDirections.h"
#include "TransformMeshToFrame.h"
#include "fouraxis/ContourPlanners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using MeshTriangles = std::vector<GeometryProcess::MeshSlicer::Triangle>;

// Returns candidate i of n as a unit vector on the upper half sphere. The heights are evenly
// spaced and lie strictly between 0 and 1, and r makes up the rest of the unit length. For i = 0,
// n = 1: z = 0.5, r = sqrt(0.75), theta = 0. The tests compare with EXPECT_EQ, so the float
// arithmetic here has to round exactly as the planner's does.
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
    for (int k = 0; k < kSides; ++k) {
        const float a0 = float(k) * 6.2831853f / kSides, a1 = float(k + 1) * 6.2831853f / kSides;
        const glm::vec3 p0(std::cos(a0), std::sin(a0), 0), p1(std::cos(a1), std::sin(a1), 0);
        const glm::vec3 up(0, 0, 10);
        // Corners run counterclockwise seen from outside, which is what makes the normals point
        // outward. Each side adds two wall triangles and one triangle per cap, 128 in all.
        out.push_back({p0, p1, p1 + up});
        out.push_back({p0, p1 + up, p0 + up});
        out.push_back({glm::vec3(0), p1, p0});
        out.push_back({up, p0 + up, p1 + up});
    }
    return out;
}

TEST(MeshDrivenPlanner, BestSliceDirection)
{
    const MeshTriangles cylinder = closedCylinder();
    // A candidate count of zero or below leaves nothing to score, and the answer falls back to +Z.
    EXPECT_EQ(FourAxis::BestSliceDirection(cylinder, 0), glm::vec3(0, 0, 1));
    EXPECT_EQ(FourAxis::BestSliceDirection(cylinder, -3), glm::vec3(0, 0, 1));
    const glm::vec3 one = FinishPath4d::BestSliceDirection(cylinder, 1);
    EXPECT_NEAR(one.x, std::sqrt(0.75f), 1e-6);
    EXPECT_NEAR(one.y, 0.0f, 1e-6);
    EXPECT_NEAR(one.z, 0.5f, 1e-6);

    // The long side runs along +Z: the steepest candidate, the last, wins.
    EXPECT_EQ(FourAxis::BestSliceDirection(cylinder, 8), spiralCandidate(7, 8));

    // Nothing scores (no triangles, or only degenerate ones): ties keep candidate 0.
    EXPECT_EQ(FourAxis::BestSliceDirection({}, 4), spiralCandidate(0, 4));
    // Three corners on one line span no area, so this triangle cannot favour a candidate.
    const MeshTriangles flat = {{glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)}};
    EXPECT_EQ(FourAxis::BestSliceDirection(flat, 4), spiralCandidate(0, 4));
}

TEST(MeshDrivenPlanner, TransformMeshToFrameCentresOnTheAxis)
{
    // A box 2 x 4 x 6 standing at (10, 20, 30), sliced along +X.
    FourAxis::TriangleMesh box;
    // Three corners are enough, since together they reach both ends of the box on all three axes.
    box.vertices = {{10, 20, 30}, {12, 24, 36}, {12, 20, 30}};
    box.triangles = {{{10, 20, 30}, {12, 24, 36}, {12, 20, 30}}};
    const glm::mat3 r = FourAxis::RotationBetweenDirections({1, 0, 0}, {0, 0, 1});
    // Starts at a value the result cannot have, so the checks below fail unless the call
    // overwrites it.
    glm::vec3 t(99.0f);
    const FourAxis::TriangleMesh moved = FourAxis::TransformMeshToFrame(box, r, t);
    // No upper z is tracked: the frame centres the part in x and y but stands its lowest point on
    // z = 0.
    float loX = 1e9f, hiX = -1e9f, loY = 1e9f, hiY = -1e9f, loZ = 1e9f;
    for (const glm::vec3& v : moved.vertices) {
        loX = std::min(loX, v.x);
        hiX = std::max(hiX, v.x);
        loY = std::min(loY, v.y);
        hiY = std::max(hiY, v.y);
        loZ = std::min(loZ, v.z);
    }
    EXPECT_NEAR(loX + hiX, 0.0f, 1e-4);
    EXPECT_NEAR(loY + hiY, 0.0f, 1e-4);
    EXPECT_NEAR(loZ, 0.0f, 1e-4);
    ASSERT_EQ(moved.triangles.size(), 1u);
    EXPECT_EQ(moved.triangles[0].v1, r * box.triangles[0].v1 + t); // corners in order
    EXPECT_EQ(moved.vertices[1], r * box.vertices[1] + t);

    // Without vertices the triangle corners give the same frame.
    FourAxis::TriangleMesh cornersOnly = box;
    cornersOnly.vertices.clear();
    glm::vec3 fromCorners(0.0f);
    FourAxis::TransformMeshToFrame(cornersOnly, r, fromCorners);
    EXPECT_EQ(fromCorners, t);
    // An empty mesh has no bounds to centre, and the translation must still be written, as zero.
    glm::vec3 none(5.0f);
    EXPECT_TRUE(FourAxis::TransformMeshToFrame({}, r, none).triangles.empty());
    EXPECT_EQ(none, glm::vec3(0.0f));
}

TEST(MeshDrivenPlanner, LayersFromAMeshInItsFrame)
{
    FourAxis::TriangleMesh mesh;
    mesh.triangles = closedCylinder();
    // First corners alone span the whole part: the wall triangles supply the rim at z = 0, the top
    // cap triangles the centre at z = 10.
    for (const auto& t : mesh.triangles)
        mesh.vertices.push_back(t.v0);
    FourAxis::LayerBuildTimings middleTimes, finishTimes;
    const std::vector<FourAxis::LayerAtoms> middle = FourAxis::BuildLayersFromMesh(
        mesh, brenwick::test::fouraxis::middlePlanner(0.1f, 0.5f), &middleTimes);
    const std::vector<FourAxis::LayerAtoms> finish = FinishPath4d::BuildLayersFromMesh(
        mesh, brenwick::test::fouraxis::finishPlanner(0.5f, 0.5f, 0), &finishTimes);
    for (const auto* layers : {&middle, &finish}) {
        ASSERT_GT(layers->size(), 10u);
        for (std::size_t i = 0; i < layers->size(); ++i) {
            EXPECT_FALSE((*layers)[i].contours.empty());
            if (i > 0) {
                // Strictly rising, so a layer number may neither repeat nor step back.
                EXPECT_LT((*layers)[i - 1].layer, (*layers)[i].layer);
            }
        }
    }
    EXPECT_EQ(middle.size(), finish.size());
    EXPECT_GT(middleTimes.build_seconds, 0.0);
    EXPECT_GT(finishTimes.extraction_seconds, 0.0);
    // An empty mesh yields no layers, and the timings pointer may be null.
    EXPECT_TRUE(FourAxis::BuildLayersFromMesh(
                    {}, brenwick::test::fouraxis::middlePlanner(0.1f, 0.5f), nullptr)
                    .empty());
}

} // namespace
