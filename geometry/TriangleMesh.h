#pragma once
// The plain indexed triangle mesh that the mesh services (welding, convex
// hull, simplification, projected silhouette) work on.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Utility::GeometryHelper {

struct TriangleMesh
{
    std::vector<glm::vec3> vertices;
    std::vector<glm::uvec3> triangles; // indices into `vertices`

    // Writes Wavefront OBJ text ("v x y z" lines, then 1-based "f" lines),
    // numbers in the C locale with six significant digits. Replaces the file
    // only when all of it was written; returns whether it was.
    bool SaveToObj(const std::string& path) const;
};

// True when every index of every triangle is below the vertex count.
bool indicesInRange(const TriangleMesh& mesh);

// A triangle that names three different vertices below `vertices.size()` and
// whose doubled area, squared, exceeds 1e-12 (computed in float).
bool isValidTriangle(const std::vector<glm::vec3>& vertices, const glm::uvec3& triangle);

// Area-weighted vertex normals: each triangle adds its unnormalised face
// normal to its three corners; a vertex whose sum has no length gets
// (0, 1, 0). Triangles with an index out of range add nothing.
std::vector<glm::vec3> areaWeightedNormals(const TriangleMesh& mesh);

} // namespace Utility::GeometryHelper
