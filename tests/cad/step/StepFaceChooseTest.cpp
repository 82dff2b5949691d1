// Face choose sessions and the face selection maps: what each begin and end
// keeps or clears, and the conversions between a mesh's own face selection
// and a map kept by operations.

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFacePicking.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "scene/Sigs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace StepFaceSelection;

// The choose state sits behind free functions, not in the fixture, so the tests of one process
// share it. Resetting it both before and after each test keeps a session or a flag set by one test
// from reaching the next, whatever order they run in.
class StepFaceChoose : public ::testing::Test
{
protected:
    void SetUp() override { resetStepFaceChooseStateForTest(); }
    void TearDown() override { resetStepFaceChooseStateForTest(); }
};

TEST_F(StepFaceChoose, NoSessionRunsAtFirstAndNothingIsMarked)
{
    // A change mark made while no session runs is dropped, not stored for later, so the flag stays
    // false after the call.
    EXPECT_FALSE(isSimilarityChooseActive());
    markCurrentChooseFaceSelectionChanged();
    EXPECT_FALSE(hasCurrentChooseFaceSelectionChanged());
    const StepFaceSimilarityConfig& c = g_step_face_similarity_config();
    EXPECT_TRUE(c.useTopShading);
    EXPECT_EQ(c.coneSemiAngleTolerance, 0.0873);
    EXPECT_EQ(c.downFacingCosine, 0.9659);
    EXPECT_EQ(c.featureHeightTolerance, 159.0);
}

TEST_F(StepFaceChoose, BeginsSetTheKindAndThePlainPickOption)
{
    // Each begin is a lambda without captures, which converts to the plain function pointer held
    // here. `kind` is the session kind expected after the call, with 0 for no session.
    struct Case
    {
        const char* name;
        void (*begin)();
        int32_t kind;
        bool plain;
    };
    const Case cases[] = {
        {"similarity", [] { beginSimilarityChoose(true); }, 1, false},
        {"thread hole", [] { beginThreadHoleChoose(true, true, false, false); }, 2, false},
        {"thread wall with plain picks",
         [] { beginThreadWallChoose(true, false, false, false, true); }, 3, true},
        {"inactive thread hole", [] { beginThreadHoleChoose(false, false, false, false, true); }, 0,
         false},
    };
    // The last row passes false as its first argument: no session starts, the kind stays 0, and
    // the request for plain picks in its fifth argument is ignored. In the third row the same
    // argument takes effect because the session does start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.begin();
        EXPECT_EQ(stepFaceChooseState().chooseSessionKind, c.kind);
        EXPECT_EQ(isSimilarityChooseActive(), c.kind != 0);
        // The config carries its own active flag beside the session kind, so a begin or an end has
        // to update both; otherwise readers of the one would disagree with readers of the other.
        EXPECT_EQ(g_step_face_similarity_config().similarityChooseActive, c.kind != 0);
        EXPECT_EQ(stepFaceChooseState().allowPlainFacePick, c.plain);
        // Ending inside the loop lets the next row start without a session. The inactive row
        // relies on this, since it could otherwise find the kind left by the row before it.
        endSimilarityChoose();
        EXPECT_FALSE(isSimilarityChooseActive());
    }
}

TEST_F(StepFaceChoose, ChangeMarkOutlivesTheEndAndTheNextBeginClearsIt)
{
    beginSimilarityChoose(true);
    // The mark is stored because a session is running. It can still be read after the end, so a
    // caller may close the session first and ask afterwards, but it has to ask before another
    // begin.
    markCurrentChooseFaceSelectionChanged();
    endSimilarityChoose();
    EXPECT_TRUE(hasCurrentChooseFaceSelectionChanged());
    beginSimilarityChoose(true);
    EXPECT_FALSE(hasCurrentChooseFaceSelectionChanged());
}

TEST_F(StepFaceChoose, BoundsOptionsReplaceChainAndFeatureGrowth)
{
    // `c` refers to the live config, so the checks below see what each call changed without
    // fetching it again.
    StepFaceSimilarityConfig& c = g_step_face_similarity_config();
    c.chainSelection = c.featureSelection = true;
    // With both arguments false the call leaves chain and feature growth as they were. One true
    // argument is enough to switch both off, as the second call shows.
    setPocketBoundsChooseOptions(false, false);
    EXPECT_TRUE(c.chainSelection && c.featureSelection);
    setPocketBoundsChooseOptions(false, true);
    EXPECT_FALSE(c.chainSelection);
    EXPECT_FALSE(c.featureSelection);
    EXPECT_TRUE(c.pocketSameBoundsSize);
    // The next begin clears the bounds flags again.
    beginSimilarityChoose(true);
    EXPECT_FALSE(c.pocketSameBoundsSize);
}

