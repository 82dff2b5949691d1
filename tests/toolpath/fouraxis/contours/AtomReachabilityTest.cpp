// Reachable tool directions of atoms and the clearance tests behind them.

#include "toolpath/fouraxis/contours/AtomReachability.h"
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/ContourPlanners.h"
#include "toolpath/fouraxis/contours/AtomClearance.h"
#include "toolpath/fouraxis/contours/AtomTree.h"
#include "toolpath/fouraxis/contours/ContourAtoms.h"
#include "toolpath/fouraxis/contours/DirectionTable.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <random>

namespace {

namespace reachKit = brenwick::test::fouraxis;

// Radians in one degree, so expected angles can be written in degrees. The quotient is taken in
// double and narrowed to float once.
constexpr float kDegree = float(Math::kPi / 180.0);

// Contact and tool point both sit at the middle of the segment, so arc lengths between such atoms
// are distances between midpoints. The normal may have any length but must not be zero, since
// normalising a zero vector gives no usable direction. Fields not set here, such as the arcs, keep
// their defaults.
FourAxisContours::ContourAtom atomAt(glm::vec3 a, glm::vec3 b, glm::vec3 normal)
{
    FourAxisContours::ContourAtom atom;
    atom.startPoint = a;
    atom.endPoint = b;
    atom.contactPoint = (a + b) / 2.0f;
    atom.toolPoint = (a + b) / 2.0f;
    atom.normal = glm::normalize(normal);
    return atom;
}

// Both ends of a run are included: {68, 71} sets four flags. A run across the end of the circle
// has to be given as two, because the loop counts upwards and does not wrap, and indices are not
// range-checked.
FourAxisContours::DirectionFlags flagsOf(std::initializer_list<std::pair<int, int>> runs)
{
    FourAxisContours::DirectionFlags flags{};
    for (const auto& [from, to] : runs)
        for (int i = from; i <= to; ++i)
            flags[std::size_t(i)] = true;
    return flags;
}

// Lists the indices in ascending order whatever the arc's own starting point, so an arc running
// 68..71 and on to 2 comes out as 0, 1, 2, 68, 69, 70, 71.
std::vector<int> members(const FourAxisContours::DirectionArc& arc)
{
    std::vector<int> out;
    for (int i = 0; i < FourAxisContours::kToolDirectionCount; ++i)
        if (arc.directions.Test(i))
            out.push_back(i);
    return out;
}

// The 72 directions are 5 degrees apart. A run's arc begins half a step before its first direction
// and is 5 degrees wide per direction, so that neighbouring directions share the circle without
// gaps.
TEST(AtomReachability, ArcsFromFlags)
{
    FourAxisContours::DirectionFlags all;
    all.fill(true);
    const auto full = FourAxisContours::DirectionArcsFromFlags(all);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].directions.Count(), 72);
    // The full circle is its own case: it starts at exactly 0, not at 357.5 degrees as a shorter
    // run beginning with direction 0 would.
    EXPECT_EQ(full[0].start, 0.0f);
    EXPECT_EQ(full[0].width, Math::kTwoPiF);
    EXPECT_TRUE(
        FourAxisContours::DirectionArcsFromFlags(FourAxisContours::DirectionFlags{}).empty());

    // A run across 71 -> 0 is one arc.
    const auto wrapped = FourAxisContours::DirectionArcsFromFlags(flagsOf({{68, 71}, {0, 2}}));
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(members(wrapped[0]), (std::vector<int>{0, 1, 2, 68, 69, 70, 71}));
    // First direction 68 lies at 340 degrees, less half a step gives 337.5. Seven directions of 5
    // degrees make the width of 35.
    EXPECT_NEAR(wrapped[0].start, 337.5f * kDegree, 1e-5f);
    EXPECT_NEAR(wrapped[0].width, 35.0f * kDegree, 1e-5f);

    // Walking up from the first false flag (4): 10-12 first, then 0-3.
    const auto two = FourAxisContours::DirectionArcsFromFlags(flagsOf({{0, 3}, {10, 12}}));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(members(two[0]), (std::vector<int>{10, 11, 12}));
    // Direction 10 is at 50 degrees, so the arc starts at 47.5, and its three directions span 15
    // degrees.
    EXPECT_NEAR(two[0].start, 47.5f * kDegree, 1e-5f);
    EXPECT_NEAR(two[0].width, 15.0f * kDegree, 1e-5f);
    EXPECT_EQ(members(two[1]), (std::vector<int>{0, 1, 2, 3}));
    // Half a step before direction 0 is -2.5 degrees, which is brought back into the circle as
    // 357.5.
    EXPECT_NEAR(two[1].start, 357.5f * kDegree, 1e-5f);
}

