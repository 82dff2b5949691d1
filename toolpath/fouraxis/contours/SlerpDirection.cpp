/*
 * Blends two directions along the arc between them, first filling in missing ends, then leaving
 * the sine formula wherever its division by sin(theta) would lose precision.
 */
#include "toolpath/fouraxis/contours/SlerpDirection.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {

glm::vec3 SlerpDirection(const glm::vec3& a0, const glm::vec3& b0, float t)
{
    glm::vec3 a = a0, b = b0;
    if (glm::dot(a, a) <= 1e-12f)
        a = b;
    if (glm::dot(b, b) <= 1e-12f)
        b = a;
    if (glm::dot(a, a) <= 1e-12f)
        return {0.0f, 0.0f, 1.0f};
    a = glm::normalize(a);
    b = glm::normalize(b);
    const float k = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (k > 0.9995f)
        return glm::normalize((1.0f - t) * a + t * b);
    const float theta = std::acos(k);
    const float s = std::sin(theta);
    // Only nearly opposite directions get here with a vanishing sine; no single arc joins them.
    if (std::fabs(s) <= 1e-6f)
        return t < 0.5f ? a : b;
    return glm::normalize((std::sin((1.0f - t) * theta) * a + std::sin(t * theta) * b) / s);
}

} // namespace FourAxisContours
