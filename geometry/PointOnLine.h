#pragma once
// Whether a point lies on a line through a and b. The tolerance bounds the
// length of (b - a) x (p - a): the distance from the line times |b - a|,
// not the distance alone.

#include <glm/vec3.hpp>

bool isPointOnInfiniteLine(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p,
                           float tolerance);

// On the line as above, and with its parameter along a -> b within
// [-tolerance, 1 + tolerance]. False when a equals b.
bool isPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p, float tolerance);
