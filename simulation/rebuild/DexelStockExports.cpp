/*
 * Turns a rebuilt surface into OBJ text, binary STL bytes or a scene mesh, and writes such bytes
 * to disk. The text and byte builders touch no file, and the write functions hand their complete
 * result to one helper that replaces the target. The rebuilder's export methods sit on top and do
 * nothing when there is nothing to export, so a missing result makes no file and raises no error.
 */
#include "simulation/rebuild/DexelStockExports.h"

#include "simulation/rebuild/DexelVoxelRebuilder.h"

#include "geometry/SafeFileWrite.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace cutsim {

namespace {

// The new content takes effect only at commit, so a failed write or commit throws before the
// target is replaced.
void writeReplacing(const std::string& path, const std::string& bytes, const char* kind)
{
    Utility::SafeFileWrite file(path);
    if (!file.open())
        throw std::runtime_error(fmt::format("failed to open {} file for writing: {}", kind, path));
    if (!file.write(bytes.data(), bytes.size()) || !file.commit())
        throw std::runtime_error(fmt::format("failed to write {} file: {}", kind, path));
}

// Shifting out the lowest byte first fixes the file's byte order whatever the host's: 0x01020304
// becomes 04 03 02 01.
void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void putFloat(std::string& out, float f)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    putU32(out, bits);
}

void putVec(std::string& out, const glm::vec3& v)
{
    putFloat(out, v.x);
    putFloat(out, v.y);
    putFloat(out, v.z);
}

} // namespace

std::string DexelSurfaceObjText(const DexelSurfaceMesh& surface)
{
    fmt::memory_buffer out;
    for (const glm::vec3& v : surface.vertices)
        fmt::format_to(std::back_inserter(out), "v {:g} {:g} {:g}\n", v.x, v.y, v.z);
    // OBJ counts vertices from 1, so the first quad {0, 1, 2, 3} becomes "f 1 2 3 4".
    for (const auto& q : surface.quads)
        fmt::format_to(std::back_inserter(out), "f {} {} {} {}\n", q[0] + 1u, q[1] + 1u, q[2] + 1u,
                       q[3] + 1u);
    return fmt::to_string(out);
}

std::string DexelSurfaceStlBytes(const DexelSurfaceMesh& surface)
{
    std::string out;
    // 84 is the 80-byte header plus the 4-byte count; 50 is twelve 4-byte floats plus a 2-byte
    // attribute field.
    out.reserve(84 + 50 * surface.triangles.size());
    static const char header[] = "DexelVoxelRebuilder";
    // The terminating zero is left out: 19 characters are followed by 61 zero bytes, which keeps
    // the count at offset 80.
    out.append(header, sizeof header - 1);
    out.append(80 - (sizeof header - 1), '\0');
    putU32(out, static_cast<std::uint32_t>(surface.triangles.size()));
    // An index past the vertex list reads as the origin, so the record count still matches the
    // header.
    const auto corner = [&](std::uint32_t i) {
        return i < surface.vertices.size() ? surface.vertices[i] : glm::vec3(0.0f);
    };
    for (const auto& t : surface.triangles) {
        const glm::vec3 a = corner(t[0]), b = corner(t[1]), c = corner(t[2]);
        glm::vec3 n = glm::cross(b - a, c - a);
        const float squared = glm::dot(n, n);
        n = squared > 1e-12f ? n / std::sqrt(squared) : glm::vec3(0.0f, 0.0f, 1.0f);
        putVec(out, n);
        putVec(out, a);
        putVec(out, b);
        putVec(out, c);
        out.append(2, '\0');
    }
    return out;
}

void WriteDexelSurfaceObj(const DexelSurfaceMesh& surface, const std::string& path)
{
    writeReplacing(path, DexelSurfaceObjText(surface), "obj");
}

void WriteDexelSurfaceStl(const DexelSurfaceMesh& surface, const std::string& path)
{
    writeReplacing(path, DexelSurfaceStlBytes(surface), "stl");
}

void WriteVoxelRaw(const std::vector<std::uint8_t>& data, const std::string& path)
{
    writeReplacing(path, std::string(data.begin(), data.end()), "voxel raw");
}

Mesh* DexelVoxelRebuilder::CreateSceneMesh() const
{
    // Callers must expect null, both here and when the helper returns none.
    if (!hasResult || surfaceMesh.vertices.empty() || surfaceMesh.triangles.empty())
        return nullptr;
    std::vector<std::uint32_t> indices;
    indices.reserve(3 * surfaceMesh.triangles.size());
    for (const auto& t : surfaceMesh.triangles)
        indices.insert(indices.end(), t.begin(), t.end());
    Mesh* mesh = MeshHelper::createMeshFrom(surfaceMesh.vertices, indices, {}, {});
    if (mesh) {
        mesh->name = "DexelVoxelMesh";
        mesh->setColor(glm::vec3(0.72f, 0.72f, 0.74f), true);
    }
    return mesh;
}

void DexelVoxelRebuilder::ExportObj(const std::string& path) const
{
    if (hasResult && !surfaceMesh.vertices.empty())
        WriteDexelSurfaceObj(surfaceMesh, path);
}

void DexelVoxelRebuilder::ExportStl(const std::string& path) const
{
    if (hasResult && !surfaceMesh.vertices.empty())
        WriteDexelSurfaceStl(surfaceMesh, path);
}

void DexelVoxelRebuilder::ExportVoxelRaw(const std::string& path) const
{
    if (!voxelGrid.data.empty())
        WriteVoxelRaw(voxelGrid.data, path);
}

} // namespace cutsim
