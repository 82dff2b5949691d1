// The roughing plan driver: the planning frame and slice direction, the
// layers it slices with and without finishing offsets, the stock, the two
// roughing strategies and the join of the finishing circuits.

#include "geometry/MathConstants.h"
#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"
#include "toolpath/fouraxis/roughing/FinishingCircuitJoin.h"
#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"
#include "toolpath/fouraxis/roughing/RoughingPlanFrame.h"
#include "toolpath/fouraxis/roughing/RoughingPlanStages.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

namespace shapes = brenwick::test::fouraxis;
using namespace brenwick::test::coarse;
using CoarsePath4d::PoseMotion;
using CoarsePath4d::RoughingPlannerParameters;
using CoarsePath4d::RoughingPlanningResult;
using CoarsePath4d::ToolPose;

// Runs the plan only for its failure: the text of the std::runtime_error it throws, or an empty
// string when it goes through. Any other kind of exception is not caught here and fails the test
// that called.
std::string planError(const CoarsePath4d::Planner& planner,
                      const FourAxisContours::TriangleMesh& mesh, bool roughingOnly)
{
    try {
        planner.Plan(mesh, roughingOnly);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

// Roughing is off and the tests pair this with roughingOnly = true, so a plan made from it stops
// at frame, slices and stock and holds no pose. The radius of 1.5 comes back in the stock test as
// part of the expected cutter radius.
RoughingPlannerParameters unroughedParameters(const glm::vec3& direction)
{
    RoughingPlannerParameters p;
    p.LayerHeight = 2.0f;
    p.RoughingToolRadius = 1.5f;
    p.RoughingStepover = 2.0f;
    p.SliceDirection = direction;
    p.RoughingEnabled = false;
    return p;
}

// Compares axis by axis, so the tolerance bounds each coordinate and not the distance. The checks
// do not stop the test: a wrong vector shows all its wrong axes at once.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(RoughingPlan, FrameTurnsTheSliceDirectionOntoZAndCentresThePart)
{
    const glm::vec3 lo(1, 2, 3), hi(11, 32, 43);
    const FourAxisContours::TriangleMesh box = meshOf(shapes::boxTriangles(lo, hi));
    // Each case pairs a slice direction with the turn expected for it, written out by hand. All
    // are proper rotations that take the direction to +Z: (x, y, z) -> (-z, y, x) takes (1, 0, 0)
    // to (0, 0, 1). The direction of length 2 shows that the input need not be a unit vector.
    const struct
    {
        glm::vec3 direction;
        std::function<glm::vec3(const glm::vec3&)> turn;
    } cases[] = {
        {{0, 0, 1}, [](const glm::vec3& p) { return p; }},
        {{0, 0, -1}, [](const glm::vec3& p) { return glm::vec3(-p.x, p.y, -p.z); }},
        {{2, 0, 0}, [](const glm::vec3& p) { return glm::vec3(-p.z, p.y, p.x); }},
    };
    CaughtReports quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction.x);
        const RoughingPlanningResult r =
            CoarsePath4d::Planner(unroughedParameters(c.direction)).Plan(box, true);
        expectNear(r.SelectedRotationAxis, glm::normalize(c.direction));
        // The turned box, centred in X and Y and standing on Z = 0.
        glm::vec3 tlo(1e9f), thi(-1e9f);
        // The bounds are taken after the turn, since the turn swaps and negates axes and the
        // corners lo and hi no longer give the least and greatest values directly.
        for (const glm::vec3& v : box.vertices) {
            tlo = glm::min(tlo, c.turn(v));
            thi = glm::max(thi, c.turn(v));
        }
        // For the direction along X the turned box spans X -43..-3, Y 2..32 and Z 1..11, so the
        // shift is (23, -17, -1): the middle goes to the axis in X and Y, but in Z the lowest
        // point goes to 0.
        const glm::vec3 t(-(tlo.x + thi.x) / 2, -(tlo.y + thi.y) / 2, -tlo.z);
        for (const glm::vec3& v : box.vertices)
            expectNear(r.Frame.rotation * v + r.Frame.translation, c.turn(v) + t);
        ASSERT_FALSE(r.Layers.empty());
        // The first slicing plane lies above the part's base at Z = 0, not in the base face
        // itself.
        EXPECT_GT(r.Layers.front().Height, 0.0f);
        EXPECT_TRUE(r.Poses.empty());
        // One row of statistics exists for every layer, even though no layer was planned here.
        EXPECT_EQ(r.LayerStatistics.size(), r.Layers.size());
    }
}

