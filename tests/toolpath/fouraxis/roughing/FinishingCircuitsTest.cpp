// The per-layer finishing work: reach intervals and MDS segments, segment
// tool directions, the moves, transitions and repair, the two connection
// strategies with the endpoint tour, and the closed circuits of a plan.

#include "toolpath/fouraxis/roughing/FinishingCircuits.h"
#include "geometry/MathConstants.h"
#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"
#include "toolpath/fouraxis/roughing/CoarseMdsSegments.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"
#include "toolpath/fouraxis/roughing/FinishingMoves.h"
#include "toolpath/fouraxis/roughing/LayerConnectionStrategies.h"
#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"
#include "toolpath/fouraxis/roughing/ReachIntervals.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/SegmentPoses.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace {

namespace shapes = brenwick::test::fouraxis;
using namespace brenwick::test::coarse;
using CoarsePath4d::PoseMotion;
using CoarsePath4d::RoughingPlannerParameters;
using CoarsePath4d::RoughingPlanningResult;
using CoarsePath4d::ToolPose;
using FourAxisContours::DirectionArc;

RoughingPlannerParameters finishingParameters()
{
    RoughingPlannerParameters p;
    p.LayerHeight = 10.0f;
    p.AtomicSpacing = 0.5f;
    p.ToolTipRadius = p.ToolShankRadius = 0.2f;
    p.ToolLength = 20.0f;
    p.RoughingToolRadius = 3.0f;
    p.RoughingStepover = 2.0f;
    p.RoughingEnabled = false;
    return CoarsePath4d::Planner(p).Parameters();
}

constexpr float kStep = Path4d::kDirectionBinStep;

DirectionArc directions(std::initializer_list<int> ks)
{
    DirectionArc interval;
    for (const int k : ks)
        interval.directions.Set(k);
    return interval;
}

std::array<bool, 72> reachOf(std::initializer_list<int> ks)
{
    std::array<bool, 72> reach{};
    for (const int k : ks)
        reach[std::size_t(k)] = true;
    return reach;
}

std::vector<int> indicesOf(const DirectionArc& interval)
{
    std::vector<int> out;
    for (int k = 0; k < 72; ++k)
        if (interval.directions.Test(k))
            out.push_back(k);
    return out;
}

// A piece whose tool centre is at c and whose normal points along
// normalDegrees, reachable in the given directions.
CoarsePath4d::AtomicSegment pieceAt(const glm::vec3& c, float normalDegrees,
                                    std::initializer_list<int> reach, float length = 1.0f)
{
    CoarsePath4d::AtomicSegment s;
    const float a = normalDegrees * Math::kRadPerDegF;
    s.Normal = glm::vec3(std::cos(a), std::sin(a), 0.0f);
    s.CentrePoint = c;
    s.SurfacePoint = c - 0.2f * s.Normal;
    const glm::vec3 along(-s.Normal.y, s.Normal.x, 0.0f);
    s.Start = s.SurfacePoint - 0.5f * length * along;
    s.End = s.SurfacePoint + 0.5f * length * along;
    s.BoundsMin = glm::min(s.Start, s.End);
    s.BoundsMax = glm::max(s.Start, s.End);
    if (reach.size() > 0)
        s.ReachIntervals.push_back(directions(reach));
    return s;
}

std::vector<CoarsePath4d::AtomicSegment> shifted(std::vector<CoarsePath4d::AtomicSegment> pieces,
                                                 const glm::vec3& by)
{
    for (auto& s : pieces) {
        s.Start += by;
        s.End += by;
        s.BoundsMin += by;
        s.BoundsMax += by;
        s.SurfacePoint += by;
        s.CentrePoint += by;
    }
    return pieces;
}

TEST(ReachIntervals, RunsOfReachableDirections)
{
    const struct
    {
        const char* name;
        std::array<bool, 72> reach;
        std::vector<std::vector<int>> runs;
        std::vector<float> starts, widths;
    } cases[] = {
        {"none", reachOf({}), {}, {}, {}},
        {"across zero", reachOf({70, 71, 0, 1}), {{0, 1, 70, 71}}, {6.065019f}, {0.34906587f}},
        {"two runs",
         reachOf({20, 5, 6, 7}),
         {{5, 6, 7}, {20}},
         {5 * kStep - 0.043633234f, 20 * kStep - 0.043633234f},
         {3 * kStep, kStep}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto intervals = CoarsePath4d::IntervalsFromReach(c.reach);
        ASSERT_EQ(intervals.size(), c.runs.size());
        for (std::size_t i = 0; i < intervals.size(); ++i) {
            EXPECT_EQ(indicesOf(intervals[i]), c.runs[i]);
            EXPECT_NEAR(intervals[i].start, c.starts[i], 1e-6f);
            EXPECT_NEAR(intervals[i].width, c.widths[i], 1e-6f);
        }
    }
    std::array<bool, 72> all;
    all.fill(true);
    const auto full = CoarsePath4d::IntervalsFromReach(all);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].directions.Count(), 72);
    EXPECT_EQ(full[0].start, 0.0f);
    EXPECT_FLOAT_EQ(full[0].width, Math::kTwoPiF);
    EXPECT_TRUE(full[0].directions.Test(71));
}

