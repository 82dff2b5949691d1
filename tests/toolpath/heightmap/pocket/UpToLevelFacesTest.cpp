// What rises above a pocket floor, face by face on a STEP-like floor mesh
// and whole meshes otherwise.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using pockettest::FaceModel;
using pockettest::PocketScene;

class UpToLevelFaces : public ::testing::Test, protected PocketScene
{
protected:
    // The floor face: a square from 0 to 10 at z 0, face 1.
    static int32_t floorFace(FaceModel& model)
    {
        return model.quad({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0});
    }
    // The floor of `floorMesh`'s selection as the level box.
    glm::AABB levelOf(Mesh* floorMesh)
    {
        glm::AABB box;
        pocket.getSelectedMeshesPolygon({floorMesh}, box, true, false);
        return box;
    }
    // Runs the search with the log captured.
    std::vector<glm::polygon> search(std::vector<Mesh*> meshes, Mesh* floorMesh,
                                     const glm::AABB& level)
    {
        ::testing::internal::CaptureStdout();
        std::vector<glm::polygon> result =
            pocket.getSelectedMeshesUptoPolygon(meshes, floorMesh, outlines, level, true);
        log = ::testing::internal::GetCapturedStdout();
        return result;
    }

    std::vector<glm::polygon> outlines{glm::polygon({{0, 0}, {1, 1}})};
    std::string log;
};

TEST_F(UpToLevelFaces, ABossStandsUpAndItsTopIsProjected)
{
    FaceModel model;
    floorFace(model);
    pockettest::boxFaces(model, {4, 4, 0}, {6, 6, 3}); // bottom 2, top 3, walls 4 to 7
    Mesh* part = underFrame(model.build());
    part->selectedFaces = {1};
    part->pickedFace = 1;
    moveFrame({10, -5, 20});

    const std::vector<glm::polygon> up = search({part}, part, levelOf(part));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_NEAR(pockettest::areaOf(up[0]), 4.0, 1e-3);
    EXPECT_NEAR(up[0].bounds.min.x, 4.0f, 1e-4);
    EXPECT_TRUE(outlines.empty());
    // The walls stand up too but have no area seen from above.
    EXPECT_NE(log.find("up_face_ids.size = 5\n"), std::string::npos) << log;
    EXPECT_NE(log.find("project_face_ids.size=1 (horiz_only=1)"), std::string::npos) << log;
    EXPECT_EQ(part->selectedFaces, (std::vector<int32_t>{1}));
    EXPECT_EQ(part->pickedFace, 1);
}

TEST_F(UpToLevelFaces, WallsTouchingTheBorderWithinOneDegreeOfVerticalAreDropped)
{
    struct Case
    {
        const char* name;
        float lean; // how far the wall's top stands out past x 10
        std::size_t outlines;
    };
    const Case cases[] = {
        {"vertical", 0.0f, 0u},
        {"1.5 degrees off", 4.0f * std::tan(1.5f * 3.14159265f / 180.0f), 1u},
    };
    for (const Case& c : cases) {
        FaceModel model;
        floorFace(model);
        // A wall along x 10 from z 1 to 5, wholly above the floor.
        model.quad({10, 0, 1}, {10, 10, 1}, {10 + c.lean, 10, 5}, {10 + c.lean, 0, 5});
        Mesh* part = underFrame(model.build());
        part->selectedFaces = {1};
        part->pickedFace = 1;
        outlines = {glm::polygon({{0, 0}, {1, 1}})};
        search({part}, part, levelOf(part));
        EXPECT_EQ(outlines.size(), c.outlines) << c.name;
        EXPECT_NE(log.find("up_out_face_ids.size = " + std::to_string(c.outlines)),
                  std::string::npos)
            << c.name << log;
    }
}

TEST_F(UpToLevelFaces, ANearlyLevelFaceAtTheBorderJoinsTheUpFaces)
{
    FaceModel model;
    floorFace(model);
    // Rising 0.005 over 5 mm: its normal within 0.9999 of vertical, its box
    // not flat; it reaches the border at x 10.
    model.quad({5, 2, 2}, {10, 2, 2.005f}, {10, 8, 2.005f}, {5, 8, 2});
    Mesh* part = underFrame(model.build());
    part->selectedFaces = {1};
    part->pickedFace = 1;
    const std::vector<glm::polygon> up = search({part}, part, levelOf(part));
    EXPECT_NE(log.find("[UP FACE] supplemented_horizontal=1\n"), std::string::npos) << log;
    ASSERT_EQ(up.size(), 1u);
    EXPECT_NEAR(pockettest::areaOf(up[0]), 30.0, 1e-2);
    EXPECT_TRUE(outlines.empty());
}

TEST_F(UpToLevelFaces, OnlySteepUpFacesEndTheSearchEarly)
{
    FaceModel model;
    floorFace(model);
    model.quad({5, 2, 0}, {5, 8, 0}, {5, 8, 3}, {5, 2, 3}); // a wall inside
    Mesh* part = underFrame(model.build());
    part->selectedFaces = {1};
    part->pickedFace = -1;
    // A model standing on the floor that would be an island if looked at.
    Mesh* standing = box({2, 2, 0}, {3, 3, 1});
    const std::vector<glm::polygon> up = search({part, standing}, part, levelOf(part));
    EXPECT_TRUE(up.empty());
    EXPECT_TRUE(outlines.empty());
    EXPECT_EQ(log.find("project_face_ids"), std::string::npos) << log;
    EXPECT_EQ(part->selectedFaces, (std::vector<int32_t>{1}));
    EXPECT_EQ(part->pickedFace, -1);
}

TEST_F(UpToLevelFaces, TheLevelTopTestIsExactOnlyForWholeMeshes)
{
    // A floor sloping from z 0 to 2 and a flat STEP plate 0.0005 below the
    // level top, straddling the footprint's border.
    FaceModel floorModel;
    floorModel.quad({0, 0, 0}, {10, 0, 2}, {10, 10, 2}, {0, 10, 0});
    FaceModel plateModel;
    plateModel.quad({-5, 2, 1.9995f}, {5, 2, 1.9995f}, {5, 8, 1.9995f}, {-5, 8, 1.9995f});
    Mesh* plate = underFrame(plateModel.build());
    for (int32_t kind : {int32_t(MeshType::Model), int32_t(MeshType::StepModel)}) {
        Mesh* floorMesh = underFrame(floorModel.build(kind));
        floorMesh->selectedFaces = {1};
        floorMesh->pickedFace = 1;
        outlines.clear();
        search({floorMesh, plate}, floorMesh, levelOf(floorMesh));
        const bool wholeMeshes = kind == MeshType::Model;
        EXPECT_EQ(outlines.size(), wholeMeshes ? 1u : 0u) << kind;
        // Nothing is logged when whole meshes are judged.
        EXPECT_EQ(log.empty(), wholeMeshes) << kind << log;
    }
}

} // namespace
