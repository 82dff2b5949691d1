// The frame's hover tracking: read-backs checked against the current camera
// and cursor, highlights moved from the old result to the new one, meshes
// remembered by uuid, and the point under the cursor from the depth samples.
#include "render/HoverTracking.h"

#include "render/core/Camera.h"
#include "render/core/Material.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace {

// Records the highlight state the mesh hands its material (1 hovered).
struct StateMaterial : Material
{
    int state = 0;
    void setHighlightState(int s) override
    {
        state = s;
        Material::setHighlightState(s);
    }
};

Mesh* hoverBox(const std::string& name)
{
    auto* node = new Mesh(new CubeGeometry(glm::vec3(0.0f), glm::vec3(1.0f)), new StateMaterial(),
                          MeshType::Model);
    node->name = name;
    return node;
}

// A read-back taken with `camera` at the cursor (x, y) (top-left origin).
HoverPickReadback readbackAt(const Camera& camera, int x, int y)
{
    HoverPickReadback readback;
    readback.view = camera.viewMatrix();
    readback.projection = camera.projectionMatrix();
    readback.x = x;
    readback.y = static_cast<int>(camera.viewportHeight) - 1 - y;
    readback.valid = true;
    return readback;
}

bool hovered(const Mesh* mesh)
{
    return static_cast<const StateMaterial*>(mesh->material.get())->state == 1;
}

class HoverFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "frame");
        a = hoverBox("a");
        b = hoverBox("b");
        scene.addToCoordinate(a);
        scene.addToCoordinate(b);
    }

    Scene scene;
    Camera camera{800.0f, 600.0f};
    HoverTracking hover;
    Mesh* a = nullptr;
    Mesh* b = nullptr;
};

} // namespace

TEST_F(HoverFixture, CursorWithinEightPixelsKeepsTheResultNineDiscardsIt)
{
    struct Case
    {
        glm::vec2 cursor;
        bool fresh;
    };
    const Case cases[] = {{{100, 200}, true},
                          {{108, 200}, true},
                          {{100, 192}, true},
                          {{109, 200}, false},
                          {{100, 209}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
        const HoverPickReadback readback = readbackAt(camera, 100, 200);
        EXPECT_EQ(hoverReadbackFresh(camera, readback, c.cursor), c.fresh);
    }
}

TEST_F(HoverFixture, CameraMovedDuringTheReadBackDiscardsIt)
{
    HoverPickReadback readback = readbackAt(camera, 100, 200);
    camera.eye += glm::vec3(0.0f, 0.0f, 1.0f);
    resolveHover(scene, hover, {a}, readback, camera, glm::vec2(100, 200));
    EXPECT_FALSE(hover.hoverValid);
    EXPECT_FALSE(readback.valid);
    EXPECT_TRUE(hover.hoveredMeshIds.empty());
    EXPECT_TRUE(hover.previousHoverIds.empty());

    // An orthographic zoom changes only the projection: also discarded.
    readback = readbackAt(camera, 100, 200);
    camera.zoomAt(true);
    EXPECT_FALSE(hoverReadbackFresh(camera, readback, glm::vec2(100, 200)));
}

TEST_F(HoverFixture, FreshResultsMoveTheHighlightAndSurviveADeletedMesh)
{
    HoverPickReadback readback = readbackAt(camera, 100, 200);
    resolveHover(scene, hover, {a}, readback, camera, glm::vec2(100, 200));
    EXPECT_TRUE(hover.hoverValid);
    EXPECT_EQ(hover.hoveredMeshIds, std::vector<std::string>{a->uuid});
    EXPECT_EQ(hover.hoverPixel, glm::vec2(100, 200));
    EXPECT_TRUE(hovered(a));

    readback = readbackAt(camera, 100, 200);
    resolveHover(scene, hover, {b}, readback, camera, glm::vec2(100, 200));
    EXPECT_FALSE(hovered(a));
    EXPECT_TRUE(hovered(b));

    // The hovered mesh is deleted between frames: the next result, and a
    // click resolving the old one, find nothing to touch.
    const std::string goneId = b->uuid;
    scene.remove(b);
    delete b;
    EXPECT_TRUE(resolveMeshIds(scene, hover.hoveredMeshIds).empty());
    readback = readbackAt(camera, 100, 200);
    resolveHover(scene, hover, {a}, readback, camera, glm::vec2(100, 200));
    EXPECT_TRUE(hovered(a));
    EXPECT_EQ(hover.previousHoverIds, std::vector<std::string>{a->uuid});
}

TEST_F(HoverFixture, MousePointComesFromTheFirstUsableDepthSample)
{
    camera.eye = {0.0f, 0.0f, 100.0f};
    camera.target = {0.0f, 0.0f, 0.0f};
    camera.up = {0.0f, 1.0f, 0.0f};
    Mesh* marker = hoverBox("mousepoint");
    marker->show(false);
    scene.addNoSave(marker);

    // The window depth of the plane z = 0, seen from 100 above.
    const glm::vec3 onPlane =
        glm::project(glm::vec3(0.0f), camera.viewMatrix(), camera.projectionMatrix(),
                     glm::vec4(0.0f, 0.0f, 800.0f, 600.0f));
    HoverPickReadback readback = readbackAt(camera, 400, 300);
    readback.y = 300;
    for (float& d : readback.depth)
        d = 1.0f; // background
    glm::vec3 point(7.0f);
    EXPECT_FALSE(updateMousePoint(scene, camera, readback, true, point));
    EXPECT_FALSE(marker->visibility());
    EXPECT_EQ(point, glm::vec3(7.0f));

    readback.depth[0] = 1.0f;
    readback.depth[1] = onPlane.z;
    ASSERT_TRUE(updateMousePoint(scene, camera, readback, true, point));
    EXPECT_NEAR(point.z, 0.0f, 1e-2f);
    EXPECT_TRUE(marker->visibility());
    EXPECT_NEAR(marker->getPosWorld().z, 0.0f, 1e-2f);
}
