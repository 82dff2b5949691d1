// One ray a cell of a cylinder map, cast onto the model triangles.
#include "toolpath/heightmap/rotary/CylinderRays.h"

#include "toolpath/heightmap/engine/ClCall.h"

#include "geometry/Bvh.h"
#include "geometry/ElapseTime.h"

#include <algorithm>
#include <cmath>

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
    // A processor device (PoCL) walks the rays slower than the processor's
    // own packet walk, which gives the same distances.
    if (!clcall::deviceIsProcessor())
        tree.initGPU();
    tree.IntersectGPUArray(rays, distances.data());
    tree.releaseGPU();
    return distances;
}

double clearOfModelDiameter(double stockDiameter,
                            const std::vector<bvh::Triangle<float>>& triangles, glm::vec2 axis,
                            double margin)
{
    double farthest = 0.0;
    const auto reach = [&](const glm::vec3& p) {
        farthest = std::max(farthest, std::hypot(double(p.y - axis.x), double(p.z - axis.y)));
    };
    for (const bvh::Triangle<float>& t : triangles) {
        reach(t.p0);
        reach(t.p1());
        reach(t.p2());
    }
    if (triangles.empty() || !std::isfinite(farthest) || 2.0 * farthest < stockDiameter)
        return stockDiameter;
    return 2.0 * (farthest + margin);
}

} // namespace fbvh