TEST_F(StepFaceChoose, ContextAndExcludedHoles)
{
    // Either argument alone can make a context: an empty map with 0 gives none, an empty map with
    // 3 gives one, and so does a map with one mesh and 0.
    setCurrentChooseFaceSelectionContext({}, 0);
    EXPECT_FALSE(stepFaceChooseState().hasCurrentChooseFaceSelectionContext);
    setCurrentChooseFaceSelectionContext({}, 3);
    EXPECT_TRUE(stepFaceChooseState().hasCurrentChooseFaceSelectionContext);
    setCurrentChooseFaceSelectionContext({{"a", {1}}}, 0);
    EXPECT_TRUE(stepFaceChooseState().hasCurrentChooseFaceSelectionContext);
    // Handing the stored map back in keeps it.
    setCurrentChooseFaceSelectionContext(stepFaceChooseState().currentChooseFaceSelectionMap, 0);
    // The argument was the very map the setter writes to, so the setter must not empty its target
    // before it has taken the new content. One entry left shows that nothing was lost.
    EXPECT_EQ(stepFaceChooseState().currentChooseFaceSelectionMap.size(), 1u);

    // Set before the begin, the excluded holes do not last.
    setThreadHoleChooseExcludedLogicalHoleIds({{"b", 2}, {"a", 5}, {"b", 2}, {"ab", 1}});
    // Four ids go in and three are kept: the repeated {"b", 2} is dropped and the rest are sorted
    // by the string first, which puts {"a", 5} before {"ab", 1} although 5 is the larger number.
    EXPECT_EQ(stepFaceChooseState().threadHoleExcludedLogicalHoleIds,
              (std::vector<LogicalClosedHoleId>{{"a", 5}, {"ab", 1}, {"b", 2}}));
    beginThreadHoleChoose(true, false, false, true);
    EXPECT_TRUE(stepFaceChooseState().threadHoleExcludedLogicalHoleIds.empty());
    // The context has the opposite lifetime to the excluded holes: it may be set ahead of the
    // begin, lasts through it, and is cleared by the end.
    EXPECT_TRUE(stepFaceChooseState().hasCurrentChooseFaceSelectionContext);
    endSimilarityChoose();
    EXPECT_FALSE(stepFaceChooseState().hasCurrentChooseFaceSelectionContext);
}

