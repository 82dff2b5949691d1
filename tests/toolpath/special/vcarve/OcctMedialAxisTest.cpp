// The OpenCASCADE medial axis: face building, the arc wires, clipping and
// its errors.
#include "tests/toolpath/special/vcarve/VCarveShapes.h"
#include "toolpath/special/vcarve/occt/OcctSegmentVoronoi.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vcarve_test;
using segment_voronoi::Options;

// A contour counts as an outer outline only when it runs counter-clockwise. An empty set and a
// lone clockwise square both lack one, so each must come back empty rather than throw.
TEST(OcctMedialAxis, NoCounterClockwiseContourGivesNothing)
{
    EXPECT_TRUE(OcctSegmentVoronoi::buildMedialAxis({}, Options{}).empty());
    EXPECT_TRUE(
        OcctSegmentVoronoi::buildMedialAxis({reversed(rect(0, 0, 10, 10))}, Options{}).empty());
}

TEST(OcctMedialAxis, SquareGivesItsFourHalfDiagonals)
{
    const auto axis = OcctSegmentVoronoi::buildMedialAxis({rect(0, 0, 10, 10)}, Options{});
    ASSERT_FALSE(axis.empty());
    double widest = 0, narrowest = 1e9;
    for (const auto& p : allPoints(axis)) {
        // On a diagonal of this square both coordinates are equally far from 5, and the radius is
        // the distance to the closest side: (2, 2) has 3 and 3, and radius 2.
        EXPECT_NEAR(std::abs(p.x - 5), std::abs(p.y - 5), 1e-6);
        EXPECT_NEAR(p.radius, std::min({p.x, p.y, 10 - p.x, 10 - p.y}), 1e-6);
        widest = std::max(widest, p.radius);
        narrowest = std::min(narrowest, p.radius);
    }
    // The checks in the loop would also hold for a mere fragment of a diagonal. These two ask for
    // the whole run, from radius 0 at a corner to 5 at the centre.
    EXPECT_NEAR(widest, 5, 1e-6);
    EXPECT_NEAR(narrowest, 0, 1e-6);
}

TEST(OcctMedialAxis, CircleBecomesTwoArcs)
{
    const auto plan = occt_medial::planContourWire(regular(72, 50), Options{});
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_TRUE(plan[0].arc);
    EXPECT_TRUE(plan[1].arc);
    // The 72 vertices are 5 degrees apart, so indices 0, 18 and 36 lie at 0, 90 and 180 degrees.
    // The second arc must close on index 0, as an index of 72 would be past the end.
    EXPECT_EQ(std::vector<size_t>({plan[0].from, plan[0].mid, plan[0].to}),
              std::vector<size_t>({0, 18, 36}));
    EXPECT_EQ(std::vector<size_t>({plan[1].from, plan[1].mid, plan[1].to}),
              std::vector<size_t>({36, 54, 0}));
    // A square stays four straight edges.
    const auto square = occt_medial::planContourWire(rect(0, 0, 10, 10), Options{});
    ASSERT_EQ(square.size(), 4u);
    for (const auto& piece : square)
        EXPECT_FALSE(piece.arc);
    // And the axis of the circle keeps to its inside.
    const PathsD circle = {regular(72, 50)};
    for (const auto& p : allPoints(OcctSegmentVoronoi::buildMedialAxis(circle, Options{})))
        EXPECT_LE(std::hypot(p.x, p.y), 50 + 1e-6);
}

TEST(OcctMedialAxis, HolesAndTheLaterOuterContour)
{
    const PathsD holed = {rect(0, 0, 30, 30), reversed(rect(10, 10, 20, 20))};
    const auto axis = OcctSegmentVoronoi::buildMedialAxis(holed, Options{});
    ASSERT_FALSE(axis.empty());
    for (const auto& p : allPoints(axis))
        EXPECT_FALSE(p.x > 10 + 1e-6 && p.x < 20 - 1e-6 && p.y > 10 + 1e-6 && p.y < 20 - 1e-6)
            << p.x << "," << p.y;

    // With two outer outlines the axis comes from the second alone: the first spans x from 0 to
    // 10, so any point of it would fail the check for 20.
    const PathsD two = {rect(0, 0, 10, 10), rect(20, 0, 30, 10)};
    const auto later = OcctSegmentVoronoi::buildMedialAxis(two, Options{});
    ASSERT_FALSE(later.empty());
    for (const auto& p : allPoints(later))
        EXPECT_GE(p.x, 20 - 1e-6);
}

TEST(OcctMedialAxis, Errors)
{
    const char* options = "OCCT medial axis: invalid sampling or arc fitting options";
    struct Case
    {
        const char* name;
        void (*change)(Options&);
        PathsD contours;
        const char* message;
        bool invalidArgument;
    };
    // The option cases pass no contours and still expect a throw, so the options have to be
    // checked before the early return for empty input. Turning off fit_arcs does not excuse a bad
    // turn angle here, whereas buildSegmentVoronoiMedialAxis accepts that pair.
    const Case cases[] = {
        {"curve_step 0", [](Options& o) { o.curve_step = 0; }, {}, options, true},
        {"turn 90 without arcs",
         [](Options& o) {
             o.arc_turn_angle_degrees = 90;
             o.fit_arcs = false;
         },
         {},
         options,
         true},
        {"curve_step 0 without arcs",
         [](Options& o) {
             o.curve_step = 0;
             o.fit_arcs = false;
         },
         {},
         options,
         true},
        {"one-point hole",
         [](Options&) {},
         {rect(0, 0, 10, 10), {{5, 5}}},
         "OCCT medial axis: disconnected contour wire",
         false},
    };
    for (const Case& c : cases) {
        Options o;
        c.change(o);
        try {
            OcctSegmentVoronoi::buildMedialAxis(c.contours, o);
            ADD_FAILURE() << c.name;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
            // The handler takes any std::exception, so the type is checked separately.
            // invalid_argument is a logic_error and never a runtime_error, hence exactly one of
            // the two casts may succeed.
            EXPECT_EQ(dynamic_cast<const std::invalid_argument*>(&e) != nullptr, c.invalidArgument)
                << c.name;
            EXPECT_EQ(dynamic_cast<const std::runtime_error*>(&e) != nullptr, !c.invalidArgument)
                << c.name;
        }
    }
}
