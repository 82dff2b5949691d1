// Selecting all curved or all inclined faces of the visible STEP models in
// one click, and the two face predicates behind the buttons.

#include "tests/cad/step/StepMeshFixture.h"

#include "scene/Sigs.h"
#include "ui/objects/StepFaceBatchSelection.h"

#include <boost/signals2/connection.hpp>

#include <cmath>

namespace {

using namespace stepmeshfixture;
using StepFaceBatchSelection::__isCurvedStepFace;
using StepFaceBatchSelection::__isInclinedStepFace;
using StepFaceBatchSelection::__selectStepFaces;

// The table gives cone angles in degrees while semiAngle is held in radians; 1 degree becomes
// about 0.01745.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Builds a face record and adds the half angle, which matters for cones and stays 0 elsewhere. The
// kinds used below are 0 plane, 1 cylinder, 2 sphere, 3 cone, 4 other surface, 5 torus and -1
// unset.
StepFaceRecord record(int id, int kind, glm::vec3 direction, double semiAngleDegrees = 0.0)
{
    StepFaceRecord r = faceRecord(id, kind, direction);
    r.semiAngle = semiAngleDegrees * kRadiansPerDegree;
    return r;
}

TEST(BatchStepFaceSelect, CurvedAndInclinedFacesAtOneDegree)
{
    StepFaceSelection::resetStepFaceChooseStateForTest();
    // The expected values below hold for a bound of 1 degree only, so the test stops here if the
    // configured threshold is another one.
    ASSERT_EQ(g_step_face_similarity_config().verticalAngleThreshold, 1.0);
    const float s45 = std::sqrt(0.5f);
    struct Case
    {
        const char* what;
        StepFaceRecord face;
        bool curved;
        bool inclined;
    };
    // The bound in numbers: a normal of (1, 0, 0.01) leans atan(0.01), about 0.57 degrees, and
    // still counts as vertical; (1, 0, 0.02) leans about 1.15 degrees and is inclined. A cone of
    // exactly 1 degree is already curved. Normals need not have unit length, but a vanishing or
    // huge direction is not recognised as vertical or horizontal, so such a cylinder is curved and
    // such a plane inclined. Face id 0 matches neither predicate.
    const Case cases[] = {
        {"vertical cylinder", record(1, 1, {0, 0, 1}), false, false},
        {"cylinder within 1 degree", record(1, 1, {0, float(std::sin(0.5 * kRadiansPerDegree)), 1}),
         false, false},
        {"horizontal cylinder", record(1, 1, {1, 0, 0}), true, false},
        {"tilted cylinder", record(1, 1, {0, s45, s45}), true, false},
        {"vertical cone of 1 degree", record(1, 3, {0, 0, 1}, 1.0), true, false},
        {"vertical cone below 1 degree", record(1, 3, {0, 0, 1}, 0.5), false, false},
        {"vertical sphere", record(1, 2, {0, 0, 1}), true, false},
        {"vertical torus", record(1, 5, {0, 0, 1}), true, false},
        {"other surface, vertical", record(1, 4, {0, 0, 1}), false, false},
        {"other surface, horizontal", record(1, 4, {1, 0, 0}), true, false},
        {"horizontal plane", record(1, 0, {0, 0, 1}), false, false},
        {"plane facing down", record(1, 0, {0, 0, -2}), false, false},
        {"vertical plane", record(1, 0, {1, 0, 0}), false, false},
        {"plane below the vertical bound", record(1, 0, {1, 0, 0.01f}), false, false},
        {"plane above the vertical bound", record(1, 0, {1, 0, 0.02f}), false, true},
        {"plane at 45 degrees", record(1, 0, {0, s45, s45}), false, true},
        {"plane at 45 degrees, long normal", record(1, 0, {0, 3, 3}), false, true},
        {"cylinder with a vanishing axis", record(1, 1, {0, 0, 1e-7f}), true, false},
        {"plane with a vanishing normal", record(1, 0, {0, 0, 1e-7f}), false, true},
        {"cylinder with a huge axis", record(1, 1, {0, 0, 2e6f}), true, false},
        {"unset kind", record(1, -1, {1, 0, 0}), false, false},
        {"face id 0", record(0, 2, {1, 0, 0}), false, false},
        {"face id 0 plane", record(0, 0, {0, s45, s45}), false, false},
    };
    // Both predicates are asked about each face, and no row expects both to be true.
    for (const Case& c : cases) {
        EXPECT_EQ(__isCurvedStepFace(c.face), c.curved) << c.what;
        EXPECT_EQ(__isInclinedStepFace(c.face), c.inclined) << c.what;
    }
}

// Turns two scene signals into strings in one list, so a test can compare their order and number
// as well as the selection itself.
class BatchStepFaceSelectScene : public StepMeshScene
{
protected:
    void SetUp() override
    {
        StepMeshScene::SetUp();
        ends = Sigs::get()->sigSelectEndMeshes.connect(
            [this](std::vector<Mesh*>) { emitted.push_back("end"); });
        changes = Sigs::get()->sigSelectionChanged.connect([this](std::vector<Mesh*>, bool flag) {
            emitted.push_back(flag ? "changed(true)" : "changed(false)");
        });
    }

