// The scene file and the project picture through the facade and the
// project manager's hooks, over a headless workspace.
#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"

#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "tests/project/ProjectSandbox.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/TransCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <unistd.h>

namespace {

// The picture wait runs an event loop: it needs an application object.
void ensureFilesApplication()
{
    // Qt allows one application object per process, so one that is already there is used as it is.
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as the object
    // does. Statics give all of them the life of the process.
    static int argc = 1;
    static char name[] = "WorkspaceFilesTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Returns a raw pointer that the tests hand on to a scene or a parent mesh and do not delete
// themselves.
Mesh* filesModel(const char* name)
{
    auto* geometry = new Geometry();
    geometry->position.data = {glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f),
                               glm::vec3(0.0f, 10.0f, 0.0f)};
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->name = name;
    return mesh;
}

QImage filesPicture()
{
    // The size differs from the 800 by 600 that the facade asks for, so a written file of 8 by 6
    // shows that the answer was stored as it came.
    QImage image(8, 6, QImage::Format_RGBA8888);
    // QImage leaves its pixels uninitialised when made from a size, so they are filled before use.
    image.fill(Qt::red);
    return image;
}

class WorkspaceFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the application object must exist before any wait can run, and the
        // reset comes before takeView, so that it clears what earlier tests left and not the view
        // just seated.
        ensureFilesApplication();
        resetFacadeState();
        Interaction::getInstance()->takeView(&workspace);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // The wait limit is static and outlasts the fixture. One test lowers it to 30, which would
        // otherwise cut short the waits of the tests after it.
        Interaction::setProjectImageWaitLimit(5000);
        resetFacadeState();
    }

    // Looked up at each use, so no test holds a facade reference across
    // Interaction::resetInstance().
    Interaction& facade() { return facadeWorkingWith(*Interaction::getInstance(), &workspace); }
    Scene& scene() { return *workspace.scene(); }

    // Members are destroyed in reverse order, so the workspace goes first and the folder is
    // removed after it.
    QTemporaryDir dir;
    HeadlessWorkspace workspace;
};

} // namespace

TEST_F(WorkspaceFiles, LoadingAfterEditsLeavesNothingToUndo)
{
    Mesh* model = filesModel("part");
    scene().addToCoordinate(model);
    const QString file = dir.filePath("scene.bin");
    QString error;
    // Saved before the edit is recorded, so the file holds one coordinate with one part.
    ASSERT_TRUE(facade().saveScene(file, &error)) << error.toStdString();

    CommandManager* history = CommandManager::instance();
    const glm::mat4 before = model->worldMatrix;
    // The command takes parallel lists: the meshes, their matrices before and their matrices
    // after. Each list has one entry here.
    history->add(new TransCommand({model}, {before}, {glm::mat4(2.0f)}));
    // Without this guard the empty stack expected after the load could simply mean that nothing
    // had been recorded.
    ASSERT_FALSE(history->undoStack.empty());
    ASSERT_TRUE(facade().loadScene(file, &error)) << error.toStdString();
    EXPECT_TRUE(history->undoStack.empty());
    EXPECT_TRUE(history->redoStack.empty());
    // A load that added to the scene instead of replacing it would leave a second coordinate or a
    // second child. The part is found afresh through the scene, because the old pointer may not
    // outlive the load.
    ASSERT_EQ(scene().getCoordinates().size(), 1u);
    ASSERT_EQ(scene().getCoordinates().front()->children.size(), 1u);
    EXPECT_EQ(scene().getCoordinates().front()->children.front()->name, "part");
}

TEST_F(WorkspaceFiles, AFailedLoadKeepsTheSceneAndTheHistory)
{
    const QString damaged = dir.filePath("scene.bin");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a scene file, only some bytes of text");
    // Closing flushes the buffered bytes, so loadScene reads the whole text and not an empty file.
    out.close();
    Mesh* model = filesModel("part");
    scene().addToCoordinate(model);
    CommandManager* history = CommandManager::instance();
    history->add(new TransCommand({model}, {model->worldMatrix}, {glm::mat4(1.0f)}));

    QString error;
    EXPECT_FALSE(facade().loadScene(damaged, &error));
    EXPECT_FALSE(error.isEmpty());
    // The count is compared with 1, not just with non-empty: a failed load may neither clear the
    // history nor add to it.
    EXPECT_EQ(history->undoStack.size(), 1u);
    // The same pointer is expected, not merely the same id, so the mesh must not have been rebuilt
    // along the way.
    EXPECT_EQ(scene().getMeshById(model->uuid), model);

    // A file that cannot be opened must be as harmless as one that cannot be parsed.
    EXPECT_FALSE(facade().loadScene(dir.filePath("missing.bin"), &error));
    EXPECT_EQ(history->undoStack.size(), 1u);
}

