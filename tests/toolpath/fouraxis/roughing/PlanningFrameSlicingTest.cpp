// Slicing a triangle soup into layers of oriented contours across a slice
// direction, on workpieces made in code.

#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

namespace shapes = brenwick::test::fouraxis;
using Path4d::SliceContour;
using ToolCollision::MeshSlicerTriangle;

// Twice the signed area in the plane of the first two coordinates.
double twiceArea(const SliceContour& c)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
        sum += double(c[j].x) * c[i].y - double(c[i].x) * c[j].y;
    return sum;
}

bool closedContour(const SliceContour& c)
{
    return c.size() >= 4 && c.front() == c.back();
}

Path4d::SliceSettings sliceSettings(float layerHeight, glm::vec3 direction = {0, 0, 1})
{
    Path4d::SliceSettings s;
    s.Direction = direction;
    s.LayerHeight = layerHeight;
    return s;
}

TEST(PlanningFrameSlicing, MeshesWithNothingToCutGiveNoLayers)
{
    const MeshSlicerTriangle degenerate{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    const MeshSlicerTriangle sliver{{0, 0, 0}, {0, 0, 1e-7f}, {0, 0, 5}};
    const float nan = std::nanf("");
    const std::vector<std::vector<MeshSlicerTriangle>> meshes{
        {},
        {degenerate, sliver},
        {{{0, 0, nan}, {1, 0, 0}, {0, 1, 3}}},
        // A flat square across the direction.
        {{{0, 0, 2}, {1, 0, 2}, {1, 1, 2}}, {{0, 0, 2}, {1, 1, 2}, {0, 1, 2}}},
        // Thinner than one layer.
        shapes::boxTriangles({0, 0, 0}, {1, 1, 0.5f})};
    for (std::size_t i = 0; i < meshes.size(); ++i)
        EXPECT_TRUE(Path4d::SliceTrianglesByLayer(sliceSettings(1.0f), meshes[i]).empty()) << i;
}

TEST(PlanningFrameSlicing, BoxGivesOneClosedCounterClockwiseLoopPerLayer)
{
    const auto layers = Path4d::SliceTrianglesByLayer(
        sliceSettings(3.0f), shapes::boxTriangles({0, 0, 0}, {10, 10, 10}));
    ASSERT_EQ(layers.size(), 3u);
    const float tolerance = std::sqrt(300.0f) * 1e-6f; // box diagonal * 1e-6
    int index = 0;
    for (const auto& [layer, contours] : layers) {
        EXPECT_EQ(layer, index);
        ASSERT_EQ(contours.size(), 1u);
        const SliceContour& c = contours[0];
        EXPECT_TRUE(closedContour(c));
        EXPECT_NEAR(twiceArea(c), 200.0, 1e-2);
        for (const glm::vec3& p : c) {
            EXPECT_NEAR(p.z, 3.0f * float(index + 1), tolerance);
            EXPECT_EQ(p.z, c[0].z); // one snapped height per layer
        }
        ++index;
    }
    // The heights themselves: one step above the lowest vertex, none at the top.
    EXPECT_EQ(Path4d::LayerHeights(sliceSettings(3.0f), 0.0f, 10.0f),
              (std::vector<float>{3.0f, 6.0f, 9.0f}));
    EXPECT_EQ(Path4d::LayerHeights(sliceSettings(2.5f), 0.0f, 10.0f),
              (std::vector<float>{2.5f, 5.0f, 7.5f}));
}

TEST(PlanningFrameSlicing, HolesRunClockwiseInsideCounterClockwiseOutlines)
{
    const auto layers =
        Path4d::SliceTrianglesByLayer(sliceSettings(2.0f), shapes::holedBlock(10, 4, 5));
    ASSERT_EQ(layers.size(), 2u);
    for (const auto& [layer, contours] : layers) {
        ASSERT_EQ(contours.size(), 2u) << layer;
        for (const SliceContour& c : contours) {
            EXPECT_TRUE(closedContour(c));
            const double area = twiceArea(c) / 2.0;
            const bool outer = std::fabs(area) > 100.0;
            EXPECT_NEAR(area, outer ? 400.0 : -64.0, 1e-2) << layer;
        }
    }

    // Nesting decides, not the given order: a reversed outline and a
    // counter-clockwise hole are both turned.
    const auto square = [](float r, bool ccw) {
        SliceContour c{{-r, -r, 0}, {r, -r, 0}, {r, r, 0}, {-r, r, 0}, {-r, -r, 0}};
        if (!ccw)
            std::reverse(c.begin(), c.end());
        return c;
    };
    std::vector<SliceContour> nested{square(1, true), square(10, false), square(5, true)};
    Path4d::OrientClosedContours(nested, 1e-4f);
    EXPECT_GT(twiceArea(nested[0]), 0.0); // island inside the hole
    EXPECT_GT(twiceArea(nested[1]), 0.0); // outline
    EXPECT_LT(twiceArea(nested[2]), 0.0); // hole
}

TEST(PlanningFrameSlicing, TrianglesMeetingThePlaneAtAVertex)
{
    Path4d::SliceSegment s;
    // One vertex in the plane, the others on opposite sides: from that
    // vertex to the opposite edge.
    ASSERT_TRUE(
        Path4d::IntersectTriangleAtHeight({{0, 0, 1}, {0, 2, 0}, {2, 0, 2}}, 1.0f, 1e-4f, s));
    const bool vertexFirst = s.First == glm::vec3(0, 0, 1);
    EXPECT_TRUE(vertexFirst || s.Second == glm::vec3(0, 0, 1));
    const glm::vec3 other = vertexFirst ? s.Second : s.First;
    EXPECT_NEAR(other.x, 1.0f, 1e-6f);
    EXPECT_NEAR(other.y, 1.0f, 1e-6f);
    EXPECT_EQ(other.z, 1.0f);
    // Touching the plane with its lowest or highest vertex only, or lying in it.
    EXPECT_FALSE(
        Path4d::IntersectTriangleAtHeight({{0, 0, 1}, {1, 0, 2}, {0, 1, 2}}, 1.0f, 1e-4f, s));
    EXPECT_FALSE(
        Path4d::IntersectTriangleAtHeight({{0, 0, 2}, {1, 0, 1}, {0, 1, 1}}, 2.0f, 1e-4f, s));
    EXPECT_FALSE(
        Path4d::IntersectTriangleAtHeight({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 1.0f, 1e-4f, s));
    // A crossing shorter than the tolerance is no segment.
    EXPECT_FALSE(Path4d::IntersectTriangleAtHeight({{0, 0, 0}, {1e-5f, 0, 2}, {0, 1e-5f, 2}}, 1.0f,
                                                   1e-4f, s));
}

TEST(PlanningFrameSlicing, ChainingJoinsEndsOnOneGridPointAndKeepsOpenChainsAsWalked)
{
    const float e = 0.01f;
    // A triangle whose corners meet only after snapping; a segment that
    // snaps to one point is dropped.
    const std::vector<Path4d::SliceSegment> loop{{{0, 0, 0}, {1, 0, 0}},
                                                 {{1.003f, 0.002f, 0}, {0, 1, 0}},
                                                 {{0.5f, 0.5f, 0}, {0.501f, 0.5f, 0}},
                                                 {{0, 1.004f, 0}, {0.004f, 0, 0}}};
    auto contours = Path4d::ChainSegmentsIntoContours(loop, e);
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].size(), 4u);
    EXPECT_EQ(contours[0].front(), contours[0].back());

    // An open patch: chained end to end whichever segment came first, never
    // closed and never turned.
    const std::vector<Path4d::SliceSegment> open{{{1, 0, 0}, {2, 0, 0}},
                                                 {{0, 0, 0}, {1, 0, 0}},
                                                 {{2, 0, 0}, {2, 1, 0}},
                                                 {{2, 1, 0}, {0, 1, 0}}};
    contours = Path4d::ChainSegmentsIntoContours(open, e);
    ASSERT_EQ(contours.size(), 1u);
    ASSERT_EQ(contours[0].size(), 5u);
    const SliceContour walked = contours[0];
    EXPECT_NE(walked.front(), walked.back());
    const bool fromStart = walked.front() == glm::vec3(0, 0, 0);
    EXPECT_TRUE(fromStart || walked.back() == glm::vec3(0, 0, 0));
    Path4d::OrientClosedContours(contours, e);
    EXPECT_EQ(contours[0], walked);

    // Far from the origin a fine grid needs more than 32-bit keys
    // (1e6 mm / 1e-4 mm = 1e10 units).
    const float x = 1.0e6f;
    const std::vector<Path4d::SliceSegment> far{
        {{x, x, 0}, {x + 1, x, 0}}, {{x + 1, x, 0}, {x, x + 1, 0}}, {{x, x + 1, 0}, {x, x, 0}}};
    contours = Path4d::ChainSegmentsIntoContours(far, 1e-4f);
    ASSERT_EQ(contours.size(), 1u);
    ASSERT_EQ(contours[0].size(), 4u);
    for (const glm::vec3& p : contours[0]) {
        EXPECT_NEAR(p.x, x + 0.5f, 0.51f);
        EXPECT_NEAR(p.y, x + 0.5f, 0.51f);
    }
}

