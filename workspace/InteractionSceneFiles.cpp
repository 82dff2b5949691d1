// Scene files and the project picture, which the project files reach
// through the project manager's hooks; the facade installs those hooks
// while it stands.
#include "workspace/Interaction.h"

#include "commands/CommandManager.h"
#include "commands/WorkspaceServices.h"
#include "project/ProjectManager.h"
#include "scene/Scene.h"

#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

int& projectImageWaitMs()
{
    static int limit = 5000;
    return limit;
}

// A picture is being waited for: a second request (from a slot run by the
// wait's own event loop) is refused rather than nested.
bool& projectImageWaiting()
{
    static bool waiting = false;
    return waiting;
}

// The file system's own bytes for the name: any name the user can type
// reaches the file, whatever the locale.
std::string fileSystemName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool sceneFileFailure(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// What the wait and the picture callback share; the callback may come after
// the wait has given up, so it owns nothing of the caller's frame.
struct PictureWait
{
    QImage picture;
    bool delivered = false;
    QEventLoop loop;
};

} // namespace

bool Interaction::saveScene(QString path, QString* error)
{
    std::string why;
    if (!WorkspaceServices::get().saveScene(fileSystemName(path), why))
        return sceneFileFailure(error, QString::fromStdString(why));
    return true;
}

bool Interaction::loadScene(QString path, QString* error)
{
    std::string why;
    if (!WorkspaceServices::get().loadScene(fileSystemName(path), why))
        // The scene is as it was, and so is the history that refers to it.
        return sceneFileFailure(error, QString::fromStdString(why));
    // The history's commands refer to meshes that are gone now.
    CommandManager::instance()->clearHistory();
    if (Scene* scene = getScene()) {
        WorkspaceServices::get().bindGizmo({});
        scene->releaseRetiredMeshes();
    }
    return true;
}

bool Interaction::saveProjectImg(const QString& path, QString* error)
{
    WorkspaceServices& workspace = WorkspaceServices::get();
    Scene* scene = workspace.scene();
    if (!scene)
        return sceneFileFailure(error, QStringLiteral("There is no 3D workspace to draw the "
                                                      "project picture from."));
    if (projectImageWaiting())
        return sceneFileFailure(error, QStringLiteral("A project picture is already being drawn."));

    // The models, widened to the meshes of the same STEP sources, each once.
    std::vector<std::string> ids = scene->getAllModelUUIDs();
    for (const std::string& id : scene->getRelatedStepMeshesUuid(ids))
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);

    auto wait = std::make_shared<PictureWait>();
    projectImageWaiting() = true;
    const bool asked = workspace.requestOffscreenPicture(
        ids, 800, 600, 2, ProjectManager::getInstance().getIsProjectChanged(),
        [wait](const QImage& image) {
            wait->picture = image;
            wait->delivered = true;
            wait->loop.quit();
        });
    if (asked && !wait->delivered) {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &wait->loop, &QEventLoop::quit);
        limit.start(projectImageWaitMs());
        wait->loop.exec();
    }
    projectImageWaiting() = false;
    if (!wait->delivered) {
        // Nothing may answer into this finished wait later.
        workspace.cancelOffscreenPicture();
        return sceneFileFailure(error,
                                asked ? QStringLiteral("The project picture was not drawn in time.")
                                      : QStringLiteral("Nothing can draw the project picture."));
    }
    if (wait->picture.isNull())
        return sceneFileFailure(error, QStringLiteral("The project picture could not be drawn."));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return sceneFileFailure(error,
                                QStringLiteral("The project picture %1 cannot be written: %2")
                                    .arg(path, file.errorString()));
    if (!wait->picture.save(&file, "PNG")) {
        file.cancelWriting();
        return sceneFileFailure(
            error, QStringLiteral("The project picture %1 cannot be written.").arg(path));
    }
    if (!file.commit())
        return sceneFileFailure(error,
                                QStringLiteral("The project picture %1 cannot be written: %2")
                                    .arg(path, file.errorString()));
    return true;
}

void Interaction::setProjectImageWaitLimit(int milliseconds)
{
    projectImageWaitMs() = milliseconds;
}

void Interaction::installProjectFileHooks()
{
    ProjectServices& services = ProjectManager::getInstance().services();
    services.saveScene = [](const QString& path, QString& error) {
        return Interaction::getInstance()->saveScene(path, &error);
    };
    services.loadScene = [](const QString& path, QString& error) {
        return Interaction::getInstance()->loadScene(path, &error);
    };
    services.saveProjectImg = [](const QString& path, QString& error) {
        return Interaction::getInstance()->saveProjectImg(path, &error);
    };
}

void Interaction::removeProjectFileHooks()
{
    ProjectServices& services = ProjectManager::getInstance().services();
    services.saveScene = {};
    services.loadScene = {};
    services.saveProjectImg = {};
}
