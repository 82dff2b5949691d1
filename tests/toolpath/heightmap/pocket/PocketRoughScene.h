#pragma once
// Scenes of the pocket-roughing analyses: the 3D pocket test scene with a
// stock box, installed as the view's main scene (the analyses read the
// main scene), and STEP-like models whose face ids the component analysis
// can read.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include "scene/SceneView.h"

namespace pockettest {

struct PocketRoughScene : PocketScene
{
    PocketRoughScene()
    {
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    ~PocketRoughScene() { SceneView::install(nullptr); }

    // A STEP model under the work frame with its face ids readable.
    Mesh* stepModel(const FaceModel& model)
    {
        Mesh* mesh = model.build();
        mesh->geometry->face_id.enabled = true;
        return underFrame(mesh);
    }
    // A STEP model of separate boxes, one body each.
    Mesh* stepBoxes(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes)
    {
        FaceModel model;
        for (const auto& [lo, hi] : boxes)
            boxFaces(model, lo, hi);
        return stepModel(model);
    }

    SceneView view;
};

} // namespace pockettest
