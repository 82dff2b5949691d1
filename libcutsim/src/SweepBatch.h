#pragma once
// Milling a batch of a run's moves into its stock: every move becomes a
// footprint (the cutter and collision-part maps at its angle, a straight
// sweep and the grid rows and columns it may write); the batch is applied
// on one thread move after move, or by several threads at once, each owning
// a band of rows and applying every move of the batch to it in program
// order, so the result never depends on the thread count.
#include "cutsim/CompressData.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace cutsim {

// Changed dexels of a batch: columns [firstColumn, endColumn) of rows
// [firstRow, endRow).
struct DirtyRect
{
    std::int32_t firstColumn = 0;
    std::int32_t endColumn = 0;
    std::int32_t firstRow = 0;
    std::int32_t endRow = 0;
};

struct MoveFootprint
{
    const Tool* cutter = nullptr;
    // By CollisionKind; null when absent or when the part cannot reach the
    // stock on this move.
    std::array<const Tool*, kCollisionKindCount> collisionParts{};
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    std::int32_t firstRow = 0;
    std::int32_t endRow = 0;
    std::int32_t firstColumn = 0;
    std::int32_t endColumn = 0;
    // A move of a rotary toolpath: cut at its end position only.
    bool endPointOnly = false;
};

// How a batch was applied, for tests and diagnostics.
struct BatchReport
{
    bool parallel = false;
    int threads = 1;
    std::size_t chunks = 0;
    std::size_t footprints = 0;
};

// The collision-part maps filed for the tool and angle key (each null when
// missing).
std::array<const Tool*, kCollisionKindCount> FindCollisionTools(const CompressData& data,
                                                                int toolNumber, int key);

// Fills the footprint of move `index` (from move index - 1); true when it
// has something to mill.
bool BuildMoveFootprint(const CompressData& data, std::size_t index, MoveFootprint& footprint);

// Widens the footprint's rows and columns by the map swept from its start to
// its end, with margins for the neighbour widening of a placed map.
void ExtendFootprint(const CompressVolume& volume, MoveFootprint& footprint, const Tool& tool);

// Number of positions at which a sweep from s to e places the maps.
int SweepSampleCount(const glm::vec3& s, const glm::vec3& e, float cellSize);

// The move family. Collisions are recorded shank, stop collar, spindle,
// before the cutter is placed; the whole-grid members pass every row.
using CollisionParts = std::array<const Tool*, kCollisionKindCount>;
void CutAtPoint(CompressVolume& volume, const Tool& cutter, const CollisionParts& parts,
                const glm::vec3& position);
void CollideAtPoint(CompressVolume& volume, const CollisionParts& parts, const glm::vec3& position);
void SweepCut(CompressVolume& volume, const Tool& cutter, const CollisionParts& parts,
              const glm::vec3& from, const glm::vec3& to);
void SweepCollide(CompressVolume& volume, const CollisionParts& parts, const glm::vec3& from,
                  const glm::vec3& to);
void SweepCutRows(CompressVolume& volume, const Tool& cutter, const CollisionParts& parts,
                  const glm::vec3& from, const glm::vec3& to, std::int64_t firstRow,
                  std::int64_t endRow);
void SweepCollideRows(CompressVolume& volume, const CollisionParts& parts, const glm::vec3& from,
                      const glm::vec3& to, std::int64_t firstRow, std::int64_t endRow);

// Mills the footprint writing only rows in [firstRow, endRow).
void MillFootprintRows(CompressData& data, const MoveFootprint& footprint, std::int64_t firstRow,
                       std::int64_t endRow);

// Mills move `index` over the whole grid.
void MillMove(CompressData& data, std::size_t index);

// Dexels under a batch's footprints (summed over moves) that make one
// more thread worth waking: a small batch on many threads spends its time
// at the barrier, waiting for threads a busy machine has not run yet, and
// a batch worth less than two threads is milled on one.
constexpr std::uint64_t kFootprintDexelsPerThread = 65536;

// Mills up to batchMoves moves from currentMove on and advances it; false
// when a stop was seen or the parallel work was cancelled (currentMove then
// stays). Null data means the process slot's record. maxThreads <= 0 puts no
// cap below the OpenMP maximum. footprintDexelsPerThread 0 sizes the team
// by the cap alone, whatever the work (the parallel road on a small stock).
// Errors while milling propagate.
bool MillMoveBatch(int batchMoves, CompressData* data, const std::atomic<bool>* stop,
                   int maxThreads, std::vector<DirtyRect>* dirty, BatchReport* report = nullptr,
                   std::uint64_t footprintDexelsPerThread = kFootprintDexelsPerThread);

} // namespace cutsim
