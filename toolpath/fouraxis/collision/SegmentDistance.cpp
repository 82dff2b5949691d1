/*
 * Finds the closest pair of points by solving for the parameters s and t of both segments, each
 * held to 0 to 1, and returns the squared gap, so callers compare it with squared limits.
 */
#include "toolpath/fouraxis/collision/SegmentDistance.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace ToolCollision {

float ClosestPointsBetweenSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                   const glm::vec3& q2)
{
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps)
        return glm::dot(r, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float g = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-g / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel lines make denom vanish and leave s free, so 0 is taken and t follows from
            // it.
            s = denom > eps ? std::clamp((b * f - g * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t invalidates the s it was derived from, so s is solved again for that
            // fixed end point and clamped itself.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-g / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - g) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 gap = (p1 + s * d1) - (p2 + t * d2);
    return glm::dot(gap, gap);
}

} // namespace ToolCollision
