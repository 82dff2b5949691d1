#pragma once
// The program's one axis-aligned bounding box, single precision.

#include <glm/vec3.hpp>

#include <vector>

namespace glm {

struct AABB
{
    // The default box is empty: min above max on every axis.
    vec3 min{1.0f, 1.0f, 1.0f};
    vec3 max{-1.0f, -1.0f, -1.0f};

    AABB() = default;
    AABB(const vec3& centre, float half);
    // The box spanned by two points given in any order.
    AABB(const vec3& a, const vec3& b);
    // Copies go through extend, so any empty source becomes the canonical
    // empty box.
    AABB(const AABB& other);
    AABB& operator=(const AABB& other);

    // Empty when min exceeds max on any axis; a single point is not empty.
    bool isEmpty() const;

    void extend(const vec3& p);
    void extend(const vec3& centre, float half);
    void extend(const AABB& other);
    void extend(float margin);
    void extendDisk(const vec3& centre, const vec3& normal, float radius);

    void translate(const vec3& d);
    void scale(const vec3& factor, const vec3& origin);
    void multiply(const vec3& factor);

    bool contain(const vec3& p) const;
    bool containXY(const vec3& p) const;
    vec3 getDiagonal() const;
    float getLongestEdge() const;
    float getShortestEdge() const;
    vec3 getCenter() const;
    bool overlaps(const AABB& other) const;
    AABB overlappedBox(const AABB& other) const;
    // 0: other lies inside, 1: they intersect, 2: other lies outside. Only z
    // has a slack of 1e-6.
    int intersect(const AABB& other) const;
    bool isSimilarTo(const AABB& other, float tolerance) const;
    // Lower face first, then the upper face in the same order.
    std::vector<vec3> getCorners(const vec3& offset) const;
};

} // namespace glm
