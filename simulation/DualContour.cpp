// Dual contouring of the tri-dexel stock. Lattice point (i, j, k) sits at
// O + (i, j, k) w with O half a cell below boundsMin, so points 1..n are the
// dexel centres and the layer 0 / n + 1 around them is always air. One
// vertex per sign-changing cell (least squares over the exact interval ends
// crossing its edges), one quad per sign-changing lattice edge.
#include "simulation/DualContour.h"

#include "simulation/DualContourBuild.h"

#include <cstdint>

namespace tridexel {

namespace {

constexpr std::uint64_t kMaxVertices = 2147483646;

} // namespace

SurfaceMesh buildDualContourMesh(const TriDexelStock& stock, const BrickRange* brick)
{
    return buildDualContourMesh(stock, brick, kMaxVertices);
}

SurfaceMesh buildDualContourMesh(const TriDexelStock& stock, const BrickRange* brick,
                                 std::uint64_t vertexLimit)
{
    return dualcontour::DualContourBuild(stock, brick, vertexLimit).run();
}

} // namespace tridexel