TEST_F(WorkspaceFiles, ANonAsciiPathRoundTripsInTheCLocale)
{
    const char* saved = std::getenv("LC_ALL");
    // Copied at once, because setenv may invalidate the pointer getenv returned. After this line
    // saved serves only as a null test.
    const std::string previous = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    // Changing the variable does not affect the running C library until setlocale is called, so
    // both are set.
    std::setlocale(LC_ALL, "C");
    scene().addToCoordinate(filesModel("Grüße"));
    const QString folder = dir.filePath(QString::fromUtf8("Entwürfe Ørsted 図面"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QString::fromUtf8("/Lösung.bin");
    QString error;
    // The results are kept in flags because a failed ASSERT returns at once and would leave the C
    // locale to later tests. The load is skipped after a failed save, so error still holds the
    // save's message.
    const bool savedOk = facade().saveScene(file, &error);
    const bool loadedOk = savedOk && facade().loadScene(file, &error);
    // A variable that was absent is removed again, which is not the same as setting it to an empty
    // text.
    if (saved)
        setenv("LC_ALL", previous.c_str(), 1);
    else
        unsetenv("LC_ALL");
    std::setlocale(LC_ALL, "");
    ASSERT_TRUE(savedOk) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_TRUE(loadedOk) << error.toStdString();
    EXPECT_EQ(scene().getCoordinates().front()->children.front()->name, "Grüße");
}

TEST_F(WorkspaceFiles, SavingWhereNoFileCanBeWrittenFailsAndKeepsWhatWasThere)
{
    // A folder that is really a file stops every user, the superuser too.
    const QString plain = dir.filePath("plain");
    QFile blocker(plain);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    QString error;
    // The target would need "plain" to be a folder. As it is a file, no path below it can be
    // created, whatever the permissions are.
    EXPECT_FALSE(facade().saveScene(plain + "/scene.bin", &error));
    EXPECT_FALSE(error.isEmpty());
    // The same QFile can be opened again because it was closed after writing. The content is read
    // back to show that the blocker was not replaced by a folder or truncated.
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), QByteArray("not a folder"));
}

