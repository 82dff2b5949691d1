// Project files carrying the workspace's scene: saved with the scene file
// and a thumbnail rendered by a frame, opened back (or recovered from the
// auto-save) into the main scene with an empty undo history, and a damaged
// scene refused without changes.
#include "tests/support/WorkspaceHost.h"

#include "tests/project/ProjectSandbox.h"

#include "project/ProjectFolders.h"
#include "project/ProjectManager.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"

#include <QFile>
#include <QImage>

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipnewinfo.h>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

Mesh* projectBox(Scene& scene, const std::string& name, glm::vec3 a, glm::vec3 b)
{
    auto* mesh = new Mesh(new CubeGeometry(a, b),
                          new MeshBasicMaterial(glm::vec3(0.2f, 0.4f, 0.8f), std::string()),
                          MeshType::Model);
    mesh->name = name;
    scene.addToCoordinate(mesh);
    return mesh;
}

Mesh* findNamed(Scene& scene, const std::string& name)
{
    Mesh* found = nullptr;
    for (auto& [layer, meshes] : scene.layers)
        for (Mesh* root : meshes)
            if (root)
                root->traverse([&](Mesh* m) {
                    if (m->name == name)
                        found = m;
                });
    return found;
}

// A copy of a project file whose scene entry is cut to half its length.
bool copyWithCutScene(const QString& from, const QString& to)
{
    QuaZip in(from);
    if (!in.open(QuaZip::mdUnzip))
        return false;
    QList<QPair<QString, QByteArray>> entries;
    for (bool more = in.goToFirstFile(); more; more = in.goToNextFile()) {
        QuaZipFile file(&in);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray data = file.readAll();
        const QString name = in.getCurrentFileName();
        if (name == "tovrin.bin")
            data.truncate(data.size() / 2);
        entries.append({name, data});
    }
    in.close();
    QuaZip out(to);
    if (!out.open(QuaZip::mdCreate))
        return false;
    for (const auto& [name, data] : entries) {
        QuaZipFile file(&out);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            return false;
        file.write(data);
        file.close();
    }
    out.close();
    return true;
}

} // namespace

