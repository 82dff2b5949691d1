// Points that are not finite are left out of every measure instead of
// spoiling it (or the ordered maps the weld uses).
#include "recommend/detect/NarrowestDetector.h"
#include "recommend/detect/PartsDetectionor.h"
#include "recommend/detect/RoundCornerDetector.h"

#include "tests/support/EngineScene.h"
#include "tests/support/NonFiniteValues.h"
#include "tests/support/shapes/DetectorMeshes.h"
#include "tests/support/shapes/DrawingRings.h"
#include "tests/support/shapes/SurfaceMeshes.h"

#include <gtest/gtest.h>

using namespace brenwick::test::shapes;

TEST(DetectorNonFiniteInput, DrawingsWithSuchPointsAreLeftOut)
{
    // NaN compares false with everything, while the infinities do have an order, so a filter built
    // on comparisons alone could catch one kind and miss the other.
    for (double bad : {kNaN, kInf, -kInf}) {
        DetectorMeshList meshes;
        meshes.add(drawingMesh(rectangleRing(0, 0, 10, 10)));
        Ring broken = rectangleRing(2, 2, 4, 4);
        // One coordinate of one corner is enough to drop the whole drawing. Its three good corners
        // must not be measured as a smaller ring.
        broken[2].x = bad;
        meshes.add(drawingMesh(broken));
        RoundCornerDetector corners;
        NarrowestDetector gaps(detect::GapDevice::Processor);
        // As if the broken drawing were not there.
        EXPECT_NEAR(corners.detect_2D(meshes.list, false), 7.0711f, 1e-3) << bad;
        // The sides of the sound square are 10 apart. Had the inner ring's finite corners been
        // kept, they would lie only 2 from its edges.
        EXPECT_NEAR(gaps.detect(meshes.list, false), 10.0f, 1e-3) << bad;
        EXPECT_NEAR(gaps.detectKniefClearArea(meshes.list, 1.0f, false), -0.6863f, 0.01f) << bad;
        std::vector<Point_LineIndex_CL> points;
        std::vector<LineData_CL> segments;
        // With the bad point removed two points would remain. No probe and no segment may come
        // from them.
        gaps.setPointLineIndex({{{0, 0}, {10, 0}, {bad, 10}}}, points, segments);
        EXPECT_TRUE(points.empty() && segments.empty()) << bad;
    }
}

TEST(DetectorNonFiniteInput, SurfacesWithSuchPointsAreLeftOut)
{
    const float nan = static_cast<float>(kNaN), inf = static_cast<float>(kInf);
    RoundCornerDetector detector;
    const TriangleSoup cap = heightField(20, 2.0f, concaveCap(5.0f));
    const std::vector<float> plain = detector.detect(trianglesOf(cap));
    std::vector<Triangle> spoiled = trianglesOf(cap);
    Triangle t;
    t.vertices[0] = {nan, 0, 0}, t.vertices[1] = {1, inf, 0}, t.vertices[2] = {0, 1, 0};
    // Placed in the middle, so the triangles after it move up by one. The results must still come
    // out in the plain order and bit for bit equal.
    spoiled.insert(spoiled.begin() + 7, t);
    EXPECT_EQ(detector.detect(spoiled), plain);
    EXPECT_EQ(detector.createTopoTriangleMap({t}).faces.size(), 0u);

    const WeldedPoints welded =
        detector.removeRepeatPoints({{0, 0, 0}, {nan, 0, 0}, {0, 0, 0}, {nan, 0, 0}}, {0, 1, 2, 3});
    // The second origin, at 2, is joined to index 0. The points with NaN keep their input indices
    // 1 and 3, which lie beyond the single welded position, so these indices must not be used for
    // a lookup unchecked.
    EXPECT_EQ(welded.indices, (std::vector<int32_t>{0, 1, 0, 3}));
    EXPECT_EQ(welded.positions.size(), 1u);

    brenwick::test::EngineScene work;
    TriangleSoup box = boxSoup({0, 0, 0}, {1, 1, 1});
    // Three sides of the box meet at a corner. The six faces lost below mean that both triangles
    // of each of these sides use corner 7.
    box.positions[7] = {nan, 1, 1};
    DetectorMeshList meshes;
    meshes.add(triangleMesh(box.positions, box.indices));
    // Every face that uses the spoiled corner is left out: six of twelve.
    EXPECT_EQ(PartsDetectionor().getTopoFaces(&work.scene, meshes.list).faces.size(), 6u);
}
