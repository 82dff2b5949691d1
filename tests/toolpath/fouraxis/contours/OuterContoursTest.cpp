/*
 * Slices simple solids into layers and checks the closed outer contours that come back, with their
 * keys, heights, winding and count. Most tests build a triangle list, pass it to
 * ExtractRobustOuterContours with a slice direction, a layer spacing and a small tolerance, and
 * measure each contour with doubledArea, whose sign gives the winding and whose size gives the
 * section. Layer key k lies (k + 1) spacings above the lowest point along the slice direction. One
 * test works on the edge graph directly to check how gaps are closed, and the last compares runs
 * on one and four threads.
 */
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/contours/SliceLoops.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <stdexcept>

namespace {

namespace sliceShapes = brenwick::test::fouraxis;

// Twice the signed area of a closed contour in the plane of the two given axes.
double doubledArea(const std::vector<glm::vec3>& contour, int ax, int ay)
{
    // This is the shoelace sum without its final half, so a unit square gives 2, positive when it
    // runs counter-clockwise from axis ax towards axis ay. The loop does not wrap around, so the
    // contour must repeat its first point at the end. Writing the bound as i + 1 < size keeps an
    // empty contour from underflowing.
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < contour.size(); ++i)
        sum += double(contour[i][ax]) * contour[i + 1][ay] -
               double(contour[i + 1][ax]) * contour[i][ay];
    return sum;
}

TEST(RobustOuterContours, NothingToSliceGivesNothing)
{
    // The stale entry under key 3 shows that the raw output is cleared even when there is nothing
    // to slice.
    LayerContourMap raw{{3, {{glm::vec3(1.0f)}}}};
    EXPECT_TRUE(
        FourAxisContours::ExtractRobustOuterContours({}, {0, 0, 1}, 0.25f, 1e-5f, &raw).empty());
    EXPECT_TRUE(raw.empty());
    for (const float spacing : {0.0f, -1.0f}) {
        // The call before has emptied the map, so it is filled again for each spacing.
        raw = {{3, {{glm::vec3(1.0f)}}}};
        EXPECT_TRUE(FourAxisContours::ExtractRobustOuterContours(sliceShapes::unitCube(), {0, 0, 1},
                                                                 spacing, 1e-5f, &raw)
                        .empty());
        EXPECT_TRUE(raw.empty());
    }
}

TEST(RobustOuterContours, UnitCubeGivesCounterClockwiseSquares)
{
    LayerContourMap raw;
    const LayerContourMap layers = FourAxisContours::ExtractRobustOuterContours(
        sliceShapes::unitCube(), {0, 0, 1}, 0.25f, 1e-5f, &raw);
    // A spacing of 0.25 over a height of 1 gives planes at 0.25, 0.5 and 0.75. The bottom and top
    // faces get no layer.
    ASSERT_EQ(layers.size(), 3u);
    int expectedKey = 0;
    for (const auto& [key, contours] : layers) {
        EXPECT_EQ(key, expectedKey);
        ASSERT_EQ(contours.size(), 1u);
        const std::vector<glm::vec3>& square = contours[0];
        // Four corners and the repeated first point. A cut also meets each side face's diagonal,
        // and those points, lying on straight edges, must be gone from the result.
        ASSERT_EQ(square.size(), 5u);
        EXPECT_EQ(square.front(), square.back());
        for (const glm::vec3& p : square) {
            EXPECT_NEAR(p.z, 0.25f * float(key + 1), 1e-6f);
            EXPECT_TRUE(std::fabs(p.x) < 1e-6f || std::fabs(p.x - 1.0f) < 1e-6f);
            EXPECT_TRUE(std::fabs(p.y) < 1e-6f || std::fabs(p.y - 1.0f) < 1e-6f);
        }
        EXPECT_NEAR(doubledArea(square, 0, 1), 2.0, 1e-5);
        // Two triangles per side face: two raw segments each.
        ASSERT_EQ(raw.at(key).size(), 8u);
        ++expectedKey;
    }
    // The slice direction's length does not matter.
    EXPECT_EQ(FourAxisContours::ExtractRobustOuterContours(sliceShapes::unitCube(), {0, 0, 2},
                                                           0.25f, 1e-5f),
              layers);
    // Contours that are already outer ones pass through this filter unchanged.
    EXPECT_EQ(FourAxisContours::KeepOnlyOuterContours(layers, {0, 0, 1}, 0.1), layers);
}

