/*
 * Checks how AssembleMdsLayers swaps stretches of a closed backbone for detours from a reachable
 * layer, and how SelectDetours settles overlaps between candidate spans. AssemblyScene builds both
 * inputs from the same ring poses, so pose i of the backbone and pose i of the reachable segment
 * coincide unless i is bumped. Bumped poses sit at a larger radius, which lets bumpedPoses count
 * afterwards how much of a detour reached the result. The layer index 2 ties backbone, reachable
 * set and both contour maps together and has to match in all of them.
 */
#include "toolpath/fouraxis/contours/MdsAssembly.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/DetourSelection.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

using namespace FourAxisContours;

namespace {

// One step is 1.8 degrees, about 0.314 units along the circle of radius 10.
constexpr int kRingPoses = 200;

// Pose 50 gives a quarter turn. The index is not wrapped, so i = 200 gives 2 pi rather than 0.
float ringAngle(int i)
{
    return 2.0f * Math::kPiF * float(i) / float(kRingPoses);
}

glm::vec3 radial(float angle)
{
    return {std::cos(angle), std::sin(angle), 0.0f};
}

// The turn changes only the tool direction and leaves the position alone. With no turn the tool
// points radially outwards: ringPose(50) is at (0, 10, 0) with direction +y.
PipelinePose ringPose(int i, float radius = 10.0f, float turnDegrees = 0.0f)
{
    PipelinePose pose;
    pose.position = radius * radial(ringAngle(i));
    pose.toolDirection = radial(ringAngle(i) + turnDegrees * Math::kPiF / 180.0f);
    return pose;
}

std::vector<glm::vec3> circle(float radius)
{
    std::vector<glm::vec3> c;
    for (int k = 0; k < 720; ++k)
        c.push_back(radius * radial(2.0f * Math::kPiF * float(k) / 720.0f));
    // Repeating the first point exactly closes the loop, giving 721 points. At radius 10 the
    // chords stray less than 0.0001 from the true circle.
    c.push_back(c.front());
    return c;
}

// One layer (index 2) in the xy plane: the backbone runs on the offset
// circle of radius 10 (poses 0-199, split into segments at the given
// indices), the reachable segment follows it from pose 20 to 80 but for
// poses lifted off it to bumpRadius.
struct AssemblyScene
{
    // Both bounds are inclusive. The default lifts 19 poses, so the detour leaves at pose 30 and
    // returns at pose 50, twenty backbone steps later.
    int bumpFrom = 31, bumpTo = 49;
    float bumpRadius = 10.2f;
    float firstEndTurn = 0.0f; // degrees, at the pose where the detour leaves
    std::vector<int> backboneBreaks = {};
    // backboneEnd is exclusive, unlike bumpTo.
    int backboneFirst = 0, backboneEnd = kRingPoses;

    MdsLayerSet backbone() const
    {
        MdsLayerSet set;
        set.valid = true;
        MdsLayer layer;
        layer.layerIndex = 2;
        layer.segments.emplace_back();
        for (int i = backboneFirst; i < backboneEnd; ++i) {
            // A break index becomes the first pose of the next segment: {40} gives poses 0-39 and
            // 40-199.
            if (std::find(backboneBreaks.begin(), backboneBreaks.end(), i) != backboneBreaks.end())
                layer.segments.emplace_back();
            layer.segments.back().push_back(ringPose(i));
        }
        set.layers.push_back(layer);
        return set;
    }

    MdsLayerSet reachable() const
    {
        MdsLayerSet set;
        set.valid = true;
        MdsLayer layer;
        layer.layerIndex = 2;
        std::vector<PipelinePose> segment;
        for (int i = 20; i <= 80; ++i) {
            const bool bumped = i >= bumpFrom && i <= bumpTo;
            // The turn goes to the last pose still on the circle, which exists only while bumpFrom
            // is above 20.
            segment.push_back(
                ringPose(i, bumped ? bumpRadius : 10.0f, i == bumpFrom - 1 ? firstEndTurn : 0.0f));
        }
        layer.segments.push_back(segment);
        set.layers.push_back(layer);
        return set;
    }

