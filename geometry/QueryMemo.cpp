/*
 * Reduces a tree to a pair of 64-bit hashes that stand for its contents when kept answers are
 * looked up. Counts, nodes, corners, index order and leaf corners pass through one running state,
 * so their order affects the result.
 */
#include "geometry/QueryMemo.h"

namespace BVHImp {

namespace {

// Two hashes of 64-bit words that share no multiplier, so that a pair of
// trees both agree on would have to be built to.
struct Hashes
{
    uint64_t a = 0x9e3779b97f4a7c15ull, b = 0xc2b2ae3d27d4eb4full;

    // Twelve bytes make one full word and a zero-padded rest of four. The length's low byte is
    // mixed into that last word, so padding and real zeros differ.
    void add(const void* data, std::size_t bytes)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        std::size_t k = 0;
        for (; k + 8 <= bytes; k += 8) {
            uint64_t w;
            // Copying avoids a misaligned read, as the data need not start on an 8-byte boundary.
            std::memcpy(&w, p + k, 8);
            word(w);
        }
        uint64_t rest = 0;
        std::memcpy(&rest, p + k, bytes - k);
        word(rest ^ (uint64_t(bytes) << 56));
    }

    void word(uint64_t w)
    {
        a = (a ^ w) * 0x100000001b3ull;
        a ^= a >> 29;
        b = (b + w) * 0xff51afd7ed558ccdull;
        b ^= b >> 33;
    }
};

} // namespace

TreePrint treePrint(const BVH& tree)
{
    Hashes h;
    const uint32_t counts[2] = {tree.triangleCount(), tree.nodesUsed()};
    h.add(counts, sizeof counts);
    h.add(tree.nodes(), std::size_t(tree.nodesUsed()) * sizeof(BVHNode));
    for (uint32_t k = 0; k < tree.triangleCount(); ++k) {
        const Tri& t = tree.triangles()[k];
        // Copying just the corners keeps any other bytes of the triangle out of the hash.
        const glm::vec3 corners[3] = {t.v0, t.v1, t.v2};
        h.add(corners, sizeof corners);
    }
    h.add(tree.triangleIndices(), std::size_t(tree.triangleCount()) * sizeof(uint32_t));
    for (uint32_t k = 0; k < tree.triangleCount(); ++k) {
        const LeafTri& t = tree.leafTriangles()[k];
        const glm::vec3 corners[3] = {t.v0, t.v1, t.v2};
        h.add(corners, sizeof corners);
    }
    return {h.a, h.b};
}

} // namespace BVHImp
