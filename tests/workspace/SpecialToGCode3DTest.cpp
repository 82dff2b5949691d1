// A 3D thread from a wall picked on a loaded STEP plate to G-code: the
// plate is written by the geometry library and opened through the loader,
// the 3D thread bridge of the workspace places the preview, the job export
// writes it (arc fitting off) and the helix is read back move by move.

#include "tests/workspace/BoredPlateStep.h"
#include "tests/workspace/GCodeMoves.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "model/SafePosition.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using specialroad::Position;
using specialroad::readMoves;

void ensureThreadRoadApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "special-to-gcode-3d";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

class SpecialToGCode3D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureThreadRoadApplication();
        ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 3000.0;
        Interaction::setThumbnailWaitLimit(0);
        scene = app.getScene();
        const std::string work = scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                      glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene->activateCoordinate(work);
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        ProjectManager::getInstance().resetProjectInfo();
    }

    Application app{800, 600};
    Scene* scene = nullptr;
    QTemporaryDir folder;
};

TEST_F(SpecialToGCode3D, ThreadInABoreOfALoadedPlate)
{
    // 40 x 40 x 10 with its top at Z 0 and a through bore of diameter 10
    // at (20, 20).
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath("plate.step").toStdString();
    ASSERT_TRUE(specialroad::writeBoredPlateStep(file));
    LoadingManager loader;
    const std::vector<Mesh*> loaded =
        loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
    ASSERT_EQ(loaded.size(), 1u) << loader.lastError();
    ASSERT_NE(scene->addToCoordinate(loaded.front()), nullptr);
    Mesh* model = nullptr;
    for (Mesh* child : loaded.front()->children)
        if (child->kind == MeshType::StepModel)
            model = child;
    ASSERT_NE(model, nullptr);

    // A stock deep enough to hold the plate: the bore's floor lies in it.
    Interaction::getInstance()->changeGrid(100.0f, 100.0f, 20.0f, true, true);
    ASSERT_LE(Interaction::getInstance()->getStockAABBInCoord().min.z, -10.0f);

    // The bore's wall is the user's selection.
    ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(model));
    std::vector<int32_t> wall;
    for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
        if (r.surfaceKind == 1 && std::abs(r.radius - 5.0) < 1e-3)
            wall.push_back(r.faceIndex);
    ASSERT_FALSE(wall.empty());
    model->selectedFaces = wall;
    model->pickedFace = wall.back();

    Thread3DPath path;
    path.setType(PathType::Thread3D);
    auto* tool = new Tool();
    tool->setToolName("Thread M6");
    tool->setToolType(6);
    tool->setDiameter(4.0);
    tool->setThreadSpecification(12.0);
    tool->setDrillDiameter(10.0);
    tool->setPitch(1.0);
    tool->setFeedrate(1000);
    tool->setPlungeFeedrate(300);
    path.appendTool(tool);
    path.setSelectedMeshesUuid({model->uuid});
    // The card holds the faces it was given, as a pick leaves them.
    path.setStepMeshFaceSelectionMap({{model->uuid, wall}});
    SafePosition safe;
    safe.setSafeZ(15.0);
    safe.setStartX(0.0);
    safe.setStartY(0.0);
    safe.setStartZ(15.0);
    path.setSafePosition(safe);

    ASSERT_EQ(Interaction::getInstance()->generate3DThreadPath(&path, false), 0);
    EXPECT_EQ(model->selectedFaces, wall);
    EXPECT_EQ(model->pickedFace, wall.back());

    const std::string text = Interaction::getInstance()->exportPathsToGcode({&path}, false, false);
    ASSERT_FALSE(text.empty()) << "no job was made";
    // Inside the bore: ten turns on radius D/2 - r = 4 from the floor up.
    std::vector<Position> helix;
    for (const Position& m : readMoves(text))
        if (!m.rapid && std::abs(std::hypot(m.x - 20, m.y - 20) - 4.0) <= 0.01 && m.z <= 0.0)
            helix.push_back(m);
    ASSERT_EQ(helix.size(), 3601u);
    const auto expectAt = [](const Position& m, double x, double y, double z) {
        EXPECT_NEAR(m.x, x, 0.001);
        EXPECT_NEAR(m.y, y, 0.001);
        EXPECT_NEAR(m.z, z, 0.001);
    };
    expectAt(helix[0], 24, 20, -10);
    expectAt(helix[90], 20, 24, -9.75);
    expectAt(helix[180], 16, 20, -9.5);
    expectAt(helix.back(), 24, 20, 0);
}

} // namespace
