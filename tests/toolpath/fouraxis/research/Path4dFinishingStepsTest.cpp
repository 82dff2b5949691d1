// The Path4d research plan's per-layer finishing steps on layers made in
// code: reach sets and sweeps, the sequential join and its sampled link
// check, the repair's transfer between contours, the closing of the loop
// (a loop already at its start keeping its last pose's angles), and the
// finishing body under the plan's settings.

#include "geometry/MathConstants.h"
#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"
#include "toolpath/fouraxis/research/Path4dPlanSettings.h"
#include "toolpath/fouraxis/research/Path4dResearchPlan.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"
#include "toolpath/fouraxis/roughing/CoarseMdsSegments.h"
#include "toolpath/fouraxis/roughing/FinishingCircuits.h"
#include "toolpath/fouraxis/roughing/FinishingMoves.h"
#include "toolpath/fouraxis/roughing/LayerConnectionStrategies.h"
#include "toolpath/fouraxis/roughing/ReachIntervals.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <omp.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace path4dFinishingTest {

namespace shapes = brenwick::test::fouraxis;
using brenwick::test::coarse::CaughtReports;
using brenwick::test::coarse::finishingPose;
using brenwick::test::coarse::meshOf;
using brenwick::test::coarse::squareContour;
using brenwick::test::coarse::squareLayer;
using CoarsePath4d::AtomicSegment;
using CoarsePath4d::PoseMotion;
using CoarsePath4d::RoughingLayer;
using CoarsePath4d::ToolPose;
using FourAxisContours::DirectionArc;
using FourAxisContours::MdsSegment;

// The research planner's settings in the form the finishing steps read.
CoarsePath4d::RoughingPlannerParameters
researchSettings(Path4d::LayerConnectionStrategy strategy =
                     Path4d::LayerConnectionStrategy::Path4dClosedContours)
{
    Path4d::RestPlannerParameters p;
    p.LayerHeight = 10.0f;
    p.AtomicSpacing = 1.0f;
    p.ToolTipRadius = p.ToolShankRadius = 0.2f;
    p.ToolLength = 20.0f;
    p.RoughingEnabled = false;
    p.ConnectionStrategy = strategy;
    return FourAxisResearch::CoarsePlanSettings(Path4d::Planner(p).Parameters());
}

DirectionArc directions(std::initializer_list<int> ks)
{
    DirectionArc interval;
    for (const int k : ks)
        interval.directions.Set(k);
    return interval;
}

DirectionArc allDirections()
{
    std::array<bool, 72> all;
    all.fill(true);
    return CoarsePath4d::IntervalsFromReach(all).front();
}

// A piece of length `length` whose tool centre is c, its part surface
// `offset` behind along the normal at normalDegrees.
AtomicSegment pieceAt(const glm::vec3& c, float normalDegrees, std::vector<DirectionArc> reach,
                      float length = 0.5f, float offset = 0.5f)
{
    AtomicSegment s;
    const float a = normalDegrees * Math::kRadPerDegF;
    s.Normal = glm::vec3(std::cos(a), std::sin(a), 0.0f);
    s.CentrePoint = c;
    s.SurfacePoint = c - offset * s.Normal;
    const glm::vec3 along(-s.Normal.y, s.Normal.x, 0.0f);
    s.Start = s.SurfacePoint - 0.5f * length * along;
    s.End = s.SurfacePoint + 0.5f * length * along;
    s.BoundsMin = glm::min(s.Start, s.End);
    s.BoundsMax = glm::max(s.Start, s.End);
    s.ReachIntervals = std::move(reach);
    return s;
}

// A speck of material at p, reachable from nowhere.
AtomicSegment speck(const glm::vec3& p)
{
    AtomicSegment s;
    s.Start = p;
    s.End = p + glm::vec3(0.0f, 0.001f, 0.0f);
    s.BoundsMin = glm::min(s.Start, s.End);
    s.BoundsMax = glm::max(s.Start, s.End);
    s.SurfacePoint = s.Start;
    return s;
}

