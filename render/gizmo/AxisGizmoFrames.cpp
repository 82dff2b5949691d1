/*
 * Maps points and angles to the corners and frames of the gizmo without keeping state; only the
 * constant marker table outlives a call. sameCorner() snaps small coordinates to zero, and a point
 * with x and y at zero is what cornerId() reads as a face centre.
 */
#include "render/gizmo/AxisGizmoFrames.h"
#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace AxisGizmoFrames {

int cornerId(const glm::vec3& corner)
{
    if (std::fabs(corner.x) < 0.001f && std::fabs(corner.y) < 0.001f)
        return std::signbit(corner.z) ? 9 : 8;
    // (-1, 1, -1) sets bits 0 and 2 and gives 5.
    int id = 0;
    if (std::signbit(corner.x))
        id |= 1;
    if (std::signbit(corner.y))
        id |= 2;
    if (std::signbit(corner.z))
        id |= 4;
    return id;
}

glm::vec3 sameCorner(const glm::vec3& position, const glm::vec3& half, float deadBand)
{
    glm::vec3 corner(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const float v = position[axis];
        if (std::fabs(v) < deadBand)
            corner[axis] = 0.0f;
        else
            corner[axis] = v > 0.0f ? half[axis] : -half[axis];
    }
    return corner;
}

glm::mat3 turnedFrame(const glm::vec3& axis, float degrees)
{
    // Written as a negation so that NaN gives the identity too, as does a negative angle.
    if (!(degrees > 0.001f))
        return glm::mat3(1.0f);
    const glm::vec3 n = glm::normalize(axis);
    const glm::vec3 reference =
        std::fabs(n.x) > 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 u = glm::normalize(glm::cross(n, reference));
    const glm::vec3 v = glm::normalize(glm::cross(n, u));
    const float radians = degrees * Math::kRadPerDegF;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The turn stays in the u-v plane and leaves n alone: at 90 degrees the second column is v and
    // the third is -u.
    return glm::mat3(n, glm::normalize(c * u + s * v), glm::normalize(c * v - s * u));
}

glm::vec3 boardPoint(const glm::ray& ray)
{
    if (std::fabs(ray.direction.y) < 0.00001f)
        return glm::vec3(0.0f);
    // An origin at y = 10 and a direction with y = -0.5 give t = 20.
    const float t = -ray.origin.y / ray.direction.y;
    if (t < 0.0f)
        return glm::vec3(0.0f);
    return ray.origin + t * ray.direction;
}

const std::array<MarkerPlace, 10>& markerPlaces()
{
    // The order is not that of cornerId(): the first entry has id 7, the eighth id 0, and the last
    // two are 9 and 8.
    static const std::array<MarkerPlace, 10> places{{
        {"axis--1--1--1", {-1.0f, -1.0f, -1.0f}, false},
        {"axis-1--1--1", {1.0f, -1.0f, -1.0f}, false},
        {"axis--1--1-1", {-1.0f, -1.0f, 1.0f}, false},
        {"axis-1--1-1", {1.0f, -1.0f, 1.0f}, false},
        {"axis--1-1--1", {-1.0f, 1.0f, -1.0f}, true},
        {"axis-1-1--1", {1.0f, 1.0f, -1.0f}, true},
        {"axis--1-1-1", {-1.0f, 1.0f, 1.0f}, true},
        {"axis-1-1-1", {1.0f, 1.0f, 1.0f}, true},
        {"axis-0--1-0", {0.0f, 0.0f, -1.0f}, false},
        {"axis-0-1-0", {0.0f, 0.0f, 1.0f}, false},
    }};
    return places;
}

} // namespace AxisGizmoFrames
