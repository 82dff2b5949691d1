// The upright walls of STEP models: which faces count as walls, how they
// group and are measured, the filters, the collectors over objects and
// selections, and the tallest wall's metric.

#include "cad/step/selection/ContourBoundaryWalls.h"
#include "cad/step/selection/MaxVerticalToolMetric.h"
#include "cad/step/selection/VerticalStepFaces.h"
#include "geometry/MathConstants.h"
#include "tests/cad/step/StepMeshFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace StepFaceSelection;
using namespace stepmeshfixture;
using Ids = std::vector<int32_t>;

// A vertical quad in the plane x = `x`, from y0 to y1 and low to high.
Quad upright(float face, float x, float y0, float y1, float low, float high)
{
    // All corners share one x, so the wall runs along y and its height is high minus low:
    // upright(1, 0, 0, 4, 0, 10) is 4 long and 10 high.
    return {face, {{{x, y0, low}, {x, y1, low}, {x, y1, high}, {x, y0, high}}}};
}

// A plane whose normal leans `degrees` up from +X.
StepFaceRecord leaningPlane(int32_t id, double degrees)
{
    // The z part of the normal is the sine of the lean, about 0.009 for 0.5 degree and 0.035 for 2
    // degrees. Those two cases sit on either side of the limit for an upright plane.
    const double a = degrees * Math::kRadPerDeg;
    StepFaceRecord r = planeRecord(id, {float(std::cos(a)), 0.0f, float(std::sin(a))});
    r.centroid = {0.0f, 0.0f, 5.0f};
    return r;
}

// A round face about the z axis unless another axis is given. internal makes it concave, span is
// its angle in radians and decides whether it closes, and semiDegrees matters for cones only.
StepFaceRecord round(int32_t id, int32_t kind, bool internal, double radius, double span,
                     double semiDegrees = 0.0, glm::vec3 axis = {0, 0, 1})
{
    StepFaceRecord r = faceRecord(id, kind, axis, 0.0, 0.0, radius);
    r.isInternal = internal;
    r.angularSpan = span;
    r.semiAngle = semiDegrees * Math::kRadPerDeg;
    return r;
}

// Neither shading option: the stored flags only.
StepVerticalFaceFilterOptions unshaded()
{
    // Both options are on by default, and a wall flagged as shaded is then dropped. With them off,
    // the tests of kind, grouping and height do not depend on any shading analysis.
    StepVerticalFaceFilterOptions o;
    o.useTopShading = false;
    o.requireTopVisible = false;
    return o;
}

using VerticalFaces = StepMeshScene;
using VerticalMetrics = StepMeshScene;
using ContourBoundaryWalls = StepMeshScene;

