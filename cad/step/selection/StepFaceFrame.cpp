/*
 * Refreshes the parent chains of the mesh and of the active coordinate system, then derives from
 * their world matrices the mappings between model and frame and the frame's up direction in model
 * space.
 */
#include "cad/step/selection/StepFaceFrame.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <vector>

namespace StepFaceSelection {

void syncTransformChain(Mesh* mesh)
{
    if (!mesh)
        return;
    std::vector<Mesh*> chain;
    for (Mesh* m = mesh; m; m = m->parent)
        chain.push_back(m);
    // The chain was gathered from the mesh upwards, so the reverse walk reaches parents before
    // their children.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->syncTransform();
}

StepFaceFrame computeStepFaceFrame(Mesh* mesh)
{
    Mesh* system = nullptr;
    if (SceneView* view = SceneView::current(); view && view->mainScene)
        system = view->mainScene->getCoordinateById(view->mainScene->currentCoordinateId);
    syncTransformChain(mesh);
    syncTransformChain(system);
    const glm::mat4 world = mesh ? mesh->worldMatrix : glm::mat4(1.0f);
    StepFaceFrame frame;
    frame.modelToFrame = system ? glm::inverse(system->worldMatrix) * world : world;
    frame.frameToModel = glm::inverse(frame.modelToFrame);
    // With w = 0 the translation drops out; a mesh scaled by 2 gives a length of 0.5, hence the
    // division.
    const glm::vec3 up(frame.frameToModel * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    const float length = glm::length(up);
    if (std::isfinite(length) && length > 1e-6f)
        frame.frameUpInModel = up / length;
    return frame;
}

} // namespace StepFaceSelection
