/*
 * Drags a 4 x 4 matrix with ImGuizmo and carries the bound meshes along. bind places the matrix on
 * the anchor and records the meshes' world matrices; update lets the gizmo edit the matrix in
 * place, then sets each mesh from its recorded matrix and the gizmo's change since binding. The
 * same frame changes also collect in deltaMatrix until getDeltaAndClear takes them. The scene
 * reaches the free step function through a static callable that update sets just before the call
 * and clears after it.
 */
#include "render/gizmo/GizmoHandler.h"

#include "geometry/gizmo/GizmoComponents.h"
#include "geometry/gizmo/GizmoContext.h"
#include "geometry/gizmo/GizmoManipulate.h"
#include "render/core/Camera.h"
#include "render/gizmo/GizmoController.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>

#include <algorithm>
#include <functional>

namespace {

// The scene of the handler whose step runs: the free step reads its active
// coordinate system from it.
std::function<Scene*()>& stepScene()
{
    static std::function<Scene*()> scene;
    return scene;
}

bool stepTransform(ImGuizmo::MODE mode, ImGuizmo::OPERATION operation, const float* view,
                   const float* projection, float* matrix, float* deltaMatrix, bool uniformScale)
{
    // Without an ImGui context the rectangle is 0 x 0 instead of reading a display size that does
    // not exist.
    const ImVec2 display =
        ImGui::GetCurrentContext() ? ImGui::GetIO().DisplaySize : ImVec2(0.0f, 0.0f);
    // Manipulate maps the mouse through this rectangle, so it has to be set first.
    ImGuizmo::SetRect(0.0f, 0.0f, display.x, display.y);
    Scene* scene = stepScene() ? stepScene()() : nullptr;
    Mesh* node = nullptr;
    if (scene) {
        // The active coordinate system decides; if its id finds nothing, the first entry of the
        // coordinate layer stands in, provided it is an AxisNodeMesh.
        node = scene->getCoordinateById(scene->currentCoordinateId);
        if (!node) {
            const auto layer = scene->layers.find(scene->coordinateLayerName);
            if (layer != scene->layers.end() && !layer->second.empty())
                node = dynamic_cast<AxisNodeMesh*>(layer->second.front());
        }
    }
    // Set on every step, as the flag is ImGuizmo state that would otherwise carry over. Column 3
    // of the world matrix is the node's position; with no node the axis is not flipped.
    ImGuizmo::SetAxisXFlip(node && node->worldMatrix[3].z >= 0.0f);
    return ImGuizmo::Manipulate(view, projection, operation, mode, matrix, deltaMatrix, nullptr,
                                nullptr, nullptr, uniformScale);
}

} // namespace

bool UpdateTransform(ImGuizmo::MODE mode, ImGuizmo::OPERATION operation, const float* view,
                     const float* projection, float* matrix, float* deltaMatrix, bool,
                     bool uniformScale)
{
    return stepTransform(mode, operation, view, projection, matrix, deltaMatrix, uniformScale);
}

