// The arc fitter: grouping of segment geometries, the tests that start and
// grow an arc, whole rings, merging of arcs and thinning of straight runs.
#include "toolpath/gcode/ArcFitter.h"
#include "geometry/MathConstants.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Fitter::ArcFitter;
using Fitter::EMovePathType;
using Fitter::PathFittingData;
using Fitter::Pieces;
using Fitter::PointGroup;

// Feeds small made-up polylines to the arc fitter and checks the type, index range, centre and
// ends of the pieces that come out. Helpers build points on a circle, turn a polyline into the
// paired points and colours that the grouping calls take, and make finished arcs by hand so that
// merging is tested apart from fitting. The pitch argument decides whether an arc may change
// height: the tests pass 100000.0 where only planar arcs are wanted, and 1.0 for the helix.
const glm::vec3 rapidColour(1.0f, 0.0f, 0.0f);
const glm::vec3 cutColour(0.0f, 0.0f, 1.0f);

// Point i lies at i * stepDegrees, counterclockwise from (radius, 0). The last point is one step
// short of count * stepDegrees, so 36 points at 10 degrees end at 350 and leave the ring open.
PointGroup circlePoints(float radius, float stepDegrees, int count, float z = 0.0f)
{
    PointGroup points;
    for (int i = 0; i < count; ++i) {
        const double a = static_cast<double>(i * stepDegrees) * Math::kPi / 180.0;
        points.emplace_back(static_cast<float>(radius * std::cos(a)),
                            static_cast<float>(radius * std::sin(a)), z);
    }
    return points;
}

// The segment form of a polyline: each inner point repeated.
void appendSegments(const PointGroup& run, glm::vec3 colour, std::vector<glm::vec3>& points,
                    std::vector<glm::vec3>& colours)
{
    // Writing i + 1 < size, not i < size - 1, keeps an empty run from wrapping the unsigned size.
    // A run of four points gives three segments, so six points and six colours, and both lists
    // stay equally long.
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        points.push_back(run[i]);
        points.push_back(run[i + 1]);
        colours.push_back(colour);
        colours.push_back(colour);
    }
}

TEST(ArcFitter, ThreePointsOnACircleGiveOneArc)
{
    const Pieces pieces = ArcFitter::do_arc_fitting(circlePoints(10.0f, 10.0f, 3), 100000.0);
    ASSERT_EQ(pieces.size(), 1u);
    const PathFittingData& arc = pieces[0];
    EXPECT_EQ(arc.type, EMovePathType::CounterClockwiseArc);
    EXPECT_EQ(arc.start_index, 0u);
    // The end index is inclusive: points 0, 1 and 2 all belong to the arc.
    EXPECT_EQ(arc.end_index, 2u);
    EXPECT_NEAR(arc.radius, 10.0, 1e-4);
    EXPECT_NEAR(glm::length(arc.center), 0.0f, 1e-4f);
    EXPECT_TRUE(arc.points.empty());

    PointGroup clockwise = circlePoints(10.0f, 10.0f, 3);
    std::reverse(clockwise.begin(), clockwise.end());
    EXPECT_EQ(ArcFitter::do_arc_fitting(clockwise, 100000.0).at(0).type,
              EMovePathType::ClockwiseArc);
}

TEST(ArcFitter, PointsThatStartNoArcBecomeOneLine)
{
    struct Case
    {
        const char* name;
        PointGroup points;
        double pitch;
    };
    // Each case is meant to break one condition for starting an arc. In the third the second
    // segment turns by about 31 degrees at equal length; in the fourth it is about 4.23 long
    // against 1 but turns by only 7 degrees.
    const std::vector<Case> cases = {
        {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 100000.0},
        {"radius over 2000", circlePoints(3000.0f, 0.05f, 3), 100000.0},
        {"turn over 30 degrees", {{0, 0, 0}, {1, 0, 0}, {1.857167f, 0.515038f, 0}}, 100000.0},
        {"chord ratio over 4", {{0, 0, 0}, {1, 0, 0}, {5.2f, 0.5f, 0}}, 100000.0},
        {"heights differ, planar only",
         {{10, 0, 0}, {9.848f, 1.736f, -0.1f}, {9.397f, 3.42f, -0.2f}},
         100000.0},
    };
    for (const Case& c : cases) {
        const Pieces pieces = ArcFitter::do_arc_fitting(c.points, c.pitch);
        ASSERT_EQ(pieces.size(), 1u) << c.name;
        EXPECT_EQ(pieces[0].type, EMovePathType::Line) << c.name;
        EXPECT_EQ(pieces[0].points, c.points) << c.name;
    }
}