TEST(PlanningFrameSlicing, FarFromTheOriginAndAcrossOtherDirections)
{
    // 1e6 mm out with the minimum tolerance 1e-4: keys past 2^31 units.
    const float x = 1.0e6f;
    auto layers = Path4d::SliceTrianglesByLayer(
        sliceSettings(4.0f), shapes::boxTriangles({x, x, 0}, {x + 10, x + 10, 10}));
    ASSERT_EQ(layers.size(), 2u);
    for (const auto& [layer, contours] : layers) {
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_TRUE(closedContour(contours[0]));
        EXPECT_GT(twiceArea(contours[0]), 0.0);
        for (const glm::vec3& p : contours[0]) {
            EXPECT_GE(p.x, x - 0.07f);
            EXPECT_LE(p.y, x + 10.07f);
        }
    }

    // Along +X the planes are x = const and the points come back in the
    // input frame; -X has a finite frame too.
    for (const glm::vec3 direction : {glm::vec3(1, 0, 0), glm::vec3(-2, 0, 0)}) {
        layers = Path4d::SliceTrianglesByLayer(sliceSettings(3.0f, direction),
                                               shapes::boxTriangles({0, -1, -2}, {10, 1, 2}));
        ASSERT_EQ(layers.size(), 3u) << direction.x;
        const float sign = direction.x > 0 ? 1.0f : -1.0f;
        int index = 0;
        for (const auto& [layer, contours] : layers) {
            ASSERT_EQ(contours.size(), 1u);
            const float planeX =
                sign > 0 ? 3.0f * float(index + 1) : 10.0f - 3.0f * float(index + 1);
            for (const glm::vec3& p : contours[0]) {
                EXPECT_NEAR(p.x, planeX, 1e-4f);
                EXPECT_LE(std::fabs(p.y), 1.0f + 1e-4f);
                EXPECT_LE(std::fabs(p.z), 2.0f + 1e-4f);
            }
            ++index;
        }
    }
}

