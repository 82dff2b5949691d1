/*
 * Turns layer contours into cleaned Clipper paths and measures their signed area. The x and y of
 * each point are used directly and z is dropped, with no layer frame involved.
 */
#include "toolpath/fouraxis/contours/LayerPaths.h"

#include <algorithm>
#include <utility>

namespace FourAxisContours {
namespace {

bool samePoint(const Clipper2Lib::PointD& a, const Clipper2Lib::PointD& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy <= 1e-16;
}

} // namespace

// The path must not be empty, since the loop starts from its last point. The triangle (0,0),
// (1,0), (0,1) gives 0.5.
double SignedPathArea(const Clipper2Lib::PathD& path)
{
    double sum = 0.0;
    const Clipper2Lib::PointD* prev = &path.back();
    for (const Clipper2Lib::PointD& cur : path) {
        sum += (prev->x - cur.x) * (prev->y + cur.y);
        prev = &cur;
    }
    return sum * 0.5;
}

void AppendLayerPaths(const std::vector<std::vector<glm::vec3>>& contours,
                      Clipper2Lib::PathsD& paths)
{
    for (const std::vector<glm::vec3>& contour : contours) {
        Clipper2Lib::PathD path;
        path.reserve(contour.size());
        for (const glm::vec3& p : contour) {
            const Clipper2Lib::PointD q{double(p.x), double(p.y)};
            if (path.empty() || !samePoint(q, path.back()))
                path.push_back(q);
        }
        if (path.size() > 1 && samePoint(path.front(), path.back()))
            path.pop_back();
        if (path.size() < 3)
            continue;
        // Holes are turned as well, so the direction of a path no longer tells a hole from an
        // outer boundary.
        if (SignedPathArea(path) < 0.0)
            std::reverse(path.begin(), path.end());
        paths.push_back(std::move(path));
    }
}

} // namespace FourAxisContours
