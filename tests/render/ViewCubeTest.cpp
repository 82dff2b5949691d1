// The view cube without a context: the surface split into its 26 regions,
// clicks told from drags, the camera turns, ray picks and the device
// rectangle.
#include "render/CubeGizmoState.h"
#include "render/CustomCubeGizmo.h"
#include "render/ViewCubeGeometry.h"
#include "render/core/Camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>

namespace {

// A 400 by 300 view with the cube rectangle at (271, 50), 128 square.
Camera cubeCamera()
{
    Camera camera(400.0f, 300.0f);
    camera.viewCubeRect[0] = 271.0f;
    camera.viewCubeRect[1] = 50.0f;
    camera.viewCubeRect[2] = 128.0f;
    camera.viewCubeRect[3] = 128.0f;
    camera.homeEye = {10.0f, -20.0f, 30.0f};
    camera.homeTarget = {10.0f, -20.0f, -70.0f}; // 100 below the home eye
    return camera;
}

// Window y (origin top left) of a point `up` pixels above the rectangle's
// bottom edge.
int windowY(const Camera& camera, int up)
{
    return static_cast<int>(camera.viewportHeight) - 1 - static_cast<int>(camera.viewCubeRect[1]) -
           up;
}

} // namespace

TEST(ViewCube, RegionsSplitTheSurfaceIntoOneRunOfSquaresEach)
{
    const std::vector<float> vertices = ViewCube::cubeVertices();
    ASSERT_EQ(vertices.size(), static_cast<std::size_t>(576 * ViewCube::kFloatsPerVertex));
    int next = 0;
    for (const ViewCube::Region& r : ViewCube::regions()) {
        EXPECT_EQ(r.firstVertex, next);
        next += r.vertexCount;
        // Every vertex of the run lies in its region's box, on the surface.
        for (int v = r.firstVertex; v < r.firstVertex + r.vertexCount; ++v) {
            const float* p = &vertices[static_cast<std::size_t>(v) * ViewCube::kFloatsPerVertex];
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(p[axis], r.boxMin[axis] - 1e-5f) << v;
                EXPECT_LE(p[axis], r.boxMax[axis] + 1e-5f) << v;
            }
            EXPECT_NEAR(std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])}), 0.5f, 1e-6f);
        }
    }
    EXPECT_EQ(next, 576);
    EXPECT_EQ(ViewCube::overlayVertices().size(), 15u * ViewCube::kFloatsPerVertex);
}

TEST(ViewCube, AClickMovesLessThanThreePixelsAndEndsInside)
{
    struct Case
    {
        int dx, dy;
        bool click;
    };
    for (const Case& c : {Case{0, 0, true}, Case{2, 0, true}, Case{2, 2, true}, Case{3, 0, false},
                          Case{0, -3, false}}) {
        Camera camera = cubeCamera();
        CustomCubeGizmo cube;
        const int x = 330, y = windowY(camera, 60);
        EXPECT_TRUE(cube.handleMouse(&camera, x, y, 0, 1));
        EXPECT_TRUE(cube.state().pressedInside);
        EXPECT_TRUE(cube.handleMouse(&camera, x + c.dx, y + c.dy, 0, 0));
        EXPECT_EQ(cube.state().clickPending, c.click) << c.dx << ", " << c.dy;
        EXPECT_FALSE(cube.state().pressedInside);
    }
    // Pressed inside, released outside: taken, but no click.
    Camera camera = cubeCamera();
    CustomCubeGizmo cube;
    cube.handleMouse(&camera, 272, windowY(camera, 1), 0, 1);
    EXPECT_TRUE(cube.handleMouse(&camera, 270, windowY(camera, 1), -1, -1));
    EXPECT_TRUE(cube.handleMouse(&camera, 270, windowY(camera, 1), 0, 0));
    EXPECT_FALSE(cube.state().clickPending);
    // Events elsewhere are not the cube's; a null camera takes nothing.
    EXPECT_FALSE(cube.handleMouse(&camera, 100, 100, -1, -1));
    EXPECT_FALSE(cube.handleMouse(&camera, 100, 100, 0, 1));
    EXPECT_FALSE(cube.handleMouse(nullptr, 330, windowY(camera, 60), 0, 1));
}