TEST(ReachIntervals, PiecesReachOutwardsPastTheOtherContours)
{
    const RoughingPlannerParameters p = finishingParameters();
    CoarsePath4d::RoughingLayer layer = squareLayer(4, 0.0f);
    // An island in front of the right side: the tool of its middle piece
    // (centre (10.2, 0)) must not point within about 7 degrees of +X.
    layer.Contours.push_back(shifted(squareContour(2.0f, 0.0f, 1.0f, 0.2f), {30, 0, 0}));
    CoarsePath4d::ComputeReachIntervals(layer, p);
    const auto& middle = layer.Contours[0][30]; // right side, y from 0 to 1
    std::vector<int> reachable;
    for (const auto& interval : middle.ReachIntervals)
        for (const int k : indicesOf(interval))
            reachable.push_back(k);
    std::vector<int> expected;
    for (int k = 2; k <= 17; ++k)
        expected.push_back(k);
    for (int k = 55; k <= 70; ++k)
        expected.push_back(k);
    std::sort(reachable.begin(), reachable.end());
    EXPECT_EQ(reachable, expected);
    // The runs in the order found after the first unreachable direction.
    // Walking on from direction 0, the first unreachable one.
    ASSERT_EQ(middle.ReachIntervals.size(), 2u);
    EXPECT_EQ(indicesOf(middle.ReachIntervals[0]).front(), 2);
    EXPECT_EQ(indicesOf(middle.ReachIntervals[1]).front(), 55);

    // Slices taken without offset have no normal: nothing reaches them.
    Path4d::SlicedLayers slices;
    slices[0] = {{{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 0, 1}}};
    auto unoffset = CoarsePath4d::UnoffsetLayersFromSlices(slices);
    CoarsePath4d::ComputeReachIntervals(unoffset[0], p);
    for (const auto& s : unoffset[0].Contours[0])
        EXPECT_TRUE(s.ReachIntervals.empty());
}

