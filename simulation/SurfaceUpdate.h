#pragma once
// What the simulation hands the preview after a batch when it meshes the
// stock brick by brick: the bricks meshed again, the PCB map when it
// changed, and the collision snapshot with the boxes of material the tool
// assembly took away. Snapshots and region meshes are immutable once built
// and shared by reference count between the stock's cache, the pending
// update and the consumer, which may sit on another thread.

#include "simulation/CollisionRegions.h"
#include "simulation/SurfaceMesh.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tridexel {

class TriDexelStock;

struct BrickMesh
{
    std::uint64_t brickIndex = 0;
    SurfaceMesh mesh; // empty: the brick no longer holds any surface
};

// A copy of the stock's PCB top-face map.
struct PcbMapImage
{
    std::uint64_t countX = 0;
    std::uint64_t countY = 0;
    float cell = 0.0f;
    std::vector<std::uint8_t> cells;
};

// The collision regions of every Z dexel column at one moment.
struct CollisionFrame
{
    std::uint64_t columnsX = 0;
    std::uint64_t columnsY = 0;
    float columnCell = 0.0f;
    float columnOriginX = 0.0f;
    float columnOriginY = 0.0f;
    std::vector<std::vector<Region>> columns; // x + y columnsX
};

// Boxes around the material the assembly parts removed, by the part that
// touched it: shank (shoulder and shank only), collar, holder (any piece
// the holder touched).
struct RemovedRegionMesh
{
    SurfaceMesh shank;
    SurfaceMesh collar;
    SurfaceMesh holder;
};

struct SurfaceUpdate
{
    bool fullReset = false;        // replaces everything the consumer holds
    std::vector<BrickMesh> bricks; // ascending brick index, one entry each
    std::optional<PcbMapImage> pcbMap;
    std::shared_ptr<const CollisionFrame> collisionFrame;    // null without tracking
    std::shared_ptr<const RemovedRegionMesh> removedRegions; // null without tracking
};

// The brick's lattice cells: [32 b, min(32 b + 32, n)) on each axis, n
// being the axis' dexel count plus one.
BrickRange brickRange(const TriDexelStock& stock, std::uint64_t brickIndex);

// Fills a fresh update from the stock after a batch (fullReset false) or
// right after the stock was made (true): every dirty brick meshed on up to
// 24 threads, the map when it changed, and the collision caches, which it
// refreshes. It clears neither brickDirty nor the map's changed flag: the
// caller does when it publishes. Throws std::runtime_error "Removed region
// mesh is too large" or "TriDexel dual contour mesh is too large"; a failed
// cache rebuild keeps the old cache and its dirty flag.
void buildSurfaceUpdate(SurfaceUpdate& update, TriDexelStock& stock, bool fullReset);

// The most vertices one removed-region sub-mesh may hold before a quad is
// appended (four more still fit 32-bit indices).
constexpr std::uint64_t kRemovedRegionVertexLimit = 4294967291ull;

// The removed-region boxes of the stock; empty unless it has collisions.
// `vertexLimit` stands in for the 32-bit limit in tests.
RemovedRegionMesh buildRemovedRegionMesh(const TriDexelStock& stock,
                                         std::uint64_t vertexLimit = kRemovedRegionVertexLimit);

} // namespace tridexel
