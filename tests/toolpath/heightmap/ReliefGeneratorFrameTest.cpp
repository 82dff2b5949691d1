// The relief generator's entry: earlier previews of the operation leave the
// scene (deleted ones skipped, other operations' kept), the pipeline is
// chosen by rest machining and strategy, the time starts over, and the two
// mesh-list helpers.
#include "tests/toolpath/heightmap/ReliefRunScene.h"

#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using relieftest::ReliefRunScene;

// The fixture takes the scene, the generator and the mesh helpers from its second base, so test
// bodies use `scene`, `relief` and `block` unqualified. GoogleTest builds a new fixture for each
// test, so no preview or selection carries over between tests.
class ReliefGeneratorFrame : public ::testing::Test, public ReliefRunScene
{
};

// The node comes from plain `new` and is not registered with the scene here, so the caller has to
// delete it.
Mesh* namedNode(const char* name, int32_t kind, Mesh* parent = nullptr)
{
    auto* mesh = new Mesh(name, parent, kind);
    mesh->kind = kind;
    return mesh;
}

TEST_F(ReliefGeneratorFrame, EarlierPreviewsOfTheOperationGoOthersStay)
{
    // Both plates have the same shape, parent and kind; only the uuid list given to the generator
    // tells the operation's own preview from the other one.
    Mesh* mine = underFrame(heightmaptest::plateMesh(0, 0, 1, 1, 0));
    mine->kind = MeshType::Toolpath;
    Mesh* other = underFrame(heightmaptest::plateMesh(0, 0, 1, 1, 0));
    other->kind = MeshType::Toolpath;
    // The ids are copied before the run because `mine` is deleted by it and its pointer must not
    // be read afterwards.
    const std::string mineId = mine->uuid;
    const std::string otherId = other->uuid;
    // Selecting the preview checks that its removal also takes it out of the selection, which
    // would otherwise keep a dangling pointer.
    scene.selectedMeshes = {mine};

    // The unknown id comes first, so a loop that stopped at a missing mesh would never reach
    // `mineId`.
    relief.setMapGcodeMeshesUuid({{0, {"deleted-meanwhile", mineId}}});
    ContourParam p = flatRecord(3); // machines nothing
    // Starting at -1 makes the check for 0 prove that the run wrote the result.
    int result = -1;
    const auto map = relief.generateToScene(p, result, false);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(scene.getMeshById(mineId), nullptr);
    EXPECT_TRUE(scene.selectedMeshes.empty());
    EXPECT_NE(scene.getMeshById(otherId), nullptr);
    EXPECT_TRUE(relief.getMapGcodeMeshesUuid().empty());
}

TEST_F(ReliefGeneratorFrame, TimeIsTheSumOfTheGenerationsPreviews)
{
    EXPECT_EQ(relief.getProcessingTime(), 3210.0);
    Mesh* model = block(0, 0);
    relief.setSelectedMeshes({model});
    ContourParam p = flatRecord(1);
    ContourParam second = p;
    // The main record and two further ones make three stages, hence three previews and three
    // contour params below.
    relief.setContourParamList({second, second});
    int result = -1;
    const auto map = relief.generateToScene(p, result, false);
    // Parallel: every preview under key 0, in creation order.
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map.at(0).size(), 3u);
    EXPECT_EQ(relief.meshesUuids, map.at(0));
    EXPECT_EQ(relief.getContourParams().size(), 3u);
    for (const std::string& id : map.at(0)) {
        Mesh* preview = scene.getMeshById(id);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->name, "gcode_polyline");
        EXPECT_EQ(preview->parent, static_cast<Mesh*>(scene.getCoordinateById(coordinateId)));
    }
    EXPECT_GT(relief.getProcessingTime(), 0.0);
    EXPECT_NE(relief.getProcessingTime(), 3210.0);
    const double first = relief.getProcessingTime();
    // A second generation starts its time over: the same run, the same time.
    relief.setMapGcodeMeshesUuid(map);
    // The first run's ids were just handed back as earlier previews, so this run deletes them. A
    // time that accumulated would come out at twice `first`.
    relief.generateToScene(p, result, false);
    EXPECT_DOUBLE_EQ(relief.getProcessingTime(), first);
    for (const std::string& id : map.at(0))
        EXPECT_EQ(scene.getMeshById(id), nullptr);
}

