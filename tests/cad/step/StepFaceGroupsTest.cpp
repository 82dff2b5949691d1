// Connected face groups of a STEP model mesh: id normalisation, orientation
// classes, the curved-surface and growth tests, the two groupings and the
// connected components of scene objects.

#include "cad/step/selection/StepFaceGroups.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepConnectedComponents.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceOrientation.h"
#include "geometry/MathConstants.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace StepFaceSelection;
using Groups = std::vector<std::vector<int32_t>>;

// Sets id, kind, axis and radius and leaves the other fields at the defaults of StepFaceRecord, so
// a case that turns on a half-angle, major radius, inside sense or height band has to set it on
// the result. The axis is stored as given, not normalised; the orientation table relies on that
// for its zero, NaN and over-long directions.
StepFaceRecord face(int32_t id, int32_t kind, glm::vec3 axis, double radius = 0.0)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = kind;
    r.axis = axis;
    r.radius = radius;
    return r;
}

StepFaceRecord plane(int32_t id, glm::vec3 normal)
{
    return face(id, StepSurfaceKind::Plane, normal);
}

// Works on its own copy and returns it, so it can wrap a temporary such as plane(2, {0, 1, 0})
// without changing a record shared between rows.
StepFaceRecord withZ(StepFaceRecord r, double low, double high)
{
    r.zMin = low;
    r.zMax = high;
    return r;
}

// Degrees from +Z toward +X.
glm::vec3 tilted(double degrees)
{
    // Sine goes to x and cosine to z, so 0 gives +Z and 90 gives about +X. Read as a plane normal,
    // tilted(89.5) is a plane 0.5 degrees from vertical; read as a cylinder axis, tilted(2.0) is a
    // bore leaning by 2 degrees.
    const double a = degrees * Math::kPi / 180.0;
    return {static_cast<float>(std::sin(a)), 0.0f, static_cast<float>(std::cos(a))};
}

// Gives each test its own scene behind the globally installed view. The two mesh helpers differ in
// ownership: stepMesh keeps its meshes in the fixture for calls that take a mesh pointer, while
// sceneStepMesh hangs them in the scene for calls that look objects up by uuid.
class StepFaceGroups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The choose state lives outside the fixture, so it is reset before and after each test;
        // otherwise one test's state could reach the next.
        resetStepFaceChooseStateForTest();
        // The component analysis receives nothing but uuids, so it depends on this view and its
        // main scene to find the objects. Without an installed view it reports no analysis at all,
        // as the last test checks.
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    void TearDown() override
    {
        // The view is a member of the fixture, so the global pointer has to be cleared here,
        // before the members are destroyed, or it would dangle.
        SceneView::install(nullptr);
        resetStepFaceChooseStateForTest();
    }

    // A STEP model mesh (not in the scene) with current records and
    // neighbour lists.
    Mesh* stepMesh(std::vector<StepFaceRecord> records,
                   std::vector<std::vector<int32_t>> neighbours)
    {
        owned.push_back(std::make_unique<Mesh>("part.step", nullptr, MeshType::StepModel));
        Mesh* mesh = owned.back().get();
        // Entry i of the neighbour lists belongs to face id i + 1, because ids start at 1: {{2},
        // {1}, {}} means that 1 and 2 touch and that 3 stands alone.
        mesh->stepFaceCache->stepFaceWorldRecords = std::move(records);
        mesh->stepFaceCache->stepFaceNeighbours = std::move(neighbours);
        return mesh;
    }

    // A STEP model mesh with face ids in its geometry, added to the scene
    // (which owns it) under `parent` or at the top.
    Mesh* sceneStepMesh(std::vector<std::vector<int32_t>> neighbours, Mesh* parent = nullptr)
    {
        auto* mesh = new Mesh("part.step", parent, MeshType::StepModel);
        mesh->geometry = new Geometry();
        mesh->geometry->face_id.enabled = true;
        // The count has to be read before the next line moves the lists away. It makes the count
        // agree with the number of lists, a match that the failure test breaks on purpose.
        mesh->stepFaceCount = static_cast<int32_t>(neighbours.size());
        mesh->stepFaceCache->stepFaceNeighbours = std::move(neighbours);
        // A child is linked through its parent alone, so the scene can reach it only if the parent
        // itself has been added, as is done with `holder` below.
        if (parent)
            parent->children.push_back(mesh);
        else
            scene.add("Models", mesh);
        return mesh;
    }

    Scene scene;
    SceneView view;
    // Holds the meshes of stepMesh. A mesh from sceneStepMesh must not go in here as well, since
    // it would then have two owners.
    std::vector<std::unique_ptr<Mesh>> owned;
};

