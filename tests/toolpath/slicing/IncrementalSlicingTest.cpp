// The slicing core: plane heights, the bucket sweep, cutting one triangle,
// and chaining a plane's segments into contours.

#include "toolpath/slicing/IncrementalSlicing.h"
#include "tests/toolpath/slicing/SlicingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using namespace slicingtest;

namespace {

glm::AABB zBox(float zmin, float zmax)
{
    glm::AABB box;
    box.extend(glm::vec3(0.0f, 0.0f, zmin));
    box.extend(glm::vec3(1.0f, 1.0f, zmax));
    return box;
}

struct UniformCase
{
    float zmin, zmax, thickness;
    float spacing;
    std::vector<float> planes;
};

// Slices the soup at uniform planes and returns the contours per plane.
std::vector<std::vector<struct Contour>>
sliceUniform(const std::vector<glm::vec3>& soup, float zmin, float zmax, float thickness,
             std::vector<std::vector<Triangle>>* cut = nullptr,
             std::vector<float>* planesOut = nullptr)
{
    float spacing = 0.0f;
    testing::internal::CaptureStdout();
    const std::vector<float> planes =
        compute_planes(zBox(zmin, zmax), thickness, "false", 0.004, &spacing);
    testing::internal::GetCapturedStdout();
    std::vector<std::vector<struct Contour>> contours(planes.size());
    auto triangles = IncrementalSlicing(soup, planes, spacing, false, contours, true, true);
    if (cut)
        *cut = triangles;
    if (planesOut)
        *planesOut = planes;
    return contours;
}

} // namespace

TEST(IncrementalSlicingPlanes, UniformPlanesLieOnOddMultiplesOfEpsOneSpacingApart)
{
    std::vector<float> tenPlanes;
    for (int i = 0; i < 10; ++i)
        tenPlanes.push_back(static_cast<float>(i * static_cast<double>(1.0f) + 0.004f));
    const UniformCase cases[] = {
        {0.0f, 1.0f, 0.5f, 0.504f, {0.004f, 0.508f}},
        {0.0f, 10.0f, 1.0f, 1.0f, tenPlanes},
        // A thickness below eps rounds to a spacing of 0: no planes at all
        // instead of a count without end.
        {0.0f, 1.0f, 0.001f, 0.0f, {}},
        // The planes strictly inside the box only.
        {0.214f, 0.218f, 0.504f, 0.504f, {}},
    };
    for (const UniformCase& c : cases) {
        SCOPED_TRACE(c.thickness);
        float spacing = -1.0f;
        testing::internal::CaptureStdout();
        const auto planes =
            compute_planes(zBox(c.zmin, c.zmax), c.thickness, "false", 0.004, &spacing);
        testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(spacing, c.spacing);
        ASSERT_EQ(planes.size(), c.planes.size());
        for (std::size_t i = 0; i < planes.size(); ++i)
            EXPECT_NEAR(planes[i], c.planes[i], 1e-5f) << i;
    }
}

TEST(IncrementalSlicingPlanes, UniformPlanesPrintTheirFourLines)
{
    float spacing = 0.0f;
    testing::internal::CaptureStdout();
    compute_planes(zBox(0.0f, 1.0f), 0.5f, "false", 0.004, &spacing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "eps = 0.004\nmax thickness = 0.5\nrounded plane spacing spacing = 0.504\n"
              "model zmin = 0, model zmax = 1, first plane Z = -0.5, number of planes = 4\n");
}

TEST(IncrementalSlicingPlanes, RandomPlanesStartAtTheBottomAndStepWithinTheThickness)
{
    std::srand(7);
    float spacing = 42.0f;
    const auto planes = compute_planes(zBox(0.0f, 3.0f), 0.3f, "true", 0.004, &spacing);
    EXPECT_EQ(spacing, 42.0f); // not written in this mode
    ASSERT_GT(planes.size(), 10u);
    EXPECT_EQ(planes.front(), 0.0f);
    for (std::size_t i = 1; i < planes.size(); ++i) {
        EXPECT_GT(planes[i], planes[i - 1]);
        EXPECT_LT(planes[i], 3.0f);
        EXPECT_LE(planes[i] - planes[i - 1], 0.3f + 0.009f);
        // Odd multiples of eps.
        const double steps = std::round(planes[i] / 0.004);
        EXPECT_NEAR(planes[i], steps * 0.004, 1e-5);
        EXPECT_EQ(std::llround(steps) % 2 != 0, true);
    }
}

