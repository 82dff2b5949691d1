// Pocket floors (enclosed horizontal plane features) and the small-feature
// filters that prune pocket selections.

#include "geometry/MathConstants.h"
#include "tests/cad/step/StepMeshFixture.h"

#include "cad/step/selection/EnclosedPlaneFeatures.h"
#include "cad/step/selection/SmallFeatureFilters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StepFaceSelection;
using namespace stepmeshfixture;
using Ids = std::vector<int32_t>;

// Degrees from +Z toward +X.
glm::vec3 tilt(double degrees)
{
    // A plane normal at 88 degrees describes a wall 2 degrees off vertical, while a cylinder axis
    // at 2 degrees describes a bore leaning by the same amount. The cases below therefore pass 88
    // for planes and 2 for cylinders.
    const double a = degrees * Math::kPi / 180.0;
    return {float(std::sin(a)), 0.0f, float(std::cos(a))};
}

// Face 1: a floor of w x h at height z; faces 2 to 5: its four walls from z
// to z + 5 (face 2 as given when set).
struct Pocket
{
    // By default the floor measures 10 by 4, so `h` is its smaller extent, the one that the width
    // filter compares.
    float w = 10, h = 4, z = 0;
    glm::vec3 floorNormal{0, 0, 1};
    std::optional<StepFaceRecord> wall2;
    bool wallTriangles = false; // faces 2 and 5 get triangles too
};

class PocketFloors : public StepMeshScene
{
protected:
    Mesh* pocket(const Pocket& p, Mesh* parent = nullptr)
    {
        // The walls get their z range in the record, so they have heights even where they have no
        // triangles. A given `wall2` replaces the record only: the floor's neighbour list still
        // names face 2, whatever id the replacement carries.
        std::vector<StepFaceRecord> records = {
            planeRecord(1, p.floorNormal),
            p.wall2 ? *p.wall2 : planeRecord(2, {1, 0, 0}, p.z, p.z + 5),
            planeRecord(3, {-1, 0, 0}, p.z, p.z + 5),
            planeRecord(4, {0, 1, 0}, p.z, p.z + 5),
            planeRecord(5, {0, -1, 0}, p.z, p.z + 5),
        };
        const float top = p.z + 5;
        // The floor always has its quad, because its extent is measured from triangles. Walls 3
        // and 4 have theirs too, while 2 and 5 rest on their records unless wallTriangles is set.
        std::vector<Quad> quads{level(1, 0, 0, p.w, p.h, p.z),
                                {3, {{{0, 0, p.z}, {0, p.h, p.z}, {0, p.h, top}, {0, 0, top}}}},
                                {4, {{{0, 0, p.z}, {p.w, 0, p.z}, {p.w, 0, top}, {0, 0, top}}}}};
        if (p.wallTriangles) {
            quads.push_back(
                {2, {{{p.w, 0, p.z}, {p.w, p.h, p.z}, {p.w, p.h, top}, {p.w, 0, top}}}});
            quads.push_back(
                {5, {{{0, p.h, p.z}, {p.w, p.h, p.z}, {p.w, p.h, top}, {0, p.h, top}}}});
        }
        // The floor touches all four walls and each wall only the floor. The walls are not linked
        // to one another, and the floor is found to be enclosed all the same.
        return stepMesh(records, {{2, 3, 4, 5}, {1}, {1}, {1}, {1}}, quads, parent);
    }

    // Face 1: a floor; faces 2 and 3: two halves of a bore of `radius` above
    // it, from `bottom` to 8.
    Mesh* boreBottom(double radius, double bottom = 0.0)
    {
        // Each half spans pi, so the two together close the full circle. The floor is a square
        // with sides of twice the radius around the bore axis and stays at z 0: `bottom` moves
        // only the walls, which opens a gap between them and the floor.
        const float r = float(radius);
        return stepMesh({planeRecord(1, {0, 0, 1}),
                         boreRecord(2, 0, 0, radius, bottom, 8, Math::kPi),
                         boreRecord(3, 0, 0, radius, bottom, 8, Math::kPi)},
                        {{2, 3}, {1, 3}, {1, 2}}, {level(1, -r, -r, r, r, 0)});
    }
};

