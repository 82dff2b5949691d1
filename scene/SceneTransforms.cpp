// Typed move, rotation and scale of the whole selection as one rigid group
// about the centre of its box, recorded as one undoable transform.

#include "scene/Scene.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/SceneView.h"

#include "geometry/GizmoMath.h"
#include "geometry/MathConstants.h"
#include "render/core/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

Scene::TransformRecorder& recorder()
{
    static Scene::TransformRecorder hook;
    return hook;
}

bool allFinite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Roots: selected meshes none of whose ancestors is selected, so a
// selected child moves once, with its ancestor.
std::vector<Mesh*> selectionRoots(const std::vector<Mesh*>& selected)
{
    std::vector<Mesh*> roots;
    for (Mesh* mesh : selected) {
        if (!mesh || std::find(roots.begin(), roots.end(), mesh) != roots.end())
            continue;
        bool ancestorSelected = false;
        for (Mesh* up = mesh->parent; up && !ancestorSelected; up = up->parent)
            ancestorSelected = std::find(selected.begin(), selected.end(), up) != selected.end();
        if (!ancestorSelected)
            roots.push_back(mesh);
    }
    return roots;
}

// The shared steps of the four typed transforms: `changeGizmo` edits a
// gizmo matrix placed at the centre of the selection's box, and the change
// it makes is applied to every root and recorded as one transform of `kind`.
void applyTypedTransform(Scene& scene, int kind, const std::function<void(glm::mat4&)>& changeGizmo)
{
    if (scene.selectedMeshes.empty())
        return;
    const std::vector<Mesh*> roots = selectionRoots(scene.selectedMeshes);
    const glm::vec3 centre = scene.getSelectedBox().getCenter();
    glm::mat4 gizmo = glm::translate(glm::mat4(1.0f), centre);
    changeGizmo(gizmo);
    const glm::mat4 delta = gizmo * glm::translate(glm::mat4(1.0f), -centre);

    std::vector<glm::mat4> before, after;
    for (Mesh* root : roots) {
        const glm::mat4 old = root->worldMatrix;
        const glm::mat4 changed = delta * old;
        root->setTransform(changed, true);
        before.push_back(old);
        after.push_back(changed);
    }
    if (recorder())
        recorder()(roots, before, after, kind);
}

// The view and projection the gizmo maths is handed (it does not use them).
void viewProjection(glm::mat4& view, glm::mat4& projection)
{
    view = glm::mat4(1.0f);
    projection = glm::mat4(1.0f);
    SceneView* sceneView = SceneView::current();
    if (sceneView && sceneView->camera) {
        view = sceneView->camera->viewMatrix();
        projection = sceneView->camera->projectionMatrix();
    }
}

} // namespace

void Scene::setTransformRecorder(TransformRecorder hook)
{
    recorder() = std::move(hook);
}

void Scene::manualMove(float dx, float dy, float dz)
{
    if (!allFinite({dx, dy, dz}))
        return;
    glm::vec3 d(dx, dy, dz);
    // Typed values follow the active system's axis directions.
    if (AxisNodeMesh* node = getCoordinateById(currentCoordinateId)) {
        if (!(node->xAxis.x > 0.0f))
            d.x = -d.x;
        if (!(node->yAxis.y > 0.0f))
            d.y = -d.y;
        if (!(node->zAxis.z > 0.0f))
            d.z = -d.z;
    }
    applyTypedTransform(*this, 0, [&](glm::mat4& g) {
        glm::mat4 view, projection;
        viewProjection(view, projection);
        ImGuizmo::ManualMove(d.x, d.y, d.z, glm::value_ptr(view), glm::value_ptr(projection),
                             ImGuizmo::TRANSLATE, ImGuizmo::WORLD, glm::value_ptr(g), nullptr);
    });
}

void Scene::manualRotate(float degrees)
{
    if (!allFinite({degrees}))
        return;
    const float angle = degrees * Math::kPiTo6PlacesF / 180.0f;
    applyTypedTransform(*this, 1, [&](glm::mat4& g) {
        glm::mat4 view, projection;
        viewProjection(view, projection);
        ImGuizmo::ManualRotate(angle, glm::value_ptr(view), glm::value_ptr(projection),
                               ImGuizmo::ROTATE, ImGuizmo::WORLD, glm::value_ptr(g), nullptr);
    });
}

void Scene::manualRotate3D(float degrees, int axis)
{
    if (!allFinite({degrees}))
        return;
    const float angle = degrees * Math::kPiTo6PlacesF / 180.0f;
    applyTypedTransform(*this, 1, [&](glm::mat4& g) {
        static const ImGuizmo::OPERATION operations[3] = {ImGuizmo::ROTATE_X, ImGuizmo::ROTATE_Y,
                                                          ImGuizmo::ROTATE_Z};
        if (axis < 0 || axis > 2)
            return;
        glm::mat4 view, projection;
        viewProjection(view, projection);
        ImGuizmo::ManualRotate(angle, glm::value_ptr(view), glm::value_ptr(projection),
                               operations[axis], ImGuizmo::WORLD, glm::value_ptr(g), nullptr);
    });
}

void Scene::manualScale(float sx, float sy, float sz)
{
    if (!allFinite({sx, sy, sz}))
        return;
    applyTypedTransform(*this, 2, [&](glm::mat4& g) {
        glm::mat4 view, projection;
        viewProjection(view, projection);
        ImGuizmo::ManualScale(sx, sy, sz, glm::value_ptr(view), glm::value_ptr(projection),
                              ImGuizmo::SCALE, ImGuizmo::WORLD, glm::value_ptr(g), nullptr);
    });
}
