#pragma once
// The distance of points to a ring of points, by cells of a millimetre:
// how far a reader's outline lies from a generated true outline, both ways.

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace importtest {

// The segments of a ring in cells of a millimetre, for the distance of a
// point to the ring where it is below a millimetre.
class RingCells
{
public:
    explicit RingCells(const std::vector<glm::dvec2>& ring) : ring_(ring)
    {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const glm::dvec2 a = ring[i], b = ring[(i + 1) % ring.size()];
            const glm::dvec2 low = glm::min(a, b), high = glm::max(a, b);
            for (long x = cell(low.x); x <= cell(high.x); ++x)
                for (long y = cell(low.y); y <= cell(high.y); ++y)
                    cells_[key(x, y)].push_back(i);
        }
    }
    // The distance, or 1 where none lies within a millimetre.
    double distance(const glm::dvec2& p) const
    {
        double best = 1.0;
        for (long x = cell(p.x) - 1; x <= cell(p.x) + 1; ++x)
            for (long y = cell(p.y) - 1; y <= cell(p.y) + 1; ++y) {
                const auto found = cells_.find(key(x, y));
                if (found == cells_.end())
                    continue;
                for (std::size_t i : found->second)
                    best = std::min(best, segmentDistance(p, i));
            }
        return best;
    }

private:
    static long cell(double v) { return static_cast<long>(std::floor(v)); }
    static long long key(long x, long y)
    {
        return (static_cast<long long>(x) << 32) ^ (y & 0xffffffffL);
    }
    double segmentDistance(const glm::dvec2& p, std::size_t i) const
    {
        const glm::dvec2 a = ring_[i], b = ring_[(i + 1) % ring_.size()];
        const glm::dvec2 e = b - a;
        const double len2 = glm::dot(e, e);
        const double t = len2 > 0.0 ? std::clamp(glm::dot(p - a, e) / len2, 0.0, 1.0) : 0.0;
        return glm::length(p - (a + t * e));
    }
    const std::vector<glm::dvec2>& ring_;
    std::unordered_map<long long, std::vector<std::size_t>> cells_;
};

// The farthest any point of `from` lies from the ring `to` (1 at most).
inline double farthest(const std::vector<glm::dvec2>& from, const std::vector<glm::dvec2>& to)
{
    const RingCells cells(to);
    double worst = 0.0;
    for (const glm::dvec2& p : from)
        worst = std::max(worst, cells.distance(p));
    return worst;
}

} // namespace importtest
