#include "geometry/Polygon.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace glm {

namespace {

inline bool dropped(const dvec2& p)
{
    return std::isnan(p.x) && std::isnan(p.y);
}

} // namespace

polygon::polygon(const std::vector<dvec2>& input)
{
    points.reserve(input.size());
    for (const dvec2& p : input) {
        if (!dropped(p))
            points.push_back(p);
    }
    finish(input.empty() ? dvec2() : input.front(), input.empty() ? dvec2() : input.back(),
           input.empty());
}

polygon::polygon(std::vector<dvec2>&& input) : points(std::move(input))
{
    const bool empty = points.empty();
    const dvec2 front = empty ? dvec2() : points.front();
    const dvec2 back = empty ? dvec2() : points.back();
    points.erase(
        std::remove_if(points.begin(), points.end(), [](const dvec2& p) { return dropped(p); }),
        points.end());
    finish(front, back, empty);
}

void polygon::finish(const dvec2& inputFront, const dvec2& inputBack, bool inputEmpty)
{
    if (!inputEmpty) {
        // The threshold is the single-precision value of 0.0001.
        const double tolerance = static_cast<double>(0.0001f);
        closed = std::abs(inputFront.x - inputBack.x) < tolerance &&
                 std::abs(inputFront.y - inputBack.y) < tolerance;
    }
    flags.assign(points.size(), 0);
    if (points.empty())
        return;
    // What extending the empty box by each point in turn gives: the first
    // point sets both corners, which the rest only widen (a NaN there stays
    // NaN, as glm::min and glm::max keep their first argument against it).
    vec3 low(static_cast<float>(points[0].x), static_cast<float>(points[0].y), 0.0f);
    vec3 high = low;
    for (size_t i = 1; i < points.size(); ++i) {
        const vec3 p(static_cast<float>(points[i].x), static_cast<float>(points[i].y), 0.0f);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    bounds.min = low;
    bounds.max = high;
}

void polygon::addPoint(double x, double y)
{
    points.emplace_back(x, y);
    flags.push_back(0);
    bounds.extend(vec3(static_cast<float>(x), static_cast<float>(y), 0.0f));
}

} // namespace glm
