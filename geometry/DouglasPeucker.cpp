#include "geometry/DouglasPeucker.h"

namespace {
constexpr double kLineTolerance = 0.001;
}

std::vector<glm::dvec2> fitLine2DUnique(const std::vector<glm::dvec2>& pts)
{
    DouglasPuecker2D<std::tuple<double, double>, p2dAccessor> simplifier;
    for (const glm::dvec2& p : pts)
        simplifier.points.emplace_back(p.x, p.y);
    if (!simplifier.points.empty())
        simplifier.simplify(simplifier.points.begin(), std::prev(simplifier.points.end()),
                            kLineTolerance);

    std::vector<glm::dvec2> result;
    result.reserve(simplifier.points.size());
    for (const auto& p : simplifier.points)
        result.emplace_back(std::get<0>(p), std::get<1>(p));
    return result;
}
