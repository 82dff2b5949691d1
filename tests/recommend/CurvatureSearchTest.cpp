// The neighbourhood records of the curvature kernel and the processor
// twins of the curvature and triangle-search kernels.
#include "recommend/detect/CurvatureSearch.h"
#include "geometry/MathConstants.h"
#include "recommend/detect/RoundCornerDetector.h"

#include "tests/support/shapes/SurfaceMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brenwick::test::shapes;

namespace {

// A fan of `count` triangles around the origin, which starts each one.
std::vector<Triangle> fan(int count)
{
    std::vector<Triangle> out;
    for (int i = 0; i < count; ++i) {
        const float a0 = Math::kTwoPiF * static_cast<float>(i) / static_cast<float>(count);
        const float a1 = Math::kTwoPiF * static_cast<float>(i + 1) / static_cast<float>(count);
        Triangle t;
        t.vertices[0] = {0, 0, 0};
        t.vertices[1] = {std::cos(a0), std::sin(a0), 0.1f};
        t.vertices[2] = {std::cos(a1), std::sin(a1), 0.1f};
        out.push_back(t);
    }
    return out;
}

} // namespace

TEST(CurvatureSearch, TwinMatchesTheProcessorFit)
{
    RoundCornerDetector detector;
    const TopoTriangleMap cap =
        detector.createTopoTriangleMap(trianglesOf(heightField(20, 2.0f, concaveCap(5.0f))));
    int compared = 0;
    for (const TvTopoPoint* point : cap.points) {
        float H = 0, K = 0, mean = 0, gauss = 0;
        Point_CL p;
        p.x = point->position.x, p.y = point->position.y, p.z = point->position.z;
        detect::vertexCurvatureTwin(p, detect::nearInfoOf(*point), mean, gauss);
        if (!detector.calcVertexCurvature(point, H, K)) {
            continue;
        }
        ASSERT_FALSE(std::isnan(mean));
        EXPECT_NEAR(mean, H, 1e-3 * std::abs(H) + 1e-4);
        // Four times the processor's Gaussian value.
        EXPECT_NEAR(gauss, 4.0f * K, 1e-2 * std::abs(4.0f * K) + 1e-4);
        ++compared;
    }
    EXPECT_GT(compared, 300);

    // A lone triangle's points: singular, NaN.
    const TopoTriangleMap lone = detector.createTopoTriangleMap({fan(1).front()});
    float mean = 0, gauss = 0;
    Point_CL origin;
    detect::vertexCurvatureTwin(origin, detect::nearInfoOf(*lone.points[0]), mean, gauss);
    EXPECT_TRUE(std::isnan(mean));
    EXPECT_TRUE(std::isnan(gauss));
}

TEST(CurvatureSearch, TriangleSearchOnTheProcessor)
{
    // The second triangle's box starts exactly 1.0 beyond the first
    // triangle's corners on x: touching counts.
    Triangle a, b, c;
    a.vertices[0] = {0, 0, 0}, a.vertices[1] = {0, 1, 0}, a.vertices[2] = {0, 0, 1};
    b.vertices[0] = {1, 0, 0}, b.vertices[1] = {2, 0, 0}, b.vertices[2] = {2, 1, 0};
    c.vertices[0] = {1.01f, 5, 0}, c.vertices[1] = {2, 5, 0}, c.vertices[2] = {2, 6, 0};
    const detect::TriangleSearch found =
        detect::searchTriangles({a, b, c}, detect::GapDevice::Processor);
    ASSERT_EQ(found.near.size(), 9u);
    EXPECT_EQ(found.near[0], (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(found.near[6], (std::vector<int32_t>{2}));
    EXPECT_FALSE(found.onDevice);
    EXPECT_TRUE(detect::searchTriangles({}, detect::GapDevice::Processor).near.empty());
}
