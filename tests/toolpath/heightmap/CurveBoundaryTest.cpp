// The machining boundary from a drawn curve.
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

using fbvh::FBVH;
using heightmaptest::curveMesh;

namespace {

// Five points: the last repeats the first, which closes the outline.
std::vector<glm::vec3> square(float x, float y, float side)
{
    return {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}};
}

// One lo and one hi serve both axes, so this fits only squares whose corners lie on the line x =
// y.
void expectBounds(const glm::polygon& p, float lo, float hi)
{
    EXPECT_NEAR(p.bounds.min.x, lo, 1e-3);
    EXPECT_NEAR(p.bounds.min.y, lo, 1e-3);
    EXPECT_NEAR(p.bounds.max.x, hi, 1e-3);
    EXPECT_NEAR(p.bounds.max.y, hi, 1e-3);
}

} // namespace

TEST(CurveBoundary, OutlineOfTheLastCurveWithRepeatsDropped)
{
    heightmaptest::HeightmapScene s;
    Mesh* group = s.own(heightmaptest::meshOf({}, {}, MeshType::Model));
    group->add(curveMesh(square(0, 0, 4)));
    // Five points become four: the doubled (5, 1) is dropped because the two are neighbours, while
    // the final (1, 1) stays as the closing point. The result also shows that the second child is
    // used, not the first.
    group->add(curveMesh({{1, 1, 0}, {5, 1, 0}, {5, 1, 0}, {5, 6, 0}, {1, 1, 0}}));
    FBVH e;
    const glm::polygon outline = e.getLineClipper(&s.scene, group, true);
    const std::vector<glm::dvec2> expected = {{1, 1}, {5, 1}, {5, 6}, {1, 1}};
    EXPECT_EQ(outline.points, expected);
    EXPECT_TRUE(outline.closed);

    // Nothing but models: an empty open polygon.
    Mesh* plate = s.own(heightmaptest::plateMesh(0, 0, 1, 1, 0));
    const glm::polygon none = e.getLineClipper(&s.scene, plate, true);
    EXPECT_TRUE(none.points.empty());
    EXPECT_FALSE(none.closed);
}

TEST(CurveBoundary, WorkFrameOrTheCurvesOwnCoordinates)
{
    heightmaptest::HeightmapScene s;
    // The work origin is put at (2, 3), so that work coordinates differ from scene coordinates.
    s.coordinateId =
        s.scene.addCoordinate(glm::vec3(2, 3, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Moved");
    s.scene.activateCoordinate(s.coordinateId);
    Mesh* curve = s.own(curveMesh(square(0, 0, 4)));
    curve->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)), false);
    curve->syncTransform();
    FBVH e;
    const glm::polygon moved = e.getLineClipper(&s.scene, curve, true);
    // The corner (0, 0) is carried to (10, 0) by the mesh transform, then (2, 3) is taken off for
    // the work origin: (8, -3).
    EXPECT_EQ(moved.points.front(), glm::dvec2(8, -3));
    const glm::polygon local = e.getLineClipper(&s.scene, curve, false);
    // With false, neither the mesh transform nor the work origin is applied.
    EXPECT_EQ(local.points.front(), glm::dvec2(0, 0));
}

TEST(CurveBoundary, ContainmentMovesTheSquareByTheCutterRadius)
{
    struct Case
    {
        int containment;
        float lo, hi;
    };
    // The cutter radius is 3 and the square runs from 0 to 10. Containment 1 grows it to -3..13, 0
    // shrinks it to 3..7, and 2 leaves it on the line.
    const Case cases[] = {{1, -3.0f, 13.0f}, {0, 3.0f, 7.0f}, {2, 0.0f, 10.0f}};
    for (const Case& c : cases) {
        heightmaptest::HeightmapScene s;
        Mesh* curve = s.own(curveMesh(square(0, 0, 10)));
        FBVH e;
        e.toolDiameter = 6.0f;
        e.toolContainment = c.containment;
        ASSERT_TRUE(e.setBoundaryFromMesh(&s.scene, curve)) << c.containment;
        expectBounds(e.boundary, c.lo, c.hi);
    }
}

TEST(CurveBoundary, NothingLeftKeepsTheOldBoundary)
{
    heightmaptest::HeightmapScene s;
    Mesh* big = s.own(curveMesh(square(0, 0, 10)));
    Mesh* small = s.own(curveMesh(square(0, 0, 4)));
    Mesh* plate = s.own(heightmaptest::plateMesh(0, 0, 1, 1, 0));
    FBVH e;
    e.toolDiameter = 6.0f;
    e.toolContainment = 2;
    ASSERT_TRUE(e.setBoundaryFromMesh(&s.scene, big));
    // A copy, so that the later comparison is against the points as they were before the refused
    // calls.
    const std::vector<glm::dvec2> kept = e.boundary.points;

    e.toolContainment = 0; // a 4 mm square shrunk by 3 on each side
    // 4 - 2 * 3 is negative, so no area remains and the call reports false.
    EXPECT_FALSE(e.setBoundaryFromMesh(&s.scene, small));
    // A containment outside 0 to 2 is refused even for a curve that was accepted before.
    e.toolContainment = 3;
    EXPECT_FALSE(e.setBoundaryFromMesh(&s.scene, big));
    EXPECT_EQ(e.boundary.points, kept);

    // On the line, a tree without curves gives the empty outline.
    e.toolContainment = 2;
    // Unlike the refusals above, this succeeds, and the empty outline replaces the stored
    // boundary.
    EXPECT_TRUE(e.setBoundaryFromMesh(&s.scene, plate));
    EXPECT_TRUE(e.boundary.points.empty());
}