TEST(ArcFitter, ArcGrowsBetweenStraightRuns)
{
    // A line in, a quarter circle, a line out.
    PointGroup points = {{-5, -10, 0}, {-2, -10, 0}};
    for (const glm::vec3& p : circlePoints(10.0f, 10.0f, 10))
        points.emplace_back(p.y, p.x - 20.0f, 0.0f); // runs from (0, -10) on
    const Pieces pieces = ArcFitter::do_arc_fitting(points, 100000.0);
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].type, EMovePathType::Line);
    EXPECT_EQ(pieces[0].points.front(), points.front());
    // Each piece starts where the one before it ended.
    glm::vec3 end = points.front();
    // A line keeps its ends in its point list and an arc in its own two fields, so the type
    // decides where to look. The comparison is exact: neighbouring pieces must share the very same
    // point, or the path would have a gap.
    for (const PathFittingData& piece : pieces) {
        const glm::vec3 start =
            piece.type == EMovePathType::Line ? piece.points.front() : piece.start_point;
        EXPECT_EQ(start, end);
        end = piece.type == EMovePathType::Line ? piece.points.back() : piece.end_point;
    }
    EXPECT_EQ(end, points.back());
}

TEST(ArcFitter, ClosedRingBecomesOneArcWithEqualEnds)
{
    PointGroup ring = circlePoints(10.0f, 10.0f, 36);
    // Repeating the first point makes 37 points, hence the end index of 36. Equal start and end
    // points then stand for a full turn, not for an arc of no length.
    ring.push_back(ring.front());
    const Pieces pieces = ArcFitter::do_arc_fitting(ring, 100000.0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].type, EMovePathType::CounterClockwiseArc);
    EXPECT_EQ(pieces[0].start_point, pieces[0].end_point);
    EXPECT_EQ(pieces[0].end_index, 36u);
    EXPECT_NEAR(pieces[0].radius, 10.0, 1e-3);
}

TEST(ArcFitter, HelixArcStopsAtHalfThePitch)
{
    PointGroup helix;
    for (int i = 0; i < 10; ++i) {
        // With a step of 10 * i degrees, element 1 of the two points is the one at that angle, so
        // the helix advances 10 degrees per point.
        const glm::vec3 p = circlePoints(10.0f, 10.0f * static_cast<float>(i) + 0.0f, 2)[1];
        helix.emplace_back(i == 0 ? 10.0f : p.x, i == 0 ? 0.0f : p.y,
                           -0.1f * static_cast<float>(i));
    }
    const Pieces pieces = ArcFitter::do_arc_fitting(helix, 1.0);
    ASSERT_FALSE(pieces.empty());
    ASSERT_EQ(pieces[0].type, EMovePathType::CounterClockwiseArc);
    // z falls 0.1 per point: the point at 0.5 below the start ends growth.
    EXPECT_EQ(pieces[0].end_index, 4u);
    // The large pitch doesn't just raise the height limit, for then the whole helix would fit as
    // one arc. It makes the fitter refuse any start whose heights differ.
    EXPECT_TRUE(ArcFitter::do_arc_fitting(helix, 100000.0).at(0).type == EMovePathType::Line);
}

TEST(ArcFitter, GroupsFollowColoursAndSlopes)
{
    std::vector<glm::vec3> points, colours;
    appendSegments({{0, 0, 0}, {1, 0, 0}, {2, 0, -1}, {3, 0, -2}}, cutColour, points, colours);
    appendSegments({{3, 0, -2}, {3, 0, 5}}, rapidColour, points, colours);
    std::vector<PointGroup> groups, colourGroups;
    ArcFitter::trans_points_to_groups(points, colours, groups, colourGroups);
    // Level stretch, sloped stretch sharing (1, 0, 0), then the rapid run.
    const std::vector<PointGroup> expected = {
        {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, -1}, {3, 0, -2}}, {{3, 0, -2}, {3, 0, 5}}};
    EXPECT_EQ(groups, expected);
    ASSERT_EQ(colourGroups.size(), 3u);
    EXPECT_EQ(colourGroups[2].front(), rapidColour);

    // The result keeps one entry per group, so the rapid run still has its place but holds no
    // pieces. The flat form below instead returns that run as a piece with its points unchanged.
    const std::vector<Pieces> fitted = ArcFitter::fit_pathes(points, colours, 100000.0, false);
    ASSERT_EQ(fitted.size(), 3u);
    EXPECT_EQ(fitted[0].size(), 1u);
    EXPECT_TRUE(fitted[2].empty());
    const Pieces flat = ArcFitter::fit_path(points, colours, 100000.0, false);
    ASSERT_EQ(flat.size(), 3u);
    EXPECT_EQ(flat[2].points, expected[2]);
}

