// From a click on a loaded STEP model to what the drill and thread
// operations receive: a plate with holes and a boss, written by the
// geometry library and loaded through the loader into the main scene.

#include "tests/import/ImportFiles.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/DisplayCounts.h"
#include "cad/step/selection/HoleBottomContours.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFacePicking.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "cad/step/selection/ThreadWalls.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "tests/support/StepKit.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StepFaceSelection;
using importtest::ImportFolder;
using Ids = std::vector<int32_t>;

// Gives each test a folder for its files, an empty scene installed as the current view's main
// scene, and a choose state at its start values. The view and the choose state live outside the
// fixture, so both are put back after each test.
class StepClickRoad : public ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        // Takes the stream printers off the library's default messenger, so the messages of STEP
        // writing and reading do not fill the test output.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        resetStepFaceChooseStateForTest();
        // The scene is set before the view is installed, so code that asks for the current view
        // finds a main scene in it.
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    void TearDown() override
    {
        // The installed pointer leads to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        SceneView::install(nullptr);
        resetStepFaceChooseStateForTest();
        ImportFolder::TearDown();
    }

    // Returns the STEP model among the children of the one loaded mesh, or null if the load gave
    // another number of meshes or no such child. Callers must check for null; a fatal assertion
    // cannot be used here because the method returns a value.
    Mesh* loadIntoScene(const std::string& file)
    {
        LoadingManager loader;
        const std::vector<Mesh*> meshes =
            loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
        EXPECT_EQ(meshes.size(), 1u) << loader.lastError();
        if (meshes.size() != 1u)
            return nullptr;
        scene.add("Models", meshes.front());
        for (Mesh* child : meshes.front()->children)
            if (child->kind == MeshType::StepModel)
                return child;
        return nullptr;
    }

    // The round faces of the given radius about (x, y), ascending.
    static Ids roundFaces(Mesh* mesh, double x, double y, double radius)
    {
        Ids ids;
        // The world records are read from the cache, so they are brought up to date first.
        EXPECT_TRUE(ensureCurrentStepFaceSignatures(mesh));
        // Compares the axis in x and y only, which suits the vertical walls of this plate. Holes
        // and bosses both match, so radius and place must tell them apart.
        for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == StepSurfaceKind::Cylinder && std::abs(r.radius - radius) < 1e-3 &&
                std::hypot(r.origin.x - x, r.origin.y - y) < 1e-3)
                ids.push_back(r.faceIndex);
        return ids;
    }

    // Declared before the view that points to it, so the scene is destroyed after the view.
    Scene scene;
    SceneView view;
};

