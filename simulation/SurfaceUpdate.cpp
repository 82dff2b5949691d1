/*
 * Gathers what changed in the stock into one update for the preview. Dirty bricks are listed first
 * and then meshed in parallel, each from its own cell range, while the stock is only read. The
 * collision snapshot and region boxes come from caches on the stock, rebuilt only when flagged
 * dirty, so an unchanged state is handed on by pointer without copying.
 */
#include "simulation/SurfaceUpdate.h"

#include "simulation/DualContour.h"
#include "simulation/TriDexelStock.h"

#include "geometry/LoadSizedTeam.h"

#include <omp.h>

#include <algorithm>
#include <exception>

namespace tridexel {

namespace {

constexpr int kMaxMeshThreads = 24;
// Lattice points of the bricks that make one more thread worth waking, as
// for the whole-stock mesh.
constexpr std::uint64_t kBrickPointsPerThread = std::uint64_t{1} << 16;

// Copies the column lists in full, so later cuts to the stock cannot alter a frame that a consumer
// still holds.
std::shared_ptr<const CollisionFrame> snapshotColumns(const TriDexelStock& stock)
{
    auto frame = std::make_shared<CollisionFrame>();
    frame->columnsX = stock.columnsX;
    frame->columnsY = stock.columnsY;
    frame->columnCell = stock.columnCell;
    frame->columnOriginX = stock.columnOriginX;
    frame->columnOriginY = stock.columnOriginY;
    frame->columns = stock.columns;
    return frame;
}

void meshBricks(std::vector<BrickMesh>& bricks, const TriDexelStock& stock)
{
    // A brick's lattice reaches 3 points past its cells on each side.
    std::uint64_t points = 0;
    for (const BrickMesh& entry : bricks) {
        const BrickRange r = brickRange(stock, entry.brickIndex);
        // A side of 32 cells has 33 points, plus 3 at each end: 39. Two full bricks make 2 x 59319
        // = 118638 points, which the division below turns into a work figure of 2.
        points += (r.x1 - r.x0 + 7) * (r.y1 - r.y0 + 7) * (r.z1 - r.z0 + 7);
    }
    // Any count gives the same meshes.
    const int threads = Utility::teamForWork(
        static_cast<double>(points / kBrickPointsPerThread + 1),
        std::min({omp_get_max_threads(), static_cast<int>(bricks.size()), kMaxMeshThreads}));
    // One slot per brick lets the threads store errors without a lock.
    std::vector<std::exception_ptr> errors(bricks.size());
    const long count = static_cast<long>(bricks.size());
    // Each brick keeps its own error; the lowest brick's is thrown, so the
    // message never depends on the schedule.
#pragma omp parallel for schedule(dynamic, 1) num_threads(std::max(threads, 1)) if (threads >= 2)
    for (long b = 0; b < count; ++b) {
        BrickMesh& entry = bricks[static_cast<std::size_t>(b)];
        // An exception must not leave an OpenMP parallel region, so it is caught here and rethrown
        // after the loop.
        try {
            const BrickRange range = brickRange(stock, entry.brickIndex);
            entry.mesh = buildDualContourMesh(stock, &range);
        } catch (...) {
            errors[static_cast<std::size_t>(b)] = std::current_exception();
        }
    }
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

} // namespace

// Bricks are numbered with x fastest, then y, then z. With bricksX = 3 and bricksY = 2, index 10
// is brick (1, 1, 1). Both counts must be nonzero, as they are divisors.
BrickRange brickRange(const TriDexelStock& stock, std::uint64_t index)
{
    const std::uint64_t bx = index % stock.bricksX;
    const std::uint64_t by = (index / stock.bricksX) % stock.bricksY;
    const std::uint64_t bz = index / (stock.bricksX * stock.bricksY);
    const std::uint64_t n[3] = {stock.gridZ.count1 + 1, stock.gridZ.count2 + 1,
                                stock.gridX.count2 + 1};
    const std::uint64_t b[3] = {bx, by, bz};
    std::uint64_t lo[3];
    std::uint64_t hi[3];
    for (int axis = 0; axis < 3; ++axis) {
        // The last brick is cut short: 70 dexels give n = 71, so brick 2 covers [64, 71).
        lo[axis] = std::min(b[axis] * kBrickCells, n[axis]);
        hi[axis] = std::min(b[axis] * kBrickCells + kBrickCells, n[axis]);
    }
    return {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
}

void buildSurfaceUpdate(SurfaceUpdate& update, TriDexelStock& stock, bool fullReset)
{
    update = SurfaceUpdate{};
    update.fullReset = fullReset;
    if (stock.pcbMap && stock.pcbMap->changed) {
        update.pcbMap = PcbMapImage{stock.pcbMap->countX, stock.pcbMap->countY, stock.pcbMap->cell,
                                    stock.pcbMap->cells};
    }
    // The constructor sets columnsX only when collisions are tracked; otherwise both pointers stay
    // null.
    if (stock.columnsX != 0) {
        if (stock.collisionFrameDirty || !stock.collisionFrameCache) {
            stock.collisionFrameCache = snapshotColumns(stock);
            // Cleared only after the snapshot succeeded, so a throw leaves the flag set for the
            // next call.
            stock.collisionFrameDirty = false;
        }
        update.collisionFrame = stock.collisionFrameCache;
        if (stock.regionMeshDirty || !stock.regionMeshCache) {
            stock.regionMeshCache =
                std::make_shared<const RemovedRegionMesh>(buildRemovedRegionMesh(stock));
            stock.regionMeshDirty = false;
        }
        update.removedRegions = stock.regionMeshCache;
    }
    // brickDirty alone decides what is meshed; fullReset is merely passed on. The ascending scan
    // also gives the update its brick order.
    for (std::uint64_t b = 0; b < stock.brickDirty.size(); ++b) {
        if (stock.brickDirty[b] == 1) {
            update.bricks.push_back({b, SurfaceMesh{}});
        }
    }
    if (!update.bricks.empty()) {
        meshBricks(update.bricks, stock);
    }
}

} // namespace tridexel