TEST(IncrementalSlicingPlanes, RoundingAndBisection)
{
    EXPECT_FLOAT_EQ(xround(0.5f, 0.004, 2, 0), 0.504f);
    EXPECT_FLOAT_EQ(xround(-0.504f, 0.004, 2, 1), -0.5f);
    EXPECT_FLOAT_EQ(xround(0.0039f, 0.004, 2, 1), 0.004f);
    EXPECT_EQ(v3_round(0.5f, -0.5f, 0.0f, 0.004), glm::vec3(0.504f, -0.504f, 0.0f));

    const std::vector<float> planes = {1.0f, 2.0f, 3.0f};
    const std::pair<float, int> bisect[] = {{0.5f, 0}, {1.0f, 1}, {2.5f, 2}, {3.0f, 3}, {9.0f, 3}};
    for (const auto& [z, index] : bisect)
        EXPECT_EQ(IncrementalSlicing_binary_search(z, planes), index) << z;

    HashV3 hash;
    EXPECT_EQ(hash(glm::vec3(0.0f, -0.0f, 1.0f)), hash(glm::vec3(-0.0f, 0.0f, 1.0f)));
}

TEST(IncrementalSlicingSweep, UnitCubeGivesOneClosedCounterClockwiseSquarePerPlane)
{
    std::vector<std::vector<Triangle>> cut;
    std::vector<float> planes;
    const auto contours =
        sliceUniform(boxSoup(glm::vec3(0.0f), glm::vec3(1.0f)), 0.0f, 1.0f, 0.5f, &cut, &planes);
    ASSERT_EQ(planes.size(), 2u);
    for (std::size_t i = 0; i < planes.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(contours[i].size(), 1u);
        const struct Contour& c = contours[i][0];
        EXPECT_TRUE(c.external);
        EXPECT_FALSE(c.clockwise);
        EXPECT_EQ(c.points.front(), c.points.back());
        EXPECT_TRUE(sameRing(corners(c.points), square(0, 0, 1, 1, true, planes[i])));
        for (const glm::vec3& p : c.points)
            EXPECT_EQ(p.z, planes[i]);
        // The eight side triangles only: the bottom face is dropped at the
        // first plane, the top face never reached.
        EXPECT_EQ(cut[i].size(), 8u);
    }
}

TEST(IncrementalSlicingSweep, VerticesOnAPlaneCountAsAboveIt)
{
    // The plane at the cube's bottom cuts nothing; the one at its top cuts
    // the side triangles whose top edge lies on it, along that edge.
    std::vector<std::vector<struct Contour>> contours(2);
    auto cut = IncrementalSlicing(boxSoup(glm::vec3(0.0f), glm::vec3(1.0f)), {0.0f, 1.0f}, 0.0f,
                                  false, contours, true, true);
    EXPECT_TRUE(cut[0].empty());
    EXPECT_TRUE(contours[0].empty());
    EXPECT_EQ(cut[1].size(), 4u);
    ASSERT_EQ(contours[1].size(), 1u);
    EXPECT_TRUE(sameRing(corners(contours[1][0].points), square(0, 0, 1, 1, true, 1.0f)));

    // A top vertex on the middle plane: cut by the plane below only.
    std::vector<std::vector<struct Contour>> three(3);
    cut = IncrementalSlicing({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0.5f, 1.0f, 1.5f}, 0.5f, false,
                             three, true, true);
    EXPECT_EQ(cut[0].size(), 1u);
    EXPECT_TRUE(cut[1].empty());
    EXPECT_TRUE(cut[2].empty());

    // A middle vertex on the plane: from that vertex to the opposite edge.
    Triangle t;
    t.vertices[0] = {0, 0, 0};
    t.vertices[1] = {2, 0, 1};
    t.vertices[2] = {0, 2, 2};
    const LineSegment s = R3_Mesh_Triangle_slice(t, 1.0f);
    EXPECT_EQ(s.p0, glm::vec3(2, 0, 1));
    EXPECT_EQ(s.p1, glm::vec3(0, 1, 1));
    EXPECT_TRUE(s.vertical);
}

