#pragma once
// The stock's closed, outward surface by dual contouring over a lattice at
// the dexel centres, with crisp flat floors and tops.

#include "simulation/SurfaceMesh.h"
#include "simulation/TriDexelStock.h"

#include <cstdint>

namespace tridexel {

// The whole stock's surface (brick null) or the part of it one brick owns;
// both modes give the same triangles for the same stock. Reads the stock
// only. Throws std::runtime_error "TriDexel dual contour mesh is too large"
// past 2,147,483,646 vertices.
SurfaceMesh buildDualContourMesh(const TriDexelStock& stock, const BrickRange* brick);

// The same with `vertexLimit` standing in for the vertex limit (tests). The
// whole stock is meshed on every OpenMP thread and merged in cell order, so
// the mesh is the same bytes on any thread count; no cell vertex is made
// before the size check, which counts the cells that could hold one.
SurfaceMesh buildDualContourMesh(const TriDexelStock& stock, const BrickRange* brick,
                                 std::uint64_t vertexLimit);

} // namespace tridexel