// Valid indices run from 0 to 71. Setting the highest first shows that Lowest depends on the index
// and not on the order of insertion.
TEST(AtomReachability, DirectionSetRefusesIndicesOutOfRange)
{
    FourAxisContours::DirectionSet set;
    set.Set(71);
    set.Set(0);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Lowest(), 0);
    // One past the end and a negative index must fail alike, with the same exception type and
    // text.
    for (const int bad : {72, -1}) {
        try {
            set.Set(bad);
            // Reached only when Set did not throw. FAIL leaves the test at once, so the second bad
            // index is then not tried.
            FAIL() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "bitset set argument out of range");
        }
    }
}

TEST(AtomReachability, FreeAtomFacingPlusX)
{
    // Three tiny atoms close together: each other's neighbours, so nothing
    // blocks. Directions 18 and 54 (90 and 270 degrees) are at the surface.
    FourAxisContours::LayerAtoms layer;
    // Each atom starts where the one before it ends, and the last returns to the first, so the
    // contour is closed as the arc lengths around it require.
    layer.contours = {{atomAt({0, -0.01f, 0}, {0, 0.01f, 0}, {1, 0, 0}),
                       atomAt({0, 0.01f, 0}, {0, 0.03f, 0}, {1, 0, 0}),
                       atomAt({0, 0.03f, 0}, {0, -0.01f, 0}, {1, 0, 0})}};
    const FourAxisContours::MiddlePlanner planner =
        reachKit::middlePlanner(1.0f, 0.5f, 0.5f, 10.0f);
    FourAxisContours::ComputeAtomReachability(layer, planner);
    const auto& arcs = layer.contours[0][0].arcs;
    ASSERT_EQ(arcs.size(), 1u);
    // Strictly less than 90 degrees from +x lie 0..17 and 55..71, which is 18 + 17 = 35
    // directions. They form one arc across the wrap from 71 to 0.
    EXPECT_EQ(arcs[0].directions.Count(), 35);
    EXPECT_TRUE(arcs[0].directions.Test(0) && arcs[0].directions.Test(17) &&
                arcs[0].directions.Test(55) && !arcs[0].directions.Test(18) &&
                !arcs[0].directions.Test(54));
    // Direction 55 is at 275 degrees, less half a step gives 272.5 degrees, or 4.756 radians.
    EXPECT_NEAR(arcs[0].start, 4.756f, 1e-3f);
    EXPECT_NEAR(arcs[0].width, 175.0f * kDegree, 1e-5f);
}

TEST(AtomReachability, NeighboursAlongTheContourNeverBlock)
{
    // Atom 0 faces +y; a bar across its way at y = 1 is its neighbour along
    // the contour (1 mm of a 1.1 mm neighbourhood) or lies on another contour.
    const FourAxisContours::ContourAtom probe = atomAt({-0.1f, 0, 0}, {0.1f, 0, 0}, {0, 1, 0});
    const FourAxisContours::ContourAtom bar = atomAt({0.5f, 1, 0}, {-0.5f, 1, 0}, {0, 1, 0});
    const FourAxisContours::ContourAtom behind = atomAt({0.1f, -1, 0}, {-0.1f, -1, 0}, {0, -1, 0});
    const FourAxisContours::MiddlePlanner planner =
        reachKit::middlePlanner(1.0f, 0.5f, 0.5f, 10.0f);

    FourAxisContours::LayerAtoms same;
    // The tool points lie at y = 0, 1 and -1, so the closed contour is 1 + 2 + 1 = 4 mm long and
    // both other atoms are 1 mm from the probe, one in each direction around it. The exemption has
    // to measure both ways.
    same.contours = {{probe, bar, behind}};
    FourAxisContours::ComputeAtomReachability(same, planner);
    ASSERT_EQ(same.contours[0][0].arcs.size(), 1u);
    EXPECT_EQ(same.contours[0][0].arcs[0].directions.Count(), 35); // 1..35

    FourAxisContours::LayerAtoms other;
    // Now the bar is alone on a second contour. Arc length along the probe's contour says nothing
    // about it, so it is tested as an obstacle even though it is just as near as before.
    other.contours = {{probe, behind, atomAt({0.1f, -0.5f, 0}, {-0.1f, -0.5f, 0}, {0, -1, 0})},
                      {bar}};
    FourAxisContours::ComputeAtomReachability(other, planner);
    int reachable = 0;
    // The bar stands in the middle of the range and can split what remains into several arcs,
    // hence the sum over all of them.
    for (const auto& arc : other.contours[0][0].arcs) {
        reachable += arc.directions.Count();
        EXPECT_FALSE(arc.directions.Test(18)); // straight into the bar
    }
    EXPECT_LT(reachable, 35);
    EXPECT_GT(reachable, 0);
}

