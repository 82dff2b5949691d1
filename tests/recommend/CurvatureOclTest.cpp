// The curvature and triangle-search kernels through PoCL against their
// processor twins.
#include "geometry/MathConstants.h"
#include "recommend/detect/CurvatureSearch.h"
#include "recommend/detect/RoundCornerDetector.h"

#include "tests/support/shapes/SurfaceMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brenwick::test::shapes;

namespace {

// Two NaNs count as equal and a NaN never equals a number. The allowed gap is relative to the
// processor's value once that passes 1 and a flat 1e-4 below it: 10 allows 0.001, while 0.5 and
// 0.01 both allow 0.0001.
bool sameValue(float device, float processor)
{
    // Needed before the subtraction: any comparison with NaN is false, so two matching NaNs would
    // otherwise read as a mismatch.
    if (std::isnan(device) || std::isnan(processor))
        return std::isnan(device) && std::isnan(processor);
    return std::abs(device - processor) <= 1e-4f * std::max(1.0f, std::abs(processor));
}

// A fan of `count` triangles around the origin, which starts each one.
std::vector<Triangle> oclFan(int count)
{
    std::vector<Triangle> out;
    for (int i = 0; i < count; ++i) {
        const float a0 = Math::kTwoPiF * static_cast<float>(i) / static_cast<float>(count);
        // For the last triangle this angle is the full turn, so its third corner meets the first
        // triangle's second corner only up to float rounding.
        const float a1 = Math::kTwoPiF * static_cast<float>(i + 1) / static_cast<float>(count);
        Triangle t;
        // With the origin as the very first corner, the tests can take the hub of the fan as
        // points[0].
        t.vertices[0] = {0, 0, 0};
        t.vertices[1] = {std::cos(a0), std::sin(a0), 0.1f};
        t.vertices[2] = {std::cos(a1), std::sin(a1), 0.1f};
        out.push_back(t);
    }
    return out;
}

} // namespace

TEST(CurvatureOcl, NeighbourhoodRecords)
{
    RoundCornerDetector detector;
    const TopoTriangleMap five = detector.createTopoTriangleMap(oclFan(5));
    const NearInfo_CL small = detect::nearInfoOf(*five.points[0]);
    EXPECT_EQ(small.real_near_face, 5);
    // The five rim points come first and the point itself is appended after them, so it sits in
    // slot 5 and the count is 6.
    EXPECT_EQ(small.real_near_point, 6);
    EXPECT_EQ(small.near_points[5].x, 0.0f); // the point itself
    EXPECT_EQ(small.near_points[5].z, 0.0f);
    EXPECT_FLOAT_EQ(small.near_face_areas[0], five.faces[0]->weight);
    EXPECT_EQ(small.near_face_normals[0].z, five.faces[0]->normal.z);

    // Past 20 half-edges the first 20 are taken and the point has no slot.
    const TopoTriangleMap many = detector.createTopoTriangleMap(oclFan(24));
    const NearInfo_CL full = detect::nearInfoOf(*many.points[0]);
    EXPECT_EQ(full.real_near_face, 20);
    // The 20 neighbours fill the record, so the count stays at 20 instead of becoming 21.
    EXPECT_EQ(full.real_near_point, 20);
    EXPECT_EQ(full.near_points[19].x, many.points[0]->halfEdges[19]->to->position.x);
}

TEST(CurvatureOcl, DeviceValuesEqualTheTwins)
{
    RoundCornerDetector detector;
    // A cap with a lone triangle beside it, whose points fit singularly.
    std::vector<Triangle> triangles = trianglesOf(heightField(20, 2.0f, concaveCap(5.0f)));
    Triangle lone;
    lone.vertices[0] = {10, 0, 0}, lone.vertices[1] = {11, 0, 0}, lone.vertices[2] = {10, 1, 0};
    triangles.push_back(lone);
    // Entry i of both lists belongs to the same map point; the kernels and the comparison below
    // rely on that shared order.
    std::vector<Point_CL> points;
    std::vector<NearInfo_CL> infos;
    {
        // The map ends with this block, so both runs work from the copied records alone.
        const TopoTriangleMap map = detector.createTopoTriangleMap(triangles);
        for (const TvTopoPoint* p : map.points) {
            Point_CL q;
            q.x = p->position.x, q.y = p->position.y, q.z = p->position.z;
            points.push_back(q);
            infos.push_back(detect::nearInfoOf(*p));
        }
    }
    const detect::CurvatureTable device =
        detect::vertexCurvatureTable(points, infos, detect::GapDevice::Device);
    const detect::CurvatureTable processor =
        detect::vertexCurvatureTable(points, infos, detect::GapDevice::Processor);
    // Checked first, because the comparison proves something only if the device really filled this
    // table.
    ASSERT_TRUE(device.onDevice) << device.deviceError;
    ASSERT_EQ(device.mean.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(sameValue(device.mean[i], processor.mean[i])) << i;
        EXPECT_TRUE(sameValue(device.gauss[i], processor.gauss[i])) << i;
    }
    // The lone triangle was added last, so the last point is one of its corners.
    EXPECT_TRUE(std::isnan(device.mean.back()));

    const std::vector<float> radii = detector.detect_gpu(triangles);
    // One radius per point: 20 cells a side make rows of 21 points, so index 10 * 21 + 10 = 220 is
    // the middle of the cap.
    ASSERT_EQ(radii.size(), points.size());
    // An inner point of the cap of 5: 1 / H near 2R.
    EXPECT_NEAR(radii[10 * 21 + 10], 10.0f, 0.5f);
}

