#include "DouglasPeuckerXY.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Index of the interior point of [first, last] farthest from the chord, and
// its squared distance; (first, 0) when none lies farther than 0. A NaN
// distance never wins, and of equal maxima the first one does.
std::pair<std::size_t, double> farthestPoint(const std::vector<glm::vec3>& p, std::size_t first,
                                             std::size_t last)
{
    const glm::vec3& a = p[first];
    const glm::vec3& b = p[last];
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const bool closed = std::fabs(dx) < 1e-7f && std::fabs(dy) < 1e-7f;
    const bool vertical = std::fabs(dx) < 1e-7f;
    const float k = vertical ? 0.0f : (a.y - b.y) / dx;
    const double c = static_cast<double>(a.y) - static_cast<double>(k) * a.x;
    const double denominator = static_cast<double>(k) * k + 1.0;

    std::size_t best = first;
    double bestDistance = 0.0;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double x = p[i].x;
        const double y = p[i].y;
        double d;
        if (closed) {
            d = (x - a.x) * (x - a.x) + (y - a.y) * (y - a.y);
        } else if (vertical) {
            d = (x - a.x) * (x - a.x);
        } else {
            const double e = k * x - y + c;
            d = e * e / denominator;
        }
        if (d > bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return {best, bestDistance};
}

} // namespace

std::vector<glm::vec3> douglasPeuckerXY(const std::vector<glm::vec3>& points, double tolerance)
{
    const std::size_t n = points.size();
    if (n == 0)
        return {};
    if (n < 3)
        return {points.front(), points.back()};

    const double limit = tolerance * tolerance;
    std::vector<char> keep(n, 0);
    keep.front() = 1;
    keep.back() = 1;
    // Stretches still to examine; each split point is kept, and both halves
    // are independent, so the order of examination does not change the result.
    std::vector<std::pair<std::size_t, std::size_t>> pending{{0, n - 1}};
    while (!pending.empty()) {
        const auto [first, last] = pending.back();
        pending.pop_back();
        if (last - first < 2)
            continue;
        const auto [split, distance] = farthestPoint(points, first, last);
        if (distance > limit) {
            keep[split] = 1;
            pending.emplace_back(split, last);
            pending.emplace_back(first, split);
        }
    }

    std::vector<glm::vec3> result;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i])
            result.push_back(points[i]);
    return result;
}
