// The hooks the workspace installs: each answers while the workspace lives
// and none after it is gone.
#include "tests/render/WorkspaceFixture.h"

#include "render/gizmo/GizmoController.h"

#include "import/LoadingManager.h"
#include "project/ProjectServices.h"
#include "render/core/Camera.h"
#include "render/core/Material.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MeshType.h"
#include "scene/MirrorMode.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "workspace/commands/TransCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

Mesh* hookBox(const std::string& name)
{
    auto* node = new Mesh(new CubeGeometry(glm::vec3(0.0f), glm::vec3(2.0f)), new Material(),
                          MeshType::Model);
    node->name = name;
    return node;
}

// A selected box inside a work frame at (100, 50, 0).
Mesh* selectedBoxInFrame(Scene& scene)
{
    scene.addCoordinate(glm::vec3(100, 50, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "frame");
    Mesh* box = hookBox("box");
    scene.addToCoordinate(box);
    scene.selectMeshes({box}, true);
    return box;
}

using WorkspaceHooks = WorkspaceFixture;

} // namespace

TEST_F(WorkspaceHooks, EveryHookAnswersWhileTheWorkspaceLives)
{
    CommandManager* history = CommandManager::instance();
    history->clearHistory();
    Mesh* box = selectedBoxInFrame(scene());

    // The selection bound the gizmo through the scene view; its handles
    // wait for a transform type to be chosen.
    EXPECT_EQ(SceneView::current(), &app->sceneView);
    EXPECT_EQ(app->gizmoController->boundMeshes, std::vector<Mesh*>{box});
    EXPECT_FALSE(app->gizmoController->visible);

    // The camera finds the active work frame.
    glm::mat4 frame(0.0f);
    ASSERT_TRUE(Camera::activeWorkFrame(frame));
    EXPECT_EQ(glm::vec3(frame[3]), glm::vec3(100, 50, 0));

    // A typed move is one TransCommand and marks the project changed.
    scene().manualMove(5.0f, 0.0f, 0.0f);
    ASSERT_EQ(history->undoStack.size(), 1u);
    EXPECT_NE(dynamic_cast<TransCommand*>(history->undoStack.front()), nullptr);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    // Mirror copies pivot on the loader's content box.
    app->loadingManager->contentBox = glm::AABB(glm::vec3(10, 0, 0), glm::vec3(30, 4, 0));
    Mesh* copy = MeshHelper::mirrorClone({box}, MirrorContentX, true).front();
    // Across the plane x = 20: the local origin lands at x = 40.
    EXPECT_NEAR(copy->localMatrix[3].x, 40.0f - box->localMatrix[3].x, 1e-3f);
    delete copy;

    // Faces of STEP models are picked one by one when whole objects are not.
    scene().stepSelectAll = false;
    Mesh* step = hookBox("step");
    step->kind = MeshType::StepModel;
    scene().addToCoordinate(step);
    struct Recorder : Material
    {
        int state = -9;
        void setHighlightState(int s) override { state = s; }
    };
    auto* recorder = new Recorder();
    delete step->material;
    step->material = recorder;
    step->highlight(1, false);
    EXPECT_EQ(recorder->state, 0); // single-face mode shows no whole highlight
    scene().stepSelectAll = true;
    step->highlight(1, false);
    EXPECT_EQ(recorder->state, 1);
}

TEST_F(WorkspaceHooks, NoHookAnswersAfterTeardown)
{
    selectedBoxInFrame(scene());
    CommandManager* history = CommandManager::instance();
    history->clearHistory();
    app.reset();

    EXPECT_EQ(Application::this_instance, nullptr);
    EXPECT_EQ(SceneView::current(), nullptr);
    glm::mat4 frame(1.0f);
    EXPECT_FALSE(Camera::activeWorkFrame(frame));

    // A scene made now records no typed move and marks nothing.
    Scene loose;
    Mesh* box = selectedBoxInFrame(loose);
    loose.manualMove(5.0f, 0.0f, 0.0f);
    EXPECT_TRUE(history->undoStack.empty());
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
    EXPECT_EQ(box->getPosWorld().x, 105.0f);
}