TEST(RoughingPlan, OrientationSearchTakesTheBestCandidateAndTheLowerOnATie)
{
    // One candidate, whatever the mesh: (i + 0.5) / 1 = 0.5 high, angle 0.
    CaughtReports quiet;
    const FourAxisContours::TriangleMesh box =
        meshOf(shapes::boxTriangles({0, 0, 0}, {10, 10, 10}));
    // Counts below one act as a single candidate, so zero and negative counts must give the same
    // axis as 1.
    for (const int count : {1, 0, -5}) {
        RoughingPlannerParameters p = unroughedParameters({1, 0, 0});
        p.OptimizeOrientation = true;
        p.OrientationCandidateCount = count;
        const CoarsePath4d::Planner planner(p);
        // With a height of 0.5 the rest of the unit vector is sqrt(1 - 0.25) = 0.8660254 along X
        // at angle 0. The given direction (1, 0, 0) plays no part once the search is on.
        expectNear(planner.Plan(box, true).SelectedRotationAxis, {0.8660254f, 0.0f, 0.5f}, 1e-6f);
    }

    // A cylinder about Z runs along the candidate nearest to Z, the last of
    // four; a mesh that scores nothing keeps candidate 0.
    RoughingPlannerParameters p = unroughedParameters({1, 0, 0});
    p.OptimizeOrientation = true;
    p.OrientationCandidateCount = 4;
    // The stages called directly below get planner.Parameters() and not p, so that they work on
    // the settings as the planner holds them.
    const CoarsePath4d::Planner planner(p);
    // The shape runs along X. Moving the coordinates round by one, (x, y, z) -> (y, z, x), stands
    // it along Z; being a rotation and not a mirror, it keeps the winding of the triangles.
    shapes::Triangles upright;
    for (const auto& t : shapes::shaftTriangles(shapes::cylinderShape(96)))
        upright.push_back({glm::vec3(t.v0.y, t.v0.z, t.v0.x), glm::vec3(t.v1.y, t.v1.z, t.v1.x),
                           glm::vec3(t.v2.y, t.v2.z, t.v2.x)});
    // The four candidates have heights (i + 0.5) / 4 = 0.125, 0.375, 0.625 and 0.875. The last is
    // nearest to Z, so its height alone names the winner.
    EXPECT_NEAR(CoarsePath4d::ChooseSliceDirection(planner.Parameters(), meshOf(upright)).z, 0.875f,
                1e-6f);
    // Three points on one line span no area, so all candidates score alike and the tie goes to the
    // lowest index: height 0.125, with sqrt(1 - 0.125 * 0.125) left for X.
    const shapes::Triangles flat{{glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)}};
    expectNear(CoarsePath4d::ChooseSliceDirection(planner.Parameters(), meshOf(flat)),
               {std::sqrt(1.0f - 0.125f * 0.125f), 0.0f, 0.125f}, 1e-6f);
}

TEST(RoughingPlan, StockIsGivenOrHoldsThePartsBox)
{
    CaughtReports quiet;
    const FourAxisContours::TriangleMesh part =
        meshOf(shapes::boxTriangles({0, 0, 0}, {30, 40, 10}));
    // Zero asks the plan to work the radius out from the part; any positive value is taken as it
    // is, here even 7, which does not hold the part.
    for (const float given : {0.0f, 7.0f}) {
        RoughingPlannerParameters p = unroughedParameters({0, 0, 1});
        p.CylinderStockRadius = given;
        const RoughingPlanningResult r = CoarsePath4d::Planner(p).Plan(part, true);
        // The section across the slice direction is 30 by 40, centred on the axis, so its corners
        // lie hypot(15, 20) = 25 away.
        const float stock = given > 0.0f ? given : 25.0f;
        EXPECT_FLOAT_EQ(r.CylinderStockRadius, stock);
        // The cutter's centre runs outside the stock by the roughing tool's radius and 0.002 more:
        // 26.502 for the derived stock and 8.502 for the given one.
        EXPECT_FLOAT_EQ(r.CylinderStockCutterRadius, stock + 1.5f + 0.002f);
    }
}

