// The developer probes of a workspace's path generator, filled by the
// panel when the workspace is built: the slice test reaches the slice-path
// generator and the detector tests the detectors; without the panel the
// probes stay empty and do nothing.
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/toolpath/slicing/ShellMeshFixtures.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/Application.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <memory>

namespace {

class DevPanelProbes : public WorkspaceFixture
{
protected:
    void TearDown() override
    {
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    static std::unique_ptr<Mesh> box()
    {
        return std::unique_ptr<Mesh>(
            shellmesh::meshOfFaces(shellmesh::boxFaces({0, 0, 0}, {20, 10, 5}), MeshType::Model));
    }
};

} // namespace

TEST_F(DevPanelProbes, AWorkspaceBuiltWithThePanelRunsTheSlicerAndDetectors)
{
    app.reset();
    installDeveloperPanel();
    app = std::make_unique<Application>(1001, 700);
    PathGenerator& generator = *app->pathGenerator;
    const DevProbeHooks& probes = generator.devProbes;
    EXPECT_TRUE(probes.sliceSingle && probes.sliceAll && probes.suitableClearTools &&
                probes.narrowestGap && probes.roundCorner2D && probes.roundCorner3D &&
                probes.verticalRoundCorner && probes.detectParts);

    const auto part = box();
    const std::size_t before = scene().layers["_unnamed_"].size();
    generator.testSlicePath({part.get()}, 0);
    // One drawn outline per slicing plane of the 5 mm high box.
    EXPECT_EQ(scene().layers["_unnamed_"].size(), before + 10u);
    EXPECT_TRUE(generator.testNarrowDist({part.get()}).has_value());
}

TEST_F(DevPanelProbes, WithoutThePanelTheProbesDoNothing)
{
    const DevProbeHooks& probes = app->pathGenerator->devProbes;
    EXPECT_FALSE(probes.sliceAll || probes.narrowestGap || probes.detectParts);
    const auto part = box();
    EXPECT_FALSE(app->pathGenerator->testNarrowDist({part.get()}).has_value());
}
