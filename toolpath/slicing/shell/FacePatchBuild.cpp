// Face patches of a STEP model, their neighbours and their flat arrays.

#include "toolpath/slicing/shell/FacePatchBuild.h"

#include <glm/vec4.hpp>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace {

// Face ids are stored as floats; one that no 32-bit integer holds (or that
// is not a number) counts as face 0 rather than being cast out of range.
int32_t faceOf(float id)
{
    // The negated range test also catches NaN. The upper bound is exclusive because 2147483648
    // itself does not fit. Fractions are cut toward zero, so 7.9 counts as face 7.
    if (!(id > -2147483648.0f && id < 2147483648.0f))
        return 0;
    return static_cast<int32_t>(id);
}

// Positions within 0.00001 on every axis share one entry. Differences are
// taken in single precision, as the positions are stored.
struct TolerantOrder
{
    bool operator()(const glm::vec3& p, const glm::vec3& q) const
    {
        constexpr double tolerance = 0.00001;
        const float dx = p.x - q.x;
        if (std::fabs(static_cast<double>(dx)) > tolerance)
            return p.x < q.x;
        const float dy = p.y - q.y;
        if (std::fabs(static_cast<double>(dy)) > tolerance)
            return p.y < q.y;
        const float dz = p.z - q.z;
        return static_cast<double>(dz) < -tolerance;
    }
};

} // namespace

namespace FacePatchBuild {

void appendFacePatches(const std::vector<glm::vec3>& positions,
                       const std::vector<uint32_t>& indices, const std::vector<float>& faceIds,
                       const glm::mat4& world, std::vector<TriangleData>& out)
{
    // The ordered map makes patches come out by ascending face id, whatever the order of the
    // triangles.
    std::map<int32_t, std::vector<uint32_t>> faces;
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        // The first corner alone decides the face of the whole triangle; a corner without an id
        // puts it in face 0.
        const int32_t face = a < faceIds.size() ? faceOf(faceIds[a]) : 0;
        faces[face].insert(faces[face].end(), {a, b, c});
    }
    for (const auto& face : faces) {
        TriangleData patch;
        // Maps a source index to its place in this patch, numbered by first use. Corners 10, 11,
        // 12, 12, 11, 13 give four vertices and the indices 0, 1, 2, 2, 1, 3. A vertex used by two
        // faces is copied into both patches.
        std::unordered_map<uint32_t, uint32_t> local;
        glm::vec3 sum(0.0f);
        for (uint32_t source : face.second) {
            auto found = local.find(source);
            if (found == local.end()) {
                found = local.emplace(source, static_cast<uint32_t>(patch.vertices.size())).first;
                // The w component is dropped without a division, so world is taken to be an affine
                // transform.
                const glm::vec3 p(world * glm::vec4(positions[source], 1.0f));
                patch.vertices.push_back(p);
                sum += p;
            }
            patch.indices.push_back(found->second);
        }
        if (patch.vertices.empty())
            continue;
        // The plain mean of the patch's vertices, each source index counted once however many
        // triangles use it.
        patch.centroid = sum / static_cast<float>(patch.vertices.size());
        patch.ComputeNormals();
        out.push_back(std::move(patch));
    }
}

// Patches become neighbours when they share at least one vertex position; a common edge is not
// required. The links go both ways.
void linkNeighbours(std::vector<TriangleData>& patches)
{
    std::map<glm::vec3, std::vector<int32_t>, TolerantOrder> owners;
    for (std::size_t i = 0; i < patches.size(); ++i)
        for (const glm::vec3& v : patches[i].vertices)
            owners[v].push_back(static_cast<int32_t>(i));
    // Keeps each neighbour from being listed twice. A position owned by 0, 0 and 2 gives patch 0
    // the neighbour 2 once, and patch 2 the neighbour 0 once. The sets start empty and ignore
    // neighbours already stored, so a second call on the same patches would append them again.
    std::vector<std::set<int32_t>> listed(patches.size());
    for (const auto& entry : owners) {
        const std::vector<int32_t>& items = entry.second;
        if (items.size() < 2)
            continue;
        for (int32_t a : items)
            for (int32_t b : items)
                if (b != a && listed[a].insert(b).second)
                    patches[a].neighbors.push_back(b);
    }
}

FlatPatches flattenPatches(const std::vector<TriangleData>& patches)
{
    // The index count also serves as the estimate for positions and normals; it only sizes the
    // reservations.
    std::size_t total = 0;
    for (const TriangleData& patch : patches)
        total += patch.indices.size();
    FlatPatches flat;
    flat.positions.reserve(total);
    flat.normals.reserve(total);
    flat.indices.reserve(total);
    uint32_t base = 0;
    for (const TriangleData& patch : patches) {
        // A skipped patch adds no vertices, so base must stay as it is.
        if (patch.vertices.empty() || patch.indices.empty())
            continue;
        for (std::size_t m = 0; m < patch.vertices.size(); ++m) {
            flat.positions.push_back(patch.vertices[m]);
            // A missing normal becomes +Z, which keeps normals and positions the same length.
            flat.normals.push_back(m < patch.normals.size() ? patch.normals[m]
                                                            : glm::vec3(0.0f, 0.0f, 1.0f));
        }
        for (uint32_t k : patch.indices) {
            // Without this check a bad index plus base could silently point into the next patch's
            // vertices.
            if (k >= patch.vertices.size())
                throw std::out_of_range("Face patch index past its vertices");
            flat.indices.push_back(k + base);
        }
        // Advanced only after the patch's indices are written. After a first patch of 4 vertices,
        // index 2 of the second becomes 6.
        base += static_cast<uint32_t>(patch.vertices.size());
    }
    // An empty result is reported as an exception, so callers with no usable patch must expect a
    // throw, not empty arrays.
    if (flat.indices.empty())
        throw std::out_of_range("No face patch with vertices and indices");
    return flat;
}

} // namespace FacePatchBuild
