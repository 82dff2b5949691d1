// Processing units of a 3D pocket's chosen STEP faces: whole-object and
// per-face units, connected groups measured from the display triangles in
// the active frame, curved surfaces taken in whole, and the unit count and
// depth metric of a selection map.

#include "cad/step/selection/Pocket3DUnits.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceChooseState.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <gtest/gtest.h>

namespace {

using namespace StepFaceSelection;

// Only these four fields are set, so the records carry no heights of their own. The z ranges the
// tests expect can therefore come only from the triangles that addQuad appends.
StepFaceRecord record(int32_t id, int32_t kind, glm::vec3 axis, double radius = 0.0)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = kind;
    r.axis = axis;
    r.radius = radius;
    return r;
}

// Two triangles over four corners, every vertex carrying `face`.
void addQuad(Geometry& g, float face, const std::array<glm::vec3, 4>& corners)
{
    // Read before the corners are pushed, so the six indices point past every earlier quad: for
    // the second quad base is 4 and its triangles are 4, 5, 6 and 4, 6, 7. One face id goes in
    // with each position, which keeps the two arrays the same length.
    const auto base = static_cast<uint32_t>(g.position.data.size());
    for (const glm::vec3& c : corners) {
        g.position.data.push_back(c);
        g.face_id.data.push_back(face);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        g.indices.data.push_back(base + i);
}

class Pocket3DUnits : public ::testing::Test
{
protected:
    // The view lives inside the fixture and is reached through a global, so TearDown has to take
    // it out again before the fixture is destroyed. Selection maps name meshes by uuid and find
    // them through this scene.
    void SetUp() override
    {
        resetStepFaceChooseStateForTest();
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    void TearDown() override { SceneView::install(nullptr); }

    // Faces: 1, 2 floors side by side at z 0; 3 a wall beside floor 1 from
    // z 0 to 5; 4 and 5 two halves of one bore (z 0 to 8 and 1 to 9);
    // 6 a plane without triangles; 7 a lone wall from z 2 to 10.
    Mesh* pocketModel()
    {
        auto* mesh = new Mesh("part.step", nullptr, MeshType::StepModel);
        const glm::vec3 up{0, 0, 1}, side{1, 0, 0};
        mesh->stepFaceCache->stepFaceRecords = {
            record(1, StepSurfaceKind::Plane, up),
            record(2, StepSurfaceKind::Plane, up),
            record(3, StepSurfaceKind::Plane, side),
            record(4, StepSurfaceKind::Cylinder, up, 3),
            record(5, StepSurfaceKind::Cylinder, up, 3),
            record(6, StepSurfaceKind::Plane, up),
            record(7, StepSurfaceKind::Plane, side),
        };
        // Entry i belongs to face i + 1, so the first list says that face 1 touches 2 and 3. Faces
        // 4 and 5 name each other, while 6 and 7 touch nothing.
        mesh->stepFaceCache->stepFaceNeighbours = {{2, 3}, {1}, {1}, {5}, {4}, {}, {}};
        mesh->stepFaceCount = 7;
        auto* g = new Geometry();
        g->face_id.enabled = true;
        addQuad(*g, 1, {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}});
        addQuad(*g, 2, {{{10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}}});
        addQuad(*g, 3, {{{0, 0, 0}, {0, 10, 0}, {0, 10, 5}, {0, 0, 5}}});
        addQuad(*g, 4, {{{30, 3, 0}, {27, 0, 0}, {27, 0, 8}, {30, 3, 8}}});
        addQuad(*g, 5, {{{30, 3, 1}, {33, 0, 1}, {33, 0, 9}, {30, 3, 9}}});
        addQuad(*g, 7, {{{40, 0, 2}, {40, 10, 2}, {40, 10, 10}, {40, 0, 10}}});
        mesh->geometry = g;
        scene.add("Models", mesh);
        return mesh;
    }

    Scene scene;
    SceneView view;
};

TEST_F(Pocket3DUnits, WholeObjectUnitsAndOneUnitPerFace)
{
    // An empty mesh list gives no units, whatever the grouping flag says.
    EXPECT_TRUE(buildPocket3DProcessingUnits({}, true).empty());
    Mesh* model = pocketModel();
    Mesh plain("plain", nullptr, MeshType::Model);
    const std::vector<StepFaceProcessingUnit> whole =
        buildPocket3DProcessingUnits({&plain, nullptr, model, &plain}, true);
    // The null is skipped and the repeated mesh counts once, so four entries give two units in
    // order of first appearance. Neither mesh has selected faces yet, and an empty faceIds stands
    // for the whole object.
    ASSERT_EQ(whole.size(), 2u);
    for (const StepFaceProcessingUnit& u : whole) {
        EXPECT_TRUE(u.faceIds.empty());
        EXPECT_FALSE(u.hasZRange);
        EXPECT_FALSE(u.hasAxis);
    }
    EXPECT_EQ(whole[0].mesh, &plain);
    EXPECT_EQ(whole[1].mesh, model);

    model->selectedFaces = {4, 1, 3};
    const std::vector<StepFaceProcessingUnit> single = buildPocket3DProcessingUnits({model}, false);
    ASSERT_EQ(single.size(), 3u);
    // With grouping off each selected face is a unit of its own and the selection order 4, 1, 3
    // survives. Faces 1 and 3 are neighbours and still stay apart, and neither a range nor a
    // feature is filled in.
    const int32_t order[] = {4, 1, 3};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(single[i].faceIds, (std::vector<int32_t>{order[i]}));
        EXPECT_FALSE(single[i].hasZRange);
        EXPECT_TRUE(single[i].featureFaceIds.empty());
    }
}

