// Faces and models seen from above as 2D region meshes: the picked faces of
// a STEP model unit by unit (each closed hole, each other face), or the
// selected models whole.

#include "workspace/Interaction.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "workspace/Application.h"
#include "workspace/ChamferDownLines.h"
#include "workspace/FaceUnitProjection.h"

#include <QColor>

#include <algorithm>
#include <functional>

// Turns picked faces or selected models into flat region meshes. Two of the face queries give
// projectFaceUnits a callback that makes the meshes for one unit, and differ in which pocket
// generator that callback uses. The whole-model queries go to the application's path generator
// with the scene's current selection. When the scene or a needed generator is absent the answer is
// an empty list, so callers see the same result as for a projection that found nothing.
std::vector<Mesh*> Interaction::Get3DModel2DProj_SelectFace(Mesh* mesh)
{
    Application* app = getApp();
    if (!app || !app->getScene() || !app->pocket3DGenerator)
        return {};
    Pocket3DGenerator& generator = *app->pocket3DGenerator;
    return projectFaceUnits(mesh, [&](Mesh* m) {
        return generator.getMeshesFromPolygonList_AllYK(generator.getAll3DMeshesFromScene(), m);
    });
}

std::vector<Mesh*> Interaction::Get3DModel2DProj_SelectFace_Chamfer3D(Mesh* mesh)
{
    Scene* scene = getScene();
    if (!scene)
        return {};
    return projectFaceUnits(mesh, [&](Mesh* m) {
        // Built afresh on every callback from the scene alone. Nothing carries over from one unit
        // to the next, and the application's own pocket generator need not exist.
        Pocket3DGenerator generator(scene);
        return generator.getMeshesFromPolygonList_AllYK(generator.getAll3DMeshesFromScene(), m);
    });
}

// Without a scene the list is empty and size keeps the value the caller gave it, so set it before
// the call.
std::vector<Mesh*> Interaction::Get3DModel2DProj_SelectFace_Chamfer3D_AlreadyChamfer(Mesh* mesh,
                                                                                     double& size)
{
    Scene* scene = getScene();
    if (!scene)
        return {};
    return alreadyChamferedRegions(*scene, mesh, size);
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

// The matrix leads from the current work system to the world; its inverse leads back. Without a
// scene or a current system the identity is returned, so points multiplied by it stay where they
// are.
glm::mat4 Interaction::GetCurrentModelWorldTransform()
{
    Scene* scene = getScene();
    if (!scene)
        return glm::mat4(1.0f);
    AxisNodeMesh* coordinate = scene->getCoordinateById(scene->currentCoordinateId);
    return coordinate ? coordinate->worldMatrix : glm::mat4(1.0f);
}
