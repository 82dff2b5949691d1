// The 3D chamfer dialog's lower edge lines, read off a headless workspace's
// scene: real STEP models written by the geometry library and loaded by the
// workspace, a plain mesh beside them, and the selection deciding which
// models give their world boxes.
#include "geometry/FileHelper.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/ui/operations/dialogs/BlockStep.h"
#include "tests/ui/operations/dialogs/DialogFacade.h"
#include "ui/operations/dialogs/Chamfer3DPathWgt.h"
#include "workspace/Interaction.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ChamferDialogsDownLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetFacadeState();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override { resetFacadeState(); }

    // A dx x dy x 5 block at x0 on the floor, written as STEP and opened by
    // the workspace; returns its STEP model mesh.
    Mesh* openBlock(const char* name, double x0, double dx, double dy)
    {
        const std::string file = folder.filePath(name).toStdString();
        EXPECT_TRUE(chamfertest::writeBlockStep(file, x0, dx, dy, 5));
        Mesh* model = nullptr;
        for (const std::string& id :
             workspace.open(Utility::utf8ToWstring(file), LoadFormat::ByExtension, false))
            if (Mesh* root = workspace.mainScene->getMeshById(id))
                root->traverse([&](Mesh* node) {
                    if (!model && node->kind == MeshType::StepModel)
                        model = node;
                });
        EXPECT_NE(model, nullptr) << workspace.openError();
        return model;
    }

    // A plain model mesh (a triangle) in the scene.
    Mesh* plainMesh()
    {
        auto* geometry = new Geometry();
        geometry->position.data = {glm::vec3(0.0f, 20.0f, 0.0f), glm::vec3(10.0f, 20.0f, 0.0f),
                                   glm::vec3(0.0f, 30.0f, 0.0f)};
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Model);
        mesh->updateBoundingBox();
        workspace.mainScene->addToCoordinate(mesh);
        return mesh;
    }

    void select(const std::vector<Mesh*>& meshes)
    {
        std::vector<std::string> ids;
        for (Mesh* mesh : meshes)
            ids.push_back(mesh->uuid);
        dialogFacade().selectedMeshes(ids);
        ASSERT_EQ(workspace.mainScene->selectedMeshes.size(), meshes.size());
    }

    QTemporaryDir folder;
    HeadlessWorkspace workspace;
};

TEST_F(ChamferDialogsDownLines, OneBoxPerSelectedStepModelInSelectionOrder)
{
    Mesh* narrow = openBlock("narrow.step", 0, 20, 10);
    Mesh* wide = openBlock("wide.step", 40, 30, 12);
    ASSERT_TRUE(narrow && wide);
    Mesh* plain = plainMesh();

    // Nothing selected: no lines, and the boxes are left as they were.
    const glm::AABB kept(glm::vec3(-1.0f), glm::vec3(1.0f));
    std::vector<glm::AABB> boxes{kept};
    EXPECT_TRUE(Chamfer3DPathWgt::GetDnLine(boxes).empty());
    ASSERT_EQ(boxes.size(), 1u);

    // The wide block, the plain mesh, then the narrow block: two boxes
    // appended after the one held, the wide block's first.
    select({wide, plain, narrow});
    const std::vector<Mesh*> lines = Chamfer3DPathWgt::GetDnLine(boxes);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_FLOAT_EQ(boxes[0].min.x, kept.min.x);
    EXPECT_NEAR(boxes[1].min.x, 40.0f, 1e-3);
    EXPECT_NEAR(boxes[1].max.x - boxes[1].min.x, 30.0f, 1e-3);
    EXPECT_NEAR(boxes[1].max.y - boxes[1].min.y, 12.0f, 1e-3);
    EXPECT_NEAR(boxes[2].min.x, 0.0f, 1e-3);
    EXPECT_NEAR(boxes[2].max.x - boxes[2].min.x, 20.0f, 1e-3);
    EXPECT_NEAR(boxes[2].max.z - boxes[2].min.z, 5.0f, 1e-3);
    // The lines are what the projection gives for the two models alone.
    size_t fromModels = 0;
    for (Mesh* model : {wide, narrow}) {
        double size = 0.0;
        for (Mesh* line :
             dialogFacade().Get3DModel2DProj_SelectFace_Chamfer3D_AlreadyChamfer(model, size)) {
            ++fromModels;
            delete line;
        }
    }
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines.size(), fromModels);
    // New meshes outside the scene, the caller's to free.
    for (Mesh* line : lines) {
        EXPECT_EQ(workspace.mainScene->getMeshById(line->uuid), nullptr);
        delete line;
    }

    // Only the plain mesh: nothing.
    select({plain});
    std::vector<glm::AABB> none;
    EXPECT_TRUE(Chamfer3DPathWgt::GetDnLine(none).empty());
    EXPECT_TRUE(none.empty());
}

} // namespace
