// The preset views of the camera. Each keeps the target and puts the eye at
// the current distance, held between 100 and 500.

#include "render/core/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// Must run before the eye is moved, since it measures from the current one. The printed value is
// the one before limiting: 30 prints as 30 and returns 100.
float presetDistance(const Camera& camera)
{
    const float d = glm::length(camera.target - camera.eye);
    std::cout << "Original distance: " << d << '\n';
    return std::min(std::max(d, 100.0f), 500.0f);
}

void restoreOrtho(Camera& camera)
{
    camera.orthoLeft = camera.homeOrtho[0];
    camera.orthoRight = camera.homeOrtho[1];
    camera.orthoTop = camera.homeOrtho[2];
    camera.orthoBottom = camera.homeOrtho[3];
}

} // namespace

void Camera::toTopView(bool fromAbove)
{
    const float d = presetDistance(*this);
    eye = target + glm::vec3(0.0f, 0.0f, fromAbove ? d : -d);
    // Up has to differ from the line of sight: the views along z take y, those along x and y take
    // z.
    up = glm::vec3(0.0f, 1.0f, 0.0f);
}

void Camera::toFrontView(bool positive)
{
    const float d = presetDistance(*this);
    eye = target + glm::vec3(positive ? d : -d, 0.0f, 0.0f);
    up = glm::vec3(0.0f, 0.0f, 1.0f);
}

void Camera::toBackView(bool positive)
{
    const float d = presetDistance(*this);
    eye = target + glm::vec3(0.0f, positive ? d : -d, 0.0f);
    up = glm::vec3(0.0f, 0.0f, 1.0f);
}

void Camera::to45DegreeView()
{
    const float d = glm::length(target - eye);
    // The factors form a direction of about unit length, so the distance stays as it was, here
    // without the limits. The up vector below is perpendicular to it.
    eye = target + glm::vec3(0.577353f * d, -0.5773447f * d, 0.577353f * d);
    up = glm::vec3(0.4082444f, 0.8165006f, 0.4082444f);
}

void Camera::toFixedHome(bool positive)
{
    target = homeTarget;
    // The distance comes from the stored home position, not the current eye; in perspective 200
    // becomes 32.
    float h = glm::length(homeEye - homeTarget);
    if (perspective)
        h *= 0.16f;
    eye = homeTarget + glm::vec3(0.0f, 0.0f, positive ? h : -h);
    up = glm::vec3(0.0f, 1.0f, 0.0f);
    if (!perspective)
        restoreOrtho(*this);
}
