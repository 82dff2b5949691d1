// Growing a picked STEP face into its chain or its feature, with the
// pocket-finishing rule and the top-shading filter.

#include "geometry/MathConstants.h"
#include "tests/cad/step/StepMeshFixture.h"

#include "cad/step/selection/ChainFeatureGrowth.h"
#include "cad/step/selection/ClosedHoleDiameters.h"
#include "cad/step/selection/LogicalClosedHoles.h"
#include "cad/step/selection/Pocket3DUnits.h"
#include "cad/step/selection/TopShadingFilter.h"

#include "scene/AxisNodeMesh.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StepFaceSelection;
using namespace stepmeshfixture;
using Ids = std::vector<int32_t>;

// The low and high z go into the record because the chain's seed-height rule compares them. The
// radii are the same for all tori, so in the ring test only the z ranges tell one torus from
// another.
StepFaceRecord torus(int32_t id, double low, double high)
{
    StepFaceRecord r = faceRecord(id, StepSurfaceKind::Torus, {0, 0, 1}, low, high, 2);
    r.majorRadius = 10;
    return r;
}

// The wall height is set beside the z range, and the centroid sits at half height: hole(1, 5, 20)
// spans z 0 to 20 with its centroid at 10. The concave flag alone turns a bore into a boss.
StepFaceRecord hole(int32_t id, double radius, double height, bool concave = true)
{
    StepFaceRecord r = faceRecord(id, StepSurfaceKind::Cylinder, {0, 0, 1}, 0, height, radius);
    r.isInternal = concave;
    r.wallHeight = height;
    r.centroid = {0.0f, 0.0f, float(height / 2)};
    return r;
}

// Works on its own copy, so the caller's record keeps its centroid. Nothing but the centroid
// height moves; the z range stays as planeRecord made it.
StepFaceRecord at(StepFaceRecord r, float centroidZ)
{
    r.centroid.z = centroidZ;
    return r;
}

// Each test gets a fresh scene from the base class, while the selection rules live in one shared
// configuration. Tests that grow a selection therefore set the flags they rely on before calling
// the code under test.
class ChainFeatureGrowth : public StepMeshScene
{
protected:
    void SetUp() override
    {
        StepMeshScene::SetUp();
        // Set after the base class has run, so shading is off unless a test turns it on.
        config().useTopShading = false;
    }

    // Hands out a reference, so a flag written here is the one the growth code reads.
    static StepFaceSimilarityConfig& config() { return g_step_face_similarity_config(); }

    // Changes the mesh in place and returns it, so that calls can be nested. An empty list stands
    // for the picked face alone; a picked face with an empty selection cannot be made this way.
    static Mesh* picked(Mesh* mesh, int32_t face, Ids selected = {})
    {
        mesh->pickedFace = face;
        mesh->selectedFaces = selected.empty() ? Ids{face} : selected;
        return mesh;
    }

    // Walls A (x = 0), B (y = 0), C (x = 10) in a row from z 0 to 5, and an
    // overhang D above B that touches none of them.
    Mesh* wallsUnderAnOverhang()
    {
        // The overhang lies at z 8 over x 1 to 9 and y -3 to -0.05, in front of B on the side its
        // normal (0, -1, 0) points to. Swapping the second and fourth corners reverses the
        // winding, so the quad faces down as the axis of record 4 does.
        Quad overhang = level(4, 1, -3, 9, -0.05f, 8);
        std::swap(overhang.second[1], overhang.second[3]);
        // Neighbour lists stand in the order of the records and hold face ids: list 0 belongs to
        // face 1. Face 4 has an empty list and is in no other, so the chain cannot reach it.
        return stepMesh({planeRecord(1, {-1, 0, 0}), planeRecord(2, {0, -1, 0}),
                         planeRecord(3, {1, 0, 0}), planeRecord(4, {0, 0, -1})},
                        {{2}, {1, 3}, {2}, {}},
                        {{1, {{{0, 0, 0}, {0, 0, 5}, {0, 10, 5}, {0, 10, 0}}}},
                         {2, {{{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}}}},
                         {3, {{{10, 0, 0}, {10, 10, 0}, {10, 10, 5}, {10, 0, 5}}}},
                         overhang});
    }