TEST_F(ReliefGeneratorFrame, PipelineChosenByRestMachiningAndStrategy)
{
    Mesh* model = block(0, 0);
    struct Case
    {
        int contourType;
        bool rest;
        std::map<int, std::size_t> keys; // previews per key
    };
    // Only the "Offset" pipeline advances the key after each further stage;
    // rest machining without preceding operations is an ordinary run.
    const Case cases[] = {
        {4, false, {{0, 2}, {1, 1}}},
        {4, true, {{0, 2}, {1, 1}}},
        {3, true, {{0, 3}}},
        {0, false, {{0, 3}}},
    };
    // Each case runs three stages. For "Offset" the main stage and the first further one land
    // under key 0, then the key advances and the second further one lands under key 1, giving 2
    // and 1.
    for (const Case& c : cases) {
        relief.setSelectedMeshes({model});
        ContourParam p = flatRecord(1);
        p.contourType = c.contourType;
        p.restMachining = c.rest;
        relief.setContourParamList({p, p});
        int result = -1;
        const auto map = relief.generateToScene(p, result, false);
        // Only the number of previews per key is compared, since the ids differ from run to run.
        std::map<int, std::size_t> keys;
        for (const auto& entry : map)
            keys[entry.first] = entry.second.size();
        EXPECT_EQ(keys, c.keys) << c.contourType << " " << c.rest;
        // Handing the previews over lets the next case's run remove them as its earlier ones.
        relief.setMapGcodeMeshesUuid(map);
    }
}

TEST_F(ReliefGeneratorFrame, SelectionReducedToWhatTheReliefMachines)
{
    Mesh* m = underFrame(heightmaptest::boxMesh({0, 0, 0}, {1, 1, 1}, MeshType::StepModel));
    Mesh* a = namedNode("a", MeshType::StepModel, m);
    Mesh* b = namedNode("b", MeshType::StepModel, m);
    Mesh* c = namedNode("c", MeshType::StepModel, m);
    Mesh* n = underFrame(heightmaptest::boxMesh({0, 0, 0}, {1, 1, 1}));
    Mesh* pModel = underFrame(heightmaptest::boxMesh({2, 0, 0}, {3, 1, 1}, MeshType::StepModel));
    Mesh* d = namedNode("d", MeshType::StepModel, pModel);
    Mesh* line = underFrame(heightmaptest::curveMesh({{0, 0, 0}, {1, 0, 0}}));
    Mesh* preview = namedNode("preview", MeshType::Toolpath);
    // These nodes were made with plain `new`; the array deletes them when the test body ends,
    // before the fixture is destroyed.
    std::unique_ptr<Mesh> owned[] = {std::unique_ptr<Mesh>(a), std::unique_ptr<Mesh>(b),
                                     std::unique_ptr<Mesh>(c), std::unique_ptr<Mesh>(d),
                                     std::unique_ptr<Mesh>(preview)};

    struct Case
    {
        std::vector<Mesh*> selected;
        std::vector<Mesh*> expected;
    };
    // A part is replaced by its parent model unless that model was the last one remembered. In the
    // second case a gives m, d gives pModel, and c gives m again because pModel was remembered in
    // between. The third case drops the toolpath preview but keeps the line.
    const Case cases[] = {
        {{a, b, n, c}, {m, n}},      // N does not change the remembered model
        {{a, d, c}, {m, pModel, m}}, // only the last model is compared
        {{preview, line, a}, {line, m}},
    };
    for (const Case& k : cases) {
        relief.setSelectedMeshes(k.selected);
        EXPECT_EQ(relief.getUpdatedSceneSelectedMeshes(), k.expected);
    }
}

TEST_F(ReliefGeneratorFrame, AllModelsUnderEveryCoordinateSystem)
{
    Mesh* model = block(0, 0);
    Mesh* step = underFrame(heightmaptest::boxMesh({0, 0, 0}, {1, 1, 1}, MeshType::StepModel));
    step->show(false); // hidden models count too
    underFrame(heightmaptest::curveMesh({{0, 0, 0}, {1, 0, 0}}));
    own(heightmaptest::plateMesh(0, 0, 1, 1, 0)); // not under a coordinate system
    const std::vector<Mesh*> all = relief.getAll3DMeshesFromScene();
    EXPECT_EQ(all, (std::vector<Mesh*>{model, step}));

    // No coordinate system is added to this scene, so there is nothing to collect models from and
    // the list must come back empty.
    Scene bare;
    relieftest::ReadableRelief lonely(&bare);
    EXPECT_TRUE(lonely.getAll3DMeshesFromScene().empty());
}

} // namespace
