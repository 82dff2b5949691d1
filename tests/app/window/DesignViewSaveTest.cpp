// The main window's Design page with its real 3D view: Save As writes the
// scene the view shows into the project file, and that scene file loads
// back into the view's scene with the same meshes.
#include "project/ZipUtil.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QFileInfo>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <set>
#include <string>

namespace {

Mesh* savedModel(const char* name)
{
    auto* geometry = new Geometry();
    geometry->position.data = {glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f),
                               glm::vec3(0.0f, 10.0f, 0.0f)};
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->name = name;
    return mesh;
}

std::multiset<std::string> modelNames(Scene& scene)
{
    std::multiset<std::string> names;
    for (AxisNodeMesh* coordinate : scene.getCoordinates())
        for (Mesh* child : coordinate->children)
            if (child->kind == MeshType::Model)
                names.insert(child->name);
    return names;
}

// The window with the standard pages, so that the Design page is the real
// one with its view, and the facade (with the project manager's scene
// hooks) made afresh by that page.
class MainWidgetGlWindow : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        resetFacadeState();
    }
};

TEST_F(MainWidgetGlWindow, SaveAsWritesTheViewsSceneWhichLoadsBackWithTheSameMeshes)
{
    window = new MainWindow(&translator, nullptr);
    CutterPathDesignArea* page = window->designArea();
    ASSERT_NE(page, nullptr);
    auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget());
    ASSERT_NE(pages, nullptr);
    ProjectManager::getInstance().newProjectFile();
    window->show();
    pages->setCurrentWidget(page);
    MainWidget* view = page->mainWidget();
    ASSERT_TRUE(testwait::pumpUntil("the view's workspace", [&] { return view->application(); }));
    Scene& scene = *view->application()->getScene();
    // A work coordinate system as the project binding gives the scene.
    scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "frame");
    ASSERT_NE(scene.addToCoordinate(savedModel("left")), nullptr);
    ASSERT_NE(scene.addToCoordinate(savedModel("right")), nullptr);
    const std::multiset<std::string> saved = modelNames(scene);

    QTemporaryDir files;
    const QString path = files.filePath("job.bwk");
    script.answerFile({path});
    window->on_actionSaveAs_triggered();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();

    const QString unpacked = files.filePath("unpacked");
    ASSERT_TRUE(ZipUtil::extractAll(path, unpacked));
    const QString sceneFile = unpacked + "/tovrin.bin";
    ASSERT_TRUE(QFileInfo::exists(sceneFile));

    // Change the view's scene, then load the saved one over it.
    for (AxisNodeMesh* coordinate : scene.getCoordinates())
        for (Mesh* child : coordinate->children)
            if (child->kind == MeshType::Model)
                child->name = "changed";
    ASSERT_NE(modelNames(scene), saved);
    QString error;
    ASSERT_TRUE(Interaction::getInstance()->loadScene(sceneFile, &error)) << error.toStdString();
    EXPECT_EQ(&scene, view->application()->getScene());
    EXPECT_EQ(modelNames(scene), saved);
}

} // namespace