TEST(ReachIntervals, SegmentsTakeTheLongestRunsFirst)
{
    // A closed contour sharing direction 0 all round: one segment; from
    // piece 0 the walk back takes 4, 3, 2, 1.
    CoarsePath4d::RoughingLayer ring;
    ring.Slice = 3;
    ring.Contours.emplace_back();
    for (int i = 0; i < 5; ++i)
        ring.Contours[0].push_back(pieceAt({float(i), 0, 0}, 0.0f, {0}));
    const auto one = CoarsePath4d::BuildMdsSegments(ring);
    ASSERT_EQ(one.Segments.size(), 1u);
    EXPECT_EQ(one.Segments[0].atoms, (std::vector<std::int32_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(one.Segments[0].layer, 3);
    EXPECT_EQ(one.Unmachinable, 0u);
    for (const auto& s : ring.Contours[0])
        EXPECT_TRUE(s.Used);

    // Two runs of two pieces: equal in count, lengths 10 and 10.000008 are
    // equal, so the run reached from more directions comes first; lengths
    // 10 and 10.001 are not.
    for (const float longer : {5.000008f, 5.001f}) {
        SCOPED_TRACE(longer);
        CoarsePath4d::RoughingLayer layer;
        layer.Contours.push_back(
            {pieceAt({0, 0, 0}, 0.0f, {0, 1, 2}, 5.0f), pieceAt({1, 0, 0}, 0.0f, {0, 1, 2}, 5.0f),
             pieceAt({2, 0, 0}, 0.0f, {36}, 5.0f), pieceAt({3, 0, 0}, 0.0f, {36}, longer),
             pieceAt({4, 0, 0}, 0.0f, {})});
        const auto list = CoarsePath4d::BuildMdsSegments(layer);
        ASSERT_EQ(list.Segments.size(), 2u);
        EXPECT_EQ(list.Segments[0].atoms, longer < 5.0001f ? (std::vector<std::int32_t>{0, 1})
                                                           : (std::vector<std::int32_t>{2, 3}));
        EXPECT_EQ(list.Unmachinable, 1u); // the piece nothing reaches
    }

    // A one-piece contour: its piece alone, and no walk.
    CoarsePath4d::RoughingLayer single;
    single.Contours.push_back({pieceAt({0, 0, 0}, 0.0f, {0})});
    EXPECT_TRUE(CoarsePath4d::GrowSegmentRun(single.Contours[0], 0,
                                             single.Contours[0][0].ReachIntervals[0], 1, {0})
                    .empty());
    const auto alone = CoarsePath4d::BuildMdsSegments(single);
    ASSERT_EQ(alone.Segments.size(), 1u);
    EXPECT_EQ(alone.Segments[0].atoms, std::vector<std::int32_t>{0});
}

FourAxisContours::MdsSegment wholeSegment(const CoarsePath4d::RoughingLayer& layer)
{
    FourAxisContours::MdsSegment segment;
    segment.layer = layer.Slice;
    for (std::size_t i = 0; i < layer.Contours[0].size(); ++i) {
        segment.atoms.push_back(std::int32_t(i));
        segment.arcs.push_back(layer.Contours[0][i].ReachIntervals[0]);
    }
    return segment;
}

std::vector<float> anglesOf(const std::vector<ToolPose>& poses)
{
    std::vector<float> out;
    for (const auto& pose : poses)
        out.push_back(std::round(pose.Angle / kStep));
    return out;
}

TEST(SegmentDirections, WholeContoursStayNearTheNormalsAndFigure9ComesBack)
{
    RoughingPlannerParameters p = finishingParameters();
    p.DirectionSmoothingIterations = 0;
    const struct
    {
        const char* name;
        float lastNormal;
        std::vector<float> bins; // of the figure-9 poses
    } cases[] = {
        // Ends 15 degrees apart: back over the poses, 2n - 1 of them.
        {"runs back", 15.0f, {0, 1, 2, 3, 2, 1, 0}},
        // Ends 5 degrees apart sharing a direction: closed by the first.
        {"closes", 5.0f, {0, 1, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoarsePath4d::RoughingLayer layer;
        layer.Contours.push_back({pieceAt({0, 0, 0}, 0.0f, {0, 1, 2, 3}),
                                  pieceAt({1, 0, 0}, 5.0f, {0, 1, 2, 3}),
                                  pieceAt({2, 0, 0}, 10.0f, {0, 1, 2, 3}),
                                  pieceAt({3, 0, 0}, c.lastNormal, {0, 1, 2, 3})});
        const auto segment = wholeSegment(layer);
        const auto poses = CoarsePath4d::BuildSegmentPoses(layer, segment, 0, p, true);
        EXPECT_EQ(anglesOf(poses), c.bins);
        EXPECT_EQ(anglesOf(CoarsePath4d::BuildSegmentPoses(layer, segment, 0, p, false)),
                  std::vector<float>(c.bins.begin(), c.bins.begin() + 4));
        for (const auto& pose : poses) {
            EXPECT_EQ(pose.Kind, CoarsePath4d::ToolpathKind::Finishing);
            EXPECT_EQ(pose.OffsetLevel, -1);
        }
    }

    // One piece, figure 9: itself twice. Two pieces are never smoothed.
    CoarsePath4d::RoughingLayer one;
    one.Contours.push_back({pieceAt({0, 0, 0}, 40.0f, {6, 7, 8, 9})});
    const auto twice = CoarsePath4d::BuildSegmentPoses(one, wholeSegment(one), 0, p, true);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0].ToolPosition, twice[1].ToolPosition);
    EXPECT_EQ(anglesOf(twice), (std::vector<float>{8, 8}));
    RoughingPlannerParameters smoothing = p;
    smoothing.DirectionSmoothingIterations = 50;
    CoarsePath4d::RoughingLayer two;
    two.Contours.push_back({pieceAt({0, 0, 0}, 0.0f, {0, 1, 2, 3, 4, 5}),
                            pieceAt({1, 0, 0}, 25.0f, {0, 1, 2, 3, 4, 5})});
    EXPECT_EQ(
        anglesOf(CoarsePath4d::BuildSegmentPoses(two, wholeSegment(two), 0, smoothing, false)),
        (std::vector<float>{0, 5}));

    // A direction the interval holds only behind the normal: refused.
    CoarsePath4d::RoughingLayer wrong;
    wrong.Contours.push_back({pieceAt({0, 0, 0}, 0.0f, {36})});
    try {
        CoarsePath4d::BuildSegmentPoses(wrong, wholeSegment(wrong), 0, p, false);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cutting direction points into the model");
    }
}

TEST(SegmentDirections, OpenSegmentsFollowTheSmoothestPathWithFixedEnds)
{
    // The first piece near its interval's centre; the full circle's centre is 0.
    DirectionArc full = directions({});
    for (int k = 0; k < 72; ++k)
        full.directions.Set(k);
    full.width = Math::kTwoPiF;
    EXPECT_EQ(CoarsePath4d::ShortestDirectionPath({full}), std::vector<float>{0.0f});
    DirectionArc run = directions({4, 5, 6, 7, 8});
    run.start = 4 * kStep - 0.043633234f;
    run.width = 5 * kStep;
    EXPECT_FLOAT_EQ(CoarsePath4d::ShortestDirectionPath({run}).front(), 6 * kStep);
    // Then the least squared turning: two steps of 5 degrees cost more
    // than one of 10, and the first piece leaves its centre for it.
    const DirectionArc last = directions({10});
    EXPECT_EQ(anglesOf(std::vector<ToolPose>(0)), std::vector<float>{});
    std::vector<float> path = CoarsePath4d::ShortestDirectionPath({run, run, last});
    for (float& a : path)
        a = std::round(a / kStep);
    EXPECT_EQ(path, (std::vector<float>{8, 8, 10}));

    // Smoothing moves the inside only, and only within the intervals.
    std::vector<float> angles{0.0f, 0.0f, 20 * kStep, 20 * kStep};
    const std::vector<DirectionArc> wide(4, full);
    CoarsePath4d::SmoothDirections(angles, wide, false, 0);
    EXPECT_EQ(angles, (std::vector<float>{0.0f, 0.0f, 20 * kStep, 20 * kStep}));
    CoarsePath4d::SmoothDirections(angles, wide, false, 50);
    EXPECT_EQ(angles.front(), 0.0f);
    EXPECT_EQ(angles.back(), 20 * kStep);
    EXPECT_GT(angles[1], 0.0f);
    EXPECT_LT(angles[2], 20 * kStep);
}

// A stub 0.1995 under the tool tip's path at x: the tip (radius 0.2 less
// the tolerance) touches it only from right above.
CoarsePath4d::RoughingLayer stubLayer(float x)
{
    CoarsePath4d::RoughingLayer layer;
    CoarsePath4d::AtomicSegment stub;
    stub.Start = {x - 0.0005f, -0.1995f, 0};
    stub.End = {x + 0.0005f, -0.1995f, 0};
    stub.BoundsMin = glm::min(stub.Start, stub.End);
    stub.BoundsMax = glm::max(stub.Start, stub.End);
    layer.Contours.push_back({stub});
    return layer;
}

TEST(PoseMoves, SamplesOfSweepsAndDirectLinks)
{
    RoughingPlannerParameters p = finishingParameters();
    p.AtomicSpacing = 0.2f;
    const float up = Math::kHalfPiF;
    const ToolPose a = finishingPose(0, {0, 0, 0}, up);
    // 0.1 mm at one angle: one sample, at the middle, on the stub.
    const CoarsePath4d::RoughingLayer near = stubLayer(0.05f);
    EXPECT_FALSE(CoarsePath4d::DirectLinkClear(a, finishingPose(0, {0.1f, 0, 0}, up),
                                               {&near.Contours[0][0]}, p));
    // 0.5 mm: samples at a third and two thirds, beside a stub at the middle.
    const CoarsePath4d::RoughingLayer far = stubLayer(0.25f);
    EXPECT_TRUE(CoarsePath4d::DirectLinkClear(a, finishingPose(0, {0.5f, 0, 0}, up),
                                              {&far.Contours[0][0]}, p));
    // A sweep tests its ends: between two equal poses, t = 0 and t = 1.
    const ToolPose on = finishingPose(0, {0.05f, 0, 0}, up);
    EXPECT_FALSE(CoarsePath4d::SweepClearAlongContour(on, on, near, 1, 0, 0, p));
    EXPECT_TRUE(CoarsePath4d::SweepClearAlongContour(on, on, far, 1, 0, 0, p));
}

TEST(PoseMoves, TransitionsAndCandidateDirections)
{
    RoughingPlannerParameters p = finishingParameters();
    p.RetractDistance = 35.0f;
    // From the origin pointing +X to (35, -35) pointing +Y: both lift to
    // (35, 0). A stub on the straight line blocks the direct move.
    CoarsePath4d::RoughingLayer layer;
    layer.Contours.push_back({pieceAt({17.5f, -17.5f, 0}, 135.0f, {})});
    const std::vector<const CoarsePath4d::AtomicSegment*> obstacles{&layer.Contours[0][0]};
    const ToolPose from = finishingPose(0, {0, 0, 0}, 0.0f);
    const ToolPose to = finishingPose(0, {35, -35, 0}, Math::kHalfPiF);
    const CoarsePath4d::SegmentTransition lifted =
        CoarsePath4d::PlanSegmentTransition(from, to, obstacles, p);
    ASSERT_TRUE(lifted.Valid);
    EXPECT_EQ(lifted.Motion, PoseMotion::Retract);
    EXPECT_NEAR(lifted.Cost, 70.0f, 1e-4f);
    EXPECT_EQ(lifted.Poses.front().Motion, PoseMotion::Retract);
    EXPECT_EQ(lifted.Poses.back().Motion, PoseMotion::Transfer);

    // Clear: the straight move, even though a lift would be clear too.
    const CoarsePath4d::SegmentTransition direct =
        CoarsePath4d::PlanSegmentTransition(from, to, {}, p);
    ASSERT_TRUE(direct.Valid);
    EXPECT_EQ(direct.Motion, PoseMotion::Transfer);
    EXPECT_NEAR(direct.Cost, 35.0f * std::sqrt(2.0f), 1e-3f);

    // Nearest to the reference first; 5 degrees either side tie.
    const auto order =
        CoarsePath4d::CandidateDirections({directions({36}), directions({1, 71})}, 0.0f);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), 36);
    EXPECT_EQ(std::min(order[0], order[1]), 1);
    EXPECT_EQ(std::max(order[0], order[1]), 71);
}

