// The pending click of the view, resolved by the frame: the meshes under it
// (the hover result when neither the cursor nor the scene's geometry has
// changed since, else a pick), then the click rules of ClickSelection.
#include "render/MouseTrackRect.h"
#include "render/gizmo/GizmoCollection.h"
#include "render/gizmo/GizmoController.h"
#include "workspace/Application.h"

#include "cad/step/selection/HolePickFromAbove.h"
#include "render/core/Camera.h"
#include "render/core/DrawnEdits.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <vector>

namespace {

ClickSelectionContext clickContext(Application& app)
{
    ClickSelectionContext context;
    context.scene = app.scene.get();
    context.camera = app.camera.get();
    // A choosing session simulates a held Shift so that every click adds.
    // Ctrl adds and takes away as Shift does (Command on a Mac keyboard).
    context.shift = app.shiftDown || app.controlDown || app.clickAdds || app.keyShiftSimulation;
    context.placementMode = app.placementMode;
    context.centerToCenterMode = &app.centerToCenterMode;
    context.mouseCoordinatePoint = &app.mouseCoordinatePoint;
    context.mousePointValid = app.mousePointValid;
    context.supportPlacementCallbacks = &app.supportPlacementCallbacks;
    context.tabWidth = app.graphicParameters[0];
    context.tabHeight = app.graphicParameters[1];
    context.bindGizmo = [&app](const std::vector<Mesh*>& meshes) {
        if (app.gizmoController)
            app.gizmoController->bind(meshes);
    };
    context.hideGizmo = [&app] {
        if (app.gizmoController)
            app.gizmoController->visible = false;
    };
    context.selectAxis = [&app](const glm::vec3& p) {
        if (app.gizmoCollection)
            app.gizmoCollection->selectAxis(p);
    };
    return context;
}

// The scene's shown STEP model meshes: a click into a hole's opening meets
// none of them.
std::vector<Mesh*> shownStepModels(Scene& scene)
{
    std::vector<Mesh*> models;
    for (const auto& layer : scene.layers)
        for (Mesh* root : layer.second)
            if (root)
                root->traverse([&](Mesh* mesh) {
                    if (mesh && mesh->kind == MeshType::StepModel && mesh->visibility())
                        models.push_back(mesh);
                });
    return models;
}

} // namespace

void Application::leftUpProcessing(const glm::vec3& releasePoint)
{
    if (!scene || !camera || !mouseTrack)
        return;
    mouseTrack->end(releasePoint);
    glm::vec3 origin(0.0f), size(0.0f);
    const bool pointClick = mouseTrack->getPickRect(width, height, origin, size);

    std::vector<Mesh*> candidates;
    // A hover result drawn before a mesh moved (a typed move, say) may show
    // it where it stood: the click then picks afresh.
    const bool atHover = pointClick && hover.hoverValid && hover.drawnEdits == drawn_edits::now() &&
                         glm::length(mousePosition - hover.hoverPixel) < 0.5f;
    if (atHover) {
        candidates = resolveMeshIds(*scene, hover.hoveredMeshIds);
        prepareHoverCandidates(*scene, candidates);
    } else {
        candidates =
            scene->pickRectMesh(camera.get(), static_cast<int>(origin.x),
                                static_cast<int>(origin.y), static_cast<int>(size.x),
                                static_cast<int>(size.y), mouseTrack->swapped, false, nullptr);
    }
    if (!pointClick) {
        // A drag also takes what lies inside the band's frustum.
        const glm::myfrustum frustum = camera->createScreenFrustumClipPlane(
            glm::vec2(mouseTrack->startPoint), glm::vec2(mouseTrack->endPoint), false);
        for (Mesh* mesh : scene->pickFrustumMesh(camera.get(), frustum, true))
            if (std::find(candidates.begin(), candidates.end(), mesh) == candidates.end())
                candidates.push_back(mesh);
    }
    if (pointClick) {
        // The click's ray (window origin lower left) in the active work
        // frame, where the holes are measured from above.
        const float y = static_cast<float>(height) - mousePosition.y;
        glm::mat4 toFrame(1.0f);
        if (const AxisNodeMesh* frame = scene->getCoordinateById(scene->currentCoordinateId))
            toFrame = glm::inverse(frame->worldMatrix);
        const auto inFrame = [&](float depth) {
            return glm::vec3(toFrame *
                             glm::vec4(camera->unproject(mousePosition.x, y, depth), 1.0f));
        };
        StepFaceSelection::redirectHolePicks(candidates, shownStepModels(*scene), inFrame(0.0f),
                                             inFrame(1.0f));
    }
    ClickSelectionContext context = clickContext(*this);
    applyClickedMeshes(context, candidates, pointClick);
}

ClosestSegmentInfo Application::getClosetInfoInMesh(Mesh* mesh, const glm::vec3& worldPoint,
                                                    Mesh* coordinateNode)
{
    if (!scene)
        return ClosestSegmentInfo();
    return closestSegmentInMesh(*scene, mesh, worldPoint, coordinateNode);
}
