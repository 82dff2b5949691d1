// Keeping the height texture in step with the heights: the pending
// rectangle is committed as at most 16 merged regions, each uploaded from a
// pooled staging buffer.
#include "simulation/heightfield/CDLOD.h"

#include <algorithm>

namespace {

// Up to this many cells (262144) a pending rectangle stays one region, whatever its shape.
constexpr long long kWholeRegionCells = 512LL * 512LL;
constexpr int kTile = 512;

long long area(long long w, long long h)
{
    return w * h;
}

} // namespace

// Turns the pending rectangle into dirty regions and uploads them at once. With nothing pending it
// returns immediately, so callers may flush freely.
void CDLOD::flushDirtyRect()
{
    if (!pendingValid)
        return;
    if (pendingMaxY < pendingMinY || pendingMaxX < pendingMinX) {
        pendingValid = false;
        uploadDirtyRegions();
        return;
    }
    // The bounds are inclusive, hence the + 1: columns 10 to 19 are 10 wide.
    const int w = pendingMaxX - pendingMinX + 1;
    const int h = pendingMaxY - pendingMinY + 1;
    if (area(w, h) <= kWholeRegionCells) {
        addDirtyRegion(pendingMinX, pendingMinY, w, h);
    } else {
        // A 1000 x 600 rectangle is cut into tiles of 512 and 488 columns by 512 and 88 rows;
        // addDirtyRegion may join them again.
        const int tw = std::min(w, kTile);
        const int th = std::min(h, kTile);
        for (int y = pendingMinY; y <= pendingMaxY; y += th)
            for (int x = pendingMinX; x <= pendingMaxX; x += tw)
                addDirtyRegion(x, y, std::min(pendingMaxX + 1 - x, tw),
                               std::min(pendingMaxY + 1 - y, th));
    }
    uploadPending = true;
    pendingValid = false;
    uploadDirtyRegions();
}

// Merges the new rectangle into the first region whose bounding union is at most twice that
// region's own area, otherwise appends it. Two 10 x 10 squares side by side unite to 200 cells and
// merge; with a one-cell gap the union is 210 and they stay apart.
void CDLOD::addDirtyRegion(int x, int y, int width, int height)
{
    if (dirtyRegionCount == 0) {
        dirtyRegions[0] = {x, y, width, height, true};
        dirtyRegionCount = 1;
        return;
    }
    for (std::size_t i = 0; i < dirtyRegionCount; ++i) {
        DirtyRegion& r = dirtyRegions[i];
        if (!r.used)
            continue;
        const int ux0 = std::min(r.x, x);
        const int uy0 = std::min(r.y, y);
        const int ux1 = std::max(r.x + r.width, x + width);
        const int uy1 = std::max(r.y + r.height, y + height);
        if (area(ux1 - ux0, uy1 - uy0) <= 2 * area(r.width, r.height)) {
            r = {ux0, uy0, ux1 - ux0, uy1 - uy0, true};
            return;
        }
    }
    if (dirtyRegionCount < dirtyRegions.size())
        dirtyRegions[dirtyRegionCount++] = {x, y, width, height, true};
    // A seventeenth region that merges nowhere is dropped.
}

void CDLOD::uploadDirtyRegions()
{
    if (!uploadPending)
        return;
    // Without a map nothing is uploaded, but the bookkeeping below is still cleared.
    if (heightMap) {
        for (std::size_t i = 0; i < dirtyRegionCount; ++i) {
            const DirtyRegion& r = dirtyRegions[i];
            if (!r.used || r.width <= 0 || r.height <= 0)
                continue;
            std::vector<float>& buffer =
                acquireStagingBuffer(static_cast<std::size_t>(r.width) * r.height);
            // Packs the region row by row without padding, the layout that the GL uploader reads.
            for (int j = 0; j < r.height; ++j)
                for (int k = 0; k < r.width; ++k)
                    buffer[static_cast<std::size_t>(k) + static_cast<std::size_t>(j) * r.width] =
                        heightMap->getVal(static_cast<float>(r.x + k), static_cast<float>(r.y + j));
            upload(r.x, r.y, r.width, r.height, buffer.data());
            // The buffer returns to the pool as soon as upload returns, so an uploader must not
            // keep the pointer.
            for (StagingBuffer& staging : stagingBuffers)
                if (&staging.data == &buffer)
                    staging.inUse = false;
        }
        // During a fast-forward burst the uploader is asked to wait for the GPU.
        uploader->finish(fastForward.load());
    }
    dirtyRegionCount = 0;
    uploadPending = false;
    for (DirtyRegion& r : dirtyRegions)
        r.used = false;
}

std::vector<float>& CDLOD::acquireStagingBuffer(std::size_t count)
{
    for (StagingBuffer& staging : stagingBuffers) {
        if (staging.inUse)
            continue;
        // Reserves half as much again, so 1000 values get room for 1500 and slightly larger
        // regions later need no reallocation.
        if (staging.data.size() < count)
            staging.data.reserve(static_cast<std::size_t>(static_cast<double>(count) * 1.5));
        staging.data.resize(count);
        staging.inUse = true;
        return staging.data;
    }
    stagingBuffers[0].data.resize(count);
    return stagingBuffers[0].data;
}
