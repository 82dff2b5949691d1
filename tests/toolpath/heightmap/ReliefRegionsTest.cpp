// Relief regions: the outline of what the models show from above, its
// grouping and containment, and the stock, vector and height sources, on
// scenes made in code.
#include "tests/support/shapes/TJunctionTops.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "toolpath/heightmap/ReliefGenerator.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace reliefregionstest {

using heightmaptest::meshOf;

// A flat square ring (the top of a plate with a square through hole):
// outer [0, 10]^2, hole [4, 6]^2, facing up.
Mesh* frameTop(float z)
{
    // Corners 0 to 3 are the rim and 4 to 7 the hole, with hole corner k + 4 next to rim corner k.
    // Each side's quad is therefore built from rim corners k and k + 1 and their hole partners,
    // and the last side wraps back to 0 and 4.
    const std::vector<glm::vec3> v = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z},
                                      {4, 4, z}, {6, 4, z},  {6, 6, z},   {4, 6, z}};
    // Quads between the outer and inner edge, each as two up-facing triangles.
    const std::vector<uint32_t> idx = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,
                                       2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    return meshOf(v, idx, MeshType::Model);
}

// A plate over [x0, x1] x [y0, y1] at z, facing down when `down`.
Mesh* plate(float x0, float y0, float x1, float y1, float z, bool down = false)
{
    // Seen from above, 0, 1, 2 runs counter-clockwise, so the normals point to +z. The other list
    // swaps the last two corners of each triangle, which turns the same surface to face -z.
    const std::vector<uint32_t> up = {0, 1, 2, 0, 2, 3};
    const std::vector<uint32_t> under = {0, 2, 1, 0, 3, 2};
    // The mesh comes back as a bare pointer. The caller either hands it to the scene's own() or
    // adds it below a mesh that was handed over.
    return meshOf({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, down ? under : up,
                  MeshType::Model);
}

// Shoelace area in the XY plane, ignoring z: positive for a counter-clockwise loop, negative for a
// clockwise one. The unit square sums to 2 and gives 1.
double signedArea2D(const std::vector<glm::dvec3>& loop)
{
    double sum = 0.0;
    // An empty loop never enters the body, so the modulo by its size is never taken and the area
    // is 0.
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const glm::dvec3& a = loop[k];
        const glm::dvec3& b = loop[(k + 1) % loop.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2.0;
}

// An outline in edge-pair form from its corners.
glm::polygon edgePairs(const std::vector<glm::dvec2>& ring)
{
    // Each corner is written twice, as the end of one edge and the start of the next, and the last
    // edge returns to the first corner. Corners a, b, c become a, b, b, c, c, a.
    std::vector<glm::dvec2> pairs;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        pairs.push_back(ring[i]);
        pairs.push_back(ring[(i + 1) % ring.size()]);
    }
    return glm::polygon(pairs);
}

// Counter-clockwise when x0 < x1 and y0 < y1, so its signed area is positive.
glm::polygon square(double x0, double y0, double x1, double y1)
{
    return edgePairs({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Covers the same corners as square() but runs the other way round, the winding the reduction test
// gives to a hole.
glm::polygon squareCW(double x0, double y0, double x1, double y1)
{
    return edgePairs({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

struct ReliefScene : heightmaptest::HeightmapScene
{
    // The scene comes from the base class, so it exists before the generator takes its address and
    // outlives the generator on destruction.
    ReliefGenerator generator{&scene};
};

// Compares x and y only, to 0.01; heights are left to the tests that care about them. These are
// EXPECT checks, so all four sides are reported even when the first one is off.
void expectBox(const glm::AABB& box, glm::vec2 lo, glm::vec2 hi, const std::string& what)
{
    EXPECT_NEAR(box.min.x, lo.x, 0.01) << what;
    EXPECT_NEAR(box.min.y, lo.y, 0.01) << what;
    EXPECT_NEAR(box.max.x, hi.x, 0.01) << what;
    EXPECT_NEAR(box.max.y, hi.y, 0.01) << what;
}

} // namespace reliefregionstest

using namespace reliefregionstest;

TEST(ReliefLoopUnion, ABoxShowsItsTopRectangle)
{
    ReliefScene s;
    Mesh* box = s.own(heightmaptest::boxMesh({0, 0, 0}, {4, 3, 2}));
    glm::AABB kept;
    const auto loops = s.generator.getPositiveTriangleBoundaryPoints(box, kept, {0, 0, 1}, true);
    // ASSERT rather than EXPECT, because the lines below index the first loop.
    ASSERT_EQ(loops.size(), 1u);
    // The top is two triangles, six corners in all. Four remain because the diagonal they share is
    // inside the surface and belongs to no outline.
    EXPECT_EQ(loops[0].size(), 4u);
    EXPECT_GT(signedArea2D(loops[0]), 0.0); // the top's own winding: counter-clockwise
    // The loop is flattened to z 0 although the top stands at z 2; the height survives only in the
    // box filled by the same call.
    for (const glm::dvec3& p : loops[0])
        EXPECT_EQ(p.z, 0.0);
    EXPECT_EQ(kept.min.z, 2.0f); // only the top's corners
    EXPECT_EQ(kept.max.z, 2.0f);

    glm::AABB region;
    const auto outlines = s.generator.getSelectedMeshesPolygonNew({box}, region);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_TRUE(outlines[0].closed);
    expectBox(outlines[0].bounds, {0, 0}, {4, 3}, "box");
}

TEST(ReliefLoopUnion, AThroughHoleLeavesOnlyTheRim)
{
    ReliefScene s;
    Mesh* frame = s.own(frameTop(1.0f));
    glm::AABB kept;
    const auto loops = s.generator.getPositiveTriangleBoundaryPoints(frame, kept, {0, 0, 1}, true);
    // The order of the two loops is left open, so the next check multiplies their areas: the rim
    // gives 100 in size and the hole 4, and opposite windings make the product -400.
    ASSERT_EQ(loops.size(), 2u);
    // One loop runs round the rim, the other the other way round the hole.
    EXPECT_LT(signedArea2D(loops[0]) * signedArea2D(loops[1]), 0.0);

    glm::AABB region;
    const auto outlines = s.generator.getSelectedMeshesPolygonNew({frame}, region);
    // The region keeps one outline where the loops were two: the hole is not returned as an
    // outline of its own.
    ASSERT_EQ(outlines.size(), 1u);
    expectBox(outlines[0].bounds, {0, 0}, {10, 10}, "rim");
}

TEST(ReliefLoopUnion, ASurfaceSeenOnlyFromBelowIsOutlinedCounterClockwise)
{
    ReliefScene s;
    Mesh* under = s.own(plate(0, 2, 10, 8, 1.0f, true));
    // Asked directly for faces towards +z, the loop search finds nothing on this plate. The region
    // call below must still outline it.
    glm::AABB none;
    EXPECT_TRUE(
        s.generator.getPositiveTriangleBoundaryPoints(under, none, {0, 0, 1}, true).empty());
    glm::AABB region;
    const auto alone = s.generator.getSelectedMeshesPolygonNew({under}, region);
    ASSERT_EQ(alone.size(), 1u);
    expectBox(alone[0].bounds, {0, 2}, {10, 8}, "below");

    // Beside an upward plate that it overlaps, its outline adds to the
    // region instead of cancelling the overlap.
    Mesh* over = s.own(plate(0, 0, 10, 4, 1.0f));
    glm::AABB both;
    const auto merged = s.generator.getSelectedMeshesPolygonNew({over, under}, both);
    // The plates overlap for y from 2 to 4. If opposite windings cancelled there, two strips would
    // remain, y 0 to 2 and y 4 to 8, so a single outline shows that the areas were added.
    ASSERT_EQ(merged.size(), 1u);
    expectBox(merged[0].bounds, {0, 0}, {10, 8}, "merged");
}

TEST(ReliefLoopUnion, WallsNeverContribute)
{
    ReliefScene s;
    // A wall in the XZ plane facing -y.
    Mesh* wall = s.own(
        meshOf({{0, 0, 0}, {5, 0, 0}, {5, 0, 3}, {0, 0, 3}}, {0, 1, 2, 0, 2, 3}, MeshType::Model));
    // The list includes (0, -1, 0), the wall's own normal, so a vertical face gives no loop even
    // when looked at head on.
    for (const glm::vec3& direction :
         {glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), glm::vec3(0, -1, 0), glm::vec3(0, 1, 0)}) {
        glm::AABB box;
        EXPECT_TRUE(
            s.generator.getPositiveTriangleBoundaryPoints(wall, box, direction, true).empty());
        // The box grows only from triangles that are kept, so it is still empty here.
        EXPECT_TRUE(box.isEmpty());
    }
    // A zero direction faces nowhere, and the expected answer is again an empty list.
    glm::AABB box;
    EXPECT_TRUE(s.generator.getPositiveTriangleBoundaryPoints(wall, box, {0, 0, 0}, true).empty());
    glm::AABB region;
    EXPECT_TRUE(s.generator.getSelectedMeshesPolygonNew({wall}, region).empty());
}

TEST(ReliefLoopUnion, SeparateLoopsAreJoinedByTheUnion)
{
    // Each case must give two loops from the triangles and one outline from the region. Only the
    // upper corner of the expected box is stored, since both shapes start at (0, 0).
    struct Case
    {
        std::string name;
        std::vector<glm::vec3> corners;
        std::vector<uint32_t> indices;
        glm::vec2 hi;
    };
    // The next float above 5, about 4.8e-7 away. That is enough for corners compared exactly to
    // differ, so the diagonal is not recognised as a shared edge.
    const float nudged = std::nextafter(5.0f, 6.0f);
    const Case cases[] = {
        // Two triangles whose shared corners differ in the last bit.
        {"last-bit corners",
         {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 0, 0}, {nudged, 5, 0}, {0, 5, 0}},
         {0, 1, 2, 3, 4, 5},
         {5, 5}},
        // Two up faces at heights 1 and 2 meeting above x = 5.
        {"faces at two heights",
         {{0, 0, 1}, {5, 0, 1}, {5, 4, 1}, {0, 4, 1}, {5, 0, 2}, {10, 0, 2}, {10, 4, 2}, {5, 4, 2}},
         {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
         {10, 4}},
    };
    for (const Case& c : cases) {
        ReliefScene s;
        Mesh* mesh = s.own(meshOf(c.corners, c.indices, MeshType::Model));
        glm::AABB box;
        // In the second case the edges at x = 5 coincide in plan but lie at z 1 and z 2, so they
        // do not pair up and each face keeps its own loop.
        EXPECT_EQ(s.generator.getPositiveTriangleBoundaryPoints(mesh, box, {0, 0, 1}, true).size(),
                  2u)
            << c.name;
        glm::AABB region;
        const auto outlines = s.generator.getSelectedMeshesPolygonNew({mesh}, region);
        ASSERT_EQ(outlines.size(), 1u) << c.name;
        expectBox(outlines[0].bounds, {0, 0}, c.hi, c.name);
    }
}

// Over seeded toothed rings, discs and holed height-field plates whose
// triangles meet at T-junctions (a corner on the middle of a neighbour's
// edge): the loops are the outline and the holes, not wedges joined
// through the slits, and the region is the whole outline.
TEST(ReliefLoopUnion, TJunctionsLeaveTheOutlineAndHolesWhole)
{
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const brenwick::test::shapes::FacingTop shape = brenwick::test::shapes::facingTop(seed);
        // Adds the seed and the shape to any failure below, so the one scene out of the 40 can be
        // rebuilt.
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << shape.description);
        const std::vector<glm::vec3> corners =
            brenwick::test::shapes::withTJunctions(shape.corners, seed);
        // Index k simply names vertex k, so each run of three corners is a triangle and none
        // shares an index with its neighbour. Touching triangles can be matched by position only.
        std::vector<uint32_t> order(corners.size());
        std::iota(order.begin(), order.end(), 0u);
        ReliefScene s;
        Mesh* mesh = s.own(meshOf(corners, order, MeshType::Model));
        glm::AABB box;
        std::vector<double> areas;
        for (const auto& loop :
             s.generator.getPositiveTriangleBoundaryPoints(mesh, box, {0, 0, 1}, true))
            areas.push_back(signedArea2D(loop));
        // Loops may come in any order, so the areas are sorted before they are compared; the
        // expected list has to be ascending too, with the negative hole areas before the outline.
        std::sort(areas.begin(), areas.end());
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(areas.size(), shape.loopAreas.size());
        for (std::size_t k = 0; k < areas.size(); ++k)
            EXPECT_NEAR(areas[k], shape.loopAreas[k], 1e-4 * shape.outlineArea);

        glm::AABB region;
        const auto outlines = s.generator.getSelectedMeshesPolygonNew({mesh}, region);
        ASSERT_EQ(outlines.size(), 1u);
        // Only the size of the area counts here, not the winding. The tolerance is 0.5 % of the
        // outline, wider than the 0.01 % allowed for the raw loops.
        EXPECT_NEAR(std::abs(brenwick::test::shapes::signedRingArea(outlines[0].points)),
                    shape.outlineArea, 0.005 * shape.outlineArea);
    }
}

TEST(ReliefLoopUnion, AStepModelWithAFaceSelectionGivesThoseFacesOnly)
{
    ReliefScene s;
    // Face 0 over [0, 2]^2, face 1 over [5, 7]^2.
    Mesh* step = s.own(meshOf(
        {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {5, 5, 0}, {7, 5, 0}, {7, 7, 0}, {5, 7, 0}},
        {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, MeshType::StepModel));
    // One entry per vertex, not per triangle: the first four corners belong to face 0 and the last
    // four to face 1.
    step->geometry->face_id.data = {0, 0, 0, 0, 1, 1, 1, 1};
    // Recomputes the region on each call, so it sees the face selection as it stands at that
    // moment.
    const auto outlineBoxes = [&s, step]() {
        glm::AABB region;
        std::vector<glm::AABB> boxes;
        for (const glm::polygon& p : s.generator.getSelectedMeshesPolygonNew({step}, region))
            boxes.push_back(p.bounds);
        return boxes;
    };
    EXPECT_EQ(outlineBoxes().size(), 2u); // no selection: every face
    step->pickedFace = 1;
    auto picked = outlineBoxes();
    ASSERT_EQ(picked.size(), 1u);
    expectBox(picked[0], {5, 5}, {7, 7}, "picked");
    // The picked face is still 1 at this point, so a result over [0, 2]^2 can only come from the
    // list.
    step->selectedFaces = {0}; // the list wins over the picked face
    auto listed = outlineBoxes();
    ASSERT_EQ(listed.size(), 1u);
    expectBox(listed[0], {0, 0}, {2, 2}, "listed");
}

TEST(ReliefLoopUnion, SliversAreDroppedAndTheBoxOnlyGrows)
{
    ReliefScene s;
    Mesh* big = s.own(plate(0, 0, 4, 4, 0));
    Mesh* sliver = s.own(plate(10, 10, 10.2f, 10.2f, 0)); // 0.04 mm^2
    // Starts well away from both plates. The minimum must stay at -20 while the maximum moves out
    // to the plates, which shows that the call extends the box it is given instead of resetting
    // it.
    glm::AABB box(glm::vec3(-20, -20, -20), glm::vec3(-19, -19, -19));
    const auto outlines = s.generator.getSelectedMeshesPolygonNew({big, sliver}, box);
    ASSERT_EQ(outlines.size(), 1u);
    expectBox(outlines[0].bounds, {0, 0}, {4, 4}, "big");
    EXPECT_EQ(box.min, glm::vec3(-20, -20, -20));
    EXPECT_EQ(box.max, glm::vec3(10.2f, 10.2f, 0)); // the sliver's triangles were kept
}

TEST(ReliefLoopUnion, OutlinesAreTakenInTheActiveCoordinateSystem)
{
    ReliefScene s;
    // A second system 100 mm along x, made active.
    const std::string moved = s.scene.addCoordinate(glm::vec3(100, 0, 0), glm::vec3(0, 1, 0),
                                                    glm::vec3(0, 0, 1), "Moved");
    // Has to come before the region call, which measures from the active system: the plate at x
    // 100 to 104 is then expected at 0 to 4.
    s.scene.activateCoordinate(moved);
    Mesh* p = s.own(plate(100, 0, 104, 4, 0));
    glm::AABB region;
    const auto outlines = s.generator.getSelectedMeshesPolygonNew({p}, region);
    ASSERT_EQ(outlines.size(), 1u);
    expectBox(outlines[0].bounds, {0, 0}, {4, 4}, "moved");
}

TEST(ReliefRegions, ReductionKeepsTheOutermostOutlines)
{
    // The expected boxes may be listed in any order. The equal count is checked first, then each
    // kept outline is looked up among them.
    struct Case
    {
        std::string name;
        std::vector<glm::polygon> input;
        std::vector<glm::AABB> kept;
    };
    const glm::AABB outer(glm::vec3(0, 0, 0), glm::vec3(10, 10, 0));
    const glm::AABB other(glm::vec3(20, 0, 0), glm::vec3(25, 5, 0));
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one outline", {square(0, 0, 10, 10)}, {outer}},
        {"two disjoint outlines", {square(0, 0, 10, 10), square(20, 0, 25, 5)}, {outer, other}},
        {"outline, hole and island",
         {square(0, 0, 10, 10), squareCW(2, 2, 8, 8), square(4, 4, 6, 6)},
         {outer}},
    };
    for (const Case& c : cases) {
        ReliefScene s;
        const std::vector<glm::polygon> kept = s.generator.reduceToOutermost(c.input);
        ASSERT_EQ(kept.size(), c.kept.size()) << c.name;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            bool found = false;
            for (const glm::AABB& box : c.kept)
                found = found || (std::abs(kept[i].bounds.min.x - box.min.x) < 0.01 &&
                                  std::abs(kept[i].bounds.max.x - box.max.x) < 0.01 &&
                                  std::abs(kept[i].bounds.max.y - box.max.y) < 0.01);
            EXPECT_TRUE(found) << c.name << " " << i;
        }
    }
}

TEST(ReliefRegions, ContainmentOfTwoOutlines)
{
    struct Case
    {
        std::string name;
        glm::polygon first, second;
        // 0 means apart, 1 the second lies inside the first, 2 the first lies inside the second,
        // and -1 that they cross.
        int relation;
        // Inner area over outer area when one contains the other, whichever comes first: 4 / 100 =
        // 0.04. It is 0 for the other relations.
        float ratio;
    };
    const Case cases[] = {
        {"apart", square(0, 0, 2, 2), square(5, 0, 7, 2), 0, 0.0f},
        {"second inside first", square(0, 0, 10, 10), square(2, 2, 4, 4), 1, 0.04f},
        {"first inside second", square(2, 2, 4, 4), square(0, 0, 10, 10), 2, 0.04f},
        {"overlapping", square(0, 0, 4, 4), square(2, 2, 6, 6), -1, 0.0f},
        // Boxes that touch without the polygons nesting.
        {"touching boxes", square(0, 0, 2, 2), square(2, 0, 4, 2), 0, 0.0f},
    };
    ReliefScene s;
    for (const Case& c : cases) {
        const auto [relation, ratio] = s.generator.contain2D(c.first, c.second);
        EXPECT_EQ(relation, c.relation) << c.name;
        EXPECT_NEAR(ratio, c.ratio, 1e-6) << c.name;
    }
}

TEST(ReliefRegions, NestedOutlinesFindTheirImmediateContainer)
{
    ReliefScene s;
    const std::vector<glm::polygon> nested = {square(0, 0, 10, 10), square(2, 2, 8, 8),
                                              square(4, 4, 6, 6)};
    // Each entry is the index of the container, or -1 for none. The innermost square lies in both
    // others but names 1, the nearer one.
    EXPECT_EQ(s.generator.computeInsideOrNot(nested), (std::vector<int>{-1, 0, 1}));
    // Listed inside out, the parents point outward all the same.
    const std::vector<glm::polygon> reversed = {nested[2], nested[1], nested[0]};
    // The indices refer to positions in the list as passed, so the outermost square, now last, is
    // the one with -1.
    EXPECT_EQ(s.generator.computeInsideOrNot(reversed), (std::vector<int>{1, 2, -1}));
    // Crossing outlines give up.
    EXPECT_TRUE(s.generator.computeInsideOrNot({square(0, 0, 4, 4), square(2, 2, 6, 6)}).empty());
    // Outline, hole and island group as [outline, hole] and [island]; the
    // containment reduction ends at the outline.
    const auto groups = s.generator.groupMeshesForOffset(nested);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[1].size(), 1u);
    const auto outermost = s.generator.reduceToOutermostByContainment(nested);
    ASSERT_EQ(outermost.size(), 1u);
    EXPECT_EQ(outermost[0].bounds.max, glm::vec3(10, 10, 0));
}

// The result is true when there is nothing to outline, either no meshes or a mesh without
// triangles. A box, whose top is exactly one outline, gives false.
TEST(ReliefRegions, IsSinglePolygonOnlyWithoutOutline)
{
    ReliefScene s;
    Mesh* empty = s.own(meshOf({}, {}, MeshType::Model));
    EXPECT_TRUE(s.generator.IsSinglePolygon({}));
    EXPECT_TRUE(s.generator.IsSinglePolygon({empty}));
    Mesh* box = s.own(heightmaptest::boxMesh({0, 0, 0}, {4, 3, 2}));
    EXPECT_FALSE(s.generator.IsSinglePolygon({box}));
}

TEST(ReliefRegions, TheStockRectangleStartsAtItsMinimumCorner)
{
    ReliefScene s;
    EXPECT_TRUE(s.generator.getGridMeshPolygon().points.empty()); // no stock
    s.addStock({-5, -3, -2}, {5, 3, 0});
    const glm::polygon stock = s.generator.getGridMeshPolygon();
    // Five points for four corners: the ring is written once round with its start repeated at the
    // end, not as edge pairs like square().
    EXPECT_EQ(stock.points,
              (std::vector<glm::dvec2>{{-5, -3}, {5, -3}, {5, 3}, {-5, 3}, {-5, -3}}));
    EXPECT_TRUE(stock.closed);

    // A stock moved by its own matrix is taken where it stands, once.
    ReliefScene t;
    Mesh* grid = t.addStock({0, 0, -2}, {10, 6, 0});
    grid->localMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(20, 30, 0));
    // Follows the write to localMatrix, so that the mesh's transform is brought up to date before
    // the outline is read.
    grid->syncTransform();
    // The corner (0, 0) moves to (20, 30); a matrix applied twice would put it at (40, 60).
    EXPECT_EQ(t.generator.getGridMeshPolygon().points.front(), glm::dvec2(20, 30));

    // In a moved coordinate system the rectangle is relative to its origin.
    const std::string moved =
        s.scene.addCoordinate(glm::vec3(1, 2, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Moved");
    s.scene.activateCoordinate(moved);
    // The stock's corner (-5, -3) less the origin (1, 2) gives (-6, -5).
    EXPECT_EQ(s.generator.getGridMeshPolygon().points.front(), glm::dvec2(-6, -5));
}

TEST(ReliefRegions, AVectorOutlineDropsRepeatedPoints)
{
    // Only a point equal in x and y to the one just before it is dropped. The second case keeps
    // its final (0, 0), which matches the first point and makes the outline closed.
    struct Case
    {
        std::string name;
        std::vector<glm::vec3> points;
        std::vector<glm::dvec2> outline;
        bool closed;
    };
    const Case cases[] = {
        {"segment pairs",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         false},
        {"a line back to its start",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 0}},
         true},
        {"a repeat in z only", {{0, 0, 0}, {0, 0, 5}, {2, 0, 0}}, {{0, 0}, {2, 0}}, false},
    };
    for (const Case& c : cases) {
        ReliefScene s;
        Mesh* line = s.own(heightmaptest::curveMesh(c.points));
        const glm::polygon outline = s.generator.getVectorMeshPolygon(line, true);
        EXPECT_EQ(outline.points, c.outline) << c.name;
        EXPECT_EQ(outline.closed, c.closed) << c.name;
    }
    // In a group of two branches the vector met last wins; models are passed by.
    ReliefScene s;
    Mesh* group = s.own(plate(0, 0, 1, 1, 0));
    // Not passed to own(): the branch and both lines hang below the group, which is.
    Mesh* branchA = plate(0, 0, 1, 1, 0);
    branchA->add(heightmaptest::curveMesh({{0, 0, 0}, {1, 0, 0}}));
    group->add(branchA);
    group->add(heightmaptest::curveMesh({{5, 5, 0}, {6, 5, 0}}));
    EXPECT_EQ(s.generator.getVectorMeshPolygon(group, true).points,
              (std::vector<glm::dvec2>{{5, 5}, {6, 5}}));
    // A model with no line below it gives an outline without points.
    Mesh* bare = s.own(plate(0, 0, 1, 1, 0));
    EXPECT_TRUE(s.generator.getVectorMeshPolygon(bare, true).points.empty());
}

TEST(ReliefRegions, TheModelsHeightRange)
{
    ReliefScene s;
    Mesh* box = s.own(heightmaptest::boxMesh({0, 0, 0}, {4, 3, 7}));
    s.generator.getSelected3DMeshesBox({box});
    EXPECT_EQ(s.generator.modelMinZ, 0.0f);
    EXPECT_EQ(s.generator.modelMaxZ, 7.0f);
    s.generator.getSelected3DMeshesBox({});
    EXPECT_EQ(s.generator.modelMaxZ, 7.0f); // an empty list changes nothing

    // Measured from a system 2 mm higher.
    const std::string raised =
        s.scene.addCoordinate(glm::vec3(0, 0, 2), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Raised");
    s.scene.activateCoordinate(raised);
    s.generator.getSelected3DMeshesBox({box});
    // The box from 0 to 7, seen from z 2, runs from -2 to 5. The maximum falls from 7 to 5, so a
    // call with meshes replaces the stored range and does not widen it.
    EXPECT_EQ(s.generator.modelMinZ, -2.0f);
    EXPECT_EQ(s.generator.modelMaxZ, 5.0f);
}