namespace Gizmo {

bool UpdateTransform(ImGuizmo::MODE mode, ImGuizmo::OPERATION operation, const float* view,
                     const float* projection, float* matrix, float* deltaMatrix, bool,
                     bool uniformScale)
{
    return stepTransform(mode, operation, view, projection, matrix, deltaMatrix, uniformScale);
}

GizmoHandler::GizmoHandler(Application* owner, GizmoHost host)
    : application(owner), host(std::move(host))
{
}

// Null entries are removed first, so a list of nothing but nulls counts as empty and leaves the
// old binding untouched.
void GizmoHandler::bind(std::vector<Mesh*> meshes)
{
    meshes.erase(std::remove(meshes.begin(), meshes.end(), nullptr), meshes.end());
    if (meshes.empty())
        return;
    boundMeshes = std::move(meshes);
    if (showOnBind)
        visible = true;
    deltaMatrix = glm::mat4(1.0f);
    // One flat mesh is enough to make the whole selection planar.
    planar = std::any_of(boundMeshes.begin(), boundMeshes.end(), [](const Mesh* mesh) {
        return mesh->kind == MeshType::Vector2D || mesh->kind == MeshType::Image;
    });
    glm::AABB box;
    // The boxes are refreshed before they are merged, since the anchor is taken from their union
    // in world space.
    for (Mesh* mesh : boundMeshes) {
        mesh->updateBoundingBox();
        box.extend(mesh->getWorldBounds());
    }
    bool backSide = false;
    if (Scene* scene = host.scene ? host.scene() : nullptr)
        if (AxisNodeMesh* node = scene->getCoordinateById(scene->currentCoordinateId))
            backSide = node->isOnBackSide();
    // When no anchor can be found on the box, the gizmo sits at the world origin.
    if (!anchorPointOnBox(box, anchorMode, backSide, anchorPoint))
        anchorPoint = glm::vec3(0.0f);
    // A pure translation to the anchor, which makes getGizmoWorldTransform the identity until the
    // first drag.
    worldTransform = glm::translate(glm::mat4(1.0f), anchorPoint);
    // Kept parallel to boundMeshes: update pairs the two lists by index.
    bindWorldMatrices.clear();
    for (Mesh* mesh : boundMeshes)
        bindWorldMatrices.push_back(mesh->worldMatrix);
}

void GizmoHandler::bind(Mesh* mesh)
{
    bind(std::vector<Mesh*>{mesh});
}

void GizmoHandler::rebind()
{
    // bind moves its argument into boundMeshes, so it is handed a copy. The current poses become
    // the new start.
    bind(std::vector<Mesh*>(boundMeshes));
}

void GizmoHandler::setMode(ImGuizmo::OPERATION op)
{
    // Uses the planar flag of the last bind.
    operation = planar ? GizmoController::planarOperation(op) : op;
    deltaMatrix = glm::mat4(1.0f);
}

void GizmoHandler::setAnchorMode(AnchorMode mode)
{
    anchorMode = mode;
    rebind();
    Sigs::get()->sigSelectMeshes(boundMeshes);
}

// Returns the change gathered since the last bind, setMode or call of this method, and starts
// again from the identity.
glm::mat4 GizmoHandler::getDeltaAndClear()
{
    const glm::mat4 delta = deltaMatrix;
    deltaMatrix = glm::mat4(1.0f);
    return delta;
}

glm::mat4 GizmoHandler::getGizmoWorldTransform() const
{
    // Moves the anchor to the origin, then applies the gizmo's matrix. With the anchor at x = 2
    // and the gizmo dragged to x = 5 this is a shift by 3; with a scale of 2 in place, x = 2 stays
    // and x = 3 goes to 4.
    return worldTransform * glm::translate(glm::mat4(1.0f), -anchorPoint);
}

void GizmoHandler::update(Camera* camera)
{
    if (boundMeshes.empty())
        return;
    glm::mat4 frameDelta(1.0f);
    ImGuizmo::Enable(enabled);
    if (!visible || !camera)
        return;
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = camera->projectionMatrix();
    stepScene() = host.scene;
    const auto op = static_cast<ImGuizmo::OPERATION>(operation);
    // Any scale handle in the operation selects the gizmo's own axes; pure moves and rotations
    // follow the world axes.
    usingGizmo = UpdateTransform((operation & ImGuizmo::SCALE) ? ImGuizmo::LOCAL : ImGuizmo::WORLD,
                                 op, glm::value_ptr(view), glm::value_ptr(projection),
                                 glm::value_ptr(worldTransform), glm::value_ptr(frameDelta), false,
                                 uniformScale);
    // Cleared so that the callable does not outlive this handler in the static.
    stepScene() = nullptr;
    // The newest change goes on the left, because it acts after those already gathered.
    deltaMatrix = frameDelta * deltaMatrix;
    if (!usingGizmo)
        return;
    const glm::mat4 g = getGizmoWorldTransform();
    // Computed from the matrices at bind time, not from the last frame, so rounding errors do not
    // add up over a long drag.
    for (std::size_t i = 0; i < boundMeshes.size(); ++i)
        boundMeshes[i]->setTransform(g * bindWorldMatrices[i], true);
    Sigs::get()->sigSelectionChanged(boundMeshes, false);
}

void GizmoHandler::DecomposeMatrix(const glm::mat4& m, glm::vec3& translation, glm::vec3& rotation,
                                   glm::vec3& scale)
{
    // Three vectors cannot hold shear, so a sheared matrix does not come back unchanged from
    // ComposeMatrix.
    ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(m), glm::value_ptr(translation),
                                          glm::value_ptr(rotation), glm::value_ptr(scale));
}

glm::mat4 GizmoHandler::ComposeMatrix(const glm::vec3& translation, const glm::vec3& rotation,
                                      const glm::vec3& scale)
{
    glm::mat4 m(1.0f);
    ImGuizmo::RecomposeMatrixFromComponents(glm::value_ptr(translation), glm::value_ptr(rotation),
                                            glm::value_ptr(scale), glm::value_ptr(m));
    return m;
}

} // namespace Gizmo
