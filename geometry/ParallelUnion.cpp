// Multi-threaded union on the integer grid of 1/10000.
#include "geometry/ParallelUnion.h"

#include "geometry/UsableProcessors.h"
#include "geometry/clipper2/Clipper2Engine.h"

#include <algorithm>
#include <future>

namespace Utility {

namespace {

using Clipper2Lib::Paths64;

// Four decimals survive the trip to integers and back: 1.23456 becomes 12346 and returns as
// 1.2346.
constexpr double kGridScale = 10000.0;
constexpr size_t kMinChunk = 1000;

// Each call builds its own clipper, so tasks running at the same time share no state.
Paths64 unionTask(const Paths64& paths)
{
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(paths);
    Paths64 solution;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, solution);
    return solution;
}

// Collects in start order, so the result never depends on which task ends first.
std::vector<Paths64> collect(std::vector<std::future<Paths64>>& tasks)
{
    std::vector<Paths64> results;
    results.reserve(tasks.size());
    // get() waits for its task and rethrows an exception thrown inside it; each future can be read
    // only once.
    for (auto& task : tasks)
        results.push_back(task.get());
    return results;
}

} // namespace

std::vector<size_t> unionChunkSizes(size_t pathCount, unsigned threadCount)
{
    // A thread count of 0 is taken as 1, which keeps the division below defined.
    const size_t threads = std::max(1u, threadCount);
    size_t chunk = (pathCount + threads - 1) / threads;
    // Small inputs therefore use fewer tasks than threads: 2500 paths for 8 threads give 313 per
    // chunk, raised to 1000, hence chunks of 1000, 1000 and 500.
    if (chunk <= kMinChunk)
        chunk = kMinChunk;
    std::vector<size_t> sizes;
    for (size_t start = 0; start < pathCount; start += chunk)
        sizes.push_back(std::min(chunk, pathCount - start));
    return sizes;
}

Paths64 unionPaths64InParallel(const Paths64& paths, unsigned threadCount)
{
    std::vector<std::future<Paths64>> tasks;
    size_t start = 0;
    for (size_t size : unionChunkSizes(paths.size(), threadCount)) {
        Paths64 chunk(paths.begin() + static_cast<std::ptrdiff_t>(start),
                      paths.begin() + static_cast<std::ptrdiff_t>(start + size));
        // The chunk is moved into the task's own storage, so it outlives this loop iteration while
        // the thread works on it.
        tasks.push_back(std::async(std::launch::async, unionTask, std::move(chunk)));
        start += size;
    }
    std::vector<Paths64> partial = collect(tasks);

    // Rings that overlap across chunk borders are still separate after the first pass; uniting
    // neighbours joins them. Five partial results shrink to 3, then 2, then 1.
    while (partial.size() > 1) {
        tasks.clear();
        for (size_t i = 0; i < partial.size(); i += 2) {
            if (i + 1 < partial.size()) {
                Paths64 pair = partial[i];
                pair.insert(pair.end(), partial[i + 1].begin(), partial[i + 1].end());
                tasks.push_back(std::async(std::launch::async, unionTask, std::move(pair)));
            } else {
                // An odd one out has no partner this round and is already united, so it needs no
                // thread: the deferred lambda runs inside collect() and hands it on in last place.
                tasks.push_back(std::async(std::launch::deferred,
                                           [last = std::move(partial[i])]() { return last; }));
            }
        }
        partial = collect(tasks);
    }
    return partial.empty() ? Paths64{} : std::move(partial.front());
}

namespace contour {

Clipper2Lib::Path64 toPath64(const Ring& ring)
{
    Clipper2Lib::Path64 path;
    path.reserve(ring.size());
    for (const glm::dvec2& p : ring)
        path.emplace_back(Clipper2Lib::RoundToInt64(p.x * kGridScale),
                          Clipper2Lib::RoundToInt64(p.y * kGridScale));
    return path;
}

// Only the scale is undone; digits lost to rounding in toPath64 do not come back.
Ring fromPath64(const Clipper2Lib::Path64& path)
{
    Ring ring;
    ring.reserve(path.size());
    for (const Clipper2Lib::Point64& p : path)
        ring.emplace_back(static_cast<double>(p.x) / kGridScale,
                          static_cast<double>(p.y) / kGridScale);
    return ring;
}

RingList fromPaths64(const Clipper2Lib::Paths64& paths)
{
    RingList rings;
    rings.reserve(paths.size());
    for (const Clipper2Lib::Path64& path : paths)
        rings.push_back(fromPath64(path));
    return rings;
}

RingList unionFast(const RingList& rings)
{
    if (rings.empty())
        return {};
    Paths64 paths;
    paths.reserve(rings.size());
    for (const Ring& ring : rings) {
        paths.push_back(toPath64(ring));
        // Under NonZero, overlapping rings of opposite direction would cancel to a winding of 0
        // and leave a gap. With one direction for all they add up, so a ring lying inside another
        // is absorbed rather than cut out as a hole.
        if (Clipper2Lib::Area(paths.back()) < 0.0)
            std::reverse(paths.back().begin(), paths.back().end());
    }
    return fromPaths64(unionPaths64InParallel(paths, static_cast<unsigned>(usableProcessors())));
}

} // namespace contour

} // namespace Utility
