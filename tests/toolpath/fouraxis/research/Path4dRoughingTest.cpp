// The Path4d research plan's roughing: the radial Z x A coverage over hand-
// made layers and envelopes, and the assembly of roughing components and
// finishing loops into one pose list.

#include "geometry/MathConstants.h"
#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"
#include "toolpath/fouraxis/research/ResearchZxACoverage.h"
#include "toolpath/fouraxis/roughing/FinishingCircuitJoin.h"
#include "toolpath/fouraxis/roughing/RadialCoverage.h"
#include "toolpath/fouraxis/roughing/RadialGridLimit.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/RoughingComponentConnection.h"
#include "toolpath/fouraxis/roughing/RoughingPlanStages.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

namespace path4dRoughingTest {

using brenwick::test::coarse::CaughtReports;
using brenwick::test::coarse::componentPose;
using brenwick::test::coarse::finishingPose;
using brenwick::test::coarse::squareLayer;
using CoarsePath4d::AtomicSegment;
using CoarsePath4d::PoseMotion;
using CoarsePath4d::RoughingLayer;
using CoarsePath4d::ToolPose;

// Builds an atom by hand from its two ends. The component-wise min and max keep the bounds valid
// whichever way the edge runs, and the surface point is its midpoint. Normal and tool centre are
// not set here, so a test built on this helper must not depend on them.
AtomicSegment edge(const glm::vec3& a, const glm::vec3& b)
{
    AtomicSegment s;
    s.Start = a;
    s.End = b;
    s.BoundsMin = glm::min(a, b);
    s.BoundsMax = glm::max(a, b);
    s.SurfacePoint = 0.5f * (a + b);
    return s;
}

// A closed polygon through the points (x, y) at height z.
std::vector<AtomicSegment> loop(const std::vector<glm::vec2>& points, float z)
{
    std::vector<AtomicSegment> atoms;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point back to the first, so n points give n atoms. Pass the
        // polygon without repeating its first point, or the loop gains an atom of zero length.
        const glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
        atoms.push_back(edge({a.x, a.y, z}, {b.x, b.y, z}));
    }
    return atoms;
}

// The n points lie on the radius, but the edges between them cut slightly inside it. With r = 13
// and n = 96 the middle of an edge is at 13 cos(pi / 96), about 12.993, so a check against this
// outline needs a lower bound a little under r.
std::vector<glm::vec2> circle(float r, int n)
{
    std::vector<glm::vec2> points;
    for (int i = 0; i < n; ++i)
        points.push_back(
            r * glm::vec2(std::cos(2.0 * Math::kPi * i / n), std::sin(2.0 * Math::kPi * i / n)));
    return points;
}

// rows layers 1 mm apart, slices 10, 11, ...; each holds what shape gives.
std::vector<RoughingLayer> rowsOf(int rows, const std::vector<std::vector<glm::vec2>>& shape = {})
{
    // Slice numbers start at 10, so a slice number can never pass for a row index in these tests.
    // The height equals the z of the loops, and with the default empty shape the layers have no
    // contours and so block nothing.
    std::vector<RoughingLayer> layers(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        layers[std::size_t(i)].Slice = 10 + i;
        layers[std::size_t(i)].Height = float(i);
        for (const auto& outline : shape)
            layers[std::size_t(i)].Contours.push_back(loop(outline, float(i)));
    }
    return layers;
}

CoarsePath4d::RoughingPlannerParameters roughingTool(float radius, float stepover)
{
    CoarsePath4d::RoughingPlannerParameters p;
    // Tip and shank get the radius of the roughing tool, which makes it one straight cylinder.
    p.RoughingToolRadius = p.ToolTipRadius = p.ToolShankRadius = radius;
    p.RoughingStepover = stepover;
    p.GeometryTolerance = 0.0001f;
    p.RoughingSegmentSpacing = 0.75f;
    return p;
}

