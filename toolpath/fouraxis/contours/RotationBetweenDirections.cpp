/*
 * Builds the rotation between two directions from an axis and an angle: the axis is their cross
 * product, the angle comes from their dot product, and Rodrigues' formula fills the matrix by
 * columns. Nearly parallel and nearly opposite directions are handled apart, since their cross
 * product is too short to give a dependable axis.
 */
#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"

#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {

glm::mat3 RotationBetweenDirections(const glm::vec3& from, const glm::vec3& to,
                                    HalfTurnHelper helper)
{
    const glm::vec3 f = from / glm::length(from);
    const glm::vec3 t = to / glm::length(to);
    const float cosA = std::clamp(glm::dot(f, t), -1.0f, 1.0f);
    if (cosA > 0.999999f)
        return glm::mat3(1.0f);
    glm::vec3 axis;
    float angle;
    if (cosA < -0.999999f) {
        const bool alongX = std::fabs(f.x) >= 0.9f;
        const bool crossX = helper == HalfTurnHelper::XThenY ? !alongX : alongX;
        axis = glm::normalize(glm::cross(f, crossX ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
        angle = Math::kPiF;
    } else {
        axis = glm::normalize(glm::cross(f, t));
        angle = std::acos(cosA);
    }
    axis = glm::normalize(axis);
    const float s = std::sin(angle);
    const float k = std::cos(angle);
    const float u = 1.0f - k;
    const float x = axis.x, y = axis.y, z = axis.z;
    glm::mat3 r;
    // For from = +X and to = +Y the axis is +Z with s = 1 and k = 0, so this column, the image of
    // +X, becomes (0, 1, 0).
    r[0] = glm::vec3(k + u * x * x, u * x * y + s * z, u * x * z - s * y);
    r[1] = glm::vec3(u * x * y - s * z, k + u * y * y, u * y * z + s * x);
    r[2] = glm::vec3(u * x * z + s * y, u * y * z - s * x, k + u * z * z);
    return r;
}

} // namespace FourAxisContours
