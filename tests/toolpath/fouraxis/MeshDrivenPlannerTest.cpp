// The mesh-driven planner's choice of slice direction.

#include "BestSliceDirection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using MeshTriangles = std::vector<GeometryProcess::MeshSlicer::Triangle>;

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
    const MeshTriangles flat = {{glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)}};
    EXPECT_EQ(FourAxis::BestSliceDirection(flat, 4), spiralCandidate(0, 4));
}

} // namespace
