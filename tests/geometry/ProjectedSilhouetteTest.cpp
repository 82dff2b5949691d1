// The outline of a triangle mesh seen along a direction, with nesting depths.
#include "geometry/GeometryHelper.h"
#include "geometry/GeometryTool.h"
#include "geometry/SilhouetteQuadtree.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Utility::GeometryHelper::GetMeshProjectedSilhouette;
using Utility::GeometryHelper::TriangleMesh;

namespace {

// Two triangles covering the rectangle [x0, x1] x [y0, y1] at height z.
void addRectangle(TriangleMesh& mesh, double x0, double y0, double x1, double y1, float z = 0)
{
    // The base index must be read before the vertices are added, so that the new triangles refer
    // to this rectangle's own corners. Neighbouring rectangles share no vertices, so the outline
    // has to join them by position.
    const auto base = static_cast<unsigned>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
    // Both triangles use the diagonal from corner 0 to corner 2 and wind the same way.
    mesh.triangles.emplace_back(base, base + 1, base + 2);
    mesh.triangles.emplace_back(base, base + 2, base + 3);
}

// A square plate [0, 10]^2 with the hole [3, 7]^2, and the island [4, 6]^2 in it.
TriangleMesh plateWithHoleAndIsland(bool island)
{
    TriangleMesh mesh;
    // Two full-width strips and two side pieces cover 30 + 30 + 12 + 12 = 84, which is 100 less
    // the hole's 16.
    addRectangle(mesh, 0, 0, 10, 3);
    addRectangle(mesh, 0, 7, 10, 10);
    addRectangle(mesh, 0, 3, 3, 7);
    addRectangle(mesh, 7, 3, 10, 7);
    if (island)
        addRectangle(mesh, 4, 4, 6, 6, 2);
    return mesh;
}

std::set<std::pair<double, double>> pointSet(const PathD& path)
{
    // A set makes the comparison independent of the contour's start point and direction; repeated
    // points vanish in it too.
    std::set<std::pair<double, double>> points;
    for (const auto& p : path)
        points.emplace(p.x, p.y);
    return points;
}

TriangleMesh fromPrimitive(const Utility::PositionIndices& p)
{
    TriangleMesh mesh;
    mesh.vertices = p.positions;
    // Testing i + 2 skips an incomplete last triple and avoids the unsigned wrap that subtracting
    // from an empty size would cause.
    for (size_t i = 0; i + 2 < p.indices.size(); i += 3)
        mesh.triangles.emplace_back(p.indices[i], p.indices[i + 1], p.indices[i + 2]);
    return mesh;
}

} // namespace

TEST(ProjectedSilhouette, DirectionChoosesThePlaneAxes)
{
    struct Case
    {
        const char* name;
        glm::vec3 direction;
        std::set<std::pair<double, double>> expected;
    };
    // One right triangle with corners (0,0,0), (2,0,0) and (0,1,3).
    TriangleMesh mesh;
    mesh.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 1, 3}};
    mesh.triangles = {{0, 1, 2}};
    // Looking along x keeps (y, z). The first two corners both become (0, 0), leaving two distinct
    // points, so the triangle collapses to a line.
    const std::vector<Case> cases = {
        {"down the z axis", {0, 0, 1}, {{0, 0}, {2, 0}, {0, 1}}},
        {"up the z axis, mirrored in x", {0, 0, -1}, {{0, 0}, {-2, 0}, {0, 1}}},
        {"along x, in y and z", {1, 0, 0}, {{0, 0}, {1, 3}}},
        {"a long direction is normalised", {0, 0, 250}, {{0, 0}, {2, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> depths;
        const PathsD contours = GetMeshProjectedSilhouette(mesh, c.direction, &depths);
        // Fewer than three expected points marks the edge-on case, which must give no contour at
        // all.
        if (c.expected.size() < 3) { // the triangle is edge-on
            EXPECT_TRUE(contours.empty());
            continue;
        }
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_EQ(pointSet(contours[0]), c.expected);
        EXPECT_EQ(depths, std::vector<int>{0});
    }
}

TEST(ProjectedSilhouette, ZeroDirectionAndEmptyMeshes)
{
    // The vector starts with stale values to show that the call clears it. An empty mesh returns
    // quietly even with a zero direction, so it does not reach the exception tested below.
    std::vector<int> depths = {7, 7};
    EXPECT_TRUE(GetMeshProjectedSilhouette(TriangleMesh(), glm::vec3(0), &depths).empty());
    EXPECT_TRUE(depths.empty());

    const TriangleMesh plate = plateWithHoleAndIsland(false);
    depths = {7};
    try {
        // A length of 1e-10 already counts as zero. The next line runs only if nothing was thrown.
        GetMeshProjectedSilhouette(plate, glm::vec3(0, 0, 1e-10f), &depths);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "projection_dir must be non-zero.");
    }
    // The depths are cleared before the exception leaves the function.
    EXPECT_TRUE(depths.empty());

    // Only edge-on, degenerate or out-of-range triangles: nothing to see.
    TriangleMesh skipped;
    skipped.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}};
    // Seen along z, the first triangle is edge-on and the second has three points in a row. The
    // third uses index 4 although there are just four vertices, and the last repeats a vertex.
    skipped.triangles = {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 0, 1}};
    EXPECT_TRUE(GetMeshProjectedSilhouette(skipped, {0, 0, 1}, &depths).empty());
    // Along y the first triangle shows its face and yields the one contour, while the other three
    // are still skipped. The depth argument may be left out.
    EXPECT_EQ(GetMeshProjectedSilhouette(skipped, {0, 1, 0}).size(), 1u); // seen face-on
}

