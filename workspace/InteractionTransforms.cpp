// Typed transforms of the selection, the gizmo's mode and anchor, centring
// on the stock, and the orientation reset.
#include "workspace/Interaction.h"

#include "geometry/GizmoMath.h"
#include "geometry/StockFit.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/SelectedTransformUndo.h"
#include "workspace/WorkspaceView.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/ImageTransfromCommand.h"
#include "workspace/commands/TransCommand.h"

#include <QDebug>

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace {

// Below this a centring move is no move at all.
constexpr float kAlignedWithin = 0.000001f;

// A null mesh counts as not planar.
bool planarKind(const Mesh* mesh)
{
    return mesh && (mesh->kind == MeshType::Vector2D || mesh->kind == MeshType::Image);
}

} // namespace

void Interaction::setTransformType(bool move, bool rotate, bool scale)
{
    WorkspaceView& workspace = view();
    // With no flag set the gizmo is only switched off; the operation it had stays stored in the
    // view.
    if (!move && !rotate && !scale) {
        workspace.setGizmoEnabled(false);
        return;
    }
    workspace.setGizmoEnabled(true);
    // If several flags are set, rotate wins over scale and scale over move.
    workspace.setGizmoOperation(rotate
                                    ? ImGuizmo::ROTATE_X | ImGuizmo::ROTATE_Y | ImGuizmo::ROTATE_Z
                                : scale ? ImGuizmo::SCALE
                                        : ImGuizmo::TRANSLATE);
}

void Interaction::setAnchorMode(int mode)
{
    Scene* scene = getScene();
    // Without a scene the mode is not stored at all.
    if (!scene)
        return;
    view().setGizmoAnchorMode(mode);
    // Rebinding comes after the mode is set, so that it runs with the new anchor mode.
    view().rebindGizmo();
    Sigs::get()->sigSelectionChanged(scene->selectedMeshes, false);
}

int Interaction::getAnchorMode()
{
    return view().gizmoAnchorMode();
}

void Interaction::setTransform(float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                               float sy, float sz)
{
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty() || !scene->selectedMeshes.front())
        return;
    WorkspaceView& workspace = view();
    Mesh* first = scene->selectedMeshes.front();
    float position[3], angles[3], scales[3];
    // Of the three results only the angles, in degrees, are used below, to turn wanted angles into
    // differences.
    ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(first->worldMatrix), position, angles,
                                          scales);
    const int operation = workspace.gizmoOperation();
    // The first selected mesh decides for the whole selection whether the flat or the spatial
    // branch applies.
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
            // The tolerance keeps rounding in the decomposed angles from counting as an input.
            if (std::abs(difference) > 0.01f) {
                scene->manualRotate3D(difference, axis);
                // One axis per call: the angles were read before this turn and would no longer
                // hold for a second one. With angles (0, 0, 30) and (0, 0, 45) wanted, axis 2
                // turns by 15.
                break;
            }
        }
    } else if (operation == ImGuizmo::TRANSLATE) {
        scene->manualMove(tx, ty, tz);
    }
    // Runs even when no branch matched the operation, so listeners and the gizmo are refreshed
    // either way.
    Sigs::get()->sigSelectMeshes(scene->selectedMeshes);
    workspace.rebindGizmo();
}

void Interaction::setTransform2(float tx, float ty, float tz, float rx, float ry, float rz,
                                float sx, float sy, float sz)
{
    view().setGizmoTransform({tx, ty, tz, rx, ry, rz, sx, sy, sz});
}

void Interaction::setRotationWorld(float x, float y, float z)
{
    Scene* scene = getScene();
    if (!scene || (std::abs(x) < 0.0001f && std::abs(y) < 0.0001f && std::abs(z) < 0.0001f))
        return;
    // One axis is turned per call, y before z before x: (10, 0, 5) turns by 5 about z only.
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
    if (!scene || scene->selectedMeshes.empty())
        return glm::vec3(0.0f);
    AxisNodeMesh* node = scene->getCoordinateById(scene->currentCoordinateId);
    if (!node)
        return glm::vec3(0.0f);
    // Column 3 of the gizmo matrix is its world position; the inverse of the node's matrix
    // expresses it in the current coordinate system. The early returns give the zero vector, which
    // a caller cannot tell from an anchor at the origin.
    return glm::vec3(glm::inverse(node->worldMatrix) * view().gizmoMatrix()[3]);
}