TEST(RoughingPlan, PlanFailsWhenNoPlaneCrossesThePart)
{
    CaughtReports quiet;
    // Thinner than one layer: no slicing plane lies inside it.
    const FourAxisContours::TriangleMesh thin =
        meshOf(shapes::boxTriangles({0, 0, 0}, {10, 10, 0.5f}));
    const CoarsePath4d::Planner planner(unroughedParameters({0, 0, 1}));
    EXPECT_EQ(planError(planner, thin, true), "Mesh slicing produced no valid contours");
    // A mesh without triangles ends in the same error as one that is too thin, so a caller has one
    // message to handle for both.
    EXPECT_EQ(planError(planner, FourAxisContours::TriangleMesh{}, true),
              "Mesh slicing produced no valid contours");
}

TEST(RoughingPlan, UnoffsetPiecesRunBetweenTheSlicedPoints)
{
    Path4d::SlicedLayers slices;
    // Two distinct points: there and back. A contour whose points coincide
    // has no piece, and a slice of nothing else is dropped.
    slices[2] = {{{1, 0, 4}, {3, 2, 4}}};
    // The three equal points leave this slice without a piece, so the layers returned skip from
    // slice 2 to slice 7.
    slices[5] = {{{1, 1, 9}, {1, 1, 9}, {1, 1, 9}}};
    // A closed chain repeats its first point: no closing piece of length 0.
    slices[7] = {{{0, 0, 12}, {2, 0, 12}, {2, 2, 12}, {0, 0, 12}}, {{5, 5, 12}}};
    const auto layers = CoarsePath4d::UnoffsetLayersFromSlices(slices);
    ASSERT_EQ(layers.size(), 2u);

    // Slice keeps the key from the sliced map, not the position in the returned list. The two
    // differ as soon as a slice is dropped, and other stages look layers up by that number.
    EXPECT_EQ(layers[0].Slice, 2);
    EXPECT_FLOAT_EQ(layers[0].Height, 4.0f);
    ASSERT_EQ(layers[0].Contours.size(), 1u);
    const auto& twoPieces = layers[0].Contours[0];
    // A chain is closed by a piece from its last point back to its first, which for two points
    // gives the same stretch in both directions.
    ASSERT_EQ(twoPieces.size(), 2u);
    expectNear(twoPieces[0].Start, {1, 0, 4});
    expectNear(twoPieces[0].End, {3, 2, 4});
    expectNear(twoPieces[1].Start, {3, 2, 4});
    expectNear(twoPieces[1].End, {1, 0, 4});
    expectNear(twoPieces[0].BoundsMin, {1, 0, 4});
    expectNear(twoPieces[0].BoundsMax, {3, 2, 4});
    // The surface point is the middle of the piece: halfway from (1, 0) to (3, 2) is (2, 1).
    expectNear(twoPieces[0].SurfacePoint, {2, 1, 4});
    // Without an offset there is no tool centre and no normal to give; both stay zero and must not
    // be read as real directions.
    expectNear(twoPieces[0].CentrePoint, glm::vec3(0));
    expectNear(twoPieces[0].Normal, glm::vec3(0));
    EXPECT_FALSE(twoPieces[0].Used);
    EXPECT_TRUE(twoPieces[0].ReachIntervals.empty());

    EXPECT_EQ(layers[1].Slice, 7);
    // The contour of the single point (5, 5) is dropped while its neighbour in the same slice
    // stays.
    ASSERT_EQ(layers[1].Contours.size(), 1u);
    // Four points of which the last repeats the first make three pieces; a closing piece would
    // have had no length.
    EXPECT_EQ(layers[1].Contours[0].size(), 3u);
}

