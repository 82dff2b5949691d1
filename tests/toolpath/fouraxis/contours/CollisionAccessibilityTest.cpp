// The finishing collision profile of a tapered cutter and the reachability
// of atoms against the material near their layer.

#include "toolpath/fouraxis/contours/CollisionAccessibility.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/TaperedCollisionProfile.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Serves both as material edge and as the atom under test. The contact point is the middle of the
// edge and the tool point lies on it, with no offset along the normal; tests that need the tool
// off the surface set toolPoint themselves.
FourAxisContours::ContourAtom collisionEdge(glm::vec3 a, glm::vec3 b, glm::vec3 normal = {1, 0, 0})
{
    FourAxisContours::ContourAtom atom;
    atom.startPoint = a;
    atom.endPoint = b;
    atom.contactPoint = 0.5f * (a + b);
    atom.toolPoint = atom.contactPoint;
    atom.normal = normal;
    return atom;
}

// Takes radii and stores diameters; the angle is in degrees, measured from the axis to the cone.
// In the tests below kinds 2 and 3 give a collision profile, with and without a ball, and kinds 0
// and 1 give none.
ToolGeometry taperedTool(int kind, double tipRadius, double shankRadius, double angle)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.tipDiameter = 2.0 * tipRadius;
    tool.shankDiameter = 2.0 * shankRadius;
    tool.overallLength = 40.0;
    tool.cuttingLength = 20.0;
    tool.taperHalfAngle = angle;
    return tool;
}

// Uses one tool for cutting and for collision, and repeats its radii and lengths in the planner's
// own fields. These must agree with the 40 and 20 set in taperedTool, or the planner would
// describe another cutter than the profile.
FourAxisContours::FinishPlanner collisionPlanner(const ToolGeometry& tool, bool pruning = true)
{
    FourAxisContours::PlannerParameters p;
    p.cutting_tool = tool;
    p.collision_tool = tool;
    p.layer_height_mm = 0.5f;
    p.atomic_spacing_mm = 0.1f;
    p.tool_tip_radius_mm = float(tool.tipDiameter / 2.0);
    p.tool_shank_radius_mm = float(tool.shankDiameter / 2.0);
    p.tool_length_mm = 40.0f;
    p.reach_length_mm = 20.0f;
    p.profile_pruning = pruning;
    return FourAxisContours::FinishPlanner(p);
}

bool reaches(const FourAxisContours::ContourAtom& atom, int direction)
{
    for (const auto& arc : atom.arcs)
        if (arc.directions.Test(direction))
            return true;
    return false;
}

// Adds up the arcs' counts, which equals the number of distinct directions as long as no two arcs
// share one.
int reachableCount(const FourAxisContours::ContourAtom& atom)
{
    int n = 0;
    for (const auto& arc : atom.arcs)
        n += arc.directions.Count();
    return n;
}

