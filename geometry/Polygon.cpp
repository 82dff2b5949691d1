#include "geometry/Polygon.h"

#include <cmath>

namespace glm {

polygon::polygon(const std::vector<dvec2>& input)
{
    points.reserve(input.size());
    for (const dvec2& p : input) {
        if (!(std::isnan(p.x) && std::isnan(p.y)))
            points.push_back(p);
    }
    if (!input.empty()) {
        // The threshold is the single-precision value of 0.0001.
        const double tolerance = static_cast<double>(0.0001f);
        closed = std::abs(input.front().x - input.back().x) < tolerance &&
                 std::abs(input.front().y - input.back().y) < tolerance;
    }
    flags.assign(points.size(), 0);
    for (const dvec2& p : points)
        bounds.extend(vec3(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f));
}

void polygon::addPoint(double x, double y)
{
    points.emplace_back(x, y);
    flags.push_back(0);
    bounds.extend(vec3(static_cast<float>(x), static_cast<float>(y), 0.0f));
}

} // namespace glm
