/*
 * Checks how a planned segment on one contour becomes a layer set of tool poses, with directions
 * either kept or snapped to allowed bins. The tests build their small planning result with
 * oneSegment, pass it to one of two builders and read the first pose back. BuildFinishMdsLayerSet
 * is checked for directions, flags and labels, AssembleTaperedFinishLayerSet for shifted tool
 * points, the pose count and a result with nothing to export.
 */
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/finishing/FinishMdsLayerSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One layer of one contour of three atoms facing +x in the planning frame,
// and one segment over atoms 0 and 1 whose arcs ask for angleDegrees.
FourAxisContours::PlanningResult oneSegment(float angleDegrees, std::vector<int> bins,
                                            bool meshVerified = false, bool fastVerified = false)
{
    FourAxisContours::PlanningResult result;
    result.planning_translation = {0.0f, 0.0f, 0.0f};
    FourAxisContours::LayerAtoms layer;
    // The layer is labelled 4 but sits at position 0, so a builder that stored the position
    // instead of the label would be noticed.
    layer.layer = 4;
    std::vector<FourAxisContours::ContourAtom> atoms(3);
    for (std::size_t k = 0; k < atoms.size(); ++k) {
        atoms[k].contactPoint = {9.0f, float(k), 2.0f};
        // The tool point lies 1 mm out from the contact point along the normal, which matches the
        // radius of a 2 mm tip.
        atoms[k].toolPoint = {10.0f, float(k), 2.0f};
        atoms[k].normal = {1.0f, 0.0f, 0.0f};
    }
    layer.contours = {atoms};
    result.layers = {layer};
    FourAxisContours::MdsSegment segment;
    segment.layer = 4;
    segment.contour = 0;
    segment.atoms = {0, 1};
    FourAxisContours::DirectionArc arc;
    for (const int bin : bins)
        arc.directions.Set(bin);
    arc.width = 10.0f * Math::kRadPerDegF;
    // The arc is centred on the asked angle: 7.4 degrees with a width of 10 gives an arc from 2.4
    // to 12.4.
    arc.start = angleDegrees * Math::kRadPerDegF - arc.width / 2.0f;
    // One arc for each of the two atoms in the segment.
    segment.arcs = {arc, arc};
    segment.mesh_verified = meshVerified;
    segment.fast_verified = fastVerified;
    result.layer_segments = {{segment}};
    return result;
}

float directionDegrees(const FourAxisContours::MdsLayerSet& set)
{
    // The checked at() calls throw when the set came out empty, which fails the test instead of
    // reading past the end.
    const glm::vec3 d = set.layers.at(0).segments.at(0).at(0).toolDirection;
    float a = std::atan2(d.y, d.x) / Math::kRadPerDegF;
    // atan2 gives -180 to 180 degrees, so -2 is turned into 358. The small margin keeps rounding
    // noise just below zero from reading as almost 360.
    return a < -0.001f ? a + 360.0f : a;
}

// Bins are 5 degrees apart: bin 1 is 5 degrees, bin 2 is 10 and bin 71 is 355.
TEST(FinishingLayerSets, SnappedDirectionsTakeTheNearestAllowedBin)
{
    struct Case
    {
        float desired;
        std::vector<int> bins;
        bool snap;
        float expected;
    };
    const Case cases[] = {
        {7.4f, {1, 2}, true, 5.0f}, // 2.4 degrees against 2.6
        {7.5f, {1, 2}, true, 5.0f}, // a tie: the lower bin
        {7.6f, {1, 2}, true, 10.0f},
        {358.0f, {0, 71}, true, 0.0f}, // round the turn: 2 degrees against 3
        {12.0f, {}, true, 12.0f},      // an empty set keeps the angle
        {7.4f, {1, 2}, false, 7.4f},   // without snapping
    };
    for (const Case& c : cases) {
        FourAxisContours::MdsLayerSet set;
        FourAxisFinishing::BuildFinishMdsLayerSet(set, oneSegment(c.desired, c.bins), {0, 0, 1},
                                                  c.snap);
        EXPECT_NEAR(directionDegrees(set), c.expected, 1e-3f) << c.desired;
    }
}

