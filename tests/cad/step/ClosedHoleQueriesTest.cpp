// Logical closed holes of face selections (identities, exclusion, faces of
// a hole) and their diameters and combinations in the active frame.

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/ClosedHoleDiameters.h"
#include "cad/step/selection/LogicalClosedHoles.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/MathConstants.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StepFaceSelection;
using Ids = std::vector<int32_t>;

// A vertical bore wall about (x, 0) from z `low` to `high`.
StepFaceRecord bore(int32_t id, double x, double radius, double low, double high,
                    double span = Math::kTwoPi)
{
    // The hole number is not set here; tests read it after the signatures have been brought up to
    // date. A span of pi instead of the full turn makes half a bore, and two such records with
    // equal axis, radius and heights form one hole.
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = StepSurfaceKind::Cylinder;
    r.isInternal = true;
    r.axis = {0.0f, 0.0f, 1.0f};
    r.origin = {static_cast<float>(x), 0.0f, 0.0f};
    r.radius = radius;
    r.angularSpan = span;
    r.zMin = r.wallZMin = low;
    r.zMax = r.wallZMax = high;
    // Derived so that it agrees with the z range: from 0 to 10 gives a height of 10.
    r.wallHeight = high - low;
    return r;
}

// An upward plane with no extent in z. Its height decides whether it can close the lower end of a
// bore.
StepFaceRecord flat(int32_t id, double z)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = StepSurfaceKind::Plane;
    r.axis = {0.0f, 0.0f, 1.0f};
    r.zMin = r.zMax = z;
    return r;
}

// The queries take mesh uuids, so the scene must be reachable through the installed view. The
// choose state is shared between tests and is therefore reset both before and after each one.
class HoleQueryScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetStepFaceChooseStateForTest();
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    void TearDown() override
    {
        // Uninstalled while the view and scene still exist, so no pointer to a destroyed member
        // stays behind.
        SceneView::install(nullptr);
        resetStepFaceChooseStateForTest();
    }

    // Records must be given in id order from 1, because holeOf finds a face at position id - 1.
    Mesh* stepMesh(std::vector<StepFaceRecord> records,
                   std::vector<std::vector<int32_t>> neighbours = {})
    {
        auto* mesh = new Mesh("part.step", nullptr, MeshType::StepModel);
        // Has to happen before the records are moved away, while their size can still be read.
        // Missing lists become empty ones, so each record has a neighbour list.
        neighbours.resize(records.size());
        mesh->stepFaceCache->stepFaceRecords = std::move(records);
        mesh->stepFaceCache->stepFaceNeighbours = std::move(neighbours);
        scene.add("Models", mesh);
        return mesh;
    }

    // Faces 1 and 2: the halves of one through bore (r 3, depth 10); face 3:
    // the top plane; face 4: a lone bore (r 5).
    Mesh* plate()
    {
        // No neighbours are passed: the two halves are recognised as one hole by their matching
        // geometry.
        return stepMesh({bore(1, 0, 3, 0, 10, Math::kPi), bore(2, 0, 3, 0, 10, Math::kPi),
                         flat(3, 10), bore(4, 30, 5, 0, 10)});
    }

    // Brings the signatures up to date first, since the hole number is read from the world
    // records. An id outside the records makes at() throw instead of reading past the end.
    static int32_t holeOf(Mesh* mesh, int32_t face)
    {
        ensureCurrentStepFaceSignatures(mesh);
        return mesh->stepFaceCache->stepFaceWorldRecords.at(face - 1).closedHoleId;
    }

    Scene scene;
    SceneView view;
};

using LogicalClosedHoles = HoleQueryScene;
using ClosedHoleDiameters = HoleQueryScene;