TEST(PoseMoves, RepairLeavesCheckedLinksAndLiftsWhatItCannotTurn)
{
    const RoughingPlannerParameters p = finishingParameters();
    // Outside the square's right side, with a stub in the way between the
    // first two poses; its pieces have no reach to turn to.
    CoarsePath4d::RoughingLayer layer = squareLayer(6, 0.0f);
    layer.Contours.push_back({pieceAt({10.6f, 3.2f, 0}, 90.0f, {}, 0.2f)});
    const ToolPose a = finishingPose(6, {10.2f, 2, 0}, 0.0f);
    ToolPose b = finishingPose(6, {10.2f, 4, 0}, 0.0f);
    const ToolPose c = finishingPose(6, {10.2f, 6, 0}, 0.0f);

    // A link already checked is left alone.
    b.EndpointConnection = 1;
    const auto kept = CoarsePath4d::RepairUnsafeMotions({a, b, c}, layer, p);
    ASSERT_EQ(kept.size(), 3u);

    // Unchecked: nothing to turn to, so a lifted transfer into b.
    b.EndpointConnection = 0;
    const auto repaired = CoarsePath4d::RepairUnsafeMotions({a, b, c}, layer, p);
    ASSERT_GT(repaired.size(), 3u);
    EXPECT_EQ(repaired.front().ToolPosition, a.ToolPosition);
    const ToolPose& arrival = repaired[repaired.size() - 2];
    EXPECT_EQ(arrival.Motion, PoseMotion::Transfer);
    EXPECT_EQ(arrival.ToolPosition, b.ToolPosition);
    EXPECT_EQ(repaired.back().ToolPosition, c.ToolPosition);
    for (std::size_t i = 1; i + 2 < repaired.size(); ++i)
        EXPECT_NE(repaired[i].Motion, PoseMotion::Cut) << i;

    // A pose whose tool runs through the square cannot be reached at all.
    ToolPose inside = b;
    inside.Angle = inside.UnwrappedAngle = Math::kPiF;
    inside.ToolDirection = glm::vec3(-1, 0, 0);
    try {
        CoarsePath4d::RepairUnsafeMotions({a, inside}, layer, p);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to replace an unsafe continuous cutting motion in slice 6");
    }
}

