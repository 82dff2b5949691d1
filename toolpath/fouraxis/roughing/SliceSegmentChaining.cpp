#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"

#include "geometry/DisjointSets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace Path4d {

namespace {

// Grid coordinates of a point. 64-bit: 32-bit keys overflow past 2^31
// tolerance units, which a fine tolerance reaches a few metres out.
struct GridKey
{
    std::int64_t i = 0, j = 0, k = 0;
    bool operator==(const GridKey& o) const { return i == o.i && j == o.j && k == o.k; }
};

struct GridKeyHash
{
    std::size_t operator()(const GridKey& key) const
    {
        std::uint64_t seed = std::uint64_t(key.i);
        for (const std::int64_t k : {key.j, key.k})
            seed ^= (seed >> 2) + (seed << 6) + std::uint64_t(k) + 0x9e3779b9u;
        return std::size_t(seed);
    }
};

std::int64_t gridIndex(float coordinate, float tolerance)
{
    // Rounds halves away from zero; the clamp only guards the conversion.
    const float q = coordinate / tolerance;
    constexpr float kLimit = 9.0e18f;
    if (!(std::fabs(q) < kLimit))
        return q < 0.0f ? -std::int64_t(kLimit) : std::int64_t(kLimit);
    return std::llround(q);
}

// One grid point of the chaining table; neighbours are node indices, one
// entry per segment end (parallel segments repeat).
struct ChainNode
{
    glm::vec3 point{0.0f};
    std::vector<std::uint32_t> neighbours;
};

class ChainTable
{
public:
    explicit ChainTable(std::size_t segments) { index_.reserve(2 * segments); }

    std::uint32_t node(const glm::vec3& p, float tolerance)
    {
        const GridKey key{gridIndex(p.x, tolerance), gridIndex(p.y, tolerance),
                          gridIndex(p.z, tolerance)};
        const auto [it, added] = index_.try_emplace(key, std::uint32_t(nodes_.size()));
        if (added)
            nodes_.push_back({glm::vec3(float(key.i) * tolerance, float(key.j) * tolerance,
                                        float(key.k) * tolerance),
                              {}});
        return it->second;
    }

    std::vector<ChainNode>& nodes() { return nodes_; }

private:
    std::unordered_map<GridKey, std::uint32_t, GridKeyHash> index_;
    // In insertion order, which is the deterministic order chains start in.
    std::vector<ChainNode> nodes_;
};

// Takes the last edge out of from's list and its twin out of the other end's.
std::uint32_t takeEdge(std::vector<ChainNode>& nodes, std::uint32_t from)
{
    std::vector<std::uint32_t>& out = nodes[from].neighbours;
    const std::uint32_t to = out.back();
    out.pop_back();
    std::vector<std::uint32_t>& back = nodes[to].neighbours;
    const auto twin = std::find(back.begin(), back.end(), from);
    if (twin != back.end())
        back.erase(twin);
    return to;
}

void extendChain(std::vector<ChainNode>& nodes, std::vector<std::uint32_t>& chain)
{
    while (!nodes[chain.back()].neighbours.empty()) {
        chain.push_back(takeEdge(nodes, chain.back()));
        if (chain.back() == chain.front())
            break;
    }
}

bool containsPoint(const SliceContour& contour, const glm::vec3& p)
{
    bool inside = false;
    const std::size_t n = contour.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec3& a = contour[j];
        const glm::vec3& b = contour[i];
        if ((a.y > p.y) == (b.y > p.y))
            continue;
        const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x > p.x)
            inside = !inside;
    }
    return inside;
}

float signedArea(const SliceContour& contour)
{
    double twice = 0.0;
    const std::size_t n = contour.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        twice += double(contour[j].x) * contour[i].y - double(contour[i].x) * contour[j].y;
    return float(twice / 2.0);
}

} // namespace

std::vector<SliceContour> ChainSegmentsIntoContours(const std::vector<SliceSegment>& segments,
                                                    float tolerance)
{
    return ChainSegmentsIntoContours(segments, {}, tolerance);
}

std::vector<SliceContour> ChainSegmentsIntoContours(const std::vector<SliceSegment>& segments,
                                                    const std::vector<SliceSegment>& joins,
                                                    float tolerance)
{
    ChainTable table(segments.size() + joins.size());
    // The segments' ends first, so that the nodes, and with them the order
    // chains start in, are those of the segments alone.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ends;
    ends.reserve(segments.size());
    for (const SliceSegment& s : segments)
        ends.emplace_back(table.node(s.First, tolerance), table.node(s.Second, tolerance));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> joined;
    joined.reserve(joins.size());
    for (const SliceSegment& s : joins)
        joined.emplace_back(table.node(s.First, tolerance), table.node(s.Second, tolerance));

    // Joined nodes stand for the earliest one of their group.
    geometry::BasicDisjointSets<std::uint32_t> sets(table.nodes().size());
    for (const auto& [first, second] : joined)
        sets.joinUnderLowest(first, second);

    for (const auto& [first, second] : ends) {
        const std::uint32_t a = sets.root(first), b = sets.root(second);
        if (a == b)
            continue;
        table.nodes()[a].neighbours.push_back(b);
        table.nodes()[b].neighbours.push_back(a);
    }

    std::vector<ChainNode>& nodes = table.nodes();
    std::vector<SliceContour> contours;
    // Lists only shrink, so the first node with edges left never moves back.
    std::size_t cursor = 0;
    for (;;) {
        while (cursor < nodes.size() && nodes[cursor].neighbours.empty())
            ++cursor;
        if (cursor == nodes.size())
            break;
        const auto start = std::uint32_t(cursor);
        std::vector<std::uint32_t> chain{start, takeEdge(nodes, start)};
        extendChain(nodes, chain);
        if (!(chain.size() > 2 && chain.front() == chain.back())) {
            std::reverse(chain.begin(), chain.end());
            extendChain(nodes, chain);
        }
        SliceContour contour;
        contour.reserve(chain.size());
        for (const std::uint32_t i : chain)
            contour.push_back(nodes[i].point);
        if (contour.size() >= 2)
            contours.push_back(std::move(contour));
    }
    return contours;
}

void OrientClosedContours(std::vector<SliceContour>& contours, float tolerance)
{
    const float closeSquared = (1.5f * tolerance) * (1.5f * tolerance);
    std::vector<char> closed(contours.size(), 0);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const SliceContour& c = contours[i];
        if (c.size() >= 4) {
            const glm::vec3 d = c.back() - c.front();
            closed[i] = d.x * d.x + d.y * d.y + d.z * d.z <= closeSquared;
        }
    }
    // Decide every contour on the original orders before reversing any.
    std::vector<char> reverse(contours.size(), 0);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (!closed[i])
            continue;
        int depth = 0;
        for (std::size_t j = 0; j < contours.size(); ++j)
            if (j != i && closed[j] && containsPoint(contours[j], contours[i].front()))
                ++depth;
        const float area = signedArea(contours[i]);
        reverse[i] = (depth % 2 == 1) ? area > 0.0f : !(area > 0.0f);
    }
    for (std::size_t i = 0; i < contours.size(); ++i)
        if (reverse[i])
            std::reverse(contours[i].begin(), contours[i].end());
}

} // namespace Path4d
