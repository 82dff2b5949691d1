#pragma once
// Workspace tests that draw real frames: a host playing the view at
// 400 x 300, a work frame, plain solid boxes, the camera looking straight
// down, and the mouse driven as the view drives it. Shared by the frame,
// click and picture tests of one test program.

#include "tests/support/WorkspaceHost.h"

#include "render/core/Camera.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace workspace_gl {

// A solid box between a and b (work frame) in a plain colour.
inline Mesh* solidBox(Scene& scene, glm::vec3 a, glm::vec3 b, glm::vec3 colour,
                      const std::string& name = "solid")
{
    auto* mesh = new Mesh(new CubeGeometry(a, b), new MeshBasicMaterial(colour, std::string()),
                          MeshType::Model);
    mesh->name = name;
    scene.addToCoordinate(mesh);
    mesh->updateBoundingBox();
    return mesh;
}

// Looking straight down at `centre`, the work area filling the view.
inline void lookDown(Camera& camera, glm::vec3 centre = glm::vec3(0.0f))
{
    camera.eye = centre + glm::vec3(0.0f, 0.0f, 500.0f);
    camera.target = centre;
    camera.up = {0.0f, 1.0f, 0.0f};
}

inline bool isBackground(const std::array<unsigned char, 4>& rgba)
{
    return std::abs(rgba[0] - 232) <= 1 && std::abs(rgba[1] - 234) <= 1 &&
           std::abs(rgba[2] - 235) <= 1;
}

// Where a world point lands in the view: device pixels from the lower left.
inline glm::vec2 viewPixel(const Camera& camera, int width, int height, glm::vec3 world)
{
    const glm::vec3 p =
        glm::project(world, camera.viewMatrix(), camera.projectionMatrix(),
                     glm::vec4(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    return glm::vec2(p.x, p.y);
}

class WorkspaceGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<WorkspaceHost>(400, 300);
        if (!host->valid())
            GTEST_SKIP() << "no OpenGL 4.1 context";
        app = host->app.get();
        frameId =
            app->scene->addCoordinate(frameOrigin, glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "frame");
        lookDown(*app->camera, frameOrigin);
    }
    void TearDown() override { host.reset(); }

    // The mouse position (logical pixels, top-left origin) over a point
    // given in the work frame.
    glm::ivec2 mouseAt(glm::vec3 local) const
    {
        const glm::vec2 p = viewPixel(*app->camera, app->width, app->height, local + frameOrigin);
        return glm::ivec2(static_cast<int>(std::lround(p.x)),
                          app->height - 1 - static_cast<int>(std::lround(p.y)));
    }

    void moveMouse(glm::ivec2 at) { app->inputMouse(at.x, at.y, -1, -1); }

    // A left press and release at one spot, resolved by the next frame.
    void click(glm::ivec2 at, bool shift = false)
    {
        app->shiftDown = shift;
        app->inputMouse(at.x, at.y, 0, 1);
        app->inputMouse(at.x, at.y, 0, 0);
        host->frame();
        app->shiftDown = false;
    }

    // Frames until the hover result for the cursor's spot has arrived; the
    // read-back comes frames after its request.
    bool frameUntilHover()
    {
        for (int i = 0; i < 50 && !app->hover.hoverValid; ++i)
            host->frame();
        return app->hover.hoverValid;
    }

    std::unique_ptr<WorkspaceHost> host;
    Application* app = nullptr;
    // The work frame at (100, 50, 0) every test builds in.
    const glm::vec3 frameOrigin{100.0f, 50.0f, 0.0f};
    std::string frameId;
};

} // namespace workspace_gl
