#pragma once
// The triangles of a mesh file as plain data, between the file library and
// the scene meshes: one part per mesh reference met in the node tree, its
// positions and normals already under the node's accumulated transform.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MeshFilePart
{
    std::string name;
    std::vector<glm::vec3> positions;
    // Empty when the file gives none; else one a position.
    std::vector<glm::vec3> normals;
    // Empty when the part has no texture coordinates; else one a position.
    std::vector<glm::vec2> uvs;
    // Three a triangle, each below positions.size().
    std::vector<uint32_t> indices;
    // The diffuse colour of the part's material, (0, 0, 0) without one.
    glm::vec3 diffuse{0.0f};
};

struct MeshFileContent
{
    // Parts in depth-first node order (a node's own references, then its
    // children); a part referenced twice appears twice. Parts without a
    // triangle are left out.
    std::vector<MeshFilePart> parts;
    // Whether the root node references meshes itself, and the diffuse colour
    // of the first of them.
    bool rootHasMeshes = false;
    glm::vec3 rootDiffuse{0.0f};
};

// Files above this size are refused before the library reads them.
constexpr std::uint64_t kMaxMeshFileBytes = std::uint64_t(1) << 30;

// Read with the library's triangulation and smooth normals; `joinVertices`
// also merges identical vertices. Throw std::runtime_error with the reason
// ("Mesh file is too large", "STL file is damaged", "error loading 3d model
// file: ...", "Mesh file holds no triangles", ...).
MeshFileContent readMeshFile(const std::string& utf8Path, bool joinVertices);
// The same from memory; `extension` (".stl", ".obj", ...) names the format.
MeshFileContent readMeshMemory(const void* data, std::size_t size, const std::string& extension,
                               bool joinVertices);
