// Contours of face-based operations on the Design page: which objects are
// projected, what the operation keeps, what is ghosted and how picking
// changes, and what clearing removes.

#include "tests/ui/design/MachiningPageFixture.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Pocket2DPath.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include <stdexcept>

#include <memory>

namespace {

using machiningpage::MachiningPageTest;

// Runs the page's generate and clear slots on contour and chamfer operations and checks what they
// leave in the operation, the scene and the message boxes. Placeholder ids such as "kept" are
// stored beforehand, so a run that should store nothing is recognised by their survival. The
// scene's selectIgnoreType shows whether clicks pass through STEP models: generating from faces
// sets it and clearing a contour or chamfer resets it to 0. The last test swaps in analysis
// services that throw and compares the scene and the operation with their state before the call.
TEST_F(MachiningPageTest, FaceContourGenProjectsEachChosenStepModelOnce)
{
    // A flat face 5 at Z = -2 on a STEP model mesh, which has no selected
    // and no kept faces but a kept face number.
    Mesh* faces = machiningpage::stepFaces(scene(), {5}, {-2.0f}, {-2.0f});
    // With the list emptied, savedPickedFace is the only source left for face 5, so finding {5} in
    // selectedFaces after the run shows that it was taken from there.
    faces->selectedFaces.clear();
    faces->savedPickedFace = 5;
    auto contourOf = [&](std::vector<std::string> models) {
        auto contour = std::make_unique<Contour3DPath>();
        contour->setType(PathType::Contour3D);
        // The face contours in these tests use choose type 1; the through-hole case further down
        // uses 0.
        contour->setChooseType(1);
        contour->setModelMeshList(models);
        return contour;
    };

    auto once = contourOf({faces->uuid});
    page->sltGenerateContour(once.get());
    // The single kept face is the one projected.
    EXPECT_EQ(faces->selectedFaces, (std::vector<int32_t>{5}));
    EXPECT_EQ(faces->pickedFace, 5);
    // A copy, because clearing empties the operation's own list while these ids must still be
    // looked up afterwards.
    const std::vector<std::string> first = once->getContourMeshList();
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(faces->pickable); // the model is ghosted
    EXPECT_EQ(scene()->selectIgnoreType, int(MeshType::StepModel));

    // The same model listed twice must give as many contours as listing it once; projecting per
    // listing would give 2n instead of n.
    auto twice = contourOf({faces->uuid, faces->uuid});
    page->sltGenerateContour(twice.get());
    EXPECT_EQ(twice->getContourMeshList().size(), first.size());
    // The first run's contours stay until they are cleared.
    for (const std::string& id : first)
        EXPECT_NE(scene()->getMeshById(id), nullptr);
    // Clearing goes by the operation's stored ids, not by the model, so the second operation's
    // contours of the same model have to survive.
    page->sltClearContour(once.get());
    for (const std::string& id : first)
        EXPECT_EQ(scene()->getMeshById(id), nullptr);
    for (const std::string& id : twice->getContourMeshList())
        EXPECT_NE(scene()->getMeshById(id), nullptr);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(MachiningPageTest, FaceContourGenWarnsWhenNothingChosenIsInTheScene)
{
    Contour3DPath contour;
    contour.setType(PathType::Contour3D);
    contour.setChooseType(1);
    // Two ways of having nothing to work on: the contour names a mesh that the scene does not
    // hold, the chamfer names none at all.
    contour.setModelMeshList({"gone"});
    contour.setContourMeshList({"kept"});
    Chamfer3DPath chamfer;
    chamfer.setType(PathType::Chamfer3D);
    for (Paths* path : std::vector<Paths*>{&contour, &chamfer}) {
        // Emptied on each pass so that the single box counted below belongs to this operation.
        boxes->boxes.clear();
        page->sltGenerateContour(path);
        ASSERT_EQ(boxes->boxes.size(), 1u);
        EXPECT_EQ(boxes->boxes[0].title, "error");
        // The trailing space is part of the expected text.
        EXPECT_EQ(boxes->boxes[0].text, "no mesh selected ");
    }
    EXPECT_EQ(contour.getContourMeshList(), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(scene()->selectIgnoreType, 0);
}

TEST_F(MachiningPageTest, FaceContourGenLeavesAFaceContourWithoutStepModelsAlone)
{
    // Unlike the id "gone" above, this mesh is in the scene, but it is a drawing and not a STEP
    // model.
    Mesh* drawing = work->rectangle(0, 0, 5, 5);
    Contour3DPath contour;
    contour.setType(PathType::Contour3D);
    contour.setChooseType(1);
    contour.setModelMeshList({drawing->uuid});
    contour.setContourMeshList({"kept"});
    page->sltGenerateContour(&contour);
    EXPECT_EQ(contour.getContourMeshList(), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(scene()->selectIgnoreType, 0);
    EXPECT_TRUE(drawing->pickable);

    // A face chamfer without STEP models stores nothing but still lets
    // clicks pass through STEP models.
    Chamfer3DPath chamfer;
    chamfer.setType(PathType::Chamfer3D);
    chamfer.selectModel = false;
    chamfer.setModelMeshList({drawing->uuid});
    chamfer.setContourMeshList({"kept"});
    page->sltGenerateContour(&chamfer);
    EXPECT_EQ(chamfer.getContourMeshList(), (std::vector<std::string>{"kept"}));
    // The contour run before left this at 0, so the value can only come from the chamfer's run.
    EXPECT_EQ(scene()->selectIgnoreType, int(MeshType::StepModel));
}

TEST_F(MachiningPageTest, FaceContourGenClearRemovesTheStoredContours)
{
    Mesh* first = work->rectangle(0, 0, 5, 5);
    Mesh* second = work->rectangle(10, 0, 5, 5);
    Mesh* untouched = work->rectangle(20, 0, 5, 5);
    // The ids are copied now because the meshes are gone from the scene after clearing and must
    // not be read through their pointers.
    const std::string firstId = first->uuid;
    const std::string secondId = second->uuid;
    struct Case
    {
        Paths* path;
        // The case holds only a Paths pointer, so the list is read through a callback on the
        // concrete operation, after the clear.
        std::function<std::vector<std::string>()> contours;
    };
    Contour3DPath contour;
    contour.setType(PathType::Contour3D);
    contour.setContourMeshList({firstId});
    Chamfer3DPath chamfer;
    chamfer.setType(PathType::Chamfer3D);
    chamfer.setContourMeshList({secondId});
    for (const Case& c : {Case{&contour, [&] { return contour.getContourMeshList(); }},
                          Case{&chamfer, [&] { return chamfer.getContourMeshList(); }}}) {
        // Set again for each case: the previous clear has reset it to 0, and without this the
        // check below would pass on its own.
        scene()->selectIgnoreType = MeshType::StepModel;
        page->sltClearContour(c.path);
        EXPECT_TRUE(c.contours().empty());
        EXPECT_EQ(scene()->selectIgnoreType, 0);
    }
    EXPECT_EQ(scene()->getMeshById(firstId), nullptr);
    EXPECT_EQ(scene()->getMeshById(secondId), nullptr);
    EXPECT_EQ(scene()->getMeshById(untouched->uuid), untouched);

    // A 2D operation only has its models restored.
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    // Same starting value as in the loop but the opposite outcome: the pocket's clear must leave
    // it standing.
    scene()->selectIgnoreType = MeshType::StepModel;
    page->sltClearContour(&pocket);
    EXPECT_EQ(scene()->selectIgnoreType, int(MeshType::StepModel));
}

TEST_F(MachiningPageTest, FaceContourGenShowsAFailedAnalysisAndChangesNothing)
{
    // The hole analysis behind a through-hole contour, and the STEP face
    // queries it asks, fail on this model.
    HeightMapServices failing = HeightMapServices::get();
    // The four replaced services throw the same text, so the expected message does not depend on
    // which of them is reached first.
    const auto fail = [] { throw std::runtime_error("The model's holes could not be analysed."); };
    failing.schemeHoleItems = [fail]() -> SchemeHoleItemSelections {
        fail();
        // Never reached, since fail() throws; it only satisfies the declared return type.
        return {};
    };
    failing.topViewHoles = [fail](const std::vector<std::string>&)
        -> std::vector<StepFaceSelection::TopViewCircularHoleFeature> {
        fail();
        return {};
    };
    failing.stepFaceCurrent = [fail](Mesh*) -> bool {
        fail();
        return false;
    };
    failing.stepSignatures = [fail](Mesh*) -> std::vector<StepFaceSelection::StepFaceSignature> {
        fail();
        return {};
    };
    // Has to be constructed before the slot is called and to live until the checks are done.
    const ScopedHeightMapServices installed(failing);

    Mesh* faces = machiningpage::stepFaces(scene(), {5}, {-2.0f}, {-2.0f});
    Mesh* other = work->rectangle(30, 0, 5, 5);
    // Selects a mesh the operation does not use, so that any change to the selection by the failed
    // run would show.
    scene()->selectMeshes({other}, true);
    // Counts nodes at every depth of each layer's tree, so a leftover contour is noticed even when
    // it hangs below a group.
    std::size_t meshes = 0;
    for (auto& layer : scene()->layers)
        for (Mesh* top : layer.second)
            top->traverse([&meshes](Mesh*) { ++meshes; });

    Contour3DPath contour;
    contour.setType(PathType::Contour3D);
    contour.setChooseType(0);
    contour.keepModelOpaque = true;
    contour.innerContourOnly = true;
    contour.smallHoleInnerContourOnly = true;
    contour.setModelMeshList({faces->uuid});
    // Three distinct stored values, so that a partial update before the exception would show in
    // whichever of them it touched.
    contour.setContourMeshList({"kept"});
    contour.setSelectedMeshesUuid({"chosen"});
    contour.setSelectObjCount(1);
    page->sltGenerateContour(&contour);

    EXPECT_EQ(shownTexts(), QStringList{"The model's holes could not be analysed."});
    EXPECT_EQ(contour.getContourMeshList(), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(contour.getSelectedMeshesUuid(), (std::vector<std::string>{"chosen"}));
    EXPECT_EQ(contour.getSelectObjCount(), 1);
    std::size_t after = 0;
    for (auto& layer : scene()->layers)
        for (Mesh* top : layer.second)
            top->traverse([&after](Mesh*) { ++after; });
    EXPECT_EQ(after, meshes) << "no contour mesh of the failed attempt stays";
    EXPECT_EQ(scene()->selectedMeshes, std::vector<Mesh*>{other});
}

} // namespace
