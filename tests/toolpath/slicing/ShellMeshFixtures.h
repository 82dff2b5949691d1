#pragma once
// Solids made in code as scene meshes for the shell building: a box and a
// mushroom (a stem under a wider cap), as ordinary meshes or as STEP model
// meshes with one face id per face, and vertical rays against the result.

#include "toolpath/slicing/shell/ShellProcessor.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace shellmesh {

// One face: convex polygons, each fanned from its first corner, facing
// where their corners turn counter-clockwise.
using Face = std::vector<std::vector<glm::vec3>>;

// Faces of the box [lo, hi]: top, bottom, +x, -x, +y, -y, facing out.
inline std::vector<Face> boxFaces(glm::vec3 lo, glm::vec3 hi)
{
    const glm::vec3 d = hi - lo;
    const glm::vec3 x(d.x, 0, 0), y(0, d.y, 0), z(0, 0, d.z);
    const auto quad = [](glm::vec3 o, glm::vec3 u, glm::vec3 v) {
        return Face{{o, o + u, o + u + v, o + v}};
    };
    return {quad(lo + z, x, y), quad(lo, y, x),     quad(lo + x, y, z),
            quad(lo, z, y),     quad(lo + y, z, x), quad(lo, x, z)};
}

// The mushroom: a 4 x 4 x 6 stem under a 12 x 12 x 2 cap, the cap over
// [0, 12] x [0, 12] between z 6 and 8; the cap's underside is one face, a
// ring round the stem.
inline std::vector<Face> mushroomFaces()
{
    std::vector<Face> faces;
    const std::vector<Face> cap = boxFaces({0, 0, 6}, {12, 12, 8});
    const std::vector<Face> stem = boxFaces({4, 4, 0}, {8, 8, 6});
    for (int k : {0, 2, 3, 4, 5})
        faces.push_back(cap[std::size_t(k)]);
    for (int k : {1, 2, 3, 4, 5})
        faces.push_back(stem[std::size_t(k)]);
    faces.push_back({{{0, 0, 6}, {4, 4, 6}, {8, 4, 6}, {12, 0, 6}},
                     {{12, 0, 6}, {8, 4, 6}, {8, 8, 6}, {12, 12, 6}},
                     {{12, 12, 6}, {8, 8, 6}, {4, 8, 6}, {0, 12, 6}},
                     {{0, 12, 6}, {4, 8, 6}, {4, 4, 6}, {0, 0, 6}}});
    return faces;
}

// A mesh of the faces, each polygon with vertices of its own; a STEP model
// mesh carries face ids 1, 2, ... per face.
inline Mesh* meshOfFaces(const std::vector<Face>& faces, int kind)
{
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<float> faceIds;
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (const std::vector<glm::vec3>& polygon : faces[f]) {
            const uint32_t base = uint32_t(positions.size());
            positions.insert(positions.end(), polygon.begin(), polygon.end());
            faceIds.insert(faceIds.end(), polygon.size(), float(f + 1));
            for (uint32_t k = 1; k + 1 < polygon.size(); ++k)
                indices.insert(indices.end(), {base, base + k, base + k + 1});
        }
    auto* geometry = new Geometry();
    geometry->position.setData(positions);
    geometry->indices.setData(indices);
    if (kind == MeshType::StepModel)
        geometry->face_id.setData(faceIds);
    return new Mesh(geometry, nullptr, kind);
}

// The first triangle of the mesh that the ray from `origin` along
// `direction` meets: the distance along it.
inline std::optional<float> firstHit(const Mesh& mesh, glm::vec3 origin, glm::vec3 direction)
{
    const std::vector<glm::vec3> corners = mesh.geometry->getTriangleList();
    std::optional<float> best;
    for (std::size_t k = 0; k + 2 < corners.size(); k += 3) {
        float t = 0.0f;
        if (ShellProcessor::RayTriangleIntersect(origin, direction, corners[k], corners[k + 1],
                                                 corners[k + 2], t) &&
            (!best || t < *best))
            best = t;
    }
    return best;
}

// The height at which a ray from far above at (x, y) first meets the mesh.
inline std::optional<float> heightAt(const Mesh& mesh, float x, float y)
{
    const std::optional<float> t = firstHit(mesh, {x, y, 100.0f}, {0, 0, -1});
    if (!t)
        return std::nullopt;
    return 100.0f - *t;
}

} // namespace shellmesh
