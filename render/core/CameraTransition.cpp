// The animated change of view: eye, target and up turned from their base
// vectors by interpolated rotations, one step per frame.

#include "render/core/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

// Spherical interpolation that stays finite: the dot is clamped into acos's
// domain, and where sin(angle) vanishes (opposite quaternions, the same
// rotation) a normalised linear blend is used instead of dividing by it.
glm::quat interpolateRotation(const glm::quat& q0, const glm::quat& q1, float t)
{
    const float d = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    if (d > 0.9999999f)
        return q0 * (1.0f - t) + q1 * t;
    const float angle = std::acos(std::clamp(d, -1.0f, 1.0f));
    const float s = std::sin(angle);
    if (std::fabs(s) < 1e-6f) {
        const glm::quat blend = q0 * (1.0f - t) + q1 * t;
        const float length = glm::length(blend);
        // Opposite quaternions blend to zero halfway; both name one rotation.
        return length > 1e-6f ? blend / length : q1;
    }
    return (q0 * std::sin((1.0f - t) * angle) + q1 * std::sin(t * angle)) / s;
}

} // namespace

void Camera::updateTransition(float frameTime)
{
    transitionClock += frameTime;
    if (!transitionActive)
        return;
    const float span = transitionEnd - transitionStart;
    float t = span > 0.0f ? (transitionClock - transitionStart) / span : 2.0f;
    // An empty or reversed span ends at once instead of dividing by zero.
    if (t > 1.0f || std::isnan(t)) {
        t = 1.0f;
        transitionActive = false;
    }
    const glm::quat orbit = interpolateRotation(orbitFrom, orbitTo, t);
    const glm::quat upTurn = interpolateRotation(upFrom, upTo, t);
    target = orbit * baseTarget;
    eye = orbit * baseEye;
    up = upTurn * baseUp;
}
