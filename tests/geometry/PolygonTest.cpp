// The link-segment test over polygon lists.
#include "geometry/Polygon.h"
#include "geometry/ClipperHelper.h"

#include <gtest/gtest.h>

namespace {

glm::polygon polygonOf(std::vector<glm::dvec2> points)
{
    return glm::polygon(points);
}

} // namespace

TEST(OpenMap, SegmentAgainstPolygonList)
{
    const Utility::ClipperHelper helper;
    // Open flag or not, every polygon counts as a closed ring.
    const std::vector<glm::polygon> polygons{polygonOf({{0, 0}, {4, 0}, {4, 4}, {0, 4}}),
                                             polygonOf({{10, 0}, {12, 0}, {12, 2}})};
    struct Case
    {
        const char* name;
        double x1, y1, x2, y2;
        bool expected;
    };
    const Case cases[] = {
        {"crossing an edge", -1, 2, 1, 2, true},
        {"ending exactly on an edge", -1, 2, 0, 2, true},
        {"touching a vertex", -1, -1, 0, 0, true},
        {"along the inside of an edge, touching no other", 1, 0, 3, 0, false},
        {"inside, touching nothing", 1, 1, 3, 3, false},
        {"crossing only the implied closing edge", 10.5, 1.5, 11.5, 0.5, true},
        {"zero length on an edge", 2, 0, 2, 0, false},
        {"far away", 20, 20, 30, 30, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.isIntersection(polygons, c.x1, c.y1, c.x2, c.y2), c.expected) << c.name;
    EXPECT_FALSE(helper.isIntersection(std::vector<glm::polygon>{}, 0, 0, 1, 1));
}
