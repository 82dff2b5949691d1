#pragma once
// The simulated stock: three perpendicular dexel grids (along X, Y and Z)
// holding where material remains, plus the bricks the incremental mesher
// must visit again. Owned and touched only by the simulation's worker
// thread; a batch cut runs its own OpenMP tasks inside that thread.

#include "simulation/CollisionRegions.h"
#include "simulation/DexelGrid.h"
#include "simulation/ParsedProgram.h"
#include "simulation/PcbSurfaceMap.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tridexel {

struct CollisionFrame;
struct RemovedRegionMesh;

// A brick covers 32 cells on each axis.
constexpr std::uint64_t kBrickCells = 32;

class TriDexelStock
{
public:
    struct Options
    {
        bool cylinder = false;
        bool incrementalSurface = false; // keep brickDirty
        bool pcbMap = false;             // keep the top-face map (never for a cylinder)
        bool collisionTracking = false;  // keep the column regions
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
    // The last snapshot and removed-region mesh the surface-update builder
    // made; immutable once made, shared with the updates that carry them.
    std::shared_ptr<const RemovedRegionMesh> regionMeshCache;
    bool collisionFrameDirty = true;
    std::shared_ptr<const CollisionFrame> collisionFrameCache;
    // Threads the last batch's longest run of samples, as a team cuts it,
    // was worth on an idle machine: the next batch's team is sized by it
    // before its samples are made (0 before the first: no more than the
    // processors free).
    double lastCutWorth = 0.0;

    // The collision regions, one list per Z dexel (same index); all zero and
    // empty without collision tracking.
    std::uint64_t columnsX = 0;
    std::uint64_t columnsY = 0;
    float columnCell = 0.0f;
    float columnOriginX = 0.0f;
    float columnOriginY = 0.0f;
    std::vector<std::vector<Region>> columns;

    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};
    double cell = 0.0;
    DexelGrid gridX;
    DexelGrid gridY;
    DexelGrid gridZ;
    std::optional<PcbSurfaceMap> pcbMap;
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

// Moves [first, end) cut into the stock on OpenMP tasks, each a block of
// rows of one grid.
void cutStockMoves(TriDexelStock& stock, const ParsedProgram& program, std::size_t first,
                   std::size_t end);

} // namespace tridexel