TEST(RoughingPlan, OffsetPiecesStandForTheNearestPointOfThePart)
{
    RoughingPlannerParameters p;
    p.ToolTipRadius = 0.5f;
    p.AtomicSpacing = 0.25f;
    const CoarsePath4d::Planner planner(p);
    Path4d::SlicedLayers slices;
    slices[3] = {{{-5, -5, 6}, {5, -5, 6}, {5, 5, 6}, {-5, 5, 6}, {-5, -5, 6}}};
    const auto layers = CoarsePath4d::OffsetLayersFromSlices(slices, planner.Parameters());
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].Slice, 3);
    EXPECT_FLOAT_EQ(layers[0].Height, 6.0f);
    ASSERT_EQ(layers[0].Contours.size(), 1u);
    // The count follows the path of the tool centre, not the part's outline: the square's sides
    // plus one full circle of radius 0.502 for its four corners, about 43.15 long, so about 173
    // pieces. The slack of 2 allows for rounding to whole pieces.
    const auto& pieces = layers[0].Contours[0];
    // The grown square's perimeter, 40 + 2 pi 0.502, in steps of 0.25.
    EXPECT_NEAR(double(pieces.size()), (40.0 + 2.0 * Math::kPi * 0.502) / 0.25, 2.0);
    // Zero on the square's outline, negative inside and positive outside, so a value near zero
    // proves the point lies on one of the sides.
    const auto onSquare = [](const glm::vec3& q) {
        return std::max(std::fabs(q.x), std::fabs(q.y)) - 5.0f;
    };
    // Start, End and SurfacePoint all lie on the part, and only CentrePoint lies on the grown
    // outline. Code that needs where the tool stands must not take the piece's ends for it.
    for (const auto& s : pieces) {
        EXPECT_NEAR(onSquare(s.SurfacePoint), 0.0f, 1e-4f);
        EXPECT_NEAR(onSquare(s.Start), 0.0f, 1e-4f);
        EXPECT_NEAR(onSquare(s.End), 0.0f, 1e-4f);
        // The tool centre stands off the part by the tip radius (chords of
        // the grown corners cut in a little).
        EXPECT_NEAR(glm::length(s.CentrePoint - s.SurfacePoint), 0.502f, 0.02f);
        EXPECT_NEAR(glm::length(s.Normal), 1.0f, 1e-5f);
        // The square is centred on the axis, so the surface point itself serves as an outward
        // direction; a positive product means the normal points away from the part.
        EXPECT_GT(glm::dot(s.Normal, glm::vec3(s.SurfacePoint.x, s.SurfacePoint.y, 0)), 0.0f);
        EXPECT_FLOAT_EQ(s.CentrePoint.z, 6.0f);
    }
}

TEST(RoughingPlan, CollisionSliceSpacingIsAQuarterOfTheFinestLengthAndAtLeast002)
{
    // The layer height is a cap and is not itself quartered: 0.75 / 4 = 0.1875 stays under a layer
    // of 1, but a layer of 0.1 cuts it to 0.1. The second case gives 0.05 / 4 = 0.0125, which the
    // lower limit raises to 0.02; the last takes its quarter from the tool radius, 0.4 / 4 = 0.1.
    const struct
    {
        float layer, toolRadius, spacing, expected;
    } cases[] = {{1.0f, 3.0f, 0.75f, 0.1875f},
                 {1.0f, 0.05f, 0.2f, 0.02f},
                 {0.1f, 3.0f, 0.75f, 0.1f},
                 {1.0f, 0.4f, 4.0f, 0.1f}};
    for (const auto& c : cases) {
        RoughingPlannerParameters p;
        p.LayerHeight = c.layer;
        p.RoughingToolRadius = c.toolRadius;
        p.RoughingSegmentSpacing = c.spacing;
        const CoarsePath4d::Planner planner(p);
        EXPECT_FLOAT_EQ(CoarsePath4d::CollisionSliceSpacing(planner.Parameters()), c.expected);
    }
}

RoughingPlannerParameters shaftRoughing()
{
    RoughingPlannerParameters p;
    p.LayerHeight = 2.0f;
    p.RoughingToolRadius = 3.0f;
    p.ToolLength = 30.0f;
    p.RoughingStepover = 2.0f;
    p.RoughingFinishAllowance = 0.5f;
    p.CylinderStockRadius = 22.0f;
    p.FeedRate = 800.0f;
    return p;
}

