// Corner normals, stepped points, segment samples and the small polygon
// helpers beside them.

#include "tests/toolpath/slicing/SlicerSceneFixtures.h"
#include "tests/toolpath/slicing/SlicingFixtures.h"
#include "toolpath/slicing/MeshSlicer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace slicingtest;

namespace {

using Polygon2 = std::vector<glm::dvec2>;

// Both lists start at (0,0) and have (1,1) third, so indices 0 and 2 name the same corners
// whichever way the square runs.
const Polygon2 kSquareCcw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Polygon2 kSquareCw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// About 0.7071, the size of each component of a unit vector along a diagonal. The outward normal
// at the square's (0,0) is (-kHalf, -kHalf).
const double kHalf = std::sqrt(0.5);

// Compares each component with an absolute tolerance. A NaN component makes the comparison false,
// so a normal that could not be normalised fails the check.
bool near2(const glm::dvec2& a, const glm::dvec2& b)
{
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

class SlicerNormals : public SlicerSceneTest
{
};

} // namespace

TEST_F(SlicerNormals, CornerNormalsPointOutOrInWhicheverWayTheCornersRun)
{
    struct Case
    {
        const Polygon2* polygon;
        bool outward;
        // The sign turns the outward direction into the inward one, so one formula serves all four
        // cases.
        double sign; // outward normals of the square's (0,0) and (1,1) corners times sign
    };
    const Case cases[] = {
        {&kSquareCcw, true, 1.0},
        {&kSquareCw, true, 1.0},
        {&kSquareCcw, false, -1.0},
        {&kSquareCw, false, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.polygon == &kSquareCcw ? "ccw" : "cw") << c.outward);
        // The result has to depend on the flag alone, not on the order of the corners: a clockwise
        // list with outward set must give the same directions as the counter-clockwise one.
        const auto normals = MeshSlicer::calculateNormals(*c.polygon, c.outward);
        ASSERT_EQ(normals.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const glm::dvec2& corner = (*c.polygon)[i];
            EXPECT_NEAR(glm::length(normals[i]), 1.0, 1e-12);
            // Out of the square means away from its centre.
            const glm::dvec2 away = glm::normalize(corner - glm::dvec2(0.5, 0.5)) * c.sign;
            // For corner (1,0) the offset from the centre is (0.5, -0.5), which normalises to
            // (0.7071, -0.7071). With sign -1 it becomes (-0.7071, 0.7071), towards the centre.
            EXPECT_TRUE(near2(normals[i], away)) << i;
        }
        EXPECT_TRUE(near2(normals[0], glm::dvec2(-kHalf, -kHalf) * c.sign));
    }
}

