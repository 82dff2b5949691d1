// A STEP model imported into a headless workspace, its scene saved and
// loaded again: the face records come back from the STEP file as they were
// at the import, and from the mesh's triangles when the file has gone.

#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"

#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// StepReloadRoadShapes.cpp
bool writeTwoBoreBlockStep(const std::string& path);

namespace {

// Imports a block with two bores into a headless workspace, keeps copies of its face records, and
// sends the scene through a file and back. Whether the STEP file is deleted between saving and
// loading decides which way the records are rebuilt. The tests then compare the reloaded records
// with the copies index by index, so the face order has to survive the round trip.
class StepReloadRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test starts
        // without its folder and STEP file.
        ASSERT_TRUE(dir.isValid());
        resetFacadeState();
        // What the program's workspace owner installs.
        Scene::setStepFaceCacheRebuilder(
            [](Mesh* root) { StepFaceSelection::rebuildStepFaceCacheFromSource(root); });
        stepFile = dir.filePath("two bores.step").toStdString();
        sceneFile = dir.filePath("saved.scene").toStdString();
        ASSERT_TRUE(writeTwoBoreBlockStep(stepFile));
    }
    void TearDown() override
    {
        // The hook is set on the Scene class, not on one scene, and would stay in place for later
        // tests; an empty function takes it out.
        Scene::setStepFaceCacheRebuilder({});
        resetFacadeState();
    }

    // The face mesh of the one STEP model in the scene.
    Mesh* faceMesh()
    {
        Mesh* found = nullptr;
        for (auto& layer : workspace.mainScene->layers)
            for (Mesh* top : layer.second)
                if (top)
                    top->traverse([&](Mesh* m) {
                        // Kind alone is not enough, as the group above the faces is a StepModel
                        // too. There is no early exit, so the last match would win if there were
                        // several.
                        if (m->kind == MeshType::StepModel && m->name == "Faces")
                            found = m;
                    });
        return found;
    }

    // Imports the file, saves the scene and loads it again; the records of
    // the import and their current form are kept first.
    void importSaveAndLoad(bool deleteSource)
    {
        const Interaction::ImportResult imported =
            facadeWorkingWith(*Interaction::getInstance(), &workspace)
                .import3DModel(QString::fromStdString(stepFile), 1);
        ASSERT_EQ(imported.size(), 1u) << Interaction::getInstance()->view().openError();
        Mesh* faces = faceMesh();
        ASSERT_NE(faces, nullptr);
        // Must come before the copies below, since the world records are not valid straight after
        // an import.
        ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(faces));
        // Copied by value, because loading the scene puts another mesh in place of this one.
        imports = faces->stepFaceCache->stepFaceRecords;
        importsCurrent = faces->stepFaceCache->stepFaceWorldRecords;
        // With an empty list the comparing loops would run zero times and prove nothing.
        ASSERT_FALSE(imports.empty());

        std::string error;
        ASSERT_TRUE(workspace.mainScene->save(sceneFile, &error)) << error;
        if (deleteSource) {
            // Removed after saving and before loading, so only the reload has to do without the
            // source.
            ASSERT_EQ(std::remove(stepFile.c_str()), 0);
        }
        ASSERT_TRUE(workspace.mainScene->load(sceneFile, &error)) << error;
        reloaded = faceMesh();
        ASSERT_NE(reloaded, nullptr);
        // Only the old mesh's address is compared here; a different one shows that the records
        // were not simply left over from the import.
        ASSERT_NE(reloaded, faces);
    }

    // Declared first and so destroyed last: the folder is deleted only after the workspace has
    // gone.
    QTemporaryDir dir;
    HeadlessWorkspace workspace;
    std::string stepFile;
    std::string sceneFile;
    std::vector<StepFaceRecord> imports;
    // The world records of the import, kept apart from `imports` because the rebuild from
    // triangles is compared with these for its holes.
    std::vector<StepFaceRecord> importsCurrent;
    Mesh* reloaded = nullptr;
};

TEST_F(StepReloadRoad, RecordsComeBackFromTheSourceAsImported)
{
    importSaveAndLoad(false);
    const StepFaceCache& cache = *reloaded->stepFaceCache;
    ASSERT_EQ(cache.stepFaceRecords.size(), imports.size());
    for (std::size_t i = 0; i < imports.size(); ++i) {
        const StepFaceRecord& a = cache.stepFaceRecords[i];
        const StepFaceRecord& b = imports[i];
        SCOPED_TRACE(b.faceIndex);
        // Exact equality, also for the floating-point fields, as the same file has to give the
        // same values again.
        EXPECT_EQ(a.faceIndex, b.faceIndex);
        EXPECT_EQ(a.surfaceKind, b.surfaceKind);
        EXPECT_EQ(a.axis, b.axis);
        EXPECT_EQ(a.origin, b.origin);
        EXPECT_EQ(a.radius, b.radius);
        EXPECT_EQ(a.area, b.area);
        EXPECT_EQ(a.angularSpan, b.angularSpan);
        // The import measured the z range on the meshed shape, the re-read
        // on the exact one with its tolerance.
        EXPECT_NEAR(a.zMin, b.zMin, 2e-3);
        EXPECT_NEAR(a.zMax, b.zMax, 2e-3);
        EXPECT_EQ(a.isInternal, b.isInternal);
        EXPECT_EQ(a.closedHoleId, b.closedHoleId);
        EXPECT_EQ(a.carrierKind, b.carrierKind);
        EXPECT_EQ(a.carrierGroupId, b.carrierGroupId);
        EXPECT_EQ(a.carrierWidth, b.carrierWidth);
    }
    // Unlike after a plain import, the world records are already valid once the scene has been
    // loaded.
    EXPECT_TRUE(cache.stepFaceWorldRecordsValid);
    EXPECT_FALSE(cache.stepFaceNeighbours.empty());
}

TEST_F(StepReloadRoad, WithoutTheSourceTheTrianglesGiveTheSameKindsAndHoles)
{
    importSaveAndLoad(true);
    const StepFaceCache& cache = *reloaded->stepFaceCache;
    ASSERT_EQ(cache.stepFaceRecords.size(), imports.size());
    // Both lists are indexed in the loop, so both sizes are settled first.
    ASSERT_EQ(cache.stepFaceWorldRecords.size(), imports.size());
    std::vector<int32_t> holes;
    for (std::size_t i = 0; i < imports.size(); ++i) {
        const StepFaceRecord& a = cache.stepFaceRecords[i];
        SCOPED_TRACE(imports[i].faceIndex);
        EXPECT_EQ(a.surfaceKind, imports[i].surfaceKind);
        if (a.surfaceKind != StepSurfaceKind::Cylinder)
            continue;
        EXPECT_TRUE(a.isInternal);
        // The radius now comes from flat triangles that only approximate the wall, so it gets a
        // tolerance where the rebuild from the file needs none.
        EXPECT_NEAR(a.radius, imports[i].radius, 1e-3);
        const StepFaceRecord& current = cache.stepFaceWorldRecords[i];
        // Hole ids and floors are compared on the world records of both sides, not on the model
        // records.
        EXPECT_EQ(current.closedHoleId, importsCurrent[i].closedHoleId);
        EXPECT_EQ(current.closedHoleHasFloor, importsCurrent[i].closedHoleHasFloor);
        holes.push_back(current.closedHoleId);
    }
    // The bores may come in either order. After sorting, {1, 2} means two walls with an id each; a
    // shared id would give {1, 1}, and a lost cylinder a shorter list.
    std::sort(holes.begin(), holes.end());
    EXPECT_EQ(holes, (std::vector<int32_t>{1, 2}));
}

} // namespace