    // Faces 1 and 2 curved (a horizontal bore and a sphere), 3 a
    // vertical bore, 4 a 45 degree plane, 5 the top plane.
    Mesh* part(Mesh* parent = nullptr)
    {
        const float s45 = std::sqrt(0.5f);
        std::vector<Quad> quads;
        for (int face = 1; face <= 5; ++face)
            quads.push_back(level(float(face), float(face), 0, float(face) + 1, 1, 10));
        Mesh* mesh =
            stepMesh({record(1, 1, {1, 0, 0}), record(2, 2, {0, 0, 1}), record(3, 1, {0, 0, 1}),
                      record(4, 0, {0, s45, s45}), record(5, 0, {0, 0, 1})},
                     {{}, {}, {}, {}, {}}, quads, parent);
        // Called without a face list, so no face starts out hidden; one test calls it again with
        // face 1.
        presetFeatureShading(mesh);
        return mesh;
    }

    // The same call adds or removes, depending on whether all matching faces are selected already.
    static void curved() { __selectStepFaces(__isCurvedStepFace); }

    std::vector<std::string> emitted;
    // The slots capture this fixture, while the signals belong to an object that outlives it. The
    // scoped connections cut them on destruction, and being declared after emitted they go before
    // the vector does.
    boost::signals2::scoped_connection ends;
    boost::signals2::scoped_connection changes;
};

TEST_F(BatchStepFaceSelectScene, TheFirstClickAddsTheSecondRemovesOnlyThose)
{
    Mesh* mesh = part();
    // Face 5 is a flat plane that neither predicate matches, so it must survive every click in
    // this test.
    mesh->selectedFaces = {5};
    mesh->pickedFace = 5;
    curved();
    // Matches are appended behind the faces already selected, and the picked face becomes the last
    // one added, here 2.
    EXPECT_EQ(mesh->selectedFaces, (std::vector<int32_t>{5, 1, 2}));
    EXPECT_EQ(mesh->pickedFace, 2);
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{mesh});
    // The scene announces its new selection, then the batch does: signal 5
    // twice, then 7 with false.
    EXPECT_EQ(emitted, (std::vector<std::string>{"end", "end", "changed(false)"}));

    // Both curved faces are selected now, so this click removes them. The picked face falls back
    // to the remaining 5, and the model stays selected because it still has a face.
    curved();
    EXPECT_EQ(mesh->selectedFaces, std::vector<int32_t>{5});
    EXPECT_EQ(mesh->pickedFace, 5);
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{mesh});

    // One of them missing: the next click adds instead of removing.
    curved();
    // Face 1 is missing, so the click adds it at the end and does not enter face 2 twice.
    mesh->selectedFaces = {5, 2};
    curved();
    EXPECT_EQ(mesh->selectedFaces, (std::vector<int32_t>{5, 2, 1}));

    __selectStepFaces(__isInclinedStepFace);
    EXPECT_EQ(mesh->selectedFaces, (std::vector<int32_t>{5, 2, 1, 4}));
}

TEST_F(BatchStepFaceSelectScene, AModelLosingItsLastFaceLeavesTheSelection)
{
    // The two parts hang below a group, so the batch has to reach models that are not at the top
    // level.
    Mesh* group = new Mesh("assembly", nullptr, MeshType::Model);
    scene.add("Models", group);
    Mesh* first = part(group);
    Mesh* second = part(group);
    Mesh* plainMesh = new Mesh("plain", nullptr, MeshType::Model);
    scene.add("Models", plainMesh);
    // This mesh has no STEP faces. It is selected beforehand to show that the batch neither drops
    // nor moves it.
    scene.selectMeshes({plainMesh}, true);

    curved();
    EXPECT_EQ(scene.selectedMeshes, (std::vector<Mesh*>{plainMesh, first, second}));
    // Removing the last face of a part resets its picked face to -1 and takes the part out of the
    // scene's selection.
    curved();
    EXPECT_TRUE(first->selectedFaces.empty());
    EXPECT_EQ(first->pickedFace, -1);
    EXPECT_EQ(second->pickedFace, -1);
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{plainMesh});
}

TEST_F(BatchStepFaceSelectScene, ShadedHiddenAndUnmatchedFacesAreLeftAlone)
{
    Mesh* mesh = part();
    // Face 1 is hidden from above: neither added nor counted.
    presetFeatureShading(mesh, {1});
    mesh->selectedFaces = {2};
    mesh->pickedFace = 2;
    curved();
    // Face 2 was the only other curved face: all selected, so it goes.
    EXPECT_TRUE(mesh->selectedFaces.empty());
    EXPECT_EQ(mesh->pickedFace, -1);

    // An invisible model is skipped: nothing matches, nothing is signalled.
    emitted.clear();
    // Hiding the model removes its faces from the count as well, so neither click finds a match
    // and no signal is sent.
    mesh->show(false);
    curved();
    __selectStepFaces(__isInclinedStepFace);
    EXPECT_TRUE(emitted.empty());
    EXPECT_TRUE(mesh->selectedFaces.empty());

    // No predicate, or no scene: nothing.
    mesh->show(true);
    __selectStepFaces({});
    // From here on no scene is installed, so this has to stay the last step of the test.
    SceneView::install(nullptr);
    curved();
    EXPECT_TRUE(emitted.empty());
}

TEST_F(BatchStepFaceSelectScene, AChooseSessionIsToldTheSelectionChanged)
{
    part();
    StepFaceSelection::beginSimilarityChoose(true);
    // The flag must be clear right after the session begins; otherwise the final check would pass
    // without the click doing anything.
    ASSERT_FALSE(StepFaceSelection::hasCurrentChooseFaceSelectionChanged());
    curved();
    EXPECT_TRUE(StepFaceSelection::hasCurrentChooseFaceSelectionChanged());
}

} // namespace
