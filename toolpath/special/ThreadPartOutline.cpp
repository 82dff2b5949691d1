/*
 * Detects that a picked wall is the part's own outside by comparing the two bounding rectangles in
 * x and y, and words the refusal for that case.
 */
#include "toolpath/special/ThreadPartOutline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace SpecialPaths {

namespace {

struct Extent
{
    double loX = 0.0, loY = 0.0, hiX = 0.0, hiY = 0.0;
};

// The points must not be empty, since the first one seeds all four bounds; enclosesItsPart checks
// this before calling.
Extent extentOf(const std::vector<glm::vec3>& points)
{
    Extent e{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const glm::vec3& p : points) {
        e.loX = std::min(e.loX, double(p.x));
        e.loY = std::min(e.loY, double(p.y));
        e.hiX = std::max(e.hiX, double(p.x));
        e.hiY = std::max(e.hiY, double(p.y));
    }
    return e;
}

} // namespace

bool enclosesItsPart(const std::vector<glm::vec3>& wall, const std::vector<glm::vec3>& part)
{
    if (wall.empty() || part.empty())
        return false;
    const Extent w = extentOf(wall);
    const Extent p = extentOf(part);
    // The tolerance grows with the longer side of the part: 50 mm across allows 0.005, while
    // anything under 10 mm gets the floor of 0.001.
    const double size = std::max(p.hiX - p.loX, p.hiY - p.loY);
    const double tolerance = std::max(1e-4 * size, 1e-3);
    // All four sides must reach the part's bounds, so a hole's wall touching only one edge does
    // not count as the outside.
    return w.loX <= p.loX + tolerance && w.loY <= p.loY + tolerance && w.hiX >= p.hiX - tolerance &&
           w.hiY >= p.hiY - tolerance;
}

std::string partOutlineRefusal(double x, double y, double across, bool wholePart)
{
    const std::string what =
        wholePart ? fmt::format("The whole part is picked: its outline at ({:.2f}, {:.2f}), "
                                "{:.2f} mm across,",
                                x, y, across)
                  : fmt::format("The picked outline at ({:.2f}, {:.2f}), {:.2f} mm across,", x, y,
                                across);
    return what + " is the part's outside, not a hole: a thread is cut only in a hole. Leave "
                  "the part's outline out and pick each hole's wall, floor or rim.";
}

} // namespace SpecialPaths
