// The largest contour (or the hull) of all planes as an outline mesh, and
// the nesting depth of outlines by the even-odd rule.

#include "tests/toolpath/slicing/SlicerSceneFixtures.h"
#include "tests/toolpath/slicing/SlicingFixtures.h"
#include "toolpath/slicing/MeshSlicer.h"

#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

using namespace slicingtest;

namespace {

class SlicerLargestContour : public SlicerSceneTest
{
protected:
    // The outline mesh's vertices, or none for no mesh.
    std::vector<glm::vec3> largest(const std::vector<std::vector<struct Contour>>& planes,
                                   bool offset, bool hull, float toolRadius = 1.0f)
    {
        ContourParam param;
        param.toolRadius = toolRadius;
        MeshSlicer slicer;
        std::unique_ptr<Mesh> mesh(
            slicer.GetMaxContourInContours(planes, param, generator, offset, hull));
        if (!mesh)
            return {};
        EXPECT_EQ(mesh->name, "cubeMesh");
        EXPECT_EQ(mesh->kind, MeshType::Vector2D);
        return mesh->geometry->position.data;
    }

    PathGenerator generator{&scene};
};

std::vector<glm::vec3> flatRing(std::vector<glm::vec3> corners)
{
    corners.push_back(corners.front());
    corners.push_back(corners.front());
    return corners;
}

glm::polygon squarePolygon(double x0, double y0, double x1, double y1)
{
    return polygonOf({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

} // namespace

TEST_F(SlicerLargestContour, TheLargestContourOfAllPlanesBecomesTheOutline)
{
    const auto big = square(0, 0, 10, 10, true, 1);
    const auto small = square(3, 3, 7, 7, true, 2);
    // Four corners, the first again, and once more to close the mesh.
    const std::vector<glm::vec3> bigMesh =
        flatRing({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    EXPECT_EQ(largest({{contour(big)}, {contour(small)}}, false, false), bigMesh);
    EXPECT_EQ(largest({{contour(small)}, {contour(big)}}, false, false), bigMesh);

    // Ties: the later plane, then the earlier contour of one plane.
    const auto left = square(0, 0, 2, 2);
    const auto right = square(5, 0, 7, 2);
    EXPECT_EQ(largest({{contour(left)}, {contour(right)}}, false, false)[0], glm::vec3(5, 0, 0));
    EXPECT_EQ(largest({{contour(left), contour(right)}}, false, false)[0], glm::vec3(0, 0, 0));

    // Area 0 still beats the start.
    EXPECT_EQ(largest({{contour({{1, 1, 0}, {2, 2, 0}})}}, false, false),
              std::vector<glm::vec3>({{1, 1, 0}, {2, 2, 0}, {1, 1, 0}, {1, 1, 0}}));

    // No contour points: no outline, no mesh.
    EXPECT_TRUE(largest({{contour({})}, {}}, false, false).empty());
    EXPECT_TRUE(largest({}, false, true).empty());
}

TEST_F(SlicerLargestContour, TheHullOfAllPointsRunsCounterClockwise)
{
    const auto big = square(0, 0, 10, 10, false);
    EXPECT_EQ(largest({{contour(square(3, 3, 7, 7))}, {contour(big)}}, false, true),
              flatRing({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));

    // An L shape: the reflex corner (1, 1), the edge point (1, 0) and the
    // repeated corner leave the hull.
    const std::vector<glm::vec3> l = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0},
                                      {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    EXPECT_EQ(largest({{contour(l)}}, false, true),
              flatRing({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 2, 0}}));
}

TEST_F(SlicerLargestContour, TheOffsetWidensByOnePointOneToolRadii)
{
    const std::vector<glm::vec3> vertices =
        largest({{contour(square(0, 0, 10, 10))}}, true, false, 2.0f);
    ASSERT_GT(vertices.size(), 4u);
    glm::AABB box;
    for (const glm::vec3& v : vertices)
        box.extend(v);
    EXPECT_NEAR(box.min.x, -2.2f, 1e-3f);
    EXPECT_NEAR(box.min.y, -2.2f, 1e-3f);
    EXPECT_NEAR(box.max.x, 12.2f, 1e-3f);
    EXPECT_NEAR(box.max.y, 12.2f, 1e-3f);
    EXPECT_EQ(vertices.front(), vertices.back());
}

TEST(SlicerLargestContourCounts, NestingDepthByTheEvenOddRule)
{
    const std::vector<glm::polygon> nested = {squarePolygon(0, 0, 10, 10),
                                              squarePolygon(2, 2, 8, 8), squarePolygon(4, 4, 6, 6)};
    EXPECT_EQ(MeshSlicer::GetPolygonsNumberInPolygons(nested), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(MeshSlicer::GetPolygonNumberInPolygons(nested, -1), -1);
    EXPECT_EQ(MeshSlicer::GetPolygonNumberInPolygons(nested, 3), -1);

    // An empty polygon counts 0; a two-point one holds nothing but lies in
    // the square.
    const std::vector<glm::polygon> odd = {squarePolygon(0, 0, 10, 10), glm::polygon(),
                                           polygonOf({{1, 1}, {9, 9}})};
    EXPECT_EQ(MeshSlicer::GetPolygonsNumberInPolygons(odd), std::vector<int>({0, 0, 1}));

    // Edges: the left one counts as inside, the right one as outside; only
    // the first point is tested.
    const glm::polygon unit = squarePolygon(0, 0, 1, 1);
    EXPECT_EQ(MeshSlicer::GetPolygonNumberInPolygons({unit, polygonOf({glm::dvec2(0, 0.5)})}, 1),
              1);
    EXPECT_EQ(MeshSlicer::GetPolygonNumberInPolygons({unit, polygonOf({glm::dvec2(1, 0.5)})}, 1),
              0);
    EXPECT_EQ(MeshSlicer::GetPolygonNumberInPolygons(
                  {unit, polygonOf({{0.5, 0.5}, {5, 5}, {5, 0.5}})}, 1),
              1);

    const std::vector<struct Contour> contours = {contour(square(0, 0, 10, 10)),
                                                  contour(square(2, 2, 8, 8)), contour({}),
                                                  contour({{0.5f, 0.5f, 0}, {9, 9, 0}})};
    const int expected[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(MeshSlicer::GetContourNumberInContours(contours, i), expected[i]) << i;
    EXPECT_EQ(MeshSlicer::GetContourNumberInContours(contours, 4), -1);
}