CoarsePath4d::EndpointGraph graphOf(std::int32_t n)
{
    CoarsePath4d::EndpointGraph graph;
    graph.SegmentCount = n;
    graph.SegmentPoses.resize(2 * std::size_t(n));
    graph.Edges.resize(4 * std::size_t(n) * std::size_t(n));
    return graph;
}

void setEdge(CoarsePath4d::EndpointGraph& g, CoarsePath4d::TourNode a, CoarsePath4d::TourNode b,
             float cost)
{
    CoarsePath4d::SegmentTransition t;
    t.Valid = true;
    t.Cost = cost;
    g.Edges[(2 * std::size_t(a.Segment) + std::size_t(a.Direction)) * 2 *
                std::size_t(g.SegmentCount) +
            2 * std::size_t(b.Segment) + std::size_t(b.Direction)] = t;
}

std::vector<std::int32_t> nodeNumbers(const CoarsePath4d::EndpointTour& tour)
{
    std::vector<std::int32_t> out;
    for (const auto& node : tour.Nodes)
        out.push_back(2 * node.Segment + node.Direction);
    return out;
}

TEST(Figure9Tour, ExhaustiveSearchAndItsTies)
{
    // One segment: its own way round, the cheaper one, (0, 0) on a tie.
    for (const float reversed : {3.0f, 4.0f, 5.0f}) {
        auto g = graphOf(1);
        setEdge(g, {0, 0}, {0, 0}, 4.0f);
        setEdge(g, {0, 1}, {0, 1}, reversed);
        const auto tour = CoarsePath4d::SolveEndpointTspExhaustive(g);
        ASSERT_TRUE(tour);
        EXPECT_EQ(nodeNumbers(*tour), std::vector<std::int32_t>{reversed < 4.0f ? 1 : 0});
    }
    // Two complete tours of one cost: the first found.
    auto g = graphOf(2);
    for (const int d : {0, 1}) {
        setEdge(g, {0, 0}, {1, d}, 1.0f);
        setEdge(g, {1, d}, {0, 0}, 1.0f);
    }
    EXPECT_EQ(nodeNumbers(*CoarsePath4d::SolveEndpointTspExhaustive(g)),
              (std::vector<std::int32_t>{0, 2}));
    // Without the closing edge there is no tour.
    auto open = graphOf(2);
    setEdge(open, {0, 0}, {1, 0}, 1.0f);
    EXPECT_FALSE(CoarsePath4d::SolveEndpointTspExhaustive(open));
    EXPECT_FALSE(CoarsePath4d::SolveEndpointTspGreedy(open));
}