TEST(IncrementalSlicingSweep, BadSoupsAndNoPlanesGiveNothing)
{
    std::vector<glm::vec3> seven = boxSoup(glm::vec3(0.0f), glm::vec3(1.0f));
    seven.resize(7);
    std::vector<std::vector<struct Contour>> contours(1);
    auto cut = IncrementalSlicing(seven, {0.5f}, 0.0f, false, contours, true, true);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(cut[0].empty());
    EXPECT_TRUE(contours[0].empty());

    std::vector<std::vector<struct Contour>> none;
    cut = IncrementalSlicing(boxSoup(glm::vec3(0.0f), glm::vec3(1.0f)), {}, 0.0f, false, none, true,
                             true);
    EXPECT_TRUE(cut.empty());
    EXPECT_TRUE(none.empty());
}

TEST(IncrementalSlicingSweep, TrianglesThatAreNotFiniteAreSkipped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<glm::vec3> clean = boxSoup(glm::vec3(0.0f), glm::vec3(1.0f));
    for (const glm::vec3 bad :
         {glm::vec3(0.5f, 0.5f, nan), glm::vec3(nan, 0.5f, 0.5f), glm::vec3(0.5f, inf, 0.5f)}) {
        std::vector<glm::vec3> soup = clean;
        soup.insert(soup.end(), {glm::vec3(0, 0, 0.2f), bad, glm::vec3(1, 1, 0.9f)});
        std::vector<std::vector<struct Contour>> expected(1), actual(1);
        IncrementalSlicing(clean, {0.5f}, 0.0f, false, expected, true, true);
        const auto cut = IncrementalSlicing(soup, {0.5f}, 0.0f, false, actual, true, true);
        EXPECT_EQ(cut[0].size(), 8u);
        ASSERT_EQ(actual[0].size(), 1u);
        EXPECT_TRUE(sameRing(actual[0][0].points, expected[0][0].points));
    }
}

TEST(IncrementalSlicingSweep, ABucketFarBeyondTheSpacingIsClampedNotOverflowed)
{
    // A spacing that does not match the planes puts the triangle's index
    // far beyond the int range before the clamp.
    std::vector<std::vector<struct Contour>> contours(2);
    const auto cut = IncrementalSlicing(boxSoup(glm::vec3(0.0f), glm::vec3(1.0f)), {0.0f, 1e9f},
                                        1e-30f, false, contours, true, true);
    EXPECT_TRUE(cut[0].empty());
    EXPECT_TRUE(cut[1].empty());
}

TEST(IncrementalSlicingChains, SegmentsSnapToTheGridAndChainIntoContours)
{
    const float z = 0.5f;
    auto seg = [z](glm::vec2 a, glm::vec2 b) {
        LineSegment s;
        s.p0 = glm::vec3(a, z);
        s.p1 = glm::vec3(b, z);
        return s;
    };

    // A segment within one grid cell vanishes.
    std::vector<LineSegment> tiny = {seg({0.001f, 0.0f}, {0.003f, 0.001f})};
    std::vector<std::vector<struct Contour>> contours(1);
    ContourConstruction(tiny, contours, 0, z);
    EXPECT_TRUE(contours[0].empty());

    // An open chain A-B-C-D listed out of order is extended at both ends.
    const glm::vec2 a(0, 0), b(1, 0), c(2, 1), d(3, 1);
    std::vector<LineSegment> chain = {seg(b, c), seg(c, d), seg(a, b)};
    ContourConstruction(chain, contours, 0, z);
    ASSERT_EQ(contours[0].size(), 1u);
    const auto& open = contours[0][0].points;
    ASSERT_EQ(open.size(), 4u);
    const bool forward = open.front() == glm::vec3(a, z);
    EXPECT_EQ(open.front(), glm::vec3(forward ? a : d, z));
    EXPECT_EQ(open[1], glm::vec3(forward ? b : c, z));
    EXPECT_EQ(open[2], glm::vec3(forward ? c : b, z));
    EXPECT_EQ(open.back(), glm::vec3(forward ? d : a, z));

    // Ends that should touch but snap to different grid points leave the
    // loop open there.
    contours.assign(1, {});
    std::vector<LineSegment> gap = {seg({0, 0}, {1, 0}), seg({1.006f, 0}, {1, 1}),
                                    seg({1, 1}, {0, 0})};
    ContourConstruction(gap, contours, 0, z);
    ASSERT_EQ(contours[0].size(), 1u);
    EXPECT_NE(contours[0][0].points.front(), contours[0][0].points.back());
    EXPECT_EQ(contours[0][0].points.size(), 4u);
    for (const glm::vec3& p : contours[0][0].points) {
        EXPECT_EQ(p.x * 128.0f, std::round(p.x * 128.0f));
        EXPECT_EQ(p.y * 128.0f, std::round(p.y * 128.0f));
    }
}