    MdsLayerSet assemble(const MdsLayerSet& reach, bool withOffset = true) const
    {
        // Without an offset the map stays empty, so layer 2 has no offset contour while its safe
        // contour is still there.
        LayerContours offset, safe;
        if (withOffset)
            offset[2] = {circle(10.0f)};
        safe[2] = {circle(9.0f)};
        MdsLayerSet result;
        AssembleMdsLayers(result, backbone(), reach, offset, safe, glm::vec3(0, 0, 1), 0.1f, 0.5f,
                          20.0f);
        return result;
    }
};

// The limit 10.1 lies midway between the circle and the default bump radius, so rounding cannot
// change the count.
int bumpedPoses(const std::vector<PipelinePose>& segment)
{
    int count = 0;
    for (const PipelinePose& p : segment)
        count += glm::length(p.position) > 10.1f ? 1 : 0;
    return count;
}

} // namespace

TEST(MdsAssembly, DetoursReplaceBackboneStretches)
{
    // The scene values follow the member order of AssemblyScene. {31, 35} spans poses 30 to 36,
    // six steps, and is taken; {31, 34} spans five and is not. On the 40-pose backbone 20-59, a
    // bump of 31-49 spans 20 of 39 steps, while 25-55 spans 32, more than three quarters.
    struct Case
    {
        const char* name;
        AssemblyScene scene;
        int bumped; // poses of the detour left in the backbone
    } cases[] = {
        {"a detour", {}, 19},
        {"everything along the contour", {31, 49, 10.0f}, 0},
        {"six backbone steps", {31, 35}, 5},
        {"five backbone steps", {31, 34}, 0},
        {"within three quarters", {31, 49, 10.2f, 0.0f, {}, 20, 60}, 19},
        {"beyond three quarters", {25, 55, 10.2f, 0.0f, {}, 20, 60}, 0},
        {"ends on two backbone segments", {31, 49, 10.2f, 0.0f, {40}}, 0},
        {"an end turned 59°", {31, 49, 10.2f, 59.0f}, 19},
        {"an end turned 61°", {31, 49, 10.2f, 61.0f}, 0},
    };
    for (const Case& c : cases) {
        const MdsLayerSet result = c.scene.assemble(c.scene.reachable());
        ASSERT_TRUE(result.valid) << c.name;
        ASSERT_EQ(result.layers.size(), 1u) << c.name;
        const MdsLayer& layer = result.layers[0];
        const MdsLayerSet backbone = c.scene.backbone();
        ASSERT_EQ(layer.segments.size(), backbone.layers[0].segments.size()) << c.name;
        // Summed over the segments, because a break splits the backbone and a detour could show up
        // in either part.
        int bumped = 0;
        std::uint64_t poses = 0;
        for (std::size_t k = 0; k < layer.segments.size(); ++k) {
            bumped += bumpedPoses(layer.segments[k]);
            poses += layer.segments[k].size();
            // the detour swaps poses one for one here, so the count stays
            EXPECT_EQ(layer.segments[k].size(), backbone.layers[0].segments[k].size()) << c.name;
        }
        EXPECT_EQ(bumped, c.bumped) << c.name;
        EXPECT_EQ(result.poseCount, poses) << c.name;
        EXPECT_TRUE(layer.segmentContours.empty()) << c.name;
        ASSERT_FALSE(layer.path.empty()) << c.name;
        EXPECT_EQ(layer.path.front().position, layer.path.back().position) << c.name;
    }
}