TEST(Path4dReachSweeps, ReachableDirectionsBecomeSets)
{
    std::array<bool, 72> reach{};
    for (const int k : {70, 71, 0, 1})
        reach[std::size_t(k)] = true;
    const auto across = CoarsePath4d::IntervalsFromReach(reach);
    ASSERT_EQ(across.size(), 1u);
    EXPECT_EQ(across[0].directions.Count(), 4);
    EXPECT_NEAR(across[0].start, 347.5f * Math::kRadPerDegF, 1e-5f);
    EXPECT_NEAR(across[0].width, 20.0f * Math::kRadPerDegF, 1e-5f);
    const DirectionArc full = allDirections();
    EXPECT_EQ(full.directions.Count(), 72);
    EXPECT_EQ(full.start, 0.0f);
    EXPECT_FLOAT_EQ(full.width, 6.2831855f);

    // A normal along the rotary axis: no direction points out of it.
    const CoarsePath4d::RoughingPlannerParameters p = researchSettings();
    RoughingLayer layer = squareLayer(3, 0.0f);
    layer.Contours[0][5].Normal = glm::vec3(0, 0, 1);
    CoarsePath4d::ComputeReachIntervals(layer, p);
    EXPECT_TRUE(layer.Contours[0][5].ReachIntervals.empty());
    EXPECT_FALSE(layer.Contours[0][6].ReachIntervals.empty());
}

