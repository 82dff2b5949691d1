// Delete, cut, copy and paste of the selection as undo steps with the
// project's 3D-model layers, and the facade's removal, clone and group
// operations around them.
#include "tests/workspace/ClipboardScene.h"

#include "model/Contour2DPath.h"
#include "model/Coordinates.h"
#include "scene/MeshType.h"
#include "scene/Sigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using clipboardtest::ClipboardScene;
using clipboardtest::LayerState;

namespace {

using Uuids = std::vector<std::string>;

// Each test gets its own ClipboardScene, so layers, groups, clipboard and undo steps start afresh.
class ClipboardCommands : public ::testing::Test
{
protected:
    void SetUp() override { s.facade(); }

    // Every uuid list the layer-restore signal carries while it lives.
    struct RestoreLog
    {
        // The slot captures this and writes to calls, so the log must stay at one address while
        // connected.
        RestoreLog()
            : connection(Sigs::get()->sigModelLayersChanged.connect(
                  [this](std::map<int, std::string>, std::vector<glm::vec3>, bool restore,
                         Uuids uuids) { calls.emplace_back(restore, uuids); }))
        {
        }
        // Declared before connection on purpose: members are built in this order and destroyed in
        // reverse, so the list exists before the first signal can arrive and outlives the slot
        // that fills it.
        std::vector<std::pair<bool, Uuids>> calls;
        // Disconnects by itself when the log goes out of scope, so no later signal reaches a
        // destroyed log.
        boost::signals2::scoped_connection connection;
    };

    // Tells a missing mesh (0) from one restored correctly (1) and one restored twice (2), which a
    // plain search could not.
    int count(const std::vector<Mesh*>& group, const Mesh* mesh)
    {
        return static_cast<int>(std::count(group.begin(), group.end(), mesh));
    }

    ClipboardScene s;
};

} // namespace

// Undo must put the mesh back into both groups without doubling it. The second cycle would show a
// membership record that is kept and applied again.
TEST_F(ClipboardCommands, AMeshInTwoGroupsReturnsToBothOnceAfterTwoCycles)
{
    Mesh* drawing = s.node(MeshType::Vector2D, "d");
    Mesh* other = s.node(MeshType::Vector2D, "o");
    s.scene().makeGroup({drawing, other}, -1);
    s.scene().makeGroup({other, drawing}, -1);

    for (int cycle = 0; cycle < 2; ++cycle) {
        s.select({drawing});
        EXPECT_TRUE(s.facade().deleteSelection());
        EXPECT_FALSE(s.inScene(drawing));
        for (const auto& group : s.scene().meshGroups)
            EXPECT_EQ(count(group, drawing), 0);
        s.facade().undo();
        EXPECT_TRUE(s.inScene(drawing));
        EXPECT_TRUE(drawing->visibility());
        ASSERT_EQ(s.scene().meshGroups.size(), 2u);
        for (const auto& group : s.scene().meshGroups) {
            EXPECT_EQ(count(group, drawing), 1);
            // A restored mesh is appended, not put back at its old index: the first group goes
            // from {drawing, other} to {other, drawing}.
            EXPECT_EQ(group.back(), drawing);
        }
    }
}

// When a deletion takes the last parts of a STEP model, the signal also names the model node,
// after the parts, although that node stays in the scene.
TEST_F(ClipboardCommands, DeletingEveryChildOfAStepModelReportsTheModelNode)
{
    Mesh* step = s.node(MeshType::StepModel, "housing.step");
    step->stepFaceCount = 6;
    Mesh* first = s.node(MeshType::StepEdges, "face1", step);
    Mesh* second = s.node(MeshType::StepEdges, "face2", step);
    RestoreLog log;

    s.select({first, second});
    s.facade().deleteSelection();
    ASSERT_FALSE(log.calls.empty());
    // The first value is the signal's restore flag; a deletion sends false.
    EXPECT_FALSE(log.calls.front().first);
    EXPECT_EQ(log.calls.front().second, (Uuids{first->uuid, second->uuid, step->uuid}));
    EXPECT_TRUE(s.inScene(step)); // the emptied node itself stays

    // With one part left the node is not reported.
    s.facade().undo();
    // Drops whatever was logged up to and including the undo, so that front() below is the next
    // deletion's call.
    log.calls.clear();
    s.select({first});
    s.facade().deleteSelection();
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.front().second, Uuids{first->uuid});
}

