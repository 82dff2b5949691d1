/*
 * Notes, for each stock column, the height span in which a non-cutting part overlaps material. The
 * centre of each filled cell of the part's map is carried to a stock cell, and the segments of
 * both columns are compared there. Results go only into the ranges and row flags of the given
 * kind, and only for rows inside the window. The early returns leave everything untouched.
 */
#include "libcutsim/src/DexelOps.h"

#include <algorithm>
#include <cmath>

namespace cutsim {

namespace {

// Closed intervals: parts that just touch pass this coarse test, and the minimum overlap further
// down decides.
bool rangesMeet(float a0, float a1, float b0, float b1)
{
    return a0 <= b1 && b0 <= a1;
}

// The stock cell along one axis of a part cell's centre, or -1 outside.
std::int64_t collisionCell(float point, float gridMin, float cellSize, std::uint64_t count)
{
    // With a grid starting at 0 and cells of 0.5, point 1.3 gives 2.6 and so cell 2, while -0.1
    // floors to -1 and is outside. The negated comparison also turns NaN away before the cast to
    // an integer.
    const float f = std::floor((point - gridMin) / cellSize);
    if (!(f >= 0.0f) || f >= static_cast<float>(count))
        return -1;
    return static_cast<std::int64_t>(f);
}

} // namespace

void RecordCollisions(CompressVolume& volume, const Tool& part, const glm::vec3& position,
                      std::int64_t firstRow, std::int64_t endRow, CollisionKind kind)
{
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kCollisionKindCount)
        return;
    auto& ranges = volume.collisionRanges[static_cast<std::size_t>(k)];
    auto& rowFlags = volume.collisionRows[static_cast<std::size_t>(k)];
    // Recording happens only when the range and flag arrays match the grid; this also keeps the
    // indexing below in bounds.
    if (ranges.empty() || ranges.size() != volume.dexels.size() || rowFlags.size() != volume.ny)
        return;
    const DexelMap& map = part.map;
    if (!rangesMeet(position.x + map.minX, position.x + map.maxX, volume.minX, volume.maxX) ||
        !rangesMeet(position.y + map.minY, position.y + map.maxY, volume.minY, volume.maxY) ||
        !rangesMeet(position.z + part.zMin, position.z + part.zMax, volume.stockZMin,
                    volume.stockZMax))
        return;
    const auto ny = static_cast<std::int64_t>(volume.ny);
    // The end is clamped to no less than the start, so a reversed or outlying window becomes
    // empty.
    const std::int64_t first = std::clamp<std::int64_t>(firstRow, 0, ny);
    const std::int64_t end = std::clamp<std::int64_t>(endRow, first, ny);
    if (first >= end)
        return;
    // An overlap must be deeper than a tenth of a cell to count, for example 0.05 with cells of
    // 0.5, so mere contact or rounding is not recorded.
    const float minimum = std::max(0.1f * volume.cellSize, 0.00001f);
    for (std::uint64_t j = 0; j < map.ny; ++j) {
        const std::int64_t r =
            collisionCell(position.y + map.minY + (static_cast<float>(j) + 0.5f) * map.cellSize,
                          volume.minY, volume.cellSize, volume.ny);
        // Since `first` is at least 0, this also drops the -1 of a row outside the grid.
        if (r < first || r >= end)
            continue;
        for (std::uint64_t i = 0; i < map.nx; ++i) {
            const Dexel& partDexel = map.dexels[j * map.nx + i];
            if (partDexel.count <= 0)
                continue;
            const std::int64_t c =
                collisionCell(position.x + map.minX + (static_cast<float>(i) + 0.5f) * map.cellSize,
                              volume.minX, volume.cellSize, volume.nx);
            if (c < 0)
                continue;
            const std::size_t index =
                static_cast<std::size_t>(r) * volume.nx + static_cast<std::size_t>(c);
            const Dexel& stock = volume.dexels[index];
            CollisionRange& range = ranges[index];
            for (std::int32_t s = 0; s < stock.count; ++s) {
                const DexelSegment& ss = stock.segments[static_cast<std::size_t>(s)];
                // Part heights are relative to the tool position, so the position's Z is added
                // before comparing with the stock.
                for (std::int32_t t = 0; t < partDexel.count; ++t) {
                    const DexelSegment& ts = partDexel.segments[static_cast<std::size_t>(t)];
                    const float bottom = std::max(ss.zMin, ts.zMin + position.z);
                    const float top = std::min(ss.zMax, ts.zMax + position.z);
                    if (top - bottom > minimum) {
                        // The span only widens, over repeated calls too. Overlaps from 2 to 3 and
                        // from 7 to 8 in one column leave a span covering 2 to 8, gap included.
                        range.zMin = std::min(range.zMin, bottom);
                        range.zMax = std::max(range.zMax, top);
                        rowFlags[static_cast<std::size_t>(r)] = 1;
                    }
                }
            }
        }
    }
}

} // namespace cutsim