TEST_F(VerticalFaces, WallsByKindAndAngle)
{
    struct Case
    {
        const char* what;
        StepFaceRecord record;
        // Each case changes the options through this function, applied on top of unshaded(), so a
        // row names only what differs from that base.
        std::function<void(StepVerticalFaceFilterOptions&)> tweak;
        bool wall;
        int32_t wallType;
        bool coneAsCylinder;
        bool closed;
    };
    const auto none = [](StepVerticalFaceFilterOptions&) {};
    // The expected wallType is 0 for a plane or other surface, 1 for a convex round and 2 for an
    // open concave one. Closing is separate from it: the full boss and the half boss are both type
    // 1, but only the full turn is closed.
    const Case cases[] = {
        {"plane leaning 0.5 degree", leaningPlane(1, 0.5), none, true, 0, false, false},
        {"plane leaning 2 degrees", leaningPlane(1, 2.0), none, false, 0, false, false},
        {"horizontal plane", planeRecord(1, {0, 0, 1}), none, false, 0, false, false},
        {"full boss", round(1, StepSurfaceKind::Cylinder, false, 5, Math::kTwoPi), none, true, 1,
         false, true},
        {"half boss", round(1, StepSurfaceKind::Cylinder, false, 5, Math::kTwoPi / 2), none, true,
         1, false, false},
        {"open concave round", round(1, StepSurfaceKind::Cylinder, true, 5, 1.0), none, true, 2,
         false, false},
        {"cone 0.5 degree", round(1, StepSurfaceKind::Cone, true, 5, 1.0, 0.5), none, true, 2, true,
         false},
        {"cone 2 degrees", round(1, StepSurfaceKind::Cone, true, 5, 1.0, 2.0), none, false, 0,
         false, false},
        {"cone 0.5 degree, cones refused", round(1, StepSurfaceKind::Cone, false, 5, 1.0, 0.5),
         [](auto& o) { o.treatShallowConesAsCylinders = false; }, false, 0, false, false},
        {"upright other surface", round(1, StepSurfaceKind::Other, false, 0, 0), none, false, 0,
         false, false},
        {"upright other surface admitted", round(1, StepSurfaceKind::Other, false, 0, 0),
         [](auto& o) { o.includeOtherSurfaces = true; }, true, 0, false, false},
        {"lying other surface admitted",
         round(1, StepSurfaceKind::Other, false, 0, 0, 0, {1, 0, 0}),
         [](auto& o) { o.includeOtherSurfaces = true; }, false, 0, false, false},
        {"sphere", round(1, StepSurfaceKind::Sphere, false, 5, Math::kTwoPi), none, false, 0, false,
         false},
        {"cylinder leaning 2 degrees",
         round(
             1, StepSurfaceKind::Cylinder, false, 5, Math::kTwoPi, 0,
             {float(std::sin(2 * Math::kRadPerDeg)), 0.0f, float(std::cos(2 * Math::kRadPerDeg))}),
         none, false, 0, false, false},
        {"planar walls refused", leaningPlane(1, 0.0),
         [](auto& o) { o.includePlanarWalls = false; }, false, 0, false, false},
        {"open walls refused", leaningPlane(1, 0.0), [](auto& o) { o.includeOpenWalls = false; },
         false, 0, false, false},
        {"closed walls refused", round(1, StepSurfaceKind::Cylinder, false, 5, Math::kTwoPi),
         [](auto& o) { o.includeClosedWalls = false; }, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets the same upright quad, even the horizontal plane and the sphere. Whether
        // a face is a wall is thus decided by its record; the triangles only supply the height of
        // 10.
        Mesh* mesh = stepMesh({c.record}, {{}}, {upright(1, 0, 0, 4, 0, 10)});
        StepVerticalFaceFilterOptions options = unshaded();
        c.tweak(options);
        const std::vector<StepVerticalFace> walls = collectVerticalStepFaces(mesh, options);
        // For an accepted case the size must be 1 before walls[0] is read; a refused case has
        // nothing more to check.
        ASSERT_EQ(walls.size(), c.wall ? 1u : 0u);
        if (!c.wall)
            continue;
        EXPECT_EQ(walls[0].faceIds, Ids{1});
        EXPECT_EQ(walls[0].wallType, c.wallType);
        EXPECT_EQ(walls[0].concaveWall, c.wallType == 2);
        // A shallow cone keeps its own surface kind. That it was treated as a cylinder shows only
        // in coneAsCylinder.
        EXPECT_EQ(walls[0].surfaceKind, c.record.surfaceKind);
        EXPECT_EQ(walls[0].coneAsCylinder, c.coneAsCylinder);
        EXPECT_EQ(walls[0].closed, c.closed);
        EXPECT_TRUE(walls[0].hasHeight);
        EXPECT_DOUBLE_EQ(walls[0].height, 10.0);
    }
}

TEST_F(VerticalFaces, AdjacentWallsGroupAndAreMeasuredTogether)
{
    // Face 1 a plane wall (z 0 to 6), face 2 a convex fillet beside it (z 2
    // to 9), face 3 a floor, face 4 a lone wall 0.005 high, face 5 a wall
    // not adjacent to 1 or 2.
    Mesh* mesh =
        stepMesh({leaningPlane(1, 0.0), round(2, StepSurfaceKind::Cylinder, false, 1, 1.5),
                  planeRecord(3, {0, 0, 1}), leaningPlane(4, 0.0), leaningPlane(5, 0.0)},
                 {{2, 3}, {1, 3}, {1, 2}, {}, {}},
                 {upright(1, 0, 0, 4, 0, 6), upright(2, 1, 0, 4, 2, 9), level(3, 0, 0, 4, 4, 0),
                  upright(4, 9, 0, 4, 1, 1.005f), upright(5, 12, 0, 4, 3, 4)});
    // Floor 3 touches both 1 and 2 but is no wall, so what joins those two is their direct link.
    // Faces 4 and 5 have no neighbours and form groups of their own.
    const std::vector<StepVerticalFace> walls = collectVerticalStepFaces(mesh, unshaded());
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_EQ(walls[0].faceIds, (Ids{1, 2}));
    EXPECT_EQ(walls[0].faceId, 1);
    EXPECT_EQ(walls[0].wallType, 0) << "the first face's type";
    EXPECT_TRUE(walls[0].hasHeight);
    EXPECT_DOUBLE_EQ(walls[0].zMin, 0.0);
    // The range of a group is the union of its faces: 0 to 6 and 2 to 9 give 0 to 9, a height of
    // 9.
    EXPECT_DOUBLE_EQ(walls[0].zMax, 9.0);
    EXPECT_DOUBLE_EQ(walls[0].height, 9.0);
    EXPECT_EQ(walls[1].faceIds, Ids{4});
    EXPECT_FALSE(walls[1].hasHeight) << "0.005 high is no height";
    // The flat list holds the faces of every group, including face 4, which has no measurable
    // height.
    EXPECT_EQ(collectVerticalStepFaceIds(mesh, unshaded()), (std::vector<int>{1, 2, 4, 5}));

    StepVerticalFaceFilterOptions heights = unshaded();
    // Once heights are filtered, a group without one is dropped even though no limit is set. Face
    // 4 goes, and the groups {1, 2} and {5} remain.
    heights.filterByHeight = true;
    EXPECT_EQ(collectVerticalStepFaces(mesh, heights).size(), 2u) << "maxHeight -1: any height";
    // Face 5 runs from 3 to 4 and falls below the limit of 2, while the group of height 9 stays.
    heights.minHeight = 2.0;
    ASSERT_EQ(collectVerticalStepFaces(mesh, heights).size(), 1u);
    heights.minHeight = 0.0;
    // A maxHeight of 0 is a real limit, unlike the default of -1, so no wall can pass it.
    heights.maxHeight = 0.0;
    EXPECT_TRUE(collectVerticalStepFaces(mesh, heights).empty());

    // Excluded faces are never walls; anchors keep planar groups touching
    // them.
    StepVerticalFaceFilterOptions maps = unshaded();
    // Without face 2 the first group shrinks to face 1 alone. The -1 is not a face number and has
    // no effect.
    maps.excludedFaceIds = {{mesh->uuid, {2, -1}}};
    maps.requireAnchorContact = true;
    // Face 1 touches anchor 3 and stays. Faces 4 and 5 are named as anchors only under another
    // mesh's id, so they do not count here.
    maps.anchorFaceIds = {{mesh->uuid, {3}}, {"elsewhere", {4, 5}}};
    const std::vector<StepVerticalFace> anchored = collectVerticalStepFaces(mesh, maps);
    ASSERT_EQ(anchored.size(), 1u);
    EXPECT_EQ(anchored[0].faceIds, Ids{1});

    // Nothing for other kinds, null and an empty face filter.
    Mesh plain("plain", nullptr, MeshType::Model);
    EXPECT_TRUE(collectVerticalStepFaces(&plain, unshaded()).empty());
    EXPECT_TRUE(collectVerticalStepFaces(nullptr, unshaded()).empty());
    // The filter is a pointer, and an empty set is not the same as no filter: it admits no face at
    // all.
    const std::unordered_set<int32_t> empty;
    EXPECT_TRUE(collectVerticalStepFacesImpl(mesh, unshaded(), &empty).empty());
}

TEST_F(VerticalFaces, HoleDiametersAndFullHeightWalls)
{
    // A block 0 to 10 high: outer wall 1, through bores 2 (d 3.195) and 3
    // (d 3.495), top 4.
    StepFaceRecord small = boreRecord(2, 20, 5, 1.5975, 0, 10, Math::kTwoPi);
    StepFaceRecord wide = boreRecord(3, 30, 5, 1.7475, 0, 10, Math::kTwoPi);
    Mesh* mesh = stepMesh({leaningPlane(1, 0.0), small, wide, planeRecord(4, {0, 0, 1})},
                          {{4}, {4}, {4}, {1, 2, 3}},
                          {upright(1, 0, 0, 10, 0, 10), upright(2, 21.5975f, 4, 6, 0, 10),
                           upright(3, 31.7475f, 4, 6, 0, 10), level(4, 0, 0, 40, 10, 10)});
    std::vector<StepVerticalFace> walls = collectVerticalStepFaces(mesh, unshaded());
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_TRUE(walls[1].closed);
    // walls[1] and walls[2] are the bores, in face order after the outer wall. The diameter is
    // read only once it is known to be set.
    ASSERT_TRUE(walls[1].hasDiameter);
    EXPECT_NEAR(walls[1].diameter, 3.195, 1e-6) << "passes the default least of 3.2";
    EXPECT_NEAR(walls[2].diameter, 3.495, 1e-6);

    StepVerticalFaceFilterOptions wider = unshaded();
    // At 3.5 the bore of 3.495 is refused, although it falls short by the same 0.005 as the 3.195
    // bore accepted at the default of 3.2. The slack seen there does not carry over to this limit.
    wider.minConcaveDiameter = 3.5;
    walls = collectVerticalStepFaces(mesh, wider);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].faceIds, Ids{1});

    StepVerticalFaceFilterOptions inner = unshaded();
    // The bores run from 0 to 10 just like the outer wall, so height alone does not decide: the
    // closed hole walls are kept.
    inner.excludeFullHeightWalls = true;
    walls = collectVerticalStepFaces(mesh, inner);
    ASSERT_EQ(walls.size(), 2u) << "the outer wall spans the part; the bores stay";
    EXPECT_EQ(walls[0].faceIds, Ids{2});
}

