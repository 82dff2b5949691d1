// The 2D polygon record and the link-segment test over polygon lists.
#include "ClipperHelper.h"
#include "Polygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

glm::polygon polygonOf(std::vector<glm::dvec2> points)
{
    return glm::polygon(points);
}

} // namespace

TEST(EngineRecordsPolygon, Construction)
{
    const glm::polygon empty = polygonOf({});
    EXPECT_TRUE(empty.points.empty());
    EXPECT_FALSE(empty.closed);
    EXPECT_TRUE(empty.bounds.isEmpty());

    EXPECT_TRUE(polygonOf({{3, 4}}).closed);

    const glm::polygon closed = polygonOf({{0, 0}, {10, 0}, {10, 10}, {0.00005, 0.00005}});
    EXPECT_TRUE(closed.closed);
    EXPECT_EQ(closed.flags, std::vector<uint8_t>(4, 0));
    EXPECT_FALSE(polygonOf({{0, 0}, {10, 0}, {10, 10}, {0.0002, 0}}).closed);

    // Bounds start at the points, not at the empty box's corners.
    const glm::polygon far = polygonOf({{2, 3}, {5, 7}});
    EXPECT_FLOAT_EQ(far.bounds.min.x, 2.0f);
    EXPECT_FLOAT_EQ(far.bounds.min.y, 3.0f);
    EXPECT_FLOAT_EQ(far.bounds.max.x, 5.0f);
    EXPECT_FLOAT_EQ(far.bounds.min.z, 0.0f);

    // A point that is NaN in both coordinates is dropped.
    const double nan = std::nan("");
    const glm::polygon cleaned = polygonOf({{0, 0}, {nan, nan}, {1, nan}, {2, 2}});
    EXPECT_EQ(cleaned.points.size(), 3u);
    EXPECT_EQ(cleaned.flags.size(), 3u);
}

TEST(OpenMap, SegmentAgainstPolygonList)
{
    const Utility::ClipperHelper helper;
    // Open flag or not, every polygon counts as a closed ring.
    const std::vector<glm::polygon> polygons{polygonOf({{0, 0}, {4, 0}, {4, 4}, {0, 4}}),
                                             polygonOf({{10, 0}, {12, 0}, {12, 2}})};
    struct Case {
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
