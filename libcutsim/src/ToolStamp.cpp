/*
 * Cuts a tool out of the volume by subtracting each filled dexel of the tool's map from the volume
 * cell under it, shifted by the tool's height. A sample that lands near a cell border also cuts
 * the adjoining cell, which covers gaps between sample points. StampTool handles the whole grid;
 * StampToolRows writes to the given rows alone, so calls with separate row ranges change separate
 * dexels.
 */
#include "libcutsim/src/DexelOps.h"

#include <algorithm>
#include <cmath>

namespace cutsim {

namespace {

// Grid coordinate of a point along one axis, and its cell; false when the
// cell lies outside [0, count).
bool stampCell(float point, float gridMin, float inv, std::uint64_t count, float& g,
               std::int64_t& cell)
{
    g = (point - gridMin) * inv;
    const float f = std::floor(g);
    // Written as a negation so that NaN is refused too, and tested before the cast, which is
    // undefined for values out of range.
    if (!(f >= 0.0f) || f >= static_cast<float>(count))
        return false;
    cell = static_cast<std::int64_t>(f);
    return true;
}

} // namespace

void StampTool(CompressVolume& volume, const Tool& tool, const glm::vec3& position)
{
    StampToolRows(volume, tool, position, 0, static_cast<std::int64_t>(volume.ny));
}

void StampToolRows(CompressVolume& volume, const Tool& tool, const glm::vec3& position,
                   std::int64_t firstRow, std::int64_t endRow)
{
    const auto ny = static_cast<std::int64_t>(volume.ny);
    const auto nx = static_cast<std::int64_t>(volume.nx);
    const std::int64_t first = std::clamp<std::int64_t>(firstRow, 0, ny);
    // The lower bound is first rather than 0, so a reversed range becomes empty instead of giving
    // clamp crossed bounds.
    const std::int64_t end = std::clamp<std::int64_t>(endRow, first, ny);
    if (first >= end)
        return;
    const auto inRows = [&](std::int64_t row) { return row >= first && row < end; };
    const DexelMap& map = tool.map;
    const float inv = 1.0f / volume.cellSize;
    const auto at = [&](std::int64_t cx, std::int64_t cy) -> Dexel& {
        return volume.dexels[static_cast<std::size_t>(cy * nx + cx)];
    };
    for (std::uint64_t j = 0; j < map.ny; ++j) {
        const float py = position.y + map.minY + (static_cast<float>(j) + 0.5f) * map.cellSize;
        float gy = 0.0f;
        std::int64_t cy = 0;
        if (!stampCell(py, volume.minY, inv, volume.ny, gy, cy))
            continue;
        // The fraction tells how far into the cell the sample lies: gy 4.2 also cuts row 3, 4.8
        // also cuts row 5, and 4.5 cuts row 4 alone.
        const float fy = gy - static_cast<float>(cy);
        std::int64_t neighbourRow = -1;
        if (fy < 0.3f && cy - 1 >= 0)
            neighbourRow = cy - 1;
        else if (fy > 0.7f && cy + 1 < ny)
            neighbourRow = cy + 1;
        // The two rows are checked separately because a sample whose own row is out of range may
        // still cut a neighbour inside it.
        const bool ownRow = inRows(cy);
        const bool otherRow = neighbourRow >= 0 && inRows(neighbourRow);
        if (!ownRow && !otherRow)
            continue;
        for (std::uint64_t i = 0; i < map.nx; ++i) {
            const Dexel& toolDexel = map.dexels[j * map.nx + i];
            if (toolDexel.count <= 0)
                continue;
            const float px = position.x + map.minX + (static_cast<float>(i) + 0.5f) * map.cellSize;
            float gx = 0.0f;
            std::int64_t cx = 0;
            if (!stampCell(px, volume.minX, inv, volume.nx, gx, cx))
                continue;
            if (ownRow) {
                SubtractDexel(at(cx, cy), toolDexel, position.z);
                const float fx = gx - static_cast<float>(cx);
                if (fx < 0.3f) {
                    if (cx - 1 >= 0)
                        SubtractDexel(at(cx - 1, cy), toolDexel, position.z);
                } else if (fx > 0.7f && cx + 1 < nx) {
                    SubtractDexel(at(cx + 1, cy), toolDexel, position.z);
                }
            }
            // The neighbouring row is cut in the sample's own column; diagonal cells are left
            // alone.
            if (otherRow)
                SubtractDexel(at(cx, neighbourRow), toolDexel, position.z);
        }
    }
}

} // namespace cutsim