// Emptying a layer node deletes the node too, and its layer leaves the project. Undo has to
// rebuild layers 3 and 5 separately, each with its own uuids, and not pour all four into one of
// them.
TEST_F(ClipboardCommands, UndoingADeleteAcrossTwoLayersGivesEachItsOwnList)
{
    Mesh* nodeA = s.layerNode("A");
    Mesh* a = s.node(MeshType::Model, "a", nodeA);
    Mesh* nodeB = s.layerNode("B");
    Mesh* b = s.node(MeshType::Model, "b", nodeB);
    Mesh* loose = s.node(MeshType::Model, "loose");
    s.addLayer(3, "A", {nodeA->uuid, a->uuid});
    s.addLayer(5, "B", {nodeB->uuid, b->uuid});
    s.addLayer(7, "loose", {loose->uuid});
    const LayerState before = s.layers();

    s.select({a, b});
    s.facade().deleteSelection();
    // Layer 7 was not touched by the selection and must come through unchanged.
    EXPECT_EQ(s.layers(), (LayerState{{7, {"loose", {loose->uuid}}}}));
    for (Mesh* gone : {a, b, nodeA, nodeB})
        EXPECT_FALSE(s.inScene(gone)) << gone->name;
    // Deleted meshes may not stay selected or keep the gizmo showing.
    EXPECT_TRUE(s.scene().selectedMeshes.empty());
    EXPECT_FALSE(s.workspace.gizmoOn);

    s.facade().undo();
    EXPECT_EQ(s.layers(), before);
    EXPECT_EQ(a->parent, nodeA);
    // The parents must return as well as the models: a under its layer node, and that node under
    // the coordinate system.
    EXPECT_EQ(nodeA->parent, s.system());
    for (Mesh* back : {a, b, nodeA, nodeB})
        EXPECT_TRUE(s.inScene(back)) << back->name;

    s.facade().redo();
    EXPECT_EQ(s.layers(), (LayerState{{7, {"loose", {loose->uuid}}}}));
}

// A layer that loses some of its meshes stays in the project, so undo meets an existing entry with
// id 4 and has to add the uuid to it.
TEST_F(ClipboardCommands, ARestoreForAListedLayerMergesIntoIt)
{
    Mesh* first = s.node(MeshType::Model, "first");
    Mesh* second = s.node(MeshType::Model, "second");
    s.addLayer(4, "pair", {first->uuid, second->uuid});
    const LayerState before = s.layers();

    // The layer keeps `second`, so it stays listed; undo must not add a
    // second layer with the same id.
    s.select({first});
    s.facade().deleteSelection();
    EXPECT_EQ(s.layers(), (LayerState{{4, {"pair", {second->uuid}}}}));
    s.facade().undo();
    EXPECT_EQ(s.layers(), before);
    // Counts the project's own list, so a second entry for the same layer would be noticed.
    EXPECT_EQ(s.project().lst3DModels.size(), 1);
}