TEST_F(LogicalClosedHoles, SelectedFacesNameTheirHolesOnce)
{
    Mesh* a = plate();
    Mesh* b = plate();
    const int32_t split = holeOf(a, 1);
    // Real hole numbers start at 1; 0 is used below as a number that has no faces.
    ASSERT_GE(split, 1);
    ASSERT_EQ(holeOf(a, 2), split);
    EXPECT_EQ(collectClosedHoleFaceIds(a, split), (Ids{1, 2}));
    EXPECT_TRUE(collectClosedHoleFaceIds(a, 99).empty());
    EXPECT_TRUE(collectClosedHoleFaceIds(a, 0).empty());
    EXPECT_TRUE(collectClosedHoleFaceIds(nullptr, split).empty());

    EXPECT_TRUE(collectSelectedLogicalClosedHoleIds({}).empty());
    // Two faces of one hole, a plane, ids of 0 and below, an unknown face.
    const std::vector<LogicalClosedHoleId> one =
        collectSelectedLogicalClosedHoleIds({{a->uuid, {2, 1, 3, 0, -1, 77}}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (LogicalClosedHoleId{a->uuid, split}));

    // Equal hole numbers on two meshes are two holes, ordered by uuid.
    const std::vector<LogicalClosedHoleId> two =
        collectSelectedLogicalClosedHoleIds({{b->uuid, {1}}, {a->uuid, {1}}, {"", {1}}});
    ASSERT_EQ(two.size(), 2u);
    // The uuids are not known in advance, so the expected order is worked out with min and max.
    EXPECT_EQ(two[0].meshUuid, std::min(a->uuid, b->uuid));
    EXPECT_EQ(two[1].meshUuid, std::max(a->uuid, b->uuid));
}

TEST_F(LogicalClosedHoles, ExclusionDropsTheHolesFacesOnly)
{
    Mesh* a = plate();
    Mesh* b = plate();
    const LogicalClosedHoleId split{a->uuid, holeOf(a, 1)};
    const LogicalClosedHoleId lone{a->uuid, holeOf(a, 4)};
    // Duplicates, wrong order and ids of 0 and below are mixed in to show what the exclusion
    // tidies and what it leaves alone.
    const StepFaceSelectionMap selection{
        {a->uuid, {4, 3, 1, 0, 3, -2, 2}}, {b->uuid, {4, 1, 1}}, {"elsewhere", {9, 9, 1}}};

    // Nothing to exclude, or nothing selected: the input as it was.
    EXPECT_EQ(excludeLogicalClosedHolesFromSelectionMap(selection, {}), selection);
    EXPECT_TRUE(excludeLogicalClosedHolesFromSelectionMap({}, {split}).empty());

    const StepFaceSelectionMap kept =
        excludeLogicalClosedHolesFromSelectionMap(selection, {split, split});
    // For mesh a, faces 1 and 2 go and the rest comes back sorted once: -2, 0, 3, 4. Mesh b keeps
    // its own face 1, since the excluded hole belongs to a, but its list is sorted and freed of
    // duplicates too. The unknown mesh keeps 9, 9, 1 as given.
    const StepFaceSelectionMap expected{
        {a->uuid, {-2, 0, 3, 4}}, {b->uuid, {1, 4}}, {"elsewhere", {9, 9, 1}}};
    EXPECT_EQ(kept, expected);

    // An entry left without faces is dropped.
    const StepFaceSelectionMap gone =
        excludeLogicalClosedHolesFromSelectionMap({{a->uuid, {1, 4}}}, {lone, split});
    EXPECT_TRUE(gone.empty());
}

TEST_F(LogicalClosedHoles, ChooseSessionKeepsTheExcludedHolesSortedOnce)
{
    // The uuid is compared before the number: ("a", 7) comes before ("b", 2) although 7 is larger.
    const LogicalClosedHoleId x{"b", 2}, y{"a", 7};
    setThreadHoleChooseExcludedLogicalHoleIds({x, y, x});
    EXPECT_EQ(stepFaceChooseState().threadHoleExcludedLogicalHoleIds,
              (std::vector<LogicalClosedHoleId>{y, x}));
    // Each call replaces the earlier list, so an empty one clears it.
    setThreadHoleChooseExcludedLogicalHoleIds({});
    EXPECT_TRUE(stepFaceChooseState().threadHoleExcludedLogicalHoleIds.empty());
}

TEST_F(ClosedHoleDiameters, DiameterInFrameIsTheSmallestWidthOfTheCircle)
{
    const glm::mat4 identity(1.0f);
    const glm::mat4 twice = glm::scale(identity, glm::vec3(2.0f));
    const glm::mat4 alongX = glm::scale(identity, glm::vec3(2.0f, 1.0f, 1.0f));
    StepFaceRecord zAxis = bore(1, 0, 3, 0, 10);
    StepFaceRecord xAxis = zAxis;
    xAxis.axis = {1.0f, 0.0f, 0.0f};
    StepFaceRecord noAxis = zAxis;
    noAxis.axis = {0.0f, 0.0f, 0.0f};
    struct Case
    {
        const char* name;
        glm::mat4 frame;
        StepFaceRecord source;
        double radius;
        bool ok;
        double diameter;
    };
    // With x stretched, a circle about z becomes an ellipse 12 by 6 and its smaller width 6
    // counts; a circle about x lies in the y-z plane and is not stretched at all. The last case
    // fails but still reports 6 * 0.001 = 0.006, so a caller must look at the result and not only
    // at the diameter.
    const Case cases[] = {
        {"identity", identity, zAxis, 3.0, true, 6.0},
        {"scaled by 2", twice, zAxis, 3.0, true, 12.0},
        {"x stretched, z axis", alongX, zAxis, 3.0, true, 6.0},
        {"x stretched, x axis (z reference)", alongX, xAxis, 3.0, true, 6.0},
        {"radius 0.01", identity, zAxis, 0.01, false, 0.0},
        {"radius nan", identity, zAxis, NAN, false, 0.0},
        {"zero axis", identity, noAxis, 3.0, false, 0.0},
        {"collapsed frame", glm::scale(identity, glm::vec3(0.0f)), zAxis, 3.0, false, 0.0},
        {"too small once scaled", glm::scale(identity, glm::vec3(0.001f)), zAxis, 3.0, false,
         0.006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that an expected 0 proves the function wrote the output on failure.
        double diameter = -1.0;
        EXPECT_EQ(closedHoleDiameterInFrame(c.frame, c.source, diameter, c.radius), c.ok);
        EXPECT_NEAR(diameter, c.diameter, 1e-6);
    }
    // A stretch across a tilted axis narrows the circle to its smaller width.
    StepFaceRecord yAxis = zAxis;
    yAxis.axis = {0.0f, 1.0f, 0.0f};
    double d = 0.0;
    // The circle about y lies in the x-z plane; halving z leaves it 6 wide along x and 3 along z.
    ASSERT_TRUE(closedHoleDiameterInFrame(glm::scale(identity, glm::vec3(1.0f, 1.0f, 0.5f)), yAxis,
                                          d, 3.0));
    EXPECT_NEAR(d, 3.0, 1e-6);
}

TEST_F(ClosedHoleDiameters, CombinationsGroupWithinATenThousandth)
{
    struct Case
    {
        const char* name;
        double radiusB;
        bool blindB;
        std::vector<ClosedHoleCombination> expected;
    };
    // Radius 3.000025 gives diameter 6.00005, close enough to group, and the group reports 6.0 and
    // not an average. Radius 3.0001 gives 6.0002 and a group of its own. With equal size and
    // depth, the blind hole is listed before the through one.
    const Case cases[] = {
        {"equal holes", 3.0, false, {{6.0, 10.0, false, 2}}},
        {"diameters 5e-5 apart", 3.000025, false, {{6.0, 10.0, false, 2}}},
        {"diameters 2e-4 apart", 3.0001, false, {{6.0, 10.0, false, 1}, {6.0002, 10.0, false, 1}}},
        {"blind first", 3.0, true, {{6.0, 10.0, true, 1}, {6.0, 10.0, false, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faces 1, 2: hole A (two halves); 3: hole B; 4: B's floor when blind.
        Mesh* mesh = stepMesh({bore(1, 0, 3, 0, 10, Math::kPi), bore(2, 0, 3, 0, 10, Math::kPi),
                               bore(3, 30, c.radiusB, 0, 10), flat(4, c.blindB ? 0.0 : -50.0)},
                              {{2}, {1}, {4}, {3}});
        const std::vector<ClosedHoleCombination> got =
            getSelectedClosedHoleCombinations({{mesh->uuid, {1, 2, 3}}});
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].diameter, c.expected[i].diameter, 1e-9) << i;
            EXPECT_DOUBLE_EQ(got[i].depth, c.expected[i].depth) << i;
            EXPECT_EQ(got[i].blind, c.expected[i].blind) << i;
            EXPECT_EQ(got[i].count, c.expected[i].count) << i;
        }
    }
}

TEST_F(ClosedHoleDiameters, ScaledModelsMeasureInTheFrameButTheMinimumInModelUnits)
{
    Mesh* scaled = plate();
    scaled->setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)), false);
    double minimum = -1.0;
    ASSERT_TRUE(getMinSelectedClosedHoleDiameter({{scaled->uuid, {1, 4}}}, minimum));
    // The radii 3 and 5 give 6 and 10; the smaller is reported without the scale of 2, while the
    // combination below reports 12.
    EXPECT_DOUBLE_EQ(minimum, 6.0);
    const std::vector<ClosedHoleCombination> frame =
        getSelectedClosedHoleCombinations({{scaled->uuid, {1}}});
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(frame[0].diameter, 12.0, 1e-5);

    Mesh* stretched = plate();
    stretched->setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 1.0f, 1.0f)), false);
    const std::vector<ClosedHoleCombination> ellipse =
        getSelectedClosedHoleCombinations({{stretched->uuid, {1}}});
    ASSERT_EQ(ellipse.size(), 1u);
    // The bore about z becomes 12 by 6 under the stretch, and the smaller width is reported.
    EXPECT_NEAR(ellipse[0].diameter, 6.0, 1e-5);
}

