// Nesting and orientation of one plane's contours: outer boundaries and
// islands counter-clockwise, holes clockwise.

#include "geometry/MathConstants.h"
#include "tests/toolpath/slicing/SlicingFixtures.h"
#include "toolpath/slicing/RayCasting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using namespace slicingtest;

namespace {

struct NestingCase
{
    std::string name;
    std::vector<std::vector<glm::vec3>> rings;
    std::vector<bool> external; // and so counter-clockwise
};

} // namespace

TEST(ContourNesting, OuterBoundariesRunCounterClockwiseAndHolesClockwise)
{
    const NestingCase cases[] = {
        {"clockwise square", {square(0, 0, 4, 4, false)}, {true}},
        {"square in square", {square(0, 0, 10, 10), square(2, 2, 8, 8)}, {true, false}},
        {"hole listed first",
         {square(2, 2, 8, 8, false), square(0, 0, 10, 10, false)},
         {false, true}},
        {"three nested",
         {square(0, 0, 10, 10), square(2, 2, 8, 8), square(4, 4, 6, 6, false)},
         {true, false, true}},
        {"disjoint", {square(0, 0, 1, 1), square(3, 0, 4, 1, false)}, {true, true}},
        {"negative coordinates",
         {square(-10, -10, -2, -2, false), square(-8, -8, -4, -4)},
         {true, false}},
    };
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<struct Contour> contours;
        for (const auto& r : c.rings)
            contours.push_back(contour(r));
        ray_casting(contours);
        for (std::size_t i = 0; i < contours.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(contours[i].external, c.external[i]);
            EXPECT_EQ(contours[i].clockwise, !c.external[i]);
            EXPECT_EQ(signedArea(contours[i].points) < 0.0, !c.external[i]);
            // Same ring, possibly reversed, never changed otherwise.
            std::vector<glm::vec3> reversed(c.rings[i].rbegin(), c.rings[i].rend());
            EXPECT_TRUE(sameRing(contours[i].points, c.rings[i]) ||
                        sameRing(contours[i].points, reversed));
        }
    }
}

TEST(ContourNesting, TheRayStartsJustLeftOfTheBoxAtItsLowestY)
{
    bounding_box box = create_bounding_box();
    for (const glm::vec3& p : square(-10, -6, -2, -2))
        update_bounding_box(p, &box);
    const LineSegment ray = create_ray(glm::vec3(-5, -4, 0), box, 3);
    EXPECT_FLOAT_EQ(ray.p0.x, -10.08f);
    EXPECT_FLOAT_EQ(ray.p0.y, -6.0f);
    EXPECT_EQ(ray.p1, glm::vec3(-5, -4, 0));
    EXPECT_EQ(ray.contourIndex, 3);
    EXPECT_FALSE(ray.vertical);

    // A first point of smallest x that is never seen again still sets the
    // minimum, so the ray starts outside every contour.
    bounding_box chain = create_bounding_box();
    for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(5, 5, 0), glm::vec3(3, 3, 0)})
        update_bounding_box(p, &chain);
    EXPECT_EQ(chain.xMin, 0.0);
    EXPECT_EQ(chain.yMin, 0.0);
    EXPECT_EQ(chain.xMax, 5.0);
}

TEST(ContourNesting, SegmentsIntersectInclusivelyAndNeverWhenParallel)
{
    auto seg = [](glm::vec3 a, glm::vec3 b) {
        std::vector<LineSegment> one;
        bounding_box box = create_bounding_box();
        add_point(a, b, one, &box, true, 0);
        return one.front();
    };
    EXPECT_TRUE(ray_intersect(seg({0, 0, 0}, {2, 2, 0}), seg({0, 2, 0}, {2, 0, 0})));
    EXPECT_TRUE(ray_intersect(seg({0, 0, 0}, {2, 2, 0}), seg({1, -1, 0}, {1, 1, 0})));
    EXPECT_TRUE(ray_intersect(seg({0, 0, 0}, {2, 2, 0}), seg({2, 2, 0}, {3, 0, 0})));
    EXPECT_FALSE(ray_intersect(seg({0, 0, 0}, {2, 2, 0}), seg({0, 1, 0}, {2, 3, 0})));
    EXPECT_FALSE(ray_intersect(seg({0, 0, 0}, {1, 1, 0}), seg({2, 2, 0}, {3, 3, 0})));
    EXPECT_FALSE(ray_intersect(seg({0, 0, 0}, {0, 1, 0}), seg({1, 0, 0}, {1, 1, 0})));
    EXPECT_FALSE(ray_intersect(seg({0, 0, 0}, {2, 2, 0}), seg({3, 0, 0}, {3, 5, 0})));
    EXPECT_TRUE(is_inside(seg({0, 0, 0}, {2, 2, 0}), {2, 0, 0}));
    EXPECT_FALSE(is_inside(seg({0, 0, 0}, {2, 2, 0}), {2.5f, 0, 0}));
}

