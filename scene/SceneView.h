#pragma once
// What the scene reaches of the 3D view that owns it: the camera, the main
// scene, and the gizmos. The workspace owner installs one when it is built
// and removes it when it goes; without one (tests, tools) the selection and
// coordinate operations skip their camera and gizmo steps.

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

class Camera;
class Mesh;
class Scene;

struct SceneView
{
    Camera* camera = nullptr;
    Scene* mainScene = nullptr;
    // The transform gizmo's target; empty when the view has no controller.
    std::function<void(const std::vector<Mesh*>&)> bindGizmo;
    // Places the axis gizmo at an origin; empty without one.
    std::function<void(const glm::vec3&)> selectAxis;
    // Shows the axis gizmo at an origin with three axis directions.
    std::function<void(const glm::vec3&, const glm::vec3&, const glm::vec3&, const glm::vec3&)>
        showAxis;

    // The installed view, or null.
    static SceneView* current();
    // Installs (or with null removes) the view, and links the camera's
    // work-frame queries to its main scene.
    static void install(SceneView* view);
};