TEST_F(WorkspaceFiles, SavingIntoAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    // Permission bits do not hold back user id 0, so the save would succeed there and the test
    // would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString file = dir.filePath("locked/scene.bin");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("locked")));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    // Read and execute still let the owner enter the folder and open its files, but no entry can
    // be created or renamed in it. The old file itself stays writable, so the expected failure
    // rests on the save needing a new entry in the folder, not on writing in place.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);

    QString error;
    EXPECT_FALSE(facade().saveScene(file, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile check(file);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("old content"));
    // Write permission is given back so that the temporary folder can be emptied and removed.
    QFile::setPermissions(dir.filePath("locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(WorkspaceFiles, ThePictureIsWrittenOnlyAfterTheViewHasDrawnIt)
{
    Mesh* model = filesModel("part");
    scene().addToCoordinate(model);
    const QString file = dir.filePath("prjImg.png");
    // Starts as true, so reading false later proves that the timer's callback ran.
    bool existedWhenAnswered = true;
    // The view draws on a later turn of the event loop.
    QTimer::singleShot(0, [&] {
        // Sampled before the picture is answered. Afterwards the file may exist already, and the
        // check would say nothing about the order.
        existedWhenAnswered = QFileInfo::exists(file);
        EXPECT_EQ(workspace.pendingPicture.uuids, std::vector<std::string>{model->uuid});
        EXPECT_EQ(workspace.pendingPicture.width, 800);
        EXPECT_EQ(workspace.pendingPicture.height, 600);
        EXPECT_EQ(workspace.pendingPicture.preset, 2);
        workspace.answerPicture(filesPicture());
    });
    QString error;
    // This call blocks while it runs an event loop, and the timer set above fires inside it. That
    // is also why the callback may capture locals by reference.
    ASSERT_TRUE(facade().saveProjectImg(file, &error)) << error.toStdString();
    EXPECT_FALSE(existedWhenAnswered);
    QImage written(file, "PNG");
    EXPECT_EQ(written.size(), QSize(8, 6));
}

TEST_F(WorkspaceFiles, AnUnansweredPictureGivesUpAndANestedOneIsRefused)
{
    // A short limit in place of the usual 5000, because this test waits it out in full.
    Interaction::setProjectImageWaitLimit(30);
    const QString file = dir.filePath("prjImg.png");
    bool nestedResult = true;
    QString nestedError;
    QTimer::singleShot(0, [&] {
        // Runs from the event loop of the outer call, so the first request is still pending. The
        // second is refused with its own message instead of taking the place of the first.
        nestedResult = facade().saveProjectImg(dir.filePath("nested.png"), &nestedError);
    });
    QString error;
    EXPECT_FALSE(facade().saveProjectImg(file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(nestedError.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nested.png")));
    // The request was withdrawn: a late answer reaches nothing.
    EXPECT_FALSE(workspace.answerPicture(filesPicture()));

    // A service that draws nothing, and one that cannot be asked.
    workspace.pictures = [](const std::vector<std::string>&, int, int, int,
                            WorkspaceView::PictureDone done) {
        // The answer arrives inside the request itself, before any waiting starts, and it is a
        // null image. That has to count as a failure and leave no file.
        done(QImage());
        return true;
    };
    EXPECT_FALSE(facade().saveProjectImg(file, &error));
    workspace.pictures = nullptr;
    EXPECT_FALSE(facade().saveProjectImg(file, &error));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(WorkspaceFiles, TheProjectManagerReachesTheSceneThroughTheFacade)
{
    // The reference stays valid past the facade's reset, since the hooks belong to the project
    // manager. The last four checks read the same object again.
    ProjectServices& services = ProjectManager::getInstance().services();
    // An ASSERT, because the lines below call these hooks and an unset one cannot be called.
    ASSERT_TRUE(services.saveScene && services.sceneBytes && services.loadScene &&
                services.saveProjectImg);
    scene().addToCoordinate(filesModel("part"));
    const QString file = dir.filePath("scene.bin");
    QString error;
    ASSERT_TRUE(services.saveScene(file, error)) << error.toStdString();
    // The auto-save compares these bytes with its file: they are the file's.
    std::string bytes;
    ASSERT_TRUE(services.sceneBytes(bytes, error)) << error.toStdString();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The length is passed explicitly, so zero bytes inside the binary data do not cut the
    // comparison short.
    EXPECT_TRUE(saved.readAll() == QByteArray(bytes.data(), static_cast<int>(bytes.size())));
    ASSERT_TRUE(services.loadScene(file, error)) << error.toStdString();
    EXPECT_FALSE(services.saveScene(QString(), error));
    EXPECT_FALSE(error.isEmpty());

    // The facade installed the hooks, so they must be emptied when it goes. Otherwise the project
    // manager would call into an instance that no longer exists.
    Interaction::resetInstance();
    EXPECT_FALSE(services.saveScene);
    EXPECT_FALSE(services.sceneBytes);
    EXPECT_FALSE(services.loadScene);
    EXPECT_FALSE(services.saveProjectImg);
}

TEST_F(WorkspaceFiles, AProjectWithAModelLayerSavedByTheProjectManagerReopensWithIt)
{
    ProjectSandbox sandbox;
    // The view draws at once.
    workspace.pictures = [](const std::vector<std::string>&, int width, int height, int,
                            WorkspaceView::PictureDone done) {
        // Drawn in the size asked for and answered within the request, so saving the project does
        // not depend on a later turn of the event loop.
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(Qt::gray);
        done(image);
        return true;
    };
    ProjectManager& pm = ProjectManager::getInstance();
    pm.newProjectFile();
    Mesh* model = filesModel("part.stl");
    Mesh* child = filesModel("shell");
    model->add(child);
    scene().addToCoordinate(model);
    // Copied now, because the mesh goes with the scene when it is cleared below.
    const std::string modelId = model->uuid;
    auto* layer = new Graphics();
    layer->setType(static_cast<GraphicsType>(3));
    // The post-increment takes the current number and moves the counter on, so the next layer gets
    // a different id.
    layer->setId(pm.getProjectInfo().nGraphihcessMaxNum++);
    layer->setName("part.stl");
    layer->setColor(QColor("#FBFDFD"));
    // The layer knows its meshes by uuid only, and just the root is listed. The child comes back
    // through the root's children, which is why one uuid is expected after reopening.
    layer->setMeshesUuidList({model->uuid});
    pm.getProjectInfo().lst3DModels.append(layer);

    const QString path = sandbox.path("with model.bwk");
    QString error;
    ASSERT_TRUE(pm.saveProjectFile(path, error)) << error.toStdString();
    EXPECT_TRUE(archiveEntries(path).contains("prjImg.png"));

    // Both halves are emptied, the project's layers and the scene's meshes, so whatever is found
    // later must come from the archive.
    pm.resetProjectInfo();
    facade().clearScene();
    ASSERT_EQ(scene().getMeshById(modelId), nullptr);
    ASSERT_TRUE(pm.openProject(path, error)) << error.toStdString();
    const QList<Graphics*>& layers = pm.getProjectInfo().lst3DModels;
    ASSERT_EQ(layers.size(), 1);
    EXPECT_EQ(layers[0]->getName(), "part.stl");
    ASSERT_EQ(layers[0]->getMeshesUuidList().size(), 1u);
    // Found through the uuid the reopened layer carries, not through modelId. What counts is that
    // layer and scene agree with each other after loading.
    Mesh* reopened = scene().getMeshById(layers[0]->getMeshesUuidList().front());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->name, "part.stl");
    ASSERT_EQ(reopened->children.size(), 1u);
    EXPECT_EQ(reopened->children.front()->name, "shell");
}