// Forward chains: 0.9 into direction 0, 1 into direction 1; closing from
// direction 0 costs 100, from direction 1 costs 1. Nearest neighbour takes
// the cheap steps and pays for the closing edge.
CoarsePath4d::EndpointGraph trapGraph(std::int32_t n)
{
    auto g = graphOf(n);
    for (std::int32_t i = 0; i + 1 < n; ++i)
        for (const int d : {0, 1}) {
            setEdge(g, {i, d}, {i + 1, 0}, 0.9f);
            setEdge(g, {i, d}, {i + 1, 1}, 1.0f);
        }
    for (const int d : {0, 1}) {
        setEdge(g, {n - 1, 0}, {0, d}, 100.0f);
        setEdge(g, {n - 1, 1}, {0, d}, 1.0f);
    }
    return g;
}

TEST(Figure9Tour, ThirtySegmentsAreSearchedThirtyOneWalkedGreedily)
{
    for (const std::int32_t n : {30, 31}) {
        SCOPED_TRACE(n);
        const auto g = trapGraph(n);
        const auto greedy = CoarsePath4d::SolveEndpointTspGreedy(g);
        ASSERT_TRUE(greedy);
        EXPECT_GT(greedy->Cost, 100.0f);
        const auto chosen = CoarsePath4d::SolveEndpointTour(g);
        ASSERT_TRUE(chosen);
        if (n == 30) {
            // 28 cheap steps, one into direction 1 and its closing edge;
            // found before the search runs out of its budget.
            EXPECT_NEAR(chosen->Cost, 0.9f * 28 + 2.0f, 1e-3f);
        } else {
            EXPECT_EQ(nodeNumbers(*chosen), nodeNumbers(*greedy));
        }
    }
}

TEST(Figure9Tour, SearchPastItsBudgetTakesTheGreedyTour)
{
    // Every link costs the same: the search would visit every order of 12
    // segments (hours); cut short it keeps the greedy tour, which the tours
    // it found do not beat.
    auto g = graphOf(12);
    for (std::int32_t a = 0; a < 24; ++a)
        for (std::int32_t b = 0; b < 24; ++b)
            if (a / 2 != b / 2)
                setEdge(g, {a / 2, a % 2}, {b / 2, b % 2}, 1.0f);
    const auto tour = CoarsePath4d::SolveEndpointTspExhaustive(g);
    ASSERT_TRUE(tour);
    EXPECT_FLOAT_EQ(tour->Cost, 12.0f);
    EXPECT_EQ(nodeNumbers(*tour), nodeNumbers(*CoarsePath4d::SolveEndpointTspGreedy(g)));
    // A small budget on the trap graph: the cheap tour it found wins over
    // the greedy one.
    const auto cheap = CoarsePath4d::SolveEndpointTspExhaustive(trapGraph(20), 1000);
    ASSERT_TRUE(cheap);
    EXPECT_LT(cheap->Cost, 100.0f);
}

