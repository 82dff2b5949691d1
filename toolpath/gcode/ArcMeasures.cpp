// Box and tolerance measures of the arc fitter's point groups.
#include "toolpath/gcode/ArcFitter.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Fitter {

namespace {

// Extends [low, high] by the points; false when there were none.
bool boxOf(const std::vector<PointGroup>& groups, glm::vec3& low, glm::vec3& high)
{
    bool any = false;
    for (const PointGroup& group : groups) {
        for (const glm::vec3& p : group) {
            // The first point replaces whatever low and high held, so the callers' zeros never
            // stretch the box: one point (5, 5, 5) gives a box from (5, 5, 5) to itself.
            low = any ? glm::min(low, p) : p;
            high = any ? glm::max(high, p) : p;
            any = true;
        }
    }
    return any;
}

} // namespace

glm::vec3 ArcFitter::compute_box_length(const PointGroup& points)
{
    return compute_box_length(std::vector<PointGroup>{points});
}

glm::vec3 ArcFitter::compute_box_length(const std::vector<PointGroup>& groups)
{
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    return boxOf(groups, low, high) ? high - low : glm::vec3(0.0f);
}

// With no points at all, min and max keep the values the caller gave them.
void ArcFitter::compute_box(const std::vector<PointGroup>& groups, glm::vec3& min, glm::vec3& max)
{
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    if (boxOf(groups, low, high)) {
        min = low;
        max = high;
    }
}

float ArcFitter::compute_box_diagonal(const PointGroup& points)
{
    return glm::length(compute_box_length(points));
}

float ArcFitter::compute_tolerance(const PointGroup& points)
{
    if (points.size() < 2)
        return 0.0f;
    // A thousandth of the box diagonal, but at least 0.0001: a diagonal of 50 gives 0.05, while
    // one of 0.02 would give 0.00002 and is raised to 0.0001.
    return std::max(0.001f * compute_box_diagonal(points), 0.0001f);
}

} // namespace Fitter