TEST(ArcFitter, BadPointCountsGiveNoGroups)
{
    std::vector<PointGroup> groups, colourGroups;
    // The capture must enclose both calls, since each prints its own line. The first has an odd
    // number of points, which can't form segments; the second has two points but one colour.
    testing::internal::CaptureStdout();
    ArcFitter::trans_points_to_groups({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                                      {cutColour, cutColour, cutColour}, groups, colourGroups);
    ArcFitter::trans_points_to_groups({{0, 0, 0}, {1, 0, 0}}, {cutColour}, groups, colourGroups);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(colourGroups.empty());
    EXPECT_EQ(said, "输入数据点的数目错误！\n输入数据点的数目错误！\n");
    EXPECT_TRUE(ArcFitter::fit_pathes({{0, 0, 0}}, {cutColour}, 100000.0, false).empty());
}

PathFittingData arcPiece(EMovePathType type, glm::vec3 start, glm::vec3 end, glm::vec3 centre,
                         double radius, uint64_t first, uint64_t last)
{
    PathFittingData arc;
    arc.type = type;
    arc.start_point = start;
    arc.end_point = end;
    arc.center = centre;
    arc.radius = radius;
    arc.start_index = first;
    arc.end_index = last;
    return arc;
}

TEST(ArcFitter, MergesArcsOfOneCircleWithinOnePercent)
{
    const auto ccw = EMovePathType::CounterClockwiseArc;
    const PathFittingData first = arcPiece(ccw, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, 10.0, 0, 5);
    // The centre is 0.05 off and the radius 0.05 larger, both 0.5 % of 10 and so within the limit.
    // The merged arc must have radius 10 about the origin, not the mean of 10.025.
    const PathFittingData near = arcPiece(ccw, {0, 10, 0}, {-10, 0, 0}, {0.05f, 0, 0}, 10.05, 5, 9);
    const Pieces merged = Fitter::do_arc_simplify({first, near});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].end_point, glm::vec3(-10, 0, 0));
    EXPECT_EQ(merged[0].end_index, 9u);
    EXPECT_NEAR(merged[0].radius, 10.0, 1e-4);
    EXPECT_NEAR(merged[0].center.x, 0.0f, 1e-4f);

    struct Case
    {
        const char* name;
        PathFittingData second;
    };
    // Each second arc differs from a mergeable one in a single respect. A shift of 0.2 and a
    // radius of 10.2 are both 2 % of 10, past the limit.
    const std::vector<Case> kept = {
        {"centre 2 % away", arcPiece(ccw, {0, 10, 0}, {-10, 0, 0}, {0.2f, 0, 0}, 10.0, 5, 9)},
        {"radius 2 % larger", arcPiece(ccw, {0, 10, 0}, {-10, 0, 0}, {0, 0, 0}, 10.2, 5, 9)},
        {"other direction",
         arcPiece(EMovePathType::ClockwiseArc, {0, 10, 0}, {-10, 0, 0}, {0, 0, 0}, 10.0, 5, 9)},
        {"not planar", arcPiece(ccw, {0, 10, 0}, {-10, 0, -1}, {0, 0, 0}, 10.0, 5, 9)},
    };
    for (const Case& c : kept)
        EXPECT_EQ(Fitter::do_arc_simplify({first, c.second}).size(), 2u) << c.name;
    EXPECT_TRUE(Fitter::do_arc_simplify({}).empty());
}

TEST(ArcFitter, ThinsStraightRunsWithinTheTolerance)
{
    // The corner (2, 0) is about 1.03 from the chord between the ends, so it stays and splits the
    // run. On either side the inner points are at most 0.005 from the new chords, below 0.01, and
    // are dropped.
    const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0.005f, 0}, {2, 0, 0},
                                           {3, 1, 0}, {4, 2.004f, 0}, {5, 3, 0}};
    const std::vector<glm::vec3> expected = {{0, 0, 0}, {2, 0, 0}, {5, 3, 0}};
    EXPECT_EQ(Fitter::douglas_peucker_simplify(points, 0.01), expected);
    // A single point comes back as an empty list, so a caller that needs the point must keep it
    // itself.
    EXPECT_TRUE(Fitter::douglas_peucker_simplify({{1, 1, 1}}, 0.01).empty());
}

} // namespace
