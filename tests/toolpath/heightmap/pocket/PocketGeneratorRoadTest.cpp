// The 3D pocket's live road: old previews, processing units and their
// failure codes, the engine's cutter, the group orders and the face
// selections of STEP models.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include "toolpath/heightmap/pocket/PocketGroupOrder.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using pockettest::FaceModel;
using pockettest::PocketScene;
using pockettest::ReadablePocket;

// Regions as scripted for chosen floor meshes: an open line at z -5.
class ScriptedRegions : public ReadablePocket
{
public:
    using Pocket3DGenerator::getMeshesFromPolygonList;
    using ReadablePocket::ReadablePocket;
    // The four-argument overload is the one replaced here, and the using declaration above keeps
    // the others visible. Meshes that are not in openFor take the real road.
    std::vector<Mesh*> getMeshesFromPolygonList(const std::vector<Mesh*>& meshes,
                                                std::vector<glm::polygon>& outlines,
                                                Mesh* floorMesh, bool flag) override
    {
        if (openFor.count(floorMesh) == 0)
            return Pocket3DGenerator::getMeshesFromPolygonList(meshes, outlines, floorMesh, flag);
        // The floor fields are set here because the base method is skipped. At -5 the floor lies
        // below the start depth 0, so the unit is not refused with -9 before its open outline can
        // give -2.
        floorMinZ = -5.0f;
        floorMaxZ = -5.0f;
        floorIsFlat = true;
        return {heightmaptest::curveMesh({{0, 0, -5}, {5, 0, -5}, {5, 5, -5}})};
    }
    std::set<Mesh*> openFor;
};

class PocketGeneratorRoad : public ::testing::Test, protected PocketScene
{
protected:
    // Runs the generator once on a selection, keeps the preview map in the fixture and returns the
    // result code.
    int run(Pocket3DGenerator& generator, std::vector<Mesh*> selected, ContourParam p)
    {
        generator.setSelectedMeshes(std::move(selected));
        // No case expects 99, so a run that leaves the result unwritten shows up as a failure.
        int result = 99;
        map = generator.generateToScene(p, result, false);
        return result;
    }
    // A 10 x 10 box from z -5 to the top z, at x.
    Mesh* block(float x, float top) { return box({x, 0, -5}, {x + 10, 10, top}); }

    Pocket3DGenerator::PreviewMap map;
};

TEST_F(PocketGeneratorRoad, NoSelectionRemovesTheOldPreviewsAndSucceeds)
{
    Mesh* old = underFrame(heightmaptest::curveMesh({{0, 0, 0}, {1, 0, 0}}));
    old->kind = MeshType::Toolpath;
    // The id is copied first because the run takes the mesh out of the scene, and the pointer must
    // not be used after that.
    const std::string id = old->uuid;
    // Hands the line to the generator as a preview of an earlier run, which is how the next run
    // knows what to remove.
    pocket.setMapGcodeMeshesUuid({{0, {id}}});

    EXPECT_EQ(run(pocket, {}, flatRecord()), 0);
    EXPECT_EQ(scene.getMeshById(id), nullptr);
    EXPECT_TRUE(map.empty());
    EXPECT_DOUBLE_EQ(pocket.getProcessingTime(), 0.0);
    // The progress display must have been touched at least once and must end hidden, even for a
    // run with nothing to do.
    ASSERT_FALSE(progress.visible.empty());
    EXPECT_FALSE(progress.visible.back());
}

TEST_F(PocketGeneratorRoad, UnitFailuresEndASingleUnitRunAndSkipAmongSeveral)
{
    ScriptedRegions scripted(&scene);
    // A whole model's floor is its lowest point.
    Mesh* high = box({0, 0, 2}, {10, 10, 6});
    Mesh* open = block(20, 0);
    Mesh* good = block(40, -1);
    // With no triangles no floor is found, and the lowest floor height then stands at 1.
    Mesh* empty = underFrame(
        heightmaptest::meshOf({{60, 0, -3}, {61, 0, -3}, {60, 1, -3}}, {}, MeshType::Model));
    scripted.openFor = {open};
    struct Case
    {
        const char* name;
        std::vector<Mesh*> selected;
        int result;
        bool previews;
    };
    // A single failing unit returns its own code. With several, one good unit is enough for 0, and
    // if none succeeds the last failure wins: high then open gives -2, while open then empty gives
    // -9.
    const Case cases[] = {
        {"a floor above the start depth", {high}, -9, false},
        {"no floor polygon is a floor at 1, above start depth 0", {empty}, -9, false},
        {"an open region outline", {open}, -2, false},
        {"failing units beside a good one are skipped", {high, open, good}, 0, true},
        {"all skipped: the last unit's failure", {high, open}, -2, false},
        {"all skipped, other order", {open, empty}, -9, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(scripted, c.selected, flatRecord()), c.result) << c.name;
        EXPECT_EQ(!map.empty(), c.previews) << c.name;
        // Skipped units must leave no parameter record behind, and records of the case before must
        // not pile up: there is one for each preview of this run.
        EXPECT_EQ(scripted.getContourParams().size(), previews(map).size()) << c.name;
    }
}