TEST(ContourNesting, AnIslandWhoseRayMeetsAVertexOfItsHoleIsExternal)
{
    // The ray from (-1, 0) to the island's first point (49, 50) runs along
    // y = x + 1 and enters the hole exactly through its corner (29, 30),
    // where two of the hole's edges meet: one crossing, not two.
    const std::vector<glm::vec3> outer = square(0, 0, 100, 100);
    const std::vector<glm::vec3> hole = ring({{29, 30, 0}, {30, 80, 0}, {80, 70, 0}, {70, 20, 0}});
    const std::vector<glm::vec3> island = square(49, 50, 51, 52, false);
    std::vector<struct Contour> contours = {contour(outer), contour(hole), contour(island)};
    ray_casting(contours);
    EXPECT_TRUE(contours[0].external);
    EXPECT_FALSE(contours[1].external);
    EXPECT_TRUE(contours[1].clockwise);
    EXPECT_TRUE(contours[2].external);
    EXPECT_FALSE(contours[2].clockwise);
    EXPECT_GT(signedArea(contours[2].points), 0.0);

    // A ray that only touches a corner (both edges on one side) adds no
    // crossing: the square beside the triangle's lowest corner lies in
    // the outer square only, so it is a hole of that.
    std::vector<struct Contour> touching = {
        contour(square(0, 0, 100, 100)),
        contour(ring({{50, 51, 0}, {60, 70, 0}, {40, 70, 0}})),
        contour(square(60, 61, 61, 62)),
    };
    ray_casting(touching);
    EXPECT_FALSE(touching[1].external);
    EXPECT_FALSE(touching[2].external) << "the ray along y = x + 1 touches (50, 51) only";
    EXPECT_TRUE(touching[2].clockwise);
}

TEST(ContourNesting, DegenerateContours)
{
    // A single edge: forward and closing segment over the same points.
    std::vector<struct Contour> two = {contour({{0, 0, 0}, {1, 1, 0}})};
    ray_casting(two);
    EXPECT_FALSE(two[0].clockwise);
    EXPECT_TRUE(two[0].external);
    EXPECT_EQ(two[0].points.front(), glm::vec3(0, 0, 0));

    std::vector<struct Contour> empty = {contour({})};
    EXPECT_THROW(ray_casting(empty), std::out_of_range);
}

TEST(ContourNesting, EveryRoundHoleOfAHoledPlateIsAHole)
{
    // Rays to the holes pass close by vertices of other holes, where a
    // crossing computed from rounded slopes could land on both edges of a
    // vertex or on neither.
    const int count = 30, segments = 32;
    std::vector<struct Contour> contours = {contour(square(0, 0, count * 4.0f, count * 4.0f))};
    for (int row = 0; row < count; ++row)
        for (int col = 0; col < count; ++col) {
            std::vector<glm::vec3> hole;
            for (int k = 0; k < segments; ++k) {
                const double a = 2.0 * Math::kPi * k / segments;
                hole.emplace_back(static_cast<float>(col * 4.0 + 2.0 + std::cos(a)),
                                  static_cast<float>(row * 4.0 + 2.0 + std::sin(a)), 0.0f);
            }
            contours.push_back(contour(ring(hole)));
        }
    ray_casting(contours);
    EXPECT_TRUE(contours[0].external);
    int wrong = 0;
    for (std::size_t i = 1; i < contours.size(); ++i)
        wrong += contours[i].external || !contours[i].clockwise;
    EXPECT_EQ(wrong, 0);
}
