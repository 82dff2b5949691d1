// A working day in one process: a project opened, an operation applied, a
// move undone and redone, the operation recomputed and the project closed,
// two hundred times. What the scene holds and what the process keeps in
// memory come back to their level after the first round. The workspace is
// the real one without a view (the facade generates through it), on the
// offscreen platform.
#include "tests/project/ProjectSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"

#include "model/Contour2DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"

#include <QImage>

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace {

constexpr int kRounds = 200;
// What the allocator may keep more after the last round than after the
// first: a few pages of its own bookkeeping, far below what one round's
// meshes and previews take when they are not given back.
constexpr long kHeapSlackBytes = 1L << 20;
constexpr long kResidentSlackBytes = 8L << 20;

// Every mesh the scene reaches or keeps retired.
std::size_t meshCount(Scene& scene)
{
    std::size_t count = scene.retiredMeshes.size();
    for (auto& layer : scene.layers)
        for (Mesh* top : layer.second)
            if (top)
                top->traverse([&count](Mesh*) { ++count; });
    return count;
}

// Bytes the allocator has handed out and not got back.
long heapInUse()
{
    return static_cast<long>(mallinfo2().uordblks);
}

// The process's resident memory, after the allocator has given back what
// it can.
long residentBytes()
{
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

Mesh* rectangleOutline(Scene& scene)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    const glm::vec3 corners[] = {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}};
    for (int i = 0; i < 4; ++i) {
        geometry->position.data.push_back(corners[i]);
        geometry->position.data.push_back(corners[(i + 1) % 4]);
    }
    auto* outline = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    outline->kind = MeshType::Vector2D;
    outline->name = "outline";
    scene.addToCoordinate(outline);
    outline->updateBoundingBox();
    return outline;
}

class WorkingDayMemory : public ::testing::Test
{
protected:
    void SetUp() override { resetFacadeState(); }
    void TearDown() override
    {
        resetFacadeState();
        ProjectManager::getInstance().services().saveProjectImg = {};
    }

    ProjectSandbox sandbox;
    Application workspace{800, 600};
};

} // namespace

TEST_F(WorkingDayMemory, TwoHundredRoundsEndWhereTheFirstEnded)
{
    // Binds the project files to the scene.
    Interaction& facade =
        facadeWorkingWith(*Interaction::getInstance(), workspace.workspaceView.get());
    ProjectManager& projects = ProjectManager::getInstance();
    projects.services().saveProjectImg = [](const QString& file, QString&) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image.save(file, "PNG");
    };
    Scene& scene = *workspace.getScene();
    projects.newProjectFile();
    scene.activateCoordinate(scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                 glm::vec3(0.0f, 0.0f, 1.0f), "Work"));
    const std::string outlineId = rectangleOutline(scene)->uuid;
    const QString path = sandbox.path("day.bwk");
    QString error;
    ASSERT_TRUE(projects.saveProjectFile(path, error)) << error.toStdString();
    facade.clearScene();

    std::size_t firstMeshes = 0;
    long firstHeap = 0;
    long firstResident = 0;
    for (int round = 1; round <= kRounds && !HasFailure(); ++round) {
        ASSERT_TRUE(projects.openProject(path, error)) << round << ": " << error.toStdString();
        Mesh* outline = scene.getMeshById(outlineId);
        ASSERT_NE(outline, nullptr) << round;
        // As the Design page does for the project's work system.
        ASSERT_FALSE(scene.getCoordinates().empty()) << round;
        scene.activateCoordinate(scene.getCoordinates().front()->uuid);

        Contour2DPath operation;
        auto* tool = new Tool();
        tool->setToolName("Test cutter");
        tool->setToolType(1);
        tool->setDiameter(6.0);
        tool->setStepDown(1.0);
        operation.appendTool(tool);
        operation.setSelectedMeshesUuid({outlineId});
        operation.getDepth()->setStartDepth(0.0);
        operation.getDepth()->setEndDepth(2.0);
        ASSERT_EQ(facade.generateContourPath(&operation), 0) << round;
        ASSERT_FALSE(operation.getMapGcodeMeshesUuid().empty()) << round;

        scene.selectMeshes({outline}, true);
        scene.manualMove(1.0f, 0.0f, 0.0f);
        ASSERT_FALSE(CommandManager::instance()->undoStack.empty()) << round;
        facade.undo();
        facade.redo();
        ASSERT_EQ(facade.generateContourPath(&operation), 0) << round;

        facade.clearScene();
        projects.newProjectFile();

        if (round == 1) {
            firstMeshes = meshCount(scene);
            firstHeap = heapInUse();
            firstResident = residentBytes();
        }
    }
    const std::size_t lastMeshes = meshCount(scene);
    const long lastHeap = heapInUse();
    const long lastResident = residentBytes();
    std::cout << "meshes " << firstMeshes << " -> " << lastMeshes << ", heap in use " << firstHeap
              << " -> " << lastHeap << " bytes, resident " << firstResident << " -> "
              << lastResident << " bytes\n";
    EXPECT_EQ(lastMeshes, firstMeshes);
    EXPECT_LE(lastHeap - firstHeap, kHeapSlackBytes);
    EXPECT_LE(lastResident - firstResident, kResidentSlackBytes);
}