TEST(Figure9Tour, ClosedContourStrategyOrderAndItsUnlinkablePair)
{
    std::vector<FourAxisContours::MdsSegment> segments(3);
    segments[0].contour = 2;
    segments[0].atoms = {40, 41};
    segments[1].contour = 2;
    segments[1].atoms = {7};
    segments[2].contour = 0;
    segments[2].atoms = {12};
    EXPECT_EQ(CoarsePath4d::ClosedContourOrder(segments), (std::vector<std::size_t>{2, 1, 0}));

    // Outside the square's right side, and on an island inside it whose
    // tool reaches through the square: no way from one to the other.
    CoarsePath4d::RoughingLayer layer = squareLayer(5, 0.0f);
    layer.Contours.push_back(squareContour(1.0f, 0.0f, 0.5f, 0.2f));
    std::vector<FourAxisContours::MdsSegment> pair(2);
    pair[0].layer = pair[1].layer = 5;
    pair[0].contour = 0;
    for (int i = 25; i <= 30; ++i) {
        pair[0].atoms.push_back(i);
        pair[0].arcs.push_back(directions({0}));
    }
    pair[1].contour = 1;
    for (int i = 4; i <= 7; ++i) {
        pair[1].atoms.push_back(i);
        pair[1].arcs.push_back(directions({0}));
    }
    CaughtReports reports;
    EXPECT_TRUE(CoarsePath4d::ConnectClosedContours(layer, pair, finishingParameters()).empty());
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_EQ(reports.lines[0].first, FourAxis::ReportStream::Error);
    EXPECT_EQ(reports.lines[0].second,
              "Skipping finishing layer 5: sequential components cannot be connected safely.\n");
    // The outer run alone links up.
    pair.pop_back();
    const auto alone = CoarsePath4d::ConnectClosedContours(layer, pair, finishingParameters());
    ASSERT_EQ(alone.size(), 6u);
    EXPECT_EQ(alone.front().Motion, PoseMotion::Transfer);
}

TEST(FinishingCircuits, ClosingAndCounting)
{
    const RoughingPlannerParameters p = finishingParameters();
    const CoarsePath4d::RoughingLayer layer = squareLayer(2, 0.0f);
    // Already back at its first pose: the last pose becomes the closing one.
    std::vector<ToolPose> loop{finishingPose(2, {10.2f, 0, 0}, 0.0f),
                               finishingPose(2, {10.2f, 1, 0}, 0.0f),
                               finishingPose(2, {10.2f, 0, 0}, Math::kTwoPiF)};
    loop.back().Angle = 0.0f;
    CoarsePath4d::CloseCircuit(loop, layer, p);
    ASSERT_EQ(loop.size(), 3u);
    EXPECT_EQ(loop.back().EndpointConnection, 1);
    EXPECT_EQ(loop.back().Motion, PoseMotion::Cut);

    // One approach pose: it and its cutting copy.
    std::vector<ToolPose> one{finishingPose(2, {10.2f, 0, 0}, 0.0f, PoseMotion::Transfer)};
    CoarsePath4d::CloseCircuit(one, layer, p);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].Motion, PoseMotion::Transfer);
    EXPECT_EQ(one[1].Motion, PoseMotion::Cut);
    EXPECT_EQ(one[1].EndpointConnection, 1);

    // Leaving the side pointing +X, a retract, coming back pointing -X.
    const std::vector<ToolPose> moves{finishingPose(2, {0, 0, 0}, 0.0f),
                                      finishingPose(2, {1, 0, 0}, 0.0f),
                                      finishingPose(2, {4, 0, 0}, 0.0f, PoseMotion::Transfer),
                                      finishingPose(2, {4, 4, 0}, 1.0f, PoseMotion::Retract),
                                      finishingPose(2, {4, 4, 3}, 1.0f, PoseMotion::Retract),
                                      finishingPose(2, {4, 4, 3}, Math::kPiF)};
    FourAxisContours::LayerStatistics row;
    CoarsePath4d::CountCircuitMoves(moves, row);
    EXPECT_EQ(row.transfers, 1u);
    EXPECT_EQ(row.retracts, 1u);
    EXPECT_EQ(row.side_switches, 1u);
    EXPECT_FLOAT_EQ(row.transfer_length_mm, 3.0f + 4.0f + 3.0f);
    EXPECT_FLOAT_EQ(row.rotary_travel_rad, Math::kPiF);
}

