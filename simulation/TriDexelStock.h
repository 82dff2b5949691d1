#pragma once
// The simulated stock: three perpendicular dexel grids (along X, Y and Z)
// holding where material remains, plus the bricks the incremental mesher
// must visit again. Owned and touched only by the simulation's worker
// thread; a batch cut runs its own OpenMP tasks inside that thread.

#include "DexelGrid.h"
#include "ParsedProgram.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tridexel {

// A brick covers 32 cells on each axis.
constexpr std::uint64_t kBrickCells = 32;

class TriDexelStock
{
public:
    struct Options
    {
        bool cylinder = false;
        bool incrementalSurface = false; // keep brickDirty
    };

    // Builds the three grids over the box at the given cell size, each dexel
    // full; a cylinder stock is carved about X. Throws std::length_error
    // "Tri-dexel stock grid exceeds the supported cell count." before
    // allocating anything when the grids together would exceed
    // kMaxStockDexels, the surface lattice kMaxStockLatticePoints, or a count
    // is not finite.
    TriDexelStock(const glm::dvec3& boundsMin, const glm::dvec3& boundsMax, double cell,
                  const Options& options);

    // Back to the uncut stock: every brick dirty again.
    void restore();

    // Cuts moves [first, end) of the program into the stock.
    void cutMoves(const ParsedProgram& program, std::size_t first, std::size_t end);

    bool hasCollisions = false;
    bool regionMeshDirty = true;
    bool collisionFrameDirty = true;

    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};
    double cell = 0.0;
    DexelGrid gridX;
    DexelGrid gridY;
    DexelGrid gridZ;
    bool cylinderStock = false;

    std::uint64_t bricksX = 0;
    std::uint64_t bricksY = 0;
    std::uint64_t bricksZ = 0;
    // One byte per brick at x + (y + z bricksY) bricksX; 1 = mesh it again.
    // Empty without incremental surfaces.
    std::vector<std::uint8_t> brickDirty;

    const DexelGrid& grid(int axis) const { return axis == 0 ? gridX : axis == 1 ? gridY : gridZ; }
    DexelGrid& grid(int axis) { return axis == 0 ? gridX : axis == 1 ? gridY : gridZ; }
};

// The dexel grid along `axis` over the box, each dexel full.
DexelGrid makeDexelGrid(int axis, const glm::dvec3& boundsMin, const glm::dvec3& boundsMax,
                        double cell);

// Every dexel cut down to the cylinder about X that fills the box's Y-Z
// square, within the box's X range.
void carveCylinder(TriDexelStock& stock);

// Moves [first, end) cut into the stock on OpenMP tasks of 16 rows.
void cutStockMoves(TriDexelStock& stock, const ParsedProgram& program, std::size_t first,
                   std::size_t end);

} // namespace tridexel
