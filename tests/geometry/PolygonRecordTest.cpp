// The 2D polygon in which contours travel between the engine stages.
#include "geometry/Polygon.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

// These tests pin how glm::polygon keeps points, flags, bounds and the closed marker consistent.
// Construction from a list drops the NaN point, makes one zero flag per kept point, fits the box
// and sets closed from the distance between the ends. addPoint then extends points, flags and
// bounds together but leaves closed as it was. Points are doubles and bounds are floats, so the
// tests use coordinates that float holds exactly wherever bounds are compared.
TEST(EngineRecords, PolygonClosedFlag)
{
    struct Case
    {
        std::vector<glm::dvec2> points;
        bool closed;
    };
    // A single point is both first and last, so it counts as closed, while an empty list does not.
    // Otherwise the ends must be less than 0.0001 apart: 0.00005 on both axes passes, 0.0002 on
    // one axis fails.
    const Case cases[] = {
        {{}, false},
        {{{3, 4}}, true},
        {{{0, 0}, {10, 0}, {10, 10}, {0.00005, 0.00005}}, true},
        {{{0, 0}, {10, 0}, {10, 10}, {0.0002, 0}}, false},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 0.0001}}, false}, // strict comparison
    };
    for (const Case& c : cases) {
        const glm::polygon polygon(c.points);
        EXPECT_EQ(polygon.closed, c.closed) << c.points.size();
        EXPECT_EQ(polygon.points.size(), c.points.size());
        EXPECT_EQ(polygon.flags, std::vector<uint8_t>(c.points.size(), 0));
    }
}

TEST(EngineRecords, PolygonBoundsAndDroppedPoints)
{
    const glm::polygon empty(std::vector<glm::dvec2>{});
    EXPECT_TRUE(empty.points.empty());
    EXPECT_TRUE(empty.bounds.isEmpty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const glm::polygon polygon({{2, 3}, {nan, nan}, {5, 7}, {4, 1}});
    ASSERT_EQ(polygon.points.size(), 3u); // the NaN point is dropped
    EXPECT_EQ(polygon.flags.size(), 3u);
    EXPECT_EQ(polygon.bounds.min.x, 2.0f); // not the 1 of the empty box
    EXPECT_EQ(polygon.bounds.min.y, 1.0f);
    EXPECT_EQ(polygon.bounds.max.x, 5.0f);
    EXPECT_EQ(polygon.bounds.max.y, 7.0f);
    // The points are planar, so the box is flat at z = 0.
    EXPECT_EQ(polygon.bounds.min.z, 0.0f);
    EXPECT_EQ(polygon.bounds.max.z, 0.0f);

    glm::polygon copy = polygon;
    // Writing to the copy must not reach the original, so the two may not share flag storage.
    copy.flags[0] = 1;
    EXPECT_EQ(polygon.flags[0], 0);
    EXPECT_EQ(copy.bounds.max.y, polygon.bounds.max.y);
}

TEST(EngineRecords, PolygonAddPointKeepsFlagsAndBoundsInStep)
{
    glm::polygon line;
    line.addPoint(2.0, 3.0);
    line.addPoint(-1.0, 7.5);
    line.addPoint(2.0, 3.0); // back at the start: still not closed
    ASSERT_EQ(line.points.size(), 3u);
    EXPECT_EQ(line.points[1], glm::dvec2(-1.0, 7.5));
    // Parentheses matter here: braces would make a vector holding the two values 3 and 0.
    EXPECT_EQ(line.flags, std::vector<uint8_t>(3, 0));
    EXPECT_FALSE(line.closed);
    EXPECT_EQ(line.bounds.min.x, -1.0f);
    EXPECT_EQ(line.bounds.min.y, 3.0f);
    EXPECT_EQ(line.bounds.max.x, 2.0f);
    EXPECT_EQ(line.bounds.max.y, 7.5f);

    // The ends coincide at construction, which sets closed. After (9, 9) is added they no longer
    // meet, but the marker is not worked out again.
    glm::polygon ring({{0, 0}, {4, 0}, {0, 0}});
    ring.addPoint(9.0, 9.0);
    EXPECT_TRUE(ring.closed); // the flag of the points it was made from stays
    EXPECT_EQ(ring.bounds.max.x, 9.0f);
}
