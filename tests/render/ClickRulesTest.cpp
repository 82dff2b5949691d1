// What a click does once its candidate meshes are known: holding tabs,
// groups, Shift toggling, STEP faces, centre-to-centre picking and the
// nearest outline segment. Headless: the candidates are handed in as the
// picks would return them, and the hub's selection request is applied as
// the workspace applies it.
#include "render/ClickSelection.h"
#include "render/SelectionRequest.h"

#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/Material.h"
#include "scene/AxisNodeMesh.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

Mesh* makeBox(const std::string& name, glm::vec3 a, glm::vec3 b, int kind = MeshType::Model)
{
    auto* node = new Mesh(new CubeGeometry(a, b), new Material(), MeshType::Model);
    node->name = name;
    node->kind = kind;
    return node;
}

// A closed square loop of positions (0,0)-(10,0)-(10,10)-(0,10) at z = 0.
Mesh* makeSquareLoop(const std::string& name)
{
    auto* geometry = new Geometry();
    geometry->position.data = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    auto* node = new Mesh(geometry, new Material(), MeshType::Vector2D);
    node->name = name;
    return node;
}

// A scene with a work frame at (100, 50, 0), the hub's selection request
// wired as in the workspace, and records of everything the click sends.
class ClickRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frameId = scene.addCoordinate(glm::vec3(100, 50, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1),
                                      "frame");
        ASSERT_FALSE(frameId.empty());
        Sigs* sigs = Sigs::get();
        connections.push_back(sigs->sigSelectMeshes.connect([this](std::vector<Mesh*> meshes) {
            requests.push_back(meshes);
            applySelectionRequest(scene, meshes);
        }));
        connections.push_back(sigs->sigSelectEndMeshes.connect(
            [this](std::vector<Mesh*> meshes) { inForce.push_back(meshes); }));
        connections.push_back(
            sigs->sigAlignSourcePicked.connect([this](Mesh* mesh) { sources.push_back(mesh); }));
        connections.push_back(
            sigs->sigAlignTargetPicked.connect([this](Mesh* mesh) { targets.push_back(mesh); }));
        connections.push_back(
            sigs->sigRemovedMeshId.connect([this](std::string id) { removedIds.push_back(id); }));

        context.scene = &scene;
        context.camera = &camera;
        context.centerToCenterMode = &centerMode;
        context.mouseCoordinatePoint = &mousePoint;
        context.supportPlacementCallbacks = &placements;
        context.tabWidth = 3.0f;
        context.tabHeight = 2.0f;
        context.bindGizmo = [this](const std::vector<Mesh*>& meshes) {
            gizmoBinds.push_back(meshes);
        };
        context.hideGizmo = [this] { ++gizmoHides; };
        context.selectAxis = [this](const glm::vec3& p) { axisPoints.push_back(p); };
    }

    void TearDown() override
    {
        for (auto& c : connections)
            c.disconnect();
        Sigs::release();
    }

    Mesh* add(Mesh* mesh)
    {
        scene.addToCoordinate(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    void click(const std::vector<Mesh*>& candidates, bool shift = false, bool point = true)
    {
        context.shift = shift;
        applyClickedMeshes(context, candidates, point);
    }

    Scene scene;
    Camera camera{800.0f, 600.0f};
    std::string frameId;
    int centerMode = 0;
    glm::vec3 mousePoint{0.0f};
    std::vector<SupportPlacementCallback> placements;
    ClickSelectionContext context;
    std::vector<boost::signals2::connection> connections;
    std::vector<std::vector<Mesh*>> requests, inForce, gizmoBinds;
    std::vector<Mesh*> sources, targets;
    std::vector<std::string> removedIds;
    std::vector<glm::vec3> axisPoints;
    int gizmoHides = 0;
};

} // namespace

TEST_F(ClickRules, EmptyClickClearsTheSelectionAnnouncesItAndHidesTheGizmo)
{
    Mesh* a = add(makeBox("a", {0, 0, 0}, {1, 1, 1}));
    scene.selectMeshes({a}, true);
    inForce.clear();
    camera.rotationCenter = {5, 5, 5};
    click({});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].empty());
    // The workspace's slot and the click each announce the empty selection.
    ASSERT_FALSE(inForce.empty());
    EXPECT_TRUE(inForce.back().empty());
    EXPECT_TRUE(scene.selectedMeshes.empty());
    EXPECT_EQ(gizmoHides, 1);
    ASSERT_EQ(gizmoBinds.size(), 1u);
    EXPECT_TRUE(gizmoBinds[0].empty());
    EXPECT_EQ(camera.rotationCenter, glm::vec3(0.0f));
}

