#pragma once
// Tool maps on the processor: a revolution profile becomes a closed mesh,
// the mesh a dexel map by casting one ray per cell along +Z.
#include "cutsim/CompressVolume.h"
#include "cutsim/Mesh.h"

#include <glm/vec3.hpp>

#include <vector>

namespace cutsim {

// Hits closer than this count as one; shorter segments are dropped.
constexpr float kHitTolerance = 0.0001f;

// Mesh and map of one part; the map's z range is filled. Throws
// std::invalid_argument on a bad profile or cell size.
void BuildToolMap(Tool& tool, const std::vector<float>& xs, const std::vector<float>& ys,
                  int radialSegments, float cellSize, const glm::vec3& axis);

// The map of a mesh over its XY bounding box (one cell more than needed in
// each direction). Throws std::invalid_argument for an empty mesh or a cell
// size that is not positive.
void RasterizeMesh(DexelMap& map, const Mesh& mesh, float cellSize);

// Fills the map's z range from its segments when the builder left it unset
// (0..0 for a map without segments) and copies it to the tool.
void settleToolZRange(Tool& tool);

// Sorted, merged hit heights of one ray paired into segments.
void HitsToDexel(Dexel& dexel, std::vector<float>& hits, float tolerance);

// Grid size and ray start of a mesh's map, shared with the OpenCL batch.
struct RasterGrid
{
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    std::uint64_t nx = 0, ny = 0;
    float rayOriginZ = 0.0f;
};
RasterGrid rasterGridOf(const Mesh& mesh, float cellSize);

} // namespace cutsim
