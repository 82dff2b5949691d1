#include "ScreenRay.h"

#include "Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

glm::ray screenPointToRay(Camera* camera, float x, float y)
{
    glm::ray ray;
    if (!camera)
        return ray;
    if (camera->perspective) {
        const float aspect =
            camera->viewportHeight != 0.0f ? camera->viewportWidth / camera->viewportHeight : 1.0f;
        const glm::mat4 projection =
            glm::perspective(glm::radians(45.0f), aspect, camera->nearPlane, camera->farPlane);
        glm::vec4 eyeSpace = glm::inverse(projection) * glm::vec4(x, y, -1.0f, 1.0f);
        eyeSpace = glm::vec4(eyeSpace.x, eyeSpace.y, -1.0f, 0.0f);
        const glm::vec3 world = glm::vec3(glm::inverse(camera->viewMatrix()) * eyeSpace);
        ray.origin = camera->eye;
        ray.direction = glm::normalize(world);
        return ray;
    }
    ray.origin =
        camera->unproject(static_cast<float>(camera->curX),
                          camera->viewportHeight - 1.0f - static_cast<float>(camera->curY), 0.5f);
    ray.direction = glm::normalize(camera->target - camera->eye);
    return ray;
}
