// From a click to a face selection: the thread-hole rule, picks that select
// over every visible model (same bounds, similar holes and walls), the
// select, expand and remove entries in each kind of session, and the
// counts a card shows for a choice.

#include "cad/step/selection/DisplayCounts.h"
#include "cad/step/selection/SimilarFaceSelection.h"
#include "cad/step/selection/StepFacePicking.h"
#include "cad/step/selection/ThreadHolePick.h"
#include "geometry/MathConstants.h"
#include "tests/cad/step/StepMeshFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StepFaceSelection;
using namespace stepmeshfixture;
using Ids = std::vector<int32_t>;

StepFaceRecord boss(int32_t id, float x, double radius, double span = Math::kTwoPi)
{
    StepFaceRecord r = faceRecord(id, StepSurfaceKind::Cylinder, {0, 0, 1}, 0, 10, radius);
    r.origin = {x, 50.0f, 0.0f};
    r.angularSpan = span;
    r.wallZMin = 0;
    r.wallZMax = 10;
    r.wallHeight = 10;
    return r;
}

class PickRules : public StepMeshScene
{
protected:
    static StepFaceSimilarityConfig& config() { return g_step_face_similarity_config(); }

    // Faces 1 and 2: halves of a hole d 6 at x 0; 3: d 6.08 at x 20; 4:
    // d 6.12 at x 40; 5: d 6, 5 deep, at x 60; 6: d 6 at x 80, shaded; 7:
    // a plane; 8: a boss d 10 at x 100; 9: a boss d 6 at x 120.
    Mesh* holePlate(const Ids& shaded = {6})
    {
        Mesh* mesh = stepMesh({boreRecord(1, 0, 0, 3, 0, 10, Math::kPi),
                               boreRecord(2, 0, 0, 3, 0, 10, Math::kPi),
                               boreRecord(3, 20, 0, 3.04, 0, 10, Math::kTwoPi),
                               boreRecord(4, 40, 0, 3.06, 0, 10, Math::kTwoPi),
                               boreRecord(5, 60, 0, 3, 5, 10, Math::kTwoPi),
                               boreRecord(6, 80, 0, 3, 0, 10, Math::kTwoPi),
                               planeRecord(7, {0, 0, 1}), boss(8, 100, 5), boss(9, 120, 3)},
                              std::vector<std::vector<int32_t>>(9), {});
        presetFeatureShading(mesh, shaded);
        return mesh;
    }

    static Ids pickThreadHole(Mesh* mesh, int32_t face, Ids before = {})
    {
        mesh->selectedFaces = std::move(before);
        mesh->pickedFace = face;
        stepFaceThreadHoleSelection(mesh);
        return mesh->selectedFaces;
    }
};

using ThreadHoleRule = PickRules;
using SimilarFaces = PickRules;
using FaceChoiceRules = PickRules;
using DisplayCounts = PickRules;

