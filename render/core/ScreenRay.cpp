/*
 * Turns a point of the view into a world-space ray and tests that ray against an axis-aligned box.
 * The box test gets its ray from the function above it, then narrows one near and one far distance
 * axis by axis. Nothing is kept between calls.
 */
#include "render/core/ScreenRay.h"

#include "render/core/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <limits>

glm::ray screenPointToRay(Camera* camera, float x, float y)
{
    glm::ray ray;
    if (!camera)
        return ray;
    if (camera->perspective) {
        // A view of zero height gets aspect 1 instead of a division by zero.
        const float aspect =
            camera->viewportHeight != 0.0f ? camera->viewportWidth / camera->viewportHeight : 1.0f;
        const glm::mat4 projection =
            glm::perspective(glm::radians(45.0f), aspect, camera->nearPlane, camera->farPlane);
        glm::vec4 eyeSpace = glm::inverse(projection) * glm::vec4(x, y, -1.0f, 1.0f);
        // With w 0 this is a direction, so the inverse view matrix turns it without adding the
        // camera's position.
        eyeSpace = glm::vec4(eyeSpace.x, eyeSpace.y, -1.0f, 0.0f);
        const glm::vec3 world = glm::vec3(glm::inverse(camera->viewMatrix()) * eyeSpace);
        ray.origin = camera->eye;
        ray.direction = glm::normalize(world);
        return ray;
    }
    // The cursor row is flipped: in a view 600 high, curY 0 becomes row 599.
    ray.origin =
        camera->unproject(static_cast<float>(camera->curX),
                          camera->viewportHeight - 1.0f - static_cast<float>(camera->curY), 0.5f);
    ray.direction = glm::normalize(camera->target - camera->eye);
    return ray;
}

bool intersectRayBox(Camera* camera, float x, float y, const glm::AABB& box, glm::vec3& point)
{
    const glm::ray ray = screenPointToRay(camera, x, y);
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    bool outside = false;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        if (d == 0.0f) {
            // (plane - origin) / 0 is 0 / 0 for an origin on a plane.
            if (o < box.min[axis] || o > box.max[axis])
                outside = true;
            continue;
        }
        const float t1 = (box.min[axis] - o) / d;
        const float t2 = (box.max[axis] - o) / d;
        // A negative direction meets the max plane first: from 5 along -1, box 0 to 1 gives t1 5
        // and t2 4, so entry is 4 and exit 5.
        tNear = std::max(tNear, std::min(t1, t2));
        tFar = std::min(tFar, std::max(t1, t2));
    }
    const bool hit = !outside && tFar >= tNear && tFar >= 0.0f;
    point = ray.origin + ray.direction * (hit ? tNear : tFar);
    return hit;
}