TEST(ProjectedSilhouette, NestingDepthsOfOutlinesHolesAndIslands)
{
    const PathsD box = GetMeshProjectedSilhouette(
        fromPrimitive(Utility::GeometryTool::getCube(4, 2, 6)), {0, 0, 1});
    ASSERT_EQ(box.size(), 1u);
    // The box is centred on the origin, so sizes 4 and 2 reach from -2 to 2 and from -1 to 1; the
    // height 6 does not show.
    EXPECT_EQ(pointSet(box[0]),
              (std::set<std::pair<double, double>>{{-2, -1}, {2, -1}, {2, 1}, {-2, 1}}));

    std::vector<int> depths;
    const PathsD ring =
        GetMeshProjectedSilhouette(plateWithHoleAndIsland(false), {0, 0, 1}, &depths);
    ASSERT_EQ(ring.size(), 2u);
    // Depths run parallel to the contours: 0 for an outline, 1 for a hole in it and 2 for an
    // island in that hole.
    EXPECT_EQ(depths, (std::vector<int>{0, 1}));
    EXPECT_NEAR(std::abs(Clipper2Lib::Area(ring[0])), 100.0, 1e-9);
    EXPECT_NEAR(std::abs(Clipper2Lib::Area(ring[1])), 16.0, 1e-9);

    const PathsD nested =
        GetMeshProjectedSilhouette(plateWithHoleAndIsland(true), {0, 0, 1}, &depths);
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_EQ(depths, (std::vector<int>{0, 1, 2}));
    // The island lies at height 2, yet it nests inside the hole because just the projection
    // counts.
    EXPECT_NEAR(std::abs(Clipper2Lib::Area(nested[2])), 4.0, 1e-9);
    EXPECT_EQ(GetMeshProjectedSilhouette(plateWithHoleAndIsland(true), {0, 0, 1}, nullptr), nested);

    TriangleMesh apart;
    addRectangle(apart, 0, 0, 1, 1);
    addRectangle(apart, 5, 5, 7, 6);
    const PathsD two = GetMeshProjectedSilhouette(apart, {0, 0, 1}, &depths);
    EXPECT_EQ(two.size(), 2u);
    // Neither rectangle contains the other, so both are outermost.
    EXPECT_EQ(depths, (std::vector<int>{0, 0}));
}

TEST(ProjectedSilhouette, TinyContoursAreDropped)
{
    struct Case
    {
        float leg;
        size_t contours;
    };
    // The triangles have areas of 7.2e-7 and 2e-6, and the limit for dropping a contour lies
    // between them. Rounding near 1 moves a float by about 1e-7, too little to push either leg
    // across.
    for (const Case& c : {Case{0.0012f, 0}, Case{0.002f, 1}}) {
        SCOPED_TRACE(c.leg);
        TriangleMesh mesh;
        mesh.vertices = {{1, 1, 0}, {1 + c.leg, 1, 0}, {1, 1 + c.leg, 0}};
        mesh.triangles = {{0, 1, 2}};
        const PathsD contours = GetMeshProjectedSilhouette(mesh, {0, 0, 1});
        ASSERT_EQ(contours.size(), c.contours);
        if (!contours.empty()) {
            EXPECT_EQ(contours[0].size(), 3u);
        }
    }
}

