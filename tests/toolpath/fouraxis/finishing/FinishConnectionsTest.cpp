/*
 * Checks how finishing contacts are filtered, linked and given a safety radius, using a ball tool
 * against a cylinder of radius 20 about the z axis. A shared fixture supplies the header, tool and
 * settings; its helper wraps pose segments in one layer, runs the contact filter on it and returns
 * the changed layer. The tests then read the surviving segments, their contour labels and the
 * counters. Later tests call the rotary step and safety radius functions directly, and the last
 * one runs the whole connection over many layers.
 */
#include "toolpath/fouraxis/finishing/FinishConnections.h"
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/BallOverCylinder.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace connectShapes = brenwick::test::fouraxis;

// A pose with every direction reachable, its tool at degrees in the plane.
FourAxisContours::PipelinePose contact(float x, float y, float z, float degrees)
{
    FourAxisContours::PipelinePose pose;
    pose.position = {x, y, z};
    const float a = degrees * Math::kRadPerDegF;
    pose.toolDirection = {std::cos(a), std::sin(a), 0.0f};
    // The normal stays on +x whatever the tool angle, so for poses at y = 0 a push-off along it
    // moves straight away from the axis.
    pose.surfaceNormal = {1.0f, 0.0f, 0.0f};
    // The two words hold 64 + 8 = 72 bits, one for each 5 degrees of a full turn; bit 8, used
    // alone further down, is 40 degrees.
    pose.directionMask = {~std::uint64_t(0), 0xFF};
    return pose;
}

struct Connection
{
    Connection()
    {
        header.valid = true;
        header.sliceNormal = {0, 0, 1};
        settings.fastValidation = true;
        settings.collisionMesh = connectShapes::radiusTwentyCylinderMesh(720);
        // Points at this object's own member, so a copy of the fixture would still refer to the
        // first object's tool. Each test builds its own in place.
        settings.tool = &tool;
        // Derived from the slice normal, which therefore has to be set first.
        settings.layerFrame = FourAxisContours::MakeLayerFrame(header.sliceNormal);
        // Differs from the other radii expected below, so a result of 77 shows that this fallback
        // was used.
        settings.globalSafetyRadius = 77.0f;
        settings.toolLength = 30.0f;
        settings.atomicSpacing = 0.2f;
    }
    // Runs the filter on a fresh layer, so calls on one fixture do not affect each other. The
    // segments are taken by value because the filter edits them in place.
    FourAxisContours::MdsLayer
    filter(std::vector<std::vector<FourAxisContours::PipelinePose>> segments) const
    {
        FourAxisContours::MdsLayer layer;
        layer.layerIndex = 2;
        // Must come before the move, which takes the contents of segments. The label 7 lets a test
        // see that the pieces of a split segment keep their parent's contour.
        layer.segmentContours.assign(segments.size(), 7);
        layer.segments = std::move(segments);
        FourAxisFinishing::FilterSelectedContacts(layer, header, settings);
        return layer;
    }
    ToolGeometry tool = connectShapes::sixMillimetreBall();
    FourAxisContours::MdsLayerSet header;
    FourAxisFinishing::FinishConnectionSettings settings;
};

// Compares floats exactly on purpose: a pose that the filter leaves alone must come back with
// identical values and flags, not merely close ones.
bool samePose(const FourAxisContours::PipelinePose& a, const FourAxisContours::PipelinePose& b)
{
    return a.position == b.position && a.toolDirection == b.toolDirection && a.rapid == b.rapid &&
           a.adjusted == b.adjusted && a.directLinked == b.directLinked &&
           a.surfaceNormal == b.surfaceNormal && a.directionMask == b.directionMask &&
           a.moved == b.moved;
}

// Counts cannot cancel each other, so a sum of zero means that no repair, drop or link of any kind
// was recorded.
std::uint64_t filterCounters(const FourAxisContours::MdsLayer& layer)
{
    return layer.droppedContacts + layer.repairedContacts + layer.stableAxisContacts +
           layer.bypassedCornerEdges + layer.directLinks + layer.liftedLinks;
}