TEST(Path4dReachSweeps, AFullyReachableContourIsOneSweepFromItsSecondAtom)
{
    RoughingLayer ring;
    ring.Slice = 4;
    ring.Contours.emplace_back();
    for (int i = 0; i < 6; ++i)
        ring.Contours[0].push_back(pieceAt({float(i), 0, 0}, 90.0f, {allDirections()}));
    const auto list = CoarsePath4d::BuildMdsSegments(ring);
    ASSERT_EQ(list.Segments.size(), 1u);
    EXPECT_EQ(list.Segments[0].atoms, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(list.Segments[0].layer, 4);
    EXPECT_EQ(list.Unmachinable, 0u);
    // A one-atom sweep passes the splitting as it is.
    const MdsSegment single{4, 0, {2}, {allDirections()}};
    const auto split = CoarsePath4d::SplitUnsafeSweeps(ring, {single}, researchSettings());
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(split[0].atoms, std::vector<std::int32_t>{2});
}

TEST(Path4dReachSweeps, EqualCutLengthsRankByTheMinimumDirectionCount)
{
    // Two runs of two atoms: the first reached by 5 directions each, the
    // second by one, 0.000005 mm longer in all: a tie on length, so the
    // first wins; 0.001 mm longer, the second.
    for (const float extra : {0.000005f, 0.001f}) {
        SCOPED_TRACE(extra);
        RoughingLayer layer;
        layer.Contours.push_back({pieceAt({0, 0, 0}, 90.0f, {directions({16, 17, 18, 19, 20})}, 5),
                                  pieceAt({5, 0, 0}, 90.0f, {directions({16, 17, 18, 19, 20})}, 5),
                                  pieceAt({10, 0, 0}, 90.0f, {directions({36})}, 5),
                                  pieceAt({15, 0, 0}, 90.0f, {directions({36})}, 5 + extra),
                                  pieceAt({20, 0, 0}, 90.0f, {})});
        const auto list = CoarsePath4d::BuildMdsSegments(layer);
        ASSERT_EQ(list.Segments.size(), 2u);
        EXPECT_EQ(list.Segments[0].atoms, extra < 0.0001f ? (std::vector<std::int32_t>{0, 1})
                                                          : (std::vector<std::int32_t>{2, 3}));
        EXPECT_EQ(list.Unmachinable, 1u);
    }
}

// Two sweeps along y = 0 (atoms at x = -0.5, 0 and 0.5, 1), tools along
// +y; a gap of 0.5 mm between them, and a speck beside the gap's middle.
struct GapScene
{
    RoughingLayer layer;
    std::vector<MdsSegment> sweeps;

    explicit GapScene(bool withSpeck)
    {
        layer.Slice = 7;
        layer.Contours.emplace_back();
        for (const float x : {-0.5f, 0.0f, 0.5f, 1.0f})
            layer.Contours[0].push_back(pieceAt({x, 0, 0}, 90.0f, {directions({18})}));
        // 0.196 mm off the tool axis at x = 0.25, but more than the tool
        // radius from the axis anywhere the transfer planner samples the
        // move (every 0.1 mm, at x = 0.2 and 0.3).
        if (withSpeck)
            layer.Contours.push_back({speck({0.25f, 5.0f, 0.196f})});
        sweeps = {MdsSegment{7, 0, {0, 1}, {directions({18}), directions({18})}},
                  MdsSegment{7, 0, {2, 3}, {directions({18}), directions({18})}}};
    }
};

TEST(Path4dSequentialJoin, ALinkTouchingAtASampleIsLifted)
{
    const CoarsePath4d::RoughingPlannerParameters p = researchSettings();
    // 0.5 mm at one angle with an atomic spacing of 1: one sample, at the
    // middle.
    const float up = Math::kHalfPiF;
    const GapScene clear(false), specked(true);
    const std::vector<const AtomicSegment*> speckOnly{&specked.layer.Contours[1][0]};
    const ToolPose a = finishingPose(7, {0, 0, 0}, up), b = finishingPose(7, {0.5f, 0, 0}, up);
    EXPECT_FALSE(CoarsePath4d::DirectLinkClear(a, b, speckOnly, p));
    const CoarsePath4d::SegmentTransition direct =
        CoarsePath4d::PlanSegmentTransition(a, b, speckOnly, p);
    ASSERT_TRUE(direct.Valid);
    EXPECT_EQ(direct.Motion, PoseMotion::Transfer); // the planner's own samples miss it
    // Off the middle by more than the tool radius: the one sample is clear.
    const AtomicSegment aside = speck({0.04f, 5.0f, 0.0f});
    EXPECT_TRUE(CoarsePath4d::DirectLinkClear(a, b, {&aside}, p));

    CaughtReports reports;
    const auto linked = CoarsePath4d::ConnectClosedContours(clear.layer, clear.sweeps, p);
    ASSERT_EQ(linked.size(), 4u);
    EXPECT_EQ(linked[0].Motion, PoseMotion::Transfer);
    EXPECT_EQ(linked[2].Motion, PoseMotion::Cut);
    EXPECT_EQ(linked[2].EndpointConnection, 1);

    const auto lifted = CoarsePath4d::ConnectClosedContours(specked.layer, specked.sweeps, p);
    ASSERT_GT(lifted.size(), 4u);
    const ToolPose& arrival = lifted[lifted.size() - 2];
    EXPECT_EQ(arrival.ToolPosition, glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(arrival.Motion, PoseMotion::Transfer);
    EXPECT_EQ(arrival.EndpointConnection, 0);
    EXPECT_EQ(lifted[2].Motion, PoseMotion::Retract);
    EXPECT_TRUE(reports.lines.empty());
}

TEST(Path4dSequentialJoin, AnUnlinkableLayerIsSkippedWithOneWarning)
{
    // Outside the square's right side, and on an island inside it whose
    // tool reaches through the square: no way from one to the other.
    RoughingLayer layer = squareLayer(5, 0.0f);
    layer.Contours.push_back(squareContour(1.0f, 0.0f, 0.5f, 0.2f));
    std::vector<MdsSegment> sweeps(3);
    for (auto& s : sweeps)
        s.layer = 5;
    for (int i = 25; i <= 30; ++i) {
        sweeps[0].atoms.push_back(i);
        sweeps[0].arcs.push_back(directions({0}));
    }
    sweeps[1].contour = 1;
    sweeps[1].atoms = {4, 5};
    sweeps[1].arcs = {directions({0}), directions({0})};
    sweeps[2].atoms = {31};
    sweeps[2].arcs = {directions({0})};
    CaughtReports reports;
    EXPECT_TRUE(CoarsePath4d::ConnectClosedContours(layer, sweeps, researchSettings()).empty());
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_EQ(reports.lines[0].first, FourAxis::ReportStream::Error);
    EXPECT_EQ(reports.lines[0].second,
              "Skipping finishing layer 5: sequential components cannot be connected safely.\n");
    EXPECT_TRUE(CoarsePath4d::ConnectClosedContours(layer, {}, researchSettings()).empty());
    EXPECT_EQ(reports.lines.size(), 1u);
}

TEST(Path4dTourRepair, ACutBetweenContoursBecomesATransfer)
{
    const CoarsePath4d::RoughingPlannerParameters p = researchSettings();
    RoughingLayer layer = squareLayer(6, 0.0f);
    std::vector<AtomicSegment> island = squareContour(2.0f, 0.0f, 1.0f, 0.2f);
    for (AtomicSegment& s : island) {
        for (glm::vec3* q :
             {&s.Start, &s.End, &s.BoundsMin, &s.BoundsMax, &s.SurfacePoint, &s.CentrePoint})
            *q += glm::vec3(30, 0, 0);
    }
    layer.Contours.push_back(island);
    const float up = Math::kHalfPiF;
    const ToolPose a = finishingPose(6, {0, 10.2f, 0}, up);
    const ToolPose b = finishingPose(6, {30, 2.2f, 0}, up);
    const ToolPose c = finishingPose(6, {30.5f, 2.2f, 0}, up);
    const auto repaired = CoarsePath4d::RepairUnsafeMotions({a, b, c}, layer, p);
    ASSERT_GT(repaired.size(), 3u);
    EXPECT_EQ(repaired.front().ToolPosition, a.ToolPosition);
    const ToolPose& arrival = repaired[repaired.size() - 2];
    EXPECT_EQ(arrival.ToolPosition, b.ToolPosition);
    EXPECT_EQ(arrival.Motion, PoseMotion::Transfer);
    EXPECT_EQ(arrival.EndpointConnection, 0);
    EXPECT_EQ(repaired.back().Motion, PoseMotion::Cut); // on one contour: kept
    for (std::size_t i = 1; i + 2 < repaired.size(); ++i)
        EXPECT_NE(repaired[i].Motion, PoseMotion::Cut) << i;
}

TEST(Path4dLoopClosing, ALoopOnceRoundEndsAFullTurnOn)
{
    const CoarsePath4d::RoughingPlannerParameters p = researchSettings();
    const RoughingLayer layer = squareLayer(2, 0.0f);
    std::vector<ToolPose> loop{finishingPose(2, {10.2f, 0, 0}, 0.0f),
                               finishingPose(2, {0, 10.2f, 0}, Math::kHalfPiF),
                               finishingPose(2, {-10.2f, 0, 0}, Math::kPiF),
                               finishingPose(2, {0, -10.2f, 0}, 1.5f * Math::kPiF)};
    CoarsePath4d::CloseCircuit(loop, layer, p);
    ASSERT_GT(loop.size(), 4u);
    const ToolPose& end = loop.back();
    EXPECT_EQ(end.ToolPosition, loop.front().ToolPosition);
    EXPECT_EQ(end.Motion, PoseMotion::Cut);
    EXPECT_EQ(end.EndpointConnection, 1);
    EXPECT_NEAR(end.Angle, 0.0f, 1e-6f);
    EXPECT_NEAR(end.UnwrappedAngle - loop.front().UnwrappedAngle, 2.0f * Math::kPiF, 1e-5f);
}

TEST(Path4dLoopClosing, ClosingsTouchingAtASampleAreLiftedAndBlockedOnesFail)
{
    const CoarsePath4d::RoughingPlannerParameters p = researchSettings();
    const float up = Math::kHalfPiF;
    const GapScene specked(true);
    std::vector<ToolPose> loop{finishingPose(7, {0, 0, 0}, up), finishingPose(7, {0.5f, 0, 0}, up)};
    CoarsePath4d::CloseCircuit(loop, specked.layer, p);
    ASSERT_GT(loop.size(), 3u);
    EXPECT_EQ(loop[2].Motion, PoseMotion::Retract);
    EXPECT_EQ(loop.back().ToolPosition, loop.front().ToolPosition);
    EXPECT_EQ(loop.back().Motion, PoseMotion::Cut);
    EXPECT_EQ(loop.back().EndpointConnection, 1);

    // Without the speck the closing is a direct link at cutting feed.
    const GapScene clear(false);
    std::vector<ToolPose> direct{finishingPose(7, {0, 0, 0}, up),
                                 finishingPose(7, {0.5f, 0, 0}, up)};
    CoarsePath4d::CloseCircuit(direct, clear.layer, p);
    for (std::size_t i = 2; i < direct.size(); ++i) {
        EXPECT_EQ(direct[i].Motion, PoseMotion::Cut) << i;
        EXPECT_EQ(direct[i].EndpointConnection, 1) << i;
    }

    // A start whose tool runs through the square's side: no way back.
    const RoughingLayer square = squareLayer(2, 0.0f);
    std::vector<ToolPose> blocked{finishingPose(2, {0, 5, 0}, 0.0f),
                                  finishingPose(2, {10.2f, 3, 0}, 0.0f)};
    try {
        CoarsePath4d::CloseCircuit(blocked, square, p);
        ADD_FAILURE() << "closed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to close milling path in slice 2");
    }
}

TEST(Path4dFinishingBody, AnUnknownStrategyFailsThePlanOnce)
{
    Path4d::RestPlannerParameters p;
    p.LayerHeight = 5.0f;
    p.AtomicSpacing = 1.0f;
    p.ToolTipRadius = p.ToolShankRadius = 1.0f;
    p.ToolLength = 20.0f;
    p.RoughingEnabled = false;
    p.ConnectionStrategy = Path4d::LayerConnectionStrategy(2);
    CaughtReports reports;
    try {
        FourAxisResearch::Plan(Path4d::Planner(p),
                               meshOf(shapes::boxTriangles({-5, -3, 0}, {5, 3, 20})), false);
        ADD_FAILURE() << "planned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown layer connection strategy");
    }
    EXPECT_EQ(reports.startingWith("Layer "), "");
}