// Pasting after a cut goes back under the original parents and revives the original layers, where
// pasting a copy makes new ones. The meshes put in are clones, and their colours are those
// recorded at the cut.
TEST_F(ClipboardCommands, CutThenPastePutsModelsBackUnderTheirParentsInTheRecordedColours)
{
    const glm::vec3 red(1.0f, 0.0f, 0.0f), blue(0.0f, 0.0f, 1.0f);
    Mesh* nodeA = s.layerNode("A");
    Mesh* a = s.node(MeshType::Model, "a", nodeA, red);
    Mesh* nodeB = s.layerNode("B");
    Mesh* b = s.node(MeshType::Model, "b", nodeB, blue);
    s.addLayer(1, "A", {nodeA->uuid});
    s.addLayer(2, "B", {nodeB->uuid});
    // The layers list just their nodes, not the models, so removing a model must be traced to its
    // layer through the parent.
    const LayerState before = s.layers();

    s.select({a, b});
    s.facade().cutSelection();
    EXPECT_TRUE(s.layers().empty());
    EXPECT_FALSE(s.inScene(a));
    EXPECT_TRUE(s.scene().clipboardFromCut);
    // Repainted meanwhile: the paste takes the colours of the cut.
    a->setColor(glm::vec3(0.3f), true);

    s.facade().pasteSelection();
    ASSERT_EQ(nodeA->children.size(), 1u);
    ASSERT_EQ(nodeB->children.size(), 1u);
    Mesh* cloneA = nodeA->children.front();
    Mesh* cloneB = nodeB->children.front();
    EXPECT_NE(cloneA, a);
    // The original is grey (0.3) by now, so red can only come from the colour stored when it was
    // cut.
    EXPECT_EQ(cloneA->material->color, red);
    EXPECT_EQ(cloneB->material->color, blue);
    EXPECT_EQ(s.layers(), before);

    s.facade().undo();
    EXPECT_TRUE(s.layers().empty());
    EXPECT_TRUE(nodeA->children.empty());
    s.facade().redo();
    EXPECT_EQ(s.layers(), before);
    // Redo brings back the same clone object. A fresh clone would leave later undo steps pointing
    // at a mesh that is no longer in the tree.
    EXPECT_EQ(nodeA->children, std::vector<Mesh*>{cloneA});
}

// After the undo the models are in the scene again, so the clipboard is emptied with it. A paste
// then finds nothing and must not add an undo step, which the unchanged depth shows.
TEST_F(ClipboardCommands, UndoingACutPutsTheModelsAndLayersBackAndEmptiesTheClipboard)
{
    Mesh* nodeA = s.layerNode("A");
    Mesh* a = s.node(MeshType::Model, "a", nodeA);
    s.addLayer(1, "A", {nodeA->uuid});
    const LayerState before = s.layers();

    s.select({a});
    s.facade().cutSelection();
    s.facade().undo();
    EXPECT_EQ(s.layers(), before);
    EXPECT_EQ(a->parent, nodeA);
    EXPECT_TRUE(s.inScene(a));
    EXPECT_TRUE(s.scene().clipboardMeshes.empty());
    const std::size_t depth = s.undoDepth();
    s.facade().pasteSelection();
    EXPECT_EQ(s.undoDepth(), depth);
}

// Parts of the same STEP model that follow each other in the selection are pasted into one new
// model node with one layer, rather than a layer per part.
TEST_F(ClipboardCommands, ConsecutiveStepPartsOfOneModelShareOneNewLayer)
{
    Mesh* step = s.node(MeshType::StepModel, "housing.step");
    step->stepFaceCount = 4;
    Mesh* first = s.node(MeshType::StepEdges, "p1", step);
    Mesh* second = s.node(MeshType::StepEdges, "p2", step);
    s.addLayer(1, "housing.step", {step->uuid});

    s.select({first, second});
    s.facade().copySelection();
    s.facade().pasteSelection();

    ASSERT_EQ(s.project().lst3DModels.size(), 2);
    const Graphics* made = s.project().lst3DModels.back();
    ASSERT_EQ(made->getMeshesUuidList().size(), 1u);
    // The layer lists only the holder node; the cloned parts are reached through its children.
    Mesh* holder = s.scene().getMeshById(made->getMeshesUuidList().front());
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder, step);
    EXPECT_EQ(holder->kind, MeshType::StepModel);
    EXPECT_EQ(holder->parent, s.system());
    // More than two children would mean that the holder was cloned along with the original's parts
    // and the pasted ones then added.
    ASSERT_EQ(holder->children.size(), 2u); // only the two clones
    EXPECT_NE(holder->children[0], first);
    // rfind with position 0 is a starts-with test, so a clone may carry a suffix after the
    // original name.
    EXPECT_EQ(holder->children[0]->name.rfind("p1", 0), 0u);
    EXPECT_EQ(holder->children[1]->name.rfind("p2", 0), 0u);
    EXPECT_EQ(step->children.size(), 2u);
}

