// The segment Voronoi medial axis: input cleaning, the edge rules, arcs,
// clipping to the material, radii and the option and range errors.
#include "toolpath/special/vcarve/medial/SegmentVoronoi.h"
#include "geometry/MathConstants.h"
#include "tests/toolpath/special/vcarve/VCarveShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace vcarve_test;
using segment_voronoi::buildSegmentVoronoiMedialAxis;
using segment_voronoi::identifyContourArcEdges;
using segment_voronoi::Options;

namespace {

// Whether some medial point lies within `within` of (x, y).
bool pointNear(const std::vector<segment_voronoi::MedialPolyline>& axis, double x, double y,
               double within)
{
    // Only the stored points are tested, not the segments between them, so a line that passes
    // close by without a sample there does not count.
    for (const auto& p : allPoints(axis))
        if (std::hypot(p.x - x, p.y - y) <= within)
            return true;
    return false;
}

// A convex outline whose bottom edge bends upwards by `degrees` at (20, 0).
PathD bentBottom(double degrees)
{
    // The last stretch is 20 long in x, so 10 degrees lifts its end by about 3.53 and 3 degrees by
    // about 1.05. The outline stays convex at (20, 0), which is why a branch of the axis can run
    // right into that joint.
    const double rise = 20 * std::tan(degrees * Math::kPi / 180);
    return {{0, 0}, {20, 0}, {40, rise}, {40, 30}, {0, 30}};
}

} // namespace

