// Selection through the facade: layers, uuids, STEP widening, the repair
// after undo and redo, the kind queries in their selection and id-list
// forms, grouping per owner and the picking switches.

#include "tests/support/FacadeView.h"
#include "tests/workspace/FacadeScene.h"

#include "render/gizmo/GizmoController.h"
#include "scene/Sigs.h"
#include "workspace/Interaction.h"
#include "workspace/commands/Command.h"
#include "workspace/commands/CommandManager.h"

#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <string>
#include <vector>

namespace {

using facadetest::FacadeScene;

// Takes meshes out of the scene on undo and puts them back on redo, as the
// creation commands do.
class TakeOutOnUndo : public Command
{
public:
    // Keeps raw pointers and owns neither the scene nor the meshes. They have to outlive the
    // command, which is why the fixture clears the history while its scene still exists.
    TakeOutOnUndo(Scene* scene, std::vector<Mesh*> meshes) : scene(scene), meshes(meshes) {}
    void redo() override
    {
        for (Mesh* mesh : meshes)
            scene->addToCoordinate(mesh);
    }
    void undo() override
    {
        for (Mesh* mesh : meshes)
            scene->remove(mesh);
    }
    // The boxes are already in the scene when the command is added, so its effect counts as
    // applied and no first redo is needed.
    bool appliedBeforeAdd() const override { return true; }

    Scene* scene;
    std::vector<Mesh*> meshes;
};

// The hub's selection signals in the order they came.
struct SelectionSignals
{
    // The handlers capture this, so the object has to stay where it was constructed for as long as
    // it listens.
    SelectionSignals()
    {
        Sigs* hub = Sigs::get();
        connections.emplace_back(
            hub->sigSelectionChanged.connect([this](std::vector<Mesh*> meshes, bool flag) {
                // The flag is kept in the recorded name, so a test that expects "selection" also
                // checks that the flag was false.
                order.push_back(flag ? "selection+" : "selection");
                last = meshes;
            }));
        connections.emplace_back(hub->sigSelectMeshes.connect([this](std::vector<Mesh*> meshes) {
            order.push_back("changed");
            last = meshes;
        }));
        // Records the name alone; last keeps the meshes of the signal before it.
        connections.emplace_back(hub->sigSelectEndMeshes.connect(
            [this](std::vector<Mesh*>) { order.push_back("finished"); }));
    }
    std::vector<std::string> order;
    std::vector<Mesh*> last;
    // Declared last and so destroyed first: the handlers are disconnected before the vectors they
    // write to are gone.
    std::vector<boost::signals2::scoped_connection> connections;
};

// A layer holds uuids and not mesh pointers, so it may name meshes that are not in the scene.
Graphics layerOf(std::vector<std::string> uuids)
{
    Graphics layer;
    layer.setMeshesUuidList(std::move(uuids));
    return layer;
}

class SelectQuery : public ::testing::Test
{
protected:
    void SetUp() override { CommandManager::instance()->clearHistory(); }
    // Runs before the members are destroyed, so commands pointing at this scene's meshes do not
    // outlive it.
    void TearDown() override { CommandManager::instance()->clearHistory(); }

    FacadeScene work;
    // The facade is one shared instance, pointed at this test's view. It must be declared after
    // work, whose view its initialiser uses.
    Interaction* facade =
        &facadeWorkingWith(*Interaction::getInstance(), work.app.workspaceView.get());
};

TEST_F(SelectQuery, LayerSelectionTakesDrawnNodesBelowGroupsAndLeavesMarkers)
{
    Mesh* node = work.group(MeshType::ModelLayer);
    Mesh* outline = work.box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(1.0f), node);
    Mesh* marker = work.box(MeshType::TabMarker, glm::vec3(0.0f), glm::vec3(1.0f), node);
    Mesh* other = work.box(MeshType::Model);
    // The layer names the group node and not its children, plus one uuid that matches nothing and
    // must be passed over.
    Graphics layer = layerOf({node->uuid, "gone"});
    SelectionSignals heard;

