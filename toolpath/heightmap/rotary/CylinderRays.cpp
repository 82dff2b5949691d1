// One ray a cell of a cylinder map, cast onto the model triangles.
#include "toolpath/heightmap/rotary/CylinderRays.h"

#include "geometry/Bvh.h"
#include "geometry/ElapseTime.h"

#include <algorithm>

namespace fbvh {

std::vector<float> castCylinderRays(const std::vector<bvh::Triangle<float>>& triangles,
                                    const std::vector<glm::ray>& rays)
{
    std::vector<float> distances(rays.size(), 0.0f);
    if (triangles.empty()) {
        std::fill(distances.begin(), distances.end(), -1.0f);
        return distances;
    }
    // The corners exactly as loaded: a corner shared by two triangles
    // stays one point, so no ray slips between them.
    std::vector<glm::vec3> vertices;
    vertices.reserve(triangles.size() * 3);
    for (const bvh::Triangle<float>& t : triangles) {
        vertices.push_back(t.p0);
        vertices.push_back(t.p1());
        vertices.push_back(t.p2());
    }
    elapse_time("start gpu build");
    BVHImp::BVH tree(vertices);
    elapse_time("end gpu build");
    tree.initGPU();
    tree.IntersectGPUArray(rays, distances.data());
    tree.releaseGPU();
    return distances;
}

} // namespace fbvh