TEST(FinishCollisionProfile, ProfileShapes)
{
    // The kind decides, not the radii: the second tool's shank is wider than its tip and still
    // gives no profile.
    EXPECT_FALSE(FourAxisContours::BuildTaperedCollisionProfile(taperedTool(1, 1, 1, 0), 20, 0));
    EXPECT_FALSE(FourAxisContours::BuildTaperedCollisionProfile(taperedTool(0, 1, 2, 0), 20, 0));

    // A flat taper: no ball, the cone from height 0 at the tip radius.
    const auto flat =
        FourAxisContours::BuildTaperedCollisionProfile(taperedTool(3, 0.5, 3, 45), 20, 0);
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->ball);
    EXPECT_EQ(flat->taperStartHeight, 0.0);
    EXPECT_EQ(flat->taperStartRadius, 0.5);
    // The cone widens from 0.5 to 3 at 45 degrees, so it needs a height of 2.5 / tan 45 = 2.5. At
    // height 1 the radius is 0.5 + 1 = 1.5, and above 2.5 it stays at the shank's 3.
    EXPECT_NEAR(flat->taperEndHeight, 2.5, 1e-12);
    EXPECT_NEAR(FourAxisContours::ProfileRadiusUpTo(*flat, 1.0), 1.5, 1e-12);
    EXPECT_EQ(FourAxisContours::ProfileRadiusUpTo(*flat, 10.0), 3.0);
    // At height 0 the answer is 0, not the tip radius of 0.5, although the cone starts there.
    EXPECT_EQ(FourAxisContours::ProfileRadiusUpTo(*flat, 0.0), 0.0);

    // A tapered ball: tangent cone whatever the variant.
    ToolGeometry ballTool = taperedTool(2, 1, 3, 30);
    ballTool.variant = 2;
    const auto ball = FourAxisContours::BuildTaperedCollisionProfile(ballTool, 20, 0);
    ASSERT_TRUE(ball);
    EXPECT_TRUE(ball->ball);
    // The cone touches a ball of radius 1 where the height is 1 - sin 30 = 0.5 and the radius is
    // cos 30, about 0.866. The ball gives the same radius at that height, sqrt(1 - 0.25), so the
    // two meet without a step.
    EXPECT_NEAR(ball->taperStartHeight, 0.5, 1e-12);
    EXPECT_NEAR(ball->taperStartRadius, std::cos(Math::kPi / 6), 1e-12);
    EXPECT_NEAR(FourAxisContours::ProfileRadiusUpTo(*ball, 0.5), std::sqrt(0.75), 1e-12);

    // Cut below the cone's end: no shank, the cone ends at the limit.
    const auto cut =
        FourAxisContours::BuildTaperedCollisionProfile(taperedTool(3, 0.5, 3, 45), 1.0, 0);
    // The limit of 1.0 falls inside the cone, which would end at 2.5, so the top radius is the
    // cone's own there, 0.5 + 1 = 1.5.
    EXPECT_EQ(cut->topHeight, 1.0);
    EXPECT_NEAR(cut->topRadius, 1.5, 1e-12);
    FourAxisContours::ProfileQuery q =
        FourAxisContours::MakeProfileQuery(*cut, {0, 0, 0}, {1, 0, 0}, 3);
    // The edge crosses the axis at height 1.5. That is above the cut profile's top at 1.0 but
    // inside the full cone, whose radius there is 2.
    const auto edge = collisionEdge({1.5f, -2.8f, 0}, {1.5f, 2.8f, 0});
    const glm::vec3 lo = glm::min(edge.startPoint, edge.endPoint);
    const glm::vec3 hi = glm::max(edge.startPoint, edge.endPoint);
    EXPECT_FALSE(FourAxisContours::ProfileHitsSegment(edge, q, lo, hi)); // past the limit
    q = FourAxisContours::MakeProfileQuery(*flat, {0, 0, 0}, {1, 0, 0}, 3);
    EXPECT_TRUE(FourAxisContours::ProfileHitsSegment(edge, q, lo, hi)); // the cone goes on
    q = FourAxisContours::MakeProfileQuery(*flat, {0, 0, 0}, {0, 0, 0}, 3);
    EXPECT_TRUE(FourAxisContours::ProfileHitsSegment(edge, q, lo, hi)); // no direction: contact
}

// The atom at the origin facing +x and the material edges of its layer.
struct AccessCase
{
    const char* what;
    FourAxisContours::ContourAtom edge;
    // True when the material must keep the tool from pointing along +x, direction 0. The sweep
    // test reads it as the whole pose being blocked.
    bool blocksPlusX;
};

