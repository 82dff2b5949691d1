/*
 * Maintains an axis-aligned box as its lowest and highest corners. A box whose min exceeds its max
 * on any axis is empty, and the first point added to it replaces both corners instead of being
 * merged. Bounds are inclusive, so a single point or a flat box is not empty and boxes that only
 * touch do overlap.
 */
#include "geometry/Aabb.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace glm {

AABB::AABB(const vec3& centre, float half) : min(centre - half), max(centre + half)
{
}

// The two points may be any opposite corners, as extend() sorts them axis by axis.
AABB::AABB(const vec3& a, const vec3& b) : min(a), max(a)
{
    extend(b);
}

AABB::AABB(const AABB& other)
{
    extend(other);
}

AABB& AABB::operator=(const AABB& other)
{
    if (this != &other) {
        // Resets to an empty box first, so that extend() copies the source instead of merging it
        // with the old bounds. An empty source therefore leaves exactly these corners. The
        // self-assignment test is needed because the reset would wipe the source.
        min = vec3(1.0f);
        max = vec3(-1.0f);
        extend(other);
    }
    return *this;
}

bool AABB::isEmpty() const
{
    return min.x > max.x || min.y > max.y || min.z > max.z;
}

void AABB::extend(const vec3& p)
{
    if (isEmpty()) {
        min = p;
        max = p;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void AABB::extend(const vec3& centre, float half)
{
    if (isEmpty()) {
        min = centre - half;
        max = centre + half;
        return;
    }
    min = glm::min(min, centre - half);
    max = glm::max(max, centre + half);
}

void AABB::extend(const AABB& other)
{
    if (other.isEmpty())
        return;
    // Two opposite corners suffice, since min and max are merged separately on each axis.
    extend(other.min);
    extend(other.max);
}

// Moves each face out by margin, so an edge grows by twice that. A negative margin shrinks the
// box, and one beyond half an edge leaves it empty.
void AABB::extend(float margin)
{
    if (isEmpty())
        return;
    min -= margin;
    max += margin;
}

void AABB::extendDisk(const vec3& centre, const vec3& normal, float radius)
{
    const float len = glm::length(normal);
    // A normal this short has no usable direction, so only the centre is added.
    if (static_cast<double>(len) < 1e-12) {
        extend(centre);
        return;
    }
    const vec3 n = normal / len;
    // A disk of radius r reaches r * sqrt(1 - n_i^2) along axis i.
    const vec3 e(radius * std::sqrt(std::max(0.0f, 1.0f - n.x * n.x)),
                 radius * std::sqrt(std::max(0.0f, 1.0f - n.y * n.y)),
                 radius * std::sqrt(std::max(0.0f, 1.0f - n.z * n.z)));
    extend(centre + e);
    extend(centre - e);
}

void AABB::translate(const vec3& d)
{
    if (isEmpty())
        return;
    min += d;
    max += d;
}

void AABB::scale(const vec3& factor, const vec3& origin)
{
    if (isEmpty())
        return;
    // Distances from origin are multiplied: on one axis, 2 to 4 about origin 3 with factor 2
    // becomes 1 to 5.
    min = origin + (min - origin) * factor;
    max = origin + (max - origin) * factor;
}

void AABB::multiply(const vec3& factor)
{
    const vec3 a = min * factor;
    const vec3 b = max * factor;
    min = glm::min(a, b);
    max = glm::max(a, b);
}

bool AABB::contain(const vec3& p) const
{
    if (isEmpty())
        return false;
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && min.z <= p.z &&
           p.z <= max.z;
}

bool AABB::containXY(const vec3& p) const
{
    if (isEmpty())
        return false;
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

vec3 AABB::getDiagonal() const
{
    // An empty box gives zero, so both edge getters also return 0 for it rather than a negative
    // length.
    return isEmpty() ? vec3(0.0f) : max - min;
}

float AABB::getLongestEdge() const
{
    const vec3 d = getDiagonal();
    return std::max({d.x, d.y, d.z});
}

float AABB::getShortestEdge() const
{
    const vec3 d = getDiagonal();
    return std::min({d.x, d.y, d.z});
}

vec3 AABB::getCenter() const
{
    return isEmpty() ? vec3(0.0f) : min + (max - min) * 0.5f;
}

bool AABB::overlaps(const AABB& other) const
{
    if (isEmpty() || other.isEmpty())
        return false;
    for (int a = 0; a < 3; ++a) {
        // A gap on one axis is enough to separate two boxes.
        if (min[a] > other.max[a] || other.min[a] > max[a])
            return false;
    }
    return true;
}

AABB AABB::overlappedBox(const AABB& other) const
{
    AABB result;
    // Without an overlap the default-constructed box is returned. Boxes that only touch give a box
    // of zero thickness.
    if (!overlaps(other))
        return result;
    result.min = glm::max(min, other.min);
    result.max = glm::min(max, other.max);
    return result;
}

// Returns 2 when the boxes are apart, 0 when other lies inside this box, and 1 for any other
// contact, including this box lying inside other. The result thus depends on which box is asked.
int AABB::intersect(const AABB& other) const
{
    constexpr float slack = 1e-6f;
    if (isEmpty() || other.isEmpty())
        return 2;
    for (int a = 0; a < 2; ++a) {
        if (min[a] > other.max[a] || other.min[a] > max[a])
            return 2;
    }
    // Only z has a slack: boxes stacked with a gap of less than about 1e-6 still count as
    // touching, while x and y are compared exactly.
    if (other.min.z - slack > max.z || min.z - slack > other.max.z)
        return 2;
    const bool insideXY = min.x <= other.min.x && other.max.x <= max.x && min.y <= other.min.y &&
                          other.max.y <= max.y;
    const bool insideZ = other.min.z >= min.z - slack && other.max.z - slack <= max.z;
    return insideXY && insideZ ? 0 : 1;
}

bool AABB::isSimilarTo(const AABB& other, float tolerance) const
{
    if (isEmpty() || other.isEmpty())
        return false;
    for (int a = 0; a < 3; ++a) {
        // The allowed shift is tolerance times the mean edge of the two boxes: edges 10 and 12
        // with tolerance 0.1 allow 1.1. On an axis where both are flat it is 0, so the positions
        // must match exactly.
        const float t = tolerance * ((max[a] - min[a]) + (other.max[a] - other.min[a])) / 2.0f;
        if (std::fabs(min[a] - other.min[a]) > t || std::fabs(max[a] - other.max[a]) > t)
            return false;
    }
    return true;
}

std::vector<vec3> AABB::getCorners(const vec3& offset) const
{
    const float x0 = min.x, y0 = min.y, z0 = min.z;
    const float x1 = max.x, y1 = max.y, z1 = max.z;
    // The four corners at the lower z come first, going round the rectangle, then the four at the
    // upper z in the same order, so corner i + 4 lies above corner i. Callers that index the
    // corners depend on this order.
    return {vec3(x0, y0, z0) + offset, vec3(x0, y1, z0) + offset, vec3(x1, y1, z0) + offset,
            vec3(x1, y0, z0) + offset, vec3(x0, y0, z1) + offset, vec3(x0, y1, z1) + offset,
            vec3(x1, y1, z1) + offset, vec3(x1, y0, z1) + offset};
}

} // namespace glm
