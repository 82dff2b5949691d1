/*
 * Tests points against a sphere and a triangle; the triangle rejects by its single-precision box
 * before the cross-product test in double precision.
 */
#include "geometry/Primitives.h"

#include <glm/geometric.hpp>

namespace glm {

Sphere::Sphere(const dvec3& center, double radius) : center(center), radius(radius)
{
}

bool Sphere::inside(const dvec3& p) const
{
    return glm::length(p - center) < radius;
}

Triangle::Triangle(const dvec3& a, const dvec3& b, const dvec3& c)
    : a(vec3(a)), b(vec3(b)), c(vec3(c))
{
    // Extends by the stored members, not the parameters of the same name, so the box fits the
    // rounded corners.
    box.extend(this->a);
    box.extend(this->b);
    box.extend(this->c);
}

bool Triangle::inside(const dvec3& p) const
{
    if (!box.contain(vec3(p)))
        return false;
    return inTriangle(p, dvec3(a), dvec3(b), dvec3(c));
}

bool Triangle::inTriangle(const dvec3& p, const dvec3& a, const dvec3& b, const dvec3& c)
{
    const dvec3 pa = a - p;
    const dvec3 pb = b - p;
    const dvec3 pc = c - p;
    // Each is normal to the triangle p forms with one edge; a negative dot product means two of
    // them point opposite ways.
    const dvec3 u = glm::cross(pb, pc);
    const dvec3 v = glm::cross(pc, pa);
    const dvec3 w = glm::cross(pa, pb);
    if (glm::dot(u, v) < 0.0)
        return false;
    if (glm::dot(u, w) < 0.0)
        return false;
    return true;
}

} // namespace glm