TEST(AtomReachability, DirectionTableIsReusedPerReachLength)
{
    FourAxisContours::LayerAtoms layer;
    layer.contours = {{atomAt({0, 0, 0}, {0, 1, 0}, {1, 0, 0}),
                       atomAt({0, 1, 0}, {0, 2, 0}, {1, 0, 0}),
                       atomAt({0, 2, 0}, {0, 0, 0}, {1, 0, 0})}};
    FourAxisContours::ComputeAtomReachability(layer,
                                              reachKit::middlePlanner(1.0f, 0.5f, 0.5f, 12.5f));
    // The counter is shared by the whole process, so the test compares differences from this
    // reading and not absolute numbers. It is read after the first call, which may or may not have
    // had to build the table for 12.5.
    const std::uint64_t builds = FourAxisContours::DirectionTableBuilds();
    FourAxisContours::ComputeAtomReachability(layer,
                                              reachKit::middlePlanner(1.0f, 0.5f, 0.5f, 12.5f));
    EXPECT_EQ(FourAxisContours::DirectionTableBuilds(), builds);
    FourAxisContours::ComputeAtomReachability(layer,
                                              reachKit::middlePlanner(1.0f, 0.5f, 0.5f, 7.0f));
    // Exactly one build is expected, so nothing run earlier in the same process may have left a
    // table for 7.0 behind. Keep this length unusual when adding tests.
    EXPECT_EQ(FourAxisContours::DirectionTableBuilds(), builds + 1);
    const FourAxisContours::DirectionTable& table = FourAxisContours::MiddleDirectionTable(7.0f);
    EXPECT_EQ(FourAxisContours::DirectionTableBuilds(), builds + 1);
    // Direction 9 is at 45 degrees. The stored reach is the unit direction times the reach length,
    // here about 4.95 in x.
    EXPECT_NEAR(table[9].reach.x, 7.0f * std::cos(45.0f * kDegree), 1e-5f);
    // Compared exactly: the angle is the index times the float step. Summing the step nine times
    // could round differently and fail here.
    EXPECT_EQ(table[9].angle, 9.0f * 0.08726647f);
}

TEST(AtomReachability, FinishingBallCentreShift)
{
    // A tapered ball of tip radius 1 facing +y: with variant 1 its ball
    // centre stays at toolPoint + normal, so a post at (0.9, 1) blocks the
    // direction at 150 degrees; without the shift the ball sits elsewhere.
    FourAxisContours::LayerAtoms layer;
    // The post has a contour of its own, so the neighbourhood cannot exempt it. With the ball
    // centre at (0, 1), the post is 0.9 away, inside the radius of 1.
    layer.contours = {{atomAt({-0.05f, 0, 0}, {0.05f, 0, 0}, {0, 1, 0}),
                       atomAt({0.05f, 0, 0}, {0, -0.05f, 0}, {0, 1, 0}),
                       atomAt({0, -0.05f, 0}, {-0.05f, 0, 0}, {0, 1, 0})},
                      {atomAt({0.9f, 0.95f, 0}, {0.9f, 1.05f, 0}, {1, 0, 0})}};
    const auto reachableAt150 = [&](int variant) {
        FourAxisContours::PlannerParameters p;
        p.cutting_tool = reachKit::contourTool(1.0, 1.0, 2);
        p.cutting_tool.variant = variant;
        // Copied after the variant is set, so that the cutting and the collision tool carry the
        // same one.
        p.collision_tool = p.cutting_tool;
        p.atomic_spacing_mm = 0.05f;
        p.tool_tip_radius_mm = 0.01f; // a small neighbourhood
        p.tool_shank_radius_mm = 1.0f;
        p.reach_length_mm = 10.0f;
        // The reachability call writes the arcs into the atoms, so each variant works on its own
        // copy.
        FourAxisContours::LayerAtoms copy = layer;
        FourAxisContours::ComputeAtomReachability(copy, FourAxisContours::FinishPlanner(p));
        bool reachable = false;
        for (const auto& arc : copy.contours[0][0].arcs)
            reachable = reachable || arc.directions.Test(30);
        return reachable;
    };
    EXPECT_FALSE(reachableAt150(1));
    EXPECT_TRUE(reachableAt150(2));
}