TEST(FinishingLayerSets, VerificationFlagsSetAdjustedAndTheSegmentFlag)
{
    struct Case
    {
        bool mesh, fast, snap;
        std::uint8_t adjusted;
        bool flag;
    };
    // In these cases adjusted is 0 only where the fast flag is set, and the segment flag is true
    // only where snapping is on and one of the two verifications holds.
    for (const Case& c : {Case{false, false, false, 1, false}, Case{true, false, false, 1, false},
                          Case{false, true, false, 0, false}, Case{true, false, true, 1, true},
                          Case{false, true, true, 0, true}, Case{false, false, true, 1, false}}) {
        FourAxisContours::MdsLayerSet set;
        FourAxisFinishing::BuildFinishMdsLayerSet(set, oneSegment(0.0f, {0}, c.mesh, c.fast),
                                                  {0, 0, 1}, c.snap);
        ASSERT_EQ(set.layers.size(), 1u);
        const FourAxisContours::MdsLayer& layer = set.layers[0];
        EXPECT_EQ(layer.layerIndex, 4);
        EXPECT_TRUE(set.valid);
        // This builder leaves poseCount at 0 although the segment holds poses; the tapered
        // assembly below does fill it in.
        EXPECT_EQ(set.poseCount, 0u);
        EXPECT_EQ(layer.segments[0][0].adjusted, c.adjusted) << c.mesh << c.fast << c.snap;
        EXPECT_EQ(layer.segmentFlags, std::vector<bool>{c.flag}) << c.mesh << c.fast << c.snap;
        EXPECT_EQ(layer.segmentContours, std::vector<std::int32_t>{0});
    }
}

TEST(FinishingLayerSets, TaperedAssemblyShiftsOnlyATaperedBallsToolPoints)
{
    ToolGeometry tool;
    tool.tipDiameter = 2.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 20.0;
    tool.taperHalfAngle = 10.0;
    struct Case
    {
        std::int32_t kind;
        double tip;
        bool shifted;
    };
    // The direction snaps to 90 degrees: the tool point moves by
    // r·(n − g) = 1·((1, 0) − (0, 1)).
    for (const Case& c : {Case{2, 2.0, true}, Case{3, 2.0, false}, Case{2, 0.0, false}}) {
        tool.kind = c.kind;
        tool.tipDiameter = c.tip;
        FourAxisContours::MdsLayerSet set;
        FourAxisFinishing::AssembleTaperedFinishLayerSet(set, oneSegment(88.0f, {18}), {0, 0, 1},
                                                         tool);
        EXPECT_TRUE(set.valid);
        EXPECT_EQ(set.poseCount, 2u);
        const glm::vec3 p = set.layers[0].segments[0][0].position;
        const glm::vec3 expected = c.shifted ? glm::vec3(11, -1, 2) : glm::vec3(10, 0, 2);
        EXPECT_NEAR(glm::length(p - expected), 0.0f, 1e-5f) << c.kind << " " << c.tip;
        EXPECT_NEAR(directionDegrees(set), 90.0f, 1e-3f);
    }

    // Segments that all stop before their second pose leave nothing to export.
    FourAxisContours::PlanningResult shortOnes = oneSegment(0.0f, {0});
    // The negative index ends the segment after atom 2, so atom 0 behind it is not reached and a
    // single pose is too few.
    shortOnes.layer_segments[0][0].atoms = {2, -1, 0};
    FourAxisContours::MdsLayerSet set;
    FourAxisFinishing::AssembleTaperedFinishLayerSet(set, shortOnes, {0, 0, 1}, tool);
    EXPECT_FALSE(set.valid);
    EXPECT_EQ(set.poseCount, 0u);
}

} // namespace