    // Something outside the layer is selected first: selecting a layer adds to the selection, and
    // unselecting it must leave this mesh alone.
    facade->SelectMeshes({other->uuid});
    facade->selectMeshes(&layer);
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{other, outline}));
    EXPECT_EQ(work.app.gizmoController->boundMeshes, (std::vector<Mesh*>{other, outline}));
    // The gizmo turns planar once the flat outline is bound, even though a Model mesh is bound
    // with it.
    EXPECT_TRUE(work.app.gizmoController->planar);
    EXPECT_FALSE(marker->selected);
    // Guards the call to back(), which is undefined on an empty vector.
    ASSERT_FALSE(heard.order.empty());
    EXPECT_EQ(heard.order.back(), "selection");

    // Cleared so that the exact signal sequence of the unselect can be compared.
    heard.order.clear();
    facade->unselectMeshes(&layer);
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{other}));
    EXPECT_EQ(work.app.gizmoController->boundMeshes, (std::vector<Mesh*>{other}));
    EXPECT_EQ(heard.order, (std::vector<std::string>{"selection", "finished"}));

    // A layer whose meshes are gone changes nothing and says nothing.
    heard.order.clear();
    Graphics emptied = layerOf({"gone"});
    facade->unselectMeshes(&emptied);
    EXPECT_TRUE(heard.order.empty());
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{other}));
}

TEST_F(SelectQuery, UuidSelectionSkipsHiddenAndUnknownMeshesAndLookupsDoNot)
{
    Mesh* hidden = work.box(MeshType::Model);
    Mesh* shown = work.box(MeshType::Model);
    hidden->show(false);
    const std::vector<std::string> uuids{hidden->uuid, "gone", shown->uuid};

    // Despite its noun name this call sets the selection; getSelectedMeshes reads it.
    facade->selectedMeshes(uuids);
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{shown}));
    // A plain lookup ignores visibility, so the hidden mesh is returned too. Results follow the
    // order of the uuids, with the unknown one left out.
    EXPECT_EQ(facade->getMeshesByIds(uuids), (std::vector<Mesh*>{hidden, shown}));
    // An empty list clears the selection here.
    facade->selectedMeshes({});
    EXPECT_TRUE(facade->getSelectedMeshes().empty());

    EXPECT_EQ(facade->SelectMeshes(uuids), (std::vector<Mesh*>{shown}));
    // The capitalised form differs: when no uuid can be selected it returns an empty list and
    // keeps the earlier selection, as the next check shows.
    EXPECT_EQ(facade->SelectMeshes({hidden->uuid}), std::vector<Mesh*>());
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{shown}));
}

TEST_F(SelectQuery, PathLookupsTakeEachUuidOnceAndFilterByKindAndAllowedIds)
{
    Mesh* outline = work.box(MeshType::Vector2D);
    Mesh* step = work.box(MeshType::StepModel);
    Mesh* second = work.box(MeshType::Vector2D);

    // The outline is listed twice but returned once, at the place of its first mention.
    EXPECT_EQ(facade->getPathSlectedMeshes({outline->uuid, step->uuid, outline->uuid}),
              (std::vector<Mesh*>{outline, step}));
    const std::vector<std::string> mixed{step->uuid, outline->uuid, "gone", second->uuid};
    // Results keep the order of the id list, so outline comes before second, with the step mesh
    // filtered out by kind and "gone" by lookup.
    EXPECT_EQ(Interaction::GetPathSlectedMeshes(mixed, MeshType::Vector2D),
              (std::vector<Mesh*>{outline, second}));
    EXPECT_EQ(Interaction::GetPathSlectedMeshes(mixed, MeshType::Vector2D, {second->uuid}),
              (std::vector<Mesh*>{second}));
    // An empty list of allowed ids admits nothing. It does not mean that the filter is off; the
    // overload without that argument is the unfiltered one.
    EXPECT_TRUE(Interaction::GetPathSlectedMeshes(mixed, MeshType::Vector2D, {}).empty());
    EXPECT_EQ(facade->getContour3DPathAddSupportMeshes({outline->uuid, outline->uuid}, false),
              (std::vector<Mesh*>{outline}));
}