TEST_F(VerticalFaces, AWallFromFootToTopIsMeasuredDownToTheLowestAnchorFace)
{
    // A terraced block 0 to 10 high: its outer wall 1 from the foot to the
    // top, the top 2, a floor 3 at 4 and a floor 4 at 7, and the step's
    // own wall 5 from the floor at 4 to the top.
    Mesh* mesh = stepMesh(
        {leaningPlane(1, 0.0), planeRecord(2, {0, 0, 1}, 10, 10), planeRecord(3, {0, 0, 1}, 4, 4),
         planeRecord(4, {0, 0, 1}, 7, 7), leaningPlane(5, 0.0)},
        {{2, 3}, {1, 5}, {1, 5}, {}, {2, 3}},
        {upright(1, 0, 0, 10, 0, 10), level(2, 0, 0, 10, 10, 10), level(3, 10, 0, 30, 10, 4),
         level(4, 30, 0, 40, 10, 7), upright(5, 10, 0, 10, 4, 10)});
    // The floors got their z through planeRecord, but leaningPlane sets none, so the walls' range
    // is put into the records by hand. Index 0 is face 1 and index 4 is face 5, whose lower end is
    // the floor at 4.
    mesh->stepFaceCache->stepFaceRecords[0].zMax = 10;
    mesh->stepFaceCache->stepFaceRecords[4].zMin = 4;
    mesh->stepFaceCache->stepFaceRecords[4].zMax = 10;
    struct Case
    {
        const char* what;
        bool downToAnchors;
        std::vector<int> anchors;
        double outerWall;
    };
    // The expected height is the top minus the lowest anchor below it: 10 - 4 = 6 with both
    // floors, and 10 - 7 = 3 with only the floor at 7.
    const Case cases[] = {
        {"counted whole", false, {3, 4}, 10.0},
        {"down to the lower floor", true, {3, 4}, 6.0},
        {"down to the one floor cleared", true, {4}, 3.0},
        // The top alone is no floor below the wall's top: counted whole.
        {"no anchor below the top", true, {2}, 10.0},
        {"no anchor at all", true, {}, 10.0},
    };
    for (const Case& c : cases) {
        StepVerticalFaceFilterOptions options = unshaded();
        options.fullHeightWallsDownToAnchors = c.downToAnchors;
        // Here the anchors only change how the outer wall is measured. Contact with them is not
        // required, so the cases without a usable anchor still return both walls.
        options.anchorFaceIds = {{mesh->uuid, c.anchors}};
        const std::vector<StepVerticalFace> walls = collectVerticalStepFaces(mesh, options);
        // Walls 1 and 5 share the top and floor 3 as neighbours but are not neighbours of each
        // other, so they stay two groups.
        ASSERT_EQ(walls.size(), 2u) << c.what;
        EXPECT_EQ(walls[0].faceIds, Ids{1}) << c.what;
        EXPECT_NEAR(walls[0].height, c.outerWall, 1e-6) << c.what;
        // A wall that stands on a floor keeps its own height.
        EXPECT_EQ(walls[1].faceIds, Ids{5}) << c.what;
        // The wall runs from 4 to 10 and must give 6 in each case, even where the only anchor is
        // the floor at 7 and the outer wall shrinks to 3.
        EXPECT_NEAR(walls[1].height, 6.0, 1e-6) << c.what;
    }
}