    // A plate: face 1 its top, face 2 its bottom.
    Mesh* plate()
    {
        Quad bottom = level(2, 0, 0, 10, 10, 0);
        // Reverses the winding to match the downward axis of record 2; level alone would give both
        // quads the same turn.
        std::swap(bottom.second[1], bottom.second[3]);
        return stepMesh({at(planeRecord(1, {0, 0, 1}), 1), at(planeRecord(2, {0, 0, -1}), 0)},
                        {{2}, {1}}, {level(1, 0, 0, 10, 10, 1), bottom});
    }
};

TEST_F(ChainFeatureGrowth, ChainFollowsWallsAndSkipsPocketFinishingWalls)
{
    // Feature selection is left on to show that the chain obeys its own flag only.
    config().chainSelection = false;
    config().featureSelection = true;
    Mesh* off = picked(wallsUnderAnOverhang(), 1);
    stepFaceChainSelection(off);
    EXPECT_EQ(off->selectedFaces, (Ids{1}));

    config().chainSelection = true;
    // Face 3 is no neighbour of face 1, so the expected result needs growth to go on from joined
    // faces: 1 brings in 2, and 2 brings in 3. A new mesh is built because the call changes the
    // selection in place.
    Mesh* walls = picked(wallsUnderAnOverhang(), 1);
    stepFaceChainSelection(walls);
    EXPECT_EQ(walls->selectedFaces, (Ids{1, 2, 3}));

    // While choosing for pocket finishing, walls neither grow nor join.
    beginSimilarityChoose(true);
    setPocketFinishingChooseContext(true);
    // Floor 1 touches wall 2 and floor 3 alike; only the floor joins. Without quads this works
    // because top shading is off.
    Mesh* floors = picked(
        stepMesh({planeRecord(1, {0, 0, 1}), planeRecord(2, {1, 0, 0}), planeRecord(3, {0, 0, 1})},
                 {{2, 3}, {1}, {1}}, {}),
        1);
    stepFaceChainSelection(floors);
    EXPECT_EQ(floors->selectedFaces, (Ids{1, 3}));
    // The same mesh and pick that gave 1, 2, 3 above now keep face 1 alone, so the difference
    // comes from the choose context.
    Mesh* wall = picked(wallsUnderAnOverhang(), 1);
    stepFaceChainSelection(wall);
    EXPECT_EQ(wall->selectedFaces, (Ids{1}));
}

TEST_F(ChainFeatureGrowth, ANeighbourRejectedFromOneFaceJoinsThroughAnother)
{
    // Seed torus 1 (z 0 to 1); sphere 2 and torus 4 join it; torus 3 (z -0.2
    // to 2) is outside the seed's band, yet on its ring through torus 4.
    config().chainSelection = true;
    config().chainWithinSeedHeight = true;
    const std::vector<StepFaceRecord> records = {
        torus(1, 0, 1), faceRecord(2, StepSurfaceKind::Sphere, {0, 0, 0}, 0, 1, 3),
        torus(3, -0.2, 2), torus(4, 0, 1)};
    // The neighbours form the ring 1-2-3-4-1. Face 1 brings in 2 and 4; sphere 2 refuses torus 3,
    // then torus 4 accepts it. A face must therefore not be marked as done when it is refused, or
    // the result would stop at 1, 2, 4.
    Mesh* ring = picked(stepMesh(records, {{2, 4}, {1, 3}, {2, 4}, {1, 3}}, {}), 1);
    stepFaceChainSelection(ring);
    EXPECT_EQ(ring->selectedFaces, (Ids{1, 2, 3, 4}));
    // Without torus 4 the sphere alone cannot bring it in.
    Mesh* cut = picked(stepMesh(records, {{2}, {1, 3}, {2}, {}}, {}), 1);
    stepFaceChainSelection(cut);
    EXPECT_EQ(cut->selectedFaces, (Ids{1, 2}));
}

