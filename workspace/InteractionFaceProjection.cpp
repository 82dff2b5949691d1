// Faces and models seen from above as 2D region meshes: the picked faces of
// a STEP model unit by unit (each closed hole, each other face), or the
// selected models whole.

#include "workspace/Interaction.h"

#include "cad/step/selection/StepFaceQueries.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "workspace/Application.h"
#include "workspace/PickedStepFaceUnits.h"

#include <QColor>

#include <algorithm>
#include <functional>

namespace {

using Projection = std::function<std::vector<Mesh*>(Mesh*)>;

// Gives a STEP mesh its own face selection back however the projection
// ends.
class FaceSelectionKeeper
{
public:
    explicit FaceSelectionKeeper(Mesh* mesh)
        : mesh(mesh), selected(mesh->selectedFaces), picked(mesh->pickedFace)
    {
    }
    FaceSelectionKeeper(const FaceSelectionKeeper&) = delete;
    FaceSelectionKeeper& operator=(const FaceSelectionKeeper&) = delete;
    ~FaceSelectionKeeper()
    {
        mesh->selectedFaces = selected;
        mesh->pickedFace = picked;
    }

private:
    Mesh* mesh;
    std::vector<int32_t> selected;
    int32_t picked;
};

// One projection for a plain mesh or a STEP mesh with at most one ordinary
// picked face; one per face unit otherwise, the mesh showing only that
// unit's faces while it is projected.
std::vector<Mesh*> projectFaces(Mesh* mesh, const Projection& project)
{
    std::vector<Mesh*> result;
    if (!mesh)
        return result;
    if (mesh->kind == MeshType::StepModel) {
        const std::vector<int32_t> ids = collectSelectedStepFaceIds(mesh);
        const bool holeFace =
            !ids.empty() && StepFaceSelection::ensureCurrentStepFaceSignatures(mesh) &&
            std::any_of(ids.begin(), ids.end(),
                        [&](int32_t id) { return isClosedHoleStepFace(mesh, id); });
        if (holeFace || ids.size() >= 2) {
            FaceSelectionKeeper keeper(mesh);
            for (const std::vector<int32_t>& group : groupSelectedStepFaces(mesh)) {
                if (group.empty())
                    continue;
                mesh->selectedFaces = group;
                mesh->pickedFace = group.back();
                const std::vector<Mesh*> regions = project(mesh);
                result.insert(result.end(), regions.begin(), regions.end());
            }
            return result;
        }
    }
    return project(mesh);
}

} // namespace

std::vector<Mesh*> Interaction::Get3DModel2DProj_SelectFace(Mesh* mesh)
{
    Application* app = getApp();
    if (!app || !app->getScene() || !app->pocket3DGenerator)
        return {};
    Pocket3DGenerator& generator = *app->pocket3DGenerator;
    return projectFaces(mesh, [&](Mesh* m) {
        return generator.getMeshesFromPolygonList_AllYK(generator.getAll3DMeshesFromScene(), m);
    });
}

std::vector<Mesh*> Interaction::Get3DModel2DProj_SelectFace_Chamfer3D(Mesh* mesh)
{
    Scene* scene = getScene();
    if (!scene)
        return {};
    return projectFaces(mesh, [&](Mesh* m) {
        Pocket3DGenerator generator(scene);
        return generator.getMeshesFromPolygonList_AllYK(generator.getAll3DMeshesFromScene(), m);
    });
}

std::vector<Mesh*> Interaction::Get3DModel2DProj_SelectFace_Chamfer3D_AlreadyChamfer(Mesh* mesh,
                                                                                     double& size)
{
    Scene* scene = getScene();
    if (!scene)
        return {};
    // The chamfer's size: the widest of its faces across from their edge.
    size = 0.0;
    return projectFaces(mesh, [&](Mesh* m) -> std::vector<Mesh*> {
        Pocket3DGenerator generator(scene);
        Mesh* region = generator.getMeshesFromPolygonList_AllYK_Chamfer3D(m);
        size = std::max(size, static_cast<double>(generator.chamferWidth));
        if (region)
            return {region};
        return {};
    });
}

std::vector<Mesh*> Interaction::Get3DModel2DProj_SelectModel()
{
    Application* app = getApp();
    if (!app || !app->getScene() || !app->pathGenerator)
        return {};
    return app->pathGenerator->generateContour2DByProjectMesh_DozIr(
        app->getScene()->selectedMeshes, glm::vec3(1.0f, 0.0f, 0.0f), false,
        PathGenerator::AllContours);
}

std::vector<Mesh*> Interaction::get3DModelto2DProj_SelectModel()
{
    Application* app = getApp();
    if (!app || !app->getScene() || !app->pathGenerator)
        return {};
    return app->pathGenerator->generateContour2DByProjectMeshYK_Coordinate(
        app->getScene()->selectedMeshes, glm::vec3(1.0f, 0.0f, 0.0f), false);
}

std::vector<Mesh*> Interaction::Get3DModel2DProj(QColor)
{
    return {};
}

glm::mat4 Interaction::GetCurrentModelWorldTransform()
{
    Scene* scene = getScene();
    if (!scene)
        return glm::mat4(1.0f);
    AxisNodeMesh* coordinate = scene->getCoordinateById(scene->currentCoordinateId);
    return coordinate ? coordinate->worldMatrix : glm::mat4(1.0f);
}
