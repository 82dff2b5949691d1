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

// Removal by a queue of entries, a vertex queued anew whenever its
// neighbours change. Kept for distances that are not numbers, where the
// order of removal is the queue's own.
template <typename T> Path<T> simplifyByEntries(const Path<T>& path, double epsilon, bool closed)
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

// A queue of the vertices within epsilon, each once with its current
// distance: smallest distance first, lowest index on ties. That is the
// order the entries' queue removes its live entries in, so both remove
// the same vertices; this one keeps no outdated entries and, four
// children a node, sifts through fewer levels.
class VertexQueue
{
public:
    explicit VertexQueue(size_t n) : where_(n, kAbsent) { heap_.reserve(n); }

    bool empty() const { return heap_.empty(); }

    uint32_t top() const { return heap_.front().index; }

    // Queues vertex i at `distanceSq`, or moves it there.
    void set(uint32_t i, double distanceSq)
    {
        if (where_[i] == kAbsent) {
            heap_.push_back({distanceSq, i});
            where_[i] = static_cast<uint32_t>(heap_.size() - 1);
            up(heap_.size() - 1);
            return;
        }
        const size_t k = where_[i];
        const double was = heap_[k].distanceSq;
        heap_[k].distanceSq = distanceSq;
        if (distanceSq < was)
            up(k);
        else
            down(k);
    }

    void erase(uint32_t i)
    {
        if (where_[i] == kAbsent)
            return;
        const size_t k = where_[i];
        where_[i] = kAbsent;
        const Slot last = heap_.back();
        heap_.pop_back();
        if (k == heap_.size())
            return;
        heap_[k] = last;
        where_[last.index] = static_cast<uint32_t>(k);
        up(k);
        down(where_[last.index]);
    }

private:
    struct Slot
    {
        double distanceSq;
        uint32_t index;
    };
    static constexpr uint32_t kAbsent = UINT32_MAX;
    static constexpr size_t kArity = 4;

    static bool before(const Slot& a, const Slot& b)
    {
        return a.distanceSq < b.distanceSq || (a.distanceSq == b.distanceSq && a.index < b.index);
    }

    void place(size_t k, const Slot& slot)
    {
        heap_[k] = slot;
        where_[slot.index] = static_cast<uint32_t>(k);
    }

    void up(size_t k)
    {
        const Slot slot = heap_[k];
        while (k > 0) {
            const size_t parent = (k - 1) / kArity;
            if (!before(slot, heap_[parent]))
                break;
            place(k, heap_[parent]);
            k = parent;
        }
        place(k, slot);
    }

    void down(size_t k)
    {
        const Slot slot = heap_[k];
        const size_t n = heap_.size();
        for (;;) {
            const size_t first = k * kArity + 1;
            if (first >= n)
                break;
            size_t best = first;
            const size_t end = std::min(first + kArity, n);
            for (size_t c = first + 1; c < end; ++c)
                if (before(heap_[c], heap_[best]))
                    best = c;
            if (!before(heap_[best], slot))
                break;
            place(k, heap_[best]);
            k = best;
        }
        place(k, slot);
    }

    std::vector<Slot> heap_;
    std::vector<uint32_t> where_;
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
    for (size_t i = 0; i < n; ++i) {
        prev[i] = static_cast<uint32_t>((i + n - 1) % n);
        next[i] = static_cast<uint32_t>((i + 1) % n);
    }
    auto fixed = [&](size_t i) { return !closed && (i == 0 || i == n - 1); };

    // A distance that is not a number orders with nothing: there the
    // entries' queue decides by its layout, and it takes over.
    VertexQueue queue(n);
    bool unordered = false;
    auto requeue = [&](uint32_t i) {
        if (fixed(i))
            return;
        const double distanceSq = perpendicularDistanceSq(path[i], path[prev[i]], path[next[i]]);
        if (distanceSq != distanceSq)
            unordered = true;
        else if (distanceSq > epsilonSq)
            queue.erase(i);
        else
            queue.set(i, distanceSq);
    };
    for (size_t i = 0; i < n && !unordered; ++i)
        requeue(static_cast<uint32_t>(i));

    size_t kept = n;
    while (!unordered && !queue.empty() && kept > minimumKept) {
        const uint32_t i = queue.top();
        queue.erase(i);
        removed[i] = 1;
        --kept;
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        requeue(prev[i]);
        requeue(next[i]);
    }
    if (unordered)
        return simplifyByEntries(path, epsilon, closed);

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