TEST_F(SelectQuery, UndoDropsMeshesThatLeftTheSceneFromTheSelection)
{
    Mesh* leaving = work.box(MeshType::Model);
    Mesh* staying = work.box(MeshType::Model);
    // Added while both boxes are in the scene, matching what the command reports through
    // appliedBeforeAdd.
    CommandManager::instance()->add(new TakeOutOnUndo(work.scene(), {leaving}));
    work.scene()->selectMeshes({leaving, staying}, true);
    SelectionSignals heard;

    facade->undo();
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{staying}));
    // Without this guard the unsigned size() - 2 below would wrap round on a short list.
    ASSERT_GE(heard.order.size(), 2u);
    // The last two signals are fixed, while others may come before them during the undo.
    EXPECT_EQ(heard.order[heard.order.size() - 2], "changed");
    EXPECT_EQ(heard.order.back(), "finished");
    EXPECT_EQ(heard.last, (std::vector<Mesh*>{staying}));
    // One mesh is still selected, so the gizmo has something to act on and stays enabled.
    EXPECT_TRUE(work.app.gizmoController->enabled);

    // Redo brings the mesh back; nothing selected is gone, nothing changes.
    facade->redo();
    // The returned mesh is in the scene again but is not selected again: the repair removes from
    // the selection and never adds.
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{staying}));

    // This time the undo takes away everything selected, which must switch the gizmo off and hide
    // it.
    CommandManager::instance()->add(new TakeOutOnUndo(work.scene(), {leaving, staying}));
    work.scene()->selectMeshes({leaving, staying}, true);
    facade->undo();
    EXPECT_TRUE(facade->getSelectedMeshes().empty());
    EXPECT_FALSE(work.app.gizmoController->enabled);
    EXPECT_FALSE(work.app.gizmoController->visible);
    // Puts both boxes back in the scene before the fixture goes down. The gizmo is then enabled by
    // hand, since the emptied selection had switched it off.
    facade->redo();
    work.app.gizmoController->setEnabled(true);
}

TEST_F(SelectQuery, StepPartsWidenToTheirWholeModelOnce)
{
    Mesh* root = work.group(MeshType::StepModel);
    Mesh* faces = work.box(MeshType::StepModel, glm::vec3(0.0f), glm::vec3(1.0f), root);
    Mesh* edges = work.box(MeshType::StepEdges, glm::vec3(0.0f), glm::vec3(1.0f), root);
    // This edges mesh has no STEP model above it, so there is nothing to widen it to.
    Mesh* loose = work.box(MeshType::StepEdges);
    Mesh* outline = work.box(MeshType::Vector2D);

    // Edges come before faces here, and the outline stands between the two.
    work.scene()->selectMeshes({edges, outline, faces, loose}, true);
    facade->updateSelectedMeshes();
    // The first STEP part pulls in its whole model in child order, so faces now precede edges. The
    // later faces entry adds nothing, the outline keeps its place after the model, and the loose
    // edges drop out.
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{faces, edges, outline}));
}

// One row per selection: the kinds selected, then the expected answers of
// the selection queries Image, Vector, 3DModel, 3DModelAndVector,
// StepMesh, StepMeshModel, StepMeshOr3DModelOrVector, GCodeMesh,
// 3DModelOrStepMesh, and of the id-list queries in the same order (the
// first seven).
struct KindRow
{
    // Each answer string has one character per query, with 1 for true. For "010000100" the Vector
    // query and the combined StepMeshOr3DModelOrVector query say yes and the rest say no.
    std::vector<int> kinds;
    const char* selectionAnswers;
    const char* idAnswers;
};

