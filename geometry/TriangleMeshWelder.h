#pragma once
// Gathers the triangles of several geometries into one world-space
// TriangleMesh, welding corners that fall on the same point of a 1e-5 grid.

#include "geometry/TriangleMesh.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Utility::GeometryHelper {

class TriangleMeshWelder
{
public:
    // Adds the triangles of one geometry moved by its world matrix. With at
    // least 3 indices the triangles are the index triples (a triple naming a
    // position out of range is skipped); otherwise the positions taken three
    // at a time. Fewer than 3 positions add nothing. A triangle whose corners
    // weld into fewer than three vertices is dropped (its new vertices stay).
    void addTriangles(const std::vector<glm::vec3>& positions,
                      const std::vector<std::uint32_t>& indices, const glm::mat4& world);

    const TriangleMesh& mesh() const { return mesh_; }
    TriangleMesh takeMesh();

private:
    using WeldKey = std::array<long long, 3>;
    struct WeldKeyHash
    {
        size_t operator()(const WeldKey& key) const;
    };

    std::uint32_t weld(const glm::vec3& worldPosition);
    void addCorners(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

    TriangleMesh mesh_;
    std::unordered_map<WeldKey, std::uint32_t, WeldKeyHash> weldMap_;
};

} // namespace Utility::GeometryHelper