TEST_F(ThreadHoleRule, HolesByTheSessionsOptions)
{
    Mesh* mesh = holePlate();
    struct Case
    {
        const char* what;
        bool diameter, depth, any;
        int32_t picked;
        Ids selected;
    };
    const Case cases[] = {
        {"the picked hole alone", false, false, false, 2, {1, 2, 7}},
        {"diameters 0.08 apart, not 0.12, any depth", true, false, false, 1, {1, 2, 3, 5, 7}},
        {"diameter and depth", true, true, false, 1, {1, 2, 3, 7}},
        {"depth alone", false, true, false, 3, {1, 2, 3, 4, 7}},
        {"any unshaded hole", false, false, true, 1, {1, 2, 3, 4, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beginThreadHoleChoose(true, c.diameter, c.depth, c.any);
        EXPECT_EQ(pickThreadHole(mesh, c.picked, {7, 7}), c.selected);
        EXPECT_EQ(mesh->pickedFace, c.picked);
    }

    // A shaded hole, a plane and a boss are withdrawn; no pick, no change.
    beginThreadHoleChoose(true, false, false, true);
    for (int32_t face : {6, 7, 8}) {
        SCOPED_TRACE(face);
        EXPECT_EQ(pickThreadHole(mesh, face, {face, 3}), Ids{3});
        EXPECT_EQ(mesh->pickedFace, -1);
    }
    EXPECT_EQ(pickThreadHole(mesh, -1, {4}), Ids{4});
}

TEST_F(SimilarFaces, SameBoundsAcrossModels)
{
    // Floors of 10 x 20 and 20 x 10 at z 0 on two models, one 10 x 20.002,
    // one 10 x 20 at z 1; face 5 has no triangles (no box).
    const auto floors = [&](float wide) {
        return stepMesh({planeRecord(1, {0, 0, 1}), planeRecord(2, {0, 0, 1}),
                         planeRecord(3, {0, 0, 1}), planeRecord(4, {0, 0, 1}),
                         planeRecord(5, {0, 0, 1})},
                        std::vector<std::vector<int32_t>>(5),
                        {level(1, 0, 0, 10, 20, 0), level(2, 30, 0, 30 + wide, 10, 0),
                         level(3, 60, 0, 70, 20.002f, 0), level(4, 90, 0, 100, 20, 1)});
    };
    Mesh* a = floors(20);
    Mesh* b = floors(20);
    config().similarityChooseActive = true;
    std::vector<Mesh*> list{a, b};

    config().pocketSameBoundsSize = true;
    a->pickedFace = 1;
    ASSERT_TRUE(selectSameBoundsFaces(a, StepFacePickMode::Replace, &list));
    EXPECT_EQ(a->selectedFaces, (Ids{1, 2, 4}));
    EXPECT_EQ(b->selectedFaces, (Ids{1, 2, 4}));
    EXPECT_EQ(a->pickedFace, 4) << "the largest after a replace";

    config().pocketSameBoundsCenterZ = true;
    a->pickedFace = 1;
    ASSERT_TRUE(selectSameBoundsFaces(a, StepFacePickMode::Replace, &list));
    EXPECT_EQ(a->selectedFaces, (Ids{1, 2})) << "both tests";
    b->pickedFace = 2;
    ASSERT_TRUE(selectSameBoundsFaces(b, StepFacePickMode::Remove, &list));
    EXPECT_TRUE(a->selectedFaces.empty());
    EXPECT_EQ(list, std::vector<Mesh*>{}) << "both models lost every face";

    // No usable box: the face alone on its model.
    b->selectedFaces = {3};
    a->pickedFace = 5;
    ASSERT_TRUE(selectSameBoundsFaces(a, StepFacePickMode::Replace, &list));
    EXPECT_EQ(a->selectedFaces, Ids{5});
    EXPECT_TRUE(b->selectedFaces.empty());
    EXPECT_EQ(list, std::vector<Mesh*>{a});
}

TEST_F(SimilarFaces, ThreadHolesAndWallsOverAllModels)
{
    Mesh* a = holePlate();
    Mesh* b = holePlate();
    std::vector<Mesh*> list;

    // Any hole over all models; the excluded hole cannot start a choice.
    beginThreadHoleChoose(true, false, false, true);
    const int32_t holeOf3 = a->stepFaceCache->stepFaceWorldRecords[2].closedHoleId;
    setThreadHoleChooseExcludedLogicalHoleIds({{a->uuid, holeOf3}});
    EXPECT_TRUE(isThreadHoleChooseExcluded(a->uuid, holeOf3));
    EXPECT_FALSE(isThreadHoleChooseExcluded(b->uuid, holeOf3));
    EXPECT_FALSE(isThreadHolePickFace(a, 3));
    EXPECT_FALSE(isThreadHolePickFace(a, 6)) << "shaded";
    EXPECT_TRUE(isThreadHolePickFace(b, 3));
    a->pickedFace = 1;
    ASSERT_TRUE(selectSimilarThreadHoles(a, true, &list));
    EXPECT_EQ(a->selectedFaces, (Ids{1, 2, 4, 5}));
    EXPECT_EQ(b->selectedFaces, (Ids{1, 2, 3, 4, 5}));
    EXPECT_EQ(list, (std::vector<Mesh*>{a, b}));
    a->selectedFaces.push_back(3);
    a->pickedFace = 3;
    EXPECT_FALSE(selectSimilarThreadHoles(a, false, &list));
    EXPECT_EQ(a->selectedFaces, (Ids{1, 2, 4, 5})) << "refused and withdrawn";
    // Withdrawing from the excluded hole still takes the similar holes out.
    a->pickedFace = 3;
    a->selectedFaces.push_back(3);
    EXPECT_TRUE(removeSimilarThreadHoles(a, &list));
    EXPECT_TRUE(a->selectedFaces.empty());
    EXPECT_TRUE(b->selectedFaces.empty());
    EXPECT_TRUE(list.empty());

    // Walls: a boss pick takes the bosses, never the hole walls.
    beginThreadWallChoose(true, false, false, true);
    EXPECT_TRUE(isThreadWallPickFace(a, 8));
    EXPECT_FALSE(isThreadWallPickFace(a, 7));
    EXPECT_FALSE(isThreadWallPickFace(a, 6)) << "a shaded hole wall";
    a->pickedFace = 8;
    ASSERT_TRUE(selectSimilarThreadWalls(a, true, &list));
    EXPECT_EQ(a->selectedFaces, (Ids{8, 9}));
    EXPECT_EQ(b->selectedFaces, (Ids{8, 9}));
    beginThreadWallChoose(true, true, false, false);
    a->pickedFace = 2;
    ASSERT_TRUE(selectSimilarThreadWalls(a, true, &list));
    EXPECT_EQ(a->selectedFaces, (Ids{1, 2, 3, 5})) << "hole walls within 0.1 in diameter";
    EXPECT_TRUE(removeSimilarThreadWalls(a, &list));
    EXPECT_TRUE(a->selectedFaces.empty());
}

TEST_F(FaceChoiceRules, EntriesPerSession)
{
    Mesh* a = holePlate();
    Mesh* b = holePlate();
    std::vector<Mesh*> list{b};
    b->selectedFaces = {7};

    // A refused pick changes nothing.
    a->pickedFace = -1;
    EXPECT_FALSE(selectPickedStepFace(a, list));

    // Thread holes: a hole grows, a plane is refused unless plain picks are
    // allowed, and then stands alone on every model.
    beginThreadHoleChoose(true, false, false, false);
    a->pickedFace = 1;
    ASSERT_TRUE(selectPickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, (Ids{1, 2}));
    EXPECT_TRUE(b->selectedFaces.empty()) << "the pick replaces";
    EXPECT_TRUE(hasCurrentChooseFaceSelectionChanged());
    a->pickedFace = 7;
    EXPECT_FALSE(selectPickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, (Ids{1, 2}));
    a->pickedFace = 3;
    ASSERT_TRUE(expandPickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, (Ids{1, 2, 3}));
    a->pickedFace = 1;
    ASSERT_TRUE(removePickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, Ids{3});
    beginThreadHoleChoose(true, false, false, false, true);
    b->selectedFaces = {4};
    a->pickedFace = 7;
    ASSERT_TRUE(selectPickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, Ids{7});
    EXPECT_TRUE(b->selectedFaces.empty());
    EXPECT_EQ(list, std::vector<Mesh*>{a});

    // Thread walls: nothing similar found (the model is hidden) restores
    // the selection, or with plain picks adds the face alone.
    beginThreadWallChoose(true, false, false, false);
    a->show(false);
    a->selectedFaces = {3};
    a->pickedFace = 8;
    EXPECT_FALSE(expandPickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, Ids{3});
    beginThreadWallChoose(true, false, false, false, true);
    a->pickedFace = 8;
    ASSERT_TRUE(expandPickedStepFace(a, list));
    EXPECT_EQ(a->selectedFaces, (Ids{3, 8}));
    EXPECT_EQ(a->pickedFace, 8);
    a->show(true);

    // Pocket finishing: a picked wall is the only face of all models.
    beginSimilarityChoose(true);
    setPocketFinishingChooseContext(true);
    Mesh* walls =
        stepMesh({planeRecord(1, {1, 0, 0}), planeRecord(2, {0, 0, 1})}, {{2}, {1}},
                 {{1.0f, {{{0, 0, 0}, {0, 5, 0}, {0, 5, 5}, {0, 0, 5}}}}, level(2, 0, 0, 5, 5, 0)});
    walls->pickedFace = 1;
    ASSERT_TRUE(selectPickedStepFace(walls, list));
    EXPECT_EQ(walls->selectedFaces, Ids{1});
    EXPECT_TRUE(a->selectedFaces.empty());
    EXPECT_EQ(list, std::vector<Mesh*>{walls});
}

TEST_F(FaceChoiceRules, RemovingAGrownPickTakesItsChain)
{
    // Walls 1, 2, 3 in a row, a lone wall 4.
    Mesh* mesh = stepMesh({planeRecord(1, {-1, 0, 0}), planeRecord(2, {0, -1, 0}),
                           planeRecord(3, {1, 0, 0}), planeRecord(4, {0, 1, 0})},
                          {{2}, {1, 3}, {2}, {}},
                          {{1, {{{0, 0, 0}, {0, 0, 5}, {0, 10, 5}, {0, 10, 0}}}},
                           {2, {{{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}}}},
                           {3, {{{10, 0, 0}, {10, 10, 0}, {10, 10, 5}, {10, 0, 5}}}},
                           {4, {{{30, 20, 0}, {40, 20, 0}, {40, 20, 5}, {30, 20, 5}}}}});
    config().useTopShading = false;
    beginSimilarityChoose(true);
    config().chainSelection = true;
    std::vector<Mesh*> list;
    mesh->pickedFace = 2;
    ASSERT_TRUE(selectPickedStepFace(mesh, list));
    EXPECT_EQ(mesh->selectedFaces, (Ids{1, 2, 3}));
    mesh->pickedFace = 4;
    ASSERT_TRUE(expandPickedStepFace(mesh, list));
    EXPECT_EQ(mesh->selectedFaces.size(), 4u);
    mesh->pickedFace = 1;
    ASSERT_TRUE(removePickedStepFace(mesh, list));
    EXPECT_EQ(mesh->selectedFaces, Ids{4}) << "the chain face 1 grows into goes";
    config().chainSelection = false;
    mesh->selectedFaces = {1, 2, 4};
    mesh->pickedFace = 2;
    ASSERT_TRUE(removePickedStepFace(mesh, list));
    EXPECT_EQ(mesh->selectedFaces, (Ids{1, 4})) << "without growth the face alone";
}

TEST_F(DisplayCounts, FacesHolesAndWalls)
{
    Mesh* mesh = holePlate();
    EXPECT_EQ(countSelectedStepFaces({{"x", {3, 3, 0, -1, 5}}}), 2);
    // Three faces of hole 1, 2; the two halves are one hole; plane 7; face
    // 99 that no record carries.
    const StepFaceSelectionMap chosen{{mesh->uuid, {1, 2, 3, 7, 99, 1}}};
    EXPECT_EQ(countStepFaceSelectionDisplayUnits(chosen, false), 5);
    EXPECT_EQ(countStepFaceSelectionDisplayUnits(chosen, true), 4);
    EXPECT_EQ(countStepFaceSelectionDisplayUnits({{"missing", {1, 2, 2}}}, true), 2);
    EXPECT_EQ(countStepFaceSelectionDisplayUnits({}, true), 0);
    // Walls: the hole of 1 and 2, boss 8, plane 7 alone; one half of a hole
    // counts as its own group.
    EXPECT_EQ(countThreadWallProcessingUnits({{mesh->uuid, {1, 2, 7, 8}}, {"missing", {4, 4}}}), 4);
    EXPECT_EQ(countThreadWallProcessingUnits({{mesh->uuid, {1}}}), 1);

    using Mode = StepFaceDisplayCountMode;
    mesh->selectedFaces = {1, 2, 8};
    EXPECT_EQ(getStepFaceDisplayCount(Mode::ThreadWalls, {mesh}, {}, 1, 0), 2)
        << "the meshes' own selection";
    EXPECT_EQ(getStepFaceDisplayCount(Mode::HoleFeatures, {mesh}, {}, 1, 0), 2);
    EXPECT_EQ(getStepFaceDisplayCount(Mode::Pocket3DUnits, {mesh}, {}, 1, 0), 1)
        << "no map: the object count";
    EXPECT_EQ(getStepFaceDisplayCount(Mode::Faces, {mesh}, chosen, 1, 0), 5);

    // Without a mode: object counts, then what a session changed.
    EXPECT_EQ(getStepFaceDisplayCount({mesh}, 3, 0), 3);
    EXPECT_EQ(getStepFaceDisplayCount({mesh}, 3, 4), 4);
    setCurrentChooseFaceSelectionContext({{mesh->uuid, {5, 6}}}, 1);
    EXPECT_EQ(getStepFaceDisplayCount({mesh}, 3, 4), 2);
    beginSimilarityChoose(true);
    markCurrentChooseFaceSelectionChanged();
    endSimilarityChoose();
    mesh->selectedFaces.clear();
    EXPECT_EQ(getStepFaceDisplayCount({mesh}, 3, 4), 0) << "changed: the committed faces, even 0";
    beginThreadHoleChoose(true, false, false, false);
    mesh->selectedFaces = {1, 2, 3};
    EXPECT_EQ(getStepFaceDisplayCount({mesh}, 3, 4), 2) << "holes of the thread-hole choice";
}

} // namespace
