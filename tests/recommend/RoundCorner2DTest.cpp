// Corner radii of closed contours and drawings, and the arc finder.
#include "recommend/detect/ArcFinder.h"
#include "recommend/detect/RoundCornerDetector.h"

#include "tests/support/shapes/DetectorMeshes.h"
#include "tests/support/shapes/DrawingRings.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace brenwick::test::shapes;

namespace {

Clipper2Lib::PathD toPath(const Ring& ring)
{
    Clipper2Lib::PathD path;
    for (const glm::dvec2& p : ring)
        path.emplace_back(p.x, p.y);
    return path;
}

glm::polygon toPolygon(const Ring& ring)
{
    return glm::polygon(ring);
}

// An L: 10 x 10 with the upper right 5 x 5 quarter cut away, so one corner
// (at (5, 5)) turns right.
Ring lRing()
{
    return {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
}

constexpr float kHalfDiagonal10 = 7.0710678f;

} // namespace

TEST(RoundCorner2D, ContourRadiiByTurnSense)
{
    struct Case
    {
        const char* name;
        Ring ring;
        bool rightTurns;
        std::vector<float> radii;
    };
    const float l5 = 3.5355339f, lLong = 5.5901699f;
    const Case cases[] = {
        // The corners from the third point on; the last kept edge is not
        // paired with the first.
        {"square, left", rectangleRing(0, 0, 10, 10), false, {kHalfDiagonal10, kHalfDiagonal10}},
        {"square, right", rectangleRing(0, 0, 10, 10), true, {}},
        {"clockwise square, right",
         reversedRing(rectangleRing(0, 0, 10, 10)),
         true,
         {kHalfDiagonal10, kHalfDiagonal10}},
        {"L, left", lRing(), false, {l5, l5, lLong}},
        {"L, right", lRing(), true, {l5}},
        {"points closer than 0.1", {{0, 0}, {0.05, 0}, {0.05, 0.05}, {0, 0.05}}, false, {}},
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}, false, {}},
        {"too few points", {{0, 0}, {10, 0}}, false, {}},
    };
    RoundCornerDetector detector;
    for (const Case& c : cases) {
        const std::vector<float> radii = detector.detect(toPath(c.ring), c.rightTurns);
        ASSERT_EQ(radii.size(), c.radii.size()) << c.name;
        for (size_t i = 0; i < radii.size(); ++i)
            EXPECT_NEAR(radii[i], c.radii[i], 1e-4) << c.name << " #" << i;
        EXPECT_EQ(detector.detect(toPolygon(c.ring), c.rightTurns).size(), c.radii.size())
            << c.name;
    }
}

TEST(RoundCorner2D, PolygonFormHasTheCoarserStraightnessLimit)
{
    // A bend at the third point of triangle area 0.0005: a corner for the
    // path form, straight for the polygon form.
    const Ring bend = {{0, 0}, {1, 0}, {2, 0}, {3, 0.001}, {3, 5}};
    RoundCornerDetector detector;
    const std::vector<float> path = detector.detect(toPath(bend), false);
    const std::vector<float> polygon = detector.detect(toPolygon(bend), false);
    EXPECT_EQ(path.size(), polygon.size() + 1);
    EXPECT_GT(path.back(), 500.0f);
}

