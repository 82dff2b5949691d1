#pragma once
// The answers of the last few queries of one kind over a tree, kept with
// everything they were computed from: a road that asks the same heights
// again (the same relief generated once more with another depth, say)
// reads them instead of walking the tree. An answer is given back only
// when the tree, the query's own numbers and every point match bit for
// bit; the tree is told apart by two independent 64-bit hashes of its
// nodes and corners, which it is far too costly to keep a copy of.

#include "geometry/Bvh.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <utility>
#include <vector>

namespace BVHImp {

struct TreePrint
{
    uint64_t a = 0, b = 0;
    bool operator==(const TreePrint& o) const { return a == o.a && b == o.b; }
};

// Both hashes over the nodes, the triangles' corners, their order and the
// leaves' copies of the corners.
TreePrint treePrint(const BVH& tree);

template <typename Answer> class QueryMemo
{
public:
    // `mostPoints` bounds what is kept, over every query.
    explicit QueryMemo(std::size_t mostPoints) : mostPoints_(mostPoints) {}

    // The kept answers of the query asked with exactly these, or false.
    bool recall(const TreePrint& tree, const std::vector<uint8_t>& numbers,
                const std::vector<glm::vec2>& points, std::vector<Answer>& out)
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (!(it->tree == tree) || it->numbers != numbers ||
                it->points.size() != points.size() ||
                std::memcmp(it->points.data(), points.data(), points.size() * sizeof(glm::vec2)) !=
                    0)
                continue;
            out = it->answers;
            // The latest used goes last, the first to be dropped first.
            kept_.splice(kept_.end(), kept_, it);
            return true;
        }
        return false;
    }

    void keep(const TreePrint& tree, std::vector<uint8_t> numbers, std::vector<glm::vec2> points,
              std::vector<Answer> answers)
    {
        if (points.size() > mostPoints_)
            return;
        std::lock_guard<std::mutex> hold(lock_);
        held_ += points.size();
        kept_.push_back({tree, std::move(numbers), std::move(points), std::move(answers)});
        while (held_ > mostPoints_) {
            held_ -= kept_.front().points.size();
            kept_.pop_front();
        }
    }

    void forget()
    {
        std::lock_guard<std::mutex> hold(lock_);
        kept_.clear();
        held_ = 0;
    }

private:
    struct Kept
    {
        TreePrint tree;
        std::vector<uint8_t> numbers;
        std::vector<glm::vec2> points;
        std::vector<Answer> answers;
    };
    std::mutex lock_;
    std::list<Kept> kept_;
    std::size_t held_ = 0;
    std::size_t mostPoints_;
};

// Appends the bytes of a value to a query's numbers.
template <typename T> void appendBytes(std::vector<uint8_t>& to, const T* from, std::size_t count)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(from);
    to.insert(to.end(), bytes, bytes + count * sizeof(T));
}

} // namespace BVHImp