TEST(ViewCube, ARegionClickLooksFromItsDirectionAtTheHomeTarget)
{
    const float t = 1.0f / std::sqrt(3.0f);
    struct Case
    {
        int region;
        glm::vec3 direction;
        glm::vec3 up;
    };
    const Case cases[] = {
        {1, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},  // face +Z: straight above
        {4, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}}, // face -Z
        {7, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},  // face +X
        {15, {t, t, t}, {0.0f, 0.0f, 1.0f}},          // corner +X+Y+Z: the diagonal
        {18, {-t, -t, -t}, {0.0f, 0.0f, 1.0f}},       // corner -X-Y-Z
    };
    for (const bool perspective : {false, true}) {
        for (const Case& c : cases) {
            Camera camera = cubeCamera();
            camera.perspective = perspective;
            camera.target = {1.0f, 2.0f, 3.0f};
            ViewCube::turnCamera(camera, c.region);
            EXPECT_EQ(camera.target, camera.homeTarget);
            const float distance = perspective ? 100.0f * 0.2357f : 100.0f;
            const glm::vec3 offset = camera.eye - camera.target;
            EXPECT_NEAR(glm::length(offset), distance, 1e-3f) << c.region;
            EXPECT_NEAR(glm::dot(glm::normalize(offset), c.direction), 1.0f, 1e-6f) << c.region;
            EXPECT_EQ(camera.up, c.up) << c.region;
            EXPECT_EQ(camera.homeEye, cubeCamera().homeEye);
        }
    }
}

TEST(ViewCube, RayPicksTheNearestRegionAndTheLowerIndexOnATie)
{
    struct Case
    {
        glm::vec3 origin, direction;
        int region;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, -1.0f}, 1},  // face +Z
        {{0.3f, 0.0f, 5.0f}, {0.0f, 0.0f, -1.0f}, 11}, // edge +X+Z
        // On the seam of face +Z (1) and edge +X+Z (11): both at one distance.
        {{0.25f, 0.0f, 5.0f}, {0.0f, 0.0f, -1.0f}, 1},
        {{5.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 7}, // face +X
        {{0.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, -1}, // misses
        {{0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f}, -1}, // points away
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewCube::pickRegion(c.origin, glm::normalize(c.direction)), c.region)
            << c.origin.x << " " << c.direction.z;
}

TEST(ViewCube, HomeButtonHidesTheRegionBehindItAndTheDeviceRectangleScales)
{
    Camera camera = cubeCamera();
    // Face +Z straight on: its corner reaches into the button's corner.
    camera.eye = {0.0f, 0.0f, 5.0f};
    camera.target = {0.0f, 0.0f, 0.0f};
    camera.up = {0.0f, 1.0f, 0.0f};
    int behind = 0;
    for (int px = 2; px < 27; ++px) {
        for (int py = 2; py < 27; ++py) {
            const int x = static_cast<int>(camera.viewCubeRect[0]) + px;
            const int y = windowY(camera, py);
            ASSERT_TRUE(ViewCube::overHome(camera, x, y)) << px << ", " << py;
            EXPECT_EQ(ViewCube::hoveredRegion(camera, 2.5f, x, y), -1);
            behind += ViewCube::regionAt(camera, 2.5f, x, y) >= 0 ? 1 : 0;
        }
    }
    EXPECT_GT(behind, 0) << "the cube should lie behind part of the button";

    struct Case
    {
        float ratio;
        std::array<int, 4> device;
    };
    for (const Case& c : {Case{1.0f, {271, 50, 128, 128}}, Case{0.5f, {271, 50, 128, 128}},
                          Case{1.5f, {407, 75, 192, 192}}}) {
        camera.pixelRatio = c.ratio;
        EXPECT_EQ(ViewCube::deviceViewport(camera), c.device) << c.ratio;
    }
    camera.pixelRatio = 1.0f;
    camera.viewCubeRect[2] = 1.4f;
    EXPECT_EQ(ViewCube::deviceViewport(camera)[2], 1);
}
