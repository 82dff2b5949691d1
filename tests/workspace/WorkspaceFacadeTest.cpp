// The workspace and its facade: a workspace made without a GL context owns
// one generator of each kind on its scene, the facade reaches it, looks
// meshes up by uuid and stores the path generator's G-code lines.

#include "model/Pocket2DPath.h"
#include "render/core/GCodeMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"
#include "toolpath/special/BladeGenerator.h"
#include "toolpath/special/LaserPathGenerator.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/VPathGenerator.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The inner block ends the workspace's life before the last two checks. The facade is a singleton
// that outlives it, so it must give up its scene pointer when the workspace goes, not keep a
// dangling one.
TEST(WorkspaceFacadeTest, WorkspaceIsPublishedForItsLifetime)
{
    // This holds only while no other Application stands in the process, so a test that leaked one
    // would show up here.
    EXPECT_EQ(Application::this_instance, nullptr);
    {
        Application app(800, 600);
        EXPECT_EQ(Application::this_instance, &app);
        EXPECT_EQ(Interaction::getInstance()->getApp(), &app);
        EXPECT_EQ(Interaction::getInstance()->getScene(), app.getScene());
        EXPECT_EQ(app.placementMode, 0);
        EXPECT_EQ(app.graphicParameters[0], 20.0f);
        EXPECT_EQ(app.graphicParameters[1], 20.0f);
        EXPECT_EQ(app.pathGenerator->scene, app.getScene());
    }
    EXPECT_EQ(Application::this_instance, nullptr);
    EXPECT_EQ(Interaction::getInstance()->getScene(), nullptr);
}

TEST(WorkspaceFacadeTest, GeneratorsWithNothingSelectedReportSuccessAndNoPreview)
{
    Application app(800, 600);
    ContourParam param;
    int result = 0;
    // The relief, the 3D pocket, the rotary relief and the 3D thread: with
    // nothing selected they make no preview and report success.
    result = -1;
    EXPECT_TRUE(app.reliefGenerator->generateToScene(param, result, false).empty());
    EXPECT_EQ(result, 0);
    result = -1;
    EXPECT_TRUE(app.pocket3DGenerator->generateToScene(param, result, false).empty());
    EXPECT_EQ(result, 0);
    // A finishing stage's grid spans the selected models: none, no grid.
    ContourParam finishing;
    finishing.finishing = true;
    result = -1;
    EXPECT_TRUE(app.rotation4dGenerator->generateToScene(finishing, result, false).empty());
    EXPECT_EQ(result, 0);
    result = -1;
    EXPECT_TRUE(app.rotation4dGenerator->generateToSceneForNew4d(param, result, false).empty());
    EXPECT_EQ(result, 0);
    Thread3DPara thread;
    // The thread generator returns its code directly and keeps its meshes in a map, so both the
    // return value and the map are checked.
    EXPECT_EQ(app.thread3DGenerator->CreateThreadMesh(thread), 0);
    EXPECT_TRUE(app.thread3DGenerator->getGcodeMeshesUuidMap().empty());
}

TEST(WorkspaceFacadeTest, SpecialGeneratorsWithNothingSelectedPlaceNothing)
{
    Application app(800, 600);
    ContourParam param;
    // Starting from 7, a value that none of the expected codes uses, tells "wrote 0" apart from
    // "left it alone".
    int result = 7;
    EXPECT_TRUE(app.bladeGenerator->generateToScene(param, result, true).empty());
    EXPECT_EQ(result, 0);
    LaserVectorParam vector;
    LaserImageParam image;
    result = 7;
    EXPECT_TRUE(app.laserPathGenerator->generateToScene(vector, result).empty());
    EXPECT_EQ(result, 0);
    result = 7;
    EXPECT_TRUE(app.laserPathGenerator->generateToScene1(image, result).empty());
    // Unlike generateToScene just above, generateToScene1 leaves the code untouched when it has
    // nothing to do: 7 goes in and 7 comes out. A caller has to initialise the variable itself.
    EXPECT_EQ(result, 7);
    Screw2DPara screw;
    EXPECT_EQ(app.screw2DGenerator->CreateThreadMesh(screw), 0);
    EXPECT_TRUE(app.screw2DGenerator->getGcodeMeshesUuidMap().empty());
    // The V-bit carving finds no closed outline to carve.
    result = 7;
    EXPECT_TRUE(app.vPathGenerator->generateToScene(result).empty());
    // Here an empty list comes with -1, while the blade and vector laser calls pair it with 0. An
    // empty result alone does not tell a caller which case it met.
    EXPECT_EQ(result, -1);
}