std::vector<std::vector<ToolPose>> cover(Path4d::RoughingPlanningResult& result, float stock,
                                         const CoarsePath4d::RoughingPlannerParameters& p,
                                         const std::vector<RoughingLayer>& envelope)
{
    // The stock radius travels in the result, not in the parameters, so it has to be set before
    // the planner runs. The caller must also have filled result.Layers; the counts the tests check
    // come back through the same object.
    result.CylinderStockRadius = stock;
    return FourAxisResearch::PlanZxACoverage(result, p, envelope);
}

void expectUnwrappedNeverDecreases(const std::vector<std::vector<ToolPose>>& components)
{
    // The previous angle carries over from one component to the next, so the check also covers the
    // step between components: a new component may not wind the rotary axis back. The start value
    // of -1e9 lets the first pose pass.
    float previous = -1e9f;
    for (const auto& component : components)
        for (const ToolPose& pose : component) {
            EXPECT_GE(pose.UnwrappedAngle, previous - 1e-5f);
            EXPECT_NEAR(Path4d::WrapAngle(pose.UnwrappedAngle), pose.Angle, 1e-4f);
            previous = pose.UnwrappedAngle;
        }
}

// An envelope without contours leaves the whole grid free, so the counts follow from the sizes
// alone. The stock's circumference is 2 pi 20 = 125.66 mm; at 1.5 mm that is 83.8 steps, hence 84
// angle samples, and ten radii by five rows by 84 samples make 4200 cells.
TEST(ResearchZxACoverage, RadiusLayersDescendThroughAFreeStock)
{
    CaughtReports reports;
    Path4d::RoughingPlanningResult result;
    result.Layers = rowsOf(5);
    const auto components = cover(result, 20.0f, roughingTool(3.0f, 2.0f), rowsOf(5));
    EXPECT_EQ(FourAxisResearch::ZxAAngleSamples(20.0f, 3.0f), 84);
    EXPECT_EQ(result.RoughingAngleSampleCount, 84);
    EXPECT_EQ(result.RoughingMinimumAngleSampleCount, 84);
    EXPECT_FLOAT_EQ(result.RoughingAngularMillingSpacing, 1.5f);
    EXPECT_EQ(result.RoughingRadialLayerCount, 10u); // 20, 18, ..., 2
    EXPECT_EQ(result.RoughingCoveredCellCount, 10u * 5u * 84u);
    EXPECT_EQ(result.RoughingUnreachableCellCount, 0u);
    EXPECT_EQ(result.RoughingObstacleCellCount, 0u);
    // Each layer goes on from where the one above ended, straight down.
    ASSERT_EQ(components.size(), 1u);
    // A single component needs no retract. The set of offset levels below then proves that this
    // one component really passes through the ten radii.
    EXPECT_EQ(result.RoughingRetractComponentCount, 0u);
    std::set<int> levels;
    for (const ToolPose& pose : components[0]) {
        levels.insert(pose.OffsetLevel);
        EXPECT_EQ(pose.Motion, PoseMotion::Cut);
        EXPECT_EQ(pose.Kind, CoarsePath4d::ToolpathKind::Roughing);
        const float r = std::hypot(pose.ToolPosition.x, pose.ToolPosition.y);
        EXPECT_LE(r, 20.0f + 1e-4f);
        EXPECT_GE(r, 2.0f - 1e-3f);
        // The dot product equals the distance from the axis when the tool direction is the unit
        // vector pointing straight out from the axis at that pose.
        EXPECT_NEAR(glm::dot(pose.ToolDirection, pose.ToolPosition), r, 1e-3f);
    }
    EXPECT_EQ(levels.size(), 10u);
    expectUnwrappedNeverDecreases(components);
    EXPECT_NE(reports.startingWith("Generated 1 radial coverage components across 10 radius "
                                   "layers; covered 4200 cells, unreachable 0, cutting poses "),
              "");
    EXPECT_NE(
        reports.startingWith("  A samples outer/inner: 84/84, target milling spacing: 1.5 mm"), "");
}

