/*
 * Both tests compare the length of a cross product with the tolerance, and the segment test then
 * also limits the projection parameter.
 */
#include "geometry/PointOnLine.h"

#include <glm/geometric.hpp>

bool isPointOnInfiniteLine(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p,
                           float tolerance)
{
    return glm::length(glm::cross(b - a, p - a)) <= tolerance;
}

bool isPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p, float tolerance)
{
    const glm::vec3 u = b - a;
    const glm::vec3 v = p - a;
    if (glm::length(glm::cross(u, v)) > tolerance)
        return false;
    const float uu = glm::dot(u, u);
    if (!(uu > 0.0f))
        return false; // a point has no segment to lie on
    // t is a fraction of the segment's length: with |b - a| = 10 and a tolerance of 0.01, a point
    // may overshoot either end by 0.1.
    const float t = glm::dot(u, v) / uu;
    return t >= -tolerance && t <= 1.0f + tolerance;
}