TEST_F(VerticalFaces, TopShadingOptions)
{
    // Face 2 has no triangles, so the shading analysis cannot run.
    StepFaceRecord flagged = leaningPlane(1, 0.0);
    flagged.topShaded = true;
    Mesh* mesh =
        stepMesh({flagged, planeRecord(2, {0, 0, 1})}, {{}, {}}, {upright(1, 0, 0, 4, 0, 10)});
    // The defaults ask for shading and for visible walls. As the analysis cannot run, the stored
    // flag counts, and it says shaded, so the only wall is dropped.
    EXPECT_TRUE(collectVerticalStepFaces(mesh, StepVerticalFaceFilterOptions()).empty());
    StepVerticalFaceFilterOptions stored;
    // Only the demand for visibility is lifted; shading itself is still asked for. The wall is now
    // returned and carries its state instead of being left out.
    stored.requireTopVisible = false;
    const std::vector<StepVerticalFace> walls = collectVerticalStepFaces(mesh, stored);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_FALSE(walls[0].topVisible) << "the stored flag decides";
    EXPECT_TRUE(walls[0].topShaded);
}

TEST_F(VerticalFaces, CollectorsVisitEachMeshOnce)
{
    Mesh* parent = stepMesh({leaningPlane(1, 0.0)}, {{}}, {upright(1, 0, 0, 4, 0, 5)});
    Mesh* child = stepMesh({leaningPlane(1, 0.0), leaningPlane(2, 0.0)}, {{}, {}},
                           {upright(1, 0, 0, 4, 0, 5), upright(2, 5, 0, 4, 0, 7)}, parent);
    // The child is reached both through its parent and by its own id, and the parent is named
    // twice. One group from the parent and two from the child make three, not more.
    const auto groups = collectVerticalStepFaceGroupsFromObjects(
        {parent->uuid, "", child->uuid, parent->uuid}, unshaded());
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].mesh, parent);
    EXPECT_EQ(groups[2].meshUuid, child->uuid);

    parent->show(false);
    const auto hidden = collectVerticalStepFaceGroupsFromObjects({parent->uuid}, unshaded());
    ASSERT_EQ(hidden.size(), 2u) << "a hidden mesh's visible child is still examined";
    EXPECT_EQ(hidden[0].mesh, child);
    EXPECT_TRUE(collectVerticalStepFaceGroupsFromObjects({}, unshaded()).empty());

    // The parent is still hidden from the step above, so its selected face 1 does not count. The 0
    // is no face number, and the missing id belongs to no mesh.
    const auto chosen = collectVerticalStepFaceGroupsFromFaceSelection(
        {{child->uuid, {2, 0}}, {parent->uuid, {1}}, {"missing", {1}}}, unshaded());
    ASSERT_EQ(chosen.size(), 1u) << "only selected faces of visible models";
    EXPECT_EQ(chosen[0].faceIds, Ids{2});
    // A selection left with no usable face number gives nothing. It must not be taken as no
    // filter, which would return every wall of the child.
    EXPECT_TRUE(collectVerticalStepFaceGroupsFromFaceSelection({{child->uuid, {0, -3}}}, unshaded())
                    .empty());
}

