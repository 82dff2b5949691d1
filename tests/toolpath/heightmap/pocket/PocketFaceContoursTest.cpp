// Selected faces as contour meshes for the contour and chamfer operations.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using pockettest::FaceModel;
using pockettest::PocketScene;

class PocketFaceContours : public ::testing::Test, protected PocketScene
{
};

TEST_F(PocketFaceContours, EachFaceGroupBringsItsFloorContours)
{
    // Two floors: face 1 (0 to 10 at z 0) and face 2 (20 to 30 at z -2),
    // a model standing on the first.
    FaceModel model;
    model.quad({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0});
    model.quad({20, 0, -2}, {30, 0, -2}, {30, 10, -2}, {20, 10, -2});
    Mesh* part = underFrame(model.build());
    box({4, 4, 0}, {6, 6, 2});
    for (const auto& [face, standing] : {std::pair{1, 1u}, std::pair{2, 0u}}) {
        part->selectedFaces = {face};
        part->pickedFace = face;
        const std::vector<Mesh*> contours =
            pocket.getMeshesFromPolygonList_AllYK(pocket.getAll3DMeshesFromScene(), part);
        ASSERT_EQ(contours.size(), 1u + standing) << face;
        EXPECT_EQ(contours[0]->name, "tempMeshFaceContour_" + contours[0]->uuid);
        EXPECT_EQ(contours[0]->parent, scene.getCoordinateById(coordinateId));
        EXPECT_EQ(pocket.floorMinZ, face == 1 ? 0.0f : -2.0f);
        for (std::size_t k = 1; k < contours.size(); ++k) {
            EXPECT_EQ(contours[k]->parent, nullptr);
            EXPECT_EQ(scene.getMeshById(contours[k]->uuid), nullptr);
            delete contours[k];
        }
    }
}

TEST_F(PocketFaceContours, AHoledFaceGivesItsHull)
{
    FaceModel model;
    const auto q = [](float x0, float y0, float x1, float y1) {
        return std::vector<glm::vec3>{{x0, y0, 1}, {x1, y0, 1}, {x1, y1, 1},
                                      {x0, y0, 1}, {x1, y1, 1}, {x0, y1, 1}};
    };
    std::vector<glm::vec3> ring;
    for (const auto& part : {q(0, 0, 10, 4), q(0, 6, 10, 10), q(0, 4, 4, 6), q(6, 4, 10, 6)})
        ring.insert(ring.end(), part.begin(), part.end());
    model.face(ring);
    Mesh* part = underFrame(model.build());
    part->pickedFace = 1;
    const std::vector<Mesh*> contours = pocket.getMeshesFromPolygonList_AllYK({part}, part);
    ASSERT_EQ(contours.size(), 1u);
    for (const glm::vec3& p : contours[0]->geometry->position.data)
        EXPECT_EQ(p.z, 1.0f);
}

TEST_F(PocketFaceContours, ChamferFloorsAreOpenChainsOfTheBottomVertices)
{
    Mesh* cube = box({1, 2, 3}, {4, 5, 6});
    const std::unique_ptr<Mesh> chain(pocket.getMeshesFromPolygonList_AllYK_Chamfer3D(cube));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->parent, nullptr);
    // Vertex order, not around the outline: three segments, none closing.
    const std::vector<glm::vec3> expected = {{1, 2, 3}, {4, 2, 3}, {4, 2, 3},
                                             {1, 5, 3}, {1, 5, 3}, {4, 5, 3}};
    EXPECT_EQ(chain->geometry->position.data, expected);

    Mesh* spike = underFrame(
        heightmaptest::meshOf({{0, 0, 0}, {1, 0, 2}, {0, 1, 2}}, {0, 1, 2}, MeshType::Model));
    const std::unique_ptr<Mesh> lone(pocket.getMeshesFromPolygonList_AllYK_Chamfer3D(spike));
    ASSERT_NE(lone, nullptr);
    EXPECT_TRUE(lone->geometry->position.data.empty());
}

TEST_F(PocketFaceContours, DebugLinesNeedTwoPoints)
{
    const std::size_t before = scene.getCoordinateById(coordinateId)->children.size();
    debugRenderCLinesToScene(&scene, {{{0, 0}}, {{5, 5}}}, glm::vec3(1, 0, 0), "debug", 0.0f);
    EXPECT_EQ(scene.getCoordinateById(coordinateId)->children.size(), before);
    debugRenderCLinesToScene(&scene, {{{0, 0}, {5, 0}, {5, 5}}}, glm::vec3(1, 0, 0), "debug", 2.0f);
    const std::vector<Mesh*>& hung = scene.getCoordinateById(coordinateId)->children;
    ASSERT_EQ(hung.size(), before + 1);
    Mesh* lines = hung.back();
    EXPECT_EQ(lines->name, "debug");
    EXPECT_EQ(lines->geometry->position.data.size(), 6u);
}

} // namespace