// The traversal's answer taken over every atom of the layer, no tree.
bool clearByLoop(const FourAxisContours::LayerAtoms& layer,
                 const FourAxisContours::MiddleAtomClearanceQuery& q)
{
    // Serves as the reference for the tree, so it must apply the same two rules: skip neighbours
    // on the query's own contour, and test every other atom with the same profile function.
    for (std::size_t c = 0; c < layer.contours.size(); ++c)
        for (std::size_t i = 0; i < layer.contours[c].size(); ++i) {
            const FourAxisContours::ContourAtom& atom = layer.contours[c][i];
            if (c == q.contour) {
                const std::vector<float>& arcs = *q.arcLengths;
                // The distance one way round the contour; the closed length less h is the way
                // back. On a contour of length 10, atoms at 1 and 9.5 are 8.5 apart one way and
                // 1.5 the other, so 1.5 counts. The query's own atom has h = 0 and is always
                // skipped for a non-negative neighbourhood.
                const float h = std::fabs(arcs[i] - arcs[q.atom]);
                if (std::min(arcs.back() - h, h) <= q.neighbourhood)
                    continue;
            }
            // Segments may run in any direction, so the corners are sorted per axis to give a
            // valid box.
            const glm::vec3 lo = glm::min(atom.startPoint, atom.endPoint);
            const glm::vec3 hi = glm::max(atom.startPoint, atom.endPoint);
            if (FourAxisContours::ToolProfileHitsSegment(atom, q.pose, *q.planner, lo, hi, q.boxMin,
                                                         q.boxMax,
                                                         q.planner->Parameters().reach_length_mm))
                return false;
        }
    return true;
}

