// Rounded vertical corners of 3D models: the slice heights, the arcs of the
// slice outlines, their turn against the winding and the lower limit.
#include "recommend/detect/RoundCornerDetector.h"
#include "recommend/detect/VerticalFaceHeights.h"

#include "tests/support/shapes/DetectorMeshes.h"
#include "tests/support/shapes/DrawingRings.h"
#include "tests/support/shapes/WallMeshes.h"

#include "recommend/detect/ArcFinder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace brenwick::test::shapes;

namespace {

Mesh* wallsMesh(const TriangleSoup& soup)
{
    return triangleMesh(soup.positions, soup.indices);
}

// A 60 x 40 block, 10 high, with a pocket whose corners (counter-clockwise
// from the lower left) have the given radii at `perQuarter` segments.
Mesh* pocketedBlock(const double (&radii)[4], int perQuarter)
{
    TriangleSoup soup;
    addWalls(soup, roundedRectangleRing(0, 0, 60, 40, {0, 0, 0, 0}, 1, 0.3), 0.0f, 10.0f);
    addWalls(soup, reversedRing(roundedRectangleRing(15, 10, 30, 20, radii, perQuarter, 0.3)), 0.0f,
             10.0f);
    return wallsMesh(soup);
}

} // namespace

TEST(VerticalFillets, HeightsOfVerticalFaces)
{
    TriangleSoup tall, low;
    addWalls(tall, rectangleRing(0, 0, 10, 10), 0.0f, 10.0f);
    addWalls(low, rectangleRing(2, 2, 4, 4), 0.05f, 4.05f);
    DetectorMeshList meshes;
    Mesh* parent = meshes.add(wallsMesh(tall));
    const std::vector<float> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(detect::verticalFaceHeights(*parent), expected);
    // A child's walls count; within 0.1 of a present height they add none.
    Mesh* child = wallsMesh(low);
    parent->children.push_back(child);
    EXPECT_EQ(detect::verticalFaceHeights(*parent), expected);
    parent->children.clear();
    delete child;

    std::vector<float> set = {1.0f};
    detect::insertHeight(set, 1.09f);
    detect::insertHeight(set, 0.92f);
    detect::insertHeight(set, 1.25f);
    detect::insertHeight(set, 0.8f);
    EXPECT_EQ(set, (std::vector<float>{0.8f, 1.0f, 1.25f}));

    // A flat face and a face-down triangle are no walls.
    DetectorMeshList flat;
    flat.add(
        triangleMesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 5}}, {0, 1, 2, 0, 2, 1, 0, 0, 3}));
    EXPECT_TRUE(detect::verticalFaceHeights(*flat.list[0]).empty());
}

TEST(VerticalFillets, NothingToMeasureGivesMinusOne)
{
    RoundCornerDetector detector;
    EXPECT_EQ(detector.detectVerticalFace_3D({}, 0.0f, false), -1.0f);
    DetectorMeshList flat;
    flat.add(triangleMesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 1, 2}));
    flat.add(drawingMesh(rectangleRing(0, 0, 5, 5)));
    flat.list.push_back(nullptr);
    EXPECT_EQ(detector.detectVerticalFace_3D(flat.list, 0.0f, false), -1.0f);
}

TEST(VerticalFillets, SmallestFilletAboveTheLimit)
{
    DetectorMeshList meshes;
    const double radii[4] = {3, 3, 5, 5};
    meshes.add(pocketedBlock(radii, 24));
    RoundCornerDetector detector;
    EXPECT_NEAR(detector.detectVerticalFace_3D(meshes.list, 0.0f, false), 3.0f, 0.05f);
    EXPECT_NEAR(detector.detectVerticalFace_3D(meshes.list, 3.2f, false), 5.0f, 0.1f);
    EXPECT_EQ(detector.detectVerticalFace_3D(meshes.list, 5.2f, false), -1.0f);
    // A pocket's fillets turn with its outline: none turns against it.
    EXPECT_EQ(detector.detectVerticalFace_3D(meshes.list, 0.0f, true), -1.0f);
}