class StepFaceMaps : public StepFaceChoose
{
protected:
    void SetUp() override
    {
        StepFaceChoose::SetUp();
        // The view is given its scene before it is installed, so code that reaches the scene
        // through the installed view does not meet a view without one.
        view.mainScene = &scene;
        SceneView::install(&view);
        // The slot captures the fixture and counts calls whatever they carry. It has to be
        // disconnected in TearDown, because a later signal would otherwise write into a destroyed
        // fixture.
        selectionConnection = Sigs::get()->sigSelectionChanged.connect(
            [this](std::vector<Mesh*>, bool) { ++selectionSignals; });
        scene.activateCoordinate(
            scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Work"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the slot first, then the installed view, whose
        // pointer would dangle once the fixture is gone, and the choose state last.
        selectionConnection.disconnect();
        SceneView::install(nullptr);
        StepFaceChoose::TearDown();
    }

    Mesh* stepModel(const std::string& uuid)
    {
        // `meshes` owns the mesh and the caller gets a plain pointer, which stays valid as the
        // vector grows because only the unique_ptrs move. The mesh is not added to the scene, so
        // tests pass it to the functions directly.
        meshes.push_back(std::make_unique<Mesh>("Faces", nullptr, MeshType::StepModel));
        Mesh* mesh = meshes.back().get();
        mesh->uuid = uuid;
        return mesh;
    }

    Scene scene;
    SceneView view;
    std::vector<std::unique_ptr<Mesh>> meshes;
    int selectionSignals = 0;
    boost::signals2::connection selectionConnection;
};

TEST_F(StepFaceMaps, CommittedIdsAndCapture)
{
    Mesh* a = stepModel("A");
    a->selectedFaces = {0, 5, 3, 5};
    a->pickedFace = 9;
    // Zero is not taken as a face and the second 5 is dropped, so {0, 5, 3, 5} gives {5, 3} in the
    // order first seen. The picked face 9 counts only when the list gives nothing, as the next
    // check shows.
    EXPECT_EQ(collectCommittedStepFaceIds(a), (std::vector<int32_t>{5, 3}));
    a->selectedFaces.clear();
    EXPECT_EQ(collectCommittedStepFaceIds(a), (std::vector<int32_t>{9}));
    Mesh* none = stepModel("N");
    EXPECT_TRUE(collectCommittedStepFaceIds(none).empty());

    Mesh* b = stepModel("B");
    b->kind = MeshType::Model;
    b->pickedFace = 2;
    // The input holds a null, a repeated mesh, a mesh of another kind with a picked face, and a
    // STEP model without faces. Only A gets an entry; a mesh without faces is left out, not stored
    // with an empty list.
    const StepFaceSelectionMap map = captureStepFaceSelectionMap({a, nullptr, a, b, none});
    EXPECT_EQ(map, (StepFaceSelectionMap{{"A", {9}}}));
}

TEST_F(StepFaceMaps, RestorePutsFacesOnVisibleStepModelsAndAnnouncesOnce)
{
    // The scene owns this one.
    auto* a = new Mesh("Faces", nullptr, MeshType::StepModel);
    a->uuid = "A";
    scene.addToCoordinate(a);
    // The map names meshes by uuid, so the restore depends on this lookup. If it failed, the
    // checks below would say nothing about the restore itself.
    ASSERT_EQ(scene.getMeshById("A"), a);
    // The session is needed for the mark checked below, since a change made outside one is not
    // recorded.
    beginSimilarityChoose(true);
    // From {4, 2, 4, -1} the repeated 4 and the -1 are dropped, so two faces are put back and 2 is
    // returned. Their order is kept, and the last of them, 2, becomes the picked face.
    EXPECT_EQ(restoreStepFaceSelectionMapToScene({{"A", {4, 2, 4, -1}}}), 2);
    EXPECT_EQ(a->selectedFaces, (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(a->pickedFace, 2);
    EXPECT_EQ(a->savedPickedFace, 2);
    EXPECT_EQ(*a->savedSelectedFaces, (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(selectionSignals, 1);
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{a});
    EXPECT_TRUE(hasCurrentChooseFaceSelectionChanged());
    EXPECT_EQ(captureCurrentStepFaceSelectionMap(), (StepFaceSelectionMap{{"A", {4, 2}}}));

    // Nothing left to select: the faces go, nothing is announced.
    EXPECT_EQ(restoreStepFaceSelectionMapToScene({{"A", {0}}}), 0);
    EXPECT_TRUE(a->selectedFaces.empty());
    EXPECT_EQ(a->pickedFace, -1);
    EXPECT_EQ(a->savedPickedFace, -1);
    EXPECT_EQ(selectionSignals, 1);

    // A hidden model is left alone.
    a->show(false);
    a->selectedFaces = {7};
    EXPECT_EQ(restoreStepFaceSelectionMapToScene({{"A", {1}}}), 0);
    // Face 7 was set after hiding the mesh, so it would show both a replacement by face 1 and a
    // mere clearing. Neither happens, and the returned count is 0.
    EXPECT_EQ(a->selectedFaces, std::vector<int32_t>{7});
    EXPECT_EQ(selectionSignals, 1);
}

TEST_F(StepFaceMaps, EditsOfOneMeshSelection)
{
    Mesh* a = stepModel("A");
    std::vector<Mesh*> list{a, nullptr, a};
    normalizeSelectedMeshes(list);
    EXPECT_EQ(list, std::vector<Mesh*>{a});

    struct Case
    {
        std::vector<int32_t> faces;
        int32_t picked;
        std::vector<int32_t> expectedFaces;
        int32_t expectedPicked;
    };
    // {7, 3, 3, 0} becomes {3, 7}. A picked face outside that list, 5, gives way to 7 at its end,
    // while 3 is in the list and stays. With an empty list the picked face 4 becomes the
    // selection, and with nothing valid in either place the pick stays -1.
    for (const Case& c : {Case{{7, 3, 3, 0}, 5, {3, 7}, 7}, Case{{7, 3, 3, 0}, 3, {3, 7}, 3},
                          Case{{}, 4, {4}, 4}, Case{{0}, -1, {}, -1}}) {
        a->selectedFaces = c.faces;
        a->pickedFace = c.picked;
        normalizeMeshStepFaceSelection(a);
        EXPECT_EQ(a->selectedFaces, c.expectedFaces);
        EXPECT_EQ(a->pickedFace, c.expectedPicked);
    }

    a->selectedFaces = {5, 2, 5};
    a->pickedFace = 5;
    // Both copies of 5 go. As 5 was also the picked face, the pick falls to -1 and does not move
    // on to the remaining 2, unlike removePickedStepFace, which picks a remaining face.
    removeStepFaceIdsFromSelection(a, {5});
    EXPECT_EQ(a->selectedFaces, std::vector<int32_t>{2});
    EXPECT_EQ(a->pickedFace, -1);
    addStepFaceIdsToSelection(a, {9, 2, 1});
    EXPECT_EQ(a->selectedFaces, (std::vector<int32_t>{1, 2, 9}));

    std::vector<Mesh*> selected;
    // The list follows the mesh's faces: a mesh with faces is added once, a second call adds no
    // duplicate, and once its last face is gone the same call takes it out.
    syncSelectedMeshList(a, selected);
    EXPECT_EQ(selected, std::vector<Mesh*>{a});
    syncSelectedMeshList(a, selected);
    EXPECT_EQ(selected, std::vector<Mesh*>{a});
    deselectStepFace(a, 1);
    removeStepFaceIdsFromSelection(a, {2, 9});
    syncSelectedMeshList(a, selected);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(a->pickedFace, -1);
}

// The 3D view's picks: the picked face alone on its mesh while other meshes
// keep theirs, the view's list in step, and the choosing card told of a
// change only by a pick taken during a session.
TEST_F(StepFaceMaps, PicksKeepTheListInStepAndMarkOnlyASessionChanged)
{
    Mesh* a = stepModel("A");
    Mesh* b = stepModel("B");
    b->selectedFaces = {4};
    b->pickedFace = 4;
    std::vector<Mesh*> list{b};

    // Face 1 is selected but 3 is picked, so the result {3} shows that a plain pick replaces the
    // mesh's faces instead of adding to them.
    a->selectedFaces = {1};
    a->pickedFace = 3;
    EXPECT_TRUE(selectPickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, std::vector<int32_t>{3});
    EXPECT_EQ(b->selectedFaces, std::vector<int32_t>{4});
    EXPECT_EQ(list, (std::vector<Mesh*>{b, a}));
    EXPECT_FALSE(hasCurrentChooseFaceSelectionChanged());

    // Without a picked face, or on another kind of mesh, every pick is
    // refused and changes nothing, the session's mark included.
    beginSimilarityChoose(true);
    using Pick = bool (*)(Mesh*, std::vector<Mesh*>&);
    Mesh* plain = stepModel("P");
    plain->kind = MeshType::Model;
    // This mesh has a valid picked face, so its kind is the only reason left to refuse it.
    plain->pickedFace = 2;
    for (Pick pick :
         {Pick(selectPickedStepFace), Pick(expandPickedStepFace), Pick(removePickedStepFace)}) {
        a->pickedFace = -1;
        EXPECT_FALSE(pick(a, list));
        EXPECT_FALSE(pick(plain, list));
        EXPECT_FALSE(pick(nullptr, list));
        EXPECT_EQ(a->selectedFaces, std::vector<int32_t>{3});
        EXPECT_TRUE(plain->selectedFaces.empty());
        EXPECT_EQ(list, (std::vector<Mesh*>{b, a}));
        EXPECT_FALSE(hasCurrentChooseFaceSelectionChanged());
    }

    a->pickedFace = 6;
    // Expanding adds 6 to the existing {3}. Mesh `a` is already in the list, so it keeps its
    // single place after `b`.
    EXPECT_TRUE(expandPickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, (std::vector<int32_t>{3, 6}));
    EXPECT_EQ(list, (std::vector<Mesh*>{b, a}));
    EXPECT_TRUE(hasCurrentChooseFaceSelectionChanged());

    // Withdrawing one of two faces leaves the other picked; withdrawing the
    // last takes the mesh out of the list.
    beginSimilarityChoose(true);
    a->pickedFace = 3;
    EXPECT_TRUE(removePickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, std::vector<int32_t>{6});
    EXPECT_EQ(a->pickedFace, 6);
    EXPECT_EQ(list, (std::vector<Mesh*>{b, a}));
    // The begin above cleared the mark left by the expansion, so this one can only come from the
    // removal.
    EXPECT_TRUE(hasCurrentChooseFaceSelectionChanged());
    // No new pick is needed here: the first removal left 6 as the picked face, and this call
    // withdraws it.
    EXPECT_TRUE(removePickedStepFace(a, list));
    EXPECT_TRUE(a->selectedFaces.empty());
    EXPECT_EQ(a->pickedFace, -1);
    EXPECT_EQ(list, std::vector<Mesh*>{b});
    EXPECT_EQ(b->selectedFaces, std::vector<int32_t>{4});
}

} // namespace