TEST_F(ChainFeatureGrowth, ShadedFacesStopTheChainAndLeaveTheSelection)
{
    config().chainSelection = true;
    config().useTopShading = true;
    // Wall B is under the overhang: the chain stops there, and B, selected
    // before, leaves; C behind it is not reached.
    Mesh* walls = picked(wallsUnderAnOverhang(), 1, {1, 2});
    // Chain selection is on, so without shading this mesh would grow to 1, 2, 3. C is linked only
    // through B, hence B's shading cuts off both, although C itself is not under the overhang.
    stepFaceChainSelection(walls);
    EXPECT_EQ(walls->selectedFaces, (Ids{1}));

    // A picked face hidden from above: alone, or out of the selection.
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        config().allowTopShadedFaceSelection = allow;
        Mesh* mesh = picked(plate(), 2, {1, 2});
        stepFaceChainSelection(mesh);
        // When hidden faces may be selected, the pick and the earlier selection stay as they were.
        // Otherwise face 2 is taken out, face 1 remains, and the picked face is reset to -1 so it
        // does not name a face that has left the selection.
        EXPECT_EQ(mesh->selectedFaces, allow ? (Ids{1, 2}) : (Ids{1}));
        EXPECT_EQ(mesh->pickedFace, allow ? 2 : -1);
    }
}

TEST_F(ChainFeatureGrowth, FeatureOfAHoleCollectsHolesOfAboutItsSize)
{
    config().featureSelection = true;
    // All neighbour lists are empty, so holes join by likeness and not by contact. Face 7 differs
    // from the pick by 10 in radius and 10 in height and still joins; face 3 is 11 off in radius
    // and face 4 is 11 off in height, and both stay out.
    Mesh* mesh =
        picked(stepMesh({hole(1, 5, 20), hole(2, 12, 25), hole(3, 16, 20), hole(4, 5, 31),
                         hole(5, 5, 20, false), at(planeRecord(6, {0, 0, 1}), 20), hole(7, 15, 30)},
                        std::vector<std::vector<int32_t>>(7), {}),
               1);
    stepFaceFeatureSelection(mesh);
    // Sizes are compared with the picked hole, not with those already joined: face 3 is only 4 in
    // radius and 5 in height from face 2, yet it is left out. Boss 5 has the pick's exact size but
    // is not concave.
    EXPECT_EQ(mesh->selectedFaces, (Ids{1, 2, 7}));

    config().featureSelection = false;
    // The second hole is identical to the first, so only the flag can keep it out.
    Mesh* off = picked(stepMesh({hole(1, 5, 20), hole(2, 5, 20)}, {{}, {}}, {}), 1);
    stepFaceFeatureSelection(off);
    EXPECT_EQ(off->selectedFaces, (Ids{1}));
}

TEST_F(ChainFeatureGrowth, FeatureOfFloorsWallsAndTheUnderside)
{
    config().featureSelection = true;
    // Floors within the height tolerance of the picked one; a vertical
    // plane stands alone.
    const std::vector<StepFaceRecord> records = {
        at(planeRecord(1, {0, 0, 1}), 5),   at(planeRecord(2, {0, 0, 1}), 160),
        at(planeRecord(3, {0, 0, 1}), 170), at(planeRecord(4, {1, 0, 0}), 5),
        at(planeRecord(5, {0, 1, 0}), 5),   at(planeRecord(6, {0, 0, -1}), -50)};
    // Heights are measured from the pick at 5: face 2 is 155 away and joins, face 3 is 165 away
    // and does not, though it is just 10 above face 2. Only the centroids differ among these
    // floors, so the centroid is what is compared.
    Mesh* floors = picked(stepMesh(records, std::vector<std::vector<int32_t>>(6), {}), 1);
    stepFaceFeatureSelection(floors);
    EXPECT_EQ(floors->selectedFaces, (Ids{1, 2}));
    // Plane 5 is vertical too and at the same height, but it does not join.
    Mesh* wall = picked(stepMesh(records, std::vector<std::vector<int32_t>>(6), {}), 4);
    stepFaceFeatureSelection(wall);
    EXPECT_EQ(wall->selectedFaces, (Ids{4}));

    // The underside: alone without the filter, out with it.
    Mesh* open = picked(plate(), 2, {1, 2});
    // The underside gathers nothing, yet face 1 stays because it was selected beforehand: the call
    // does not clear the earlier selection.
    stepFaceFeatureSelection(open);
    EXPECT_EQ(open->selectedFaces, (Ids{1, 2}));
    config().useTopShading = true;
    Mesh* hidden = picked(plate(), 2, {1, 2});
    stepFaceFeatureSelection(hidden);
    EXPECT_EQ(hidden->selectedFaces, (Ids{1}));
    EXPECT_EQ(hidden->pickedFace, -1);
}

