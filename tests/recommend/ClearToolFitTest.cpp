// Which clearing-tool diameters fit a region: the opening and closing
// test, the diameters that fit every slice, the face form and the area a
// tool cannot clear.
#include "recommend/detect/NarrowestDetector.h"

#include "tests/support/EngineScene.h"
#include "tests/support/shapes/DetectorMeshes.h"
#include "tests/support/shapes/DrawingRings.h"
#include "tests/support/shapes/WallMeshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace brenwick::test::shapes;

namespace {

const std::vector<float> kDiameters = {6.35f, 6.0f, 4.0f, 3.175f, 2.5f, 2.0f, 1.5f, 1.0f};

Mesh* wallBlock(const std::vector<Ring>& rings)
{
    TriangleSoup soup;
    for (const Ring& ring : rings)
        addWalls(soup, ring, 0.0f, 5.0f);
    return triangleMesh(soup.positions, soup.indices);
}

Clipper2Lib::PathD fitPath(const Ring& ring)
{
    Clipper2Lib::PathD path;
    for (const glm::dvec2& p : ring)
        path.emplace_back(p.x, p.y);
    return path;
}

} // namespace

TEST(ClearToolFit, DiametersThatFitEverySlice)
{
    struct Case
    {
        const char* name;
        std::vector<Ring> rings;
        bool outside;
        std::vector<float> expected;
    };
    const Case cases[] = {
        // Closing a single square gives it back almost unchanged.
        {"20 x 20 block", {rectangleRing(0, 0, 20, 20)}, false, kDiameters},
        // Growing by more than 1.5 merges the two outlines.
        {"squares 3 apart",
         {rectangleRing(0, 0, 10, 10), rectangleRing(13, 0, 10, 10)},
         false,
         {2.5f, 2.0f, 1.5f, 1.0f}},
        // Shrinking by 3 or more leaves nothing of a 5 mm strip.
        {"5 x 30 strip",
         {rectangleRing(0, 0, 5, 30)},
         true,
         {4.0f, 3.175f, 2.5f, 2.0f, 1.5f, 1.0f}},
        // Shrinking by 1.5 or more cuts the 3 mm bridge.
        {"bridged squares", {bridgedSquaresRing(6, 3)}, true, {2.5f, 2.0f, 1.5f, 1.0f}},
    };
    NarrowestDetector detector;
    for (const Case& c : cases) {
        DetectorMeshList meshes;
        Mesh* block = meshes.add(wallBlock(c.rings));
        EXPECT_EQ(detector.detectSuitableClearKnief(nullptr, block, {}, kDiameters, c.outside),
                  c.expected)
            << c.name;
    }
}

// A tool clearing from above meets each level together with what stands
// over it: a gap under a deck is never reached from the top, while the same
// gap open to the top narrows the tool as before.
TEST(ClearToolFit, AGapUnderADeckDoesNotNarrowTheTool)
{
    const Ring left = rectangleRing(0, 0, 10, 10), right = rectangleRing(13, 0, 10, 10);
    const Ring across = rectangleRing(0, 0, 23, 10);
    struct Case
    {
        const char* name;
        std::vector<std::pair<Ring, std::pair<float, float>>> walls; // ring, from z, to z
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"two legs 3 apart under a deck",
         {{left, {0.0f, 5.0f}}, {right, {0.0f, 5.0f}}, {across, {5.0f, 8.0f}}},
         kDiameters},
        {"two towers 3 apart on a base",
         {{across, {0.0f, 3.0f}}, {left, {3.0f, 8.0f}}, {right, {3.0f, 8.0f}}},
         {2.5f, 2.0f, 1.5f, 1.0f}},
    };
    NarrowestDetector detector;
    for (const Case& c : cases) {
        TriangleSoup soup;
        for (const auto& [ring, heights] : c.walls)
            addWalls(soup, ring, heights.first, heights.second);
        DetectorMeshList meshes;
        Mesh* part = meshes.add(triangleMesh(soup.positions, soup.indices));
        EXPECT_EQ(detector.detectSuitableClearKnief(nullptr, part, {}, kDiameters, false),
                  c.expected)
            << c.name;
    }
}

TEST(ClearToolFit, NothingToSliceOrNoCandidates)
{
    NarrowestDetector detector;
    DetectorMeshList meshes;
    Mesh* block = meshes.add(wallBlock({rectangleRing(0, 0, 20, 20)}));
    Mesh* bare = meshes.add(new Mesh("bare", nullptr, MeshType::Model));
    EXPECT_TRUE(detector.detectSuitableClearKnief(nullptr, nullptr, {}, kDiameters, false).empty());
    EXPECT_TRUE(detector.detectSuitableClearKnief(nullptr, bare, {}, kDiameters, false).empty());
    EXPECT_TRUE(detector.detectSuitableClearKnief(nullptr, block, {1.0f}, {}, false).empty());
}

