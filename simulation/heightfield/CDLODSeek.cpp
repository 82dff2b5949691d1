// Seeking: the map restored from the nearest keyframe at or below the
// target (or reset to the uncut stock), the vertices up to the target
// replayed at once, and the animation resumed there with a catch-up burst.
#include "simulation/heightfield/CDLOD.h"

#include <algorithm>
#include <cmath>

namespace {

// Flush every m-th replayed vertex, fewer the longer the path.
std::size_t flushInterval(std::size_t n)
{
    // Here n is the length of the whole path, not of the replayed part. A path of 60000 vertices
    // flushes every 5000, so replaying 12000 of them flushes twice on the way and once at the end.
    if (n <= 2000)
        return 1;
    if (n <= 5000)
        return 100;
    if (n <= 10000)
        return 500;
    if (n <= 50000)
        return 1000;
    return 5000;
}

// Sets the outermost cells to minus the map's depth. It must follow each whole-array copy or fill,
// which overwrites the border.
void setRing(HeightMap& map)
{
    const int w = map.getWidth();
    const int h = map.getHeight();
    const float border = -static_cast<float>(map.getDepth());
    for (int x = 0; x < w; ++x) {
        map.data[x] = border;
        map.data[x + static_cast<std::size_t>(h - 1) * w] = border;
    }
    for (int y = 0; y < h; ++y) {
        map.data[static_cast<std::size_t>(y) * w] = border;
        map.data[w - 1 + static_cast<std::size_t>(y) * w] = border;
    }
}

} // namespace

// Rebuilds the map for a whole percent of the path, then queues the next vertices and starts
// playback from there. Without a height map it does nothing.
void CDLOD::jumpToProgress(float progress)
{
    if (!heightMap)
        return;
    // std::clamp would pass NaN through, and converting that to int is undefined.
    const float clamped = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 100.0f);
    const int p = static_cast<int>(clamped);
    // Rounds down to a keyframe position: with a step of 10, 37 becomes 30.
    const int key = p - p % keyframeStep;
    const int w = heightMap->getWidth();
    const int h = heightMap->getHeight();
    const std::size_t cells = static_cast<std::size_t>(w) * h;
    auto markWhole = [&] {
        pendingMinX = 0;
        pendingMaxX = w - 1;
        pendingMinY = 0;
        pendingMaxY = h - 1;
        pendingValid = true;
    };

    // Index of the vertex up to which the map is already cut; the replay starts after it.
    std::size_t i = 0;
    bool restored = false;
    {
        std::lock_guard<std::mutex> lock(precalculationMutex);
        const auto it = keyframes.find(key);
        // Only a finished keyframe of this map's size stands for the map.
        if (it != keyframes.end() && it->second.ready && it->second.heightMap &&
            it->second.heightMap->getWidth() == w && it->second.heightMap->getHeight() == h) {
            std::copy(it->second.heightMap->data, it->second.heightMap->data + cells,
                      heightMap->data);
            if (!is4Axis)
                setRing(*heightMap);
            // The keyframe's heights include the cuts up to this vertex.
            i = it->second.pathIndex;
            markWhole();
            flushDirtyRect();
            restored = true;
        }
    }
    if (!restored) {
        std::fill(heightMap->data, heightMap->data + cells, 0.0f);
        if (!is4Axis)
            setRing(*heightMap);
        markWhole();
        flushDirtyRect();
        i = 0;
    }

    // Records a vertex as the last tool position, with x and y in cells. It runs before the replay
    // with the starting vertex and afterwards with the target.
    auto setLast = [this](const PathVertex& v) {
        int x = static_cast<int>(v.x * 10.0);
        int y = static_cast<int>(v.y * 10.0);
        float z = static_cast<float>(v.z);
        changeXYZ(x, y, z);
        lastx = x;
        lasty = y;
        lastz = z;
    };

    const std::size_t n = previewPath.size();
    std::size_t target = 0;
    if (n > 0) {
        // At 50 percent of 400 vertices the target is 200; 100 percent would give 400, so it is
        // held to 399.
        target = static_cast<std::size_t>(static_cast<float>(p) / 100.0f * static_cast<float>(n));
        target = std::min(target, n - 1);
        if (i < target) {
            setLast(previewPath[i]);
            const std::size_t m = flushInterval(n);
            // uploadDirtyRegions passes this flag on as the request to wait for the GPU, so
            // leaving it set would stall at every flush of the replay.
            const bool wasFastForward = fastForward.exchange(false);
            std::size_t replayed = 0;
            for (std::size_t v = i + 1; v <= target && v < n; ++v) {
                const PathVertex& vertex = previewPath[v];
                update01(static_cast<int>(vertex.x * 10.0), static_cast<int>(vertex.y * 10.0),
                         static_cast<float>(vertex.z), vertex.attribute);
                if (++replayed % m == 0)
                    flushDirtyRect();
            }
            // Covers the vertices since the last periodic flush.
            if (replayed > 0)
                flushDirtyRect();
            fastForward = wasFastForward;
        }
        setLast(previewPath[target]);
    }

    pendingValid = false;
    dirtyRegionCount = 0;
    uploadPending = false;
    for (DirtyRegion& r : dirtyRegions)
        r.used = false;
    steps.clear();
    stepCursor = 0;
    progressPercent = p;

    // Queues at most 100 vertices, starting with the target itself: target 200 of 400 queues 200
    // to 299 and leaves pathCursor at 300, where advancePath carries on.
    const std::size_t queueEnd = n > 0 ? std::min(n, target + 100) : 0;
    for (std::size_t v = target; v < queueEnd; ++v) {
        const PathVertex& vertex = previewPath[v];
        steps.push_back({static_cast<float>(vertex.x * 10.0), static_cast<float>(vertex.y * 10.0),
                         static_cast<float>(vertex.z), 0, vertex.attribute});
    }
    pathCursor = queueEnd;

    fastForward = true;
    // Counted down by the frame time in updateAnimation, which ends the burst at zero.
    fastForwardTime = 0.5f;
    if (!steps.empty()) {
        playing = true;
        const CutStep& first = steps.front();
        // The first step is cut here, so stepCursor starts at 1 to avoid cutting it again.
        update01(static_cast<int>(first.x), static_cast<int>(first.y), first.z, first.toolIndex);
        flushDirtyRect();
        stepCursor = 1;
    } else {
        playing = false;
    }
    flushesThisFrame = 0;
}