TEST(AtomClearance, TreeTraversalEqualsLoopOverAllAtoms)
{
    // A star-shaped outline and a ring inside the reach of each other.
    std::vector<glm::vec3> star, ring;
    // Steps of 9 degrees with the radius alternating between 6 and 12. The first point is not
    // repeated at the end.
    for (int i = 0; i < 40; ++i) {
        const float a = float(i) * float(2.0 * Math::kPi / 40.0);
        const float r = i % 2 ? 12.0f : 6.0f;
        star.emplace_back(r * std::cos(a), r * std::sin(a), 0.0f);
        ring.emplace_back(25.0f + 3.0f * std::cos(a), 3.0f * std::sin(a), 0.0f);
    }
    const FourAxisContours::MiddlePlanner planner =
        reachKit::middlePlanner(0.4f, 1.0f, 2.0f, 20.0f);
    FourAxisContours::LayerAtoms layer;
    FourAxisContours::BuildLayerAtoms(layer, 0, {star, ring}, planner, nullptr, nullptr);
    ASSERT_EQ(layer.contours.size(), 2u);
    FourAxisContours::AtomTree tree;
    FourAxisContours::BuildAtomTree(tree, layer);

    // The fixed seed keeps the engine's sequence the same between runs, so the probe number
    // printed on a mismatch can be followed up.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-15.0f, 30.0f), angle(0.0f, Math::kTwoPiF);
    int blocked = 0, clear = 0;
    for (int probe = 0; probe < 1000; ++probe) {
        const std::size_t c = probe % 2;
        // One entry more than there are atoms. The index modulo the atom count makes the last step
        // lead back to atom 0, so arcs.back() is the closed length that the neighbour test needs.
        std::vector<float> arcs(layer.contours[c].size() + 1, 0.0f);
        for (std::size_t i = 1; i < arcs.size(); ++i)
            arcs[i] = arcs[i - 1] + glm::length(layer.contours[c][i % (arcs.size() - 1)].toolPoint -
                                                layer.contours[c][i - 1].toolPoint);
        FourAxisContours::MiddleAtomClearanceQuery q;
        q.contour = c;
        // The query only points to the arc lengths, so they must stay alive and unchanged until
        // both answers have been taken.
        q.arcLengths = &arcs;
        q.atom = std::size_t(probe) % layer.contours[c].size();
        q.neighbourhood = 2.2f;
        q.planner = &planner;
        const float a = angle(random);
        q.pose.toolPoint = glm::vec3(coordinate(random), coordinate(random) / 2.0f, 0.0f);
        q.pose.toolDirection = glm::vec3(std::cos(a), std::sin(a), 0.0f);
        // The length 20 must equal the planner's reach length: the traversal is given this vector,
        // while the loop reads reach_length_mm.
        const glm::vec3 reach = q.pose.toolDirection * 20.0f;
        // The box around the tool axis, grown by the same radius 2 that the traversal gets. From
        // the origin along +x it spans -2..22 in x and -2..2 in y and z.
        q.boxMin = glm::min(q.pose.toolPoint, q.pose.toolPoint + reach) - 2.0f;
        q.boxMax = glm::max(q.pose.toolPoint, q.pose.toolPoint + reach) + 2.0f;
        const bool byTree = FourAxisContours::ToolClearOfAtomTree(tree, tree.root, q.boxMin,
                                                                  q.boxMax, q.pose.toolPoint, reach,
                                                                  glm::dot(reach, reach), 2.0f, q);
        ASSERT_EQ(byTree, clearByLoop(layer, q)) << probe;
        (byTree ? clear : blocked) += 1;
    }
    // Guards against an empty agreement: if nearly all probes were clear, or nearly all blocked,
    // the two methods could match without the tree's pruning being exercised.
    EXPECT_GT(clear, 50);
    EXPECT_GT(blocked, 50);
}

TEST(AtomClearance, FinishingLeafTests)
{
    const FourAxisContours::ContourAtom post = atomAt({3, -1, 0}, {3, 1, 0}, {1, 0, 0});
    // Boxes this large always overlap, so the results below come from the tool's shape and not
    // from the box test.
    const glm::vec3 lo(-100.0f), hi(100.0f);
    FourAxisContours::MdsPose pose;
    pose.toolDirection = glm::vec3(1, 0, 0);

    // A ball nose is one capsule of the larger radius (3) over the length limit.
    const FourAxisContours::FinishPlanner ball = reachKit::finishPlanner(0.2f, 1.0f, 1);
    // The axis runs along y = 2.9 and the post ends at y = 1, so they are 1.9 apart, within the
    // radius of 3. At 4.1 the gap is 3.1 and the tool misses.
    pose.toolPoint = glm::vec3(0, 2.9f, 0);
    EXPECT_TRUE(FourAxisContours::ToolProfileHitsSegment(post, pose, ball, lo, hi, lo, hi, 10.0f));
    pose.toolPoint = glm::vec3(0, 4.1f, 0);
    EXPECT_FALSE(FourAxisContours::ToolProfileHitsSegment(post, pose, ball, lo, hi, lo, hi, 10.0f));
    // ... and no further than the limit.
    pose.toolPoint = glm::vec3(0, 0, 0);
    EXPECT_TRUE(FourAxisContours::ToolProfileHitsSegment(post, pose, ball, lo, hi, lo, hi, 10.0f));
    // With the limit 6 the axis ends at x = -0.5, which is 3.5 short of the post and more than the
    // radius. A limit of 10 would carry it through the post.
    pose.toolPoint = glm::vec3(-6.5f, 0, 0);
    EXPECT_FALSE(FourAxisContours::ToolProfileHitsSegment(post, pose, ball, lo, hi, lo, hi, 6.0f));
    // Disjoint boxes never hit.
    EXPECT_FALSE(FourAxisContours::ToolProfileHitsSegment(post, pose, ball, lo, lo, hi, hi, 10.0f));

    // A tapered cutter with a zero direction is reported as a hit.
    const FourAxisContours::FinishPlanner tapered = reachKit::finishPlanner(0.2f, 1.0f, 3);
    pose.toolDirection = glm::vec3(0.0f);
    // The tool point is 53 from the post with a limit of 10, so the hit can come only from the
    // missing direction, not from the geometry.
    pose.toolPoint = glm::vec3(-50, 0, 0);
    EXPECT_TRUE(
        FourAxisContours::ToolProfileHitsSegment(post, pose, tapered, lo, hi, lo, hi, 10.0f));

    // The tapered solid along +x from the origin: the post at x = 3 is
    // within the cone's radius there only near the axis.
    pose.toolDirection = glm::vec3(1, 0, 0);
    pose.toolPoint = glm::vec3(0, 0, 0);
    EXPECT_TRUE(
        FourAxisContours::ToolProfileHitsSegment(post, pose, tapered, lo, hi, lo, hi, 10.0f));
    // The solid is cut off flat: below the tip nothing is hit.
    pose.toolPoint = glm::vec3(3.5f, 0, 0);
    // The post is now 0.5 behind the tip. A capsule of radius 3 would bulge back over it, but the
    // flat end does not.
    EXPECT_FALSE(
        FourAxisContours::ToolProfileHitsSegment(post, pose, tapered, lo, hi, lo, hi, 10.0f));
}

