/*
 * Copies the cells a milling run has changed into a compact delta for the preview. MergeDirtyRects
 * widens one column span per row, and BuildPreviewDelta copies the dexels under the spans in
 * dirtyRows, publishes them as pendingDelta under volumeMutex and then resets the spans. While a
 * delta is still pending or outstanding nothing is built and the spans stay, so a later delta also
 * carries the changes held back.
 */
#include "libcutsim/src/MillingSessionImpl.h"

#include <algorithm>

namespace cutsim {

using Impl = DexelMillingSession::Impl;

// A row keeps one span around its rects: columns 2 to 5 and 10 to 12 become 2 to 12, gap included.
// Rows are clamped to the grid but columns are not, so rects must stay within the grid's columns.
void MergeDirtyRects(std::vector<ColumnSpan>& rows, const std::vector<DirtyRect>& rects)
{
    const auto rowCount = static_cast<std::int32_t>(rows.size());
    for (const DirtyRect& rect : rects) {
        const std::int32_t first = std::max(rect.firstRow, 0);
        const std::int32_t end = std::min(rect.endRow, rowCount);
        for (std::int32_t r = first; r < end; ++r) {
            ColumnSpan& span = rows[static_cast<std::size_t>(r)];
            span.firstColumn = std::min(span.firstColumn, rect.firstColumn);
            span.endColumn = std::max(span.endColumn, rect.endColumn);
        }
    }
}

bool BuildPreviewDelta(Impl& impl, const CompressData& data, bool final)
{
    {
        std::lock_guard<std::mutex> lock(impl.volumeMutex);
        // The lock is not held while copying, so this check counts on no other thread setting
        // pendingDelta in the meantime.
        if (impl.pendingDelta || impl.outstandingDelta)
            return false;
    }
    // Only the worker writes the volume, so it is read here without a lock.
    const CompressVolume& volume = data.volume;
    const std::uint64_t nx = volume.nx;
    std::uint64_t count = 0;
    for (const ColumnSpan& span : impl.dirtyRows) {
        // A clean span is {nx, 0}; its negative width would wrap to a huge unsigned count.
        if (span.endColumn > span.firstColumn)
            count += static_cast<std::uint64_t>(span.endColumn - span.firstColumn);
    }
    auto delta = std::make_shared<MillingPreviewDelta>();
    delta->dexels.reserve(count);
    std::array<bool, kCollisionKindCount> perDexel{};
    for (std::size_t k = 0; k < kCollisionKindCount; ++k) {
        const auto& rows = volume.collisionRows[k];
        delta->hasCollisionRanges[k] =
            std::any_of(rows.begin(), rows.end(), [](std::uint8_t f) { return f != 0; });
        perDexel[k] = delta->hasCollisionRanges[k] &&
                      volume.collisionRanges[k].size() == volume.dexels.size();
        if (delta->hasCollisionRanges[k])
            delta->collisionRanges[k].reserve(count);
    }
    for (std::size_t r = 0; r < impl.dirtyRows.size(); ++r) {
        const ColumnSpan& span = impl.dirtyRows[r];
        if (span.firstColumn >= span.endColumn)
            continue;
        // The offset is taken before the insert, so it marks where the row's dexels begin: spans
        // of 3 and 4 columns get offsets 0 and 3.
        delta->rows.push_back({static_cast<std::int32_t>(r), span.firstColumn, span.endColumn,
                               static_cast<std::uint64_t>(delta->dexels.size())});
        // Cells lie row by row: with nx = 100, columns 5 to 8 of row 2 are cells 205 to 208, end
        // excluded.
        const std::size_t begin = r * nx + static_cast<std::size_t>(span.firstColumn);
        const std::size_t end = r * nx + static_cast<std::size_t>(span.endColumn);
        delta->dexels.insert(delta->dexels.end(), volume.dexels.begin() + begin,
                             volume.dexels.begin() + end);
        for (std::size_t k = 0; k < kCollisionKindCount; ++k) {
            if (perDexel[k])
                delta->collisionRanges[k].insert(delta->collisionRanges[k].end(),
                                                 volume.collisionRanges[k].begin() + begin,
                                                 volume.collisionRanges[k].begin() + end);
        }
    }
    delta->progress = {data.currentMove, data.totalMoves, final};
    delta->gridColumns = static_cast<std::int32_t>(volume.nx);
    delta->gridRows = static_cast<std::int32_t>(volume.ny);
    {
        std::lock_guard<std::mutex> lock(impl.volumeMutex);
        delta->version = ++impl.version;
        delta->runGeneration = impl.runGeneration;
        impl.progress = delta->progress;
        impl.pendingDelta = std::move(delta);
    }
    // The empty span {nx, 0} gives way to the first rect under min and max: columns 4 to 9 yield
    // exactly 4 to 9.
    const ColumnSpan clean{static_cast<std::int32_t>(volume.nx), 0};
    std::fill(impl.dirtyRows.begin(), impl.dirtyRows.end(), clean);
    return true;
}

} // namespace cutsim
