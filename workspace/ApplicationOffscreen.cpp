// The workspace's pending off-screen picture and its content box.

#include "workspace/Application.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

void Application::requestOffscreenScreenshot(const std::vector<std::string>& uuids, int width,
                                             int height, int preset, bool /*unused*/,
                                             std::function<void(const QImage&)> done)
{
    // One request is held at a time: a second one made before the first is taken overwrites it,
    // and the first one's callback is dropped uncalled.
    offscreenRequest = OffscreenRequest{uuids, width, height, preset, std::move(done)};
    if (onOffscreenRequest)
        onOffscreenRequest();
}

Application::OffscreenRequest Application::takeOffscreenRequest()
{
    OffscreenRequest taken = std::move(offscreenRequest);
    // A moved-from std::function has an unspecified value, so a fresh request is assigned to leave
    // the slot definitely empty.
    offscreenRequest = OffscreenRequest();
    return taken;
}

// A default box comes back both without a scene and without a mesh named "grid".
glm::AABB Application::getContentBoundingBox() const
{
    Mesh* grid = scene ? scene->getMeshByName("grid") : nullptr;
    return grid ? grid->getWorldBounds() : glm::AABB();
}
