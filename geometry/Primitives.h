#pragma once
// Small geometric values beside glm: sphere, triangle and the ray record
// that the BVH queries take.

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>

namespace glm {

struct Sphere
{
    dvec3 center{0.0};
    double radius = 0.0;

    Sphere(const dvec3& center, double radius);
    // Strictly inside: a point on the surface is outside.
    bool inside(const dvec3& p) const;
};

struct Triangle
{
    AABB box;
    vec3 a{0.0f};
    vec3 b{0.0f};
    vec3 c{0.0f};

    // Corners are stored rounded to single precision.
    Triangle(const dvec3& a, const dvec3& b, const dvec3& c);
    // p (rounded to float) must lie in the box, then in the triangle.
    bool inside(const dvec3& p) const;
    // For a point in the triangle's plane: true inside and on the border.
    static bool inTriangle(const dvec3& p, const dvec3& a, const dvec3& b, const dvec3& c);
};

// Origin then unit direction: the 24 bytes the OpenCL kernels read per ray.
struct ray
{
    vec3 origin{0.0f};
    vec3 direction{0.0f};
};

static_assert(sizeof(ray) == 24, "glm::ray is read by the OpenCL kernels as six floats");

} // namespace glm