namespace {

// Moves the selection so that the gizmo's anchor reaches the target; the
// height only when there is one and the gizmo is not planar. False when
// the move is below `within` on every axis (nothing is applied then).
bool moveAnchorTo(Interaction& facade, const stockfit::CentreTarget& target, float within)
{
    const glm::vec3 anchor = facade.getSelectedGizmoPositionInCoordinate();
    // The move is a difference: target (50, 30) with the anchor at (20, 40) gives (30, -10). z
    // stays 0 unless the target has a height and the gizmo is not planar.
    glm::vec3 move(target.x - anchor.x, target.y - anchor.y, 0.0f);
    if (target.z && !facade.view().gizmoPlanar())
        move.z = *target.z - anchor.z;
    if (std::abs(move.x) < within && std::abs(move.y) < within && std::abs(move.z) < within)
        return false;
    // Has to precede setTransform, which picks what to apply by the gizmo's current operation; in
    // its move branches the rotation and scale arguments are not read.
    facade.view().setGizmoOperation(ImGuizmo::TRANSLATE);
    facade.setTransform(move.x, move.y, move.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

} // namespace

void Interaction::moveModeltoCenter(int originPoint)
{
    WorkspaceView& workspace = view();
    // Set before the checks, so the gizmo switches to moving even when nothing is selected.
    workspace.setGizmoOperation(ImGuizmo::TRANSLATE);
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    const glm::vec3 size = workspace.services().gridBox().getDiagonal();
    const auto target = stockfit::centreTarget(originPoint, size.x, size.y, size.z, false);
    // An absolute value is never below -1, so the move is applied even when it is zero;
    // quickAlignSelectedToStockCenter passes a real tolerance instead.
    if (target)
        moveAnchorTo(*this, *target, -1.0f);
}

void Interaction::quickAlignSelectedToStockCenter()
{
    Scene* scene = getScene();
    Coordinates* coordinates = ProjectManager::getInstance().getCurCoordinates();
    if (!scene || scene->selectedMeshes.empty() || !coordinates)
        return;
    // The cast gives null both when no mesh has that name and when the mesh found is not a
    // GridMesh.
    auto* grid = dynamic_cast<GridMesh*>(scene->getMeshByName("grid"));
    if (!grid)
        return;
    // Refreshed first, because the size read on the next line comes from these bounds.
    grid->updateBoundingBox();
    const glm::vec3 size = grid->getWorldBounds().getDiagonal();
    const auto target = stockfit::centreTarget(static_cast<int>(coordinates->getOriginPoint()),
                                               size.x, size.y, size.z, true);
    if (target)
        moveAnchorTo(*this, *target, kAlignedWithin);
}

void Interaction::quickAlignGraphicsToStockCenter(Graphics* layer)
{
    if (!layer)
        return;
    // The selection the user had is not put back: it is replaced by the layer's meshes and is
    // empty at the end. Anchor mode 0 also stays set.
    unSelectedMeshes();
    selectMeshes(layer);
    // Follows the selecting, as setAnchorMode rebinds the gizmo and reports the meshes selected at
    // that moment.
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
    transformSelectedWithUndo(
        getScene(),
        [](Mesh& mesh) {
            // Works out the new matrix for one mesh, with the centre of its world bounds as the
            // second argument; the other callback rebinds the gizmo.
            return stockfit::withoutRotation(mesh.worldMatrix, mesh.getWorldBounds().getCenter());
        },
        [this] { view().rebindGizmo(); });
}

void Interaction::setCentertoCenterMode(int mode)
{
    view().setCenterToCenterMode(mode);
    Scene* scene = getScene();
    if (!scene)
        return;
    // 0 clears the state, the active flag and the source id; 1 sets only the state and leaves the
    // other two. Other modes reach the view alone.
    if (mode == 0) {
        scene->centerMoveState = 0;
        scene->centerMoveActive = false;
        scene->centerMoveSourceId.clear();
    } else if (mode == 1) {
        scene->centerMoveState = 1;
    }
}

void Interaction::setImageTransform(double brightness, double contrast, double gamma)
{
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty() || !scene->selectedMeshes.front())
        return;
    // Only the first selected mesh is changed, and it must carry an imageAttr, since the new
    // record starts as a copy of it.
    Mesh* image = scene->selectedMeshes.front();
    // The image's own record, so the values the panel does not set stay.
    Image_Attr attr = *image->imageAttr;
    attr.brightness = brightness;
    attr.contrastRatio = contrast;
    attr.gamma = gamma;
    // The mesh's own record is not written here; the new values travel in the command, which goes
    // through the undo history.
    CommandManager::instance()->add(new ImageTransfromCommand(image, attr));
}
