/*
 * Derives three bounds from a byte count at construction, then counts points, records and
 * placements against them and throws once one is crossed. The counts are never reset, so one
 * object covers one drawing.
 */
#include "import/dxf/DxfBudget.h"

#include "import/dxf/DxfGeometry2D.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace dxfwrap {

namespace {

// At 64 points a byte, 100000 bytes give 6.4 million; 1000 bytes give only 64000, so the least of
// 4 million holds.
std::size_t scaled(std::size_t fileBytes, std::size_t perByte, std::size_t least)
{
    // A file of more than a petabyte is no file; the product stays in range.
    const std::size_t bytes = std::min<std::size_t>(fileBytes, std::size_t(1) << 50);
    return std::max(least, bytes * perByte);
}

} // namespace

DxfBudget::DxfBudget(std::size_t fileBytes)
    : pointBound_(scaled(fileBytes, kDxfPointsPerByte, kMinDxfPoints)),
      recordBound_(std::min(kMaxDxfRecords, scaled(fileBytes, kDxfRecordsPerByte, kMinDxfRecords))),
      expansionBound_(std::min(kMaxInsertExpansions,
                               scaled(fileBytes, kInsertExpansionsPerByte, kMinInsertExpansions)))
{
}

void DxfBudget::spendPoints(std::size_t points)
{
    // Compares with what is left instead of adding first, so a huge request cannot overflow the
    // sum. A refused request is not counted, and one that uses up the bound exactly still passes.
    if (points > pointBound_ - std::min(points_, pointBound_))
        throw std::runtime_error(fmt::format(
            "DXF drawing is too large: its curves and inserted blocks would need more than "
            "{:.1f} million points to be drawn within {} mm, the most a file of its size may "
            "take (are its arcs kilometres across, or its units wrong?)",
            double(pointBound_) / 1e6, kArcChordError));
    points_ += points;
}

void DxfBudget::addRecord()
{
    // Counts before testing: the record that reaches the bound passes, the next one throws, and so
    // does each call after it.
    if (++records_ > recordBound_)
        throw std::runtime_error(fmt::format(
            "DXF drawing is too large: it makes more than {} records, the most a file of its "
            "size may make",
            recordBound_));
}

void DxfBudget::addExpansion()
{
    if (++expansions_ > expansionBound_)
        throw std::runtime_error(fmt::format(
            "DXF drawing is too large: its blocks are placed more than {} times, the most a "
            "file of its size may place them",
            expansionBound_));
}

} // namespace dxfwrap
