// Mesh simplification towards a fraction of the valid triangles.
#include "geometry/GeometryHelper.h"
#include "geometry/GeometryTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Utility::GeometryHelper::SimplifyMesh;
using Utility::GeometryHelper::TriangleMesh;

namespace {

// A flat grid of cellsX x cellsY squares, two triangles each.
TriangleMesh grid(int cellsX, int cellsY)
{
    // Vertices are stored row by row, cellsX + 1 to a row, and the index formula below relies on
    // that order. A 25 x 20 grid has 26 * 21 = 546 vertices.
    TriangleMesh mesh;
    for (int y = 0; y <= cellsY; ++y)
        for (int x = 0; x <= cellsX; ++x)
            mesh.vertices.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const auto at = [&](int x, int y) { return static_cast<unsigned>(y * (cellsX + 1) + x); };
    for (int y = 0; y < cellsY; ++y)
        for (int x = 0; x < cellsX; ++x) {
            // Both triangles share the diagonal from (x, y) to (x + 1, y + 1) and run
            // counter-clockwise seen from +z, so the whole sheet faces one way.
            mesh.triangles.emplace_back(at(x, y), at(x + 1, y), at(x + 1, y + 1));
            mesh.triangles.emplace_back(at(x, y), at(x + 1, y + 1), at(x, y + 1));
        }
    return mesh;
}

TriangleMesh sphere()
{
    const Utility::PositionIndices s = Utility::GeometryTool::getSphere(5, 48, 24);
    TriangleMesh mesh;
    mesh.vertices = s.positions;
    // Writing the limit as i + 2 < size avoids the unsigned wrap that size - 2 would give on an
    // empty list, and ignores an incomplete last triple.
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3)
        mesh.triangles.emplace_back(s.indices[i], s.indices[i + 1], s.indices[i + 2]);
    return mesh;
}

// Every triangle valid and every vertex an unchanged input position, used by some triangle.
void expectSound(const TriangleMesh& result, const TriangleMesh& input)
{
    // One flag per result vertex; a flag still false after the loop marks a vertex that no
    // triangle refers to.
    std::vector<bool> used(result.vertices.size(), false);
    for (const glm::uvec3& t : result.triangles) {
        EXPECT_TRUE(Utility::GeometryHelper::isValidTriangle(result.vertices, t));
        used[t.x] = used[t.y] = used[t.z] = true;
    }
    EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; }));
    // The comparison is exact on purpose: simplification may only choose among input positions, so
    // a merged or averaged point would fail here.
    for (const glm::vec3& v : result.vertices)
        EXPECT_NE(std::find(input.vertices.begin(), input.vertices.end(), v), input.vertices.end());
}

} // namespace

TEST(MeshSimplify, TargetCountFromTheRatio)
{
    struct Case
    {
        size_t triangles;
        float ratio;
        int target;
    };
    // Ratios of zero, below zero and NaN all give the floor of one hundredth, 10 of 1000, and a
    // ratio above 1 is capped at the full count. A non-empty mesh keeps a target of at least 1: 3
    // * 0.2 = 0.6 becomes 1. A half goes up, 7 * 0.5 = 3.5 becoming 4, yet 10 at 0.3 must stay 3
    // although 0.3f is slightly above 0.3.
    const Case cases[] = {
        {1000, 0.0f, 10},  {1000, -3.0f, 10}, {1000, NAN, 10}, {3, 0.2f, 1},  {3, 2.0f, 3},
        {1000, 0.2f, 200}, {7, 0.5f, 4},      {1, 0.01f, 1},   {10, 0.3f, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::GeometryHelper::simplifyTargetCount(c.triangles, c.ratio), c.target)
            << c.triangles << " triangles at " << c.ratio;
}

TEST(MeshSimplify, ReachesTheTargetOnFlatAndCurvedMeshes)
{
    const TriangleMesh flat = grid(25, 20); // 1000 triangles
    const TriangleMesh tiny = SimplifyMesh(flat.vertices, flat.triangles, 0.0f);
    // The target is an upper limit here, but the mesh must not vanish on the way to it.
    EXPECT_GE(tiny.triangles.size(), 1u);
    EXPECT_LE(tiny.triangles.size(), 10u);
    expectSound(tiny, flat);

    const TriangleMesh ball = sphere();
    const TriangleMesh fifth = SimplifyMesh(ball.vertices, ball.triangles, 0.2f);
    EXPECT_GE(fifth.triangles.size(), 1u);
    // 48 * 46 = 2208 triangles, a fifth of which is 441.6, so at most 442 may remain. Counting
    // invalid triangles of the sphere into the base would loosen the limit.
    EXPECT_LE(fifth.triangles.size(),
              static_cast<size_t>(std::ceil(0.2 * 48 * 46))); // valid ones only
    expectSound(fifth, ball);

    // Calls share no state: the same input gives the same output.
    const TriangleMesh again = SimplifyMesh(ball.vertices, ball.triangles, 0.2f);
    // Vertices and triangles are compared in sequence, so a changed order counts as a difference
    // too.
    EXPECT_EQ(again.vertices, fifth.vertices);
    EXPECT_EQ(again.triangles, fifth.triangles);
}

TEST(MeshSimplify, SmallMeshesAndInvalidTriangles)
{
    // A fan of three triangles asked for 0.2 aims at one triangle.
    const std::vector<glm::vec3> fan = {
        {0, 0, 0}, {1, 0, 0}, {1, 1, 0.2f}, {0, 1, 0}, {-1, 0.5f, 0.1f}};
    const TriangleMesh three = SimplifyMesh(fan, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, 0.2f);
    // The range is wide because so small a mesh may be unable to reach its target; what matters is
    // that something remains and nothing is added.
    EXPECT_GE(three.triangles.size(), 1u);
    EXPECT_LE(three.triangles.size(), 3u);

    // Ratio 2 keeps every valid triangle and drops the invalid ones and the
    // vertices only they used.
    const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2},
                                           {3, 3, 3}, {9, 9, 9}, {0, 0, 1}};
    // Of the five, {0, 0, 1} repeats a vertex, {0, 1, 7} points past the seven points and {3, 4,
    // 5} has no area.
    const std::vector<glm::uvec3> triangles = {
        {0, 1, 2}, {0, 0, 1}, {0, 1, 7}, {3, 4, 5} /* collinear */, {0, 2, 6}};
    const TriangleMesh kept = SimplifyMesh(points, triangles, 2.0f);
    // Surviving vertices keep their input order and close up: with points 3, 4 and 5 gone, point 6
    // becomes 3, which turns triangle {0, 2, 6} into {0, 2, 3}.
    EXPECT_EQ(kept.vertices, (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(kept.triangles, (std::vector<glm::uvec3>{{0, 1, 2}, {0, 2, 3}}));

    // With no valid triangle at all the result is empty, rather than a mesh held up by the minimum
    // target of one.
    EXPECT_TRUE(SimplifyMesh({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 1}}, 0.5f).triangles.empty());
    EXPECT_TRUE(SimplifyMesh(points, {{3, 4, 5}, {0, 0, 1}}, 0.5f).vertices.empty());
    EXPECT_TRUE(SimplifyMesh(points, {}, 0.5f).vertices.empty());
}