// A square tube's slice whose island cannot be linked to the outside.
RoughingLayer tubeSlice(std::int32_t slice, float z)
{
    RoughingLayer layer = squareLayer(slice, z);
    layer.Contours.push_back(squareContour(2.0f, z, 0.5f, 0.2f));
    return layer;
}

TEST(Path4dFinishingBody, TheLowestFailingLayerWinsOnAnyThreadCount)
{
    CoarsePath4d::RoughingPlannerParameters p =
        researchSettings(Path4d::LayerConnectionStrategy::Figure9EndpointTsp);
    p.ToolLength = 2.0f;
    const int threads = omp_get_max_threads();
    for (const int team : {1, 4}) {
        omp_set_num_threads(team);
        CoarsePath4d::RoughingPlanningResult result;
        result.Layers = {squareLayer(1, 0.0f), tubeSlice(3, 5.0f), squareLayer(5, 10.0f),
                         tubeSlice(8, 15.0f)};
        result.LayerStatistics.assign(4, FourAxisContours::LayerStatistics{});
        std::vector<std::vector<ToolPose>> loops(4);
        CaughtReports quiet;
        try {
            CoarsePath4d::PlanFinishingLayers(result, p, loops);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unable to solve the Figure 9 endpoint TSP in layer 3");
        }
        EXPECT_EQ(result.LayerStatistics[0].layer, 1);
        EXPECT_FALSE(loops[0].empty());
        EXPECT_TRUE(loops[1].empty());
        EXPECT_EQ(result.LayerStatistics[1].layer, 0);
    }
    omp_set_num_threads(threads);
}