// The envelope is a near-circle of radius 13, so the radii 20, 18, 16 and 14 clear it and 12 lies
// inside it at every angle. The 84 samples match the test above because stock and tool radius are
// the same.
TEST(ResearchZxACoverage, ABlockedLayerEndsTheDescent)
{
    CaughtReports reports;
    Path4d::RoughingPlanningResult result;
    result.Layers = rowsOf(5);
    const auto envelope = rowsOf(5, {circle(13.0f, 96)});
    const std::vector<float> field = FourAxisResearch::ZxASurfaceField(envelope, 84);
    ASSERT_EQ(field.size(), 5u * 84u);
    for (const float f : field) {
        EXPECT_LE(f, 13.0f + 1e-4f);
        EXPECT_GT(f, 12.9f);
    }
    cover(result, 20.0f, roughingTool(3.0f, 2.0f), envelope);
    EXPECT_EQ(result.RoughingRadialLayerCount, 4u); // 20, 18, 16, 14; 12 is blocked
    // One layer's worth of obstacle cells: the blocked radius 12 is counted once, and the radii
    // below it add nothing because the descent stops there. That layer is also left out of the
    // radial layer count.
    EXPECT_EQ(result.RoughingObstacleCellCount, 5u * 84u);
    EXPECT_EQ(result.RoughingCoveredCellCount, 4u * 5u * 84u);
}

// The stepover of 30 exceeds the stock radius of 18.5, which leaves a single layer at 18.5. The
// plates reach 19, so they block the columns around angle 0 and around half a turn, and the free
// cells fall into two arcs, one above y = 0 and one below.
TEST(ResearchZxACoverage, BlockedColumnsSplitALayerIntoComponents)
{
    CaughtReports reports;
    // Two thin plates along x reach out to 19 mm on either side.
    const std::vector<glm::vec2> right{{0, -0.1f}, {19, -0.1f}, {19, 0.1f}, {0, 0.1f}};
    const std::vector<glm::vec2> left{{-19, -0.1f}, {0, -0.1f}, {0, 0.1f}, {-19, 0.1f}};
    Path4d::RoughingPlanningResult result;
    result.Layers = rowsOf(4);
    const auto components =
        cover(result, 18.5f, roughingTool(3.0f, 30.0f), rowsOf(4, {right, left}));
    EXPECT_EQ(result.RoughingRadialLayerCount, 1u);
    EXPECT_GT(result.RoughingObstacleCellCount, 0u);
    ASSERT_EQ(components.size(), 2u);
    // The first component is entered without a retract, so two components count one.
    EXPECT_EQ(result.RoughingRetractComponentCount, 1u);
    for (const ToolPose& pose : components[0])
        EXPECT_GT(pose.ToolPosition.y, 0.0f);
    for (const ToolPose& pose : components[1])
        EXPECT_LT(pose.ToolPosition.y, 0.0f);
    expectUnwrappedNeverDecreases(components);

    // Raw field samples: the plates' ends along the axis, nothing across.
    const auto field = FourAxisResearch::ZxASurfaceField(rowsOf(1, {right, left}), 4);
    // Four samples stand 90 degrees apart: 0 and 2 look along +x and -x to the plates' ends, while
    // 1 looks along +y and meets just their half thickness of 0.1.
    EXPECT_NEAR(field[0], 19.0f, 1e-4f);
    EXPECT_NEAR(field[2], 19.0f, 1e-4f);
    EXPECT_NEAR(field[1], 0.1f, 1e-4f);
}