TEST_F(SelectQuery, KindQueriesInSelectionAndIdListForms)
{
    const int I = MeshType::Image, V = MeshType::Vector2D, M = MeshType::Model,
              S = MeshType::StepModel, E = MeshType::StepEdges, T = MeshType::Toolpath;
    // The two forms disagree by design of this table. Faces with edges count as Vector but not as
    // 3DModel in the selection form, and the other way round in the id form. A toolpath counts as
    // Vector in both, but as 3DModel just by id. Keep such differences when changing a query, as
    // callers may use either form.
    const KindRow rows[] = {
        {{}, "000000000", "0000000"},        {{I}, "100000000", "1000000"},
        {{V}, "010000100", "0100001"},       {{M}, "001000101", "0010001"},
        {{S, V}, "010100100", "0001001"},    {{M, V}, "000100100", "0001001"},
        {{S, E}, "010001101", "0010011"},    {{S}, "010011101", "0010111"},
        {{T}, "010000010", "0110000"},       {{M, I}, "000000000", "0000000"},
        {{M, S, E}, "000000101", "0010001"},
    };
    for (const KindRow& row : rows) {
        std::vector<Mesh*> meshes;
        for (int kind : row.kinds)
            meshes.push_back(work.box(kind));
        // Boxes of earlier rows stay in the scene, so the selection has to be emptied for each
        // row.
        work.scene()->unselectMeshes();
        if (!meshes.empty())
            work.scene()->selectMeshes(meshes, true);
        const std::vector<std::string> ids = FacadeScene::ids(meshes);
        // The order of these calls must match the order named above KindRow, since the characters
        // are compared by position.
        const std::string selection{
            facade->isSelectedImage() ? '1' : '0',
            facade->isSelectedVector() ? '1' : '0',
            facade->isSelected3DModel() ? '1' : '0',
            facade->isSelected3DModelAndVector() ? '1' : '0',
            facade->isSelectedStepMesh() ? '1' : '0',
            facade->isSelectedStepMeshModel() ? '1' : '0',
            facade->isSelectedStepMeshOr3DModelOrVector() ? '1' : '0',
            facade->isSelectedGCodeMesh() ? '1' : '0',
            facade->isSelected3DModelOrStepMesh() ? '1' : '0',
        };
        const std::string byIds{
            facade->isSelectedImage(ids) ? '1' : '0',
            facade->isSelectedVector(ids) ? '1' : '0',
            facade->isSelected3DModel(ids) ? '1' : '0',
            facade->isSelected3DModelAndVector(ids) ? '1' : '0',
            facade->isSelectedStepMesh(ids) ? '1' : '0',
            facade->isSelectedStepMeshModel(ids) ? '1' : '0',
            facade->isSelectedStepMeshOr3DModelOrVector(ids) ? '1' : '0',
        };
        // row is a reference into the array, so subtracting the array's start gives its index. A
        // loop by value would break this.
        SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
        EXPECT_EQ(selection, row.selectionAnswers);
        EXPECT_EQ(byIds, row.idAnswers);
        EXPECT_EQ(facade->isSelected(), !meshes.empty());

        // The same ids with unknown ones around them answer alike; only
        // unknown ids answer false everywhere.
        std::vector<std::string> padded{"gone"};
        padded.insert(padded.end(), ids.begin(), ids.end());
        EXPECT_EQ(facade->isSelected3DModel(padded), facade->isSelected3DModel(ids));
    }
    // Two unknown ids, so that the answer false does not hang on the list being empty.
    const std::vector<std::string> unknown{"gone", "lost"};
    for (bool answer :
         {facade->isSelectedImage(unknown), facade->isSelectedVector(unknown),
          facade->isSelected3DModel(unknown), facade->isSelected3DModelAndVector(unknown),
          facade->isSelectedStepMesh(unknown), facade->isSelectedStepMeshModel(unknown),
          facade->isSelectedStepMeshOr3DModelOrVector(unknown)})
        EXPECT_FALSE(answer);
}