TEST_F(ChainFeatureGrowth, FeatureClassesAndTheBottomTest)
{
    StepFaceRecord fillet = faceRecord(1, StepSurfaceKind::Cylinder, {0, 1, 0}, 0, 0, 2);
    fillet.blendRole = StepFaceBlendRole::EdgeBlend;
    // Axis (1, 0, 1) leans 45 degrees and is not of unit length; a concave cylinder like this is
    // no hole wall.
    StepFaceRecord leaning = hole(1, 3, 10);
    leaning.axis = {1, 0, 1};
    StepFaceRecord countersink = hole(1, 3, 10);
    countersink.surfaceKind = StepSurfaceKind::Cone;
    countersink.semiAngle = Math::kPi / 4;
    // Half an angle degree from a straight wall still counts as a hole wall, while the 45 degree
    // countersink it is copied from does not.
    StepFaceRecord narrowCone = countersink;
    narrowCone.semiAngle = 0.5 * Math::kPi / 180.0;
    struct Case
    {
        const char* name;
        StepFaceRecord record;
        StepFaceFeatureClass expected;
    };
    // Two answers are easy to mix up: NoFeature covers undersides, vertical planes and leaning
    // bores, whereas a sloped plane, a fillet or a sphere is OtherFace.
    const Case cases[] = {
        {"bore", hole(1, 3, 10), HoleWall},
        {"boss", hole(1, 3, 10, false), BossWall},
        {"narrow cone bore", narrowCone, HoleWall},
        {"countersink", countersink, OtherFace},
        {"leaning bore", leaning, NoFeature},
        {"fillet", fillet, OtherFace},
        {"floor", planeRecord(1, {0, 0, 1}), FloorPlane},
        {"underside", planeRecord(1, {0, 0, -1}), NoFeature},
        {"vertical plane", planeRecord(1, {1, 0, 0}), NoFeature},
        {"sloped plane", planeRecord(1, {1, 0, 1}), OtherFace},
        {"sphere", faceRecord(1, StepSurfaceKind::Sphere, {0, 0, 0}), OtherFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyFeatureFace(&c.record), c.expected);
    }
    EXPECT_EQ(classifyFeatureFace(nullptr), NoFeature);
    // The plane is 0.9 above a bottom of 0.0 and passes, but 1.1 above a bottom of -0.2 and fails.
    // The last check puts an upward plane exactly at the bottom, so direction alone rejects it.
    const StepFaceRecord underside = at(planeRecord(1, {0, 0, -1}), 0.9f);
    EXPECT_TRUE(isBottomDownFacingPlane(underside, 0.0));
    EXPECT_FALSE(isBottomDownFacingPlane(underside, -0.2));
    EXPECT_FALSE(isBottomDownFacingPlane(at(planeRecord(1, {0, 0, 1}), 0), 0.0));
}

TEST_F(ChainFeatureGrowth, AHugeStoredFaceCountSizesNothing)
{
    config().chainSelection = true;
    Mesh* walls = picked(wallsUnderAnOverhang(), 1);
    walls->stepFaceCount = 2000000000;
    // The world records read by the next call are filled here, so this has to come first.
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(walls));
    // Four records with ids 1 to 4 give five entries, one more than the highest id, whatever the
    // stored count says.
    EXPECT_EQ(
        buildStepFaceSignatureIndex(walls, walls->stepFaceCache->stepFaceWorldRecords, 1).size(),
        5u);
    stepFaceChainSelection(walls);
    EXPECT_EQ(walls->selectedFaces, (Ids{1, 2, 3}));
    // A picked id beyond every record has no entry: nothing grows.
    Mesh* beyond = picked(wallsUnderAnOverhang(), 1500000000);
    stepFaceChainSelection(beyond);
    EXPECT_EQ(beyond->selectedFaces, (Ids{1500000000}));
}