TEST_F(VerticalMetrics, TallestWallAndItsHole)
{
    // Walls: 1 plane 0..6, 2 plane 0..6 (a tie), 3 bore d 6 0..4, 4 a
    // half round concave wall 0..5.
    Mesh* mesh = stepMesh({leaningPlane(1, 0.0), leaningPlane(2, 0.0),
                           boreRecord(3, 20, 5, 3, 0, 4, Math::kTwoPi),
                           round(4, StepSurfaceKind::Cylinder, true, 4, Math::kTwoPi / 2)},
                          {{}, {}, {}, {}},
                          {upright(1, 0, 0, 4, 0, 6), upright(2, 5, 0, 4, 0, 6),
                           upright(3, 23, 4, 6, 0, 4), upright(4, 40, 0, 4, 0, 5)});
    const StepVerticalFaceFilterOptions options = unshaded();
    MaxVerticalStepFace tallest = getMaxVerticalStepFaceFromObjects({mesh->uuid}, options);
    EXPECT_TRUE(tallest.found);
    EXPECT_EQ(tallest.groupCount, 4);
    EXPECT_EQ(tallest.measuredGroupCount, 4);
    EXPECT_DOUBLE_EQ(tallest.maxHeight, 6.0);
    EXPECT_EQ(tallest.group.faceId, 1) << "equal heights keep the first";
    EXPECT_EQ(tallest.group.mesh, mesh);
    // The hole diameter describes the tallest wall only. The bore of diameter 6 is in the same
    // mesh, but it is lower than the planes, so the value stays 0.
    EXPECT_EQ(getMaxVerticalToolMetricFromObjects({mesh->uuid}, options).holeDiameter, 0.0)
        << "a plane is the tallest";

    // Only the bore and the half wall: the taller half wall is no hole.
    const StepFaceSelectionMap rounds{{mesh->uuid, {3, 4}}};
    // The concave half round is 5 high and beats the bore's 4. It spans only half a turn, so it is
    // not a hole and gives no diameter.
    VerticalToolMetric metric = getMaxVerticalToolMetricFromFaceSelection(rounds, options);
    EXPECT_TRUE(metric.found);
    EXPECT_DOUBLE_EQ(metric.maxHeight, 5.0);
    EXPECT_EQ(metric.holeDiameter, 0.0);
    // With the bore selected alone it becomes the tallest, and its radius of 3 gives the diameter
    // of 6.
    metric = getMaxVerticalToolMetricFromFaceSelection({{mesh->uuid, {3}}}, options);
    EXPECT_DOUBLE_EQ(metric.maxHeight, 4.0);
    EXPECT_NEAR(metric.holeDiameter, 6.0, 1e-9);

    // No measurable wall: counted, never picked.
    Mesh* flat = stepMesh({leaningPlane(1, 0.0)}, {{}}, {upright(1, 0, 0, 4, 2, 2.005f)});
    // The wall is 0.005 high, too little to count as a height. It therefore appears in groupCount
    // but not in measuredGroupCount, and found stays false.
    tallest = getMaxVerticalStepFaceFromObjects({flat->uuid}, options);
    EXPECT_FALSE(tallest.found);
    EXPECT_EQ(tallest.groupCount, 1);
    EXPECT_EQ(tallest.measuredGroupCount, 0);
    EXPECT_EQ(tallest.maxHeight, 0.0);
}