// Both kinds shift by +5 in X: the drawing from -4 to 1, the model from 1 to 6. The drawing's
// clone joins the active drawing layer and takes its colour, while the model's clone gets a new
// project layer.
TEST_F(ClipboardCommands, PasteShiftsByFiveMillimetresAlongXIntoTheLayers)
{
    Mesh* model = s.node(MeshType::Model, "m");
    model->setPosLocal(glm::vec3(1.0f, 2.0f, 3.0f));
    Mesh* drawingLayer = s.layerNode("drawings");
    // The active layer is set before the paste, because the drawing's clone is expected in this
    // node and in the colour set next.
    s.scene().activeLayerId = drawingLayer->uuid;
    s.scene().activeLayerColor = glm::vec3(0.0f, 1.0f, 0.0f);
    Mesh* drawing = s.node(MeshType::Vector2D, "d", drawingLayer);
    drawing->setPosLocal(glm::vec3(-4.0f, 0.0f, 0.0f));
    s.addLayer(1, "m", {model->uuid});

    s.select({model, drawing});
    s.facade().copySelection();
    s.facade().pasteSelection();

    ASSERT_EQ(drawingLayer->children.size(), 2u);
    Mesh* drawingClone = drawingLayer->children.back();
    EXPECT_EQ(drawingClone->getPosLocal(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(drawingClone->material->color, glm::vec3(0.0f, 1.0f, 0.0f));

    // The model's copy sits in a new layer node of its own.
    ASSERT_EQ(s.project().lst3DModels.size(), 2);
    Mesh* node = s.scene().getMeshById(s.project().lst3DModels.back()->getMeshesUuidList().at(0));
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->children.size(), 1u);
    // The shift is in the clone's local position, so the new node itself must not add it a second
    // time.
    EXPECT_EQ(node->children.front()->getPosLocal(), glm::vec3(6.0f, 2.0f, 3.0f));
}

// The new layer and its node live and die with the paste step. Repeating undo and redo shows that
// neither the layer entry nor the clone is added twice.
TEST_F(ClipboardCommands, UndoOfAPasteWithdrawsItsLayersAndRedoBringsThemBackOnce)
{
    Mesh* nodeA = s.layerNode("A");
    Mesh* a = s.node(MeshType::Model, "a", nodeA);
    s.addLayer(1, "A", {nodeA->uuid});
    const LayerState before = s.layers();

    s.select({a});
    s.facade().copySelection();
    s.facade().pasteSelection();
    const LayerState after = s.layers();
    // The original layer plus the one made for the copy.
    ASSERT_EQ(after.size(), 2u);
    Mesh* node = s.scene().getMeshById(s.project().lst3DModels.back()->getMeshesUuidList().at(0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name, "A"); // the copy takes its layer node's name
    Mesh* clone = node->children.at(0);

    for (int cycle = 0; cycle < 2; ++cycle) {
        s.facade().undo();
        EXPECT_EQ(s.layers(), before);
        EXPECT_FALSE(s.inScene(clone));
        EXPECT_FALSE(s.inScene(node));
        s.facade().redo();
        EXPECT_EQ(s.layers(), after);
        EXPECT_EQ(s.project().lst3DModels.size(), 2);
        EXPECT_TRUE(s.inScene(clone));
        EXPECT_TRUE(clone->visibility());
        // Exactly one child, and the same object as before the undo: redo reattaches the clone
        // instead of making another.
        EXPECT_EQ(node->children, std::vector<Mesh*>{clone});
    }
}

// The first paste revives layer 1, so the second must find it listed and add just a clone. Undoing
// the second paste may not withdraw the layer, since the first clone still needs it.
TEST_F(ClipboardCommands, PastingOneCutTwiceKeepsTheLayerTheFirstPasteBroughtBack)
{
    Mesh* nodeA = s.layerNode("A");
    Mesh* a = s.node(MeshType::Model, "a", nodeA);
    s.addLayer(1, "A", {nodeA->uuid});

    s.select({a});
    s.facade().cutSelection();
    s.facade().pasteSelection();
    const LayerState once = s.layers();
    s.facade().pasteSelection();
    EXPECT_EQ(nodeA->children.size(), 2u);
    EXPECT_EQ(s.layers(), once);
    s.facade().undo();
    EXPECT_EQ(s.layers(), once);
    EXPECT_EQ(nodeA->children.size(), 1u);
}

// Copying is an undo step of its own. The clipboard holds pointers to the originals, and clones
// are made at paste time; once the copy is undone, a paste has nothing to do and adds no step.
TEST_F(ClipboardCommands, UndoOfACopyEmptiesTheClipboard)
{
    Mesh* model = s.node(MeshType::Model, "m");
    s.select({model});
    s.facade().copySelection();
    EXPECT_EQ(s.scene().clipboardMeshes, std::vector<Mesh*>{model});
    s.facade().undo();
    EXPECT_TRUE(s.scene().clipboardMeshes.empty());
    const std::size_t depth = s.undoDepth();
    s.facade().pasteSelection();
    EXPECT_EQ(s.undoDepth(), depth);
}

// Both models lead to the same parent, so the node must be recorded a single time, after its
// models. Recording it per model would delete and restore it twice.
TEST_F(ClipboardCommands, ALayerNodeIsDeletedOnceWithItsModels)
{
    Mesh* nodeA = s.layerNode("A");
    Mesh* a1 = s.node(MeshType::Model, "a1", nodeA);
    Mesh* a2 = s.node(MeshType::Model, "a2", nodeA);
    RestoreLog log;
    s.select({a1, a2});
    s.facade().deleteSelection();
    EXPECT_FALSE(s.inScene(nodeA));
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.front().second, (Uuids{a1->uuid, a2->uuid, nodeA->uuid}));
    s.facade().undo();
    EXPECT_EQ(nodeA->parent, s.system());
    // Undo also keeps the order of the children, a1 before a2.
    EXPECT_EQ(nodeA->children, (std::vector<Mesh*>{a1, a2}));
    EXPECT_TRUE(s.inScene(a2));
}

// A selection may mix tab markers with drawings, and the marker's place in it must not matter. The
// second round uses the drawing that the first round's undo put back.
TEST_F(ClipboardCommands, TabMarkersAreDeletedFirstOrNotAndComeBackOnUndo)
{
    // The generator keeps its tab records when a marker goes (they leave with
    // their operation), so only the scene shows the deletion.
    Mesh* first = s.node(MeshType::TabMarker, "t1");
    Mesh* drawing = s.node(MeshType::Vector2D, "d");
    Mesh* second = s.node(MeshType::TabMarker, "t2");
    for (const std::vector<Mesh*>& selection :
         {std::vector<Mesh*>{first, drawing}, std::vector<Mesh*>{drawing, second}}) {
        s.select(selection);
        s.facade().deleteSelection();
        for (Mesh* mesh : selection)
            EXPECT_FALSE(s.inScene(mesh)) << mesh->name;
        s.facade().undo();
        for (Mesh* mesh : selection)
            EXPECT_TRUE(s.inScene(mesh)) << mesh->name;
    }
}

// The result maps each source uuid to its clone's uuid. The order of the input matters, because
// cloning a parent takes its whole subtree along.
TEST_F(ClipboardCommands, CloningByUuidsInEitherOrderOfParentAndChild)
{
    Mesh* parent = s.layerNode("P");
    Mesh* child = s.node(MeshType::Model, "c", parent);

    // Parent first: its subtree once; the child is then already mapped.
    auto clones = s.facade().cloneMeshesByUuids({parent->uuid, child->uuid, "", "unknown"});
    // Four uuids go in and two entries come out: the empty and the unknown one are skipped without
    // failing the call.
    ASSERT_EQ(clones.size(), 2u);
    Mesh* parentClone = s.scene().getMeshById(clones.at(parent->uuid));
    ASSERT_NE(parentClone, nullptr);
    EXPECT_EQ(parentClone->parent, s.system());
    // Clones start hidden, children included, so a caller that wants them seen has to show them.
    EXPECT_FALSE(parentClone->visibility());
    ASSERT_EQ(parentClone->children.size(), 1u);
    EXPECT_EQ(parentClone->children.front()->uuid, clones.at(child->uuid));
    EXPECT_FALSE(parentClone->children.front()->visibility());
    // The child was not cloned a second time beside itself, because the parent's subtree had
    // already covered it.
    EXPECT_EQ(parent->children.size(), 1u);

    // Child first: cloned beside itself, then again inside the parent's
    // clone, which now also holds the child's first clone.
    clones = s.facade().cloneMeshesByUuids({child->uuid, parent->uuid});
    ASSERT_EQ(parent->children.size(), 2u);
    Mesh* childClone = parent->children.back();
    // The first mapping wins: the child's uuid still leads to the clone beside it, not to the
    // later one inside the parent's clone.
    EXPECT_EQ(clones.at(child->uuid), childClone->uuid);
    Mesh* secondParentClone = s.scene().getMeshById(clones.at(parent->uuid));
    ASSERT_NE(secondParentClone, nullptr);
    EXPECT_EQ(secondParentClone->children.size(), 2u);
    // The child's first clone was part of the parent's subtree when that was cloned, so it appears
    // as a source itself.
    EXPECT_EQ(clones.count(childClone->uuid), 1u);

    EXPECT_TRUE(s.facade().cloneMeshesByUuids({}).empty());
}

// The target's list is replaced, not extended: "old" goes and the one clone comes in, while the
// unknown "gone" is skipped. The colour is the target layer's, with 255 turned into 1.0.
TEST_F(ClipboardCommands, CloningALayerPaintsTheClonesInTheTargetColour)
{
    Mesh* model = s.node(MeshType::Model, "m");
    Graphics* from = s.addLayer(1, "from", {model->uuid, "gone"});
    Graphics* to = s.addLayer(2, "to", {"old"});
    to->setColor(QColor(255, 0, 0));
    s.facade().cloneModelMeshes(from, to);
    ASSERT_EQ(to->getMeshesUuidList().size(), 1u);
    Mesh* clone = s.scene().getMeshById(to->getMeshesUuidList().front());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent, s.system());
    EXPECT_EQ(clone->material->color, glm::vec3(1.0f, 0.0f, 0.0f));

    // Nothing found: the target keeps its list.
    Graphics* empty = s.addLayer(3, "empty", {"gone"});
    // With no mesh found there is nothing to replace the list with, so the clone from the first
    // call stays listed.
    s.facade().cloneModelMeshes(empty, to);
    EXPECT_EQ(to->getMeshesUuidList(), Uuids{clone->uuid});
}

