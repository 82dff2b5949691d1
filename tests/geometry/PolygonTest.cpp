// The link-segment test over polygon lists, and how a polygon is built
// from its points.
#include "geometry/Polygon.h"
#include "geometry/ClipperHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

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

namespace {

// Points about the origin, some with a NaN coordinate or two, the last one
// at times within 1e-4 of the first.
std::vector<glm::dvec2> seededPoints(std::mt19937& random)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::uniform_int_distribution<int> count(0, 40);
    std::uniform_int_distribution<int> kind(0, 19);
    std::vector<glm::dvec2> points(static_cast<size_t>(count(random)));
    for (glm::dvec2& p : points) {
        p = {coordinate(random), coordinate(random)};
        switch (kind(random)) {
        case 0:
            p = {nan, nan};
            break;
        case 1:
            p.x = nan;
            break;
        case 2:
            p.y = nan;
            break;
        case 3:
            p = {-0.0, 0.0};
            break;
        default:
            break;
        }
    }
    if (points.size() > 1 && kind(random) < 8)
        points.back() = points.front() + glm::dvec2(0.00005, -0.00005);
    return points;
}

bool sameBits(const glm::vec3& a, const glm::vec3& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// A polygon built by taking over its points' memory is the one built from
// a copy of them, and its bounds are those of extending an empty box by
// each kept point in turn (a NaN coordinate included).
TEST(PolygonConstruction, TakingThePointsOverMatchesCopyingThem)
{
    std::mt19937 random(20240611);
    for (int family = 0; family < 400; ++family) {
        const std::vector<glm::dvec2> points = seededPoints(random);
        const glm::polygon copied(points);
        std::vector<glm::dvec2> moved = points;
        const glm::polygon taken(std::move(moved));

        glm::AABB extended;
        std::vector<glm::dvec2> kept;
        for (const glm::dvec2& p : points)
            if (!(std::isnan(p.x) && std::isnan(p.y))) {
                kept.push_back(p);
                extended.extend(glm::vec3(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f));
            }
        for (const glm::polygon* built : {&copied, &taken}) {
            ASSERT_EQ(built->points.size(), kept.size()) << "family " << family;
            EXPECT_EQ(
                std::memcmp(built->points.data(), kept.data(), kept.size() * sizeof(glm::dvec2)), 0)
                << "family " << family;
            EXPECT_EQ(built->flags, std::vector<uint8_t>(kept.size(), 0)) << "family " << family;
            EXPECT_TRUE(sameBits(built->bounds.min, extended.min)) << "family " << family;
            EXPECT_TRUE(sameBits(built->bounds.max, extended.max)) << "family " << family;
        }
        EXPECT_EQ(taken.closed, copied.closed) << "family " << family;
        if (!points.empty() && !std::isnan(points.front().x) && !std::isnan(points.back().x) &&
            !std::isnan(points.front().y) && !std::isnan(points.back().y)) {
            EXPECT_EQ(copied.closed, std::abs(points.front().x - points.back().x) < 0.0001f &&
                                         std::abs(points.front().y - points.back().y) < 0.0001f)
                << "family " << family;
        }
    }
}