TEST_F(Pocket3DUnits, ConnectedGroupsAreMeasuredOnce)
{
    Mesh* model = pocketModel();
    // Deliberately out of order, with the model passed twice below: the units still come out once,
    // ordered by their lowest face id, with sorted ids inside each.
    model->selectedFaces = {3, 2, 1, 4};
    const std::vector<StepFaceProcessingUnit> units =
        buildPocket3DProcessingUnits({model, model}, true);
    ASSERT_EQ(units.size(), 3u);
    struct Expected
    {
        std::vector<int32_t> faces, feature;
        double low, high;
    };
    // Face 3 touches floor 1 but stands upright, so it does not join the floors. Only face 4 of
    // the bore is selected: faceIds stays {4}, while the range covers both halves, from the 0 of
    // face 4 to the 9 of face 5.
    const Expected expected[] = {
        {{1, 2}, {1, 2}, 0.0, 0.0}, // the floors join
        {{3}, {3}, 0.0, 5.0},       // the wall spans its height
        {{4}, {4, 5}, 0.0, 9.0},    // the bore's other half comes along
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(units[i].mesh, model);
        EXPECT_EQ(units[i].faceIds, expected[i].faces);
        ASSERT_TRUE(units[i].hasZRange);
        EXPECT_EQ(units[i].featureFaceIds, expected[i].feature);
        EXPECT_DOUBLE_EQ(units[i].zMin, expected[i].low);
        EXPECT_DOUBLE_EQ(units[i].zMax, expected[i].high);
    }
}

