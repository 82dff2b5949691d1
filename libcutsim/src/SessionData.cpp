/*
 * Checks a program's stock box and move count, allocates the volume, copies the moves and then has
 * the tool maps built for them. The checks come first so that bad sizes fail before memory is
 * claimed. The record can be handed to a callback as soon as stock and moves are in place, while
 * the maps are still to come, and a stop after that point returns it without them. The legacy
 * entry runs the same preparation and moves the result into the process-wide record.
 */
#include "libcutsim/src/SessionData.h"

#include "cutsim/VolumeSlot.h"

#include <cfloat>
#include <cmath>
#include <new>
#include <stdexcept>

namespace cutsim {

namespace {

// PrepareSessionData compares the text of a caught length_error with this constant, so a change of
// wording also changes which errors pass through unaltered.
const char* const kGridTooLarge = "Dexel stock grid exceeds the supported cell count.";

bool positiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

// Tracking arrays for a kind: one empty range per dexel, one flag per row.
void sizeTracking(CompressVolume& volume, int kind)
{
    auto& ranges = volume.collisionRanges[static_cast<std::size_t>(kind)];
    // Arrays that already have the right size are left alone, contents included.
    if (ranges.size() != volume.dexels.size())
        ranges.assign(volume.dexels.size(), CollisionRange());
    auto& rows = volume.collisionRows[static_cast<std::size_t>(kind)];
    if (rows.size() != volume.ny)
        rows.assign(volume.ny, 0);
}

} // namespace

CompressVolume CreateStockVolume(const CNC& cnc, float cellSize)
{
    // Only the extent of the box goes into the volume, not its position. The cylinder flag counts
    // for a stock box alone; a toolpath box always gives a plain block.
    if (cnc.hasStockBounds) {
        const glm::vec3 size = cnc.stockMax - cnc.stockMin;
        return CompressVolume(cnc.cylinderStock, size.x, size.y, size.z, cellSize);
    }
    if (cnc.hasToolpathBounds) {
        const glm::vec3 size = cnc.toolpathMax - cnc.toolpathMin;
        return CompressVolume(false, size.x, size.y, size.z, cellSize);
    }
    throw std::runtime_error(
        "cannot create volume because no stock or toolpath bounds are available.");
}

void CheckStockBox(bool boxValid, const glm::vec3& boxMin, const glm::vec3& boxMax, float cellSize)
{
    // The cell size is checked here because it is the divisor below; NaN, infinity, zero and
    // negative values are all refused.
    if (!boxValid || !positiveFinite(cellSize))
        throw std::invalid_argument("Dexel stock bounds or cell size are invalid.");
    const float sizeX = boxMax.x - boxMin.x;
    const float sizeY = boxMax.y - boxMin.y;
    const float height = boxMax.z - boxMin.z;
    if (!positiveFinite(sizeX) || !positiveFinite(sizeY) || !std::isfinite(height) ||
        !(height >= 0.0f))
        throw std::invalid_argument(
            "Dexel stock dimensions must be finite and positive (Z may be zero).");
    // Counts are worked out in long double, so a huge quotient or product is compared with the
    // limit before it could overflow an integer. A 100 by 50 box with cell size 0.5 gives 200 *
    // 100 = 20000 records.
    const long double cell = cellSize;
    const long double nx = std::ceil(static_cast<long double>(sizeX) / cell);
    const long double ny = std::ceil(static_cast<long double>(sizeY) / cell);
    if (nx < 1.0L || ny < 1.0L || nx >= kMaxStockDexels || ny >= kMaxStockDexels ||
        nx * ny >= kMaxStockDexels)
        throw std::length_error(kGridTooLarge);
}

void CheckMoveCount(std::uint64_t moveCount)
{
    // totalMoves and currentMove are 32-bit signed, so 2147483647 moves is the largest count let
    // through.
    if (moveCount >= (std::uint64_t{1} << 31))
        throw std::length_error("G-code move count exceeds the supported range.");
}

std::shared_ptr<CompressData> PrepareSessionData(const CNC& cnc, bool tiltAxisMode,
                                                 const ToolProfileMap& profiles,
                                                 const StockReadyCallback& onStockReady,
                                                 const std::atomic<bool>* stop, float cellSize,
                                                 const OpenClBatchBuilder& openCl)
{
    // The same choice of box as in CreateStockVolume, so the box checked is the one allocated.
    // With neither box the flag passed on is false and the check throws.
    if (cnc.hasStockBounds)
        CheckStockBox(true, cnc.stockMin, cnc.stockMax, cellSize);
    else
        CheckStockBox(cnc.hasToolpathBounds, cnc.toolpathMin, cnc.toolpathMax, cellSize);
    CheckMoveCount(cnc.moves.size());

    std::shared_ptr<CompressData> data;
    try {
        // Only the allocations sit inside the try, so errors from the callback or the map building
        // are not reworded as stock errors.
        data = std::make_shared<CompressData>();
        data->volume = CreateStockVolume(cnc, cellSize);
        data->moves = cnc.moves;
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(
            "Insufficient memory to allocate the Dexel stock or copy G-code moves.");
    } catch (const std::length_error& e) {
        // The volume's own grid check passes as it is; a container that
        // cannot grow that far is reported as such.
        if (std::string(e.what()) == kGridTooLarge)
            throw;
        throw std::length_error(
            "Dexel stock or G-code move allocation exceeds the supported size.");
    }
    data->fourAxis = cnc.fourAxis;
    data->currentMove = 0;
    data->totalMoves = static_cast<std::int32_t>(data->moves.size());

    // The callback runs before the stop test, so even a run that is stopped at once has shown its
    // stock.
    if (onStockReady)
        onStockReady(data);
    if (stop != nullptr && stop->load())
        return data;

    PreparedToolMaps maps;
    if (!PlanAndBuildToolMaps(cnc, tiltAxisMode, profiles, data->volume, stop, cellSize, maps,
                              openCl))
        return data;
    // Must run before the maps are moved out below, since it asks which kinds received any. A kind
    // without maps keeps its flag and arrays as they are.
    for (int k = 0; k < kCollisionKindCount; ++k) {
        if (maps.collision[static_cast<std::size_t>(k)].empty())
            continue;
        data->collisionEnabled[static_cast<std::size_t>(k)] = true;
        // With a callback, the stock may already be shared: the worker sizes
        // the tracking arrays itself.
        if (!onStockReady)
            sizeTracking(data->volume, k);
    }
    data->cutterMaps = std::move(maps.cutter);
    data->collisionMaps = std::move(maps.collision);
    return data;
}

CompressData* PrepareLegacySessionData(const CNC& cnc, bool tiltAxisMode, float cellSize)
{
    std::shared_ptr<CompressData> prepared = PrepareSessionData(
        cnc, tiltAxisMode, ToolProfileMap(), StockReadyCallback(), nullptr, cellSize);
    // The slot is fetched only after preparation has succeeded. The record is then filled member
    // by member, so its address stays the same for holders of the pointer.
    CompressData* slot = GetGlobalVolumeData();
    // The slot record's collision flags stay as they were; the tracking
    // arrays travel with the volume, so collisions are still recorded.
    slot->volume = std::move(prepared->volume);
    slot->cutterMaps = std::move(prepared->cutterMaps);
    slot->collisionMaps = std::move(prepared->collisionMaps);
    slot->moves = std::move(prepared->moves);
    slot->fourAxis = prepared->fourAxis;
    slot->totalMoves = prepared->totalMoves;
    slot->currentMove = prepared->currentMove;
    return slot;
}

} // namespace cutsim
