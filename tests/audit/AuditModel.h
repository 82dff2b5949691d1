#pragma once
// The model's mesh as the audit measures it: the distance of a point to
// the nearest triangle and whether the point lies inside the solid, both
// through the project's triangle BVH (a nearest-point walk over its nodes
// and its ray query), never through a generator's height map or slices.
// The mesh must be closed for the inside test to mean anything.

#include "geometry/Bvh.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace audit {

class ModelSolid
{
public:
    // Every three vertices a triangle, in the program's frame.
    explicit ModelSolid(const std::vector<glm::vec3>& triangles);

    double distance(const glm::dvec3& p) const;
    bool inside(const glm::dvec3& p) const;
    // How deep the point lies in the solid: 0 outside.
    double depth(const glm::dvec3& p) const;

    const glm::dvec3& low() const { return low_; }
    const glm::dvec3& high() const { return high_; }
    const std::vector<glm::vec3>& triangles() const { return triangles_; }

private:
    std::vector<glm::vec3> triangles_;
    std::unique_ptr<BVHImp::BVH> tree_;
    glm::dvec3 low_{0.0};
    glm::dvec3 high_{0.0};
};

} // namespace audit