// The research plan's closing of a loop whose last pose already stands at
// its start: the pose moves onto the start and keeps its own angles and
// link flag, where the roughing plan's closing overwrites it.
TEST(Path4dFinishingRules, AnAlreadyClosedLoopKeepsItsLastPosesAnglesAndLinkFlag)
{
    using CoarsePath4d::ClosedEndRule;
    const CoarsePath4d::RoughingPlannerParameters p = researchSettings();
    const RoughingLayer layer = squareLayer(2, 0.0f);
    // Round once: the last pose is back at the first within the tolerances,
    // a full turn further on and 5e-6 rad off the start's wrapped angle.
    const auto roundOnce = [] {
        std::vector<ToolPose> loop{finishingPose(2, {10.2f, 0, 0}, 0.0f),
                                   finishingPose(2, {10.2f, 1, 0}, 0.0f),
                                   finishingPose(2, {10.2f, 0, 5e-7f}, 5e-6f)};
        loop.back().UnwrappedAngle = Math::kTwoPiF + 5e-6f;
        loop.back().ContactPoint = {10.0f, 0, 0};
        loop.back().OffsetLevel = 3;
        return loop;
    };
    const struct
    {
        ClosedEndRule rule;
        float angle, unwrapped;
        std::uint8_t link;
    } cases[] = {
        {ClosedEndRule::KeepLastAngles, 5e-6f, Math::kTwoPiF + 5e-6f, 0},
        {ClosedEndRule::TakeClosingPose, 0.0f, Math::kTwoPiF, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.rule));
        std::vector<ToolPose> loop = roundOnce();
        const ToolPose start = loop.front();
        CoarsePath4d::CloseCircuit(loop, layer, p, c.rule);
        ASSERT_EQ(loop.size(), 3u) << "no link added";
        const ToolPose& end = loop.back();
        EXPECT_EQ(end.ToolPosition, start.ToolPosition);
        EXPECT_EQ(end.ContactPoint, start.ContactPoint);
        EXPECT_EQ(end.OffsetLevel, start.OffsetLevel);
        EXPECT_EQ(end.Motion, PoseMotion::Cut);
        EXPECT_FLOAT_EQ(end.ToolDirection.x, start.ToolDirection.x);
        EXPECT_FLOAT_EQ(end.ToolDirection.y, start.ToolDirection.y);
        EXPECT_FLOAT_EQ(end.Angle, c.angle);
        EXPECT_NEAR(end.UnwrappedAngle, c.unwrapped, 1e-6f);
        EXPECT_EQ(end.EndpointConnection, c.link);
    }

    // One approach pose: its cutting copy is its own start and end, and
    // under the research rule keeps the copy's link flag off.
    std::vector<ToolPose> one{finishingPose(2, {10.2f, 0, 0}, 0.0f, PoseMotion::Transfer)};
    CoarsePath4d::CloseCircuit(one, layer, p, ClosedEndRule::KeepLastAngles);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].Motion, PoseMotion::Transfer);
    EXPECT_EQ(one[1].Motion, PoseMotion::Cut);
    EXPECT_EQ(one[1].EndpointConnection, 0);
    EXPECT_EQ(one[1].ToolPosition, one[0].ToolPosition);

    // A loop that is not closed yet ends on the closing pose either way.
    std::vector<ToolPose> open{finishingPose(2, {10.2f, 0, 0}, 0.0f),
                               finishingPose(2, {10.2f, 1, 0}, 0.0f)};
    CoarsePath4d::CloseCircuit(open, layer, p, ClosedEndRule::KeepLastAngles);
    ASSERT_GT(open.size(), 2u);
    EXPECT_EQ(open.back().ToolPosition, open.front().ToolPosition);
    EXPECT_EQ(open.back().EndpointConnection, 1);
}

