// From a STEP file to the answers a 3D pocket asks for: a block with a
// pocket and a through bore, written by the geometry library and loaded
// through the loader into the main scene.

#include "tests/import/ImportFiles.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/ClosedHoleDiameters.h"
#include "cad/step/selection/LogicalClosedHoles.h"
#include "cad/step/selection/Pocket3DAutoSelection.h"
#include "cad/step/selection/Pocket3DUnits.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "tests/support/StepKit.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

using namespace StepFaceSelection;
using importtest::ImportFolder;

// Loads a STEP file into a scene that is installed as the main one, then puts the pocket and hole
// queries to it. Several of these queries receive only mesh uuids and face ids, so the model has
// to be in the installed scene before they are asked. Face ids depend on the file's own numbering,
// so tests find them by geometry through faceWhere instead of writing them down.
class StepPocketRoad : public ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        resetStepFaceChooseStateForTest();
        // The scene is set before the view is installed, so the installed view has its main scene
        // from the start.
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    void TearDown() override
    {
        // The view is a member of this fixture and is destroyed with it; left installed, it would
        // be a dangling pointer for the next test.
        SceneView::install(nullptr);
        ImportFolder::TearDown();
    }

    // The face mesh of the loaded model, its group in the scene.
    Mesh* loadIntoScene(const std::string& file)
    {
        // The loader ends with this method and release() is not called, because the mesh goes on
        // being used through the scene.
        LoadingManager loader;
        const std::vector<Mesh*> meshes =
            loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
        EXPECT_EQ(meshes.size(), 1u) << loader.lastError();
        // ASSERT cannot be used in a function that returns a value, so a wrong count is recorded
        // above and null is returned for the caller to assert.
        if (meshes.size() != 1u)
            return nullptr;
        scene.add("Models", meshes.front());
        // The group itself is of kind StepModel too, but only its children are searched, and among
        // them the kind tells the faces from the edges.
        for (Mesh* child : meshes.front()->children)
            if (child->kind == MeshType::StepModel)
                return child;
        return nullptr;
    }

    // Brings the world records up to date before reading them, then returns the id of the first
    // face that passes `test`. Without a match it records a failure and returns -1, which is no
    // face id since these count from 1.
    template <typename Test> static int32_t faceWhere(Mesh* mesh, Test test)
    {
        EXPECT_TRUE(ensureCurrentStepFaceSignatures(mesh));
        for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
            if (test(r))
                return r.faceIndex;
        ADD_FAILURE() << "no such face";
        return -1;
    }

    // The sign of the axis excludes planes that face down, such as the block's bottom. Requiring
    // both zMin and zMax at `z` accepts only a face lying flat at that height.
    static int32_t upPlaneAt(Mesh* mesh, double z)
    {
        return faceWhere(mesh, [z](const StepFaceRecord& r) {
            return r.surfaceKind == StepSurfaceKind::Plane && r.axis.z > 0.999f &&
                   std::abs(r.zMin - z) < 1e-4 && std::abs(r.zMax - z) < 1e-4;
        });
    }

    Scene scene;
    SceneView view;
};