TEST(RoughingPlan, RoughingOnlyPlansAxialRoughingAndNoFinishing)
{
    CaughtReports reports;
    const FourAxisContours::TriangleMesh shaft =
        meshOf(shapes::shaftTriangles(shapes::steppedShaftShape(96)));
    const RoughingPlanningResult r = CoarsePath4d::Planner(shaftRoughing()).Plan(shaft, true);

    EXPECT_EQ(reports.lines.front().second, "Slicing mesh...\n");
    EXPECT_EQ(reports.startingWith("Processing "),
              "Processing " + std::to_string(r.Layers.size()) + " layers with " +
                  std::to_string(r.OpenMpWorkers) + " OpenMP workers...\n");
    EXPECT_EQ(reports.startingWith("Building radial"),
              "Building radial roughing safety envelope at 2 mm path spacing...\n");
    // The spacing is a quarter of 0.75, the segment spacing in force here as the set-up gives
    // none; the layer of 2 and the radius of 3 do not limit it.
    EXPECT_EQ(reports.startingWith("  collision slice spacing: 0.1875 mm (").empty(), false);

    EXPECT_EQ(r.FinishingPoseCount, 0u);
    EXPECT_GT(r.RoughingPoseCount, 0u);
    // The count takes in every pose, the rapids and transfers between components as well as the
    // cuts.
    EXPECT_EQ(r.RoughingPoseCount, r.Poses.size());
    // The rows are there but untouched, since no layer went through finishing. That is why even
    // the seconds can be compared exactly with 0.0.
    for (const auto& row : r.LayerStatistics) {
        EXPECT_EQ(row.layer, 0);
        EXPECT_EQ(row.atomic_segments, 0u);
        EXPECT_EQ(row.layer_seconds, 0.0);
    }
    for (const ToolPose& pose : r.Poses)
        ASSERT_EQ(pose.Kind, CoarsePath4d::ToolpathKind::Roughing);

    // The axial strategy's report, copied; one retract between components.
    EXPECT_GT(r.RoughingRadialLayerCount, 0u);
    EXPECT_GT(r.RoughingCoveredCellCount, 0u);
    EXPECT_GE(r.RoughingAngleSampleCount, r.RoughingMinimumAngleSampleCount);
    EXPECT_FLOAT_EQ(r.RoughingAngularMillingSpacing, 3.0f);
    const std::string generated = reports.startingWith("Generated ");
    ASSERT_FALSE(generated.empty());
    // The 10 characters skipped are "Generated " with its space; stoull then reads the number and
    // stops at the first character that is not a digit.
    const std::uint64_t components = std::stoull(generated.substr(10));
    // The first component is reached without a retract, so n components have n - 1 joins between
    // them.
    EXPECT_EQ(r.RoughingRetractComponentCount, components - 1);
    // The number printed must be the one stored in the result, so that report and result cannot
    // drift apart.
    EXPECT_NE(generated.find("; covered " + std::to_string(r.RoughingCoveredCellCount) +
                             " cells, unreachable "),
              std::string::npos);
    EXPECT_GE(r.PlanningSeconds, r.RoughingGenerationSeconds);
}

TEST(RoughingPlan, RoughingDisabledPlansNoPose)
{
    CaughtReports quiet;
    RoughingPlannerParameters p = shaftRoughing();
    p.RoughingEnabled = false;
    const RoughingPlanningResult r = CoarsePath4d::Planner(p).Plan(
        meshOf(shapes::shaftTriangles(shapes::steppedShaftShape(48))), true);
    EXPECT_TRUE(r.Poses.empty());
    EXPECT_EQ(r.RoughingPoseCount, 0u);
    EXPECT_EQ(r.FinishingPoseCount, 0u);
    // Switching roughing off leaves slicing as it was, but the costly safety envelope is not even
    // begun, as the missing report line shows.
    EXPECT_FALSE(r.Layers.empty());
    EXPECT_TRUE(quiet.startingWith("Building radial").empty());
}