TEST(ResearchZxACoverage, LinksAndTheCollinearMerge)
{
    ToolPose from;
    from.ToolPosition = from.ContactPoint = {20, 0, 0};
    ToolPose to = from;
    to.Angle = to.UnwrappedAngle = 0.5f;
    to.ToolPosition = to.ContactPoint = {20 * std::cos(0.5f), 20 * std::sin(0.5f), 0};
    to.Slice = 4;
    to.OffsetLevel = 2;
    std::vector<ToolPose> link;
    FourAxisResearch::AppendLinkPoses(link, from, to, 0.75f);
    const float chord = glm::length(to.ToolPosition - from.ToolPosition);
    // The chord is 40 sin(0.25), about 9.896 mm; divided by 0.74925 this is 13.2, so 14 poses. The
    // factor 0.999 keeps the steps just under the spacing. The link ends on the target pose and
    // does not repeat the starting one, which the caller already has.
    ASSERT_EQ(link.size(), std::size_t(std::ceil(chord / (0.999f * 0.75f))));
    EXPECT_EQ(link.back().ToolPosition, to.ToolPosition);
    EXPECT_EQ(link.back().UnwrappedAngle, to.UnwrappedAngle);
    for (const ToolPose& pose : link) {
        // Linking poses take the slice and offset level of the pose they lead to, not of the one
        // they leave.
        EXPECT_EQ(pose.Slice, 4);
        EXPECT_EQ(pose.OffsetLevel, 2);
        EXPECT_EQ(pose.Motion, PoseMotion::Cut);
    }
    // A turn of 20 degrees in place takes 5-degree steps.
    std::vector<ToolPose> turn;
    ToolPose turned = from;
    // Position stays the same, so the chord is zero and the distance rule alone would ask for no
    // steps; the angle has to set the count here.
    turned.UnwrappedAngle = turned.Angle = 0.349066f;
    FourAxisResearch::AppendLinkPoses(turn, from, turned, 0.75f);
    EXPECT_EQ(turn.size(), 4u);

    // A sweep along Z at one A keeps its ends after the pose leading in.
    std::vector<ToolPose> c;
    ToolPose in;
    in.Angle = in.UnwrappedAngle = 0.5f;
    c.push_back(in);
    for (int k = 0; k < 5; ++k) {
        ToolPose pose;
        pose.Angle = pose.UnwrappedAngle = 1.0f;
        pose.ToolPosition = {10 * std::cos(1.0f), 10 * std::sin(1.0f), float(k)};
        c.push_back(pose);
    }
    FourAxisResearch::MergeCollinearCoveragePoses(c);
    // Six poses go in. The sweep's poses at z = 1, 2 and 3 lie between its ends at an unchanged
    // angle and are dropped. The pose at z = 0 must stay, because the angle changes from 0.5 to
    // 1.0 on the way to it; without it the turn and the Z sweep would blend into one move.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].ToolPosition.z, 0.0f);
    EXPECT_EQ(c[2].ToolPosition.z, 4.0f);
}

TEST(ResearchZxACoverage, TheOversizedGridIsRefusedBeforeAllocating)
{
    CaughtReports reports;
    Path4d::RoughingPlanningResult result;
    result.Layers = rowsOf(1000);
    try {
        // At 1.5 mm spacing this stock needs about 4.2 million angle samples, and a thousand rows
        // bring one layer to some 4.2 billion cells.
        cover(result, 1.0e6f, roughingTool(3.0f, 2.0f), {});
        ADD_FAILURE() << "planned";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "Radial roughing grid exceeds the supported cell count");
    }
    // The roughing planner's own coverage keeps the same limit.
    EXPECT_THROW(
        CoarsePath4d::PlanRadialCoverage(result.Layers, {}, {}, roughingTool(3.0f, 2.0f), 1.0e6f),
        std::length_error);
    // The limit is inclusive: 8192 x 8192 = 67,108,864 cells pass, and one more column is refused.
    EXPECT_NO_THROW(CoarsePath4d::CheckRadialGridCells(8192.0, 8192.0));
    EXPECT_THROW(CoarsePath4d::CheckRadialGridCells(8192.0, 8193.0), std::length_error);
}