TEST(ClearToolFit, SingleTest)
{
    NarrowestDetector detector;
    const Clipper2Lib::PathD square = fitPath(rectangleRing(0, 0, 10, 10));
    const Clipper2Lib::PathD clockwise = fitPath(reversedRing(rectangleRing(0, 0, 10, 10)));
    for (float r : {0.5f, 2.0f}) {
        EXPECT_TRUE(detector.detectSingleKniefClear({square}, r, true)) << r;
        EXPECT_TRUE(detector.detectSingleKniefClear({square}, r, false)) << r;
        // A negative area lets no tool fit.
        EXPECT_FALSE(detector.detectSingleKniefClear({clockwise}, r, true)) << r;
        EXPECT_FALSE(detector.detectSingleKniefClear({clockwise}, r, false)) << r;
    }
    // Shrinking by 5 or more leaves nothing.
    EXPECT_FALSE(detector.detectSingleKniefClear({square}, 5.5f, false));
    // Nothing keeps its count and area.
    EXPECT_TRUE(detector.detectSingleKniefClear({}, 1.0f, false));
}

TEST(ClearToolFit, UnclearableArea)
{
    NarrowestDetector detector;
    // Shrunk to 8 x 8 and grown back with square joins at exactly 1: four
    // corners of 3 - 2 sqrt 2 each are lost.
    DetectorMeshList square;
    square.add(drawingMesh(rectangleRing(0, 0, 10, 10)));
    EXPECT_NEAR(detector.detectKniefClearArea(square.list, 1.0f, false), -0.6863f, 0.01f);
    EXPECT_NEAR(detector.detectKniefClearArea(square.list, 1.0f, true), 0.0f, 0.01f);

    // A hole is grouped with its outline where it lies in the world, so one
    // drawn far away and moved inside counts like one drawn in place.
    DetectorMeshList inPlace, moved;
    inPlace.add(drawingMesh(rectangleRing(0, 0, 30, 30)));
    inPlace.add(drawingMesh(rectangleRing(10, 10, 10, 10)));
    moved.add(drawingMesh(rectangleRing(0, 0, 30, 30)));
    moved.add(drawingMesh(rectangleRing(110, 10, 10, 10),
                          glm::translate(glm::mat4(1.0f), glm::vec3(-100.0f, 0.0f, 0.0f))));
    const float expected = detector.detectKniefClearArea(inPlace.list, 1.0f, true);
    EXPECT_NEAR(detector.detectKniefClearArea(moved.list, 1.0f, true), expected, 1e-4);
    // Apart, the two squares are two groups with no hole: nothing is lost
    // when growing first.
    EXPECT_GT(expected, 0.5f);
    EXPECT_EQ(detector.detectKniefClearArea({}, 1.0f, false), 0.0f);
}

TEST(ClearToolFit, ChosenFaces)
{
    brenwick::test::EngineScene work;
    // Face 1: a 20 x 4 strip, face 2: a 20 x 20 square beside it.
    const std::vector<glm::vec3> positions = {{0, 0, 0},  {20, 0, 0}, {20, 4, 0},  {0, 4, 0},
                                              {30, 0, 0}, {50, 0, 0}, {50, 20, 0}, {30, 20, 0}};
    DetectorMeshList meshes;
    Mesh* faces = meshes.add(triangleMesh(positions, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    NarrowestDetector detector;
    EXPECT_TRUE(
        detector.detectSuitableClearKnief2(&work.scene, faces, {1.0f}, {3.0f, 1.0f}, false).empty())
        << "no face ids";
    faces->geometry->face_id.data = {1, 1, 1, 1, 2, 2, 2, 2};
    // The radius is the value itself: 3 opens the 4 mm strip away.
    EXPECT_EQ(detector.detectSuitableClearKnief2(&work.scene, faces, {1.0f}, {3.0f, 1.0f}, false),
              (std::vector<float>{1.0f}));
    EXPECT_EQ(detector.detectSuitableClearKnief2(&work.scene, faces, {2.0f}, {3.0f, 1.0f}, false),
              (std::vector<float>{3.0f, 1.0f}));
    EXPECT_TRUE(detector.detectSuitableClearKnief2(&work.scene, faces, {}, {3.0f}, false).empty());
    EXPECT_TRUE(detector.detectSuitableClearKnief2(nullptr, faces, {1.0f}, {3.0f}, false).empty());
}