TEST_F(Pocket3DUnits, RangesFollowTheActiveCoordinateSystem)
{
    Mesh* model = pocketModel();
    const std::string raised =
        scene.addCoordinate(glm::vec3(0, 0, 10), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Up");
    // Adding a frame is not enough, it must also be activated. Its origin lies at world z 10, so
    // the wall from 0 to 5 reads 0 - 10 = -10 to 5 - 10 = -5.
    scene.activateCoordinate(raised);
    const Pocket3DFaceGroupExtent e = measurePocket3DFaceGroup(model, {3});
    ASSERT_TRUE(e.hasZRange);
    EXPECT_NEAR(e.zMin, -10.0, 1e-5);
    EXPECT_NEAR(e.zMax, -5.0, 1e-5);
}

TEST_F(Pocket3DUnits, GroupsWithoutTrianglesAreNotMeasured)
{
    Mesh* model = pocketModel();
    // Face 6 has a record but no quad, which shows that a record alone gives no range.
    EXPECT_FALSE(measurePocket3DFaceGroup(model, {6}).hasZRange);
    // Ids that are not positive name no face, so nothing is left to measure.
    EXPECT_FALSE(measurePocket3DFaceGroup(model, {0, -1}).hasZRange);
    EXPECT_FALSE(measurePocket3DFaceGroup(nullptr, {1}).hasZRange);
    // An index beyond the positions drops its triangle.
    model->geometry->indices.data[0] = 1000;
    // The spoilt index is the first one of face 1, and the model has only 24 positions. The
    // triangle 0, 2, 3 of the same quad is intact and still gives the range.
    const Pocket3DFaceGroupExtent oneLeft = measurePocket3DFaceGroup(model, {1});
    EXPECT_TRUE(oneLeft.hasZRange);
    // Without face ids no triangle can be assigned to a face. The geometry stays like this for the
    // metric below.
    model->geometry->face_id.data.clear();
    EXPECT_FALSE(measurePocket3DFaceGroup(model, {1}).hasZRange);

    // The selected face still forms a unit, so the selection counts, but with nothing measured the
    // metric is not valid. Callers have to tell hasSelection from valid.
    const Pocket3DProcessingDepthMetric m =
        getPocket3DProcessingDepthMetricFromFaceSelection({{model->uuid, {3}}});
    EXPECT_TRUE(m.hasSelection);
    EXPECT_FALSE(m.valid);
    EXPECT_EQ(m.unitCount, 1);
    EXPECT_EQ(m.measuredUnitCount, 0);
}

TEST_F(Pocket3DUnits, CountAndDepthMetricOfASelectionMap)
{
    Mesh* model = pocketModel();
    // Walls 3 (z 0 to 5) and 7 (z 2 to 10) are not adjacent: two units.
    const StepFaceSelectionMap map{{model->uuid, {7, 3, 3, 0}}, {"unknown", {1}}};
    // The second 3, the 0 and the uuid that is not in the scene are all ignored, which leaves
    // faces 7 and 3.
    EXPECT_EQ(countPocket3DProcessingUnits(map), 2);
    const Pocket3DProcessingDepthMetric m = getPocket3DProcessingDepthMetricFromFaceSelection(map);
    EXPECT_TRUE(m.hasSelection);
    EXPECT_TRUE(m.valid);
    EXPECT_EQ(m.unitCount, 2);
    EXPECT_EQ(m.measuredUnitCount, 2);
    // The depth is the largest of single units, 5 - 0 = 5 against 10 - 2 = 8, and not the overall
    // span. minZ and maxZ do run over all units, hence 0 and 10.
    EXPECT_DOUBLE_EQ(m.maxUnitDepth, 8.0);
    EXPECT_DOUBLE_EQ(m.minZ, 0.0);
    EXPECT_DOUBLE_EQ(m.maxZ, 10.0);

    // The two floors join and the wall stays alone.
    EXPECT_EQ(countPocket3DProcessingUnits({{model->uuid, {1, 2, 3}}}), 2);
    // Faces 1 and 6 are both horizontal but not neighbours, so they do not join. Face 6 counts
    // although it has no triangles.
    EXPECT_EQ(countPocket3DProcessingUnits({{model->uuid, {1, 6}}}), 2);

    // No scene mesh, or no positive id: nothing.
    for (const StepFaceSelectionMap& empty :
         {StepFaceSelectionMap{{"unknown", {1}}}, StepFaceSelectionMap{{model->uuid, {0, -2}}},
          StepFaceSelectionMap{}}) {
        EXPECT_EQ(countPocket3DProcessingUnits(empty), 0);
        const Pocket3DProcessingDepthMetric none =
            getPocket3DProcessingDepthMetricFromFaceSelection(empty);
        EXPECT_FALSE(none.hasSelection);
        EXPECT_FALSE(none.valid);
        EXPECT_EQ(none.unitCount, 0);
    }
}

} // namespace
