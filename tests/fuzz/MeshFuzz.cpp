// Any bytes as a mesh file read from memory: the first byte picks the
// format (STL or OBJ) and whether vertices are joined, the rest is the
// file. A reading either ends with one of the reader's errors or gives
// parts of whole triangles whose indices lie below their positions, with
// finite positions and normals (one a position when there are any).
#include "tests/fuzz/FuzzSupport.h"

#include "import/loader/MeshFileContent.h"

#include <cmath>
#include <exception>

namespace {

bool finiteVector(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::uint8_t bits = input.byte();
    const std::string extension = (bits & 1) != 0 ? ".obj" : ".stl";
    const bool joinVertices = (bits & 2) != 0;
    const std::string file = input.rest();
    MeshFileContent content;
    try {
        content = readMeshMemory(file.data(), file.size(), extension, joinVertices);
    } catch (const std::exception& refusal) {
        fuzz::requireReason(refusal);
        return 0;
    }
    for (const MeshFilePart& part : content.parts) {
        fuzz::require(!part.indices.empty() && part.indices.size() % 3 == 0,
                      "a part without whole triangles");
        for (std::uint32_t index : part.indices)
            fuzz::require(index < part.positions.size(), "an index past the positions");
        for (const glm::vec3& p : part.positions)
            fuzz::require(finiteVector(p), "a position not finite");
        fuzz::require(part.normals.empty() || part.normals.size() == part.positions.size(),
                      "normals not one a position");
        for (const glm::vec3& n : part.normals)
            fuzz::require(finiteVector(n), "a normal not finite");
        fuzz::require(part.uvs.empty() || part.uvs.size() == part.positions.size(),
                      "texture coordinates not one a position");
    }
    return 0;
}