TEST(FinishConnections, ClearPosesPassUnchangedAndLonePosesAreDropped)
{
    const Connection c;
    const std::vector<FourAxisContours::PipelinePose> clear = {
        contact(23, 0, 30, 0), contact(23, 0, 30.5f, 0), contact(23, 0, 31, 0)};
    const FourAxisContours::MdsLayer kept = c.filter({clear, {}});
    ASSERT_EQ(kept.segments.size(), 1u);
    ASSERT_EQ(kept.segments[0].size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_TRUE(samePose(kept.segments[0][k], clear[k])) << k;
    EXPECT_EQ(filterCounters(kept), 0u); // the empty segment counts nothing
    // The empty segment's label goes with it, which keeps the labels parallel to the segments.
    EXPECT_EQ(kept.segmentContours, std::vector<std::int32_t>{7});

    // This pose is clear of the cylinder, yet a run of one has no move in it, so it is removed and
    // counted as dropped.
    const FourAxisContours::MdsLayer lone = c.filter({{contact(23, 0, 30, 0)}});
    EXPECT_TRUE(lone.segments.empty());
    EXPECT_EQ(lone.droppedContacts, 1u);
}

TEST(FinishConnections, CollidingPosesAreTurnedAndTheStableAxisCarriesOn)
{
    const Connection c;
    // At 20.5 mm from the axis the ball clears the cylinder while the tool
    // leans at most about 36 degrees from the radial direction.
    for (const float own : {25.0f, 24.98f}) {
        // The ball centre lies 3 mm from the tip along the tool. At 40 degrees it is about 22.88
        // mm from the axis, less than 20 + 3, so the pose collides; at 35 degrees it is about
        // 23.02 mm and clears.
        const FourAxisContours::MdsLayer layer =
            c.filter({{contact(20.5f, 0, 30, 40), contact(20.5f, 0, 30.5f, own)}});
        ASSERT_FALSE(layer.segments.empty()) << own;
        const std::vector<FourAxisContours::PipelinePose>& run = layer.segments[0];
        ASSERT_GE(run.size(), 2u);
        // 45 degrees collides, 35 is clear: the first pose turns one step back.
        EXPECT_NEAR(std::atan2(run[0].toolDirection.y, run[0].toolDirection.x) / Math::kRadPerDegF,
                    35.0f, 1e-3f);
        EXPECT_TRUE(run[0].moved && run[0].adjusted);
        EXPECT_EQ(layer.repairedContacts, 1u);
        // 10 degrees from the stable axis the next pose takes it; 10.02 is too far.
        const float taken =
            std::atan2(run.back().toolDirection.y, run.back().toolDirection.x) / Math::kRadPerDegF;
        // The exact comparison is reliable because own is a copy of the same float literal.
        if (own == 25.0f) {
            EXPECT_NEAR(taken, 35.0f, 1e-3f);
            EXPECT_EQ(layer.stableAxisContacts, 1u);
        } else {
            EXPECT_NEAR(taken, own, 1e-3f);
            EXPECT_EQ(layer.stableAxisContacts, 0u);
        }
    }
    // Not reachable at 35 degrees: no turn helps, the pose is pushed off or dropped.
    FourAxisContours::PipelinePose narrow = contact(20.5f, 0, 30, 40);
    // Leaves only the pose's own 40 degrees reachable, and that direction collides.
    narrow.directionMask = {std::uint64_t(1) << 8, 0};
    const FourAxisContours::MdsLayer unturned = c.filter({{narrow, contact(20.5f, 0, 30.5f, 0)}});
    // Holds whether the first pose is pushed off or dropped: if it stays at 40 degrees, the next
    // pose at 0 is far beyond the 10 degree reach.
    EXPECT_EQ(unturned.stableAxisContacts, 0u);
}

TEST(FinishConnections, PosesThatCannotBeRepairedSplitTheirSegment)
{
    const Connection c;
    // 1 mm inside the cylinder: eight turns and seven push-offs all collide.
    const FourAxisContours::MdsLayer layer =
        c.filter({{contact(23, 0, 30, 0), contact(23, 0, 30.5f, 0), contact(19, 0, 31, 0),
                   contact(23, 0, 31.5f, 0), contact(23, 0, 32, 0)}});
    // The bad middle pose is taken out and the segment is cut there. Two poses remain on each
    // side, so neither piece falls to the rule against lone poses.
    ASSERT_EQ(layer.segments.size(), 2u);
    EXPECT_EQ(layer.segments[0].size(), 2u);
    EXPECT_EQ(layer.segments[1].size(), 2u);
    EXPECT_EQ(layer.droppedContacts, 1u);
    EXPECT_EQ(layer.repairedContacts, 0u);
    EXPECT_EQ(layer.segmentContours, (std::vector<std::int32_t>{7, 7}));

    // 0.01 mm inside: a push-off of 0.02 along the normal clears it.
    const FourAxisContours::MdsLayer pushed =
        c.filter({{contact(23, 0, 30, 0), contact(19.99f, 0, 30, 0), contact(23, 0, 31, 0)}});
    EXPECT_EQ(pushed.repairedContacts, 1u);
    EXPECT_EQ(pushed.droppedContacts, 0u);
}

TEST(FinishConnections, UnchangedPosesJoinWithoutAQueryAndFailedLinksSplit)
{
    const Connection c;
    // Both ends clear, the straight move between them through the cylinder.
    const FourAxisContours::PipelinePose a = contact(10, -25, 30, 0),
                                         a2 = contact(10, -25, 30.5f, 0);
    FourAxisContours::PipelinePose b = contact(10, 25, 30.5f, 0);
    const FourAxisContours::PipelinePose b2 = contact(10, 25, 31, 0);
    // The ends are about 26.9 mm from the axis, but the move from a2 to b passes within 10 mm of
    // it. It is kept because no pose was changed, so its ends are taken as already connected.
    const FourAxisContours::MdsLayer joined = c.filter({{a, a2, b, b2}});
    ASSERT_EQ(joined.segments.size(), 1u);
    EXPECT_EQ(joined.segments[0].size(), 4u);
    EXPECT_EQ(filterCounters(joined), 0u);

    // The same move out of a moved pose is checked, and no local link spans it.
    b.moved = 1;
    const FourAxisContours::MdsLayer split = c.filter({{a, a2, b, b2}});
    // Only the move from a2 to b is given up; b and b2 stay together although b is marked as
    // moved.
    EXPECT_EQ(split.bypassedCornerEdges, 1u);
    ASSERT_EQ(split.segments.size(), 2u);
    EXPECT_EQ(split.segments[0].size(), 2u);
    EXPECT_EQ(split.segments[1].size(), 2u);
}

TEST(FinishConnections, RotaryStepsFollowTheTurnAndTheChord)
{
    const auto pose = [](double degrees, double radius) {
        const double a = degrees * Math::kPi / 180.0;
        return ToolCollision::Pose{{radius * std::cos(a), radius * std::sin(a), 30.0},
                                   {std::cos(a), std::sin(a), 0.0}};
    };
    // At radius 0 the tip does not travel, so the count comes from the turn alone.
    EXPECT_EQ(FourAxisFinishing::RotaryStepCount(pose(0, 0), pose(5, 0)), 3);
    // A turn of 1e-7 radians still gives one step, never zero.
    EXPECT_EQ(FourAxisFinishing::RotaryStepCount(pose(0, 0), pose(1e-7 * 180 / Math::kPi, 0)), 1);
    // The same 5 degrees at radius 23 moves the tip along a chord of about 2.0 mm, which asks for
    // more steps than the turn does.
    EXPECT_GT(FourAxisFinishing::RotaryStepCount(pose(0, 23), pose(5, 23)), 3);
    const ToolGeometry tool = connectShapes::sixMillimetreBall();
    EXPECT_TRUE(FourAxisFinishing::RotaryStepsClear(*connectShapes::radiusTwentyCylinderMesh(720),
                                                    tool, pose(0, 23), pose(30, 23)));
    // The sweep ends with the tip at 19.5, half a millimetre inside the cylinder.
    EXPECT_FALSE(FourAxisFinishing::RotaryStepsClear(*connectShapes::radiusTwentyCylinderMesh(720),
                                                     tool, pose(0, 23), pose(30, 19.5)));
}

TEST(FinishConnections, LayerRadiusIsFixedDynamicOrTheModelsReach)
{
    Connection c;
    FourAxisContours::MdsLayer layer;
    layer.layerIndex = 2;
    layer.segments = {{contact(23, 0, 30, 0), contact(0, 26, 30, 90)}};
    const LayerContourMap contours = {{2, {{{0, 0, 30}, {30, 0, 30}, {0, 28, 30}}}}};
    // The settings keep only a pointer, so the map has to outlive the calls below.
    c.settings.layerContours = &contours;
    c.settings.safetyClearance = 1.0f;

    c.settings.fastValidation = false;
    EXPECT_FLOAT_EQ(FourAxisFinishing::FinishLayerSafetyRadius(layer, c.header, c.settings),
                    150.0f);
    c.settings.dynamicSafetyRadius = true;
    // The farthest contour point is 30 from the axis, beyond the poses at 23 and 26, and the
    // clearance adds 1.
    EXPECT_FLOAT_EQ(FourAxisFinishing::FinishLayerSafetyRadius(layer, c.header, c.settings), 31.0f);
    FourAxisContours::MdsLayer empty;
    empty.layerIndex = 5;
    // Layer 5 has neither poses nor an entry in the contour map, so nothing can be measured and
    // the global radius is returned.
    EXPECT_FLOAT_EQ(FourAxisFinishing::FinishLayerSafetyRadius(empty, c.header, c.settings), 77.0f);

    // FAST with a model: the cylinder's reach about the first pose, plus half
    // the shank and the margin, raised to every pose's own distance.
    c.settings.fastValidation = true;
    // The pose at 26 decides here: 26 + 1 = 27. The pose added next, at 40, raises the result to
    // 41 in the same way.
    EXPECT_NEAR(FourAxisFinishing::FinishLayerSafetyRadius(layer, c.header, c.settings), 27.0f,
                1e-3f);
    layer.segments[0].push_back(contact(0, 40, 30, 90));
    EXPECT_NEAR(FourAxisFinishing::FinishLayerSafetyRadius(layer, c.header, c.settings), 41.0f,
                1e-3f);
    EXPECT_FLOAT_EQ(FourAxisFinishing::FinishLayerSafetyRadius(empty, c.header, c.settings), 77.0f);
}

TEST(FinishConnections, EveryLayerIsConnectedWithProgressLines)
{
    Connection c;
    FourAxisContours::MdsLayerSet set = c.header;
    for (int i = 0; i < 120; ++i) {
        FourAxisContours::MdsLayer layer;
        layer.layerIndex = i;
        if (i == 3)
            layer.segments = {{contact(23, 0, 30, 0), contact(23, 0, 30.5f, 0)}};
        set.layers.push_back(layer);
    }
    // Has to exist before the connection runs, or its progress lines would not be collected.
    const connectShapes::ReportCapture capture;
    FourAxisFinishing::ConnectFinishLayers(set, c.settings);
    std::vector<std::string> lines = capture.linesStartingWith("Finish connections: ");
    // Makes the check independent of the order in which the lines arrive. They sort as text, so 50
    // comes after 120.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"Finish connections: 100/120 layers\n",
                                               "Finish connections: 120/120 layers\n",
                                               "Finish connections: 50/120 layers\n"}));
    EXPECT_FALSE(set.layers[3].path.empty());
    // Layers without segments get no path, yet they still count towards the 120 reported.
    EXPECT_TRUE(set.layers[4].path.empty());

    // Without FAST validation a colliding pose is left for the connection.
    c.settings.fastValidation = false;
    FourAxisContours::MdsLayerSet unfiltered = c.header;
    FourAxisContours::MdsLayer layer;
    layer.segments = {{contact(23, 0, 30, 0), contact(19, 0, 30.5f, 0), contact(23, 0, 31, 0)}};
    unfiltered.layers = {layer};
    FourAxisFinishing::ConnectFinishLayers(unfiltered, c.settings);
    EXPECT_EQ(unfiltered.layers[0].droppedContacts + unfiltered.layers[0].repairedContacts, 0u);
    // The pose at 19 is 1 mm inside the cylinder; with the filter on, such a pose is dropped and
    // splits its segment. Here all three poses stay in one piece.
    EXPECT_EQ(unfiltered.layers[0].segments[0].size(), 3u);
}

} // namespace