TEST_F(ClosedHoleDiameters, RadiusAndDepthFallbacks)
{
    // Face 1: a bore whose hole radius is too small to use; face 2: a bore
    // of depth 0.01.
    Mesh* mesh = stepMesh({bore(1, 0, 4, 0, 10), bore(2, 30, 3, 0, 0.01)});
    // Must run before the next line, which overwrites a value that this call fills in.
    ensureCurrentStepFaceSignatures(mesh);
    mesh->stepFaceCache->stepFaceWorldRecords[0].closedHoleRadius = 0.005;
    double minimum = 0.0;
    ASSERT_TRUE(getMinSelectedClosedHoleDiameter({{mesh->uuid, {1}}}, minimum));
    // The hole radius 0.005 is passed over and the face's own radius 4 is used: 2 * 4 = 8.
    EXPECT_DOUBLE_EQ(minimum, 8.0);
    const std::vector<ClosedHoleCombination> got =
        getSelectedClosedHoleCombinations({{mesh->uuid, {1, 2}}});
    // Two holes are selected but one combination comes back: the bore of depth 0.01 is left out.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].diameter, 8.0);

    // A hole whose first selected face has no model record is not counted.
    mesh->stepFaceCache->stepFaceRecords[0].faceIndex = 99;
    mesh->stepFaceCache->stepFaceWorldRecords[0].faceIndex = 1;
    EXPECT_TRUE(getSelectedClosedHoleCombinations({{mesh->uuid, {1}}}).empty());
}

TEST_F(ClosedHoleDiameters, SelectionsWithoutHolesGiveNothing)
{
    Mesh* mesh = plate();
    double minimum = -1.0;
    // Covers a known mesh with a plane and id 0, a mesh that does not exist, and an empty
    // selection.
    for (const StepFaceSelectionMap& selection :
         {StepFaceSelectionMap{{mesh->uuid, {3, 0}}}, StepFaceSelectionMap{{"unknown", {1}}},
          StepFaceSelectionMap{}}) {
        EXPECT_FALSE(getMinSelectedClosedHoleDiameter(selection, minimum));
        // On failure the output is set to 0 and does not keep its old value, as the start at -1
        // shows in the first round.
        EXPECT_EQ(minimum, 0.0);
        EXPECT_TRUE(getSelectedClosedHoleCombinations(selection).empty());
    }
}

} // namespace