using SmallFeatureFilters = PocketFloors;

// Whether the small-hole filter keeps face 1.
bool keepsPlane(Mesh* mesh)
{
    // The filter edits the list in place, so the plane was kept exactly when the single id is
    // still there. The limit 3.2 is a diameter, which the bores of radius 1.5 stay below.
    std::vector<int32_t> ids{1};
    filterSmallBlindHoleBottomHorizontalPlanes(mesh, ids, 3.2);
    return ids == Ids{1};
}

TEST_F(PocketFloors, AnEnclosedFloorReportsItsWallsExtentAndDepth)
{
    Pocket p;
    p.wallTriangles = true;
    Mesh* mesh = pocket(p);
    // Only one of the five entries yields a feature: the second 1 is a repeat, 0 is not a face id,
    // 2 is a wall and 77 has no record.
    const auto features = collectEnclosedHorizontalPlaneFeaturesBy2DBounds(mesh, {1, 1, 0, 2, 77});
    ASSERT_EQ(features.size(), 1u);
    const EnclosedHorizontalPlaneFeature& f = features[0];
    EXPECT_EQ(f.meshUuid, mesh->uuid);
    EXPECT_EQ(f.seedFaceId, 1);
    EXPECT_EQ(f.faceIds, (Ids{1}));
    EXPECT_EQ(f.wallFaceIds, (Ids{2, 3, 4, 5}));
    // The walls are planes and belong to no hole, so the hole id keeps its value for none, -1.
    EXPECT_FALSE(f.isBlindHoleBottom);
    EXPECT_EQ(f.blindHoleId, -1);
    EXPECT_DOUBLE_EQ(f.minX, 0.0);
    EXPECT_DOUBLE_EQ(f.maxX, 10.0);
    EXPECT_DOUBLE_EQ(f.minY, 0.0);
    EXPECT_DOUBLE_EQ(f.maxY, 4.0);
    // The smaller of the two extents, 10 in x and 4 in y.
    EXPECT_DOUBLE_EQ(f.minSpan, 4.0);
    EXPECT_DOUBLE_EQ(f.floorZ, 0.0);
    EXPECT_DOUBLE_EQ(f.topZ, 5.0);
    EXPECT_DOUBLE_EQ(f.depth, 5.0);

    // The frame moved up 10: heights follow, the depth stays.
    const std::string raised =
        scene.addCoordinate(glm::vec3(0, 0, 10), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Up");
    scene.activateCoordinate(raised);
    // The same mesh is collected again after the frame changed, so heights kept from the first
    // call would show here. The floor goes from 0 to -10 and the wall tops from 5 to -5, which
    // leaves the depth at 5.
    const auto moved = collectEnclosedHorizontalPlaneFeaturesBy2DBounds(mesh, {1});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NEAR(moved[0].floorZ, -10.0, 1e-5);
    EXPECT_NEAR(moved[0].depth, 5.0, 1e-5);
}

TEST_F(PocketFloors, EveryNeighbourMustBeAWallRisingFromTheFloor)
{
    StepFaceRecord steepCone = faceRecord(2, StepSurfaceKind::Cone, {0, 0, 1}, 0, 5, 3);
    // The two cones lie on either side of the limit for counting as vertical: 2 degrees is too
    // much, half a degree passes.
    steepCone.semiAngle = 2.0 * Math::kPi / 180.0;
    StepFaceRecord narrowCone = steepCone;
    narrowCone.semiAngle = 0.5 * Math::kPi / 180.0;
    struct Case
    {
        const char* name;
        StepFaceRecord wall2;
        bool feature;
    };
    // Only face 2 varies and the three other walls are sound, so one bad neighbour is enough to
    // reject the floor. The wall's foot may miss the floor by 0.14 but not by 0.2, and its top
    // must rise more than 0.01 above it. In the last case the record has id 9, so the neighbour 2
    // named by the floor has no record.
    const Case cases[] = {
        {"plane wall", planeRecord(2, {1, 0, 0}, 0, 5), true},
        {"vertical cylinder", faceRecord(2, StepSurfaceKind::Cylinder, {0, 0, 1}, 0, 5, 3), true},
        {"narrow cone", narrowCone, true},
        {"cone of 2 degrees", steepCone, false},
        {"ledge (horizontal plane)", planeRecord(2, {0, 0, 1}, 0, 0), false},
        {"sphere", faceRecord(2, StepSurfaceKind::Sphere, {0, 0, 0}, 0, 5, 3), false},
        {"torus", faceRecord(2, StepSurfaceKind::Torus, {0, 0, 1}, 0, 5, 3), false},
        {"plane tilted 2 degrees from vertical", planeRecord(2, tilt(88), 0, 5), false},
        {"cylinder tilted 2 degrees", faceRecord(2, StepSurfaceKind::Cylinder, tilt(2), 0, 5, 3),
         false},
        {"bottom 0.14 off", planeRecord(2, {1, 0, 0}, 0.14, 5), true},
        {"bottom 0.2 off", planeRecord(2, {1, 0, 0}, 0.2, 5), false},
        {"top 0.01 above", planeRecord(2, {1, 0, 0}, 0, 0.01), false},
        {"no record", planeRecord(9, {1, 0, 0}, 0, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pocket p;
        p.wall2 = c.wall2;
        EXPECT_EQ(collectEnclosedHorizontalPlaneFeaturesBy2DBounds(pocket(p), {1}).size(),
                  c.feature ? 1u : 0u);
    }
}

TEST_F(PocketFloors, CandidatesAndPreconditions)
{
    Pocket down;
    down.floorNormal = {0, 0, -1};
    Mesh* ceiling = pocket(down);
    // This form takes only floors that face up. The general one, called with false, also accepts
    // the same plane facing down.
    EXPECT_TRUE(collectEnclosedHorizontalPlaneFeaturesBy2DBounds(ceiling, {1}).empty());
    EXPECT_EQ(collectEnclosedHorizontalPlaneFeatures(ceiling, {1}, false).size(), 1u);

    Pocket tilted;
    tilted.floorNormal = tilt(1);
    // One degree of tilt is already too much for a horizontal plane, even in the more lenient
    // form.
    EXPECT_TRUE(collectEnclosedHorizontalPlaneFeatures(pocket(tilted), {1}, false).empty());

    Mesh* mesh = pocket({});
    EXPECT_TRUE(collectEnclosedHorizontalPlaneFeaturesBy2DBounds(nullptr, {1}).empty());
    EXPECT_TRUE(collectEnclosedHorizontalPlaneFeaturesBy2DBounds(mesh, {}).empty());
    // Walls can enclose a floor but are not candidates themselves.
    EXPECT_TRUE(collectEnclosedHorizontalPlaneFeaturesBy2DBounds(mesh, {2, 3}).empty());
    // An isolated floor has no walls.
    Mesh* isolated = stepMesh({planeRecord(1, {0, 0, 1})}, {{}}, {level(1, 0, 0, 5, 5, 0)});
    // An empty neighbour list must not pass as "every neighbour is a wall".
    EXPECT_TRUE(collectEnclosedHorizontalPlaneFeaturesBy2DBounds(isolated, {1}).empty());
    // A floor without triangles has no extent.
    mesh->geometry->indices.data.clear();
    // The records and neighbours are untouched, so it is the missing extent alone that drops the
    // feature.
    EXPECT_TRUE(collectEnclosedHorizontalPlaneFeaturesBy2DBounds(mesh, {1}).empty());
    // A fresh pocket is needed because the previous one has just lost its triangles.
    Mesh* noLists = pocket({});
    noLists->stepFaceCache->stepFaceNeighbours.clear();
    EXPECT_TRUE(collectEnclosedHorizontalPlaneFeaturesBy2DBounds(noLists, {1}).empty());
}

TEST_F(PocketFloors, BlindHoleBottomsNameTheirHole)
{
    Mesh* bore = boreBottom(1.5);
    const auto features = collectEnclosedHorizontalPlaneFeaturesBy2DBounds(bore, {1});
    ASSERT_EQ(features.size(), 1u);
    EXPECT_TRUE(features[0].isBlindHoleBottom);
    // World record 1 belongs to face 2, one of the bore halves. The next check requires an id of
    // at least 1, since two unset ids would be equal as well.
    EXPECT_EQ(features[0].blindHoleId, bore->stepFaceCache->stepFaceWorldRecords[1].closedHoleId);
    EXPECT_GE(features[0].blindHoleId, 1);
    EXPECT_EQ(features[0].wallFaceIds, (Ids{2, 3}));

    // A wall outside every hole among the walls.
    Mesh* mixed =
        stepMesh({planeRecord(1, {0, 0, 1}), boreRecord(2, 0, 0, 1.5, 0, 8, Math::kPi),
                  boreRecord(3, 0, 0, 1.5, 0, 8, Math::kPi), planeRecord(4, {1, 0, 0}, 0, 8)},
                 {{2, 3, 4}, {1}, {1}, {1}}, {level(1, -1, -1, 1, 1, 0)});
    // The halves 2 and 3 still form a hole, but wall 4 is a plane outside it. The floor remains
    // enclosed, yet it is a blind hole bottom only when all its walls belong to one hole.
    const auto notBlind = collectEnclosedHorizontalPlaneFeaturesBy2DBounds(mixed, {1});
    ASSERT_EQ(notBlind.size(), 1u);
    EXPECT_FALSE(notBlind[0].isBlindHoleBottom);
    EXPECT_EQ(notBlind[0].blindHoleId, -1);
}

TEST_F(PocketFloors, ObjectsContributeEachVisibleModelOnce)
{
    auto* group = new Mesh("group", nullptr, MeshType::Model);
    scene.add("Models", group);
    Mesh* a = pocket({}, group);
    auto* hidden = new Mesh("hidden", group, MeshType::Model);
    // Visibility counts for each mesh by itself and is not inherited: the pocket below this
    // invisible parent still contributes, while the one that is invisible itself does not.
    hidden->visible = false;
    group->children.push_back(hidden);
    Mesh* underHidden = pocket({}, hidden);
    Mesh* invisible = pocket({}, group);
    invisible->visible = false;
    Mesh* top = pocket({});

    // `a` is reached by its own id and twice through the group, but gives one feature. The empty
    // and the unknown id are ignored.
    const auto features = collectEnclosedHorizontalPlaneFeaturesFromObjects(
        {top->uuid, group->uuid, a->uuid, "", group->uuid, "unknown"}, false);
    std::vector<std::string> uuids;
    for (const EnclosedHorizontalPlaneFeature& f : features)
        uuids.push_back(f.meshUuid);
    std::vector<std::string> expected{a->uuid, underHidden->uuid, top->uuid};
    // The features come back ordered by mesh uuid, not in the order of the ids passed in, so the
    // expected list has to be sorted as well.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(uuids, expected);
    EXPECT_TRUE(collectEnclosedHorizontalPlaneFeaturesFromObjects({}, false).empty());
}

TEST_F(SmallFeatureFilters, NarrowFloorsGoWithTheirRepeats)
{
    struct Case
    {
        const char* name;
        float h;
        glm::vec3 normal;
        double minSize, margin;
        bool removed;
    };
    // A floor goes when its smaller extent is below the minimum size less the margin: 3.2 - 0.001
    // = 3.199, so 3.1 goes and 3.1995 stays. A margin of -1 must not raise the limit to 4.2, so it
    // counts as 0, as nan does; then 3.1995 is below 3.2 and goes. A minimum size that is infinite
    // or nan removes nothing.
    const Case cases[] = {
        {"3.1 wide", 3.1f, {0, 0, 1}, 3.2, 0.001, true},
        {"3.1995 wide", 3.1995f, {0, 0, 1}, 3.2, 0.001, false},
        {"down-facing 3.1 wide", 3.1f, {0, 0, -1}, 3.2, 0.001, true},
        {"exactly 3.2, negative margin", 3.2f, {0, 0, 1}, 3.2, -1.0, false},
        {"nan margin counts as 0", 3.1995f, {0, 0, 1}, 3.2, NAN, true},
        {"min size 0.01", 3.1f, {0, 0, 1}, 0.01, 0.001, false},
        {"min size infinite", 3.1f, {0, 0, 1}, INFINITY, 0.001, false},
        {"min size nan", 3.1f, {0, 0, 1}, NAN, 0.001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pocket p;
        p.w = 50; // the larger extent does not matter
        p.h = c.h;
        p.floorNormal = c.normal;
        Mesh* mesh = pocket(p);
        // Both entries of face 1 have to go together while the others keep their order. Id 7 has
        // no record and is left alone.
        std::vector<int32_t> ids{3, 1, 7, 1, 2};
        filterSmallEnclosedHorizontalPlaneGroupsBy2DBounds(mesh, ids, c.minSize, c.margin);
        EXPECT_EQ(ids, c.removed ? (Ids{3, 7, 2}) : (Ids{3, 1, 7, 1, 2}));
    }
}

TEST_F(SmallFeatureFilters, PlanesAtTheFootOfNarrowHolesGo)
{
    struct Case
    {
        const char* name;
        double radius, bottom, limit;
        bool removed;
    };
    // The limit applies to the diameter: 2 * 1.5 = 3 is below 3.2, while 2 * 1.6 = 3.2 is not. The
    // foot of the wall may lie 0.14 above the plane but not 0.2, the same two values as for the
    // walls of an enclosed floor.
    const Case cases[] = {
        {"radius 1.5", 1.5, 0.0, 3.2, true},
        {"radius 1.6", 1.6, 0.0, 3.2, false},
        {"wall starting 0.14 above", 1.5, 0.14, 3.2, true},
        {"wall starting 0.2 above", 1.5, 0.2, 3.2, false},
        {"limit 0.01", 1.5, 0.0, 0.01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = boreBottom(c.radius, c.bottom);
        std::vector<int32_t> ids{2, 1, 3};
        filterSmallBlindHoleBottomHorizontalPlanes(mesh, ids, c.limit);
        // Only the plane is removed; the bore faces in the list stay, in their order.
        EXPECT_EQ(ids, c.removed ? (Ids{2, 3}) : (Ids{2, 1, 3}));
    }

    // Not only blind holes: a down-facing plane at the foot of a narrow wall.
    Mesh* through =
        stepMesh({planeRecord(1, {0, 0, -1}), boreRecord(2, 0, 0, 1.5, 0, 8, 2 * Math::kPi)},
                 {{2}, {1}}, {});
    // A single face covers the full circle here, and no face has triangles, so the filter decides
    // from the records.
    EXPECT_FALSE(keepsPlane(through));
    // A wall shorter than 0.01, no neighbour list, or no height: stays.
    Mesh* flat =
        stepMesh({planeRecord(1, {0, 0, 1}), boreRecord(2, 0, 0, 1.5, 0, 0.005, 2 * Math::kPi)},
                 {{2}, {1}}, {});
    EXPECT_TRUE(keepsPlane(flat));
    // The bore still names the plane as its neighbour, but the plane's own list is empty. The
    // filter looks only from the plane to its neighbours.
    Mesh* lonely = stepMesh(
        {planeRecord(1, {0, 0, 1}), boreRecord(2, 0, 0, 1.5, 0, 8, 2 * Math::kPi)}, {{}, {1}}, {});
    EXPECT_TRUE(keepsPlane(lonely));
    Mesh* nowhere = stepMesh(
        {planeRecord(1, {0, 0, 1}, NAN, NAN), boreRecord(2, 0, 0, 1.5, 0, 8, 2 * Math::kPi)},
        {{2}, {1}}, {});
    // The z range is already nan; the centroid must go too, so that no height can be taken from it
    // instead. Index 0 is the record of face 1.
    nowhere->stepFaceCache->stepFaceRecords[0].centroid = {0.0f, 0.0f, NAN};
    EXPECT_TRUE(keepsPlane(nowhere));
}

} // namespace
