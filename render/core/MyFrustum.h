#pragma once
// The pick frustum: four planes, each a point and an inward normal.

#include <glm/glm.hpp>

namespace glm {

struct myfrustum
{
    struct Plane
    {
        vec3 point;
        vec3 normal;
    };
    Plane planes[4];

    // Strictly on the inner side of all four planes.
    bool contains(const vec3& p) const
    {
        for (const Plane& plane : planes)
            if (dot(p - plane.point, plane.normal) <= 0.0f)
                return false;
        return true;
    }
};

} // namespace glm