TEST_F(StepFaceGroups, NormalisedIdsArePositiveSortedAndUnique)
{
    // 0 and -2 are dropped because valid ids start at 1, the second 3 is a duplicate, and the 1
    // given last comes out first.
    EXPECT_EQ(normalizeStepFaceIds({3, 0, -2, 3, 1}), (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(normalizeStepFaceIds({0, -1}).empty());
}

TEST_F(StepFaceGroups, OrientationClassesFollowTheAngleTolerance)
{
    StepFaceRecord vertCone = face(1, StepSurfaceKind::Cone, {0, 0, 1}, 3);
    // The half-angle is in radians. At 45 degrees this cone tells the two classifiers apart: its
    // axis is vertical, but its surface is far from it.
    vertCone.semiAngle = 45.0 * Math::kPi / 180.0;
    struct Case
    {
        const char* name;
        StepFaceRecord record;
        double theta;
        FaceOrientationClass expected;
    };
    // A plane is judged by its normal: along Z, either way up, is horizontal, and across Z is a
    // wall. A cylinder or cone is judged by its axis, where along Z means a wall. Length does not
    // matter within reason, so {0, 0, -2} still counts, but a zero, NaN or 2e6 long direction
    // falls to other.
    const Case cases[] = {
        {"up plane", plane(1, {0, 0, 1}), 1.0, horizontalPlane},
        {"down plane", plane(1, {0, 0, -2}), 1.0, horizontalPlane},
        {"side plane", plane(1, {1, 0, 0}), 1.0, verticalWall},
        {"plane 0.5 from vertical", plane(1, tilted(89.5)), 1.0, verticalWall},
        {"plane 2 from vertical", plane(1, tilted(88.0)), 1.0, otherOrientation},
        {"45 chamfer", plane(1, tilted(45.0)), 1.0, otherOrientation},
        {"vertical bore", face(1, StepSurfaceKind::Cylinder, {0, 0, 1}, 3), 1.0, verticalWall},
        {"bore tilted 2", face(1, StepSurfaceKind::Cylinder, tilted(2.0), 3), 1.0,
         otherOrientation},
        {"vertical cone alone", vertCone, 1.0, verticalWall},
        {"sphere", face(1, StepSurfaceKind::Sphere, {0, 0, 0}, 3), 1.0, otherOrientation},
        {"torus", face(1, StepSurfaceKind::Torus, {0, 0, 1}, 3), 1.0, otherOrientation},
        {"unclassified", face(1, StepSurfaceKind::None, {0, 0, 1}), 1.0, otherOrientation},
        {"no direction", plane(1, {0, 0, 0}), 1.0, otherOrientation},
        {"huge direction", plane(1, {0, 0, 2e6f}), 1.0, otherOrientation},
        {"nan direction", plane(1, {NAN, 0, 1}), 1.0, otherOrientation},
        // With theta 0 only exact directions are walls.
        {"theta 0 exact bore", face(1, StepSurfaceKind::Cylinder, {0, 0, 1}, 3), 0.0, verticalWall},
        {"theta 0 bore off by 0.1", face(1, StepSurfaceKind::Cylinder, tilted(0.1), 3), 0.0,
         otherOrientation},
        {"theta 0 side plane", plane(1, {1, 0, 0}), 0.0, verticalWall},
        {"theta 0 plane off by 0.01", plane(1, tilted(89.99)), 0.0, otherOrientation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyStepFaceOrientation(c.record, c.theta), c.expected);
    }
    // The growth test calls the steep vertical cone other.
    EXPECT_EQ(growthOrientationClass(vertCone, 1.0), otherOrientation);
    // A half-angle of 0.5 degrees lies within the tolerance of 1, so the growth test accepts this
    // cone as a wall. It therefore looks at the slope of the cone, which
    // classifyStepFaceOrientation passes over for the 45 degree one.
    StepFaceRecord narrowCone = vertCone;
    narrowCone.semiAngle = 0.5 * Math::kPi / 180.0;
    EXPECT_EQ(growthOrientationClass(narrowCone, 1.0), verticalWall);
}

TEST_F(StepFaceGroups, SameSurfaceNeedsKindSideRadiiAndAxis)
{
    // Both records of a pair carry id 1, so the answers have to come from the surface fields and
    // not from the ids.
    const auto cylinder = [](double radius, glm::vec3 axis = {0, 0, 1}) {
        return face(1, StepSurfaceKind::Cylinder, axis, radius);
    };
    // Shares axis and radius with cylinder(10), which leaves the kind to decide the "cylinder and
    // cone" row. In the same way `inner` differs just by its inside sense and torusB by its major
    // radius.
    StepFaceRecord cone = face(1, StepSurfaceKind::Cone, {0, 0, 1}, 10);
    StepFaceRecord inner = cylinder(10);
    inner.isInternal = true;
    StepFaceRecord torusA = face(1, StepSurfaceKind::Torus, {0, 0, 1}, 2);
    torusA.majorRadius = 10;
    StepFaceRecord torusB = torusA;
    torusB.majorRadius = 12;
    StepFaceRecord coneSteeper = cone;
    coneSteeper.semiAngle = 0.1;
    struct Case
    {
        const char* name;
        StepFaceRecord a, b;
        bool same;
    };
    // Radii may differ a little: 10 against 10.5 and 5 against 5.2 pass, 10 against 12 does not.
    // The axis counts as a line, so opposite directions match. A radius of 0.01 fails even against
    // itself, and so do two equal planes, because the test is meant for curved surfaces.
    const Case cases[] = {
        {"radii 10 and 10.5", cylinder(10), cylinder(10.5), true},
        {"radii 10 and 12", cylinder(10), cylinder(12), false},
        {"axes 90 apart", cylinder(10), cylinder(10, {1, 0, 0}), false},
        {"axes opposite", cylinder(10), cylinder(10, {0, 0, -1}), true},
        {"cylinder and cone", cylinder(10), cone, false},
        {"concave and convex", cylinder(10), inner, false},
        {"radius 0.01", cylinder(0.01), cylinder(0.01), false},
        {"spheres any axis", face(1, StepSurfaceKind::Sphere, {0, 0, 0}, 5),
         face(1, StepSurfaceKind::Sphere, {0, 0, 0}, 5.2), true},
        {"cone angles 0.1 apart", cone, coneSteeper, false},
        {"tori major 10 and 12", torusA, torusB, false},
        {"tori alike", torusA, torusA, true},
        {"planes", plane(1, {0, 0, 1}), plane(1, {0, 0, 1}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSameStepSurface(&c.a, &c.b), c.same);
    }
    // A null record gives false; the other argument is valid, so the answer is due to the null
    // alone.
    EXPECT_FALSE(isSameStepSurface(nullptr, &cases[0].a));
}

TEST_F(StepFaceGroups, SeedHeightBandRejectsWithReasonTwo)
{
    StepFaceSimilarityConfig config;
    config.chainWithinSeedHeight = true;
    // A wall facing +X. The candidates face +Y, so they pass the face test as walls and the height
    // band alone decides.
    const StepFaceRecord seed = withZ(plane(1, {1, 0, 0}), 0, 10);
    struct Case
    {
        const char* name;
        double low, high;
        bool joins;
    };
    // The rows fit a limit of 0.5 on the bottom, the top and the height. In the last row both ends
    // are off by just 0.3, yet the height is 10.6 against 10, so 0.6 too much: comparing the ends
    // alone would let it in.
    const Case cases[] = {
        {"same band", 0.4, 10.4, true},
        {"bottom off by 0.6", 0.6, 10.0, false},
        {"top off by 0.6", 0.0, 10.6, false},
        {"taller by 0.6, ends within 0.5", -0.3, 10.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StepFaceRecord candidate = withZ(plane(2, {0, 1, 0}), c.low, c.high);
        // Starting from -7 shows that the call writes the reason itself, on success as well as on
        // refusal.
        int32_t reason = -7;
        EXPECT_EQ(canJoinStepFaceGroup(&seed, &seed, &candidate, config, &reason), c.joins);
        EXPECT_EQ(reason, c.joins ? StepFaceJoinReason::Joins : StepFaceJoinReason::SeedHeight);
        // With the band switched off the same candidate has to join, which pins the refusal on the
        // band.
        config.chainWithinSeedHeight = false;
        EXPECT_TRUE(canJoinStepFaceGroup(&seed, &seed, &candidate, config, &reason));
        // The config is shared by the rows and by the checks after the loop, so the flag has to be
        // put back.
        config.chainWithinSeedHeight = true;
    }
    int32_t reason = -7;
    // A floor against a wall seed fails the face test, and that is the reason reported even though
    // the height band is switched on.
    const StepFaceRecord floor = plane(3, {0, 0, 1});
    EXPECT_FALSE(canJoinStepFaceGroup(&seed, &seed, &floor, config, &reason));
    EXPECT_EQ(reason, StepFaceJoinReason::FaceTest);
    // A null second record ends in a refusal with the same reason, not in a crash.
    EXPECT_FALSE(canJoinStepFaceGroup(&seed, nullptr, &floor, config, &reason));
    EXPECT_EQ(reason, StepFaceJoinReason::FaceTest);
}

TEST_F(StepFaceGroups, ConnectedGroupsShareOneOrientationClass)
{
    // Its 45 degree slope makes the growth test call it other in spite of the vertical axis, so it
    // must not join a wall.
    StepFaceRecord steepCone = face(2, StepSurfaceKind::Cone, {0, 0, 1}, 3);
    steepCone.semiAngle = Math::kPi / 4;
    struct Case
    {
        const char* name;
        std::vector<StepFaceRecord> records;
        std::vector<std::vector<int32_t>> neighbours;
        std::vector<int32_t> ids;
        Groups expected;
    };
    // Groups and the ids in them come out in ascending order, whatever the order of the request.
    // In "joins through a later face", face 1 refuses its neighbour 4, a floor, then takes wall 2,
    // which brings in 3. With no records at all the neighbour lists alone decide, but once there
    // are some, a face without one stays by itself. In the last row face 2 has no list and is
    // still reached from face 1.
    const Case cases[] = {
        {"up and down planes",
         {plane(1, {0, 0, 1}), plane(2, {0, 0, -1})},
         {{2}, {1}},
         {1, 2},
         {{1, 2}}},
        {"floor and wall",
         {plane(1, {0, 0, 1}), plane(2, {1, 0, 0})},
         {{2}, {1}},
         {2, 1},
         {{1}, {2}}},
        {"cylinder and plane walls",
         {face(1, StepSurfaceKind::Cylinder, {0, 0, 1}, 3), plane(2, {1, 0, 0})},
         {{2}, {1}},
         {1, 2},
         {{1, 2}}},
        {"tilted cylinder and wall",
         {face(1, StepSurfaceKind::Cylinder, tilted(5), 3), plane(2, {1, 0, 0})},
         {{2}, {1}},
         {1, 2},
         {{1}, {2}}},
        {"tilted cylinder and sphere",
         {face(1, StepSurfaceKind::Cylinder, tilted(5), 3),
          face(2, StepSurfaceKind::Sphere, {0, 0, 0}, 3)},
         {{2}, {1}},
         {1, 2},
         {{1, 2}}},
        {"steep vertical cone and wall",
         {plane(1, {1, 0, 0}), steepCone},
         {{2}, {1}},
         {1, 2},
         {{1}, {2}}},
        {"isolated face",
         {plane(1, {1, 0, 0}), plane(2, {0, 1, 0}), plane(3, {1, 0, 0})},
         {{2}, {1}, {}},
         {1, 2, 3},
         {{1, 2}, {3}}},
        // 1 and 3 meet only through 2, which is not given.
        {"bridged by an unselected face",
         {plane(1, {1, 0, 0}), plane(2, {0, 1, 0}), plane(3, {1, 0, 0})},
         {{2}, {1, 3}, {2}},
         {1, 3},
         {{1}, {3}}},
        // 3 fails from 1 (floor to wall) but joins through wall 2.
        {"joins through a later face",
         {plane(1, {1, 0, 0}), plane(2, {0, 1, 0}), plane(3, {-1, 0, 0}), plane(4, {0, 0, 1})},
         {{4, 2}, {1, 3}, {2}, {1}},
         {1, 2, 3, 4},
         {{1, 2, 3}, {4}}},
        {"no neighbour lists",
         {plane(1, {1, 0, 0}), plane(2, {1, 0, 0})},
         {},
         {2, 1, 2},
         {{1}, {2}}},
        {"no records", {}, {{2}, {1}}, {1, 2}, {{1, 2}}},
        {"face without record", {plane(1, {1, 0, 0})}, {{2}, {1}}, {1, 2}, {{1}, {2}}},
        {"neighbour lists shorter than the ids",
         {plane(1, {1, 0, 0}), plane(2, {1, 0, 0})},
         {{2}},
         {1, 2},
         {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = stepMesh(c.records, c.neighbours);
        EXPECT_EQ(collectConnectedStepFaceGroups(mesh, c.ids), c.expected);
    }
}

TEST_F(StepFaceGroups, GroupingsAnswerNothingForOtherMeshesAndNoIds)
{
    Mesh* mesh = stepMesh({plane(1, {0, 0, 1}), plane(2, {1, 0, 0})}, {{2}, {1}});
    // The adjacent grouping ignores orientation: floor 1 and wall 2 form one group here, while the
    // connected grouping splits such a pair in its "floor and wall" row.
    EXPECT_EQ(collectAdjacentStepFaceGroups(mesh, {2, 1}), (Groups{{1, 2}}));
    EXPECT_TRUE(collectConnectedStepFaceGroups(mesh, {0, -3}).empty());
    EXPECT_TRUE(collectAdjacentStepFaceGroups(mesh, {}).empty());
    EXPECT_TRUE(collectConnectedStepFaceGroups(nullptr, {1}).empty());
    // Changing the kind in place keeps records and lists as they were, so the empty answers below
    // come from the kind alone.
    mesh->kind = MeshType::Model;
    EXPECT_TRUE(collectConnectedStepFaceGroups(mesh, {1, 2}).empty());
    EXPECT_TRUE(collectAdjacentStepFaceGroups(mesh, {1, 2}).empty());
}

TEST_F(StepFaceGroups, StepMeshesAreCollectedWithoutDescendingIntoThem)
{
    Mesh root("group", nullptr, MeshType::Model);
    // `{{}}` is one face without neighbours.
    Mesh* model = sceneStepMesh({{}}, &root);
    Mesh* inner = sceneStepMesh({{}}, model); // under a taken mesh: not visited
    // Right kind, but its face ids are not enabled, so it is not taken. The walk then goes on into
    // its children, which is how `deeper` is found.
    auto* noIds = new Mesh("plain.step", &root, MeshType::StepModel);
    noIds->geometry = new Geometry();
    root.children.push_back(noIds);
    Mesh* deeper = sceneStepMesh({{}}, noIds);
    // The walk has to step over a null child.
    root.children.push_back(nullptr);
    // Starting with an entry already in the list shows that the walk appends and does not clear.
    std::vector<Mesh*> out{&root};
    collectStepMeshesRecursive(&root, out);
    EXPECT_EQ(out, (std::vector<Mesh*>{&root, model, deeper}));
    (void)inner;
    collectStepMeshesRecursive(nullptr, out);
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(StepFaceGroups, ComponentsCountSolidsPerObject)
{
    // Two solids (faces 1-2 and 3) in one model.
    Mesh* twoSolids = sceneStepMesh({{2}, {1}, {}});
    Mesh* oneSolid = sceneStepMesh({{2}, {1}});
    auto* holder = new Mesh("assembly", nullptr, MeshType::Model);
    scene.add("Models", holder);
    Mesh* partA = sceneStepMesh({{}}, holder);
    Mesh* partB = sceneStepMesh({{}}, holder);

    // The uuid is given twice, but the object must be analysed once: one object and two
    // components, not four.
    StepConnectedComponentsAnalysis one =
        analyzeStepConnectedComponentsFromObjects({twoSolids->uuid, twoSolids->uuid});
    EXPECT_TRUE(one.analyzed);
    EXPECT_TRUE(one.hasMultipleComponents);
    EXPECT_EQ(one.componentCount, 2);
    // These have to be ASSERTs, because the lines below index into both lists.
    ASSERT_EQ(one.objects.size(), 1u);
    ASSERT_EQ(one.objects[0].components.size(), 2u);
    EXPECT_EQ(one.objects[0].objectId, twoSolids->uuid);
    EXPECT_EQ(one.objects[0].components[0].meshUuid, twoSolids->uuid);
    EXPECT_EQ(one.objects[0].components[0].seedFaceId, 1);
    EXPECT_EQ(one.objects[0].components[0].faceIds, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(one.objects[0].components[1].faceIds, (std::vector<int32_t>{3}));

    StepConnectedComponentsAnalysis two =
        analyzeStepConnectedComponentsFromObjects({oneSolid->uuid, partA->uuid});
    EXPECT_TRUE(two.analyzed);
    // Two components, but in two different objects. The flag is about a single object with more
    // than one component, not about the total count.
    EXPECT_FALSE(two.hasMultipleComponents);
    EXPECT_EQ(two.componentCount, 2);
    EXPECT_EQ(two.objects.size(), 2u);

    // An object holding two models has two components, mesh by mesh.
    StepConnectedComponentsAnalysis assembly =
        analyzeStepConnectedComponentsFromObjects({holder->uuid});
    EXPECT_TRUE(assembly.hasMultipleComponents);
    ASSERT_EQ(assembly.objects.at(0).components.size(), 2u);
    EXPECT_EQ(assembly.objects[0].components[1].meshUuid, partB->uuid);

    // An edge-line object is passed over.
    auto* edges = new Mesh("Edges", nullptr, MeshType::StepEdges);
    scene.add("Models", edges);
    StepConnectedComponentsAnalysis withEdges =
        analyzeStepConnectedComponentsFromObjects({edges->uuid, oneSolid->uuid});
    EXPECT_TRUE(withEdges.analyzed);
    EXPECT_EQ(withEdges.componentCount, 1);
    // Passing over the edge lines leaves nothing to analyse, so on its own such an object gives no
    // analysis, although beside a model it does no harm.
    EXPECT_FALSE(analyzeStepConnectedComponentsFromObjects({edges->uuid}).analyzed);
}

TEST_F(StepFaceGroups, AnyFailureGivesTheDefaultRecord)
{
    Mesh* good = sceneStepMesh({{}});
    Mesh* shortLists = sceneStepMesh({{2}, {1}});
    // Three faces are claimed but there are just two neighbour lists.
    shortLists->stepFaceCount = 3;
    Mesh* noLists = sceneStepMesh({});
    auto* plain = new Mesh("plain", nullptr, MeshType::Model);
    scene.add("Models", plain);
    // `good` comes first in the rows that hold ids, so its result must be thrown away when a later
    // id fails; a partial answer is not allowed. Unlike an edge-line object, a plain model without
    // STEP meshes counts as a failure.
    const std::vector<std::vector<std::string>> failing = {
        {good->uuid, ""},
        {good->uuid, "no-such-object"},
        {good->uuid, plain->uuid},
        {good->uuid, shortLists->uuid},
        {good->uuid, noLists->uuid},
        {},
    };
    for (const auto& ids : failing) {
        const StepConnectedComponentsAnalysis a = analyzeStepConnectedComponentsFromObjects(ids);
        EXPECT_FALSE(a.analyzed);
        EXPECT_FALSE(a.hasMultipleComponents);
        EXPECT_EQ(a.componentCount, 0);
        EXPECT_TRUE(a.objects.empty());
    }
    // `good` is now asked for alone, so the missing view is what makes the analysis fail.
    SceneView::install(nullptr);
    EXPECT_FALSE(analyzeStepConnectedComponentsFromObjects({good->uuid}).analyzed);
}

} // namespace
