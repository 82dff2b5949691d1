/*
 * Builds the stock as a grid of columns along Z, each holding its material as height segments, and
 * cuts it with tool maps made beforehand for each angle. The grid starts at the origin and the
 * stock is either a block or a cylinder lying along X. All sizes and counts are checked before the
 * columns are allocated.
 */
#include "cutsim/CompressVolume.h"

#include "libcutsim/src/AngleKey.h"
#include "libcutsim/src/DexelOps.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cutsim {

namespace {

// The largest number of dexel records a stock's dexel vector may hold.
constexpr long double kMaxDexelCount = 112480146790911900.0L;

// Cell counts of the grid, checked before anything is allocated.
std::uint64_t checkedCellCount(float size, float cellSize)
{
    const long double count =
        std::ceil(static_cast<long double>(size) / static_cast<long double>(cellSize));
    // The negated test refuses NaN as well as counts below 1, and the upper limit keeps the cast
    // below in range.
    if (!(count >= 1.0L) || count >= kMaxDexelCount)
        throw std::length_error("Dexel stock grid exceeds the supported cell count.");
    return static_cast<std::uint64_t>(count);
}

void addSegment(Dexel& dexel, float bottom, float top)
{
    // A full dexel ignores the new segment without reporting it.
    if (dexel.count >= kMaxDexelSegments)
        return;
    dexel.segments[static_cast<std::size_t>(dexel.count++)] = {bottom, top};
}

} // namespace

CompressVolume::CompressVolume(bool cylinder, float sizeX, float sizeY, float height,
                               float cellSizeValue)
{
    // Zero height stands for a default of 10. This comes before the checks, so they refuse only
    // negative heights.
    if (height == 0.0f)
        height = 10.0f;
    if (sizeX <= 0.0f || sizeY <= 0.0f || cellSizeValue <= 0.0f || height < 0.0f)
        throw std::invalid_argument("CompressVolume dimensions and cellSize must be positive.");
    // NaN and infinity pass the test above; they would make the cell counts
    // meaningless.
    if (!std::isfinite(cellSizeValue))
        throw std::invalid_argument("Dexel stock bounds or cell size are invalid.");
    if (!std::isfinite(sizeX) || !std::isfinite(sizeY) || !std::isfinite(height))
        throw std::invalid_argument(
            "Dexel stock dimensions must be finite and positive (Z may be zero).");
    const std::uint64_t columns = checkedCellCount(sizeX, cellSizeValue);
    const std::uint64_t rows = checkedCellCount(sizeY, cellSizeValue);
    // The product is taken in long double because two counts that each pass could overflow 64 bits
    // when multiplied as integers.
    if (static_cast<long double>(columns) * static_cast<long double>(rows) >= kMaxDexelCount)
        throw std::length_error("Dexel stock grid exceeds the supported cell count.");

    cellSize = cellSizeValue;
    // The counts as the float quotient and ceiling give them (the checks
    // above ran in extended precision).
    nx = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(sizeX / cellSize)));
    // Rounding up can make the grid larger than the requested size: 10.2 with cells of 0.5 is 20.4
    // cells, so 21 rows, and `maxY` becomes 10.5.
    ny = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(sizeY / cellSize)));
    minX = 0.0f;
    minY = 0.0f;
    maxX = static_cast<float>(nx) * cellSize;
    maxY = static_cast<float>(ny) * cellSize;
    stockZMin = 0.0f;
    stockZMax = height;
    dexels.assign(nx * ny, Dexel());

    if (!cylinder) {
        for (Dexel& dexel : dexels)
            addSegment(dexel, 0.0f, height);
        return;
    }
    // The section lies in Y and Z and is the same for every column of a row. Y is scaled by half
    // of `sizeY` and Z by half the height, so the section is an ellipse when the two differ.
    const float radius = sizeY / 2.0f;
    const float halfHeight = height / 2.0f;
    for (std::uint64_t r = 0; r < ny; ++r) {
        // The row centre's offset from the axis, in radii. With `sizeY` and height 10 and cells of
        // 1, row 0 gives -0.9, a half span of about 2.18 and material from about 2.82 to 7.18.
        const float v = ((static_cast<float>(r) + 0.5f) * cellSize + minY - radius) / radius;
        // The rounded-up last row can have its centre beyond the radius. It gets no material, and
        // the square root below never sees a negative number.
        if (1.0f - v * v < 0.0f)
            continue;
        const float h = std::sqrt(1.0f - v * v) * halfHeight;
        const float bottom = std::max(halfHeight - h, 0.0f);
        const float top = std::min(halfHeight + h, height);
        if (!(bottom < top))
            continue;
        for (std::uint64_t c = 0; c < nx; ++c)
            addSegment(dexels[r * nx + c], bottom, top);
    }
}

const std::vector<CollisionRange>& CompressVolume::GetCollisionRanges(CollisionKind kind) const
{
    // Static, so the returned reference stays valid for a kind that is not tracked.
    static const std::vector<CollisionRange> none;
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kCollisionKindCount)
        return none;
    return collisionRanges[static_cast<std::size_t>(index)];
}

// Uses only the map filed under the angle's key, placed at `position`; the unnamed arguments have
// no effect. Without a map for that angle the stock stays as it is.
void CompressVolume::Remove(const ToolAngleMap& tools, const glm::vec3& position,
                            float angleDegrees, const glm::vec3&, float, float)
{
    const auto it = tools.find(angleKey(angleDegrees));
    if (it == tools.end())
        return;
    StampTool(*this, it->second, position);
}

} // namespace cutsim
