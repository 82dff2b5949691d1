/*
 * Ties a selection of meshes to one gizmo transform and carries drags and typed values over to
 * them. Binding stores each mesh's pose relative to the gizmo; update draws the gizmo, which may
 * change its transform, and moveBoundMeshes composes the meshes' new poses from the two. Methods
 * that use an existing binding call checkBound first, so that meshes gone from the scene are
 * dropped before their pointers are used. The vectors filled by binding run parallel by index and
 * have to be rebuilt together.
 */
#include "render/gizmo/GizmoController.h"

#include "render/core/Camera.h"
#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/GizmoControlsPanel.h"
#include "render/gizmo/GizmoPoses.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace Gizmo {

// The display settings are static, so all controllers share them.
bool GizmoController::showGizmoControls = false;
int GizmoController::gizmoModeChoice = 0;
bool GizmoController::gizmoLocal = false;
bool GizmoController::gizmoView = false;
float GizmoController::gizmoSizeSetting = 1.5f;
float GizmoController::gizmoLineWidthSetting = 3.0f;
glm::vec3 GizmoController::rotationDegrees{0.0f};

namespace {

bool isFlat(const Mesh* mesh)
{
    return mesh->kind == MeshType::Vector2D || mesh->kind == MeshType::Image;
}

} // namespace

GizmoController::GizmoController(Application* owner, GizmoHost host)
    : application(owner), host(std::move(host))
{
}

Scene* GizmoController::scene() const
{
    return host.scene ? host.scene() : nullptr;
}

glm::mat4 GizmoController::matrix() const
{
    return transformToMatrix(gizmoTransform);
}

// Any one bit of a group selects it, with translate tested before rotate and scale. The result
// maps to itself, so bind can apply this again on each rebind. An operation with none of these
// bits passes unchanged.
int GizmoController::planarOperation(int op)
{
    if (op & ImGuizmo::TRANSLATE)
        return ImGuizmo::TRANSLATE_X | ImGuizmo::TRANSLATE_Y;
    if (op & ImGuizmo::ROTATE)
        return ImGuizmo::ROTATE_Z;
    if (op & ImGuizmo::SCALE)
        return ImGuizmo::SCALE_X | ImGuizmo::SCALE_Y;
    return op;
}

glm::vec3 GizmoController::calAnchorPoint(const glm::AABB& box)
{
    bool backSide = false;
    if (Scene* s = scene())
        if (AxisNodeMesh* node = s->getCoordinateById(s->currentCoordinateId))
            backSide = node->isOnBackSide();
    // Read only after anchorPointOnBox succeeds; for a mode out of range the previous anchor is
    // kept.
    glm::vec3 point;
    if (anchorPointOnBox(box, anchorMode, backSide, point))
        anchorPoint = point;
    return anchorPoint;
}

void GizmoController::bind(std::vector<Mesh*> meshes)
{
    // Nulls go first because the loops below dereference each entry.
    meshes.erase(std::remove(meshes.begin(), meshes.end(), nullptr), meshes.end());
    boundMeshes = std::move(meshes);
    boundIds.clear();
    relativeMatrices.clear();
    relativeTransforms.clear();
    bindWorldMatrices.clear();
    // Whether the handles show is the chosen transform type's business
    // (setEnabled): a selection alone, a pick on a guided page say, must not
    // hand the user a handle that drags the part.
    planar = std::any_of(boundMeshes.begin(), boundMeshes.end(), isFlat);
    // An operation chosen before a drawing was bound takes its planar form.
    if (planar)
        operation = planarOperation(operation);
    if (boundMeshes.empty()) {
        gizmoTransform = Object::Transform();
    } else {
        glm::AABB box;
        for (Mesh* mesh : boundMeshes)
            box.extend(mesh->getWorldBounds());
        calAnchorPoint(box);
        // A single mesh lends the gizmo its rotation and scale, while several share an unrotated,
        // unscaled one. Either way it sits at the anchor point.
        if (boundMeshes.size() == 1) {
            gizmoTransform = boundMeshes.front()->worldTransform;
            gizmoTransform.position = anchorPoint;
        } else {
            gizmoTransform = Object::Transform();
            gizmoTransform.position = anchorPoint;
        }
        // Since the gizmo matrix times its inverse cancels out, a mesh stays put until the gizmo
        // moves. With an unrotated, unscaled gizmo at x 10 and a mesh at x 14 the offset is 4, so
        // dragging the gizmo to 15 puts the mesh at 19.
        const glm::mat4 inverseGizmo = glm::inverse(transformToMatrix(gizmoTransform));
        for (Mesh* mesh : boundMeshes) {
            relativeMatrices.push_back(inverseGizmo * mesh->worldMatrix);
            relativeTransforms.push_back(relativeTransform(mesh->worldTransform, gizmoTransform));
        }
    }
    // The baseline from which update computes deltaTransform.
    startTransform = gizmoTransform;
    for (Mesh* mesh : boundMeshes) {
        boundIds.push_back(mesh->uuid);
        bindWorldMatrices.push_back(mesh->worldMatrix);
    }
}