TEST(SegmentVoronoi, DegenerateInputGivesNothing)
{
    const Options o;
    // Each entry fails to enclose an area in its own way: no contour, an empty one, two points,
    // one point repeated four times, and the two noted below. All must give an empty result
    // without an exception.
    const std::vector<PathsD> cases = {
        {},
        {PathD{}},
        {{{0, 0}, {1, 1}}},
        {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {{{0, 0}, {5, 0}, {10, 0}}},      // zero area
        {{{0, 0}, {1e-8, 0}, {0, 1e-8}}}, // points within the tolerance
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(buildSegmentVoronoiMedialAxis(cases[i], o).empty()) << i;
}

TEST(SegmentVoronoi, RepeatedClosingPointChangesNothing)
{
    PathD closed = rect(0, 0, 10, 6);
    closed.push_back(closed.front());
    const auto a = allPoints(buildSegmentVoronoiMedialAxis({rect(0, 0, 10, 6)}, Options{}));
    const auto b = allPoints(buildSegmentVoronoiMedialAxis({closed}, Options{}));
    // This has to stop the test on a mismatch, since the loop indexes both lists by the size of
    // the first. Comparing by index also demands the same order of points, not just the same set.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_DOUBLE_EQ(a[i].x, b[i].x);
        EXPECT_DOUBLE_EQ(a[i].y, b[i].y);
        EXPECT_DOUBLE_EQ(a[i].radius, b[i].radius);
    }
}

TEST(SegmentVoronoi, SquareGivesItsFourHalfDiagonals)
{
    // Direction does not matter for a single outline here: the clockwise square must give the same
    // axis as the counter-clockwise one.
    for (const PathD& square : {rect(0, 0, 10, 10), reversed(rect(0, 0, 10, 10))}) {
        const auto axis = buildSegmentVoronoiMedialAxis({square}, Options{});
        ASSERT_FALSE(axis.empty());
        for (const auto& line : axis) {
            ASSERT_GE(line.size(), 2u);
            for (const auto& p : line) {
                EXPECT_NEAR(std::abs(p.x - 5), std::abs(p.y - 5), 1e-6);
                EXPECT_NEAR(p.radius, std::min({p.x, p.y, 10 - p.x, 10 - p.y}), 1e-6);
                EXPECT_TRUE(inMaterial(p.x, p.y, {square}));
            }
        }
        // The loop above checks that points are on the diagonals, not that the diagonals are
        // complete. All four corners and the centre must therefore be present as sampled points.
        for (const auto& corner : rect(0, 0, 10, 10))
            EXPECT_TRUE(pointNear(axis, corner.x, corner.y, 1e-6));
        EXPECT_TRUE(pointNear(axis, 5, 5, 1e-6));
        double widest = 0;
        for (const auto& p : allPoints(axis))
            widest = std::max(widest, p.radius);
        EXPECT_NEAR(widest, 5, 1e-6);
    }
}

TEST(SegmentVoronoi, NothingInsideAHole)
{
    const PathsD shape = {rect(0, 0, 30, 30), reversed(rect(10, 10, 20, 20))};
    const auto axis = buildSegmentVoronoiMedialAxis(shape, Options{});
    ASSERT_FALSE(axis.empty());
    for (const auto& p : allPoints(axis)) {
        EXPECT_FALSE(p.x > 10 + 1e-6 && p.x < 20 - 1e-6 && p.y > 10 + 1e-6 && p.y < 20 - 1e-6)
            << p.x << "," << p.y;
        // The distance is taken over outline and hole together, so a point between them must carry
        // its clearance to whichever wall is closer.
        EXPECT_NEAR(p.radius, nearestEdgeDistance(p.x, p.y, shape), 1e-3);
    }
}

TEST(SegmentVoronoi, NearlyStraightJointsHaveNoSpoke)
{
    struct Case
    {
        double degrees;
        bool spoke;
    };
    // The default angle limit must fall between these two joints: 3 degrees counts as straight, 10
    // as a real corner. The probe is a disc of radius 0.3 round (20, 0.3), which reaches down to
    // the joint itself, while the main axis runs far above it.
    for (const Case c : {Case{3, false}, Case{10, true}}) {
        const auto axis = buildSegmentVoronoiMedialAxis({bentBottom(c.degrees)}, Options{});
        EXPECT_EQ(pointNear(axis, 20, 0.3, 0.3), c.spoke) << c.degrees;
    }
    // With the rule switched off, even the 3 degree joint has its spoke.
    Options off;
    off.collinear_angle_degrees = 0;
    EXPECT_TRUE(pointNear(buildSegmentVoronoiMedialAxis({bentBottom(3)}, off), 20, 0.3, 0.3));
}

TEST(SegmentVoronoi, TessellatedCircleLosesItsSpokes)
{
    const PathD gon = regular(36, 50);
    // There is one id per edge, the closing edge included. The 36 turns of 10 degrees each are
    // gentle enough for the whole outline to become a single arc, so every edge has id 0.
    const std::vector<int> ids = identifyContourArcEdges(gon, Options{});
    ASSERT_EQ(ids.size(), 36u);
    for (int id : ids)
        EXPECT_EQ(id, 0);

    const auto fitted = buildSegmentVoronoiMedialAxis({gon}, Options{});
    // A spoke would bring points down to distance 0 at a corner. Keeping all of them more than 1
    // from the edges shows that no spoke is left.
    for (const auto& p : allPoints(fitted))
        EXPECT_GT(nearestEdgeDistance(p.x, p.y, {gon}), 1.0) << p.x << "," << p.y;

    // The same polygon with arc fitting off is the counter-check: its joints are real corners
    // again, so every one of them gets a spoke.
    Options plain;
    plain.fit_arcs = false;
    const auto spokes = buildSegmentVoronoiMedialAxis({gon}, plain);
    for (const auto& corner : gon)
        EXPECT_TRUE(pointNear(spokes, corner.x, corner.y, 1e-3)) << corner.x << "," << corner.y;
    double widest = 0, narrowest = 1e9;
    for (const auto& p : allPoints(spokes)) {
        widest = std::max(widest, p.radius);
        narrowest = std::min(narrowest, p.radius);
    }
    // The widest circle inside the polygon touches the middles of its edges, not its corners, so
    // its radius is 50 x cos(5 degrees), about 49.81, and not 50.
    EXPECT_NEAR(widest, 50 * std::cos(Math::kPi / 36), 0.01);
    EXPECT_NEAR(narrowest, 0, 1e-6);
}

TEST(SegmentVoronoi, CoverageDropsSpokesEndingNearClockwisePolygons)
{
    // The spoke of the 10 degree joint ends at (20, 0).
    struct Case
    {
        const char* name;
        PathD polygon;
        bool spoke;
    };
    // The upper edge of each polygon passes right below the end of the spoke, so its distance is
    // just its depth under y = 0. The limit with default options lies between 0.2 and 0.25, and a
    // counter-clockwise polygon has no effect even when it is near enough.
    const Case cases[] = {
        {"clockwise edge 0.2 away", reversed(rect(19, -1.2, 21, -0.2)), false},
        {"clockwise edge 0.25 away", reversed(rect(19, -1.25, 21, -0.25)), true},
        {"counter-clockwise edge 0.2 away", rect(19, -1.2, 21, -0.2), true},
    };
    for (const Case& c : cases) {
        const PathsD coverage = {c.polygon};
        const auto axis = buildSegmentVoronoiMedialAxis({bentBottom(10)}, Options{}, &coverage);
        EXPECT_EQ(pointNear(axis, 20, 0.3, 0.3), c.spoke) << c.name;
    }
    // This repeats the first case, the one that loses its spoke, with only the switch changed, so
    // the spoke's return is due to coverage_pruning.
    Options noPruning;
    noPruning.coverage_pruning = false;
    const PathsD coverage = {reversed(rect(19, -1.2, 21, -0.2))};
    EXPECT_TRUE(pointNear(buildSegmentVoronoiMedialAxis({bentBottom(10)}, noPruning, &coverage), 20,
                          0.3, 0.3));
}

TEST(SegmentVoronoi, ArcIdsNeedFourPointsAndGentleTurns)
{
    const Options o;
    // The triangle has too few points and the square turns by 90 degrees. The third outline has a
    // single gentle joint of 10 degrees among sharp ones, which is not enough for an arc, so its
    // edges keep -1 as well.
    const std::vector<PathD> cases = {regular(3, 10), rect(0, 0, 10, 10), bentBottom(10)};
    for (const PathD& c : cases)
        for (int id : identifyContourArcEdges(c, o))
            EXPECT_EQ(id, -1);
    // Arc detection ignores fit_arcs.
    Options cleared;
    cleared.fit_arcs = false;
    EXPECT_EQ(identifyContourArcEdges(regular(36, 50), cleared), std::vector<int>(36, 0));
}

TEST(SegmentVoronoi, CoordinatesBeyondThirtyTwoBitsOverflow)
{
    Options huge;
    // 3 x 1e9 is 3e9, above the largest signed 32-bit value of 2147483647.
    huge.integer_scale = 1e9;
    // Comparisons with a NaN are false, so a range check that only asks whether a value is too
    // large would let it through. It must end in the same error as the infinite coordinate.
    const PathD nan = {{0, 0}, {std::nan(""), 0}, {10, 10}, {0, 10}};
    const PathD inf = {{0, 0}, {HUGE_VAL, 0}, {10, 10}, {0, 10}};
    struct Case
    {
        const char* name;
        PathsD contours;
        Options options;
    };
    const Case cases[] = {
        {"scale 1e9", {rect(0, 0, 3, 3)}, huge},
        {"not a number", {nan}, Options{}},
        {"infinite", {inf}, Options{}},
    };
    for (const Case& c : cases) {
        try {
            buildSegmentVoronoiMedialAxis(c.contours, c.options);
            ADD_FAILURE() << c.name;
        } catch (const std::overflow_error& e) {
            EXPECT_STREQ(e.what(), "Segment Voronoi coordinates must fit in signed 32-bit integers")
                << c.name;
        }
    }
}

TEST(SegmentVoronoi, OptionErrors)
{
    struct Case
    {
        const char* name;
        void (*change)(Options&);
        const char* message; // nullptr: accepted
    };
    const char* lineStep = "line_step must be finite and positive";
    const char* arcs = "Invalid arc fitting length, tolerance or turn angle";
    // The bounds differ by option. A collinear angle of exactly 90 is allowed, a turn angle of 90
    // is not, and the latter is checked only while fit_arcs is on. A NaN coverage tolerance passes
    // because it is not negative, whereas a NaN line_step is refused for not being finite.
    const Case cases[] = {
        {"line_step 0", [](Options& o) { o.line_step = 0; }, lineStep},
        {"line_step -1", [](Options& o) { o.line_step = -1; }, lineStep},
        {"line_step inf", [](Options& o) { o.line_step = HUGE_VAL; }, lineStep},
        {"line_step nan", [](Options& o) { o.line_step = std::nan(""); }, lineStep},
        {"integer_scale 0", [](Options& o) { o.integer_scale = 0; },
         "integer_scale must be finite and positive"},
        {"coverage tolerance -1", [](Options& o) { o.coverage_radius_tolerance = -1; },
         "coverage_radius_tolerance must not be negative"},
        {"coverage tolerance nan", [](Options& o) { o.coverage_radius_tolerance = std::nan(""); },
         nullptr},
        {"collinear 90", [](Options& o) { o.collinear_angle_degrees = 90; }, nullptr},
        {"collinear 90.5", [](Options& o) { o.collinear_angle_degrees = 90.5; },
         "collinear_angle_degrees must be finite and in [0, 90]"},
        {"turn 90", [](Options& o) { o.arc_turn_angle_degrees = 90; }, arcs},
        {"turn 90 without arcs",
         [](Options& o) {
             o.arc_turn_angle_degrees = 90;
             o.fit_arcs = false;
         },
         nullptr},
        {"arc length 0", [](Options& o) { o.arc_fitting_length = 0; }, arcs},
        {"arc tolerance -1", [](Options& o) { o.arc_fitting_tolerance = -1; }, arcs},
        // Only the first failing check is reported.
        {"line_step and scale",
         [](Options& o) {
             o.line_step = 0;
             o.integer_scale = 0;
         },
         lineStep},
    };
    for (const Case& c : cases) {
        Options o;
        c.change(o);
        if (c.message == nullptr) {
            // Accepted options run on a real square, so that they go through the whole build and
            // not just the checks.
            EXPECT_NO_THROW(buildSegmentVoronoiMedialAxis({rect(0, 0, 10, 10)}, o)) << c.name;
            continue;
        }
        try {
            // Refused options run on no contours at all: the throw must come before the early
            // return for empty input.
            buildSegmentVoronoiMedialAxis({}, o);
            ADD_FAILURE() << c.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

TEST(SegmentVoronoi, RadiusToVBitDepth)
{
    using segment_voronoi::radiusToVBitDepth;
    // At 90 degrees the half angle has a tangent of 1, so depth equals radius and 1 gives 1. The
    // next two lines test the clamps: a third argument of 2 exceeds the radius and gives 0 instead
    // of a negative depth, and radius 10 stops at the limit of 5.
    EXPECT_NEAR(radiusToVBitDepth(1, Math::kPi / 2, 0, 5), 1, 1e-12);
    EXPECT_NEAR(radiusToVBitDepth(1, Math::kPi / 2, 2, 5), 0, 1e-12);
    EXPECT_NEAR(radiusToVBitDepth(10, Math::kPi / 2, 0, 5), 5, 1e-12);
    // Both ends of the range are excluded, as the tangent of the half angle is 0 at 0 and
    // unbounded at pi.
    for (double angle : {0.0, M_PI, -1.0, std::nan("")}) {
        try {
            radiusToVBitDepth(1, angle, 0, 5);
            ADD_FAILURE() << angle;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "V-bit included angle must be in (0, pi)");
        }
    }
}

TEST(SegmentVoronoi, HoleTouchingItsOutlineStaysInTheMaterial)
{
    // After the integer snap the hole's tip lies on the outline's bottom
    // edge, inside it: the edges are split there before the diagram is built.
    const PathsD shape = {rect(0, 0, 20, 10), {{10, 0.0001}, {8, 5}, {12, 5}}};
    const auto axis = buildSegmentVoronoiMedialAxis(shape, Options{});
    ASSERT_FALSE(axis.empty());
    for (const auto& p : allPoints(axis)) {
        // Points are compared with the shape as given, not as snapped, so the tolerances must
        // leave room for the tip's shift of 0.0001.
        EXPECT_TRUE(inMaterial(p.x, p.y, shape, 1e-3)) << p.x << "," << p.y;
        EXPECT_NEAR(p.radius, nearestEdgeDistance(p.x, p.y, shape), 2e-3) << p.x << "," << p.y;
    }
    // A hole crossing the outline is split the same way.
    const PathsD crossing = {rect(0, 0, 20, 10), reversed(rect(5, -2, 8, 4))};
    // inMaterial goes by parity, so the part of the hole below y = 0, which lies in one contour
    // only, counts as inside. What this rules out is the overlap, x from 5 to 8 and y from 0 to 4,
    // and everything outside both contours.
    for (const auto& p : allPoints(buildSegmentVoronoiMedialAxis(crossing, Options{})))
        EXPECT_TRUE(inMaterial(p.x, p.y, crossing, 1e-3)) << p.x << "," << p.y;
}