TEST_F(SlicerNormals, TooFewCornersAndRepeatedCorners)
{
    // Capturing has to start before the call. GetCapturedStderr ends it and returns the text,
    // which must match to the last newline.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(MeshSlicer::calculateNormals({{0, 0}, {1, 0}}, true).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Polygon must have at least 3 points\n");

    // Points 1 and 2 coincide, so the edge between them has no direction. Both get the fixed
    // normal (0,1) rather than a diagonal one, the list keeps one entry per input point, and point
    // 3, with two real edges, is not affected.
    const auto twice = MeshSlicer::calculateNormals({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    ASSERT_EQ(twice.size(), 5u);
    EXPECT_EQ(twice[1], glm::dvec2(0, 1));
    EXPECT_EQ(twice[2], glm::dvec2(0, 1));
    EXPECT_NE(twice[3], glm::dvec2(0, 1));

    // The last point joins back to the first, so repeating the first point makes a zero-length
    // edge there and both ends take (0,1). An open list such as kSquareCcw gives that corner its
    // diagonal normal.
    const auto repeated =
        MeshSlicer::calculateNormals({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true);
    EXPECT_EQ(repeated.front(), glm::dvec2(0, 1));
    EXPECT_EQ(repeated.back(), glm::dvec2(0, 1));
}

TEST_F(SlicerNormals, SteppedPointsWalkAlongTheNormalsInTheWorkFrame)
{
    const auto normals = MeshSlicer::calculateNormals(kSquareCcw, true);
    struct Case
    {
        double distance, step;
        std::size_t perCorner;
    };
    // Both ends of the walk count: 1.0 by 0.2 is five steps and six points, 1.0 by 0.05 is twenty
    // steps and 21 points. A zero or negative step or an infinite distance empties each corner's
    // list, yet there are still four lists.
    for (const Case& c :
         {Case{1.0, 0.2, 6}, Case{1.0, 0.05, 21}, Case{0.0, 0.0, 0}, Case{1.0, 0.0, 0},
          Case{1.0, -0.5, 0}, Case{std::numeric_limits<double>::infinity(), 0.5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " by " << c.step);
        const auto points =
            MeshSlicer::calculatePoints(kSquareCcw, normals, 0.0, c.distance, c.step);
        ASSERT_EQ(points.size(), 4u);
        for (const auto& list : points)
            EXPECT_EQ(list.size(), c.perCorner);
    }

    const auto six = MeshSlicer::calculatePoints(kSquareCcw, normals, 0.0, 1.0, 0.2);
    for (std::size_t k = 0; k < 6; ++k) {
        // The first index is the corner and the second the step. At k = 5 the offset along the
        // normal is 1.0, so x and y are both 1.7071.
        const glm::vec4 p = six[2][k]; // corner (1, 1), normal (0.7071, 0.7071)
        EXPECT_NEAR(p.x, 1.0 + kHalf * 0.2 * k, 1e-6);
        EXPECT_NEAR(p.y, 1.0 + kHalf * 0.2 * k, 1e-6);
        EXPECT_EQ(p.z, -999.0f);
        EXPECT_EQ(p.w, 0.0f);
    }

    // The active system is state of the scene and affects the calls after it, so the values
    // without one are checked first. The point (1,1) seen from an origin at x 10 is (-9, 1); step
    // 0 adds no offset of its own.
    activateCoordinate({10, 0, 0});
    const auto moved = MeshSlicer::calculatePoints(kSquareCcw, normals, 0.0, 1.0, 0.2);
    EXPECT_FLOAT_EQ(moved[2][0].x, -9.0f);
    EXPECT_FLOAT_EQ(moved[2][0].y, 1.0f);

    // A normal list shorter than the polygon (a rejected polygon's empty
    // list) gives nothing rather than reading past it.
    EXPECT_TRUE(MeshSlicer::calculatePoints(kSquareCcw, {}, 0.0, 1.0, 0.2).empty());
    EXPECT_TRUE(MeshSlicer::calculatePoints({}, normals, 0.0, 1.0, 0.2).empty());
}

TEST_F(SlicerNormals, SegmentSamplesAreAboutOneTwentiethApart)
{
    // Points are taken two at a time as separate segments, not as a polyline, so nothing is
    // sampled between (0.12, 0) and (5, 5). The empty normals and the zeros do not stop the
    // sampling, unlike in calculatePoints.
    const auto samples = MeshSlicer::calculatePoints2(
        {{0, 0}, {0.12, 0}, {5, 5}, {5.04, 5}, {1, 1}}, {}, 0.0, 0.0, 0.0);
    ASSERT_EQ(samples.size(), 2u); // the unpaired last point has no segment
    ASSERT_EQ(samples[0].size(), 4u);
    // 0.12 / 0.05 is 2.4, cut to two steps of 0.06 each. That gives 0, 0.06 and 0.12, and the end
    // point is then added once more.
    const float xs[] = {0.0f, 0.06f, 0.12f, 0.12f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(samples[0][i].x, xs[i], 1e-7f) << i;
        EXPECT_EQ(samples[0][i].y, 0.0f);
        EXPECT_EQ(samples[0][i].z, -999.0f);
        EXPECT_EQ(samples[0][i].w, 0.0f);
    }
    EXPECT_EQ(samples[0].back().x, 0.12f);
    // A segment shorter than one step has no samples but keeps its slot, so result i still belongs
    // to pair i.
    EXPECT_TRUE(samples[1].empty()); // 0.04 long

    const auto unit = MeshSlicer::calculatePoints2({{0, 0}, {0, 1}}, {}, 0.0, 0.0, 0.0);
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit[0].size(), 21u); // 19 steps (1 / 0.05f is just below 20), then the end twice
}

TEST_F(SlicerNormals, OrientationAndSegmentHeight)
{
    // The codes are 1 for clockwise, 0 for counter-clockwise and 2 for points on one line or fewer
    // than three points. With the flag set, the clockwise square gives 0 instead.
    EXPECT_EQ(getPolygonOrientation(kSquareCw, false), 1);
    EXPECT_EQ(getPolygonOrientation(kSquareCw, true), 0);
    EXPECT_EQ(getPolygonOrientation(kSquareCcw, false), 0);
    EXPECT_EQ(getPolygonOrientation({{0, 0}, {1, 1}, {2, 2}}, false), 2);
    EXPECT_EQ(getPolygonOrientation({{0, 0}, {1, 1}}, false), 2);

    float height = -1.0f;
    EXPECT_TRUE(getIntersectionHeight({0, 0}, {2, 4}, 1.0f, height));
    EXPECT_EQ(height, 2.0f);
    // Reset so that the 2 from the previous call cannot hide a write: on a miss the output has to
    // stay as it was.
    height = -1.0f;
    EXPECT_FALSE(getIntersectionHeight({0, 0}, {2, 4}, 3.0f, height));
    EXPECT_EQ(height, -1.0f);
    EXPECT_TRUE(getIntersectionHeight({2, 4}, {0, 0}, 0.5f, height));
    EXPECT_EQ(height, 1.0f);
    // A vertical segment has no single height at its x. Here the result is its upper end, 5.
    EXPECT_TRUE(getIntersectionHeight({1, 0}, {1, 5}, 1.0f, height));
    EXPECT_EQ(height, 5.0f);
    EXPECT_FALSE(getIntersectionHeight({1, 0}, {1, 5}, 1.5f, height));
}

TEST_F(SlicerNormals, HeightContoursAreSimplifiedAndClosed)
{
    EXPECT_TRUE(getHeightContour({}).empty());
    // The second point is 0.001 off the straight line from (0,0) to (2,0), little enough to be
    // dropped. The list is left open, so the closing point has to come from the call.
    struct Contour bent = contour({{0, 0, 1}, {1, 0.001f, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}});
    bent.external = true;
    bent.clockwise = true;
    const auto out = getHeightContour({bent});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].external);
    EXPECT_TRUE(out[0].clockwise);
    EXPECT_EQ(out[0].points.front(), out[0].points.back());
    EXPECT_EQ(std::count(out[0].points.begin(), out[0].points.end(), glm::vec3(1, 0.001f, 1)), 0);
}
