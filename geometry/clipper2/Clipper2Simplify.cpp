#include "geometry/clipper2/Clipper2Simplify.h"

#include <queue>
#include <tuple>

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

template <typename T> Path<T> simplify(const Path<T>& path, double epsilon, bool closed)
{
    const size_t n = path.size();
    if (n < 4)
        return path;
    const double epsilonSq = epsilon * epsilon;
    const size_t minimumKept = closed ? 3 : 2;

    std::vector<size_t> prev(n), next(n);
    std::vector<bool> removed(n, false);
    std::vector<unsigned> version(n, 0);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto fixed = [&](size_t i) { return !closed && (i == 0 || i == n - 1); };

    // Smallest distance first, lowest index on ties: the result never depends
    // on anything but the input.
    using Entry = std::tuple<double, size_t, unsigned>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    auto push = [&](size_t i) {
        if (fixed(i))
            return;
        ++version[i];
        queue.emplace(perpendicularDistanceSq(path[i], path[prev[i]], path[next[i]]), i,
                      version[i]);
    };
    for (size_t i = 0; i < n; ++i)
        push(i);

    size_t kept = n;
    while (!queue.empty() && kept > minimumKept) {
        const auto [distanceSq, i, entryVersion] = queue.top();
        queue.pop();
        if (removed[i] || entryVersion != version[i])
            continue;
        if (distanceSq > epsilonSq)
            break;
        removed[i] = true;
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