TEST(ProjectWithScene, SavedProjectsCarryTheSceneAndOpenBackIntoTheWorkspace)
{
    ProjectSandbox sandbox;
    WorkspaceHost host(400, 300);
    if (!host.valid())
        GTEST_SKIP() << "no OpenGL 4.1 context";
    Application& app = *host.app;
    app.onOffscreenRequest = [&host] { host.frame(); };
    // The project files reach the scene through the facade.
    Interaction::getInstance()->takeView(app.workspaceView.get());
    ProjectManager& pm = ProjectManager::getInstance();
    pm.newProjectFile();

    Scene& scene = *app.scene;
    const std::string frameId = scene.addCoordinate(glm::vec3(50, 0, 0), glm::vec3(-1, 0, 0),
                                                    glm::vec3(0, 0, 1), "rotated");
    ASSERT_FALSE(frameId.empty());
    Mesh* a = projectBox(scene, "part a", glm::vec3(0), glm::vec3(10, 10, 5));
    Mesh* b = projectBox(scene, "part b", glm::vec3(20, 0, 0), glm::vec3(30, 10, 5));
    scene.makeGroup({a, b}, -1);

    const QString path = sandbox.path("with scene.bwk");
    QString error;
    ASSERT_TRUE(pm.saveProjectFile(path, error)) << error.toStdString();
    const QStringList entries = archiveEntries(path);
    for (const char* entry : {"tovrin.bin", "tovrin.prj", "tovrin", "prjImg.png"})
        EXPECT_TRUE(entries.contains(entry)) << entry;
    QImage thumbnail;
    ASSERT_TRUE(pm.prjPathToPrjImg(path, thumbnail, error)) << error.toStdString();
    EXPECT_EQ(thumbnail.size(), QSize(800, 600));

    // An undo step, a new project with nothing in it, then the saved one.
    scene.selectMeshes({a}, true);
    scene.manualMove(1.0f, 0.0f, 0.0f);
    ASSERT_FALSE(CommandManager::instance()->undoStack.empty());
    pm.newProjectFile();
    scene.clear(false);
    ASSERT_EQ(findNamed(scene, "part a"), nullptr);
    ASSERT_TRUE(pm.openProject(path, error)) << error.toStdString();
    EXPECT_TRUE(CommandManager::instance()->undoStack.empty());
    Mesh* a2 = findNamed(scene, "part a");
    Mesh* b2 = findNamed(scene, "part b");
    ASSERT_NE(a2, nullptr);
    ASSERT_NE(b2, nullptr);
    EXPECT_GE(a2->groupId, 0);
    EXPECT_EQ(a2->groupId, b2->groupId);
    AxisNodeMesh* frame = nullptr;
    for (AxisNodeMesh* node : scene.getCoordinates())
        if (node && node->name == "rotated")
            frame = node;
    ASSERT_NE(frame, nullptr);
    // y along -x, z up: x along +y, origin at (50, 0, 0).
    EXPECT_NEAR(glm::length(frame->xAxis - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(frame->getPosWorld() - glm::vec3(50, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NE(scene.getMeshByName("grid"), nullptr);

    // A damaged scene file fails the open with its error and changes nothing.
    const QString damaged = sandbox.path("damaged.bwk");
    ASSERT_TRUE(copyWithCutScene(path, damaged));
    const QString nameBefore = pm.getProjectInfo().strProjectName;
    EXPECT_FALSE(pm.openProject(damaged, error));
    EXPECT_TRUE(error.startsWith("Failed to read the project scene")) << error.toStdString();
    EXPECT_EQ(pm.getProjectInfo().strProjectName, nameBefore);
    EXPECT_EQ(pm.getProjectPath(), path);
    EXPECT_EQ(findNamed(scene, "part a"), a2);
}

TEST(ProjectWithScene, RecoveryRestoresTheAutoSavedSceneOrFailsWithoutChanges)
{
    ProjectSandbox sandbox;
    WorkspaceHost host(400, 300);
    if (!host.valid())
        GTEST_SKIP() << "no OpenGL 4.1 context";
    Application& app = *host.app;
    // The project files reach the scene through the facade.
    Interaction::getInstance()->takeView(app.workspaceView.get());
    ProjectManager& pm = ProjectManager::getInstance();
    pm.newProjectFile();
    Scene& scene = *app.scene;
    ASSERT_FALSE(
        scene.addCoordinate(glm::vec3(50, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), "rotated")
            .empty());
    const glm::mat4 placed =
        projectBox(scene, "part a", glm::vec3(0), glm::vec3(10, 10, 5))->worldMatrix;
    pm.setIsProjectChanged(true);
    pm.sltAutoSaveProject();
    ASSERT_TRUE(pm.getIsTempPrj());
    const QString autoSaved = ProjectFolders::autoSave();
    const QByteArray sceneBytes = readFile(autoSaved + "/temp_tovrin.bin");
    ASSERT_FALSE(sceneBytes.isEmpty());

    // The program starts again with nothing; the recovery brings the scene
    // back with an empty undo history and uses the auto-save up.
    pm.newProjectFile();
    scene.clear(false);
    ASSERT_EQ(findNamed(scene, "part a"), nullptr);
    QString error;
    ASSERT_TRUE(pm.openTempProject(error)) << error.toStdString();
    Mesh* restored = findNamed(scene, "part a");
    ASSERT_NE(restored, nullptr);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(glm::length(restored->worldMatrix[c] - placed[c]), 0.0f, 1e-4f) << c;
    EXPECT_NE(findNamed(scene, "rotated"), nullptr);
    EXPECT_TRUE(CommandManager::instance()->undoStack.empty());
    EXPECT_FALSE(pm.getIsTempPrj());

    // A damaged auto-saved scene fails the recovery with the scene's error
    // and leaves the workspace and the auto-save as they were.
    pm.setIsProjectChanged(true);
    pm.sltAutoSaveProject();
    ASSERT_TRUE(pm.getIsTempPrj());
    ASSERT_TRUE(writeFile(autoSaved + "/temp_tovrin.bin", sceneBytes.left(sceneBytes.size() / 2)));
    EXPECT_FALSE(pm.openTempProject(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(findNamed(scene, "part a"), restored);
    EXPECT_TRUE(pm.getIsTempPrj());
}