TEST(RoundCorner2D, DrawingsWithoutCornersGiveMinusOne)
{
    DetectorMeshList none, solids, short2d;
    solids.add(triangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
    short2d.add(drawingMesh({{0, 0}, {10, 0}}));
    RoundCornerDetector detector;
    EXPECT_EQ(detector.detect_2D(none.list, false), -1.0f);
    EXPECT_EQ(detector.detect_2D(solids.list, false), -1.0f);
    EXPECT_EQ(detector.detect_2D(short2d.list, false), -1.0f);
    // A counter-clockwise circle has no right turns.
    DetectorMeshList circle;
    circle.add(drawingMesh(circleRing(0, 0, 4, 64)));
    EXPECT_EQ(detector.detect_2D(circle.list, true), -1.0f);
}

TEST(RoundCorner2D, HolesUseTheOtherTurnSenseAndIslandsTheCallers)
{
    const Ring outer = rectangleRing(0, 0, 30, 30);
    const Ring holeCw = reversedRing(rectangleRing(5, 5, 20, 20));
    const Ring holeCcw = rectangleRing(5, 5, 20, 20);
    const Ring islandCcw = rectangleRing(10, 10, 10, 10);
    struct Case
    {
        const char* name;
        std::vector<Ring> rings;
        float expected;
    };
    const float outerValue = 21.213203f, holeValue = 14.142136f;
    const Case cases[] = {
        {"outer alone", {outer}, outerValue},
        {"clockwise hole measured for right turns", {outer, holeCw}, holeValue},
        {"counter-clockwise hole has none", {outer, holeCcw}, outerValue},
        {"island measured for left turns again", {outer, holeCw, islandCcw}, kHalfDiagonal10},
        {"clockwise island has none", {outer, holeCw, reversedRing(islandCcw)}, holeValue},
    };
    RoundCornerDetector detector;
    for (const Case& c : cases) {
        DetectorMeshList meshes;
        for (const Ring& ring : c.rings)
            meshes.add(drawingMesh(ring));
        EXPECT_NEAR(detector.detect_2D(meshes.list, false), c.expected, 1e-4) << c.name;
    }
}

TEST(RoundCorner2D, DrawingsAreNestedWhereTheyLieInTheWorld)
{
    // The hole is drawn far away and moved into the outline by its matrix:
    // read in its own coordinates it would be a separate clockwise outline
    // without left turns.
    DetectorMeshList meshes;
    meshes.add(drawingMesh(rectangleRing(0, 0, 30, 30)));
    meshes.add(drawingMesh(reversedRing(rectangleRing(100, 100, 20, 20)),
                           glm::translate(glm::mat4(1.0f), glm::vec3(-95.0f, -95.0f, 0.0f))));
    RoundCornerDetector detector;
    EXPECT_NEAR(detector.detect_2D(meshes.list, false), 14.142136f, 1e-4);
}

TEST(RoundCorner2D, ArcFinderRuns)
{
    const double radii[4] = {5, 5, 5, 5};
    Ring ring = roundedRectangleRing(0, 0, 40, 30, radii, 24, 0.5);
    // Start in the middle of the lower side, so no arc crosses point 0.
    const auto lowerMiddle = std::find_if(
        ring.begin(), ring.end(), [](const glm::dvec2& p) { return p.y == 0.0 && p.x >= 20.0; });
    std::rotate(ring.begin(), lowerMiddle, ring.end());
    const int n = static_cast<int>(ring.size());
    const std::vector<ArcSegment> arcs = identifyArcSegments(ring, 0.05f, 10.0f, 20);
    // Each corner in the first lap and again in the second.
    ASSERT_EQ(arcs.size(), 8u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(arcs[k].radius, 5.0f, 0.05f) << k;
        EXPECT_LT(arcs[k].endIndex, n);
        EXPECT_EQ(arcs[k + 4].startIndex, arcs[k].startIndex + n);
        EXPECT_EQ(arcs[k + 4].endIndex, arcs[k].endIndex + n);
        EXPECT_EQ(arcs[k + 4].radius, arcs[k].radius);
    }
    EXPECT_NEAR(arcs[0].center[0], 35.0f, 0.05f);
    EXPECT_NEAR(arcs[0].center[1], 5.0f, 0.05f);
    EXPECT_EQ(detectArcSegments(ring, 0.05f, 10.0f, 20).size(), arcs.size());

    // Starting in the middle of a corner: that corner is found whole once,
    // across point 0, in the second lap.
    std::rotate(ring.begin(), ring.begin() + arcs[1].startIndex + 12, ring.end());
    const std::vector<ArcSegment> across = identifyArcSegments(ring, 0.05f, 10.0f, 20);
    const auto whole = std::find_if(across.begin(), across.end(), [&](const ArcSegment& a) {
        return a.startIndex < n && a.endIndex > n;
    });
    ASSERT_NE(whole, across.end());
    EXPECT_NEAR(whole->radius, 5.0f, 0.05f);
}

TEST(RoundCorner2D, ArcFinderFindsNoRunInAFullCircleOrAShortRing)
{
    EXPECT_TRUE(identifyArcSegments(circleRing(0, 0, 5, 64), 0.05f, 100.0f, 20).empty());
    EXPECT_TRUE(identifyArcSegments(circleRing(0, 0, 5, 19), 0.05f, 100.0f, 20).empty());
    EXPECT_TRUE(identifyArcSegments({{0, 0}, {1, 0}}, 0.05f, 100.0f, 2).empty());
}

// A slice of an arch turned 21.5 degrees about Z, as the slicer left it
// (in steps of its 1/128 grid; the outline is symmetric about its middle,
// so half is listed): beside each corner a staircase of grid points along
// the turned side, to which least squares fits a circle of R 0.26 though
// no point of it is round. The finishing took that for the smallest
// corner and found no cutter small enough.
TEST(RoundCorner2D, ArcFinderFindsNoArcInAStaircaseAlongATurnedSide)
{
    const int half[][2] = {
        {4208, -691}, {4209, -691}, {4210, -691}, {4210, -690}, {4211, -690}, {4212, -689},
        {4213, -689}, {4215, -689}, {4216, -688}, {4217, -688}, {4219, -687}, {4220, -686},
        {4221, -686}, {4223, -685}, {4224, -685}, {4226, -684}, {4227, -684}, {4228, -683},
        {4229, -683}, {4230, -682}, {4232, -682}, {4233, -681}, {4234, -681}, {4235, -681},
        {4235, -680}, {4236, -680}, {4237, -680}, {4238, -679}, {4239, -679}, {4259, -671},
        {2667, 3371}, {2657, 3395}, {2637, 3387}, {2636, 3387}, {2635, 3387}, {2635, 3386},
        {2634, 3386}, {2633, 3386}, {2632, 3385}, {2631, 3385}, {2630, 3385}, {2629, 3384},
        {2628, 3384}, {2626, 3383}, {2625, 3383}, {2624, 3382}, {2622, 3382}, {2621, 3381},
        {2620, 3381}, {2618, 3380}, {2617, 3379}, {2615, 3379}, {2614, 3378}, {2613, 3378},
        {2612, 3377}, {2610, 3377}, {2609, 3377}, {2609, 3376}, {2608, 3376}, {2607, 3376},
        {2607, 3375}};
    Ring ring;
    for (const int sign : {1, -1})
        for (const auto& p : half)
            ring.emplace_back(sign * p[0] / 128.0, sign * p[1] / 128.0);
    for (const ArcSegment& arc : identifyArcSegments(ring, 0.05f, 100.0f, 20))
        EXPECT_GT(arc.radius, 1.0f) << "an arc of R" << arc.radius << " from point "
                                    << arc.startIndex << " to " << arc.endIndex;
}
