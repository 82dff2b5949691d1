#pragma once
// Face patches made in code for the shell tests: quads and the six faces of
// a box, one patch per face, with normals and neighbour lists.

#include "toolpath/slicing/shell/FacePatchBuild.h"

#include "cad/step/TriangleData.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <vector>

namespace shelltest {

// The quad o, o + u, o + u + v, o + v as two triangles facing u x v.
inline TriangleData quadPatch(glm::vec3 o, glm::vec3 u, glm::vec3 v)
{
    TriangleData patch;
    patch.vertices = {o, o + u, o + u + v, o + v};
    patch.indices = {0, 1, 2, 0, 2, 3};
    patch.centroid = o + 0.5f * (u + v);
    patch.ComputeNormals();
    return patch;
}

// A patch of the given polygon fanned from its first corner.
inline TriangleData fanPatch(const std::vector<glm::vec3>& corners)
{
    TriangleData patch;
    patch.vertices = corners;
    for (uint32_t k = 1; k + 1 < corners.size(); ++k)
        patch.indices.insert(patch.indices.end(), {0, k, k + 1});
    patch.ComputeNormals();
    return patch;
}

// Faces of the box [lo, hi] in the order top, bottom, +x, -x, +y, -y,
// facing out (or in, for a cavity's walls).
inline std::vector<TriangleData> boxPatches(glm::vec3 lo, glm::vec3 hi, bool outward = true)
{
    const glm::vec3 d = hi - lo;
    const glm::vec3 x(d.x, 0, 0), y(0, d.y, 0), z(0, 0, d.z);
    struct Face
    {
        glm::vec3 o, u, v;
    };
    const Face faces[] = {{lo + z, x, y}, {lo, y, x},     {lo + x, y, z},
                          {lo, z, y},     {lo + y, z, x}, {lo, x, z}};
    std::vector<TriangleData> patches;
    for (const Face& f : faces)
        patches.push_back(outward ? quadPatch(f.o, f.u, f.v) : quadPatch(f.o, f.v, f.u));
    return patches;
}

inline void append(std::vector<TriangleData>& to, const std::vector<TriangleData>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

inline std::vector<TriangleData> linked(std::vector<TriangleData> patches)
{
    for (TriangleData& p : patches)
        p.neighbors.clear();
    FacePatchBuild::linkNeighbours(patches);
    return patches;
}

inline bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace shelltest