TEST_F(ClickRules, PlainClickSelectsAndPivotsOnTheSelectionCentre)
{
    Mesh* a = add(makeBox("a", {0, 0, 0}, {2, 4, 6}));
    click({a});
    ASSERT_EQ(scene.selectedMeshes, std::vector<Mesh*>{a});
    ASSERT_EQ(gizmoBinds.size(), 1u);
    EXPECT_EQ(gizmoBinds[0], std::vector<Mesh*>{a});
    // The box sits in the frame at (100, 50, 0).
    EXPECT_NEAR(glm::length(camera.rotationCenter - glm::vec3(101, 52, 3)), 0.0f, 1e-4f);
}

TEST_F(ClickRules, HoldingTabOverAModelIsDroppedRemovedOrToggled)
{
    Mesh* model = add(makeBox("model", {0, 0, 0}, {10, 10, 1}));
    auto* tab = makeBox("tab", {2, 2, 0}, {3, 3, 1}, MeshType::TabMarker);
    model->add(tab);
    const std::string tabId = tab->uuid;

    // No Shift: the tab is dropped and the model selected.
    click({tab, model});
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{model});

    // Shift with a selection: both are toggled (the model leaves, the tab joins).
    click({tab, model}, true);
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{tab});

    // Tab placement: the tab is removed at once and nothing else happens.
    scene.selectMeshes({model}, true);
    requests.clear();
    context.placementMode = 2;
    click({tab, model});
    EXPECT_EQ(removedIds, std::vector<std::string>{tabId});
    EXPECT_TRUE(model->children.empty() || model->children.back()->kind != MeshType::TabMarker);
    EXPECT_EQ(scene.getMeshById(tabId), nullptr);
    EXPECT_TRUE(requests.empty());
}