TEST(PlanningFrameSlicing, RefusesUnusableSettingsAndTooManyLayers)
{
    const auto box = shapes::boxTriangles({0, 0, 0}, {10, 10, 10});
    const auto error = [&](const Path4d::SliceSettings& s) {
        try {
            Path4d::SliceTrianglesByLayer(s, box);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(error(sliceSettings(1e-6f)), "Slice layer count exceeds 1000000");
    EXPECT_EQ(error(sliceSettings(1.0f, glm::vec3(0.0f))),
              "Slice direction must be a finite non-zero vector");
    EXPECT_EQ(error(sliceSettings(0.0f)), "Slice layer height must be a positive number");
    EXPECT_EQ(error(sliceSettings(std::nanf(""))), "Slice layer height must be a positive number");
    Path4d::SliceSettings s = sliceSettings(1.0f);
    s.MinimumTolerance = -1.0f;
    EXPECT_EQ(error(s), "Slice tolerance must be a positive number");
    // A step that vanishes beside the heights ends at the limit too.
    EXPECT_THROW(Path4d::LayerHeights(sliceSettings(1e-9f), 1000.0f, 2000.0f),
                 std::invalid_argument);
}

// A closed cylinder of radius 10 about Z from 0 to 10 whose one inner vertex
// ring lies at ringHeight; the caps are fans about their centres.
std::vector<MeshSlicerTriangle> cylinderWithRingAt(float ringHeight, int facets = 64)
{
    const float heights[3] = {0.0f, ringHeight, 10.0f};
    const auto at = [&](int ring, int facet) {
        const double a = 2.0 * Math::kPi * (facet % facets) / facets;
        return glm::vec3(float(10.0 * std::cos(a)), float(10.0 * std::sin(a)), heights[ring]);
    };
    std::vector<MeshSlicerTriangle> triangles;
    for (int l = 0; l < facets; ++l) {
        triangles.push_back({{0, 0, 0}, at(0, l + 1), at(0, l)});
        triangles.push_back({{0, 0, 10}, at(2, l), at(2, l + 1)});
        for (int r = 0; r < 2; ++r) {
            triangles.push_back({at(r, l), at(r + 1, l), at(r + 1, l + 1)});
            triangles.push_back({at(r, l), at(r + 1, l + 1), at(r, l + 1)});
        }
    }
    return triangles;
}

TEST(PlanningFrameSlicing, PlaneBesideAVertexRingStillGivesClosedLayers)
{
    // The ring lies just below or above the plane at 5, nearer than the
    // tolerance (1e-4) on the triangles with one corner on it: their
    // crossings are too short to keep, and the ends of their neighbours'
    // segments snap to different grid points on either side of them.
    for (const float ring : {5.00035f, 4.99965f, 5.00002f}) {
        const auto layers =
            Path4d::SliceTrianglesByLayer(sliceSettings(1.0f), cylinderWithRingAt(ring));
        ASSERT_EQ(layers.size(), 9u) << ring;
        for (const auto& [layer, contours] : layers) {
            ASSERT_EQ(contours.size(), 1u) << ring << " layer " << layer;
            EXPECT_TRUE(closedContour(contours[0])) << ring << " layer " << layer;
            EXPECT_GT(twiceArea(contours[0]), 0.0) << ring << " layer " << layer;
            for (const glm::vec3& p : contours[0])
                EXPECT_NEAR(std::hypot(p.x, p.y), 10.0f, 0.1f) << ring << " layer " << layer;
        }
    }
}

TEST(PlanningFrameSlicing, TrianglesSharingASlantedEdgeCrossItAtOnePoint)
{
    // Neighbouring faces run each slanted edge in opposite directions; at
    // several of these heights the two ways round give points on either side
    // of a grid line.
    const glm::vec3 a{0, 0, 0}, b{40, 0, 0}, c{0, 40, 0}, apex{5, 7.226f, 40};
    const std::vector<MeshSlicerTriangle> tetrahedron{
        {a, c, b}, {a, b, apex}, {b, c, apex}, {c, a, apex}};
    const auto layers = Path4d::SliceTrianglesByLayer(sliceSettings(1.0f), tetrahedron);
    ASSERT_EQ(layers.size(), 39u);
    for (const auto& [layer, contours] : layers) {
        ASSERT_EQ(contours.size(), 1u) << layer;
        EXPECT_TRUE(closedContour(contours[0])) << layer;
        EXPECT_EQ(contours[0].size(), 4u) << layer;
    }
}

TEST(PlanningFrameSlicing, SameLayersAtOneAndFourThreads)
{
    const auto shaft = shapes::shaftTriangles(shapes::steppedShaftShape(90));
    const Path4d::SliceSettings s = sliceSettings(0.5f, glm::vec3(1, 0, 0));
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const Path4d::SlicedLayers one = Path4d::SliceTrianglesByLayer(s, shaft);
    omp_set_num_threads(4);
    const Path4d::SlicedLayers four = Path4d::SliceTrianglesByLayer(s, shaft);
    omp_set_num_threads(threads);
    // 119 planes, less the two in the shoulders' planes, which only touch
    // the walls with their ends.
    EXPECT_EQ(one.size(), 117u);
    EXPECT_EQ(one.count(39), 0u);
    EXPECT_EQ(one.count(79), 0u);
    EXPECT_TRUE(one == four);
    for (const auto& [layer, contours] : one) {
        ASSERT_EQ(contours.size(), 1u) << layer;
        EXPECT_TRUE(closedContour(contours[0]));
    }
}

} // namespace