TEST_F(VerticalMetrics, NarrowHolesNeverCountWithTheLeastDiameter)
{
    // The bore (d 3, 0..8) is taller than the plane wall (0..2), yet with
    // the standard least of 3.2 it is filtered out before the maximum.
    Mesh* mesh = stepMesh({boreRecord(1, 20, 5, 1.5, 0, 8, Math::kTwoPi), leaningPlane(2, 0.0)},
                          {{}, {}}, {upright(1, 21.5f, 4, 6, 0, 8), upright(2, 0, 0, 4, 0, 2)});
    // The number overloads keep the shading defaults: give the fallback
    // nothing to shade (every face has triangles, nothing above them).
    VerticalToolMetric metric = getMaxVerticalToolMetricFromObjects({mesh->uuid}, 3.2);
    EXPECT_TRUE(metric.found);
    // The 2 is the height of the plane. Had the filter come after the search for the maximum, the
    // bore of height 8 would have won first.
    EXPECT_DOUBLE_EQ(metric.maxHeight, 2.0);
    EXPECT_EQ(metric.holeDiameter, 0.0);
    // A least diameter of 2.9 lets the bore of 3 through, so both its height and its diameter are
    // now reported.
    metric = getMaxVerticalToolMetricFromFaceSelection({{mesh->uuid, {1, 2}}}, 2.9);
    EXPECT_DOUBLE_EQ(metric.maxHeight, 8.0);
    EXPECT_NEAR(metric.holeDiameter, 3.0, 1e-6);
    EXPECT_FALSE(getMaxVerticalToolMetricFromObjects({}, 3.2).found);
}