// The sweep needs two conditions together: bCurSchemeWidget is true and no coordinate system holds
// an operation. The three calls go from an operation present, to the flag off, to both conditions
// met.
TEST_F(ClipboardCommands, OrphanToolpathsAreSweptOnlyWhenNoSystemHoldsAnOperation)
{
    Mesh* path = s.node(MeshType::Toolpath, "path");
    Mesh* nested = s.node(MeshType::Toolpath, "nested", s.layerNode("ops"));
    Mesh* model = s.node(MeshType::Model, "m");
    auto* system = new Coordinates();
    s.project().lstCoordinate.insert(0, system);
    auto* operation = new Contour2DPath();
    // One operation is enough to hold back the sweep, even though nothing links it to the toolpath
    // meshes.
    system->setPath({operation});

    s.facade().sanitizeSchemeOrphanToolpathMeshes();
    EXPECT_TRUE(s.inScene(path));

    system->setPath({});
    s.project().bCurSchemeWidget = false;
    s.facade().sanitizeSchemeOrphanToolpathMeshes();
    EXPECT_TRUE(s.inScene(path));

    s.project().bCurSchemeWidget = true;
    s.facade().sanitizeSchemeOrphanToolpathMeshes();
    EXPECT_FALSE(s.inScene(path));
    // The sweep also reaches toolpaths below another node, and leaves meshes of other kinds alone.
    EXPECT_FALSE(s.inScene(nested));
    EXPECT_TRUE(s.inScene(model));
    // The operation was taken out of the system by the empty setPath above, so it is freed here.
    delete operation;
}