TEST_F(SelectQuery, OwnerGroupingCountsDrawingsImagesAndOwners)
{
    Mesh* root = work.group(MeshType::StepModel);
    Mesh* faces = work.box(MeshType::StepModel, glm::vec3(0.0f), glm::vec3(1.0f), root);
    Mesh* edges = work.box(MeshType::StepEdges, glm::vec3(0.0f), glm::vec3(1.0f), root);
    Mesh* image = work.box(MeshType::Image);
    Mesh* outline = work.box(MeshType::Vector2D);
    Mesh* model = work.box(MeshType::Model);
    Mesh* path = work.box(MeshType::Toolpath);

    // A count other than zero shows whether the call writes to it: with nothing selected it stays
    // 5 while whole STEP models are selected, but becomes 0 once stepSelectAll is off.
    int count = 5;
    EXPECT_TRUE(facade->getMapSelectedMeshes(count).empty());
    EXPECT_EQ(count, 5);
    work.scene()->stepSelectAll = false;
    EXPECT_TRUE(facade->getMapSelectedMeshes(count).empty());
    EXPECT_EQ(count, 0);
    work.scene()->stepSelectAll = true;

    // The selection mixes the parts of one STEP model with loose meshes, and puts the image
    // between faces and edges so that grouping has to reach across it.
    work.scene()->selectMeshes({faces, image, edges, outline, model, path}, true);
    count = 0;
    const auto owners = facade->getMapSelectedMeshes(count);
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners.at(root), (std::vector<Mesh*>{faces, edges}));
    // A plain model is grouped under its scene parent, just as the STEP parts are under their
    // root. The toolpath gets no group and adds nothing to the count.
    EXPECT_EQ(owners.at(model->parent), (std::vector<Mesh*>{model}));
    EXPECT_EQ(count, 4); // an image, a drawing and two owners

    // With stepSelectAll off there is no grouping: the map is empty and the count is the number of
    // selected meshes, 6 here with the toolpath included.
    work.scene()->stepSelectAll = false;
    count = 7;
    EXPECT_TRUE(facade->getMapSelectedMeshes(count).empty());
    EXPECT_EQ(count, 6);
    work.scene()->stepSelectAll = true;
}

TEST_F(SelectQuery, NarrowingKeepsOrderAndSwitchesReachScenePickingAndWorkspace)
{
    Mesh* first = work.box(MeshType::Vector2D);
    Mesh* model = work.box(MeshType::Model);
    Mesh* second = work.box(MeshType::Vector2D);
    work.scene()->selectMeshes({second, model, first}, true);

    // The ids are given in the opposite order to the selection. The result follows the selection,
    // so second stays ahead of first.
    facade->SetSelectedMeshesForTypeAndIDS(MeshType::Vector2D, {first->uuid, second->uuid});
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{second, first}));
    facade->SetSelectedMeshesForType(MeshType::Vector2D);
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{second, first}));
    // Kind and id must both match: first is listed by id but is an outline and not a model, so
    // nothing is left.
    facade->SetSelectedMeshesForTypeAndIDS(MeshType::Model, {first->uuid});
    EXPECT_TRUE(facade->getSelectedMeshes().empty());
    // Narrowing an empty selection leaves it empty; the model dropped earlier does not come back.
    facade->SetSelectedMeshesForType(MeshType::Model);
    EXPECT_TRUE(facade->getSelectedMeshes().empty());

    facade->SetSelectIgnore(MeshType::StepModel);
    EXPECT_EQ(work.scene()->selectIgnoreType, MeshType::StepModel);
    // The mouse pick switch ends up as the application's pending click, so it is tested on and
    // then off.
    facade->SetMousePick(true);
    EXPECT_TRUE(work.app.clickPending);
    facade->SetMousePick(false);
    EXPECT_FALSE(work.app.clickPending);
    facade->setKeyShiftSimulation(true);
    EXPECT_TRUE(work.app.keyShiftSimulation);
    // The first argument sets whole-model selection and the second sets expansion. Opposite values
    // in both calls would expose swapped arguments.
    facade->setStepSelectModeToAll(false, true);
    EXPECT_FALSE(work.scene()->stepSelectAll);
    EXPECT_TRUE(work.scene()->stepSelectExpand);
    facade->setStepSelectModeToAll(true, false);
    EXPECT_TRUE(work.scene()->stepSelectAll);
    EXPECT_FALSE(work.scene()->stepSelectExpand);

    // A model alone is not a 2D shape; the answer turns true once the outline is selected.
    work.scene()->selectMeshes({model}, true);
    EXPECT_FALSE(facade->isSelected2DShape());
    work.scene()->selectMeshes({first}, false);
    EXPECT_TRUE(facade->isSelected2DShape());
}

} // namespace