TEST(ProjectedSilhouette, ResultDoesNotDependOnTheThreadCount)
{
    // A wavy sheet of many small triangles with holes punched in a pattern:
    // thousands of triangles, so the quadtree makes many groups.
    TriangleMesh sheet;
    // Cells form blocks of 4 by 4. Where the block numbers add up to a multiple of 5, columns 1 to
    // 3 are left out and column 0 stays, so each hole is 0.75 wide and 1 high. That removes 960 of
    // 6400 cells and leaves 10880 triangles.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if ((x / 4 + y / 4) % 5 != 0 || x % 4 == 0)
                addRectangle(sheet, x * 0.25, y * 0.25, (x + 1) * 0.25, (y + 1) * 0.25,
                             std::sin(static_cast<float>(x + y)));
    ASSERT_GT(sheet.triangles.size(), 5000u);

    // The thread count is global to the process, so it is saved here and restored before the
    // checks, or later tests would run with 4 threads.
    const int threads = omp_get_max_threads();
    std::vector<int> singleDepths, manyDepths;
    omp_set_num_threads(1);
    const PathsD single = GetMeshProjectedSilhouette(sheet, {0, 0, 1}, &singleDepths);
    omp_set_num_threads(4);
    const PathsD many = GetMeshProjectedSilhouette(sheet, {0, 0, 1}, &manyDepths);
    omp_set_num_threads(threads);

    EXPECT_GT(single.size(), 1u);
    // The comparison is exact, including contour order and start points, so merging the groups may
    // not depend on which thread finishes first.
    EXPECT_EQ(single, many);
    EXPECT_EQ(singleDepths, manyDepths);
}

TEST(ProjectedSilhouette, QuadtreeGroupsHoldAtMostFiveHundred)
{
    using Utility::GeometryHelper::makeProjectedTriangle;
    using Utility::GeometryHelper::ProjectedTriangle;
    const auto triangleAt = [&](double x, double y) {
        return makeProjectedTriangle({x, y}, {x + 0.5, y}, {x, y + 0.5});
    };

    std::vector<ProjectedTriangle> few, stacked, spread;
    // Exactly 500 triangles still fit in one group.
    for (int i = 0; i < 500; ++i)
        few.push_back(triangleAt(i % 25, i / 25));
    // The large triangle's box runs from -1 to 1.5 and the small ones from 0 to 0.5, so each box
    // has its centre at (0.25, 0.25). Splitting could not separate them, and the one group is
    // allowed to hold 501.
    for (int i = 0; i < 501; ++i) // centres coincide: nothing to split by
        stacked.push_back(i == 0 ? makeProjectedTriangle({-1, -1}, {1.5, -1}, {-1, 1.5})
                                 : triangleAt(0, 0));
    // A field of 50 by 40 positions, four times the group limit, so it has to be split.
    for (int i = 0; i < 2000; ++i)
        spread.push_back(triangleAt(i % 50, i / 50));

    EXPECT_EQ(Utility::GeometryHelper::quadtreeGroups(*Utility::GeometryHelper::buildQuadtree(few))
                  .size(),
              1u);
    EXPECT_EQ(
        Utility::GeometryHelper::quadtreeGroups(*Utility::GeometryHelper::buildQuadtree(stacked))
            .size(),
        1u);

    const auto groups =
        Utility::GeometryHelper::quadtreeGroups(*Utility::GeometryHelper::buildQuadtree(spread));
    EXPECT_GT(groups.size(), 1u);
    std::vector<int> all;
    for (const auto& group : groups) {
        EXPECT_LE(group.size(), 500u);
        all.insert(all.end(), group.begin(), group.end());
    }
    // Sorted, the indices must read 0, 1, 2 and so on, which shows that each triangle landed in
    // exactly one group. The size is asserted first because the loop reads by position.
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), spread.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], static_cast<int>(i));
    // The first group is the lower-left corner of the field.
    for (int index : groups.front())
        EXPECT_TRUE(spread[static_cast<size_t>(index)].min.x < 25 &&
                    spread[static_cast<size_t>(index)].min.y < 20);
}
