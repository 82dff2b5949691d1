// Scene files and the project picture (drawn by the facade's SceneExport),
// which the project files reach through the project manager's hooks; the
// facade installs those hooks while it stands.
#include "workspace/Interaction.h"

#include "project/ProjectManager.h"
#include "scene/Scene.h"
#include "workspace/SceneExport.h"
#include "workspace/WorkspaceView.h"
#include "workspace/commands/CommandManager.h"

#include <QFile>

#include <string>

namespace {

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

} // namespace

bool Interaction::saveScene(QString path, QString* error)
{
    std::string why;
    if (!view().saveScene(fileSystemName(path), why))
        return sceneFileFailure(error, QString::fromStdString(why));
    return true;
}

bool Interaction::sceneBytes(std::string& bytes, QString* error)
{
    std::string why;
    if (!view().sceneBytes(bytes, why))
        return sceneFileFailure(error, QString::fromStdString(why));
    return true;
}

bool Interaction::loadScene(QString path, QString* error)
{
    std::string why;
    if (!view().loadScene(fileSystemName(path), why))
        // The scene is as it was, and so is the history that refers to it.
        return sceneFileFailure(error, QString::fromStdString(why));
    // The history's commands refer to meshes that are gone now.
    CommandManager::instance()->clearHistory();
    if (Scene* scene = getScene()) {
        view().bindGizmo({});
        scene->releaseRetiredMeshes();
    }
    return true;
}

bool Interaction::saveProjectImg(const QString& path, QString* error)
{
    return exporter->saveProjectPicture(path, error);
}

void Interaction::setProjectImageWaitLimit(int milliseconds)
{
    SceneExport::setProjectPictureWaitLimit(milliseconds);
}

void Interaction::installProjectFileHooks()
{
    ProjectServices& services = ProjectManager::getInstance().services();
    services.saveScene = [](const QString& path, QString& error) {
        return Interaction::getInstance()->saveScene(path, &error);
    };
    services.sceneBytes = [](std::string& bytes, QString& error) {
        return Interaction::getInstance()->sceneBytes(bytes, &error);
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
    services.sceneBytes = {};
    services.loadScene = {};
    services.saveProjectImg = {};
}