// The distance from a planning point to the box section |x|, |y| <= h.
float outsideSquare(const glm::vec3& p, float h)
{
    // Each axis counts only what sticks out past the side: for h = 10 the point (13, 14) gives
    // hypot(3, 4) = 5, and a point inside gives 0. A tool centre inside the part therefore fails
    // the clearance checks too.
    const float dx = std::max(std::fabs(p.x) - h, 0.0f);
    const float dy = std::max(std::fabs(p.y) - h, 0.0f);
    return std::hypot(dx, dy);
}

TEST(RoughingPlan, RotaryStrategyCutsClosedLoopsAroundTheFinishingCircuits)
{
    CaughtReports reports;
    RoughingPlannerParameters p;
    p.RoughingStrategy = CoarsePath4d::RoughingStrategyKind::Rotary;
    p.RoughingToolRadius = 1.0f;
    p.ToolLength = 30.0f;
    p.RoughingStepover = 2.0f;
    // Measured from the finishing tool's centres, which cut the square's
    // corners 0.21 short: the roughing tool's radius is less than this.
    p.RoughingFinishAllowance = 1.5f;
    p.RoughingSegmentSpacing = 0.5f;
    const CoarsePath4d::Planner planner(p);
    // A copy of the settings in which the roughing tool's radius takes the place of the finishing
    // tool's tip and shank radii, so that the collision checks see the tool that really cuts.
    const RoughingPlannerParameters roughing =
        CoarsePath4d::RoughingToolParameters(planner.Parameters());
    EXPECT_EQ(roughing.ToolTipRadius, 1.0f);
    EXPECT_EQ(roughing.ToolShankRadius, 1.0f);

    // Each slice's loop is its finishing circuit: the tool centres around
    // the square of half side 10.
    RoughingPlanningResult result;
    result.Layers = {squareLayer(0, 5.0f), squareLayer(1, 10.0f), squareLayer(2, 15.0f)};
    result.CylinderStockRadius = 16.0f;
    // No plan runs in this half, so the stock's radii are set by hand to the same sum the plan
    // uses: 16 + 1 + 0.002 = 17.002, the radius expected of the first loop below.
    result.CylinderStockCutterRadius = 16.0f + 1.0f + 0.002f;
    std::vector<std::vector<ToolPose>> circuits;
    // The circuits stand in the order of the layers, one for each, and are matched to them by
    // position. The tool's angle is the direction of the surface normal.
    for (const auto& layer : result.Layers) {
        circuits.emplace_back();
        for (const auto& s : layer.Contours[0])
            circuits.back().push_back(
                finishingPose(layer.Slice, s.CentrePoint, std::atan2(s.Normal.y, s.Normal.x)));
    }
    // Built once the layers are complete; pieces changed or added afterwards would not be in it.
    const CoarsePath4d::PlanSegmentIndex index = CoarsePath4d::IndexLayerSegments(result.Layers);
    const auto components = CoarsePath4d::PlanRotaryRoughing(result, roughing, circuits, index);
    EXPECT_FALSE(reports.startingWith("Generating closed offset roughing loops with ").empty());
    ASSERT_EQ(components.size(), 3u);
    for (std::size_t i = 0; i < components.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(components[i].empty());
        // The stock circle first, then loops ever closer, never into the part.
        const ToolPose* first = nullptr;
        for (const ToolPose& pose : components[i]) {
            EXPECT_EQ(pose.Slice, std::int32_t(i));
            EXPECT_EQ(pose.Kind, CoarsePath4d::ToolpathKind::Roughing);
            if (pose.Motion != PoseMotion::Cut)
                continue;
            if (!first)
                first = &pose;
            // The tool's radius is 1, so its centre must stay that far from the square; 1e-3 is
            // allowed for rounding. Rapids are left out above, as only cuts are held to this here.
            EXPECT_GT(outsideSquare(pose.ToolPosition, 10.0f), 1.0f - 1e-3f);
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->OffsetLevel, 0);
        EXPECT_NEAR(std::hypot(first->ToolPosition.x, first->ToolPosition.y), 17.002f, 0.01f);
        // Level 0 is the stock circle and the level grows inwards, so an end above 1 means at
        // least two loops were found inside it.
        EXPECT_GT(components[i].back().OffsetLevel, 1);
    }

    // Through the plan: roughing alone has no circuits, so the strategy
    // finds no loop; with finishing the loops go round the circuits, and
    // the circuits follow the roughing.
    RoughingPlannerParameters planned = p;
    // The cube is 20 high, so planes 5 apart give three slices within it, like the three layers
    // made by hand above.
    planned.LayerHeight = 5.0f;
    planned.CylinderStockRadius = 16.0f;
    planned.AtomicSpacing = 0.5f;
    const FourAxisContours::TriangleMesh box =
        meshOf(shapes::boxTriangles({0, -10, -10}, {20, 10, 10}));
    const RoughingPlanningResult alone = CoarsePath4d::Planner(planned).Plan(box, true);
    EXPECT_EQ(alone.Layers.size(), 3u);
    EXPECT_EQ(alone.RoughingPoseCount, 0u);

    const RoughingPlanningResult both = CoarsePath4d::Planner(planned).Plan(box, false);
    ASSERT_GT(both.RoughingPoseCount, 0u);
    ASSERT_GT(both.FinishingPoseCount, 0u);
    EXPECT_EQ(both.RoughingPoseCount + both.FinishingPoseCount, both.Poses.size());
    // Roughing comes first in the list without a gap, so its count is also the index where
    // finishing starts.
    for (std::size_t i = 0; i < both.RoughingPoseCount; ++i) {
        const ToolPose& pose = both.Poses[i];
        ASSERT_EQ(pose.Kind, CoarsePath4d::ToolpathKind::Roughing) << i;
        if (pose.Motion == PoseMotion::Cut) {
            EXPECT_GT(outsideSquare(pose.ToolPosition, 10.0f), 1.0f - 1e-3f) << i;
        }
    }
}