TEST_F(StepClickRoad, ThreadHolePickToUnitsCountsAndOutlinesThenABoss)
{
    using namespace brenwick::test::stepkit;
    // A 60 x 30 x 10 plate with through holes of diameter 6 at (10, 15)
    // and (25, 15), 8 at (40, 15), and a boss of diameter 10 and height 5 on
    // its top at (52, 15).
    const TopoDS_Shape plate =
        boxWithBores(60, 30, 10, {{10, 15, 3, 0}, {25, 15, 3, 0}, {40, 15, 4, 0}});
    // The boss stands on the plate's top at z = 10 and is 5 high, so its wall runs from z = 10 to
    // 15, the range checked at the end.
    const TopoDS_Shape withBoss =
        BRepAlgoAPI_Fuse(
            plate, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(52, 15, 10), gp::DZ()), 5, 5).Shape())
            .Shape();
    const std::string file = path("click plate.step");
    ASSERT_TRUE(writeStep(withBoss, file));
    Mesh* model = loadIntoScene(file);
    ASSERT_NE(model, nullptr);
    // A wall may be made of several faces, so each is kept as a list and the test assumes no
    // count.
    const Ids first = roundFaces(model, 10, 15, 3);
    const Ids second = roundFaces(model, 25, 15, 3);
    const Ids wide = roundFaces(model, 40, 15, 4);
    const Ids boss = roundFaces(model, 52, 15, 5);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_FALSE(wide.empty());
    ASSERT_FALSE(boss.empty());

    // A thread-hole choice of the same diameter: one pick takes both 6 mm
    // holes.
    beginThreadHoleChoose(true, true, false, false);
    std::vector<Mesh*> list;
    model->pickedFace = first.front();
    ASSERT_TRUE(selectPickedStepFace(model, list));
    // The selection is compared as an exact list, so the joined ids are sorted first. The 8 mm
    // hole is left out and would break the equality if it were taken too.
    Ids both = first;
    both.insert(both.end(), second.begin(), second.end());
    std::sort(both.begin(), both.end());
    EXPECT_EQ(model->selectedFaces, both);
    EXPECT_EQ(list, std::vector<Mesh*>{model});
    EXPECT_TRUE(hasCurrentChooseFaceSelectionChanged());

    // Captured, the session ended, the scene cleared, then restored.
    const StepFaceSelectionMap captured = captureStepFaceSelectionMap(list);
    // From here the captured map is the only record of the selection: the session ends and the
    // mesh is emptied, so the restore has nothing else to work from.
    endSimilarityChoose();
    model->selectedFaces.clear();
    model->pickedFace = -1;
    EXPECT_EQ(restoreStepFaceSelectionMapToScene(captured), static_cast<int32_t>(both.size()));
    EXPECT_EQ(model->selectedFaces, both);

    // Units count holes, not faces: two come out however many faces each wall has.
    const std::vector<StepFaceProcessingUnit> units = buildClosedHoleProcessingUnits({model});
    ASSERT_EQ(units.size(), 2u);
    // The order of the units is not relied on; the one that begins with the first hole's first
    // face is compared.
    EXPECT_EQ(units[0].faceIds.front() == first.front() ? units[0].faceIds : units[1].faceIds,
              first);
    EXPECT_EQ(countStepFaceSelectionDisplayUnits(captured, true), 2);

    const std::vector<ClosedHoleBottomContour> outlines =
        collectSelectedClosedHoleBottomContours(captured);
    ASSERT_EQ(outlines.size(), 2u);
    for (const ClosedHoleBottomContour& outline : outlines) {
        EXPECT_FALSE(outline.blind);
        EXPECT_NEAR(outline.bottomZ, 0.0, 1e-4) << "the plate's underside";
        ASSERT_GE(outline.points.size(), 8u);
        // The mean x tells which hole an outline belongs to: 17.5 lies halfway between the axes at
        // 10 and 25. The mean is then replaced by the exact axis, so uneven spacing of the points
        // does not disturb the radius check.
        double cx = 0.0;
        for (const auto& p : outline.points)
            cx += p[0];
        cx = cx / double(outline.points.size()) < 17.5 ? 10.0 : 25.0;
        for (const auto& p : outline.points) {
            EXPECT_NEAR(std::hypot(p[0] - cx, p[1] - 15.0), 3.0, 1e-3);
            EXPECT_NEAR(p[2], 0.0f, 1e-4f);
        }
    }

    // A thread-wall choice picks the boss, whose unit carries its axis.
    beginThreadWallChoose(true, false, false, false);
    // The hole faces are still selected at this point, so finding the boss alone afterwards shows
    // that they were replaced and not added to.
    model->pickedFace = boss.front();
    ASSERT_TRUE(selectPickedStepFace(model, list));
    EXPECT_EQ(model->selectedFaces, boss);
    const std::vector<StepFaceProcessingUnit> walls = buildThreadWallProcessingUnits({model});
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_TRUE(walls[0].hasAxis);
    EXPECT_NEAR(walls[0].radius, 5.0, 1e-4);
    EXPECT_NEAR(walls[0].axisOrigin[0], 52.0, 1e-4);
    EXPECT_NEAR(walls[0].axisOrigin[1], 15.0, 1e-4);
    // The axis may run up or down, so only its size along z is checked.
    EXPECT_NEAR(std::abs(walls[0].axisDirection[2]), 1.0, 1e-6);
    EXPECT_NEAR(walls[0].zMin, 10.0, 1e-3);
    EXPECT_NEAR(walls[0].zMax, 15.0, 1e-3);
}

} // namespace
