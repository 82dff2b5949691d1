// Meshes seen from above: the triangle collector, floor polygons, outline
// polygons and bottom points.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using pockettest::FaceModel;
using pockettest::PocketScene;

// Runs small hand-made meshes through the pocket generator's polygon calls and checks the count,
// area, extent and order of what comes back. The mesh's own selectedFaces and pickedFace steer the
// result, so tests set them before the call. Extents come back through reference arguments, which
// are read only after it.
class SelectedMeshPolygons : public ::testing::Test, protected PocketScene
{
protected:
    // A 10 x 10 x 5 box at the origin, STEP-like.
    Mesh* stepBox()
    {
        FaceModel model;
        pockettest::boxFaces(model, {0, 0, 0}, {10, 10, 5});
        return underFrame(model.build());
    }
};

TEST_F(SelectedMeshPolygons, WithoutSelectionEveryTriangleCounts)
{
    Mesh* mesh = stepBox();
    glm::AABB box;
    // Six faces of two triangles each make 12 triangles, and three corners apiece give 36 points.
    EXPECT_EQ(pocket.getTrianglesClipper(mesh, box, true).size(), 36u);
    EXPECT_EQ(box.max.z, 5.0f);
    EXPECT_FALSE(pocket.isNearVerticalStepFace(mesh));
    glm::AABB floorBox;
    const std::vector<glm::polygon> floors =
        pocket.getSelectedMeshesPolygon({mesh}, floorBox, true, false);
    // From above the walls have no area and the top covers the bottom, so a single 10 x 10 square
    // remains.
    ASSERT_EQ(floors.size(), 1u);
    // Closing gaps rounds the corners a little.
    EXPECT_NEAR(pockettest::areaOf(floors[0]), 100.0, 1e-2);
}

TEST_F(SelectedMeshPolygons, ASelectedWallBecomesTheHullOfItsFootprint)
{
    Mesh* mesh = stepBox();
    // The x range expected below is still 0 to 10, so a result shifted by 3 either way would fail.
    moveFrame({3, 0, 0});
    mesh->selectedFaces = {3}; // the wall at y = 0
    mesh->pickedFace = 3;
    EXPECT_TRUE(pocket.isNearVerticalStepFace(mesh));
    glm::AABB box;
    const std::vector<glm::polygon> floors =
        pocket.getSelectedMeshesPolygon({mesh}, box, true, false);
    ASSERT_EQ(floors.size(), 1u);
    // A wall seen from above collapses to a line, so the points are checked instead of an area.
    for (const glm::dvec2& p : floors[0].points) {
        EXPECT_NEAR(p.y, 0.0, 1e-6);
        EXPECT_GE(p.x, -1e-6);
        EXPECT_LE(p.x, 10.0 + 1e-6);
    }
    EXPECT_EQ(box.min.z, 0.0f);
    EXPECT_EQ(box.max.z, 5.0f);
}

TEST_F(SelectedMeshPolygons, AHoledFaceIsOneHullUnlessItsTrianglesAreKept)
{
    // A square ring face from 0 to 10 around a hole from 4 to 6, at z 2.
    FaceModel model;
    const float z = 2.0f;
    // Gives one rectangle as two triangles, six corners in all.
    const auto q = [&](float x0, float y0, float x1, float y1) {
        return std::vector<glm::vec3>{{x0, y0, z}, {x1, y0, z}, {x1, y1, z},
                                      {x0, y0, z}, {x1, y1, z}, {x0, y1, z}};
    };
    std::vector<glm::vec3> ring;
    // The four strips cover 40 + 40 + 8 + 8 = 96, which is the full 100 less the hole's 4. They go
    // into one face, so id 1 selects the whole ring.
    for (const auto& part : {q(0, 0, 10, 4), q(0, 6, 10, 10), q(0, 4, 4, 6), q(6, 4, 10, 6)})
        ring.insert(ring.end(), part.begin(), part.end());
    model.face(ring);
    Mesh* mesh = underFrame(model.build());
    mesh->selectedFaces = {1};
    mesh->pickedFace = 1;

    glm::AABB box;
    // With the third argument false the hull spans the hole, hence 100 and not 96.
    const std::vector<glm::polygon> hull =
        pocket.getSelectedMeshesPolygon({mesh}, box, false, false);
    ASSERT_EQ(hull.size(), 1u);
    EXPECT_NEAR(pockettest::areaOf(hull[0]), 100.0, 1e-3);
    const std::vector<glm::polygon> kept =
        pocket.getSelectedMeshesPolygon({mesh}, box, true, false);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NEAR(pockettest::areaOf(kept[0]), 100.0, 1e-2);
    // The hole comes as a second polygon after the outer one, and its area is measured as
    // positive.
    EXPECT_NEAR(pockettest::areaOf(kept[1]), 4.0, 1e-2);
    // Segment pairs: every edge once as a pair, the ring closed.
    EXPECT_EQ(kept[0].points.size() % 2, 0u);
    EXPECT_TRUE(kept[0].closed);
}

TEST_F(SelectedMeshPolygons, OutlinesDropSlivers)
{
    // Right triangles of area just under 0.005 and of 0.006, apart.
    Mesh* thin = underFrame(heightmaptest::meshOf({{0, 0, 0}, {0.125f, 0, 0}, {0, 0.0797f, 0}},
                                                  {0, 1, 2}, MeshType::Model));
    Mesh* kept = underFrame(heightmaptest::meshOf({{5, 0, 0}, {5.125f, 0, 0}, {5, 0.096f, 0}},
                                                  {0, 1, 2}, MeshType::Model));
    Mesh* large = underFrame(heightmaptest::plateMesh(10, 0, 12, 2, 0));
    glm::AABB box;
    const std::vector<glm::polygon> outlines =
        pocket.getSelectedMeshesPolygonOutline({thin, kept, large}, box);
    // Half of 0.125 x 0.0797 is about 0.00498 and is dropped; half of 0.125 x 0.096 is 0.006 and
    // is kept.
    ASSERT_EQ(outlines.size(), 2u);
    // The plate comes first although it was passed last, so the result does not follow the input
    // order.
    EXPECT_NEAR(pockettest::areaOf(outlines[0]), 4.0, 1e-3);
    EXPECT_NEAR(pockettest::areaOf(outlines[1]), 0.006, 1e-4);
    EXPECT_EQ(box.max.x, 12.0f);
}

TEST_F(SelectedMeshPolygons, BottomPointsOfACubeAndHeightsOfAPartAboveZero)
{
    Mesh* cube = box({1, 2, 3}, {4, 5, 6});
    glm::AABB box;
    const glm::polygon bottom = pocket.getSelectedMeshesPolygonOnlyMinZ(cube, box);
    // The order is part of the check: x runs first, then y, with each bottom corner present once.
    EXPECT_EQ(bottom.points, (std::vector<glm::dvec2>{{1, 2}, {4, 2}, {1, 5}, {4, 5}}));
    EXPECT_EQ(box.min, glm::vec3(1, 2, 3));
    EXPECT_EQ(box.max, glm::vec3(4, 5, 6));

    // Starting at 99 shows that both values are really written.
    float minZ = 99.0f;
    float maxZ = 99.0f;
    const std::vector<glm::polygon> floors = pocket.getSelectedMeshesPolygon({cube}, minZ, maxZ);
    EXPECT_EQ(floors.size(), 1u);
    // The lower height is 0 although the cube starts at z 3; the upper one is its true top.
    EXPECT_EQ(minZ, 0.0f);
    EXPECT_EQ(maxZ, 6.0f);
}

} // namespace