TEST(MdsAssembly, EndsOnOnePoseAreRejected)
{
    // The reachable segment leaves at pose 30 and comes back to it.
    AssemblyScene scene;
    MdsLayerSet reach = scene.reachable();
    // Both ends of the lifted stretch match backbone pose 30, so the span to replace has no length
    // even though the poses lie off the circle.
    reach.layers[0].segments[0] = {ringPose(29),        ringPose(30),        ringPose(31, 10.2f),
                                   ringPose(32, 10.2f), ringPose(31, 10.2f), ringPose(30),
                                   ringPose(29)};
    const MdsLayerSet result = scene.assemble(reach);
    EXPECT_EQ(bumpedPoses(result.layers[0].segments[0]), 0);
}

// The two fallbacks differ. Without an offset contour the backbone poses stay, but the layer is
// still finished: a path is built and the contour data cleared. With an invalid reachable set the
// layer keeps its contour data and gets no path.
TEST(MdsAssembly, FallbacksKeepTheBackbone)
{
    AssemblyScene scene;
    MdsLayerSet backbone = scene.backbone();
    // Non-empty values are needed here, since otherwise cleared and untouched data would look the
    // same.
    backbone.layers[0].segmentContours = {4};
    backbone.layers[0].segmentFlags = {true};
    LayerContours safe;
    safe[2] = {circle(9.0f)};

    MdsLayerSet noOffset;
    AssembleMdsLayers(noOffset, backbone, scene.reachable(), {}, safe, glm::vec3(0, 0, 1), 0.1f,
                      0.5f, 20.0f);
    ASSERT_EQ(noOffset.layers.size(), 1u);
    EXPECT_EQ(bumpedPoses(noOffset.layers[0].segments[0]), 0);
    EXPECT_EQ(noOffset.layers[0].segments[0].size(), std::size_t(kRingPoses));
    EXPECT_TRUE(noOffset.layers[0].segmentContours.empty());
    EXPECT_TRUE(noOffset.layers[0].segmentFlags.empty());
    EXPECT_FALSE(noOffset.layers[0].path.empty());

    MdsLayerSet notValid = scene.reachable();
    notValid.valid = false;
    MdsLayerSet unchanged;
    LayerContours offset;
    offset[2] = {circle(10.0f)};
    AssembleMdsLayers(unchanged, backbone, notValid, offset, safe, glm::vec3(0, 0, 1), 0.1f, 0.5f,
                      20.0f);
    ASSERT_EQ(unchanged.layers.size(), 1u);
    EXPECT_EQ(unchanged.layers[0].segmentContours, std::vector<std::int32_t>{4});
    EXPECT_TRUE(unchanged.layers[0].path.empty());
}

TEST(MdsAssembly, OverlappingDetoursKeepTheHigherScore)
{
    const auto candidate = [](std::uint64_t first, std::uint64_t last, float score) {
        DetourCandidate c;
        c.first = first;
        c.last = last;
        c.score = score;
        return c;
    };
    using Spans = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    // Spans include both ends, so 10-20 and 20-30 collide while 10-20 and 21-30 do not. Equal
    // scores go to the earlier span, and the result is ordered by position. In the last case 2 + 2
    // outweighs 3, so the total score decides; taking the best single candidate first would keep
    // 0-30.
    struct Case
    {
        const char* name;
        std::vector<DetourCandidate> candidates;
        Spans kept;
    } cases[] = {
        {"overlapping", {candidate(10, 20, 1), candidate(15, 25, 2)}, {{15, 25}}},
        {"overlapping, equal scores", {candidate(15, 25, 2), candidate(10, 20, 2)}, {{10, 20}}},
        {"disjoint", {candidate(21, 30, 1), candidate(10, 20, 1)}, {{10, 20}, {21, 30}}},
        {"sharing a pose", {candidate(10, 20, 1), candidate(20, 30, 1)}, {{10, 20}}},
        {"two beat one",
         {candidate(0, 30, 3), candidate(0, 10, 2), candidate(11, 30, 2)},
         {{0, 10}, {11, 30}}},
    };
    for (const Case& c : cases) {
        Spans kept;
        for (const DetourCandidate& d : SelectDetours(c.candidates))
            kept.emplace_back(d.first, d.last);
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}
