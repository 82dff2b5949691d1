/*
 * Judges bridges between contour regions, from a single bridge up to a whole set of layers. The
 * Cleanup fixture runs one bridge through CleanUpArtificialBridge and returns its status and, if
 * it was accepted, its runs of tool poses. TallyBridgeCleanup then turns such results into counts,
 * drops repeated bridges and appends the accepted runs to their layers. CleanUpFinishBridges is
 * tested last, from 3D contours and bridges to the finished segments. Most coordinates are chosen
 * so that a case falls just on one side of a limit.
 */
#include "toolpath/fouraxis/finishing/BridgeCleanup.h"
#include "geometry/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Polygon = std::vector<glm::vec2>;
using FourAxisContours::RegionBridge;

// The first corner is repeated at the end, so the outline is closed, and it runs
// counter-clockwise.
Polygon box(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// A ring between radii 10 and 11 drawn as one polygon with a slit of no
// width: every tool longer than 11 from inside it meets it.
Polygon closedRing()
{
    Polygon ring;
    for (int k = 0; k <= 360; ++k) {
        // The modulo makes the last point of each circle exactly equal to its first; the sine of a
        // full turn in float would not come out as zero. The second loop runs backwards, so the
        // inner circle has the opposite sense.
        const float a = Math::kTwoPiF * float(k % 360) / 360.0f;
        ring.push_back({11.0f * std::cos(a), 11.0f * std::sin(a)});
    }
    for (int k = 360; k >= 0; --k) {
        const float a = Math::kTwoPiF * float(k % 360) / 360.0f;
        ring.push_back({10.0f * std::cos(a), 10.0f * std::sin(a)});
    }
    return ring;
}

// The default layer 3 is the one Cleanup fills with polygons, and the height 7 has to come back in
// the poses.
RegionBridge bridgeOf(glm::vec2 from, glm::vec2 to, int layer = 3, float z = 7.0f)
{
    RegionBridge bridge;
    bridge.layerIndex = layer;
    bridge.from = {from, z};
    bridge.to = {to, z};
    return bridge;
}

// A layer frame equal to x, y with exact parameters: ρ 0.5, m 0.25, h 0.125.
struct Cleanup
{
    explicit Cleanup(std::vector<Polygon> polygons)
    {
        // Layer 3 has the polygons, layer 4 is known but empty, and any other index is absent from
        // the lookup. Both entries point at this object's own layer, so a copy would still refer
        // to the first object's.
        lookup[3] = FourAxisFinishing::LayerObstacles{3, &layer, std::move(polygons)};
        lookup[4] = FourAxisFinishing::LayerObstacles{4, &layer, {}};
    }
    FourAxisFinishing::BridgeCleanupResult judge(const RegionBridge& bridge,
                                                 glm::vec2 centre = {0.0f, -20.0f}) const
    {
        const std::vector<RegionBridge> bridges = {bridge};
        FourAxisFinishing::BridgeCleanupInputs inputs{bridges, lookup};
        inputs.centre = centre;
        inputs.clearance = 0.5f;
        inputs.minimumRun = minimumRun;
        inputs.sampleStep = 0.125f;
        inputs.toolLength = 50.0f;
        FourAxisFinishing::BridgeCleanupResult result;
        // A status that no case expects, so a call that returned without setting one would show
        // up.
        result.status = 99;
        FourAxisFinishing::CleanUpArtificialBridge(inputs, 0, result);
        return result;
    }
    FourAxisContours::MdsLayer layer;
    FourAxisFinishing::LayerObstacleLookup lookup;
    float minimumRun = 0.25f;
};

TEST(BridgeCleanup, EveryBridgeEndsWithOneStatus)
{
    const Cleanup open({box(-10, -2, -5, 2), box(5, -2, 10, 2)});
    struct Case
    {
        RegionBridge bridge;
        std::int32_t status;
        const char* what;
    };
    // With ρ 0.5 and m 0.25 the limit is 2 · 0.5 + 0.25 = 1.25. A bridge of exactly that length is
    // short, and one a couple of float steps longer passes; both start at x = 0 so that the length
    // suffers no rounding.
    const Case cases[] = {
        {bridgeOf({-5, 0}, {5, 0}, 9), FourAxisFinishing::kBridgeNoObstacles, "no layer"},
        {bridgeOf({-5, 0}, {5, 0}, 4), FourAxisFinishing::kBridgeNoObstacles, "no contours"},
        {bridgeOf({0, 20}, {1.25f, 20}), FourAxisFinishing::kBridgeShort, "exactly 2 rho + m"},
        {bridgeOf({0, 20}, {1.2500002f, 20}), FourAxisFinishing::kBridgeAccepted, "just longer"},
        // Along the squares' top edges 0.2 off: every sample within rho.
        {bridgeOf({-9, 2.2f}, {-6, 2.2f}), FourAxisFinishing::kBridgeNoClearRun, "all near"},
        {bridgeOf({-5, 0}, {5, 0}), FourAxisFinishing::kBridgeAccepted, "clear"},
    };
    for (const Case& c : cases) {
        const FourAxisFinishing::BridgeCleanupResult result = open.judge(c.bridge);
        EXPECT_EQ(result.status, c.status) << c.what;
        // Without obstacles the result keeps its empty layer and zero ends. In the other cases it
        // carries the bridge's own ends, not the pulled-in ones where a run starts.
        if (c.status == FourAxisFinishing::kBridgeNoObstacles) {
            EXPECT_EQ(result.layer, nullptr);
            EXPECT_EQ(result.from, glm::vec2(0.0f));
        } else {
            EXPECT_EQ(result.layer, &open.layer) << c.what;
            EXPECT_EQ(result.from, glm::vec2(c.bridge.from)) << c.what;
        }
    }

    // Two squares under a bridge 0.2 off their tops, 1.1 apart: the clear
    // stretch over the gap is shorter than m.
    const Cleanup gap({box(-10, -2, -0.55f, 0), box(0.55f, -2, 10, 0)});
    EXPECT_EQ(gap.judge(bridgeOf({-4, 0.2f}, {4, 0.2f})).status,
              FourAxisFinishing::kBridgeNoClearRun);
}

TEST(BridgeCleanup, AClearRunWithoutAToolDirectionIsRefused)
{
    // Inside a closed ring, a gap 1.1 wide centred between the samples at 0
    // and 0.125: exactly these two are clear.
    Cleanup ringed({closedRing(), box(-9, -2, -0.4875f, 0), box(0.6125f, -2, 9, 0)});
    // The two clear samples are 0.125 apart, so the usual minimum of 0.25 would refuse the run
    // before a direction was ever looked for.
    ringed.minimumRun = 0.1f;
    const FourAxisFinishing::BridgeCleanupResult twoSamples =
        ringed.judge(bridgeOf({-4, 0.2f}, {4, 0.2f}));
    EXPECT_EQ(twoSamples.status, FourAxisFinishing::kBridgeNoDirection);
    EXPECT_TRUE(twoSamples.runs.empty());
    // A long clear run is split in halves, and no half finds a direction either.
    const Cleanup long_({closedRing(), box(-9, -2, -5, 0), box(5, -2, 9, 0)});
    EXPECT_EQ(long_.judge(bridgeOf({-4, 0.2f}, {4, 0.2f})).status,
              FourAxisFinishing::kBridgeNoDirection);
}

TEST(BridgeCleanup, AcceptedRunsArePosesAlongTheBridge)
{
    const Cleanup open({box(-10, -2, -5, 2), box(5, -2, 10, 2)});
    // The base direction points from the rotary axis through the bridge's
    // middle: straight up from a centre below it.
    const FourAxisFinishing::BridgeCleanupResult up = open.judge(bridgeOf({-5, 0}, {5, 0}));
    ASSERT_EQ(up.status, FourAxisFinishing::kBridgeAccepted);
    ASSERT_EQ(up.runs.size(), 1u);
    const std::vector<FourAxisContours::PipelinePose>& run = up.runs[0];
    ASSERT_EQ(run.size(), 73u); // 9 mm between the pulled-in ends, 0.125 apart
    // Exact comparison works because 4.5 and the step of 0.125 have exact binary values.
    EXPECT_EQ(run.front().position, glm::vec3(-4.5f, 0, 7));
    EXPECT_EQ(run.back().position, glm::vec3(4.5f, 0, 7));
    for (const FourAxisContours::PipelinePose& pose : run) {
        EXPECT_NEAR(pose.toolDirection.x, 0.0f, 1e-6f);
        EXPECT_NEAR(pose.toolDirection.y, 1.0f, 1e-6f);
        EXPECT_EQ(pose.adjusted, 1);
        EXPECT_EQ(pose.rapid + pose.directLinked + pose.moved, 0);
    }
    // With the centre at the sampled midpoint the base direction is u.
    const Cleanup sideways({box(-2, -10, 2, -5), box(-2, 5, 2, 10)});
    const FourAxisFinishing::BridgeCleanupResult along =
        sideways.judge(bridgeOf({0, -5}, {0, 5}), {0.0f, 0.0f});
    ASSERT_EQ(along.status, FourAxisFinishing::kBridgeAccepted);
    EXPECT_EQ(along.runs[0].front().toolDirection, glm::vec3(1, 0, 0));
}

TEST(BridgeCleanup, TallyCountsEachBridgeOnceAndAddsAcceptedRuns)
{
    FourAxisContours::MdsLayer layer;
    layer.segments = {{FourAxisContours::PipelinePose(), FourAxisContours::PipelinePose()},
                      {FourAxisContours::PipelinePose(), FourAxisContours::PipelinePose()}};
    // One entry for two segments: the tally has to fill the gap with -1 before it adds the entry
    // for the new run.
    layer.segmentContours = {5}; // shorter than the segments
    const auto result = [&layer](std::int32_t status, glm::vec2 a, glm::vec2 b, int layerIndex = 3,
                                 std::size_t poses = 0) {
        FourAxisFinishing::BridgeCleanupResult r;
        r.status = status;
        r.layerIndex = layerIndex;
        r.from = a;
        r.to = b;
        r.layer = status == FourAxisFinishing::kBridgeNoObstacles ? nullptr : &layer;
        if (poses)
            r.runs = {std::vector<FourAxisContours::PipelinePose>(poses)};
        return r;
    };
    // Eight results give six counted bridges. The entry 0.03 off is only 0.015 from the swapped
    // one at both ends, yet it counts, so bridges are compared with counted ones and not with
    // dropped ones. The last entry repeats the accepted ends and still counts, as a result without
    // obstacles is not matched against the others.
    const std::vector<FourAxisFinishing::BridgeCleanupResult> results = {
        result(FourAxisFinishing::kBridgeNoObstacles, {0, 0}, {0, 0}, -1),
        result(FourAxisFinishing::kBridgeAccepted, {0, 0}, {4, 0}, 3, 9),
        result(FourAxisFinishing::kBridgeAccepted, {4.015f, 0}, {0, 0.015f}, 3,
               9),                                                        // swapped, close
        result(FourAxisFinishing::kBridgeShort, {0, 0.01f}, {4, 0}),      // close
        result(FourAxisFinishing::kBridgeShort, {0, 0}, {4, 0}, 2),       // another layer
        result(FourAxisFinishing::kBridgeNoClearRun, {0, 0.03f}, {4, 0}), // 0.03 off
        result(FourAxisFinishing::kBridgeNoDirection, {1, 1}, {2, 2}),
        result(FourAxisFinishing::kBridgeNoObstacles, {0, 0}, {4, 0}),
    };
    const FourAxisFinishing::FinishBridgeCounts counts =
        FourAxisFinishing::TallyBridgeCleanup(results);
    // The tally leaves this at zero; CleanUpFinishBridges fills it in, as the next test shows.
    EXPECT_EQ(counts.candidates, 0u);
    EXPECT_EQ(counts.accepted, 1u);
    EXPECT_EQ(counts.skippedShort, 1u);
    EXPECT_EQ(counts.skippedClearance, 3u);
    EXPECT_EQ(counts.skippedDirection, 1u);
    // Two results were accepted, but the swapped one is a repeat and its run must not be cut
    // twice.
    ASSERT_EQ(layer.segments.size(), 3u);
    EXPECT_EQ(layer.segments[2].size(), 9u);
    EXPECT_EQ(layer.segmentContours, (std::vector<std::int32_t>{5, -1, -1}));
    EXPECT_EQ(layer.segmentFlags, (std::vector<bool>{false, false, false}));
}

TEST(BridgeCleanup, TheStageStepCleansTheAssembledLayers)
{
    FourAxisContours::MdsLayerSet set;
    set.valid = true;
    set.sliceNormal = {0, 0, 1};
    set.translation = {0, 20, 0}; // the rotary axis at pipeline y = -20
    FourAxisContours::MdsLayer layer;
    layer.layerIndex = 3;
    set.layers = {layer};
    const FourAxisContours::LayerFrame frame = FourAxisContours::MakeLayerFrame(set.sliceNormal);
    // Lifts a box from layer coordinates into space at height 7 along the slice normal, so the
    // test does not depend on which way u and v point.
    const auto contour = [&frame](float x0, float y0, float x1, float y1) {
        std::vector<glm::vec3> c;
        for (const glm::vec2& p : box(x0, y0, x1, y1))
            c.push_back(frame.u * p.x + frame.v * p.y + frame.d * 7.0f);
        return c;
    };
    const LayerContourMap toolSafe = {{3, {contour(-10, -2, -5, 2), contour(5, -2, 10, 2)}},
                                      {8, {contour(0, 0, 1, 1)}}};
    const auto at = [&frame](float x, float y) {
        return frame.u * x + frame.v * y + frame.d * 7.0f;
    };
    RegionBridge across;
    across.layerIndex = 3;
    across.from = at(-5, 0);
    across.to = at(5, 0);
    RegionBridge elsewhere = across;
    elsewhere.layerIndex = 8;
    const FourAxisFinishing::FinishBridgeCounts counts = FourAxisFinishing::CleanUpFinishBridges(
        set, {across, across, elsewhere}, toolSafe, 0.2f, 0.49f, 30.0f);
    // Candidates count the bridges as given, the repeated one included, so 3 stands beside one
    // accepted and one skipped.
    EXPECT_EQ(counts.candidates, 3u);
    EXPECT_EQ(counts.accepted, 1u);
    EXPECT_EQ(counts.skippedClearance, 1u); // no layer 8 in the set
    ASSERT_EQ(set.layers[0].segments.size(), 1u);
    EXPECT_GT(set.layers[0].segments[0].size(), 2u);
    // An empty list of bridges is valid, even on a set that already has a segment.
    EXPECT_EQ(
        FourAxisFinishing::CleanUpFinishBridges(set, {}, toolSafe, 0.2f, 0.49f, 30.0f).candidates,
        0u);
}

} // namespace
