#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Clipper2Lib {

namespace {

// Squared distance of p from the line through a and b; 0 when a equals b,
// so a zero-width spike goes first.
template <typename T>
double perpendicularDistanceSq(const Point<T>& p, const Point<T>& a, const Point<T>& b)
{
    const double dx = static_cast<double>(b.x) - static_cast<double>(a.x);
    const double dy = static_cast<double>(b.y) - static_cast<double>(a.y);
    const double lengthSq = dx * dx + dy * dy;
    if (lengthSq == 0.0)
        return 0.0;
    const double cross = (static_cast<double>(p.x) - static_cast<double>(a.x)) * dy -
                         (static_cast<double>(p.y) - static_cast<double>(a.y)) * dx;
    return cross * cross / lengthSq;
}

// A queued vertex: its squared distance when queued, its index and the
// version of its neighbours then. Ordered by distance, then index (then
// version), so the order of removal never depends on the queue's layout.
struct Entry
{
    double distanceSq;
    uint32_t index;
    uint32_t version;
};

struct After
{
    bool operator()(const Entry& a, const Entry& b) const
    {
        if (b.distanceSq < a.distanceSq)
            return true;
        if (a.distanceSq < b.distanceSq)
            return false;
        if (a.index != b.index)
            return a.index > b.index;
        return a.version > b.version;
    }
};

template <typename T> Path<T> simplify(const Path<T>& path, double epsilon, bool closed)
{
    const size_t n = path.size();
    if (n < 4)
        return path;
    const double epsilonSq = epsilon * epsilon;
    const size_t minimumKept = closed ? 3 : 2;

    std::vector<uint32_t> prev(n), next(n);
    std::vector<char> removed(n, 0);
    std::vector<uint32_t> version(n, 0);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = static_cast<uint32_t>((i + n - 1) % n);
        next[i] = static_cast<uint32_t>((i + 1) % n);
    }
    auto fixed = [&](size_t i) { return !closed && (i == 0 || i == n - 1); };

    // Smallest distance first, lowest index on ties: the result never depends
    // on anything but the input. Only a vertex within epsilon can go, so
    // only those are queued (a new distance still outdates the vertex's
    // older entry). The first entries are made into a heap at once.
    std::vector<Entry> queue;
    auto entryOf = [&](size_t i, Entry& entry) {
        if (fixed(i))
            return false;
        ++version[i];
        entry = {perpendicularDistanceSq(path[i], path[prev[i]], path[next[i]]),
                 static_cast<uint32_t>(i), version[i]};
        return !(entry.distanceSq > epsilonSq);
    };
    auto push = [&](size_t i) {
        Entry entry{};
        if (entryOf(i, entry)) {
            queue.push_back(entry);
            std::push_heap(queue.begin(), queue.end(), After());
        }
    };
    queue.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Entry entry{};
        if (entryOf(i, entry))
            queue.push_back(entry);
    }
    std::make_heap(queue.begin(), queue.end(), After());

    size_t kept = n;
    while (!queue.empty() && kept > minimumKept) {
        std::pop_heap(queue.begin(), queue.end(), After());
        const Entry top = queue.back();
        queue.pop_back();
        const size_t i = top.index;
        if (removed[i] || top.version != version[i])
            continue;
        if (top.distanceSq > epsilonSq)
            break;
        removed[i] = 1;
        --kept;
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        push(prev[i]);
        push(next[i]);
    }

    Path<T> result;
    result.reserve(kept);
    for (size_t i = 0; i < n; ++i) {
        if (!removed[i])
            result.push_back(path[i]);
    }
    return result;
}

template <typename T> Paths<T> simplifyAll(const Paths<T>& paths, double epsilon, bool closed)
{
    Paths<T> result;
    result.reserve(paths.size());
    for (const Path<T>& path : paths)
        result.push_back(simplify(path, epsilon, closed));
    return result;
}

} // namespace

PathD SimplifyPath(const PathD& path, double epsilon, bool isClosedPath)
{
    return simplify(path, epsilon, isClosedPath);
}

Path64 SimplifyPath(const Path64& path, double epsilon, bool isClosedPath)
{
    return simplify(path, epsilon, isClosedPath);
}

PathsD SimplifyPaths(const PathsD& paths, double epsilon, bool isClosedPaths)
{
    return simplifyAll(paths, epsilon, isClosedPaths);
}

Paths64 SimplifyPaths(const Paths64& paths, double epsilon, bool isClosedPaths)
{
    return simplifyAll(paths, epsilon, isClosedPaths);
}

} // namespace Clipper2Lib
