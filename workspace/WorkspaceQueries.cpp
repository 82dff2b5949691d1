// What the toolpath engines and the scene facade ask of the workspace, and
// its small commands: boxes, the first selected mesh's transform, wheel
// zoom, the axis markers, the scene file and clearing the frame.
#include "workspace/Application.h"
#include "workspace/WorkspaceImages.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/commands/CommandManager.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cmath>

namespace {

// The first selected mesh, or null: the queries answer zeros without one.
Mesh* firstSelected(Scene* scene)
{
    if (!scene || scene->selectedMeshes.empty())
        return nullptr;
    return scene->selectedMeshes.front();
}

} // namespace

glm::AABB Application::getSelectionBoundingBox()
{
    return scene ? scene->getSelectedBox() : glm::AABB();
}

glm::vec3 Application::getSelectedMeshScale()
{
    const Mesh* mesh = firstSelected(scene.get());
    if (!mesh)
        return glm::vec3(0.0f);
    const glm::mat4& m = mesh->localMatrix;
    return glm::vec3(m[0][0], m[1][1], m[2][2]);
}

glm::vec3 Application::getSelectedMeshPosition()
{
    const Mesh* mesh = firstSelected(scene.get());
    return mesh ? mesh->getPosWorld() : glm::vec3(0.0f);
}

glm::vec3 Application::getSelectedMeshRotation()
{
    const Mesh* mesh = firstSelected(scene.get());
    if (!mesh)
        return glm::vec3(0.0f);
    const glm::mat4& m = mesh->localMatrix;
    const float t1 = std::atan2(m[2][1], m[2][2]);
    const float c2 = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
    const float t2 = std::atan2(-m[2][0], c2);
    const float s1 = std::sin(t1), c1 = std::cos(t1);
    const float t3 = std::atan2(s1 * m[0][2] - c1 * m[0][1], c1 * m[1][1] - s1 * m[1][2]);
    return glm::vec3(-t1, -t2, -t3);
}

void Application::inputMouseScroll(int delta)
{
    if (camera)
        camera->zoomAt(delta > 0);
}

void Application::changeAxis(bool show)
{
    if (!scene)
        return;
    for (Mesh* marker : scene->layers["axis_sprite"])
        if (marker)
            marker->show(show);
}

void Application::saveScene(const std::string& path)
{
    if (scene)
        scene->save(path);
}

void Application::loadScene(const std::string& path, int)
{
    if (scene)
        scene->load(path);
}

void Application::clearFrame()
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
