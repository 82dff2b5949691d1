// Whether a mesh, or a STEP model's selected faces, holds a triangle lying
// wholly above a height.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

namespace {

using pockettest::FaceModel;
using pockettest::PocketScene;

class ConcaveConvexFaces : public ::testing::Test, protected PocketScene
{
};

TEST_F(ConcaveConvexFaces, TrianglesWhollyAboveTheHeight)
{
    // Face 1 at z 0 to 4, face 2 a flat triangle at z 6, face 3 one
    // triangle whose corners carry faces 1, 2 and 3 at z 8.
    FaceModel model;
    model.face({{0, 0, 0}, {1, 0, 4}, {0, 1, 4}});
    model.face({{2, 0, 6}, {3, 0, 6}, {2, 1, 6}});
    model.face({{4, 0, 8}, {5, 0, 8}, {4, 1, 8}});
    Mesh* step = underFrame(model.build());
    step->geometry->face_id.data[6] = 1.0f;
    step->geometry->face_id.data[7] = 2.0f;
    Mesh* plain = underFrame(
        heightmaptest::meshOf({{0, 0, 5}, {1, 0, 6}, {0, 1, 6}}, {0, 1, 2}, MeshType::Model));
    Mesh* line = underFrame(
        heightmaptest::meshOf({{0, 0, 9}, {1, 0, 9}, {0, 1, 9}}, {0, 1, 2}, MeshType::Vector2D));
    struct Case
    {
        const char* name;
        Mesh* mesh;
        std::vector<int32_t> selected;
        int32_t picked;
        float z;
        bool above;
    };
    const Case cases[] = {
        {"a corner exactly at the height does not count", plain, {}, -1, 5.0f, false},
        {"just below the lowest corner", plain, {}, -1, 4.999f, true},
        {"no selection: the whole mesh", step, {}, -1, 7.0f, true},
        {"selected faces at or below the height", step, {1}, 1, 4.0f, false},
        {"the picked face alone", step, {}, 2, 5.0f, true},
        {"corners of three selected faces count", step, {1, 2, 3}, 3, 7.0f, true},
        {"a corner outside the selection", step, {2, 3}, 3, 7.0f, false},
        {"a line mesh is no model", line, {}, -1, 0.0f, false},
    };
    for (const Case& c : cases) {
        c.mesh->selectedFaces = c.selected;
        c.mesh->pickedFace = c.picked;
        EXPECT_EQ(pocket.isMeshRelativeConcaveOrConvex(c.mesh, c.z), c.above) << c.name;
    }
}

TEST_F(ConcaveConvexFaces, TheMeshesOwnPlacementCounts)
{
    // A plate outside the work frame's tree, so the frame can move alone.
    Mesh* plate = own(heightmaptest::plateMesh(0, 0, 1, 1, 0));
    EXPECT_FALSE(pocket.isMeshRelativeConcaveOrConvex(plate, 5.0f));
    plate->move(glm::vec3(0, 0, 10));
    EXPECT_TRUE(pocket.isMeshRelativeConcaveOrConvex(plate, 5.0f));
    // Heights are measured in the work frame.
    moveFrame({0, 0, 8});
    EXPECT_FALSE(pocket.isMeshRelativeConcaveOrConvex(plate, 5.0f));
    EXPECT_TRUE(pocket.isMeshRelativeConcaveOrConvex(plate, 1.0f));
}

TEST_F(ConcaveConvexFaces, WithoutAWorkFrameTheWorldIsUsed)
{
    Scene bare;
    Mesh* plate = heightmaptest::plateMesh(0, 0, 1, 1, 0);
    bare.add(plate);
    plate->move(glm::vec3(0, 0, 10));
    Pocket3DGenerator generator(&bare);
    EXPECT_TRUE(generator.isMeshRelativeConcaveOrConvex(plate, 9.0f));
    EXPECT_FALSE(generator.isMeshRelativeConcaveOrConvex(plate, 10.0f));
    EXPECT_EQ(generator.getMeshWorldBoundBox(plate, true).min.z, 10.0f);
}

} // namespace
