// Mesh simplification through meshoptimizer: edge collapses towards the
// target first, a sloppy grid pass only if they stop above it. Every call
// owns its buffers, so calls may overlap.
#include "geometry/GeometryHelper.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Utility::GeometryHelper {

namespace {

// Relative error limit: large enough that only the target count stops the
// decimation.
constexpr float kUnlimitedError = 1e6f;

// Keeps the valid triangles, then the vertices they use, in their order.
TriangleMesh compacted(const std::vector<glm::vec3>& vertices, const std::vector<unsigned>& indices)
{
    std::vector<glm::uvec3> kept;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::uvec3 t(indices[i], indices[i + 1], indices[i + 2]);
        if (isValidTriangle(vertices, t))
            kept.push_back(t);
    }
    constexpr unsigned kUnused = std::numeric_limits<unsigned>::max();
    std::vector<unsigned> remap(vertices.size(), kUnused);
    for (const glm::uvec3& t : kept)
        remap[t.x] = remap[t.y] = remap[t.z] = 0;
    TriangleMesh mesh;
    for (size_t v = 0; v < vertices.size(); ++v) {
        if (remap[v] == kUnused)
            continue;
        remap[v] = static_cast<unsigned>(mesh.vertices.size());
        mesh.vertices.push_back(vertices[v]);
    }
    for (const glm::uvec3& t : kept)
        mesh.triangles.emplace_back(remap[t.x], remap[t.y], remap[t.z]);
    return mesh;
}

} // namespace

int simplifyTargetCount(std::size_t validTriangles, float ratio)
{
    if (!(ratio >= 0.01f)) // also a NaN ratio
        ratio = 0.01f;
    ratio = std::min(ratio, 1.0f);
    const float target = std::ceil(ratio * static_cast<float>(validTriangles));
    return std::max(1, static_cast<int>(target));
}

TriangleMesh SimplifyMesh(const std::vector<glm::vec3>& vertices,
                          const std::vector<glm::uvec3>& triangles, float ratio)
{
    if (vertices.size() < 3 || triangles.empty())
        return {};
    std::vector<unsigned> indices;
    indices.reserve(triangles.size() * 3);
    for (const glm::uvec3& t : triangles)
        if (isValidTriangle(vertices, t))
            indices.insert(indices.end(), {t.x, t.y, t.z});
    if (indices.empty())
        return {};

    const size_t target = 3 * static_cast<size_t>(simplifyTargetCount(indices.size() / 3, ratio));
    const float* positions = &vertices.front().x;
    std::vector<unsigned> simplified(indices.size());
    simplified.resize(meshopt_simplify(simplified.data(), indices.data(), indices.size(), positions,
                                       vertices.size(), sizeof(glm::vec3), target, kUnlimitedError,
                                       0, nullptr));
    if (simplified.size() > target) {
        std::vector<unsigned> sloppy(simplified.size());
        sloppy.resize(meshopt_simplifySloppy(sloppy.data(), simplified.data(), simplified.size(),
                                             positions, vertices.size(), sizeof(glm::vec3), target,
                                             kUnlimitedError, nullptr));
        if (!sloppy.empty()) // a grid too coarse for any triangle is no result
            simplified = std::move(sloppy);
    }
    return compacted(vertices, simplified);
}

} // namespace Utility::GeometryHelper