// Two square slices and a roughing pose outside the first.
struct JoinScene
{
    RoughingPlanningResult result;
    RoughingPlannerParameters parameters;
    CoarsePath4d::PlanSegmentIndex index;

    JoinScene()
    {
        // The slice numbers 3 and 7 differ from the positions 0 and 1 on purpose of the checks
        // below: a number taken for a position, or the reverse, shows at once.
        result.Layers = {squareLayer(3, 0.0f), squareLayer(7, 10.0f)};
        parameters.ToolTipRadius = parameters.ToolShankRadius = 0.2f;
        parameters.ToolLength = 20.0f;
        parameters.AtomicSpacing = 0.5f;
        index = CoarsePath4d::IndexLayerSegments(result.Layers);
        ToolPose last = finishingPose(3, {30, 0, 0}, 0.0f);
        last.Kind = CoarsePath4d::ToolpathKind::Roughing;
        last.UnwrappedAngle = 4.0f * Math::kPiF; // two turns on
        result.Poses.push_back(last);
    }

    // The inputs point into this scene's index and own nothing, so the scene must outlive them and
    // its index must not be rebuilt while they are in use.
    CoarsePath4d::CircuitJoinInputs inputs() const
    {
        CoarsePath4d::CircuitJoinInputs in;
        in.AllSegments = &index.All;
        in.Tree = &index.Tree;
        in.LargestAtomRadius = index.LargestAtomRadius;
        return in;
    }
};