// Removes the meshes an operation refers to, its previews and its tab markers, and takes them out
// of their groups. Meshes it does not refer to stay, even one of the same kind such as kept.
TEST_F(ClipboardCommands, RemovalOfAnOperationsMeshesLeavesEveryGroup)
{
    Mesh* preview = s.node(MeshType::Toolpath, "preview");
    Mesh* contour = s.node(MeshType::Vector2D, "contour");
    Mesh* tab = s.node(MeshType::TabMarker, "tab");
    Mesh* kept = s.node(MeshType::Toolpath, "kept");
    s.scene().makeGroup({preview, kept}, -1);
    Contour2DPath operation;
    operation.setType(PathType::Contour2D);
    operation.setMapGcodeMeshesUuid({{0, {preview->uuid, "gone"}}});
    support record;
    record.idmesh = tab->uuid;
    // The second record has no mesh set, and the preview map names an unknown "gone"; neither may
    // stop the removal.
    operation.setSupportList({record, support()});

    s.facade().deletePathMeshesFromPaths(&operation);
    // A null operation is accepted and changes nothing.
    s.facade().deletePathMeshesFromPaths(nullptr);
    EXPECT_FALSE(s.inScene(preview));
    EXPECT_FALSE(s.inScene(tab));
    EXPECT_TRUE(s.inScene(contour));
    EXPECT_TRUE(s.inScene(kept));
    EXPECT_EQ(s.scene().meshGroups.front(), std::vector<Mesh*>{kept});
}

