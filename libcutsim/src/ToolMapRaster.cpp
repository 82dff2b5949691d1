// The processor rasteriser. Built with -ffp-contract=off, as the OpenCL
// kernel is, so both give the same hits to the last bit where they can.
#include "libcutsim/src/ToolMaps.h"

#include "cutsim/RevolutionMesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace cutsim {

namespace {

// Möller-Trumbore with the ray direction (0, 0, 1); false on a miss.
bool rayHitsTriangle(const glm::vec3& origin, const glm::vec3& p0, const glm::vec3& p1,
                     const glm::vec3& p2, float& s)
{
    // The direction has length one, so s is directly the height above the origin.
    const glm::vec3 dir(0.0f, 0.0f, 1.0f);
    const glm::vec3 e1 = p1 - p0;
    const glm::vec3 e2 = p2 - p0;
    const glm::vec3 p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    // det is twice the triangle's signed area seen along Z. A vertical wall gives 0 and counts as
    // a miss, which also keeps the division below from blowing up. Both signs pass, so the winding
    // of a triangle does not matter.
    if (std::fabs(det) < 1e-8f)
        return false;
    const float inv = 1.0f / det;
    const glm::vec3 t0 = origin - p0;
    const float u = glm::dot(t0, p) * inv;
    // The small margin lets a ray along a shared edge hit both triangles rather than slip between
    // them; HitsToDexel merges the double hit.
    if (u < -1e-6f || u > 1.0f + 1e-6f)
        return false;
    const glm::vec3 q = glm::cross(t0, e1);
    const float v = glm::dot(dir, q) * inv;
    if (v < -1e-6f || u + v > 1.0f + 1e-6f)
        return false;
    s = glm::dot(e2, q) * inv;
    return s >= 0.0f;
}

} // namespace

RasterGrid rasterGridOf(const Mesh& mesh, float cellSize)
{
    // The mesh needs at least one vertex, as front() seeds both corners, and cellSize must be
    // positive.
    RasterGrid grid;
    glm::vec3 low = mesh.vertices.front();
    glm::vec3 high = low;
    for (const glm::vec3& v : mesh.vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    grid.minX = low.x;
    grid.minY = low.y;
    grid.maxX = high.x;
    grid.maxY = high.y;
    // A width of 10 with cells of 3 gives ceil(3.33) + 1 = 5 columns; a flat extent still gives
    // one.
    const double columns = std::ceil(static_cast<double>(high.x - low.x) / cellSize) + 1.0;
    const double rows = std::ceil(static_cast<double>(high.y - low.y) / cellSize) + 1.0;
    // A profile of huge or non-finite radii, or a tiny cell, would ask for
    // a grid no memory holds; it fails here with a clear error instead.
    if (!(columns * rows <= 4294967295.0))
        throw std::length_error("Tool map grid exceeds the supported cell count.");
    // The casts come after the limit test because converting a NaN or an oversized double to an
    // integer is undefined. The limit also lets the OpenCL batch narrow both sizes to 32 bits.
    grid.nx = static_cast<std::uint64_t>(columns);
    grid.ny = static_cast<std::uint64_t>(rows);
    // Starting two cells below the lowest vertex keeps s positive for real hits: a bottom at 0
    // with cells of 0.5 starts the ray at -1.
    grid.rayOriginZ = low.z - 2.0f * cellSize;
    return grid;
}

void HitsToDexel(Dexel& dexel, std::vector<float>& hits, float tolerance)
{
    dexel = Dexel();
    std::sort(hits.begin(), hits.end());
    std::size_t kept = 0;
    // Merging runs in place, as kept never passes the read position. Each hit is compared with the
    // last one kept, so 0, 0.00008 and 0.00016 become 0 and 0.00016.
    for (float hit : hits) {
        if (kept == 0 || hit - hits[kept - 1] > tolerance)
            hits[kept++] = hit;
    }
    // Heights pair up as entry and exit: 1, 2, 5, 7 gives 1..2 and 5..7. A last height without a
    // partner makes no segment.
    for (std::size_t k = 0; k + 1 < kept; k += 2) {
        if (hits[k + 1] - hits[k] > tolerance && dexel.count < kMaxDexelSegments)
            dexel.segments[static_cast<std::size_t>(dexel.count++)] = {hits[k], hits[k + 1]};
    }
}

void RasterizeMesh(DexelMap& map, const Mesh& mesh, float cellSize)
{
    // Both checks must precede rasterGridOf, which reads the first vertex and divides by the cell
    // size. The negated comparison below also rejects NaN.
    if (mesh.vertices.empty())
        throw std::invalid_argument("mesh is empty.");
    if (!(cellSize > 0.0f))
        throw std::invalid_argument("cellSize must be positive.");
    const RasterGrid grid = rasterGridOf(mesh, cellSize);
    map = DexelMap();
    map.cellSize = cellSize;
    map.minX = grid.minX;
    map.minY = grid.minY;
    map.maxX = grid.maxX;
    map.maxY = grid.maxY;
    map.nx = grid.nx;
    map.ny = grid.ny;
    map.dexels.assign(grid.nx * grid.ny, Dexel());
    std::vector<float> hits;
    for (std::uint64_t r = 0; r < grid.ny; ++r) {
        for (std::uint64_t c = 0; c < grid.nx; ++c) {
            // The ray goes through the cell's centre, by the same formula as in the kernel.
            const glm::vec3 origin(grid.minX + (static_cast<float>(c) + 0.5f) * cellSize,
                                   grid.minY + (static_cast<float>(r) + 0.5f) * cellSize,
                                   grid.rayOriginZ);
            hits.clear();
            for (const glm::u32vec3& t : mesh.triangles) {
                float s = 0.0f;
                if (rayHitsTriangle(origin, mesh.vertices[t.x], mesh.vertices[t.y],
                                    mesh.vertices[t.z], s))
                    hits.push_back(grid.rayOriginZ + s);
            }
            // Rows follow one another, so the index equals the kernel's global id for that cell.
            HitsToDexel(map.dexels[r * grid.nx + c], hits, kHitTolerance);
        }
    }
}

void BuildToolMap(Tool& tool, const std::vector<float>& xs, const std::vector<float>& ys,
                  int radialSegments, float cellSize, const glm::vec3& axis)
{
    Mesh mesh;
    BuildRevolutionMesh(mesh, xs, ys, radialSegments, axis);
    RasterizeMesh(tool.map, mesh, cellSize);
    settleToolZRange(tool);
}

void settleToolZRange(Tool& tool)
{
    DexelMap& map = tool.map;
    // The scan runs only while the flag is unset; the tool's copy is refreshed on each call.
    if (!map.zRangeValid) {
        float low = FLT_MAX, high = -FLT_MAX;
        for (const Dexel& dexel : map.dexels) {
            for (std::int32_t k = 0; k < dexel.count; ++k) {
                low = std::min(low, dexel.segments[static_cast<std::size_t>(k)].zMin);
                high = std::max(high, dexel.segments[static_cast<std::size_t>(k)].zMax);
            }
        }
        // The start values are still crossed only if no segment was met.
        if (low > high)
            low = high = 0.0f;
        map.zMin = low;
        map.zMax = high;
        map.zRangeValid = true;
    }
    tool.zMin = map.zMin;
    tool.zMax = map.zMax;
}

} // namespace cutsim