TEST(FinishCollisionProfile, ExclusionSphereAndSlices)
{
    const ToolGeometry vee = taperedTool(3, 0.1, 3, 30);
    const FourAxisContours::FinishPlanner planner = collisionPlanner(vee);
    const auto profile = FourAxisContours::BuildTaperedCollisionProfile(vee, 20, 0.0001f);
    // The edges differ in two things: whether they lie in the atom's own slice and whether they
    // lie inside the sphere. Only both together excuse an edge. In the fourth case the edge is
    // 0.04 ahead of the tool point, where the cone's radius is about 0.1 + 0.04 * tan 30 = 0.123,
    // more than its 0.05 offset in z.
    const std::vector<AccessCase> cases = {
        {"own-slice edge wholly inside the sphere", collisionEdge({0, -0.05f, 0}, {0, 0.05f, 0}),
         false},
        {"own-slice edge through the sphere, out along the probe",
         collisionEdge({-0.05f, 0, 0}, {5, 0, 0}), true},
        {"a short edge ahead, inside the sphere, in the own slice",
         collisionEdge({0.05f, -0.05f, 0.001f}, {0.05f, 0.05f, 0.001f}), false},
        {"the same edge one slice up, tested whole",
         collisionEdge({0.05f, -0.05f, 0.05f}, {0.05f, 0.05f, 0.05f}), true},
        {"a wall ahead", collisionEdge({8, -1, 0}, {8, 1, 0}), true},
        {"a wall behind", collisionEdge({-8, -1, 0}, {-8, 1, 0}), false},
    };
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.what);
        FourAxisContours::LayerAtoms material;
        material.contours = {{c.edge}};
        FourAxisContours::AtomTree tree;
        FourAxisContours::BuildAtomTree(tree, material);
        FourAxisContours::LayerAtoms layer;
        layer.contours = {{collisionEdge({0, -0.001f, 0}, {0, 0.001f, 0})}};
        // Moves the tool point slightly off the surface along the normal, since collisionEdge
        // leaves it on the contact point.
        layer.contours[0][0].toolPoint = {0.01f, 0, 0};
        FourAxisContours::CollisionTreeCounters counters;
        FourAxisContours::ComputeCollisionAccessibility(layer, tree, planner, profile, &counters);
        EXPECT_EQ(!reaches(layer.contours[0][0], 0), c.blocksPlusX);
        // Shows that the tree was really searched, so a clear answer does not come from skipping
        // it.
        EXPECT_GT(counters.visitedNodes, 0u);
    }

    // An untapered cutter has no profile: far edges go to the finishing
    // solid's own test.
    const ToolGeometry flat = taperedTool(0, 0.5, 0.5, 0);
    EXPECT_FALSE(FourAxisContours::BuildTaperedCollisionProfile(flat, 20, 0.0001f));
    for (const float wallX : {8.0f, -8.0f}) {
        FourAxisContours::LayerAtoms material;
        material.contours = {{collisionEdge({wallX, -1, 0}, {wallX, 1, 0})}};
        FourAxisContours::AtomTree tree;
        FourAxisContours::BuildAtomTree(tree, material);
        FourAxisContours::LayerAtoms layer;
        layer.contours = {{collisionEdge({0, -0.001f, 0}, {0, 0.001f, 0})}};
        layer.contours[0][0].toolPoint = {0.5f, 0, 0};
        // Both the profile and the counters may be left out.
        FourAxisContours::ComputeCollisionAccessibility(layer, tree, collisionPlanner(flat),
                                                        std::nullopt, nullptr);
        // Only the wall on the -x side leaves +x free; the one at +8 stands in the tool's way.
        EXPECT_EQ(reaches(layer.contours[0][0], 0), wallX < 0.0f);
    }
}

TEST(FinishCollisionProfile, PruningChangesNoAnswerAndEmptyTreesLeaveTheNormalTest)
{
    const ToolGeometry vee = taperedTool(3, 0.1, 3, 30);
    const auto profile = FourAxisContours::BuildTaperedCollisionProfile(vee, 20, 0.0001f);
    // A ring of material edges round the atom, some near, some far.
    FourAxisContours::LayerAtoms material;
    std::vector<FourAxisContours::ContourAtom> ring;
    for (int i = 0; i < 200; ++i) {
        // 200 steps of 0.0314159 radians make one full turn. The radius goes from 4 to 10 and z
        // takes 0, 0.5 and 1, so the tree's boxes differ in distance and height.
        const float a0 = float(i) * 0.0314159f, a1 = float(i + 1) * 0.0314159f;
        const float r = 4.0f + float(i % 7);
        ring.push_back(collisionEdge({r * std::cos(a0), r * std::sin(a0), float(i % 3) * 0.5f},
                                     {r * std::cos(a1), r * std::sin(a1), float(i % 3) * 0.5f}));
    }
    material.contours = {ring};
    FourAxisContours::AtomTree tree;
    FourAxisContours::BuildAtomTree(tree, material);
    FourAxisContours::LayerAtoms layer;
    layer.contours = {{collisionEdge({0, -0.001f, 0}, {0, 0.001f, 0})}};

    // Each run writes its arcs into the layer it is given, so the two runs need copies of their
    // own.
    FourAxisContours::LayerAtoms pruned = layer, unpruned = layer;
    FourAxisContours::CollisionTreeCounters withPruning, withoutPruning;
    FourAxisContours::ComputeCollisionAccessibility(pruned, tree, collisionPlanner(vee, true),
                                                    profile, &withPruning);
    FourAxisContours::ComputeCollisionAccessibility(unpruned, tree, collisionPlanner(vee, false),
                                                    profile, &withoutPruning);
    EXPECT_EQ(reachableCount(pruned.contours[0][0]), reachableCount(unpruned.contours[0][0]));
    // Equal answers would prove nothing if no node had been pruned, so the counters must show that
    // pruning took place in one run and not in the other.
    EXPECT_GT(withPruning.prunedNodes, 0u);
    EXPECT_EQ(withoutPruning.prunedNodes, 0u);
    EXPECT_GT(withoutPruning.exactTests, 0u);
    // Pruning may only save exact tests, never add any.
    EXPECT_LE(withPruning.exactTests, withoutPruning.exactTests);

    // No material: only the directions off the surface, in fast mode.
    FourAxisContours::AtomTree empty;
    FourAxisContours::LayerAtoms free = layer;
    FourAxisContours::ComputeCollisionAccessibility(free, empty, collisionPlanner(vee), profile,
                                                    nullptr);
    EXPECT_EQ(reachableCount(free.contours[0][0]), 35); // -85 to 85 degrees
}

} // namespace

