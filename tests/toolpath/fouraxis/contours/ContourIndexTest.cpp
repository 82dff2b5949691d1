/*
 * Checks direction interpolation, the grid index over a planar contour, the nearest-point lookup
 * on that index and the test for a tool bypass crossing marked contour edges. The index tests
 * share a 4 by 4 square in the plane with normal +z, cut into cells of size 1, so expected values
 * can be worked out by hand. Its points and arc lengths come from BuildContourIndex, and the
 * lookup and the bypass test then read them under the same frame. Edge k runs from corner k to the
 * next: edge 0 on y = 0, edge 1 on x = 4, edge 2 on y = 4, edge 3 on x = 0.
 */
#include "toolpath/fouraxis/contours/ContourIndex.h"
#include "toolpath/fouraxis/contours/SlerpDirection.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

using namespace FourAxisContours;

namespace {

// Compares by the length of the difference, so the tolerance covers the whole vector and not one
// component at a time.
void expectNear(const glm::vec3& a, const glm::vec3& b, const char* what)
{
    EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-5f) << what;
}

const LayerFrame kPlaneFrame = MakeLayerFrame(glm::vec3(0, 0, 1));

// With closed set, the first corner is repeated at the end, which gives five points for the same
// four edges.
std::vector<glm::vec3> indexSquare(float size, bool closed)
{
    std::vector<glm::vec3> c{{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
    if (closed)
        c.push_back(c.front());
    return c;
}

PipelinePose posed(const glm::vec3& p, const glm::vec3& d)
{
    PipelinePose pose;
    pose.position = p;
    pose.toolDirection = d;
    return pose;
}

} // namespace

TEST(ContourIndex, SlerpBetweenDirections)
{
    // The component of a unit vector at 45 degrees to two axes.
    const float h = std::sqrt(0.5f);
    const glm::vec3 a(1, 0, 0), b(-1, 0, 0);
    // Inputs need not be unit vectors, but the results are: (2,0,0) and (0,2,0) halfway give
    // (h,h,0). Opposite directions have no single arc between them, so the result jumps from a to
    // b at t = 0.5. A zero vector gives way to the other one, and two of them fall back to +z.
    struct Case
    {
        const char* name;
        glm::vec3 a, b;
        float t;
        glm::vec3 expected;
    } cases[] = {
        {"opposite at 0.5 gives b", a, b, 0.5f, b},
        {"opposite at 0.49 gives a", a, b, 0.49f, a},
        {"two zero vectors", {0, 0, 0}, {0, 0, 0}, 0.3f, {0, 0, 1}},
        {"one zero vector", {0, 0, 0}, {0, 3, 0}, 0.3f, {0, 1, 0}},
        {"a right angle halved", {2, 0, 0}, {0, 2, 0}, 0.5f, {h, h, 0}},
        {"nearly equal, linear",
         {1, 0, 0},
         {1, 0.01f, 0},
         0.5f,
         glm::normalize(glm::vec3(1, 0.005f, 0))},
    };
    for (const Case& c : cases)
        expectNear(SlerpDirection(c.a, c.b, c.t), c.expected, c.name);
}

TEST(ContourIndex, ClosedAndOpenContoursIndexAlike)
{
    const ContourIndex closed = BuildContourIndex(indexSquare(4, true), kPlaneFrame, 1.0f);
    const ContourIndex open = BuildContourIndex(indexSquare(4, false), kPlaneFrame, 1.0f);
    EXPECT_EQ(closed.points, open.points);
    EXPECT_EQ(closed.arcLength, open.arcLength);
    EXPECT_EQ(closed.grid, open.grid);
    ASSERT_EQ(closed.points.size(), 4u);
    // The perimeter counts the closing edge, 12 + 4 = 16, while arcLength holds the start of each
    // edge and so ends at 12.
    EXPECT_FLOAT_EQ(closed.perimeter, 16.0f);
    EXPECT_EQ(closed.arcLength, (std::vector<float>{0, 4, 8, 12}));
    // the closing edge (3 → 0) runs along x = 0, cells (0 or -1, 0 … 4)
    const auto& cell = closed.grid.at(ContourCellKey(0, 2));
    EXPECT_NE(std::find(cell.begin(), cell.end(), 3u), cell.end());
    // The cell size has a floor: asking for 0 gives 1e-4, even with no points.
    EXPECT_EQ(BuildContourIndex({}, kPlaneFrame, 0.0f).cellSize, 1e-4f);
}

TEST(ContourIndex, NearestPointsWithinTheNineCells)
{
    const ContourIndex index = BuildContourIndex(indexSquare(4, true), kPlaneFrame, 1.0f);
    glm::vec2 projected;
    const ContourProjection onEdge =
        NearestContourPoint(glm::vec3(4.5f, 1.0f, 7.0f), index, kPlaneFrame, &projected);
    // The height 7 along the plane normal is dropped, so it adds nothing to the distance below.
    EXPECT_EQ(projected, glm::vec2(4.5f, 1.0f));
    EXPECT_FLOAT_EQ(onEdge.squaredDistance, 0.25f);
    // Edge 1 starts at arc length 4 and the foot of the point lies 1 along it: 4 + 1 = 5, and 1 /
    // 4 = 0.25 as edge parameter.
    EXPECT_FLOAT_EQ(onEdge.arcPosition, 5.0f);
    EXPECT_EQ(onEdge.edgeIndex, 1u);
    EXPECT_FLOAT_EQ(onEdge.edgeParameter, 0.25f);
    EXPECT_EQ(onEdge.tangent, glm::vec2(0, 1));

    // at the start: 0, not the perimeter
    const ContourProjection start =
        NearestContourPoint(glm::vec3(-0.1f, -0.1f, 0), index, kPlaneFrame);
    EXPECT_FLOAT_EQ(start.arcPosition, 0.0f);
    // two cells away from every edge: nothing found
    const ContourProjection far = NearestContourPoint(glm::vec3(2.0f, 6.5f, 0), index, kPlaneFrame);
    // The largest float means no edge was found. The point is in row 6, so rows 5 to 7 are
    // searched, and the nearest edge lies on y = 4.
    EXPECT_EQ(far.squaredDistance, 3.4028235e38f);
}

TEST(ContourIndex, BypassMustNotCrossMarkedEdges)
{
    const ContourIndex index = BuildContourIndex(indexSquare(4, true), kPlaneFrame, 1.0f);
    // Inside the square, the tool pointing +x reaches past edge 1 (x = 4).
    const std::vector<PipelinePose> poses{posed({2, 1, 0}, {1, 0, 0}), posed({2, 3, 0}, {1, 0, 0})};
    const std::vector<bool> all(4, true);
    struct Case
    {
        // From x = 2 a reach of 3 ends at x = 5 and crosses edge 1 after 2; a reach of 1.5 stops
        // at 3.5. An ignored length of 2.5 covers that crossing. An edge beyond the end of the
        // mask counts as unmarked.
        const char* name;
        std::vector<bool> mask;
        float reach, ignore;
        bool clear;
    } cases[] = {
        {"crosses the marked edge", all, 3.0f, 0.0f, false},
        {"edge unmarked", {true, false, true, true}, 3.0f, 0.0f, true},
        {"missing mask bits", {true}, 3.0f, 0.0f, true},
        {"short of the edge", all, 1.5f, 0.0f, true},
        {"crossing within the ignored length", all, 3.0f, 2.5f, true},
    };
    for (const Case& c : cases) {
        // Starts as true so that the clear cases show the call resets it.
        bool hit = true;
        EXPECT_EQ(BypassClearOfContour(poses, 0.5f, index.points, kPlaneFrame, c.mask, c.reach,
                                       c.ignore, hit),
                  c.clear)
            << c.name;
        EXPECT_EQ(hit, !c.clear) << c.name;
    }
    // a tool segment along edge 0 (parallel to it) is never a crossing
    bool hit = true;
    EXPECT_TRUE(BypassClearOfContour({posed({0.5f, 0, 0}, {1, 0, 0})}, 0.5f, index.points,
                                     kPlaneFrame, {true, false, false, false}, 2.0f, 0.0f, hit));
    EXPECT_FALSE(hit);
    EXPECT_TRUE(BypassClearOfContour({}, 0.5f, index.points, kPlaneFrame, all, 3.0f, 0.0f, hit));
}
