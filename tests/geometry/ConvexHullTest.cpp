// Convex hull of 3D points through qhull.
#include "geometry/GeometryHelper.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

using Utility::GeometryHelper::ComputeConvexHull;
using Utility::GeometryHelper::ComputeConvexHullAABB;
using Utility::GeometryHelper::TriangleMesh;

namespace {

// Returns the eight corners of the axis-aligned cube with both bounds on every axis.
std::vector<glm::vec3> cubeCorners(float lo, float hi)
{
    std::vector<glm::vec3> corners;
    for (float x : {lo, hi})
        for (float y : {lo, hi})
            for (float z : {lo, hi})
                corners.emplace_back(x, y, z);
    return corners;
}

// Every point lies on the inner side of (or on) every hull face, whichever
// way the face is wound.
void expectEncloses(const TriangleMesh& hull, const std::vector<glm::vec3>& points)
{
    // The sign of the normal depends on the winding, so the extremes on both sides are tracked and
    // only one of them has to stay near zero. The slack of 1e-4 absorbs float rounding in the
    // normal and the dot product.
    for (const glm::uvec3& t : hull.triangles) {
        const glm::vec3 a = hull.vertices[t.x];
        const glm::vec3 n =
            glm::normalize(glm::cross(hull.vertices[t.y] - a, hull.vertices[t.z] - a));
        float lo = 0, hi = 0;
        for (const glm::vec3& p : points) {
            const float side = glm::dot(p - a, n);
            lo = std::min(lo, side);
            hi = std::max(hi, side);
        }
        EXPECT_TRUE(lo > -1e-4f || hi < 1e-4f) << "points on both sides of a face";
    }
}

// Checks that each triangle uses three different, existing vertices. An empty hull passes, which
// is why the callers also compare the counts.
void expectWellFormed(const TriangleMesh& hull)
{
    for (const glm::uvec3& t : hull.triangles) {
        EXPECT_LT(std::max({t.x, t.y, t.z}), hull.vertices.size());
        EXPECT_TRUE(t.x != t.y && t.y != t.z && t.x != t.z);
    }
}

} // namespace

TEST(ConvexHull, FewerThanFourPointsGiveNoHull)
{
    EXPECT_TRUE(ComputeConvexHull({}).vertices.empty());
    const TriangleMesh three = ComputeConvexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(three.vertices.empty());
    EXPECT_TRUE(three.triangles.empty());
    // Too few points give a box of two zero vectors, not the bounds of the points, and no
    // exception; a caller cannot tell it from a real box at the origin by its values.
    const auto box = ComputeConvexHullAABB({{5, 5, 5}, {6, 6, 6}});
    EXPECT_EQ(box[0], glm::vec3(0));
    EXPECT_EQ(box[1], glm::vec3(0));
}

TEST(ConvexHull, CubeCornersAndInteriorPoints)
{
    // Both bounds are exact in binary floating point, so corners can be compared with == after the
    // trip through the hull code.
    std::vector<glm::vec3> points = cubeCorners(-1.5f, 2.25f);
    const TriangleMesh cube = ComputeConvexHull(points);
    EXPECT_EQ(cube.vertices.size(), 8u);
    // Six square faces, each split into two triangles.
    EXPECT_EQ(cube.triangles.size(), 12u);
    expectWellFormed(cube);
    for (const glm::vec3& v : cube.vertices) // exactly the input points
        EXPECT_NE(std::find(points.begin(), points.end(), v), points.end());

    // The centre, other interior points and repeated corners add no vertex.
    points.emplace_back(0.375f, 0.375f, 0.375f);
    std::mt19937 random(7);
    // The range ends 0.1 inside the lower faces and 0.05 inside the upper ones, so no random point
    // can lie on the surface.
    std::uniform_real_distribution<float> inside(-1.4f, 2.2f);
    for (int i = 0; i < 200; ++i)
        points.emplace_back(inside(random), inside(random), inside(random));
    const std::vector<glm::vec3> corners = cubeCorners(-1.5f, 2.25f);
    points.insert(points.end(), corners.begin(), corners.end());
    const TriangleMesh hull = ComputeConvexHull(points);
    EXPECT_EQ(hull.vertices.size(), 8u);
    // The centre is (-1.5 + 2.25) / 2 = 0.375 on each axis.
    EXPECT_EQ(std::count(hull.vertices.begin(), hull.vertices.end(), glm::vec3(0.375f)), 0);
    expectEncloses(hull, points);

    const auto box = ComputeConvexHullAABB(points);
    EXPECT_EQ(box[0], glm::vec3(-1.5f));
    EXPECT_EQ(box[1], glm::vec3(2.25f));
}

// Every point of a sphere is extreme, so none may be dropped. Scaling normalised triples of normal
// draws spreads the points evenly over all directions.
TEST(ConvexHull, PointsOnASphereAllBecomeVertices)
{
    std::vector<glm::vec3> points;
    std::mt19937 random(11);
    std::normal_distribution<float> gauss;
    for (int i = 0; i < 300; ++i)
        points.push_back(10.0f *
                         glm::normalize(glm::vec3(gauss(random), gauss(random), gauss(random))));
    const TriangleMesh hull = ComputeConvexHull(points);
    EXPECT_EQ(hull.vertices.size(), points.size());
    // Euler's formula V - E + F = 2 with 3F = 2E gives F = 2V - 4, so 300 points make 596
    // triangles.
    EXPECT_EQ(hull.triangles.size(), 2 * points.size() - 4); // a triangulated sphere
    expectWellFormed(hull);
    expectEncloses(hull, points);
}

TEST(ConvexHull, FlatInputThrowsQhullsMessage)
{
    // Each set has at least four points and so gets past the early return for short input, but
    // none spans a volume.
    const std::vector<std::vector<glm::vec3>> flat = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},            // one plane
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}, // one line
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},            // one point
    };
    for (const auto& points : flat) {
        try {
            ComputeConvexHull(points);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // The message is inspected, hence the explicit try block; qhull starts its error codes
            // with QH.
            EXPECT_NE(std::string(e.what()).find("QH"), std::string::npos) << e.what();
        }
        EXPECT_THROW(ComputeConvexHullAABB(points), std::runtime_error);
    }
}