namespace {

// Calls the tree traversal for a single pose of a move, with a context filled in by hand. The
// sample is the end of the move, so the last contact point is the one whose surroundings are
// excused.
TEST(FinishCollisionProfile, SweepPoseSkipsOnlyEdgesNextToTheMoveEnds)
{
    const ToolGeometry vee = taperedTool(3, 0.1, 3, 30);
    const FourAxisContours::FinishPlanner planner = collisionPlanner(vee);
    const auto profile = FourAxisContours::BuildTaperedCollisionProfile(vee, 40, 0.0001f);
    FourAxisContours::SweepTraversalContext context;
    context.first.contactPoint = {0, 0, 0};
    context.last.contactPoint = {0, 2, 0};
    // Separates the first two cases: z = 0.001 is within 0.005 of the contact's slice and z = 0.05
    // is not. Their edges end about 0.07 from the last contact in x and y, inside the radius of
    // 0.11.
    context.sliceTolerance = 0.005f;
    context.exclusionRadiusSquared = 0.11f * 0.11f;
    context.sample.toolPoint = {0.01f, 2, 0}; // the move's last sample
    context.sample.toolDirection = {1, 0, 0};
    // The context holds addresses of locals, so the planner, the profile and the query must stay
    // alive and in place while it is used.
    context.planner = &planner;
    context.profile = &*profile;
    const glm::vec3 origin = context.sample.toolPoint;
    const glm::vec3 vector = 40.0f * context.sample.toolDirection;
    // The shank radius less the 0.0001 that was also given to the profile, so the query and the
    // traversal work with the same width.
    const float margin = 3.0f - 0.0001f;
    const FourAxisContours::ProfileQuery query =
        FourAxisContours::MakeProfileQuery(*profile, origin, context.sample.toolDirection, margin);
    context.query = &query;
    context.boxMin = query.boxMin;
    context.boxMax = query.boxMax;

    const std::vector<AccessCase> cases = {
        {"next to the last contact, own slice",
         collisionEdge({0.05f, 1.95f, 0.001f}, {0.05f, 2.05f, 0.001f}), false},
        {"next to the last contact, one slice up",
         collisionEdge({0.05f, 1.95f, 0.05f}, {0.05f, 2.05f, 0.05f}), true},
        {"a wall ahead of the sample", collisionEdge({8, 0, 0}, {8, 2, 0}), true},
        {"a wall behind the sample", collisionEdge({-8, 0, 0}, {-8, 2, 0}), false},
    };
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.what);
        FourAxisContours::LayerAtoms material;
        material.contours = {{c.edge}};
        FourAxisContours::AtomTree tree;
        FourAxisContours::BuildAtomTree(tree, material);
        // Each case runs with the profile and then with the finishing solid's own test, and both
        // must give the same answer. The copy keeps the shared context unchanged between runs.
        for (const bool withProfile : {true, false}) {
            FourAxisContours::SweepTraversalContext probe = context;
            probe.query = withProfile ? &query : nullptr;
            probe.profile = withProfile ? &*profile : nullptr;
            // The box comes from the query in both runs, even when the query itself is withheld.
            // The vector covers the tool's full 40, and its squared length is passed along with
            // it.
            const bool clear = FourAxisContours::SweepPoseClearOfCollisionTree(
                tree, tree.root, query.boxMin, query.boxMax, origin, vector,
                glm::dot(vector, vector), margin, probe, probe.query, nullptr, withProfile);
            EXPECT_EQ(!clear, c.blocksPlusX) << (withProfile ? "profile" : "finishing solid");
        }
    }
}

} // namespace