// A scene file may carry any stored face count: the face queries answer as
// with the true one, and no table is sized from it.
TEST_F(ChainFeatureGrowth, AStoredFaceCountFromAFileChangesNoAnswer)
{
    config().chainSelection = true;
    config().useTopShading = true;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string work =
        scene.addCoordinate(glm::vec3(0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Work");
    // Walls A, B, C under an overhang D (faces 1 to 4) and the two halves of
    // a bore of radius 1.5 (faces 5 and 6).
    Mesh* mesh = wallsUnderAnOverhang();
    // The mesh is taken out of its first place before it goes under the work coordinate; it is the
    // same object, so the pointer stays in use.
    scene.remove(mesh);
    scene.getCoordinateById(work)->add(mesh);
    // Records and neighbour lists are appended in step, which keeps face 5 at position 4 and face
    // 6 at position 5 in both.
    mesh->stepFaceCache->stepFaceRecords.push_back(boreRecord(5, 20, 5, 1.5, 0, 5, Math::kPi));
    mesh->stepFaceCache->stepFaceRecords.push_back(boreRecord(6, 20, 5, 1.5, 0, 5, Math::kPi));
    mesh->stepFaceCache->stepFaceNeighbours.push_back({6});
    mesh->stepFaceCache->stepFaceNeighbours.push_back({5});
    // One flat quad stands for each half of the bore. Its corners lie on the circle about (20, 5):
    // 20 - 1.5 = 18.5 and 5 - 1.5 = 3.5.
    addQuad(*mesh->geometry, {5, {{{18.5f, 5, 0}, {20, 3.5f, 0}, {20, 3.5f, 5}, {18.5f, 5, 5}}}});
    addQuad(*mesh->geometry, {6, {{{21.5f, 5, 0}, {20, 6.5f, 0}, {20, 6.5f, 5}, {21.5f, 5, 5}}}});
    mesh->stepFaceCount = 6;

    struct Answers
    {
        std::vector<int32_t> chain;
        std::vector<int> filtered;
        std::vector<LogicalClosedHoleId> holes;
        std::vector<ClosedHoleCombination> combinations;
        int32_t units = 0;
    };
    // Asks the same questions of either mesh. The pick and selection are set anew on each call,
    // since the chain query overwrites them.
    const auto ask = [&](Mesh* m) {
        Answers a;
        picked(m, 1, {1, 2});
        stepFaceChainSelection(m);
        a.chain = m->selectedFaces;
        // Deliberately out of order and with id 7, which has no record, so that order and unknown
        // ids are compared as well.
        a.filtered = {4, 1, 2, 3, 5, 6, 7};
        filterBatchSelectedFacesByTopShading(m, a.filtered);
        const StepFaceSelectionMap bores{{m->uuid, {5, 6}}};
        // The uuid is left blank so that only the hole numbers are compared.
        for (const LogicalClosedHoleId& h : collectSelectedLogicalClosedHoleIds(bores))
            a.holes.push_back({std::string(), h.closedHoleId});
        a.combinations = getSelectedClosedHoleCombinations(bores);
        a.units = countPocket3DProcessingUnits({{m->uuid, {1, 2, 3, 4, 5}}});
        return a;
    };
    // Taken while the count is still the true 6. The checks below make sure there is one hole and
    // one combination to compare, not two empty answers.
    const Answers truth = ask(mesh);
    EXPECT_EQ(truth.chain, (Ids{1}));
    ASSERT_EQ(truth.holes.size(), 1u);
    ASSERT_EQ(truth.combinations.size(), 1u);

    mesh->stepFaceCount = 2000000000;
    const std::string file = dir.filePath("hostile.scene").toStdString();
    std::string error;
    ASSERT_TRUE(scene.save(file, &error)) << error;
    Scene loaded;
    ASSERT_TRUE(loaded.load(file, &error)) << error;
    // The bore and pocket queries get a uuid and no mesh pointer, so the view has to show the
    // loaded scene while they run. It is set back before the loaded scene goes out of scope.
    view.mainScene = &loaded;
    Mesh* again = loaded.getMeshById(mesh->uuid);
    ASSERT_NE(again, nullptr);
    // Shows that the huge count really survives saving and loading; otherwise the comparison would
    // prove nothing.
    EXPECT_EQ(again->stepFaceCount, 2000000000);
    // The file holds no face records: put back what a rebuild would.
    again->stepFaceCache->stepFaceRecords = mesh->stepFaceCache->stepFaceRecords;
    again->stepFaceCache->stepFaceNeighbours = mesh->stepFaceCache->stepFaceNeighbours;
    const Answers answers = ask(again);
    view.mainScene = &scene;

    EXPECT_EQ(answers.chain, truth.chain);
    EXPECT_EQ(answers.filtered, truth.filtered);
    EXPECT_EQ(answers.holes, truth.holes);
    ASSERT_EQ(answers.combinations.size(), truth.combinations.size());
    EXPECT_DOUBLE_EQ(answers.combinations[0].diameter, truth.combinations[0].diameter);
    EXPECT_EQ(answers.units, truth.units);
}

} // namespace
