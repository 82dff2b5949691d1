// The auto-save of a changed project and its recovery at the next start.
#include "project/ProjectManager.h"

#include "project/ProjectFolders.h"
#include "project/ProjectJsonFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

namespace {

const char* const kProjectJson = "/temp_tovrin.prj";
const char* const kSceneFile = "/temp_tovrin.bin";
const char* const kMarker = "/temp_tovrin";
// New files are written under this suffix and renamed into place only when
// both are complete, so a failed auto-save keeps the previous one.
const char* const kNewSuffix = ".new";

bool replaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

void ProjectManager::resumeAutoSave()
{
    if (autoSavePauseCount > 0)
        --autoSavePauseCount;
}

void ProjectManager::sltAutoSaveProject()
{
    if (saving || !isProjectChanged || !autoSavePending || autoSavePauseCount > 0)
        return;
    autoSaveTimer->stop();
    const QString folder = ProjectFolders::autoSave();
    QDir().mkpath(folder);
    // A failure leaves autoSavePending set, so the next tick tries again.
    if (__writeAutoSaveFiles(folder))
        autoSavePending = false;
    __startAutoSaveTimer();
}

bool ProjectManager::__writeAutoSaveFiles(const QString& folder)
{
    const QString newJson = folder + kProjectJson + kNewSuffix;
    const QString newScene = folder + kSceneFile + kNewSuffix;
    QFile::remove(newJson);
    QFile::remove(newScene);
    auto discard = [&] {
        QFile::remove(newJson);
        QFile::remove(newScene);
        return false;
    };

    QFile json(newJson);
    if (!json.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool jsonWritten = ProjectJsonFile::write(json, projectInfo);
    json.close();
    if (!jsonWritten || json.error() != QFileDevice::NoError)
        return discard();
    QString sceneError;
    if (!serviceHooks.saveScene || !serviceHooks.saveScene(newScene, sceneError) ||
        !QFileInfo::exists(newScene)) {
        if (!sceneError.isEmpty())
            qWarning().noquote() << "The auto-save could not write the scene:" << sceneError;
        return discard();
    }

    if (!replaceFile(newJson, folder + kProjectJson) || !replaceFile(newScene, folder + kSceneFile))
        return discard();
    // The marker last: only a complete set counts as an auto-save.
    QFile(folder + kMarker).open(QIODevice::WriteOnly);
    return true;
}

bool ProjectManager::getIsTempPrj() const
{
    const QString folder = ProjectFolders::autoSave();
    return QFileInfo::exists(folder + kMarker) && QFileInfo::exists(folder + kSceneFile) &&
           QFileInfo::exists(folder + kProjectJson);
}

bool ProjectManager::openTempProject(QString& errorText)
{
    errorText.clear();
    const QString folder = ProjectFolders::autoSave();
    if (!QFileInfo::exists(folder + kMarker)) {
        errorText = tr("No auto-saved project file found");
        return false;
    }
    QJsonObject root;
    if (!ProjectJsonFile::read(folder + kProjectJson, root)) {
        errorText = tr("Failed to read auto-saved project, the file may be corrupted");
        return false;
    }
    if (serviceHooks.loadScene) {
        QString sceneError;
        if (!serviceHooks.loadScene(folder + kSceneFile, sceneError)) {
            errorText = tr("Failed to read auto-saved project, the file may be corrupted");
            if (!sceneError.isEmpty())
                errorText += "\n" + sceneError;
            return false;
        }
    }
    curPath = nullptr;
    projectInfo.fromJson(root.value("project").toObject());
    __checkStockMaterial();
    QDir(folder).removeRecursively();
    isNewProject = true;
    haveProject = true;
    return true;
}