TEST_F(ContourBoundaryWalls, WallsStandingOnTheContour)
{
    // The contour: the square (0, 0) to (10, 10), its closing edge from
    // (0, 10) back to (0, 0) left implicit, with a repeated point.
    const std::vector<std::pair<double, double>> square{
        {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};
    // At 30 degrees this cone is far too steep to count as a wall for collectVerticalStepFaces. It
    // is still expected in the result below, because its strip of triangles is upright and stands
    // on the contour.
    StepFaceRecord cone = faceRecord(4, StepSurfaceKind::Cone, {0, 0, 1});
    cone.semiAngle = 30.0 * Math::kRadPerDeg;
    std::vector<Quad> quads{
        {1.0f, {{{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}}}},   // on the first edge
        {2.0f, {{{0, 10, 0}, {0, 0, 0}, {0, 0, 5}, {0, 10, 5}}}},   // on the closing edge
        level(3, 1, 1, 9, 9, 0),                                    // a floor inside
        {4.0f, {{{2, 10, 0}, {8, 10, 0}, {8, 10, 5}, {2, 10, 5}}}}, // a steep cone's strip
        {5.0f, {{{10, 1, 0}, {10, 4, 0}, {10, 4, 0.005f}, {10, 1, 0.005f}}}}, // too low
        {6.0f, {{{10, 5, 0}, {15, 5, 0}, {15, 5, 5}, {10, 5, 5}}}},           // touches at one end
        {7.0f, {{{10, 2, 0}, {10, 2.001f, 0}, {10, 2.001f, 5}, {10, 2, 5}}}}, // a sliver
    };
    // Face 8: a wall along x = 10 in steps of 0.005, shorter than tol / 4.
    for (int k = 0; k < 4; ++k) {
        // The four pieces cover y 6 to 6.02 without gaps. Each is 0.005 long, under a quarter of
        // the tolerance, 0.03 / 4 = 0.0075. The whole run would exceed that, but the face is still
        // not found, so the pieces are not added up.
        const float y = 6.0f + 0.005f * k;
        quads.push_back(
            {8.0f, {{{10, y, 0}, {10, y + 0.005f, 0}, {10, y + 0.005f, 5}, {10, y, 5}}}});
    }
    std::vector<StepFaceRecord> records{planeRecord(1, {0, -1, 0}), planeRecord(2, {-1, 0, 0}),
                                        planeRecord(3, {0, 0, 1}),  cone,
                                        planeRecord(5, {1, 0, 0}),  planeRecord(6, {0, 1, 0}),
                                        planeRecord(7, {1, 0, 0}),  planeRecord(8, {1, 0, 0})};
    // The group has no faces of its own. It is the object asked for, and the STEP mesh hangs below
    // it, so the result must be keyed by the mesh's id and not by the group's.
    auto* group = new Mesh("group", nullptr, MeshType::Model);
    scene.add("Models", group);
    Mesh* mesh = stepMesh(records, std::vector<std::vector<int32_t>>(8), quads, group);
    const StepFaceSelectionMap found =
        collectTopViewContourBoundaryVerticalFaceIds(group->uuid, square, 0.03);
    // Face 1 stands on the first edge, face 2 on the implicit closing one and face 4 on the edge y
    // = 10. Face 2 would be missing if the contour were not closed back to its first point.
    EXPECT_EQ(found, (StepFaceSelectionMap{{mesh->uuid, {1, 2, 4}}}));

    // Bad arguments give nothing.
    EXPECT_TRUE(
        collectTopViewContourBoundaryVerticalFaceIds(group->uuid, {{0, 0}, {10, 0}}, 0.03).empty());
    EXPECT_TRUE(collectTopViewContourBoundaryVerticalFaceIds("", square, 0.03).empty());
    // The tolerance must be finite and greater than zero. NaN needs a case of its own, since it
    // compares false with everything and can slip past a plain check for tol <= 0.
    for (double tol : {0.0, -0.03, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_TRUE(collectTopViewContourBoundaryVerticalFaceIds(group->uuid, square, tol).empty());

    // A hidden model, or a shown one under a hidden node, has no entry.
    mesh->show(false);
    EXPECT_TRUE(collectTopViewContourBoundaryVerticalFaceIds(group->uuid, square, 0.03).empty());
    auto* outer = new Mesh("outer", nullptr, MeshType::Model);
    auto* middle = new Mesh("middle", outer, MeshType::Model);
    // The constructor call names outer as the parent; this adds the link downwards, so that a walk
    // from outer can reach middle and the mesh below it.
    outer->children.push_back(middle);
    scene.add("Models", outer);
    Mesh* deep = stepMesh(records, std::vector<std::vector<int32_t>>(8), quads, middle);
    // This is the control for the next check: with every node shown, the mesh two levels down is
    // found.
    EXPECT_EQ(
        collectTopViewContourBoundaryVerticalFaceIds(outer->uuid, square, 0.03).count(deep->uuid),
        1u);
    // Only the node in between is hidden, while deep itself stays shown. Here a hidden node cuts
    // off everything below it, unlike in collectVerticalStepFaceGroupsFromObjects, which still
    // examines the visible child of a hidden mesh.
    middle->show(false);
    EXPECT_TRUE(collectTopViewContourBoundaryVerticalFaceIds(outer->uuid, square, 0.03).empty());
}

} // namespace