// The result is the new group's index, or -1 when none of the uuids is found. In that case no
// empty group may be left behind; with one of two found, the group holds just that one.
TEST_F(ClipboardCommands, GroupsOfFoundMeshesOnly)
{
    Mesh* one = s.node(MeshType::Model, "one");
    EXPECT_EQ(s.facade().makeMeshGroup({}), -1);
    EXPECT_EQ(s.facade().makeMeshGroup({"none", "neither"}), -1);
    EXPECT_TRUE(s.scene().meshGroups.empty());
    EXPECT_EQ(s.facade().makeMeshGroup({"none", one->uuid}), 0);
    EXPECT_EQ(s.scene().meshGroups.at(0), std::vector<Mesh*>{one});
}

// A deleted mesh must outlive its removal because undo needs it, so it waits in retiredMeshes.
// Undo takes it off that list and redo puts it back; clearing the scene empties the list.
TEST_F(ClipboardCommands, DeletedMeshesStayRetiredUntilUndoneAndGoWithAClearedScene)
{
    Mesh* model = s.node(MeshType::Model, "model");
    // Counts instead of searching, so a mesh retired twice would show as 2.
    const auto retired = [this](const Mesh* mesh) {
        const std::vector<Mesh*>& list = s.scene().retiredMeshes;
        return std::count(list.begin(), list.end(), mesh);
    };
    s.select({model});
    s.facade().deleteSelection();
    EXPECT_EQ(retired(model), 1);
    s.facade().undo();
    EXPECT_EQ(retired(model), 0) << "back in the scene, the scene's tree owns it";
    EXPECT_TRUE(s.inScene(model));
    s.facade().redo();
    EXPECT_EQ(retired(model), 1);

    // After the redo the model is retired, not in the scene. Binding the gizmo to it checks that
    // clearScene also releases meshes held through the retired list.
    s.workspace.bindGizmo({model});
    s.facade().clearScene();
    EXPECT_TRUE(s.scene().retiredMeshes.empty());
    EXPECT_TRUE(s.workspace.gizmoBound.empty()) << "the gizmo must not keep a destroyed mesh";
}