// The research plan's join rules over the shared slices.
struct ResearchAssembly : brenwick::test::coarse::ComponentAssembly
{
    explicit ResearchAssembly(CoarsePath4d::RoughingStrategyKind strategy)
        : ComponentAssembly(strategy)
    {
        assembly.SafeCircleOnStock = true;
        assembly.ApproachAsTransfer = true;
        // One obstacle list per slice, with entry 0 belonging to slice 20. The lists start empty,
        // so nothing stands in the way until a test puts an atom in.
        assembly.LayerSegments.resize(4);
    }

    // Returns the planner's message, or an empty string when the component was joined. Only
    // std::runtime_error becomes text; another kind of exception escapes and fails the test.
    std::string join(std::vector<ToolPose> component)
    {
        try {
            CoarsePath4d::ConnectRoughingComponent(assembly, std::move(component));
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return {};
    }
};

TEST(Path4dAssembly, AxialComponentsJoinOverTheSafeCircle)
{
    ResearchAssembly f(CoarsePath4d::RoughingStrategyKind::Axial);
    EXPECT_EQ(f.join({componentPose(20, 10, 0.5f, 0), componentPose(21, 10, 0.5f, 1)}), "");
    ASSERT_EQ(f.result.Poses.size(), 3u);
    EXPECT_EQ(f.result.Poses[0].Motion, PoseMotion::Transfer); // the component's own copy
    // The next component starts outside the stock: the circle stays at the
    // stock plus the clearance, 12 mm.
    EXPECT_EQ(f.join({componentPose(22, 12, 2.0f, 2), componentPose(22, 12, 2.1f, 2)}), "");
    const auto& poses = f.result.Poses;
    // Retract, two arc poses (1.5 rad in steps of 1.8 acos(10 / 12)),
    // approach, the copy, the cuts.
    ASSERT_EQ(poses.size(), 3u + 1u + 2u + 1u + 1u + 2u);
    // This reference points into the pose vector, so it must not be read after the next join,
    // which may reallocate the storage.
    const ToolPose& retract = poses[3];
    EXPECT_EQ(retract.Motion, PoseMotion::Retract);
    EXPECT_EQ(retract.Slice, 21);
    EXPECT_NEAR(std::hypot(retract.ToolPosition.x, retract.ToolPosition.y), 12.0f, 1e-4f);
    // The retract goes straight out: it keeps the angle, height and slice of the last pose and
    // changes the radius alone. The arc poses that follow already carry the new slice, and the
    // last of them has reached the new angle and height.
    EXPECT_NEAR(retract.Angle, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(retract.ToolPosition.z, 1.0f);
    for (const std::size_t i : {4u, 5u}) {
        EXPECT_EQ(poses[i].Motion, PoseMotion::Retract);
        EXPECT_EQ(poses[i].Slice, 22);
        EXPECT_NEAR(std::hypot(poses[i].ToolPosition.x, poses[i].ToolPosition.y), 12.0f, 1e-4f);
    }
    EXPECT_NEAR(poses[5].Angle, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(poses[5].ToolPosition.z, 2.0f);
    EXPECT_EQ(poses[6].Motion, PoseMotion::Transfer);
    EXPECT_FALSE(poses[6].Plunge);
    EXPECT_EQ(poses[7].Motion, PoseMotion::Transfer);
    EXPECT_EQ(poses[8].Motion, PoseMotion::Cut);

    // A turn smaller than one arc step still gets one arc pose.
    const std::size_t before = poses.size();
    EXPECT_EQ(f.join({componentPose(23, 12, 2.1001f, 3)}), "");
    // In order: retract, one arc pose for the turn of 0.0001 rad, approach, the copy and the
    // single cut.
    EXPECT_EQ(poses.size(), before + 1u + 1u + 1u + 1u + 1u);
    EXPECT_EQ(poses[before + 1].Motion, PoseMotion::Retract);

    EXPECT_EQ(f.join({componentPose(7, 10, 0, 0)}), "Unknown roughing slice index 7");
    // The unknown slice is rejected before anything is appended, so the pose list is still as the
    // previous join left it.
    EXPECT_EQ(f.result.Poses.size(), before + 5u);
}

TEST(Path4dAssembly, RotaryJoinsThatFindNoWayFail)
{
    ResearchAssembly f(CoarsePath4d::RoughingStrategyKind::Rotary);
    // The obstacle list stores the address of this atom, so the atom has to outlive the joins
    // below.
    AtomicSegment wall = edge({10, 0, -1}, {10, 0, 1});
    EXPECT_EQ(f.join({componentPose(20, 10, 0, 0)}), "");
    // The first component has no predecessor to link from, and under the rotary strategy no
    // transfer copy is put before it, unlike the axial case above.
    ASSERT_EQ(f.result.Poses.size(), 1u);
    // The last pose stands on the wall, its tool through it: no way out.
    f.assembly.LayerSegments[0] = {&wall};
    EXPECT_EQ(f.join({componentPose(21, 10, 1.0f, 0)}),
              "Unable to connect roughing path components");
    // A failed join leaves the pose list unchanged, which is what lets the same component be tried
    // again below with the other obstacle rule.
    EXPECT_EQ(f.result.Poses.size(), 1u);

    // With local obstacles the lift out of slice 20 is tested against the
    // atoms of that layer near the last pose only (it has none), not
    // against the whole slice's list.
    f.assembly.LocalRetractObstacles = true;
    EXPECT_EQ(f.join({componentPose(21, 10, 1.0f, 0)}), "");
    EXPECT_GT(f.result.Poses.size(), 2u);
    EXPECT_EQ(f.result.Poses[1].Motion, PoseMotion::Retract);
}

TEST(Path4dAssembly, ALayerReachableOnlyFromItsEndIsAppendedReversed)
{
    CoarsePath4d::RoughingPlanningResult result;
    result.Layers = {squareLayer(3, 0.0f), squareLayer(7, 10.0f)};
    CoarsePath4d::RoughingPlannerParameters p;
    p.ToolTipRadius = p.ToolShankRadius = 0.2f;
    p.ToolLength = 20.0f;
    p.AtomicSpacing = 0.5f;
    // The join inputs below hold pointers into this index, so it must stay alive until the
    // circuits have been appended.
    const CoarsePath4d::PlanSegmentIndex index = CoarsePath4d::IndexLayerSegments(result.Layers);
    result.Poses.push_back(finishingPose(3, {30, 0, 0}, 0.0f));
    CoarsePath4d::CircuitJoinInputs in;
    in.AllSegments = &index.All;
    in.Tree = &index.Tree;
    in.LargestAtomRadius = index.LargestAtomRadius;
    // The loop starts inside the square with its tool through the side.
    const std::vector<ToolPose> loop{finishingPose(7, {0, 5, 10}, 0.0f, PoseMotion::Transfer),
                                     finishingPose(7, {10.2f, 0, 10}, 0.0f),
                                     finishingPose(7, {10.2f, 3, 10}, 0.0f)};
    std::size_t position = 0;
    // The circuits run parallel to the layers. The empty first one adds nothing, and the position
    // comes back as 1, the index of the layer whose loop was appended.
    CoarsePath4d::AppendFinishingCircuits(result, p, {{}, loop}, in, position);
    const auto& poses = result.Poses;
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(poses.back().ToolPosition, loop.front().ToolPosition);
    const ToolPose& first = poses[poses.size() - 3];
    EXPECT_EQ(first.ToolPosition, loop.back().ToolPosition);
    // Reversing the order must not carry the motions along unchanged: the pose that now comes
    // first is the entry to the loop, so it is a transfer, a role that the other end held in the
    // input.
    EXPECT_EQ(first.Motion, PoseMotion::Transfer);
}

} // namespace path4dRoughingTest
