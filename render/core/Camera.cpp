/*
 * Computes the view and projection matrices afresh from the camera's public fields on each call.
 */
#include "render/core/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

// An 800 x 600 view starts with bounds of ±200 by ±150.
Camera::Camera(float width, float height)
    : viewportWidth(width), viewportHeight(height), orthoLeft(-width / 4.0f),
      orthoRight(width / 4.0f), orthoTop(height / 4.0f),
      orthoBottom(-height / 4.0f), homeOrtho{orthoLeft, orthoRight, orthoTop, orthoBottom}
{
}

glm::mat4 Camera::viewMatrix() const
{
    return glm::lookAt(eye, target, up);
}

glm::mat4 Camera::projectionMatrix() const
{
    if (perspective) {
        const float aspect = viewportHeight != 0.0f ? viewportWidth / viewportHeight : 1.0f;
        return glm::perspective(glm::radians(45.0f), aspect, nearPlane, farPlane);
    }
    // The depth terms are overwritten so that view z -2000 maps to 1 and +2000 to -1, whatever
    // nearPlane and farPlane hold.
    glm::mat4 projection = glm::ortho(orthoLeft, orthoRight, orthoBottom, orthoTop);
    projection[2][2] = -0.0005f;
    projection[3][2] = 0.0f;
    return projection;
}
