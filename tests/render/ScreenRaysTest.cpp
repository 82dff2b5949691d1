// Rays through the view and the slab test against boxes.
#include "render/core/Camera.h"
#include "render/core/ScreenRay.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>

namespace {

// A perspective camera at `eye` looking straight down -Z.
Camera lookingDown(const glm::vec3& eye)
{
    Camera camera(800.0f, 600.0f);
    camera.perspective = true;
    camera.eye = eye;
    camera.target = eye - glm::vec3(0.0f, 0.0f, 100.0f);
    camera.up = {0.0f, 1.0f, 0.0f};
    return camera;
}

const glm::AABB kBox(glm::vec3(-10.0f, -10.0f, -10.0f), glm::vec3(10.0f, 10.0f, 10.0f));

bool finite(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

TEST(ScreenRays, PerspectiveRayLeavesTheEyeThroughTheCursor)
{
    Camera camera = lookingDown({0.0f, 0.0f, 100.0f});
    const glm::ray centre = screenPointToRay(&camera, 0.0f, 0.0f);
    EXPECT_EQ(centre.origin, camera.eye);
    EXPECT_NEAR(centre.direction.z, -1.0f, 1e-6f);
    // The top edge of the view is 22.5 degrees off the axis.
    const glm::ray top = screenPointToRay(&camera, 0.0f, 1.0f);
    EXPECT_NEAR(std::atan2(top.direction.y, -top.direction.z), glm::radians(22.5f), 1e-5f);
    EXPECT_NEAR(glm::length(top.direction), 1.0f, 1e-6f);
}

TEST(ScreenRays, SlabTestHitsMissesAndReportsEntryOrExit)
{
    struct Case
    {
        const char* name;
        glm::vec3 eye;
        float ndcX;
        bool hit;
        glm::vec3 point;
    };
    const Case cases[] = {
        // Straight down onto the top face.
        {"centre", {0.0f, 0.0f, 100.0f}, 0.0f, true, {0.0f, 0.0f, 10.0f}},
        // Parallel to the x faces, origin off the box in x: rejected; the
        // point is the exit along the ray.
        {"parallel outside", {30.0f, 0.0f, 100.0f}, 0.0f, false, {30.0f, 0.0f, -10.0f}},
        // Parallel to the x faces, origin between them: the z slabs decide.
        {"parallel inside", {5.0f, 0.0f, 100.0f}, 0.0f, true, {5.0f, 0.0f, 10.0f}},
        // From a point on the x = 10 face plane: 0 / 0 before it was tested
        // by containment.
        {"on a face plane", {10.0f, 0.0f, 100.0f}, 0.0f, true, {10.0f, 0.0f, 10.0f}},
        {"just beyond a face plane", {10.001f, 0.0f, 100.0f}, 0.0f, false, {10.001f, 0.0f, -10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera = lookingDown(c.eye);
        ASSERT_EQ(screenPointToRay(&camera, c.ndcX, 0.0f).direction.x, 0.0f);
        glm::vec3 point(0.0f);
        EXPECT_EQ(intersectRayBox(&camera, c.ndcX, 0.0f, kBox, point), c.hit);
        EXPECT_TRUE(finite(point));
        EXPECT_NEAR(glm::length(point - c.point), 0.0f, 1e-3f);
    }
}

TEST(ScreenRays, BoxBehindTheEyeIsMissed)
{
    Camera camera = lookingDown({0.0f, 0.0f, -50.0f});
    glm::vec3 point(0.0f);
    EXPECT_FALSE(intersectRayBox(&camera, 0.0f, 0.0f, kBox, point));
    // Inside the box the entry lies behind the eye, the exit ahead: a hit.
    Camera inside = lookingDown({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(intersectRayBox(&inside, 0.0f, 0.0f, kBox, point));
    EXPECT_NEAR(point.z, 10.0f, 1e-4f);
}

TEST(ScreenRays, OrthographicRayStartsUnderTheCursorAlongTheViewAxis)
{
    Camera camera(800.0f, 600.0f);
    camera.eye = {0.0f, 0.0f, 100.0f};
    camera.target = {0.0f, 0.0f, 0.0f};
    camera.up = {0.0f, 1.0f, 0.0f};
    // The ortho window is 400 x 300 units: the right quarter of the view.
    camera.curX = 600;
    camera.curY = 300;
    const glm::ray ray = screenPointToRay(&camera, -0.7f, 0.9f); // ndc ignored
    EXPECT_NEAR(ray.origin.x, 100.0f, 0.5f);
    EXPECT_NEAR(ray.origin.y, 0.0f, 0.5f);
    EXPECT_NEAR(glm::length(ray.direction - glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-6f);
    glm::vec3 point(0.0f);
    EXPECT_FALSE(intersectRayBox(&camera, 0.0f, 0.0f, kBox, point));
    camera.curX = 410;
    EXPECT_TRUE(intersectRayBox(&camera, 0.0f, 0.0f, kBox, point));
    EXPECT_NEAR(point.z, 10.0f, 1e-3f);
}