TEST(CurvatureFineMesh, EveryPathMeasuresAFineCapAlike)
{
    // A dimple of radius 1 meshed 0.01 apart: the fit's entries are near
    // 1e-8 and its determinant far below any fixed limit.
    const std::vector<Triangle> triangles = trianglesOf(heightField(20, 0.1f, concaveCap(1.0f)));
    RoundCornerDetector detector;
    const TopoTriangleMap map = detector.createTopoTriangleMap(triangles);
    std::vector<Point_CL> points;
    std::vector<NearInfo_CL> infos;
    for (const TvTopoPoint* p : map.points) {
        Point_CL q;
        q.x = p->position.x, q.y = p->position.y, q.z = p->position.z;
        points.push_back(q);
        infos.push_back(detect::nearInfoOf(*p));
    }
    const detect::CurvatureTable device =
        detect::vertexCurvatureTable(points, infos, detect::GapDevice::Device);
    const detect::CurvatureTable twin =
        detect::vertexCurvatureTable(points, infos, detect::GapDevice::Processor);
    ASSERT_TRUE(device.onDevice) << device.deviceError;
    ASSERT_EQ(map.points.size(), 21u * 21u);
    int inner = 0;
    for (size_t i = 0; i < map.points.size(); ++i) {
        const glm::vec3 at = map.points[i]->position;
        // The grid runs from -0.1 to 0.1 in steps of 0.01, so this skips the outermost points on
        // each side.
        if (std::abs(at.x) > 0.09f || std::abs(at.y) > 0.09f)
            continue; // the rim's points have half a neighbourhood
        ++inner;
        float H = 0.0f, K = 0.0f;
        ASSERT_TRUE(detector.calcVertexCurvature(map.points[i], H, K)) << i;
        // 1 / H is twice the radius on every path.
        EXPECT_NEAR(1.0f / H, 2.0f, 0.05f) << i;
        EXPECT_NEAR(1.0f / twin.mean[i], 1.0f / H, 0.01f) << i;
        // The mean is near 0.5 here, under the floor of 1 in sameValue, so the flat 1e-4 applies.
        EXPECT_TRUE(sameValue(device.mean[i], twin.mean[i])) << i;
        EXPECT_TRUE(sameValue(device.gauss[i], twin.gauss[i])) << i;
    }
    // 19 of the 21 points in each direction are left, 361 in all; the count shows that the loop
    // did not skip its way to a pass.
    EXPECT_EQ(inner, 19 * 19);
    const std::vector<float> radii = detector.detect_gpu(triangles);
    EXPECT_NEAR(radii[10 * 21 + 10], 2.0f, 0.05f);
}

TEST(CurvatureOcl, TriangleSearchInBatches)
{
    // 150 triangles: 450 corner points in batches of 200, 200 and 50.
    std::vector<Triangle> triangles;
    for (int i = 0; i < 150; ++i) {
        // Fifteen columns and ten rows: triangle 149 is in column 14, row 9, and starts at x 9.8,
        // y 8.1.
        const float x = 0.7f * static_cast<float>(i % 15), y = 0.9f * static_cast<float>(i / 15);
        Triangle t;
        t.vertices[0] = {x, y, 0}, t.vertices[1] = {x + 0.5f, y, 0.2f},
        t.vertices[2] = {x, y + 0.5f, 0.4f};
        triangles.push_back(t);
    }
    // Its box starts exactly 1.0 past the last corner on x.
    Triangle touching;
    // The second corner of triangle 149 is at x 10.3 and this box starts at 11.3. Both are at y
    // 8.1, so the gap is on x alone.
    touching.vertices[0] = {0.7f * 14 + 1.5f, 8.1f, 0}, touching.vertices[1] = {20, 8.1f, 0},
    touching.vertices[2] = {20, 9, 0};
    triangles.push_back(touching);
    const detect::TriangleSearch device =
        detect::searchTriangles(triangles, detect::GapDevice::Device);
    const detect::TriangleSearch processor =
        detect::searchTriangles(triangles, detect::GapDevice::Processor);
    ASSERT_TRUE(device.onDevice) << device.deviceError;
    EXPECT_EQ(device.near, processor.near);
    // 151 triangles with three corners each give 453 lists.
    ASSERT_EQ(device.near.size(), 453u);
    // The last cell's second corner (x 0.7 * 14 + 0.5) touches it.
    const std::vector<int32_t>& corner = device.near[3 * 149 + 1];
    // Index 150 is the touching triangle. The list read here is number 448, past the first two
    // batches of 200, so a wrong offset between batches would show up.
    EXPECT_NE(std::find(corner.begin(), corner.end(), 150), corner.end());
    EXPECT_EQ(searchTriangleMap_gpu(triangles), processor.near);
}