TEST(FinishingCircuits, LayersWithoutContoursAndFailingLayers)
{
    RoughingPlanningResult result;
    result.Layers.resize(1);
    result.Layers[0].Slice = 9;
    result.LayerStatistics.resize(1);
    std::vector<std::vector<ToolPose>> circuits(1);
    {
        CaughtReports reports;
        CoarsePath4d::PlanFinishingLayers(result, finishingParameters(), circuits);
        EXPECT_TRUE(circuits[0].empty());
        EXPECT_EQ(result.LayerStatistics[0].layer, 9);
        EXPECT_EQ(result.LayerStatistics[0].atomic_segments, 0u);
        EXPECT_EQ(reports.startingWith("Layer 1/1 (slice 9) completed in ").size(),
                  std::string("Layer 1/1 (slice 9) completed in 0.000 s\n").size());
    }

    // An unknown strategy fails every layer, with or without contours; the
    // plan sees one error and the rows stay as they were.
    RoughingPlannerParameters unknown = finishingParameters();
    unknown.ConnectionStrategy = CoarsePath4d::LayerConnectionStrategy(2);
    result.Layers = {squareLayer(1, 0.0f), squareLayer(2, 10.0f), CoarsePath4d::RoughingLayer{}};
    result.LayerStatistics.assign(3, FourAxisContours::LayerStatistics{});
    circuits.assign(3, {});
    CaughtReports quiet;
    try {
        CoarsePath4d::PlanFinishingLayers(result, unknown, circuits);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown layer connection strategy");
    }
    for (const auto& row : result.LayerStatistics)
        EXPECT_EQ(row.layer, 0);
    EXPECT_TRUE(quiet.startingWith("Layer ").empty());
}

// A square tube's slice: outside the outer wall and inside around an
// island, with a tool too short to reach the walls from the island: the
// island's segment cannot be linked with the outside one.
CoarsePath4d::RoughingLayer tubeSlice(std::int32_t slice, float z)
{
    CoarsePath4d::RoughingLayer layer = squareLayer(slice, z);
    layer.Contours.push_back(squareContour(2.0f, z, 0.5f, 0.2f));
    return layer;
}

TEST(FinishingCircuits, TheLowestFailingLayersErrorIsKept)
{
    RoughingPlannerParameters p = finishingParameters();
    p.ToolLength = 2.0f;
    p.ConnectionStrategy = CoarsePath4d::LayerConnectionStrategy::Figure9EndpointTsp;
    const int threads = omp_get_max_threads();
    omp_set_num_threads(4);
    for (int run = 0; run < 4; ++run) {
        RoughingPlanningResult result;
        result.Layers = {squareLayer(1, 0.0f), tubeSlice(3, 5.0f), squareLayer(5, 10.0f),
                         tubeSlice(8, 15.0f)};
        result.LayerStatistics.assign(4, FourAxisContours::LayerStatistics{});
        std::vector<std::vector<ToolPose>> circuits(4);
        CaughtReports quiet;
        try {
            CoarsePath4d::PlanFinishingLayers(result, p, circuits);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unable to solve the Figure 9 endpoint TSP in layer 3");
        }
        // The layer below the failure ran to its end.
        EXPECT_EQ(result.LayerStatistics[0].layer, 1);
        EXPECT_FALSE(circuits[0].empty());
    }
    omp_set_num_threads(threads);
}

TEST(FinishingCircuits, EveryLayerOfACylinderGetsAClosedCircuit)
{
    CaughtReports reports;
    const RoughingPlanningResult r =
        CoarsePath4d::Planner(finishingParameters())
            .Plan(meshOf(shapes::shaftTriangles(shapes::cylinderShape(96))), false);
    ASSERT_FALSE(r.Layers.empty());
    EXPECT_GT(r.FinishingPoseCount, 0u);
    for (const auto& [stream, text] : reports.lines)
        if (stream == FourAxis::ReportStream::Error)
            ADD_FAILURE() << text;
    EXPECT_EQ(r.FinishingPoseCount, r.Poses.size());
    for (std::size_t i = 0; i < r.Layers.size(); ++i) {
        const auto& row = r.LayerStatistics[i];
        EXPECT_EQ(row.layer, r.Layers[i].Slice);
        EXPECT_EQ(row.contours, 1u);
        EXPECT_GT(row.atomic_segments, 100u);
        EXPECT_GT(row.path_segments, 0u);
        EXPECT_EQ(row.unmachinable, 0u);
        EXPECT_FALSE(reports
                         .startingWith("Layer " + std::to_string(i + 1) + "/" +
                                       std::to_string(r.Layers.size()) + " (slice ")
                         .empty());
    }
    // Every piece was reached and taken.
    for (const auto& layer : r.Layers)
        for (const auto& s : layer.Contours[0]) {
            EXPECT_TRUE(s.Used);
            EXPECT_FALSE(s.ReachIntervals.empty());
        }

    // Roughing alone runs no layer's work.
    CaughtReports alone;
    CoarsePath4d::Planner(finishingParameters())
        .Plan(meshOf(shapes::shaftTriangles(shapes::cylinderShape(96))), true);
    EXPECT_TRUE(alone.startingWith("Layer ").empty());
}

} // namespace