// Layers that give no sweeps: a layer without contours, and one whose
// pieces face along the rotary axis (no direction points out of them).
// Both keep empty loops with their counts, print their progress lines
// and warn of nothing.
TEST(Path4dFinishingRules, LayersWithoutSweepsKeepEmptyLoopsAndStillReport)
{
    const CoarsePath4d::RoughingPlannerParameters p = researchSettings();
    RoughingLayer empty;
    empty.Slice = 4;
    RoughingLayer axial;
    axial.Slice = 6;
    axial.Contours.emplace_back();
    for (int k = 0; k < 3; ++k) {
        AtomicSegment s = pieceAt({float(k), 5.0f, 0.0f}, 90.0f, {});
        s.Normal = glm::vec3(0.0f, 0.0f, 1.0f);
        axial.Contours.back().push_back(s);
    }
    CoarsePath4d::RoughingPlanningResult result;
    result.Layers = {empty, axial};
    result.LayerStatistics.assign(2, FourAxisContours::LayerStatistics{});
    std::vector<std::vector<ToolPose>> loops(2, {finishingPose(0, {}, 0.0f)});
    CaughtReports reports;
    CoarsePath4d::PlanFinishingLayers(result, p, loops,
                                      CoarsePath4d::ClosedEndRule::KeepLastAngles);

    const struct
    {
        std::int32_t slice;
        std::uint64_t contours, atoms, unmachinable;
        const char* progress;
    } rows[] = {{4, 0, 0, 0, "Layer 1/2 (slice 4) completed in "},
                {6, 1, 3, 3, "Layer 2/2 (slice 6) completed in "}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const FourAxisContours::LayerStatistics& row = result.LayerStatistics[i];
        EXPECT_EQ(row.layer, rows[i].slice);
        EXPECT_EQ(row.contours, rows[i].contours);
        EXPECT_EQ(row.atomic_segments, rows[i].atoms);
        EXPECT_EQ(row.unmachinable, rows[i].unmachinable);
        EXPECT_EQ(row.path_segments, 0u);
        EXPECT_EQ(row.transfers, 0u);
        EXPECT_EQ(row.rotary_travel_rad, 0.0f);
        EXPECT_TRUE(loops[i].empty()) << "the slot is replaced by the layer's empty loop";
        const std::string line = reports.startingWith(rows[i].progress);
        ASSERT_FALSE(line.empty());
        // Seconds in fixed notation with three decimals, whatever the locale.
        const std::string seconds = line.substr(std::string(rows[i].progress).size());
        ASSERT_GE(seconds.size(), 7u) << line;
        EXPECT_EQ(seconds.substr(seconds.size() - 3), " s\n");
        EXPECT_EQ(seconds[seconds.size() - 7], '.') << line;
    }
    for (const AtomicSegment& s : result.Layers[1].Contours[0]) {
        EXPECT_TRUE(s.ReachIntervals.empty());
        EXPECT_TRUE(s.Used);
    }
    EXPECT_EQ(reports.startingWith("Skipping", FourAxis::ReportStream::Error), "");
}

} // namespace path4dFinishingTest
