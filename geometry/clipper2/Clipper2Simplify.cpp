#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// A path's vertices as a ring (or a line, when open) that vertices leave
// one at a time: what both queues below share.
struct Chain
{
    Chain(size_t n, bool closed) : prev(n), next(n), removed(n, 0), kept(n), closed(closed)
    {
        for (size_t i = 0; i < n; ++i) {
            prev[i] = static_cast<uint32_t>(i == 0 ? n - 1 : i - 1);
            next[i] = static_cast<uint32_t>(i + 1 == n ? 0 : i + 1);
        }
    }

    // Open paths keep both ends.
    bool fixed(size_t i) const { return !closed && (i == 0 || i + 1 == prev.size()); }

    bool canRemove() const { return kept > (closed ? 3u : 2u); }

    void remove(size_t i)
    {
        removed[i] = 1;
        --kept;
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
    }

    template <typename T> double distanceSq(const Path<T>& path, size_t i) const
    {
        return perpendicularDistanceSq(path[i], path[prev[i]], path[next[i]]);
    }

    template <typename T> Path<T> rest(const Path<T>& path) const
    {
        Path<T> result;
        result.reserve(kept);
        for (size_t i = 0; i < path.size(); ++i) {
            if (!removed[i])
                result.push_back(path[i]);
        }
        return result;
    }

    std::vector<uint32_t> prev, next;
    std::vector<char> removed;
    size_t kept;
    bool closed;
};

// Removal by a queue of entries, a vertex queued anew whenever its
// neighbours change. Kept for distances that are not numbers, where the
// order of removal is the queue's own.
template <typename T> Path<T> simplifyByEntries(const Path<T>& path, double epsilon, bool closed)
{
    const size_t n = path.size();
    const double epsilonSq = epsilon * epsilon;
    Chain chain(n, closed);
    std::vector<uint32_t> version(n, 0);

    // Smallest distance first, lowest index on ties: the result never depends
    // on anything but the input. Only a vertex within epsilon can go, so
    // only those are queued (a new distance still outdates the vertex's
    // older entry). The first entries are made into a heap at once.
    std::vector<Entry> queue;
    auto entryOf = [&](size_t i, Entry& entry) {
        if (chain.fixed(i))
            return false;
        ++version[i];
        entry = {chain.distanceSq(path, i), static_cast<uint32_t>(i), version[i]};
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

    while (!queue.empty() && chain.canRemove()) {
        std::pop_heap(queue.begin(), queue.end(), After());
        const Entry top = queue.back();
        queue.pop_back();
        const size_t i = top.index;
        if (chain.removed[i] || top.version != version[i])
            continue;
        if (top.distanceSq > epsilonSq)
            break;
        chain.remove(i);
        push(chain.prev[i]);
        push(chain.next[i]);
    }
    return chain.rest(path);
}

// A queue of the vertices within epsilon, each once with its current
// distance: smallest distance first, lowest index on ties. That is the
// order the entries' queue removes its live entries in, so both remove
// the same vertices; this one keeps no outdated entries and, four
// children a node, sifts through fewer levels. A distance here is a
// number and never below +0, so its bits order as it does; each slot is
// those bits above the vertex index, one integer compared at once.
class VertexQueue
{
public:
    explicit VertexQueue(size_t n) : where_(n, kAbsent) { heap_.reserve(n); }

    bool empty() const { return heap_.empty(); }

    uint32_t top() const { return indexOf(heap_.front()); }

    // Takes the first vertex off the queue: erase of the top, whose last
    // slot moved up can only sift down.
    void pop()
    {
        where_[indexOf(heap_.front())] = kAbsent;
        const Slot last = heap_.back();
        heap_.pop_back();
        if (heap_.empty())
            return;
        heap_[0] = last;
        where_[indexOf(last)] = 0;
        down(0);
    }

    // Queues vertex i at `distanceSq` before the queue is first used; the
    // queued slots are then ordered at once by `order`.
    void add(uint32_t i, double distanceSq)
    {
        where_[i] = static_cast<uint32_t>(heap_.size());
        heap_.push_back(slotOf(distanceSq, i));
    }

    void order()
    {
        for (size_t k = heap_.size() / kArity + 1; k-- > 0;) {
            if (k < heap_.size())
                down(k);
        }
    }

    // Queues vertex i at `distanceSq`, or moves it there.
    void set(uint32_t i, double distanceSq)
    {
        const Slot slot = slotOf(distanceSq, i);
        if (where_[i] == kAbsent) {
            heap_.push_back(slot);
            where_[i] = static_cast<uint32_t>(heap_.size() - 1);
            up(heap_.size() - 1);
            return;
        }
        const size_t k = where_[i];
        const Slot was = heap_[k];
        heap_[k] = slot;
        if (slot < was)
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
        where_[indexOf(last)] = static_cast<uint32_t>(k);
        up(k);
        down(where_[indexOf(last)]);
    }

private:
    __extension__ typedef unsigned __int128 Slot;
    static constexpr uint32_t kAbsent = UINT32_MAX;
    static constexpr size_t kArity = 4;

    static Slot slotOf(double distanceSq, uint32_t i)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &distanceSq, sizeof bits);
        return (static_cast<Slot>(bits) << 32) | i;
    }

    static uint32_t indexOf(Slot slot) { return static_cast<uint32_t>(slot); }

    void place(size_t k, Slot slot)
    {
        heap_[k] = slot;
        where_[indexOf(slot)] = static_cast<uint32_t>(k);
    }

    void up(size_t k)
    {
        const Slot slot = heap_[k];
        while (k > 0) {
            const size_t parent = (k - 1) / kArity;
            if (!(slot < heap_[parent]))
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
            Slot least = heap_[first];
            const size_t end = std::min(first + kArity, n);
            for (size_t c = first + 1; c < end; ++c) {
                const Slot candidate = heap_[c];
                const bool smaller = candidate < least;
                least = smaller ? candidate : least;
                best = smaller ? c : best;
            }
            if (!(least < slot))
                break;
            place(k, least);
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
    Chain chain(n, closed);

    // A distance that is not a number orders with nothing: there the
    // entries' queue decides by its layout, and it takes over.
    VertexQueue queue(n);
    for (size_t i = 0; i < n; ++i) {
        if (chain.fixed(i))
            continue;
        const double distanceSq = chain.distanceSq(path, i);
        if (distanceSq != distanceSq)
            return simplifyByEntries(path, epsilon, closed);
        if (!(distanceSq > epsilonSq))
            queue.add(static_cast<uint32_t>(i), distanceSq);
    }
    queue.order();

    bool unordered = false;
    auto requeue = [&](uint32_t i) {
        if (chain.fixed(i))
            return;
        const double distanceSq = chain.distanceSq(path, i);
        if (distanceSq != distanceSq)
            unordered = true;
        else if (distanceSq > epsilonSq)
            queue.erase(i);
        else
            queue.set(i, distanceSq);
    };
    while (!unordered && !queue.empty() && chain.canRemove()) {
        const uint32_t i = queue.top();
        queue.pop();
        chain.remove(i);
        requeue(chain.prev[i]);
        requeue(chain.next[i]);
    }
    if (unordered)
        return simplifyByEntries(path, epsilon, closed);
    return chain.rest(path);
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
