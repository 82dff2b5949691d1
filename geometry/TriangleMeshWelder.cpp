/*
 * Builds one mesh by rounding each transformed corner to an integer grid key and looking up its
 * vertex index. Corners pass from addTriangles through addCorners to weld, which appends a vertex
 * for each new key. The map's values index mesh_.vertices, so the two must change together; both
 * persist between addTriangles calls, which lets separate geometries share vertices until takeMesh
 * empties them.
 */
#include "geometry/TriangleMeshWelder.h"

#include <glm/vec4.hpp>

#include <cmath>

namespace Utility::GeometryHelper {

namespace {
constexpr double kWeldScale = 100000.0; // weld grid of 1e-5 model units
}

size_t TriangleMeshWelder::WeldKeyHash::operator()(const WeldKey& key) const
{
    size_t h = 0;
    for (long long k : key)
        h = h * 1000003u ^ std::hash<long long>()(k);
    return h;
}

std::uint32_t TriangleMeshWelder::weld(const glm::vec3& p)
{
    // Rounding makes cells, not a distance test: 0.000014 gets key 1 and 0.000016 key 2, so close
    // corners can stay apart.
    const WeldKey key{std::llround(static_cast<double>(p.x) * kWeldScale),
                      std::llround(static_cast<double>(p.y) * kWeldScale),
                      std::llround(static_cast<double>(p.z) * kWeldScale)};
    const auto next = static_cast<std::uint32_t>(mesh_.vertices.size());
    // An existing key keeps its old index; `next` counts only for a new one.
    const auto [it, inserted] = weldMap_.emplace(key, next);
    if (inserted)
        mesh_.vertices.push_back(p); // the first corner on a key fixes its position
    return it->second;
}

void TriangleMeshWelder::addCorners(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    // Weld in corner order: the order in which new vertices are appended.
    const std::uint32_t ia = weld(a);
    const std::uint32_t ib = weld(b);
    const std::uint32_t ic = weld(c);
    const glm::uvec3 t(ia, ib, ic);
    if (t.x != t.y && t.y != t.z && t.x != t.z)
        mesh_.triangles.push_back(t);
}

void TriangleMeshWelder::addTriangles(const std::vector<glm::vec3>& positions,
                                      const std::vector<std::uint32_t>& indices,
                                      const glm::mat4& world)
{
    if (positions.size() < 3)
        return;
    const auto toWorld = [&world](const glm::vec3& p) {
        return glm::vec3(world * glm::vec4(p, 1.0f));
    };

    if (indices.size() >= 3) {
        const size_t n = positions.size();
        // An incomplete last triple is ignored: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= n || b >= n || c >= n)
                continue;
            addCorners(toWorld(positions[a]), toWorld(positions[b]), toWorld(positions[c]));
        }
        return;
    }
    for (size_t i = 0; i + 2 < positions.size(); i += 3)
        addCorners(toWorld(positions[i]), toWorld(positions[i + 1]), toWorld(positions[i + 2]));
}

TriangleMesh TriangleMeshWelder::takeMesh()
{
    // Entries left behind would hand out indices of vertices that have moved away.
    weldMap_.clear();
    TriangleMesh result = std::move(mesh_);
    mesh_ = TriangleMesh();
    return result;
}

} // namespace Utility::GeometryHelper