TEST(VerticalFillets, ARadiusEqualToTheLimitIsNotTaken)
{
    DetectorMeshList meshes;
    const double radii[4] = {3, 0, 0, 0};
    meshes.add(pocketedBlock(radii, 32));
    RoundCornerDetector detector;
    const float found = detector.detectVerticalFace_3D(meshes.list, 0.0f, false);
    EXPECT_NEAR(found, 3.0f, 0.05f);
    // The fits of the one fillet differ a little with where a run starts;
    // at the found value as the limit, the next larger one is taken.
    const float above = detector.detectVerticalFace_3D(meshes.list, found, false);
    EXPECT_TRUE(above == -1.0f || above > found) << above;
    EXPECT_EQ(detector.detectVerticalFace_3D(meshes.list, 3.2f, false), -1.0f);
}

TEST(VerticalFillets, RoundedBossCornersAndWhatGivesNoArc)
{
    const double radii[4] = {4, 4, 4, 4};
    TriangleSoup boss, coarse, round;
    addWalls(boss, roundedRectangleRing(0, 0, 30, 20, radii, 24, 0.3), 0.0f, 5.0f);
    // Three segments a corner: its run of outline points (the slicer adds
    // one inside each segment) stays below 20.
    addWalls(coarse, roundedRectangleRing(0, 0, 30, 20, radii, 3, 0.3), 0.0f, 5.0f);
    addWalls(round, circleRing(0, 0, 6, 96), 0.0f, 5.0f);
    struct Case
    {
        const char* name;
        const TriangleSoup& soup;
        bool largestAgainst;
        float expected;
    };
    const Case cases[] = {
        // A boss's convex corners turn with its counter-clockwise outline.
        {"boss", boss, false, 4.0f},
        {"boss, against", boss, true, -1.0f},
        {"coarse fillets", coarse, false, -1.0f},
        {"full circle", round, false, -1.0f},
    };
    RoundCornerDetector detector;
    for (const Case& c : cases) {
        DetectorMeshList meshes;
        meshes.add(wallsMesh(c.soup));
        const float value = detector.detectVerticalFace_3D(meshes.list, 0.0f, c.largestAgainst);
        if (c.expected < 0.0f)
            EXPECT_EQ(value, -1.0f) << c.name;
        else
            EXPECT_NEAR(value, c.expected, 0.1f) << c.name;
    }
}

TEST(VerticalFillets, AnArcAcrossTheFirstPointIsJudgedWhole)
{
    const double radii[4] = {4, 4, 4, 4};
    Ring ring = roundedRectangleRing(0, 0, 30, 20, radii, 24, 0.3);
    // Point 0 in the middle of the second corner.
    const auto middle = std::find_if(ring.begin(), ring.end(), [](const glm::dvec2& p) {
        return p.x > 27.0 && p.y > 1.0 && p.y < 1.5;
    });
    ASSERT_NE(middle, ring.end());
    std::rotate(ring.begin(), middle, ring.end());
    const long n = static_cast<long>(ring.size());
    const std::vector<ArcSegment> arcs = identifyArcSegments(ring, 0.05f, 100.0f, 20);
    const auto across = std::find_if(arcs.begin(), arcs.end(), [&](const ArcSegment& a) {
        return a.startIndex < n && a.endIndex > n;
    });
    ASSERT_NE(across, arcs.end());
    // A convex corner of a counter-clockwise outline, and of the same
    // outline run clockwise, turns with the winding; the middle of its
    // indices taken apart (start mod n and end mod n) would lie on the far
    // side of the outline.
    EXPECT_TRUE(detect::arcTurnsWithWinding(ring, *across, false));
    const Ring reversed = reversedRing(ring);
    ArcSegment mirrored = *across;
    mirrored.startIndex = static_cast<int32_t>(2 * n - across->endIndex);
    mirrored.endIndex = static_cast<int32_t>(2 * n - across->startIndex);
    EXPECT_TRUE(detect::arcTurnsWithWinding(reversed, mirrored, true));
    // Against the winding when the outline's flag says the other way.
    EXPECT_FALSE(detect::arcTurnsWithWinding(ring, *across, true));
}