TEST(RoughingPlan, FinishingCircuitsFollowTheLastPoseByALiftedTransfer)
{
    // Outside the right side of slice 7, pointing away from it.
    const std::vector<ToolPose> circuit{finishingPose(7, {10.2f, -2, 10}, 0.0f),
                                        finishingPose(7, {10.2f, 2, 10}, 0.0f)};
    JoinScene scene;
    // Goes in as the position of the layer where the last pose stands and comes out as that of the
    // last circuit appended. It indexes Layers, so slice 7 is position 1.
    std::size_t position = 0;
    CoarsePath4d::AppendFinishingCircuits(scene.result, scene.parameters, {{}, circuit},
                                          scene.inputs(), position);
    EXPECT_EQ(position, 1u);
    const auto& poses = scene.result.Poses;
    // The roughing pose and the two circuit poses make three; anything above that is the transfer
    // between them.
    ASSERT_GT(poses.size(), 3u);
    // The circuit ends the list, continuing the roughing's unwrapped angle.
    const ToolPose& first = poses[poses.size() - 2];
    expectNear(first.ToolPosition, circuit[0].ToolPosition);
    // The circuit's own angle is 0, and the roughing ended two turns on at 4 pi. The same
    // direction is reached by adding those two turns, so the rotary axis does not unwind.
    EXPECT_FLOAT_EQ(first.UnwrappedAngle, 4.0f * Math::kPiF);
    expectNear(poses.back().ToolPosition, circuit[1].ToolPosition);
    // Walks just the transfer: past the roughing pose at 0 and short of the circuit's two poses at
    // the end.
    for (std::size_t i = 1; i + 2 < poses.size(); ++i)
        EXPECT_NE(poses[i].Motion, PoseMotion::Cut) << i;

    // Into an empty list the first circuit goes as it is.
    RoughingPlanningResult empty;
    empty.Layers = scene.result.Layers;
    position = 0;
    CoarsePath4d::AppendFinishingCircuits(empty, scene.parameters, {{}, circuit}, scene.inputs(),
                                          position);
    // With no pose to come from there is no transfer and no added rapid, yet the position still
    // moves on past the empty circuit of the first slice.
    ASSERT_EQ(empty.Poses.size(), 2u);
    EXPECT_EQ(empty.Poses[0].Motion, PoseMotion::Cut);
    EXPECT_EQ(position, 1u);
}

TEST(RoughingPlan, CircuitReachedOnlyAtItsEndIsWalkedBackwards)
{
    // The first pose stands inside the square, its tool through the right
    // side; the last one outside.
    std::vector<ToolPose> circuit{finishingPose(7, {0, 5, 10}, 0.0f, PoseMotion::Transfer),
                                  finishingPose(7, {10.2f, 0, 10}, 0.0f, PoseMotion::Retract),
                                  finishingPose(7, {10.2f, 3, 10}, 0.0f)};
    // A pose's motion describes the move that arrives at it. Walked backwards, each move arrives
    // at its other end, so the motions shift by one pose against the positions instead of just
    // being turned round with them.
    const std::vector<ToolPose> reversed = CoarsePath4d::ReversedCircuit(circuit);
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[0].Motion, PoseMotion::Transfer);
    EXPECT_EQ(reversed[1].Motion, PoseMotion::Cut);     // the move 1 -> 2 was a cut
    EXPECT_EQ(reversed[2].Motion, PoseMotion::Retract); // and 0 -> 1 a retract
    expectNear(reversed[0].ToolPosition, circuit[2].ToolPosition);

    JoinScene scene;
    std::size_t position = 0;
    CoarsePath4d::AppendFinishingCircuits(scene.result, scene.parameters, {{}, circuit},
                                          scene.inputs(), position);
    const auto& poses = scene.result.Poses;
    // The pose inside the square is now the last one. Only the pose where the circuit is entered
    // has to be reachable by the transfer.
    expectNear(poses.back().ToolPosition, circuit[0].ToolPosition);
    expectNear(poses[poses.size() - 3].ToolPosition, circuit[2].ToolPosition);

    // Inside at both ends: no way in.
    circuit.pop_back();
    // Both remaining poses now stand at (0, 5) inside the square, so turning the circuit round
    // gives no better start.
    circuit.back() = circuit.front();
    // A fresh scene, because the first one already carries the circuit appended above.
    JoinScene blocked;
    position = 0;
    try {
        CoarsePath4d::AppendFinishingCircuits(blocked.result, blocked.parameters, {{}, circuit},
                                              blocked.inputs(), position);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The message names the slices by their numbers, 3 and 7, not by their positions in the
        // list.
        EXPECT_STREQ(e.what(),
                     "Unable to generate a collision-free transfer between slice 3 and slice 7");
    }
    // A failed join leaves the list as it was, with the roughing pose alone and no part of a
    // transfer behind it.
    EXPECT_EQ(blocked.result.Poses.size(), 1u);
}

} // namespace
