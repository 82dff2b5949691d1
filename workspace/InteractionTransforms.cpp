// Typed transforms of the selection, the gizmo's mode and anchor, centring
// on the stock, and the orientation reset.
#include "Interaction.h"

#include "Application.h"
#include "AxisNodeMesh.h"
#include "CommandManager.h"
#include "Coordinates.h"
#include "GizmoController.h"
#include "GizmoMath.h"
#include "Graphics.h"
#include "GridMesh.h"
#include "Mesh.h"
#include "MeshType.h"
#include "ProjectManager.h"
#include "Scene.h"
#include "Sigs.h"
#include "StockFit.h"
#include "TransCommand.h"

#include <QDebug>

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace {

// Below this a centring move is no move at all.
constexpr float kAlignedWithin = 0.000001f;

Gizmo::GizmoController* transformGizmo(Application* app)
{
    return app ? app->gizmoController.get() : nullptr;
}

bool planarKind(const Mesh* mesh)
{
    return mesh && (mesh->kind == MeshType::Vector2D || mesh->kind == MeshType::Image);
}

} // namespace

void Interaction::setTransformType(bool move, bool rotate, bool scale)
{
    Gizmo::GizmoController* gizmo = transformGizmo(getApp());
    if (!gizmo)
        return;
    if (!move && !rotate && !scale) {
        gizmo->setEnabled(false);
        return;
    }
    gizmo->setEnabled(true);
    gizmo->setMode(rotate  ? ImGuizmo::ROTATE_X | ImGuizmo::ROTATE_Y | ImGuizmo::ROTATE_Z
                   : scale ? ImGuizmo::SCALE
                           : ImGuizmo::TRANSLATE);
}

void Interaction::setAnchorMode(int mode)
{
    Gizmo::GizmoController* gizmo = transformGizmo(getApp());
    Scene* scene = getScene();
    if (!gizmo || !scene)
        return;
    gizmo->anchorMode = mode;
    gizmo->rebind();
    Sigs::get()->sigSelectionChanged(scene->selectedMeshes, false);
}

int Interaction::getAnchorMode()
{
    Gizmo::GizmoController* gizmo = transformGizmo(getApp());
    return gizmo ? gizmo->anchorMode : 0;
}

void Interaction::setTransform(float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                               float sy, float sz)
{
    Scene* scene = getScene();
    Gizmo::GizmoController* gizmo = transformGizmo(getApp());
    if (!scene || !gizmo || scene->selectedMeshes.empty() || !scene->selectedMeshes.front())
        return;
    Mesh* first = scene->selectedMeshes.front();
    float position[3], angles[3], scales[3];
    ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(first->worldMatrix), position, angles,
                                          scales);
    const int operation = gizmo->operation;
    if (planarKind(first)) {
        qDebug() << "typed transform of a flat mesh, gizmo operation" << operation;
        if (operation == (ImGuizmo::SCALE_X | ImGuizmo::SCALE_Y))
            scene->manualScale(sx, sy, 0.0f);
        else if (operation == ImGuizmo::ROTATE_Z)
            scene->manualRotate(rz - angles[2]);
        else if (operation == (ImGuizmo::TRANSLATE_X | ImGuizmo::TRANSLATE_Y))
            scene->manualMove(tx, ty, 0.0f);
    } else if (operation == ImGuizmo::SCALE) {
        scene->manualScale(sx, sy, sz);
    } else if (operation == (ImGuizmo::ROTATE_X | ImGuizmo::ROTATE_Y | ImGuizmo::ROTATE_Z)) {
        const float wanted[3] = {rx, ry, rz};
        for (int axis = 0; axis < 3; ++axis) {
            const float difference = wanted[axis] - angles[axis];
            if (std::abs(difference) > 0.01f) {
                scene->manualRotate3D(difference, axis);
                break;
            }
        }
    } else if (operation == ImGuizmo::TRANSLATE) {
        scene->manualMove(tx, ty, tz);
    }
    Sigs::get()->sigSelectMeshes(scene->selectedMeshes);
    gizmo->rebind();
}

void Interaction::setTransform2(float tx, float ty, float tz, float rx, float ry, float rz,
                                float sx, float sy, float sz)
{
    if (Gizmo::GizmoController* gizmo = transformGizmo(getApp()))
        gizmo->setTransform(tx, ty, tz, rx, ry, rz, sx, sy, sz);
}

void Interaction::setRotationWorld(float x, float y, float z)
{
    Scene* scene = getScene();
    if (!scene || (std::abs(x) < 0.0001f && std::abs(y) < 0.0001f && std::abs(z) < 0.0001f))
        return;
    if (y != 0.0f)
        scene->manualRotate3D(y, 1);
    else if (z != 0.0f)
        scene->manualRotate3D(z, 2);
    else
        scene->manualRotate3D(x, 0);
}