void GizmoController::bind(Mesh* mesh)
{
    if (!mesh)
        return;
    boundMeshes = {mesh};
    boundIds = {mesh->uuid};
    // Here the gizmo takes the mesh's own origin instead of an anchor on its box, so the relative
    // transform is the identity. A null mesh leaves the current binding as it is.
    gizmoTransform = mesh->worldTransform;
    relativeMatrices = {glm::inverse(transformToMatrix(gizmoTransform)) * mesh->worldMatrix};
    relativeTransforms = {Object::Transform()};
    startTransform = gizmoTransform;
    bindWorldMatrices = {mesh->worldMatrix};
}

void GizmoController::rebind()
{
    if (!checkBound())
        return;
    // Binding again measures the meshes where they now stand, so the next delta counts from this
    // pose.
    bind(std::vector<Mesh*>(boundMeshes));
}

void GizmoController::setMode(int op)
{
    operation = planar ? planarOperation(op) : op;
    rebind();
}

bool GizmoController::checkBound()
{
    if (boundMeshes.empty())
        return false;
    Scene* s = scene();
    std::vector<Mesh*> kept;
    // The stored pointer is compared, not dereferenced, because its mesh may already be deleted.
    // Checking it against the id also catches a new mesh at the same address. Without a scene, all
    // entries are dropped.
    for (std::size_t i = 0; i < boundMeshes.size(); ++i)
        if (s && s->getMeshById(boundIds[i]) == boundMeshes[i])
            kept.push_back(boundMeshes[i]);
    // Binding again resets startTransform, so it happens only when something was lost. Losing some
    // meshes keeps the handles as they were; losing all of them hides the handles.
    if (kept.size() != boundMeshes.size()) {
        const bool shown = visible;
        bind(std::move(kept));
        visible = shown && !boundMeshes.empty();
    }
    return !boundMeshes.empty();
}

bool GizmoController::hasBoundAncestor(const Mesh* mesh) const
{
    for (const Mesh* up = mesh->parent; up; up = up->parent)
        if (std::find(boundMeshes.begin(), boundMeshes.end(), up) != boundMeshes.end())
            return true;
    return false;
}

int GizmoController::gizmoMode() const
{
    if (operation & ImGuizmo::TRANSLATE)
        return Gizmo3DTranslate;
    if (operation & ImGuizmo::ROTATE)
        return Gizmo3DRotate;
    if (operation & ImGuizmo::SCALE)
        return Gizmo3DScale | (worldAlignedScale ? Gizmo3DScaleWorld : 0);
    return Gizmo3DTranslate;
}

void GizmoController::updateAxisFlips() const
{
    Scene* s = scene();
    if (!s) {
        SetAxisXFlip(false);
        SetAxisZFlip(true);
        return;
    }
    Mesh* node = s->getCoordinateById(s->currentCoordinateId);
    // If the current id finds nothing, the first entry of the coordinate layer stands in. That may
    // still yield null, in which case X is not flipped.
    if (!node) {
        const auto layer = s->layers.find(s->coordinateLayerName);
        if (layer != s->layers.end() && !layer->second.empty())
            node = dynamic_cast<AxisNodeMesh*>(layer->second.front());
    }
    // Column 3 of the matrix is the translation, so X flips when the node lies at or above z = 0.
    SetAxisXFlip(node && node->worldMatrix[3].z >= 0.0f);
    SetAxisZFlip(!s->isCurrentCoordinateOnBackSide());
}

bool GizmoController::isMouseOver(Camera* camera)
{
    // Hit testing needs enabled as well as visible, whereas update draws on visible alone.
    if (!enabled || !visible || !camera || !checkBound())
        return false;
    SetGizmoSize(1.5f);
    SetGizmoLineWidth(3.0f);
    updateAxisFlips();
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = camera->projectionMatrix();
    return isMouseOverGizmo(
        glm::value_ptr(view), glm::value_ptr(projection), camera->leftHeld, gizmoMode(),
        &gizmoTransform, lockAxis(),
        glm::vec2(static_cast<float>(camera->curX), static_cast<float>(camera->curY)), false);
}

