#include "recommend/detect/SameBitsIndex.h"

#include <cstring>

namespace {

struct Bits
{
    uint32_t x, y, z;
    bool operator==(const Bits& o) const { return x == o.x && y == o.y && z == o.z; }
};

Bits bitsOf(const glm::vec3& p)
{
    Bits b{};
    std::memcpy(&b.x, &p.x, sizeof(float));
    std::memcpy(&b.y, &p.y, sizeof(float));
    std::memcpy(&b.z, &p.z, sizeof(float));
    return b;
}

uint32_t hashOf(const Bits& b)
{
    uint64_t h = (static_cast<uint64_t>(b.x) * 0x9E3779B97F4A7C15ull) ^
                 (static_cast<uint64_t>(b.y) * 0xC2B2AE3D27D4EB4Full) ^
                 (static_cast<uint64_t>(b.z) * 0x165667B19E3779F9ull);
    h ^= h >> 29;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

} // namespace

std::vector<int32_t> firstOfSameBits(const std::vector<glm::vec3>& points)
{
    std::vector<int32_t> first;
    firstOfSameBits(points, first);
    return first;
}

void firstOfSameBits(const std::vector<glm::vec3>& points, std::vector<int32_t>& first)
{
    // At most three quarters full, so a probe ends after a few slots. The
    // table keeps its room on each thread for the next list, as the weld's
    // other arrays do (CellWeld.cpp says why).
    size_t capacity = 16;
    while (capacity < points.size() + points.size() / 3)
        capacity <<= 1;
    const size_t mask = capacity - 1;
    thread_local std::vector<int32_t> table;
    table.assign(capacity, -1);
    first.resize(points.size());
    // The table is far larger than a cache: the slot of a point some way
    // ahead is fetched while this one is placed.
    constexpr size_t kAhead = 64; // a fetch from memory takes some 64 points
    for (size_t i = 0; i < points.size(); ++i) {
        if (i + kAhead < points.size())
            __builtin_prefetch(&table[hashOf(bitsOf(points[i + kAhead])) & mask]);
        const Bits bits = bitsOf(points[i]);
        size_t slot = hashOf(bits) & mask;
        for (size_t step = 1;; ++step) {
            const int32_t held = table[slot];
            if (held < 0) {
                table[slot] = static_cast<int32_t>(i);
                first[i] = static_cast<int32_t>(i);
                break;
            }
            if (bitsOf(points[static_cast<size_t>(held)]) == bits) {
                first[i] = held;
                break;
            }
            slot = (slot + step) & mask; // triangular steps visit every slot
        }
    }
}
