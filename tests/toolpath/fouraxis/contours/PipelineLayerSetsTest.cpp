/*
 * Checks the steps that lead from sliced contours to the pipeline's layers: the frame of a slice
 * plane, the choice of one contour per layer, its outward offset, and the conversion of planned
 * segments into poses. The contour tests build squares with layerSquare and measure the results
 * with signedAreaAbout. That helper projects through MakeLayerFrame and ToLayerPlane, so its signs
 * are only as good as the frame, which the first test pins down. The last test fills a
 * PlanningResult by hand, mixing usable and unusable segments, and follows the usable ones into an
 * MdsLayerSet.
 */
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/LayerContourSelection.h"
#include "toolpath/fouraxis/contours/MdsLayerSetBuild.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

using namespace FourAxisContours;

namespace {

using Contour = std::vector<glm::vec3>;

// Square in the z = height plane, counter-clockwise seen from +z unless cw.
Contour layerSquare(float x0, float y0, float size, float height, bool clockwise = false,
                    bool closed = true)
{
    // The corners run from (x0, y0) along +x first. The clockwise form is the same list reversed,
    // so it starts at (x0, y0 + size) instead.
    Contour c{{x0, y0, height},
              {x0 + size, y0, height},
              {x0 + size, y0 + size, height},
              {x0, y0 + size, height}};
    if (clockwise)
        std::reverse(c.begin(), c.end());
    // The closing point is added after any reversal, so it repeats whichever corner then comes
    // first. A closed square has five points and an open one four.
    if (closed)
        c.push_back(c.front());
    return c;
}

double signedAreaAbout(const Contour& c, const glm::vec3& normal)
{
    // The result is positive when the contour runs counter-clockwise seen from the tip of the
    // normal. The last point must repeat the first, or the closing edge is missing from the sum.
    const LayerFrame frame = MakeLayerFrame(normal);
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        const glm::vec2 a = ToLayerPlane(frame, c[i]), b = ToLayerPlane(frame, c[i + 1]);
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return 0.5 * sum;
}

} // namespace