bool GizmoController::IsGizmoUsing()
{
    return IsGizmoActivate();
}

void GizmoController::update(Camera* camera)
{
    if (!visible || !camera || !checkBound())
        return;
    gizmoModeChoice = (operation & ImGuizmo::TRANSLATE) ? 0
                      : (operation & ImGuizmo::ROTATE)  ? 1
                      : (operation & ImGuizmo::SCALE)   ? 2
                                                        : 0;
    const int mode = gizmoMode() | (gizmoLocal ? Gizmo3DLocal : 0) | (gizmoView ? Gizmo3DView : 0);
    SetGizmoSize(gizmoSizeSetting);
    SetGizmoLineWidth(gizmoLineWidthSetting);
    updateAxisFlips();
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = camera->projectionMatrix();
    // The transform goes in by pointer because a drag changes it in place during this call.
    const bool dragging = DrawGizmo3D(
        glm::value_ptr(view), glm::value_ptr(projection), camera->leftHeld, mode, &gizmoTransform,
        lockAxis(), glm::vec2(static_cast<float>(camera->curX), static_cast<float>(camera->curY)),
        false);
    const bool forced = updatePending;
    // Cleared once read, so a pending request forces a single pass.
    updatePending = false;
    bool changed = forced || dragging;
    deltaTransform =
        changed ? relativeTransform(gizmoTransform, startTransform) : Object::Transform();
    if (showGizmoControls) {
        // The angles are read back when the panel first shows or the pose changes, not on each
        // frame. One rotation has several sets of angles, so constant re-reading could replace
        // typed values with equivalent ones.
        if (!panelShownBefore || changed)
            rotationDegrees = gizmoRotationDegrees(gizmoTransform);
        panelShownBefore = true;
        // The panel call must stay on the left of ||; on the right it would be skipped, and the
        // panel not drawn, in frames where a drag had already set `changed`.
        changed = showGizmoControlsPanel(*this) || changed;
    }
    if (changed)
        moveBoundMeshes(true);
}

void GizmoController::moveBoundMeshes(bool announce)
{
    if (boundMeshes.empty())
        return;
    // Scaling along world axes can shear a rotated mesh, which position, rotation and scale cannot
    // express, so this case works with full matrices.
    const bool matrixPath = (operation & ImGuizmo::SCALE) && worldAlignedScale;
    const glm::mat4 m = matrix();
    for (std::size_t i = 0; i < boundMeshes.size(); ++i) {
        Mesh* mesh = boundMeshes[i];
        // A child of a bound mesh follows its parent; placed again it would
        // move twice.
        if (hasBoundAncestor(mesh))
            continue;
        if (matrixPath)
            mesh->setTransform(m * relativeMatrices[i], true);
        else
            mesh->setTransform(composeTransform(gizmoTransform, relativeTransforms[i]), true);
    }
    if (announce)
        Sigs::get()->sigSelectionChanged(boundMeshes, false);
}

void GizmoController::setTransform(float px, float py, float pz, float rx, float ry, float rz,
                                   float sx, float sy, float sz)
{
    // One NaN or infinite value rejects the whole call before anything is changed.
    const float values[9] = {px, py, pz, rx, ry, rz, sx, sy, sz};
    for (float v : values)
        if (!std::isfinite(v))
            return;
    if (!checkBound())
        return;
    const float hx = glm::radians(rx) * 0.5f, hy = glm::radians(ry) * 0.5f,
                hz = glm::radians(rz) * 0.5f;
    const float cx = std::cos(hx), cy = std::cos(hy), cz = std::cos(hz);
    const float snx = std::sin(hx), sny = std::sin(hy), snz = std::sin(hz);
    gizmoTransform.position = {px, py, pz};
    gizmoTransform.scale = {sx, sy, sz};
    // Builds the rotation from half angles, turning about X first, then Y, then Z. With rz = 90
    // and the others 0, w and z are both about 0.7071 and x and y are 0.
    gizmoTransform.rotation =
        glm::quat(cx * cy * cz + snx * sny * snz, snx * cy * cz - cx * sny * snz,
                  cx * sny * cz + snx * cy * snz, cx * cy * snz - snx * sny * cz);
    // Meshes under a bound ancestor are skipped, as in moveBoundMeshes, but no selection signal is
    // sent from here.
    for (std::size_t i = 0; i < boundMeshes.size(); ++i)
        if (!hasBoundAncestor(boundMeshes[i]))
            boundMeshes[i]->setTransform(composeTransform(gizmoTransform, relativeTransforms[i]),
                                         true);
}

} // namespace Gizmo
