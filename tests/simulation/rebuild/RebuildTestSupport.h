#pragma once
// Dexel maps made in code and what a closed surface of axis-aligned quads
// must satisfy: the volume it encloses and an outward normal on every quad.
#include "simulation/rebuild/DexelSurfaceMesh.h"

#include "cutsim/CompressVolume.h"

#include <glm/geometric.hpp>

#include <utility>
#include <vector>

namespace cutsim::test {

using Column = std::vector<std::pair<float, float>>;

// nx x ny cells of `cell` from (minX, minY); columns row-major.
inline DexelMap makeMap(std::uint64_t nx, std::uint64_t ny, float cell,
                        const std::vector<Column>& columns, float minX = 0.0f, float minY = 0.0f)
{
    DexelMap map;
    map.nx = nx;
    map.ny = ny;
    map.cellSize = cell;
    map.minX = minX;
    map.minY = minY;
    map.maxX = minX + static_cast<float>(nx) * cell;
    map.maxY = minY + static_cast<float>(ny) * cell;
    for (const Column& c : columns) {
        Dexel d;
        d.count = static_cast<std::int32_t>(c.size());
        for (std::size_t k = 0; k < c.size(); ++k)
            d.segments[k] = {c[k].first, c[k].second};
        map.dexels.push_back(d);
    }
    return map;
}

// Σ (hi - lo) · cell² over every column.
inline double materialVolume(const DexelMap& map)
{
    double sum = 0.0;
    for (const Dexel& d : map.dexels)
        for (int k = 0; k < d.count; ++k)
            sum += static_cast<double>(d.segments[static_cast<std::size_t>(k)].zMax) -
                   d.segments[static_cast<std::size_t>(k)].zMin;
    return sum * map.cellSize * map.cellSize;
}

// The volume a closed, outward-wound triangle surface encloses.
inline double enclosedVolume(const DexelSurfaceMesh& mesh)
{
    double sum = 0.0;
    for (const auto& t : mesh.triangles) {
        const glm::dvec3 a(mesh.vertices[t[0]]), b(mesh.vertices[t[1]]), c(mesh.vertices[t[2]]);
        sum += glm::dot(a, glm::cross(b, c));
    }
    return sum / 6.0;
}

// Whether the point lies strictly inside an interval of its cell.
inline bool insideMaterial(const DexelMap& map, const glm::vec3& p)
{
    const float fx = (p.x - map.minX) / map.cellSize, fy = (p.y - map.minY) / map.cellSize;
    if (fx < 0.0f || fy < 0.0f || fx >= static_cast<float>(map.nx) ||
        fy >= static_cast<float>(map.ny))
        return false;
    const Dexel& d =
        map.dexels[static_cast<std::size_t>(fy) * map.nx + static_cast<std::size_t>(fx)];
    for (int k = 0; k < d.count; ++k) {
        const DexelSegment& s = d.segments[static_cast<std::size_t>(k)];
        if (p.z > s.zMin && p.z < s.zMax)
            return true;
    }
    return false;
}

inline glm::vec3 quadNormal(const DexelSurfaceMesh& mesh, std::size_t q)
{
    const auto& i = mesh.quads[q];
    const glm::vec3 &c0 = mesh.vertices[i[0]], &c1 = mesh.vertices[i[1]], &c2 = mesh.vertices[i[2]];
    return glm::normalize(glm::cross(c1 - c0, c2 - c1));
}

inline glm::vec3 quadCentre(const DexelSurfaceMesh& mesh, std::size_t q)
{
    glm::vec3 sum(0.0f);
    for (std::uint32_t i : mesh.quads[q])
        sum += mesh.vertices[i];
    return sum / 4.0f;
}

} // namespace cutsim::test