TEST_F(PocketGeneratorRoad, AFinishingStageWidensOnlyTheEngineCutter)
{
    Mesh* part = block(0, -1);
    // This first run has no stage list and sets the baseline: radius 1 gives the engine a diameter
    // of 2.
    run(pocket, {part}, flatRecord());
    const int footprint = pocket.engine().knifeHeightMap->width;
    EXPECT_FLOAT_EQ(pocket.engine().toolDiameter, 2.0f);

    ContourParam finishing = flatRecord();
    finishing.finishing = true;
    finishing.toolRadius = 3.0f;
    pocket.setContourParamList({finishing});
    EXPECT_EQ(run(pocket, {part}, flatRecord()), 0);
    // The finishing radius 3 doubles to 6 in the engine, while the width of the knife height map
    // stays what radius 1 gave it.
    EXPECT_FLOAT_EQ(pocket.engine().toolDiameter, 6.0f);
    EXPECT_EQ(pocket.engine().knifeHeightMap->width, footprint);
    // Only the first stage is machined.
    for (const ContourParam& stage : pocket.getContourParams())
        EXPECT_FLOAT_EQ(stage.toolRadius, 1.0f);
    // The loop above passes on an empty list, so the list is checked to hold something.
    EXPECT_FALSE(pocket.getContourParams().empty());
}

TEST_F(PocketGeneratorRoad, StepFaceSelectionsComeBackAlsoWhenAServiceThrows)
{
    FaceModel model;
    pockettest::boxFaces(model, {0, 0, -5}, {10, 10, 0});
    Mesh* part = underFrame(model.build());
    part->selectedFaces = {1, 3};
    part->pickedFace = 3;
    // The units come as face 3, then face 1, each a selection of its own. A run that left its last
    // unit selected would not end with {1, 3}.
    faces.units[part] = {faces.unitOf(part, {3}), faces.unitOf(part, {1})};

    run(pocket, {part}, flatRecord());
    EXPECT_EQ(part->selectedFaces, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(part->pickedFace, 3);

    // The service now throws in the middle of the run. The selection, the picked face and the
    // hidden progress display must be the same as after a normal end.
    faces.throwOnCurrent = true;
    pocket.setSelectedMeshes({part});
    ContourParam p = flatRecord();
    int result = 0;
    EXPECT_THROW(pocket.generateToScene(p, result, false), std::runtime_error);
    EXPECT_EQ(part->selectedFaces, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(part->pickedFace, 3);
    EXPECT_FALSE(progress.visible.back());
}

// Groups of one outline each whose first point is `at` (none: no vertex).
std::vector<std::vector<Mesh*>> groupsAt(PocketScene& s, const std::vector<glm::vec3>& at)
{
    // Each point p becomes a line from p to p + 1 in x. One more group with an empty line is added
    // last, so the result has one group more than there are points.
    std::vector<std::vector<Mesh*>> groups;
    for (const glm::vec3& p : at)
        groups.push_back({s.underFrame(heightmaptest::curveMesh({p, p + glm::vec3(1, 0, 0)}))});
    groups.push_back({s.underFrame(heightmaptest::curveMesh({}))});
    return groups;
}

TEST_F(PocketGeneratorRoad, GroupOrders)
{
    // Moving the frame sets its coordinates apart from the world's, so an order that mixes the two
    // would measure wrong distances.
    moveFrame({5, 5, 0});
    // The selection box is centred on the frame's origin.
    scene.selectedMeshes = {box({-1, -1, -1}, {1, 1, 1})};
    const std::vector<std::vector<Mesh*>> groups =
        groupsAt(*this, {{10, 0, 0}, {2, 0, 0}, {5, 0, 0}});
    Mesh* a = groups[0][0];
    Mesh* b = groups[1][0];
    Mesh* c = groups[2][0];
    Mesh* none = groups[3][0];
    struct Case
    {
        const char* name;
        int order;
        std::vector<Mesh*> expected;
    };
    // With the start at x 11, Auto takes a at 10, then c at 5 (5 away, b is 8 away), then b. From
    // the centre at 0 the distances are 2, 5 and 10 for b, c and a, read upwards for Inside Out
    // and downwards for Outside In. The group without a vertex comes last in each order.
    const Case cases[] = {
        {"Auto: nearest the start, then nearest next", 0, {a, c, b, none}},
        {"Selection", 1, {a, b, c, none}},
        {"Inside Out", 2, {b, c, a, none}},
        {"Outside In", 3, {a, c, b, none}},
    };
    for (const Case& k : cases) {
        ContourParam p = flatRecord();
        p.pathOrder = k.order;
        p.startX = 11.0f;
        p.startY = 0.0f;
        // The order is made in place, so each case starts from its own copy of the groups.
        std::vector<std::vector<Mesh*>> ordered = groups;
        PocketGroupOrder::order(ordered, p, &scene);
        std::vector<Mesh*> firsts;
        for (const auto& g : ordered)
            firsts.push_back(g.front());
        EXPECT_EQ(firsts, k.expected) << k.name;
    }
}

} // namespace
