#pragma once
// The surface of a dexel map built straight from its columns: every exposed
// interval end joins a horizontal face of its level, every exposed stretch
// of an interval's side becomes a wall; faces of one level are merged into
// rectangles by a greedy scan and walls of one plane along their length.
// Every comparison uses one tolerance per extraction.
//
// A map whose column list is not nx * ny long, or whose column holds a count
// outside 0 ... 20, is treated as empty rather than read past its end.
#include "simulation/rebuild/DexelSurfaceMesh.h"

#include "cutsim/CompressVolume.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace cutsim {

// Four corners, counter-clockwise seen from outside the material.
struct SurfaceQuad
{
    std::array<glm::vec3, 4> corners;
};

using ZInterval = std::pair<float, float>;

// Whether the map's columns can be read as the counts say.
bool IsWellFormedDexelMap(const DexelMap& map);

// The automatic tolerance of a cell size: max(1e-6, cellSize * 1e-4).
float DexelSurfaceTolerance(float cellSize);

// The nearest integer to z / tol, halves away from zero.
std::int64_t DexelLevelKey(float z, float tol);

// All surface quads of the map: horizontal faces (bottom levels, then top
// levels), then the merged walls. A tolerance not above 0 asks for the
// automatic one.
std::vector<SurfaceQuad> ExtractDexelQuads(const DexelMap& map, float tol);

// The parts of [lo, hi] that no interval of the column covers.
std::vector<ZInterval> SubtractIntervals(const ZInterval& interval, const Dexel& column, float tol);

// Greedy rectangles over the listed cells at height z; a top face faces +Z.
std::vector<SurfaceQuad> EmitLevelFaces(float z, const std::vector<std::uint64_t>& indices,
                                        const DexelMap& map, bool upward);

// Horizontal faces unchanged, then the walls of each plane, Z range and
// facing merged along their horizontal direction.
std::vector<SurfaceQuad> MergeWallQuads(const std::vector<SurfaceQuad>& quads, float tol);

// The quads as a surface mesh: four vertices and two triangles per quad.
DexelSurfaceMesh BuildDexelSurface(const DexelMap& map);

} // namespace cutsim