TEST(WorkspaceFacadeTest, MeshLookupsKeepUuidOrderSkipUnknownAndFilterByKind)
{
    Application app(800, 600);
    auto* outline = new Mesh(nullptr, nullptr, MeshType::Vector2D);
    auto* model = new Mesh(nullptr, nullptr, MeshType::StepModel);
    // The outline is added before the model, but the lookup below asks for the model first, so
    // scene order and request order give different answers.
    app.getScene()->add("layer", outline);
    app.getScene()->add("layer", model);
    Interaction* facade = Interaction::getInstance();

    // Five ids give two meshes: the blank and the unknown one are skipped, and the second mention
    // of the model is dropped. Each mesh stays at the place of its first mention.
    EXPECT_EQ(facade->getPathSlectedMeshes({model->uuid, "", "gone", outline->uuid, model->uuid}),
              (std::vector<Mesh*>{model, outline}));
    // Both known ids resolve, then the kind filter drops the model, so the result can be shorter
    // than the list of valid ids.
    EXPECT_EQ(
        facade->GetPathSlectedMeshes({model->uuid, outline->uuid, "gone"}, MeshType::Vector2D),
        (std::vector<Mesh*>{outline}));
    EXPECT_EQ(facade->GetPathSlectedMeshes({model->uuid, outline->uuid}, MeshType::StepModel),
              (std::vector<Mesh*>{model}));
}

TEST(WorkspaceFacadeTest, PreviewRapidsAndTabMarkersShownOrHidden)
{
    Application app(800, 600);
    auto* preview = new Mesh(nullptr, new GCodeMaterial(), MeshType::Toolpath);
    auto* marker = new Mesh(nullptr, nullptr, MeshType::TabMarker);
    app.getScene()->add("toolpath", preview);
    app.getScene()->add("tabs", marker);
    Interaction* facade = Interaction::getInstance();
    // The cast is unchecked at run time. It holds because the preview was built with a
    // GCodeMaterial a few lines up.
    auto* material = static_cast<GCodeMaterial*>(preview->material.get());

    // The argument and the material flag are opposites: showing the rapids is false, so
    // showOnlySlowMove becomes true.
    facade->showOrhideToolPathFastMove(preview->uuid, false);
    EXPECT_TRUE(material->showOnlySlowMove);
    facade->showOrhideToolPathFastMove(preview->uuid, true);
    EXPECT_FALSE(material->showOnlySlowMove);
    // An unknown uuid has to be ignored. There is no result to check, the call only has to return.
    facade->showOrhideToolPathFastMove("gone", false);

    support tab;
    tab.idmesh = marker->uuid;
    support lost;
    lost.idmesh = "gone";
    // The unknown tab stands first on purpose of order: the loop must go on past it to reach the
    // real marker, not stop at the first failed lookup.
    facade->showOrhideSupportMeshes({lost, tab}, false);
    EXPECT_FALSE(marker->visibility());
    facade->showOrhideSupportMeshes({tab}, true);
    EXPECT_TRUE(marker->visibility());
}

TEST(WorkspaceFacadeTest, StoredProgramComesFromTheOperationsToolpaths)
{
    // The stored program is written from the operation's toolpath meshes, as
    // the job export writes it; the generator's own line list takes no part.
    Application app(800, 600);
    Pocket2DPath path;
    path.setGcodeString("old");
    // The path has no toolpath meshes here, so the stored text is replaced by an empty program.
    // The old text is not kept as a fallback.
    Interaction::getInstance()->SetGcodeStringToPath(&path);
    EXPECT_EQ(path.getGcodeString(), "");

    app.pathGenerator->pathHelper = std::make_shared<PathHelper>();
    // With two lines in the generator's list the outcome is still empty, which shows that the list
    // is not read.
    app.pathGenerator->pathHelper->gcodeLines = {"G0 X1 Y2", "G1 Z-1 F200"};
    Interaction::getInstance()->SetGcodeStringToPath(&path);
    EXPECT_EQ(path.getGcodeString(), "");
}

} // namespace