TEST(RobustOuterContours, SliceFrameAlongPlusAndMinusX)
{
    // Cut across x, the box has a section of 1 by 2, so the doubled area is 4, and a length of 4
    // at spacing 1 leaves planes at x = 1, 2 and 3.
    const sliceShapes::Triangles box = sliceShapes::boxTriangles({0, 0, 0}, {4, 1, 2});
    const LayerContourMap plus =
        FourAxisContours::ExtractRobustOuterContours(box, {1, 0, 0}, 1.0f, 1e-5f);
    ASSERT_EQ(plus.size(), 3u);
    for (const auto& [key, contours] : plus) {
        ASSERT_EQ(contours.size(), 1u);
        for (const glm::vec3& p : contours[0])
            EXPECT_NEAR(p.x, float(key + 1), 1e-5f);
        // x' = y, y' = z: counter-clockwise in (y, z).
        EXPECT_NEAR(doubledArea(contours[0], 1, 2), 4.0, 1e-4);
    }
    const LayerContourMap minus =
        FourAxisContours::ExtractRobustOuterContours(box, {-1, 0, 0}, 1.0f, 1e-5f);
    ASSERT_EQ(minus.size(), 3u);
    for (const auto& [key, contours] : minus) {
        ASSERT_EQ(contours.size(), 1u);
        // Heights are counted along the slice direction, so slicing towards -x starts from the
        // face at x = 4: key 0 lies at x = 3 and key 2 at x = 1.
        for (const glm::vec3& p : contours[0]) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_NEAR(p.x, 3.0f - float(key), 1e-5f);
        }
    }
}

TEST(RobustOuterContours, OuterBoundariesOfHolesBodiesAndFlippedFaces)
{
    sliceShapes::Triangles twoBodies = sliceShapes::boxTriangles({0, 0, 0}, {1, 1, 1});
    const sliceShapes::Triangles second = sliceShapes::boxTriangles({3, 0, 0}, {4, 1, 1});
    twoBodies.insert(twoBodies.end(), second.begin(), second.end());
    sliceShapes::Triangles flipped = sliceShapes::unitCube();
    // Swapping two corners reverses the winding of every third triangle. The contour must still
    // come out whole and counter-clockwise, so its direction cannot rest on the mesh's winding.
    for (std::size_t i = 0; i < flipped.size(); i += 3)
        std::swap(flipped[i].v1, flipped[i].v2);
    // Weld cells far from the origin need 64-bit indices.
    const sliceShapes::Triangles farAway =
        sliceShapes::boxTriangles({30000, -30000, 0}, {30001, -29999, 1});
    struct Case
    {
        const char* name;
        sliceShapes::Triangles mesh;
        std::size_t contours;
        double doubledAreaEach;
    };
    // The holed block expects a single contour per layer, so the boundary of the hole must not be
    // returned. For the distant box, 30000 divided by the tolerance of 1e-5 is 3e9, more than an
    // int32 can hold.
    const Case cases[] = {
        {"holed block", sliceShapes::holedBlock(10, 4, 5), 1, 800.0},
        {"two bodies", twoBodies, 2, 2.0},
        {"flipped triangles", flipped, 1, 2.0},
        {"far from the origin", farAway, 1, 2.0},
    };
    for (const Case& c : cases) {
        const LayerContourMap layers =
            FourAxisContours::ExtractRobustOuterContours(c.mesh, {0, 0, 1}, 0.25f, 1e-5f);
        // Without this check an empty result would pass, since the loop below would have nothing
        // to test.
        ASSERT_FALSE(layers.empty()) << c.name;
        for (const auto& [key, contours] : layers) {
            ASSERT_EQ(contours.size(), c.contours) << c.name << " layer " << key;
            // Dividing by the expected area makes the tolerance relative: 1e-3 allows 0.8 on a
            // doubled area of 800 but only 0.002 on one of 2.
            for (const auto& contour : contours)
                EXPECT_NEAR(doubledArea(contour, 0, 1) / c.doubledAreaEach, 1.0, 1e-3) << c.name;
        }
    }
}