glm::vec3 Interaction::getSelectedGizmoPositionInCoordinate()
{
    Scene* scene = getScene();
    Gizmo::GizmoController* gizmo = transformGizmo(getApp());
    if (!scene || !gizmo || scene->selectedMeshes.empty())
        return glm::vec3(0.0f);
    AxisNodeMesh* node = scene->getCoordinateById(scene->currentCoordinateId);
    if (!node)
        return glm::vec3(0.0f);
    return glm::vec3(glm::inverse(node->worldMatrix) * gizmo->matrix[3]);
}

namespace {

// Moves the selection so that the gizmo's anchor reaches the target; the
// height only when there is one and the gizmo is not planar. False when
// the move is below `within` on every axis (nothing is applied then).
bool moveAnchorTo(Interaction& facade, Gizmo::GizmoController& gizmo,
                  const stockfit::CentreTarget& target, float within)
{
    const glm::vec3 anchor = facade.getSelectedGizmoPositionInCoordinate();
    glm::vec3 move(target.x - anchor.x, target.y - anchor.y, 0.0f);
    if (target.z && !gizmo.planar)
        move.z = *target.z - anchor.z;
    if (std::abs(move.x) < within && std::abs(move.y) < within && std::abs(move.z) < within)
        return false;
    gizmo.setMode(ImGuizmo::TRANSLATE);
    facade.setTransform(move.x, move.y, move.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

} // namespace

void Interaction::moveModeltoCenter(int originPoint)
{
    Application* app = getApp();
    Gizmo::GizmoController* gizmo = transformGizmo(app);
    if (!gizmo)
        return;
    gizmo->setMode(ImGuizmo::TRANSLATE);
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    const glm::vec3 size = app->getGtidBondBox().getDiagonal();
    const auto target = stockfit::centreTarget(originPoint, size.x, size.y, size.z, false);
    if (target)
        moveAnchorTo(*this, *gizmo, *target, -1.0f);
}

void Interaction::quickAlignSelectedToStockCenter()
{
    Scene* scene = getScene();
    Gizmo::GizmoController* gizmo = transformGizmo(getApp());
    Coordinates* coordinates = ProjectManager::getInstance().getCurCoordinates();
    if (!scene || !gizmo || scene->selectedMeshes.empty() || !coordinates)
        return;
    auto* grid = dynamic_cast<GridMesh*>(scene->getMeshByName("grid"));
    if (!grid)
        return;
    grid->updateBoundingBox();
    const glm::vec3 size = grid->getWorldBounds().getDiagonal();
    const auto target = stockfit::centreTarget(static_cast<int>(coordinates->getOriginPoint()),
                                               size.x, size.y, size.z, true);
    if (target)
        moveAnchorTo(*this, *gizmo, *target, kAlignedWithin);
}

void Interaction::quickAlignGraphicsToStockCenter(Graphics* layer)
{
    if (!layer)
        return;
    unSelectedMeshes();
    selectMeshes(layer);
    setAnchorMode(0);
    quickAlignSelectedToStockCenter();
    unSelectedMeshes();
}

void Interaction::quickAlignAllModelsToStockCenter()
{
    Coordinates* coordinates = ProjectManager::getInstance().getCurCoordinates();
    if (!coordinates)
        return;
    for (const Graphics* layer : coordinates->getGraphics()) {
        const int type = layer ? static_cast<int>(layer->getType()) : -1;
        if ((type == 0 || type == 1 || type == 2) && isSelected())
            quickAlignSelectedToStockCenter();
    }
    setAnchorMode(0);
    if (!ProjectManager::getInstance().getProjectInfo().lst3DModels.isEmpty() && isSelected())
        quickAlignSelectedToStockCenter();
}

void Interaction::resetSelectedOrientation()
{
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    std::vector<Mesh*> meshes;
    std::vector<glm::mat4> before, after;
    for (Mesh* mesh : scene->selectedMeshes) {
        if (!mesh)
            continue;
        const glm::mat4 old = mesh->worldMatrix;
        const auto upright = stockfit::withoutRotation(old, mesh->getWorldBounds().getCenter());
        if (!upright)
            continue;
        mesh->setTransform(*upright, true);
        meshes.push_back(mesh);
        before.push_back(old);
        after.push_back(*upright);
    }
    if (meshes.empty())
        return;
    auto* command = new TransCommand(meshes, before, after);
    command->operationKind = 1;
    command->redo();
    CommandManager::instance()->add(command);
    if (Gizmo::GizmoController* gizmo = transformGizmo(getApp()))
        gizmo->rebind();
}

void Interaction::setCentertoCenterMode(int mode)
{
    Application* app = getApp();
    if (!app)
        return;
    app->centerToCenterMode = mode;
    Scene* scene = getScene();
    if (!scene)
        return;
    if (mode == 0) {
        scene->centerMoveState = 0;
        scene->centerMoveActive = false;
        scene->centerMoveSourceId.clear();
    } else if (mode == 1) {
        scene->centerMoveState = 1;
    }
}
