#include "scene/DouglasPeuckerXY.h"

#include "geometry/DouglasPeucker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

// The squared XY distance from the chord a-b, as a measure of the point.
// The outline's measure keeps the chord's slope in single precision, and a
// chord shorter than 1e-7 in x counts as vertical; one that short in y as
// well closes the run, and then points are measured from the common point,
// so a loop is not collapsed to its start.
class SquaredChordDistanceXY
{
public:
    SquaredChordDistanceXY(const glm::vec3& a, const glm::vec3& b)
        : ax(a.x), ay(a.y), dx(a.x - b.x), dy(a.y - b.y),
          closed(std::fabs(dx) < 1e-7f && std::fabs(dy) < 1e-7f), vertical(std::fabs(dx) < 1e-7f),
          k(vertical ? 0.0f : dy / dx), c(static_cast<double>(a.y) - static_cast<double>(k) * a.x),
          denominator(static_cast<double>(k) * k + 1.0)
    {
    }

    double operator()(const glm::vec3& p) const
    {
        const double x = p.x;
        const double y = p.y;
        if (closed)
            return (x - ax) * (x - ax) + (y - ay) * (y - ay);
        if (vertical)
            return (x - ax) * (x - ax);
        const double e = k * x - y + c;
        return e * e / denominator;
    }

private:
    float ax;
    float ay;
    float dx;
    float dy;
    bool closed;
    bool vertical;
    float k;
    double c;
    double denominator;
};

} // namespace

std::vector<glm::vec3> douglasPeuckerXY(const std::vector<glm::vec3>& points, double tolerance)
{
    const std::size_t n = points.size();
    if (n == 0)
        return {};
    if (n < 3)
        return {points.front(), points.back()};

    std::vector<char> keep(n, 1);
    const auto begin = points.begin();
    douglasPeucker(
        begin, std::prev(points.end()), tolerance * tolerance,
        [](const glm::vec3& a, const glm::vec3& b) { return SquaredChordDistanceXY(a, b); },
        [&](auto from, auto to) {
            std::fill(keep.begin() + (std::next(from) - begin), keep.begin() + (to - begin), 0);
        });

    std::vector<glm::vec3> result;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i])
            result.push_back(points[i]);
    return result;
}