TEST(RobustOuterContours, FacingFreeEndsAreBridged)
{
    // Two open chains along x whose inner ends face each other 0.5 apart, and
    // a third end pointing across them.
    const std::vector<glm::vec3> vertices{{-2, 0, 0}, {0, 0, 0},      {0.5f, 0, 0},
                                          {2, 0, 0},  {0.25f, -3, 0}, {0.25f, -0.6f, 0}};
    // Vertices 1 and 2 are the facing ends, 0.5 apart. Vertex 5 is about 0.65 from both, within
    // the gap of 1.0 as well, but its chain runs along y, so distance alone must not decide which
    // ends are joined.
    FourAxisContours::UndirectedEdges graph =
        FourAxisContours::MakeUndirectedEdges(vertices.size(), {{0, 1}, {2, 3}, {4, 5}});
    FourAxisContours::CloseGaps(vertices, graph, 1.0);
    // Three given edges and one bridge, which is added behind the existing edges.
    ASSERT_EQ(graph.edges.size(), 4u);
    EXPECT_EQ(graph.edges.back(), FourAxisContours::SliceEdge(1, 2));
    // Too far apart for the gap: nothing joins.
    FourAxisContours::UndirectedEdges far =
        FourAxisContours::MakeUndirectedEdges(vertices.size(), {{0, 1}, {2, 3}});
    FourAxisContours::CloseGaps(vertices, far, 0.4);
    EXPECT_EQ(far.edges.size(), 2u);
}

TEST(RobustOuterContours, LayerCountIsBounded)
{
    try {
        // A height of 1 at a spacing of 1e-7 asks for about ten million layers, ten times the
        // limit, and must be refused instead of computed.
        FourAxisContours::ExtractRobustOuterContours(sliceShapes::unitCube(), {0, 0, 1}, 1e-7f,
                                                     1e-5f);
        FAIL() << "ten million layers were accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Slice layer count exceeds 1000000");
    }
}

TEST(RobustOuterContours, SteppedShaftAlongTheRotaryAxisIsTheSameOnAnyThreadCount)
{
    const sliceShapes::Triangles shaft =
        sliceShapes::shaftTriangles(sliceShapes::steppedShaftShape(180));
    // The OpenMP thread count outlives this test, so it is saved here and put back before the
    // first assertion, where an early return could otherwise skip it.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const LayerContourMap single =
        FourAxisContours::ExtractRobustOuterContours(shaft, {1, 0, 0}, 0.5f, 1e-5f);
    omp_set_num_threads(4);
    const LayerContourMap four =
        FourAxisContours::ExtractRobustOuterContours(shaft, {1, 0, 0}, 0.5f, 1e-5f);
    omp_set_num_threads(threads);
    // The maps are compared exactly, without a tolerance, so neither the order of contours nor a
    // single coordinate may depend on how the work is shared out.
    EXPECT_EQ(single, four);
    // Every layer from x = 0.5 to 59.5 is there, one ring of the section's radius.
    ASSERT_EQ(single.size(), 119u);
    const brenwick::test::ShaftShape shape = sliceShapes::steppedShaftShape(180);
    for (const auto& [key, contours] : single) {
        ASSERT_EQ(contours.size(), 1u) << key;
        const float x = 0.5f * float(key + 1);
        for (const glm::vec3& p : contours[0]) {
            EXPECT_NEAR(p.x, x, 1e-4f);
            // A layer at a step belongs to the section above it: the step's
            // ring lies in the plane, and a vertex at the height counts as above.
            const float radius = shape.radiusAt(x + 1e-3f);
            // The shaft is a polygon of 180 facets, and the middle of a facet lies at radius *
            // cos(180° / 180) from the axis. At a radius of 10 that is about 0.0015 inside the
            // circle, so a point may lie anywhere between the two radii.
            const float facetDepth = radius * float(1.0 - std::cos(Math::kPi / 180.0));
            EXPECT_LE(std::hypot(p.y, p.z), radius + 1e-4f) << "layer " << key;
            EXPECT_GE(std::hypot(p.y, p.z), radius - facetDepth - 1e-4f) << "layer " << key;
        }
    }
}

} // namespace