TEST_F(ClickRules, TabPlacementSnapsToTheOutlineOrRemovesTheTabUnderThePoint)
{
    Mesh* loop = add(makeSquareLoop("loop"));
    scene.selectMeshes({loop}, true);
    context.placementMode = 2;
    struct Placed
    {
        glm::vec3 point;
        ClosestSegmentInfo segment;
        float width, height;
    };
    std::vector<Placed> placed;
    placements.push_back(
        [&](float x, float y, float z, const ClosestSegmentInfo& s, float w, float h) {
            placed.push_back({{x, y, z}, s, w, h});
        });

    // Not a valid surface point: nothing placed.
    mousePoint = {5, -1, 0};
    context.mousePointValid = false;
    click({loop});
    EXPECT_TRUE(placed.empty());

    // A valid point below the bottom edge snaps onto it.
    mousePoint = {5, -1, 0};
    context.mousePointValid = true;
    click({loop});
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(glm::length(placed[0].point - glm::vec3(5, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(placed[0].segment.meshId, loop->uuid);
    EXPECT_EQ(placed[0].width, 3.0f);
    EXPECT_EQ(placed[0].height, 2.0f);
    EXPECT_TRUE(requests.empty());

    // A click on a model that is not selected does nothing.
    Mesh* other = add(makeBox("other", {50, 50, 0}, {60, 60, 1}));
    click({other});
    EXPECT_EQ(placed.size(), 1u);

    // A tab child whose box holds the point in x and y is removed instead.
    auto* tab = makeBox("tab", {4, -2, 0}, {6, 0, 1}, MeshType::TabMarker);
    loop->add(tab);
    tab->updateBoundingBox();
    const std::string tabId = tab->uuid;
    mousePoint = {5, -1, 0};
    click({loop});
    EXPECT_EQ(removedIds, std::vector<std::string>{tabId});
    EXPECT_EQ(placed.size(), 1u);
}

// The facade's add-tab mode frees the marker itself when it hears of it;
// the click then leaves it alone instead of freeing it a second time.
TEST_F(ClickRules, ATabMarkerFreedByItsListenerIsNotFreedAgain)
{
    Mesh* loop = add(makeSquareLoop("loop"));
    scene.selectMeshes({loop}, true);
    context.placementMode = 2;
    context.mousePointValid = true;
    auto* tab = makeBox("tab", {4, -2, 0}, {6, 0, 1}, MeshType::TabMarker);
    loop->add(tab);
    tab->updateBoundingBox();
    const std::string tabId = tab->uuid;
    connections.push_back(Sigs::get()->sigRemovedMeshId.connect([this](std::string id) {
        if (Mesh* marker = scene.getMeshById(id)) {
            scene.remove(marker);
            delete marker;
        }
    }));
    mousePoint = {5, -1, 0};
    click({loop});
    EXPECT_EQ(removedIds, std::vector<std::string>{tabId});
    EXPECT_EQ(scene.getMeshById(tabId), nullptr);
    EXPECT_TRUE(loop->children.empty());
}

TEST_F(ClickRules, GroupMemberSelectsTheGroupAndShiftTogglesEveryMember)
{
    Mesh* a = add(makeBox("a", {0, 0, 0}, {1, 1, 1}));
    Mesh* b = add(makeBox("b", {2, 0, 0}, {3, 1, 1}));
    Mesh* c = add(makeBox("c", {4, 0, 0}, {5, 1, 1}));
    scene.makeGroup({a, b}, -1);
    click({b});
    EXPECT_EQ(scene.selectedMeshes, (std::vector<Mesh*>{a, b}));
    click({c}, true);
    EXPECT_EQ(scene.selectedMeshes, (std::vector<Mesh*>{a, b, c}));
    click({a}, true);
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{c});
}

TEST_F(ClickRules, ShiftClickTogglesOffTheLastMeshAndLeavesALoneTabAlone)
{
    Mesh* a = add(makeBox("a", {0, 0, 0}, {1, 1, 1}));
    click({a});
    camera.rotationCenter = {7, 7, 7};
    click({a}, true);
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.back().empty());
    EXPECT_TRUE(scene.selectedMeshes.empty());
    EXPECT_EQ(camera.rotationCenter, glm::vec3(0.0f));

    Mesh* tab = add(makeBox("tab", {0, 0, 0}, {1, 1, 1}, MeshType::TabMarker));
    scene.selectMeshes({tab}, true);
    requests.clear();
    camera.rotationCenter = {7, 7, 7};
    click({a}, true);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{tab});
    EXPECT_EQ(camera.rotationCenter, glm::vec3(0.0f));
}

TEST_F(ClickRules, ShiftClickOnACommittedStepFaceRemovesOnlyThatFace)
{
    Mesh* step = add(makeBox("step", {0, 0, 0}, {1, 1, 1}, MeshType::StepModel));
    scene.stepSelectAll = false;
    step->pickedFace = 3;
    click({step});
    EXPECT_EQ(step->selectedFaces, std::vector<int32_t>{3});
    step->pickedFace = 5;
    click({step}, true);
    EXPECT_EQ(step->selectedFaces, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{step});

    step->pickedFace = 3;
    click({step}, true);
    EXPECT_EQ(step->selectedFaces, std::vector<int32_t>{5});
    EXPECT_EQ(step->pickedFace, 5);
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{step});

    // Removing the last face drops the mesh from the selection.
    click({step}, true);
    EXPECT_TRUE(step->selectedFaces.empty());
    EXPECT_EQ(step->pickedFace, -1);
    EXPECT_TRUE(scene.selectedMeshes.empty());
}

TEST_F(ClickRules, HoverCandidatesTakeTheHoveredFaceOrDropFacesForWholeObjects)
{
    Mesh* step = add(makeBox("step", {0, 0, 0}, {1, 1, 1}, MeshType::StepModel));
    step->hoverFace = 4;
    step->selectedFaces = {2};
    step->savedPickedFace = 2;
    step->savedSelectedFaces = {2};
    scene.stepSelectAll = false;
    prepareHoverCandidates(scene, {step});
    EXPECT_EQ(step->pickedFace, 4);
    EXPECT_EQ(step->selectedFaces, std::vector<int32_t>{2});
    scene.stepSelectAll = true;
    prepareHoverCandidates(scene, {step});
    EXPECT_EQ(step->pickedFace, -1);
    EXPECT_TRUE(step->selectedFaces.empty());
    EXPECT_EQ(step->savedPickedFace, -1);
    EXPECT_TRUE(step->savedSelectedFaces->empty());
}

