// Mouse input of the 3D view: the camera's share, the gizmo drag and its
// commit as one undo step, object placement on a press, and the plain left
// click left pending for the next frame.
#include "render/CustomCubeGizmo.h"
#include "render/GizmoOverlay.h"
#include "render/MouseTrackRect.h"
#include "render/gizmo/GizmoController.h"
#include "workspace/Application.h"
#include "workspace/DeveloperPanelHooks.h"

#include "geometry/ObjectTransform.h"
#include "render/core/Camera.h"
#include "render/core/ScreenRay.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/TransCommand.h"

namespace {

constexpr int kMove = -1;
constexpr int kRelease = 0;
constexpr int kPress = 1;

bool isIdentity(const glm::mat4& m)
{
    return m == glm::mat4(1.0f);
}

// Faces of STEP models are being picked: the gizmo stays out of the way of
// a selected model with a picked face.
bool gizmoAllowed(const Scene& scene)
{
    if (scene.stepSelectAll)
        return true;
    for (const Mesh* mesh : scene.selectedMeshes)
        if (mesh && mesh->kind == MeshType::StepModel && mesh->pickedFace > 0)
            return false;
    return true;
}

// A finished gizmo drag becomes one TransCommand of the meshes the gizmo
// was bound to, from their matrices at the bind (the selection may have
// changed since), classed by the gizmo's operation. The gizmo then binds
// again, so the next drag starts from these poses.
void commitGizmoDrag(Application& app)
{
    Gizmo::GizmoController* gizmo = app.gizmoController.get();
    if (!gizmo)
        return;
    const Object::Transform delta = gizmo->deltaTransform;
    gizmo->deltaTransform = Object::Transform();
    if (isIdentity(transformToMatrix(delta)) || !gizmo->checkBound())
        return;
    std::vector<Mesh*> meshes;
    std::vector<glm::mat4> before, after;
    for (std::size_t i = 0; i < gizmo->boundMeshes.size(); ++i) {
        Mesh* mesh = gizmo->boundMeshes[i];
        // A child of a bound mesh moved with its parent: its parent's step
        // puts it back.
        if (gizmo->hasBoundAncestor(mesh))
            continue;
        meshes.push_back(mesh);
        before.push_back(gizmo->bindWorldMatrices[i]);
        after.push_back(mesh->worldMatrix);
    }
    if (meshes.empty() || before == after)
        return;
    auto* command = new TransCommand(meshes, before, after);
    const int op = gizmo->operation;
    command->operationKind = (op & ImGuizmo::TRANSLATE) ? 0 : (op & ImGuizmo::ROTATE) ? 1 : 2;
    // Reports the transform as a typed move does (the toolpaths made on the
    // meshes' old poses turn stale); the history then records it without
    // running it again.
    command->redo();
    CommandManager::instance()->add(command);
    gizmo->rebind();
    Sigs::get()->sigSelectionChanged(app.scene->selectedMeshes, false);
}

void placeOnPress(Application& app, const glm::vec3& point)
{
    if (app.placementMode != Application::PlacementGraphic &&
        app.placementMode != Application::PlacementModel)
        return;
    const glm::AABB box = app.getGridSize();
    glm::vec3 hit(0.0f);
    if (!intersectRayBox(app.camera.get(), point.x, point.y, box, hit))
        return;
    if (app.placementMode == Application::PlacementGraphic) {
        const auto& g = app.graphicParameters;
        for (const auto& place : app.graphicPlacementCallbacks)
            if (place)
                place(hit, g[0], g[1], app.placementFlag, g[2], g[3], g[4], g[5], g[6], g[7]);
        return;
    }
    const glm::AABB grid = app.getGtidBondBox();
    const float z = (grid.min.z + grid.max.z) / 2.0f;
    const auto& m = app.modelParameters;
    for (const auto& place : app.modelPlacementCallbacks)
        if (place)
            place(glm::vec3(hit.x, hit.y, z), m[0], m[1], m[2], m[3], m[4], m[6], m[5], m[7],
                  app.placementFlag);
}

} // namespace

void Application::inputMouse(int x, int y, int button, int action)
{
    mousePosition = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    if (!camera || !scene)
        return;
    if (developerPanelVisible && developerPanelHovered())
        return;
    const bool handled = viewCube && viewCube->handleMouse(camera.get(), x, y, button, action);
    camera->mouseButton(button, action, shiftDown, controlDown, altDown);
    camera->mouseMove(x, y);
    camera->mouseX = x;
    camera->mouseY = y;
    if (handled) {
        camera->clicked = false;
        return;
    }

    const glm::vec3 point(
        2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f,
        2.0f * static_cast<float>(height - 1 - y) / static_cast<float>(height) - 1.0f, -1.98f);
    const bool gizmoActive = IsGizmoActivate();
    const bool allowed = gizmoAllowed(*scene);
    const auto cancelRubberBand = [this] {
        if (mouseTrack)
            mouseTrack->active = false;
    };

    if (button != 0) {
        if (action == kMove) {
            if (gizmoDragging || gizmoActive)
                cancelRubberBand();
            else if (mouseTrack)
                mouseTrack->move(point);
        } else if (action == kRelease && !scene->selectedMeshes.empty()) {
            commitGizmoDrag(*this);
        }
        return;
    }
    const bool overGizmo = gizmoController && gizmoController->isMouseOver(camera.get()) && allowed;
    if (action == kPress) {
        gizmoDragging = gizmoActive || overGizmo;
        if (gizmoDragging) {
            cancelRubberBand();
            return;
        }
        if (ImGuizmo::IsOver())
            return;
        placeOnPress(*this, point);
        if (mouseTrack)
            mouseTrack->start(point);
        return;
    }
    if (action == kRelease) {
        if (!scene->selectedMeshes.empty())
            commitGizmoDrag(*this);
        if (gizmoDragging || gizmoActive) {
            cancelRubberBand();
            gizmoDragging = false;
            return;
        }
        if (overGizmo || ImGuizmo::IsOver())
            return;
        clickPosition = point;
        clickAdds = shiftDown || controlDown;
        clickPending = true;
    }
}
