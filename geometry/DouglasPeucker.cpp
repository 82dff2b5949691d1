#include "geometry/DouglasPeucker.h"

namespace {
constexpr double kLineTolerance = 0.001;
}

std::vector<glm::dvec2> fitLine2DUnique(const std::vector<glm::dvec2>& pts)
{
    // On the points in place with a flag each rather than on a list of
    // copies, and each stretch's chord length worked out once: the distances
    // are DouglasPuecker2D::lineDistance's, operation for operation.
    if (pts.empty())
        return {};
    std::vector<char> kept(pts.size(), 1);
    const auto begin = pts.begin();
    douglasPeucker(
        begin, std::prev(pts.end()), kLineTolerance,
        [](const glm::dvec2& a, const glm::dvec2& b) {
            const double cx = a.x - b.x;
            const double cy = a.y - b.y;
            const double chord = std::sqrt(cx * cx + cy * cy);
            return [&a, &b, chord](const glm::dvec2& p) {
                if (chord == 0.0) {
                    const double dx = a.x - p.x;
                    const double dy = a.y - p.y;
                    return std::sqrt(dx * dx + dy * dy);
                }
                const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                return std::abs(cross) / chord;
            };
        },
        [&kept, begin](std::vector<glm::dvec2>::const_iterator from,
                       std::vector<glm::dvec2>::const_iterator to) {
            for (auto it = std::next(from); it != to; ++it)
                kept[static_cast<std::size_t>(it - begin)] = 0;
        });
    std::vector<glm::dvec2> result;
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (kept[i])
            result.push_back(pts[i]);
    return result;
}