TEST_F(ClickRules, CentreToCentrePicksTheSourceThenTheTargets)
{
    Mesh* source = add(makeBox("source", {0, 0, 0}, {1, 1, 1}));
    Mesh* target = add(makeBox("target", {5, 0, 0}, {6, 1, 1}));
    scene.selectMeshes({source}, true);
    requests.clear();

    // State 1: a mesh outside the selection is not a source.
    centerMode = 1;
    camera.rotationCenter = {1, 1, 1};
    click({target});
    EXPECT_TRUE(sources.empty());
    EXPECT_TRUE(scene.centerMoveActive);
    EXPECT_EQ(camera.rotationCenter, glm::vec3(0.0f));
    click({source});
    EXPECT_EQ(sources, std::vector<Mesh*>{source});
    EXPECT_EQ(scene.centerMoveSourceId, source->uuid);
    EXPECT_EQ(scene.centerMoveState, 2);
    EXPECT_EQ(centerMode, 1); // the scene facade moves the mode on

    // State 2: an empty click resets the state; a mesh is the target and ends.
    centerMode = 2;
    click({});
    EXPECT_EQ(scene.centerMoveState, 0);
    EXPECT_EQ(centerMode, 2);
    click({target});
    EXPECT_EQ(targets, std::vector<Mesh*>{target});
    EXPECT_EQ(centerMode, 0);
    EXPECT_FALSE(scene.centerMoveActive);

    // State 3: every click on a mesh is a target, the mode stays.
    centerMode = 3;
    click({target});
    click({source});
    EXPECT_EQ(targets, (std::vector<Mesh*>{target, target, source}));
    EXPECT_EQ(centerMode, 3);
    // None of these changed the selection.
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{source});
}

TEST_F(ClickRules, FilteredCandidatesAndAxisMarkers)
{
    Mesh* parent = add(makeBox("parent", {0, 0, 0}, {1, 1, 1}));
    Mesh* child = makeBox("child", {0, 0, 0}, {1, 1, 1});
    parent->add(child);
    parent->pickable = false;
    Mesh* ignored = add(makeBox("image", {0, 0, 0}, {1, 1, 1}, MeshType::Image));
    scene.selectIgnoreType = MeshType::Image;
    auto* marker = new Sprite(glm::vec2(4, 4), std::string());
    marker->setPosWorld({20, 30, 0});
    scene.add("axis_sprite", marker);

    click({marker, child, ignored});
    ASSERT_EQ(axisPoints.size(), 1u);
    EXPECT_NEAR(glm::length(axisPoints[0] - glm::vec3(20, 30, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(scene.recordedOrigin - glm::vec3(20, 30, 0)), 0.0f, 1e-4f);
    // Nothing selectable remained: an empty selection.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].empty());
}

TEST_F(ClickRules, NearestOutlineSegmentIsReportedInTheWorkFrame)
{
    Mesh* loop = add(makeSquareLoop("loop"));
    // (5, -1, 0) in the frame is (105, 49, 0) in the world.
    const ClosestSegmentInfo info =
        closestSegmentInMesh(scene, loop, glm::vec3(105, 49, 0), nullptr);
    EXPECT_EQ(info.meshId, loop->uuid);
    // Segment 1 runs from vertex 1 back to vertex 0.
    EXPECT_NEAR(glm::length(info.segStart - glm::vec3(10, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(info.segEnd - glm::vec3(0, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(info.closestPoint - glm::vec3(5, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(info.direction - glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);

    // Into a world-aligned frame given explicitly.
    Mesh worldFrame("world", nullptr, MeshType::Coordinate);
    const ClosestSegmentInfo world =
        closestSegmentInMesh(scene, loop, glm::vec3(105, 49, 0), &worldFrame);
    EXPECT_NEAR(glm::length(world.closestPoint - glm::vec3(105, 50, 0)), 0.0f, 1e-4f);

    Mesh empty("empty", nullptr, MeshType::Model);
    EXPECT_TRUE(closestSegmentInMesh(scene, &empty, glm::vec3(0.0f), nullptr).meshId.empty());
    EXPECT_TRUE(closestSegmentInMesh(scene, nullptr, glm::vec3(0.0f), nullptr).meshId.empty());
}