TEST(PipelineLayerSets, LayerFrameOfTheSliceNormal)
{
    struct Case
    {
        glm::vec3 normal;
        glm::vec3 d, u, v;
    } cases[] = {
        // a zero normal falls back to +y; +z takes +y as its auxiliary axis
        {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{2, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const LayerFrame f = MakeLayerFrame(c.normal);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(f.d[k], c.d[k], 1e-6f);
            EXPECT_NEAR(f.u[k], c.u[k], 1e-6f);
            EXPECT_NEAR(f.v[k], c.v[k], 1e-6f);
        }
        // A value of 1 means that u, v and d form a right-handed frame. A left-handed one would
        // flip the sign of every area and turn counter-clockwise contours clockwise.
        EXPECT_NEAR(glm::dot(glm::cross(f.u, f.v), f.d), 1.0f, 1e-6f);
    }
}

TEST(PipelineLayerSets, LargestContourKeptCounterClockwiseAndClosed)
{
    const glm::vec3 normal(0, 0, 1);
    LayerContours in;
    // Neither contour of this layer encloses an area, so the layer must be missing from the output
    // rather than present and empty.
    in[0] = {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, // two distinct points only
             {{0, 0, 0}, {1, 1, 0}}};
    // The clockwise square has area 4 and the other 1, so size has to be compared without its
    // sign. The winner is then reversed.
    in[1] = {layerSquare(0, 0, 2, 1, true), layerSquare(5, 5, 1, 1)};
    // Both squares have area 9, and the first is left open to check that the selected contour gets
    // its closing point.
    in[2] = {layerSquare(0, 0, 3, 2, false, false), layerSquare(10, 0, 3, 2)};

    LayerContours out;
    out[9] = {layerSquare(0, 0, 1, 0)}; // reset by the call
    SelectLargestLayerContours(out, in, normal);

    // The size is asserted before any layer is read, because operator[] on the map would insert a
    // missing key. For the same reason layer 0 is looked up with count.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.count(0), 0u);
    ASSERT_EQ(out[1].size(), 1u);
    const Contour& turned = out[1][0];
    ASSERT_EQ(turned.size(), 5u);
    EXPECT_EQ(turned.front(), turned.back());
    EXPECT_NEAR(signedAreaAbout(turned, normal), 4.0, 1e-9);
    // equal areas: the first contour (the open one at the origin) stays
    ASSERT_EQ(out[2].size(), 1u);
    EXPECT_EQ(out[2][0].size(), 5u);
    EXPECT_EQ(out[2][0].front(), glm::vec3(0, 0, 2));
    EXPECT_EQ(out[2][0].back(), glm::vec3(0, 0, 2));
}

TEST(PipelineLayerSets, OffsetKeepsTheLargerGrownContourOfALayer)
{
    const glm::vec3 normal(0, 0, 1);
    LayerContours in;
    // A negative layer key is as valid as any other and must survive. The small square is
    // clockwise and far off in x, so it can be recognised if it is wrongly kept.
    in[-3] = {layerSquare(0, 0, 10, 4), layerSquare(30, 0, 2, 4, true)};
    in[5] = {{{0, 0, 1}, {1, 0, 1}, {0, 0, 1}}};
    LayerContours out;
    OffsetLayerContours(out, in, normal, 0.5);

    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[-3].size(), 1u);
    const Contour& grown = out[-3][0];
    EXPECT_EQ(grown.front(), grown.back());
    // 10 × 10 grown by 0.5 with round corners
    EXPECT_NEAR(signedAreaAbout(grown, normal), 100.0 + 4 * 5.0 + 3.14159265 * 0.25, 1e-3);
    for (const glm::vec3& p : grown) {
        EXPECT_FLOAT_EQ(p.z, 4.0f);
        // The large square reaches x = 10.5 after growing, while the small one would start at
        // 29.5, so this bound shows which of them was kept.
        EXPECT_LT(p.x, 11.0f);
    }

    LayerContours none;
    // An offset that is not a number gives no layers at all, even though the input holds a usable
    // square.
    OffsetLayerContours(none, in, normal, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(none.empty());
}

namespace {

FourAxisContours::ContourAtom atomAt(const glm::vec3& tool, const glm::vec3& normal)
{
    FourAxisContours::ContourAtom atom;
    atom.toolPoint = tool;
    // The contact point lies one normal length behind the tool point. No arcs are set here, so an
    // atom has only those that a test adds.
    atom.contactPoint = tool - normal;
    atom.normal = normal;
    return atom;
}

} // namespace

TEST(PipelineLayerSets, PlannerSegmentsBecomePosesInPipelineCoordinates)
{
    // Planning (x, y, z) = pipeline (y, z, x) shifted by +1 along planning z.
    FourAxisContours::PlanningResult planned;
    // Indexing selects columns, so pipeline x goes to planning z, y to x and z to y. Pipeline (2,
    // 5, 0) becomes (5, 0, 2), and the translation makes it (5, 0, 3), the first atom below.
    planned.rotation[0] = glm::vec3(0, 0, 1);
    planned.rotation[1] = glm::vec3(1, 0, 0);
    planned.rotation[2] = glm::vec3(0, 1, 0);
    planned.planning_translation = glm::vec3(0, 0, 1);
    FourAxisContours::LayerAtoms layer;
    layer.layer = 4;
    layer.contours.push_back({atomAt({5, 0, 3}, {1, 0, 0}), atomAt({0, 5, 3}, {0, 1, 0}),
                              atomAt({-5, 0, 3}, {-1, 0, 0})});
    FourAxisContours::DirectionArc quarter;
    quarter.start = 0.0f;
    quarter.width = Math::kPiF / 2.0f;
    // Directions 3 and 70 fall into different 64-bit words of the mask: 70 is bit 6 of the second
    // word.
    quarter.directions.Set(3);
    quarter.directions.Set(70);
    layer.contours[0][1].arcs.push_back(quarter);
    planned.layers.push_back(layer);

    FourAxisContours::DirectionArc full;
    // This is about 0.00001 short of a whole turn and must still count as a full span, for which
    // the atom's own normal is used instead of the middle of the arc.
    full.width = 6.2831755f;
    FourAxisContours::MdsSegment closed;
    closed.layer = 4;
    closed.contour = 0;
    // The -1 refers to no atom and is skipped, so these five entries give four poses, the last
    // repeating the first.
    closed.atoms = {0, 1, 2, -1, 0};
    closed.arcs = {full, quarter}; // the third atom has no span
    closed.closed_loop = true;
    // One atom is too few for a segment, and contour 1 does not exist in layer 4, so this segment
    // and the next are dropped. The one for layer 7 is kept although no planned layer has that
    // number, and its layer gets index -1 and height 0.
    FourAxisContours::MdsSegment single = closed;
    single.atoms = {1};
    FourAxisContours::MdsSegment badContour = closed;
    badContour.contour = 1;
    FourAxisContours::MdsSegment elsewhere = closed;
    elsewhere.layer = 7;
    elsewhere.closed_loop = false;
    elsewhere.atoms = {2, 1};
    planned.layer_segments.push_back({closed, single, badContour, elsewhere});

    const glm::vec3 normal(1, 0, 0);
    MdsLayerSet set;
    // Three leftover layers show that the call replaces the contents of the set, since two are
    // expected afterwards.
    set.layers.resize(3);
    BuildMdsLayerSet(set, planned, normal);

    EXPECT_TRUE(set.valid);
    // The count stays at zero although six poses are built, so it does not tell how many the
    // layers hold.
    EXPECT_EQ(set.poseCount, 0u);
    ASSERT_EQ(set.layers.size(), 2u);
    const MdsLayer& four = set.layers[0];
    EXPECT_EQ(four.layerIndex, 4);
    EXPECT_FLOAT_EQ(four.height, 2.0f); // planning z 3 less the translation, along the normal
    ASSERT_EQ(four.segments.size(), 1u);
    const std::vector<PipelinePose>& poses = four.segments[0];
    ASSERT_EQ(poses.size(), 4u);
    EXPECT_EQ(poses.back().position, poses.front().position);
    EXPECT_EQ(four.segmentContours, std::vector<std::int32_t>{0});
    EXPECT_EQ(four.segmentFlags, std::vector<bool>{false});

    // pipeline point of planning (5, 0, 3) is (2, 5, 0)
    EXPECT_NEAR(glm::length(poses[0].position - glm::vec3(2, 5, 0)), 0.0f, 1e-6f);
    // full span: the atom's normal; a quarter span: its middle, 45°; none: the normal
    const float h = std::sqrt(0.5f);
    // The quarter arc runs from planning x towards planning y, so its middle is (h, h, 0), which
    // the axis change turns into (0, h, h). The two other normals, along planning +x and -x,
    // become pipeline +y and -y.
    const glm::vec3 expected[] = {{0, 1, 0}, {0, h, h}, {0, -1, 0}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(glm::length(poses[std::size_t(k)].toolDirection - expected[k]), 0.0f, 1e-5f)
            << k;
        EXPECT_EQ(poses[std::size_t(k)].adjusted, 1);
        EXPECT_EQ(poses[std::size_t(k)].rapid, 0);
    }
    // The surface normal remains that of the atom, here planning y and so pipeline z, even where
    // the arc tilts the tool direction away from it.
    EXPECT_NEAR(glm::length(poses[1].surfaceNormal - glm::vec3(0, 0, 1)), 0.0f, 1e-6f);
    const std::array<std::uint64_t, 2> mask{{std::uint64_t(1) << 3, std::uint64_t(1) << 6}};
    EXPECT_EQ(poses[1].directionMask, mask);

    const MdsLayer& seven = set.layers[1];
    EXPECT_EQ(seven.layerIndex, -1);
    EXPECT_EQ(seven.height, 0.0f);
    ASSERT_EQ(seven.segments.size(), 1u);
    EXPECT_EQ(seven.segments[0].size(), 2u);

    // The mapping takes nothing but the set, so the build must have stored the planner's rotation
    // and translation in it.
    EXPECT_NEAR(glm::length(MapPlanningPoint(set, glm::vec3(5, 0, 3)) - glm::vec3(2, 5, 0)), 0.0f,
                1e-6f);
}