TEST(AtomClearance, FrustumAgainstSegments)
{
    // Segments across the axis at height h, from radial -1 to 1 along y.
    const auto across = [](float h, float offset) {
        // The midpoint is the closest point to the axis, at a distance of exactly offset, which
        // makes the radius at height h directly testable. Height change and allowance keep their
        // defaults.
        FourAxisContours::ToolFrameSegment s;
        s.startHeight = h;
        s.startRadial = glm::vec3(offset, -1.0f, 0.0f);
        s.radialChange = glm::vec3(0.0f, 2.0f, 0.0f);
        return s;
    };
    // Cone from radius 0.5 at 0 to 2.5 at 2: radius 1.5 at height 1.
    EXPECT_TRUE(FourAxisContours::FrustumHitsSegment(across(1.0f, 1.4f), 0.0, 2.0, 0.5, 2.5));
    EXPECT_FALSE(FourAxisContours::FrustumHitsSegment(across(1.0f, 1.6f), 0.0, 2.0, 0.5, 2.5));
    // This segment and the next cross the axis itself, so only their heights, just above 2 and
    // just below 0, keep them out.
    EXPECT_FALSE(FourAxisContours::FrustumHitsSegment(across(2.1f, 0.0f), 0.0, 2.0, 0.5, 2.5));
    EXPECT_FALSE(FourAxisContours::FrustumHitsSegment(across(-0.1f, 0.0f), 0.0, 2.0, 0.5, 2.5));
    // Equal lower and upper heights leave no solid, so the answer is no hit although both radii
    // are positive.
    EXPECT_FALSE(FourAxisContours::FrustumHitsSegment(across(1.0f, 0.0f), 2.0, 2.0, 0.5, 2.5));
    // The allowance shrinks the radii.
    FourAxisContours::ToolFrameSegment shrunk = across(1.0f, 1.45f);
    // At height 1 the radius drops from 1.5 to 1.4, below the offset 1.45 that would otherwise
    // hit.
    shrunk.allowance = 0.1f;
    EXPECT_FALSE(FourAxisContours::FrustumHitsSegment(shrunk, 0.0, 2.0, 0.5, 2.5));
    // A segment along the axis, passing the whole solid.
    FourAxisContours::ToolFrameSegment along;
    // It runs from height -5 to 5, so both ends lie outside the solid from 0 to 2. Testing the end
    // points alone would miss it.
    along.startHeight = -5.0f;
    along.heightChange = 10.0f;
    along.startRadial = glm::vec3(0.4f, 0.0f, 0.0f);
    EXPECT_TRUE(FourAxisContours::FrustumHitsSegment(along, 0.0, 2.0, 0.5, 0.5));
}

} // namespace
