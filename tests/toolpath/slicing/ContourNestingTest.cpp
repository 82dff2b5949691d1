// Nesting and orientation of one plane's contours: outer boundaries and
// islands counter-clockwise, holes clockwise.

#include "geometry/MathConstants.h"
#include "tests/toolpath/slicing/SlicingFixtures.h"
#include "toolpath/slicing/RayCasting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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

// The nesting of seeded planes (a plate of any proportions with holes,
// islands in some holes, rings through others' vertices and rings far off
// to the side) is that of the parity over every other contour's edges
// (`contains`), contour for contour.
TEST(ContourNesting, SameAsTheParityOverEveryEdge)
{
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const float width = 1.0f + 400.0f * unit(random);
        const float height = width * (seed % 5 == 0 ? 60.0f : 0.05f + 3.0f * unit(random));
        const float x0 = -500.0f + 1000.0f * unit(random), y0 = -500.0f + 1000.0f * unit(random);
        std::vector<std::vector<glm::vec3>> rings = {
            square(x0, y0, x0 + width, y0 + height, unit(random) < 0.5f)};
        const int holes = std::uniform_int_distribution<int>(0, 120)(random);
        for (int h = 0; h < holes; ++h) {
            const float r = 0.02f * std::min(width, height) * (0.2f + unit(random));
            const float cx = x0 + r + (width - 2 * r) * unit(random);
            const float cy = y0 + r + (height - 2 * r) * unit(random);
            const int sides = std::uniform_int_distribution<int>(3, 40)(random);
            for (const float scale : {1.0f, 0.5f}) {
                std::vector<glm::vec3> points;
                for (int k = 0; k < sides; ++k) {
                    const double a = 2.0 * Math::kPi * k / sides;
                    points.emplace_back(cx + scale * r * static_cast<float>(std::cos(a)),
                                        cy + scale * r * static_cast<float>(std::sin(a)), 0.0f);
                }
                if (unit(random) < 0.5f)
                    std::reverse(points.begin(), points.end());
                rings.push_back(ring(points));
                if (unit(random) < 0.6f)
                    break; // most holes hold no island
            }
        }
        if (seed % 7 == 0) // a ring far beside the plate
            rings.push_back(square(x0 + 3 * width, y0, x0 + 3.5f * width, y0 + 0.5f * height));
        std::vector<struct Contour> contours;
        for (const auto& r : rings)
            contours.push_back(contour(r));

        bounding_box box = create_bounding_box();
        std::vector<LineSegment> segments;
        for (std::size_t k = 0; k < contours.size(); ++k) {
            const auto& p = contours[k].points;
            for (std::size_t i = 1; i < p.size(); ++i)
                add_point(p[i - 1], p[i], segments, &box, i == 1, static_cast<int>(k));
            add_point(p.back(), p.front(), segments, &box, false, static_cast<int>(k));
        }
        std::vector<bool> inside;
        for (std::size_t k = 0; k < contours.size(); ++k)
            inside.push_back(
                contains(contours[k].points.at(0), box, segments, static_cast<int>(k)));

        ray_casting(contours);
        for (std::size_t k = 0; k < contours.size(); ++k)
            ASSERT_EQ(contours[k].external, !inside[k]) << "seed " << seed << " contour " << k;
    }
}
