// The single machining outline of a mesh tree: projected triangles united,
// the largest outline kept and offset by the containment rule.
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

using fbvh::FBVH;
using heightmaptest::plateMesh;

namespace {

void expectBox(const std::vector<glm::polygon>& result, glm::vec2 lo, glm::vec2 hi)
{
    ASSERT_EQ(result.size(), 1u);
    const glm::AABB& b = result.front().bounds;
    EXPECT_NEAR(b.min.x, lo.x, 1e-3);
    EXPECT_NEAR(b.min.y, lo.y, 1e-3);
    EXPECT_NEAR(b.max.x, hi.x, 1e-3);
    EXPECT_NEAR(b.max.y, hi.y, 1e-3);
}

// A square frame: outer side 20, a 10 mm hole in the middle, 8 triangles.
Mesh* frameMesh()
{
    return heightmaptest::meshOf(
        {{0, 0, 0},
         {20, 0, 0},
         {20, 20, 0},
         {0, 20, 0},
         {5, 5, 0},
         {15, 5, 0},
         {15, 15, 0},
         {5, 15, 0}},
        {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7}, MeshType::Model);
}

} // namespace

TEST(MeshTriangleClip, SquareByContainment)
{
    struct Case
    {
        int containment;
        float offset;
        float lo, hi;
    };
    const Case cases[] = {
        {2, 0.0f, 0.0f, 10.0f},  {0, 0.0f, 3.0f, 7.0f}, {1, 0.0f, -3.0f, 13.0f},
        {1, 1.0f, -4.0f, 14.0f}, {0, 1.0f, 2.0f, 8.0f}, {2, -1.0f, 1.0f, 9.0f},
    };
    for (const Case& c : cases) {
        heightmaptest::HeightmapScene s;
        Mesh* square = s.own(plateMesh(0, 0, 10, 10, 2));
        FBVH e;
        e.toolDiameter = 6.0f;
        e.toolContainment = c.containment;
        e.boundOffset = c.offset;
        SCOPED_TRACE(c.containment);
        expectBox(e.getTrianglesClipper(&s.scene, square, true), {c.lo, c.lo}, {c.hi, c.hi});
    }
    heightmaptest::HeightmapScene s;
    FBVH e;
    e.toolContainment = 3;
    EXPECT_TRUE(e.getTrianglesClipper(&s.scene, s.own(plateMesh(0, 0, 10, 10, 2)), true).empty());
}

TEST(MeshTriangleClip, LargestOutlineWinsAndHolesAreIgnored)
{
    heightmaptest::HeightmapScene s;
    FBVH e;
    e.toolContainment = 2;
    Mesh* group = s.own(heightmaptest::meshOf({}, {}, MeshType::Model));
    group->add(plateMesh(0, 0, 10, 10, 0));
    group->add(plateMesh(30, 0, 50, 20, 0));
    expectBox(e.getTrianglesClipper(&s.scene, group, true), {30, 0}, {50, 20});

    // Equal areas: the outline whose box starts lowest in y, then in x.
    Mesh* twins = s.own(heightmaptest::meshOf({}, {}, MeshType::Model));
    twins->add(plateMesh(20, 5, 30, 15, 0));
    twins->add(plateMesh(40, 5, 50, 15, 0));
    twins->add(plateMesh(0, 6, 10, 16, 0));
    expectBox(e.getTrianglesClipper(&s.scene, twins, true), {20, 5}, {30, 15});

    // The hole of a frame is not part of the chosen outline.
    e.toolContainment = 0;
    e.toolDiameter = 2.0f;
    const std::vector<glm::polygon> frame =
        e.getTrianglesClipper(&s.scene, s.own(frameMesh()), true);
    expectBox(frame, {1, 1}, {19, 19});
}

TEST(MeshTriangleClip, OnlyPlainModelsCountAndTheFrameIsChosen)
{
    heightmaptest::HeightmapScene s;
    s.coordinateId =
        s.scene.addCoordinate(glm::vec3(5, 1, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Moved");
    s.scene.activateCoordinate(s.coordinateId);
    FBVH e;
    e.toolContainment = 2;
    // A STEP model with a plain child: the parent's own triangles are skipped.
    Mesh* step = s.own(heightmaptest::boxMesh(glm::vec3(0), glm::vec3(40), MeshType::StepModel));
    step->add(plateMesh(10, 10, 14, 12, 0));
    expectBox(e.getTrianglesClipper(&s.scene, step, true), {5, 9}, {9, 11});
    expectBox(e.getTrianglesClipper(&s.scene, step, false), {10, 10}, {14, 12});

    // No triangles at all: nothing.
    EXPECT_TRUE(e.getTrianglesClipper(&s.scene,
                                      s.own(heightmaptest::curveMesh({{0, 0, 0}, {1, 1, 0}})), true)
                    .empty());

    // setTrianglesFromMesh keeps the first outline as the boundary.
    Mesh* square = s.own(plateMesh(0, 0, 10, 10, 2));
    e.setTrianglesFromMesh(&s.scene, square);
    EXPECT_EQ(e.triangles.size(), 2u);
    EXPECT_NEAR(e.boundary.bounds.min.x, -5.0, 1e-3);
    EXPECT_NEAR(e.boundary.bounds.max.x, 5.0, 1e-3);
    e.setTrianglesFromMesh(&s.scene, nullptr);
    EXPECT_EQ(e.triangles.size(), 2u);
}