TEST_F(StepPocketRoad, PocketFacesUnitsDepthAndTheBore)
{
    using namespace brenwick::test::stepkit;
    // 50 x 50 x 20 with a 20 x 20 x 5 pocket in the top and a through bore
    // of diameter 6.
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 50, 50, 20).Shape();
    // The tool reaches from z = 15 to 25, 5 above the block's top at 20, so it opens the top fully
    // and leaves a pocket 5 deep.
    const TopoDS_Shape pocketed =
        cut(block, BRepPrimAPI_MakeBox(gp_Pnt(15, 15, 15), 20, 20, 10).Shape());
    // The tool runs from z = -1 to 21, past the block at both ends. About (7, 7) with radius 3 it
    // ends at 10, clear of the pocket that starts at 15.
    const TopoDS_Shape bored =
        cut(pocketed, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(7, 7, -1), gp::DZ()), 3, 22).Shape());
    const std::string file = path("pocket block.step");
    ASSERT_TRUE(writeStep(bored, file));
    Mesh* faces = loadIntoScene(file);
    ASSERT_NE(faces, nullptr);

    const int32_t top = upPlaneAt(faces, 20);
    const int32_t floor = upPlaneAt(faces, 15);
    // All four pocket walls fit and the first one found will do. The lower end at 15 separates
    // them from the block's outer sides, which start at 0.
    const int32_t wall = faceWhere(faces, [](const StepFaceRecord& r) {
        return r.surfaceKind == StepSurfaceKind::Plane && std::abs(r.axis.z) < 1e-6f &&
               std::abs(r.zMin - 15) < 1e-4 && std::abs(r.zMax - 20) < 1e-4;
    });
    const int32_t bore = faceWhere(
        faces, [](const StepFaceRecord& r) { return r.surfaceKind == StepSurfaceKind::Cylinder; });

    // Horizontal planes: the top and the pocket floor; the bottom is shaded.
    const std::vector<int> expectedFaces =
        top < floor ? std::vector<int>{top, floor} : std::vector<int>{floor, top};
    // The ids are expected in ascending order, and the numbering decides whether the top or the
    // floor comes first.
    EXPECT_EQ(collectPocket3DAutoFaceSelectionMap(std::vector<std::string>{faces->uuid},
                                                  HorizontalPlanes, true),
              (StepFaceSelectionMap{{faces->uuid, expectedFaces}}));

    // The floor and one wall are two units; the wall spans 15 to 20.
    faces->selectedFaces = {floor, wall};
    // The units are built from the mesh's own selectedFaces, whereas the depth queries below get
    // their faces in a map.
    const std::vector<StepFaceProcessingUnit> units = buildPocket3DProcessingUnits({faces}, true);
    ASSERT_EQ(units.size(), 2u);
    // The order of the units is left open. If neither is the wall, units[1] is taken and the next
    // check fails.
    const StepFaceProcessingUnit& wallUnit =
        units[0].faceIds == std::vector<int32_t>{wall} ? units[0] : units[1];
    EXPECT_EQ(wallUnit.faceIds, (std::vector<int32_t>{wall}));
    ASSERT_TRUE(wallUnit.hasZRange);
    EXPECT_NEAR(wallUnit.zMin, 15.0, 1e-4);
    EXPECT_NEAR(wallUnit.zMax, 20.0, 1e-4);

    const StepFaceSelectionMap chosen{{faces->uuid, {floor, wall}}};
    Pocket3DProcessingDepthMetric metric =
        getPocket3DProcessingDepthMetricFromFaceSelection(chosen);
    EXPECT_TRUE(metric.valid);
    EXPECT_NEAR(metric.maxUnitDepth, 5.0, 1e-4);
    EXPECT_NEAR(metric.minZ, 15.0, 1e-4);
    EXPECT_NEAR(metric.maxZ, 20.0, 1e-4);
    // With its origin at height 20, the same faces read 15 - 20 = -5 and 20 - 20 = 0 once this
    // coordinate is active. The metric has to be asked for again, as it is a returned value.
    const std::string onTop =
        scene.addCoordinate(glm::vec3(0, 0, 20), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Top");
    scene.activateCoordinate(onTop);
    metric = getPocket3DProcessingDepthMetricFromFaceSelection(chosen);
    EXPECT_TRUE(metric.valid);
    EXPECT_NEAR(metric.minZ, -5.0, 1e-4);
    EXPECT_NEAR(metric.maxZ, 0.0, 1e-4);

    // The bore is logical hole 1, of diameter 6.
    const StepFaceSelectionMap boreOnly{{faces->uuid, {bore}}};
    EXPECT_EQ(collectSelectedLogicalClosedHoleIds(boreOnly),
              (std::vector<LogicalClosedHoleId>{{faces->uuid, 1}}));
    double diameter = 0.0;
    ASSERT_TRUE(getMinSelectedClosedHoleDiameter(boreOnly, diameter));
    // The cylinder was cut with radius 3, so the result must be 2 x 3 and not the radius itself.
    EXPECT_NEAR(diameter, 6.0, 1e-4);
}

} // namespace
