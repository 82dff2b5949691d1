// New, open, save and delete of project files through the staging folder.
#include "project/ProjectManager.h"

#include "base/AppSettings.h"
#include "project/ProjectDefaultConfigManager.h"
#include "project/ProjectFolders.h"
#include "project/ProjectJsonFile.h"
#include "project/ZipUtil.h"
#include "render/core/ImageBounds.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QSettings>
#include <QStringList>
#include <QTimer>

namespace {

const char* const kProjectJson = "/tovrin.prj";
const char* const kSceneFile = "/tovrin.bin";
const char* const kMarker = "/tovrin";
const char* const kThumbnail = "/prjImg.png";
const char* const kConfigure = "/configure";
constexpr qint64 kMinSceneBytes = 33;

void removeStaging()
{
    QDir(ProjectFolders::staging()).removeRecursively();
}

// Files only; subfolders stay.
void removeFilesIn(const QString& folder)
{
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(file.absoluteFilePath());
}

QString compressionErrorText(int code)
{
    switch (code) {
    case ZipUtil::CreateDirFailed:
        return ProjectManager::tr("Unable to create the destination folder.");
    case ZipUtil::PermissionDenied:
        return ProjectManager::tr(
            "Unable to save to the selected location. You do not have write permission.");
    case ZipUtil::TargetOpenFailed:
        return ProjectManager::tr(
            "The file is being used by another program. Please close it and try again.");
    case ZipUtil::InsufficientSpace:
        return ProjectManager::tr("Not enough disk space to save the project.");
    case ZipUtil::Interrupted:
        return ProjectManager::tr("Save was interrupted.");
    case ZipUtil::SourceNotFound:
    case ZipUtil::ArchiveFailed:
    case 7:
        return ProjectManager::tr("Failed to create the project file.");
    default:
        return ProjectManager::tr("Failed to save the project.");
    }
}

// Every entry a project needs, the thumbnail left out, from a container
// whose thumbnail is damaged. Only the container's own names are taken,
// each checked whole; false when any of them fails.
bool extractAllButPicture(const QString& path, const QString& staging)
{
    const QStringList names = ZipUtil::getFileList(path);
    if (!names.contains(QLatin1String(kThumbnail + 1)))
        return false;
    QByteArray picture;
    if (ZipUtil::extractFile(path, QLatin1String(kThumbnail + 1), picture))
        return false; // the picture reads: the damage is elsewhere
    if (!QDir().mkpath(staging + kConfigure))
        return false;
    for (const QString& name : names) {
        const QString configure = QLatin1String(kConfigure + 1) + QLatin1Char('/');
        const bool projectEntry = name == QLatin1String(kProjectJson + 1) ||
                                  name == QLatin1String(kSceneFile + 1) ||
                                  name == QLatin1String(kMarker + 1);
        const QString bare = name.mid(configure.size());
        const bool parameterFile = name.startsWith(configure) && !bare.isEmpty() &&
                                   !bare.contains(QLatin1Char('/')) &&
                                   !bare.contains(QLatin1Char('\\')) &&
                                   bare != QLatin1String("..") && bare != QLatin1String(".");
        if (name == QLatin1String(kThumbnail + 1) || (!projectEntry && !parameterFile))
            continue;
        if (!ZipUtil::extractFile(path, name, staging + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

// Whether the staged picture, which passed the container's check, is a
// picture: bytes that check whole may still decode to nothing. No picture
// at all is a whole project (nothing was drawn when it was saved).
bool stagedPictureReads(const QString& file)
{
    if (!QFileInfo::exists(file))
        return true;
    QFile picture(file);
    if (!picture.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = picture.readAll();
    QImage image;
    QString why;
    if (!data.isEmpty() && ImageBounds::decode(data, image, why))
        return true;
    qWarning().noquote() << "The project's preview picture does not decode:"
                         << (data.isEmpty() ? QStringLiteral("it is empty") : why);
    return false;
}

} // namespace

bool ProjectManager::newProjectFile()
{
    isProjectChanged = false;
    haveProject = true;
    const QString folder = ProjectFolders::projectParameters();
    if (QDir(folder).exists())
        removeFilesIn(folder);
    else
        QDir().mkpath(folder);
    isNewProject = true;
    return true;
}

bool ProjectManager::openProject(const QString& path, QString& errorText,
                                 const std::function<void()>& beforeReplace)
{
    errorText.clear();
    if (path.isEmpty()) {
        errorText = tr("Project file path is empty");
        return false;
    }
    const QString staging = ProjectFolders::staging();
    removeStaging();
    QString extractError;
    bool pictureDamaged = false;
    if (!ZipUtil::extractAll(path, staging, extractError)) {
        removeStaging();
        // The thumbnail is drawn from the scene at every save: a damaged
        // one alone costs nothing of the project.
        pictureDamaged = extractAllButPicture(path, staging);
        if (!pictureDamaged) {
            errorText = tr("Failed to extract project file, the file may be corrupted");
            if (!extractError.isEmpty())
                errorText += "\n" + extractError;
            removeStaging();
            return false;
        }
    }
    if (!pictureDamaged && !stagedPictureReads(staging + kThumbnail))
        pictureDamaged = true;
    if (!QFileInfo::exists(staging + kMarker)) {
        errorText = tr("Project file content is incomplete or corrupted");
        removeStaging();
        return false;
    }
    QJsonObject root;
    if (!ProjectJsonFile::read(staging + kProjectJson, root)) {
        errorText = tr("Failed to read project configuration, the project file may be corrupted");
        removeStaging();
        return false;
    }

    // The scene first: a damaged scene file fails the open before anything
    // of the open project is replaced (a failed load leaves the scene as it
    // was).
    if (serviceHooks.loadScene) {
        // The staging folder is ours, not the user's: a failure names the
        // project file and its entry.
        const QString sceneFile = staging + kSceneFile;
        const QString sceneEntry = QDir::toNativeSeparators(path) + QStringLiteral(" (tovrin.bin)");
        QString sceneError;
        if (!QFileInfo(sceneFile).isFile()) {
            errorText = tr("Failed to read the project scene, the project file may be corrupted") +
                        "\n" + tr("%1 holds no scene file \"tovrin.bin\".").arg(path);
            removeStaging();
            return false;
        }
        if (!serviceHooks.loadScene(sceneFile, sceneError)) {
            errorText = tr("Failed to read the project scene, the project file may be corrupted");
            sceneError.replace(sceneFile, sceneEntry);
            sceneError.replace(QDir::toNativeSeparators(sceneFile), sceneEntry);
            if (!sceneError.isEmpty())
                errorText += "\n" + sceneError;
            removeStaging();
            return false;
        }
    }

    // From here on the open project is replaced.
    if (beforeReplace)
        beforeReplace();
    lastOpenNotice =
        pictureDamaged
            ? tr("The preview picture in %1 was damaged. The project opened whole; its picture "
                 "is drawn again when the project is saved.")
                  .arg(QDir::toNativeSeparators(path))
            : QString();
    curPath = nullptr;
    projectInfo.fromJson(root.value("project").toObject());
    projectInfo.strProjectName = QFileInfo(path).completeBaseName();
    __checkStockMaterial();

    const QString parameters = ProjectFolders::projectParameters();
    QDir().mkpath(parameters);
    removeFilesIn(parameters);
    const QDir configure(staging + kConfigure);
    for (const QFileInfo& file : configure.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.suffix() == QLatin1String("json"))
            QFile::rename(file.absoluteFilePath(), parameters + file.fileName());
    }
    QDir(staging + kConfigure).removeRecursively();

    isNewProject = false;
    projectPath = path;
    isProjectChanged = false;
    haveProject = true;
    return true;
}

bool ProjectManager::saveProjectFile(const QString& path, QString& errorText)
{
    errorText.clear();
    // The thumbnail step runs a nested event loop; a save started from in
    // there would tear the staging folder out from under this one.
    if (saving) {
        errorText = tr("Failed to save the project.");
        return false;
    }
    if (path.isEmpty()) {
        errorText = tr("Project save path is empty");
        return false;
    }
    // Every failure from here names the file that was not saved, so that
    // one failure is never read for another.
    const QString notSaved =
        tr("The project was not saved to %1.").arg(QDir::toNativeSeparators(path));
    const QString targetFolder = QFileInfo(path).absolutePath();
    if (!QDir(targetFolder).exists() && !QDir().mkpath(targetFolder)) {
        errorText = tr("Unable to create the destination folder.") + "\n" + notSaved;
        return false;
    }
    const QString staging = ProjectFolders::staging();
    removeStaging();
    if (!QDir().mkpath(staging)) {
        qWarning() << "Failed to create staging folder" << staging;
        errorText = tr("Failed to create temporary directory for saving.");
        return false;
    }

    // Whatever way the save ends: timer running again, staging gone.
    saving = true;
    autoSaveTimer->stop();
    struct SaveEnd
    {
        ProjectManager* manager;
        ~SaveEnd()
        {
            removeStaging();
            manager->saving = false;
            manager->__startAutoSaveTimer();
        }
    } saveEnd{this};

    QFile projectJson(staging + kProjectJson);
    if (!projectJson.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        errorText = tr("Failed to create temporary project file.");
        return false;
    }
    const QString sceneFile = staging + kSceneFile;
    QString sceneError;
    const bool sceneWritten =
        serviceHooks.saveScene && serviceHooks.saveScene(sceneFile, sceneError);
    const QFileInfo scene(sceneFile);
    qDebug() << "scene file size" << (scene.exists() ? scene.size() : -1);
    if (!sceneWritten || !scene.exists() || scene.size() < kMinSceneBytes) {
        errorText = tr("Save Bin File Error!");
        if (!sceneError.isEmpty())
            errorText += "\n" + sceneError;
        errorText += "\n" + notSaved;
        __showWarning(errorText);
        return false;
    }

    projectInfo.strProjectName = QFileInfo(path).completeBaseName();
    const bool jsonWritten = ProjectJsonFile::write(projectJson, projectInfo);
    projectJson.close();
    if (!jsonWritten || projectJson.error() != QFileDevice::NoError) {
        errorText = tr("Failed to create temporary project file.");
        return false;
    }
    QFile(staging + kMarker).open(QIODevice::WriteOnly);

    QDir().mkpath(staging + kConfigure);
    const QDir parameters(ProjectFolders::projectParameters());
    for (const QFileInfo& file : parameters.entryInfoList(QDir::Files | QDir::Hidden))
        QFile::copy(file.absoluteFilePath(), staging + kConfigure + "/" + file.fileName());

    // A project without its picture is still a whole project: the save goes
    // on and says why the picture is missing.
    QString pictureError;
    if (serviceHooks.saveProjectImg &&
        !serviceHooks.saveProjectImg(staging + kThumbnail, pictureError))
        qWarning().noquote() << "The project is saved without its picture:" << pictureError;

    const ZipUtil::CompressResult result = ZipUtil::compressDirWithError(staging, path);
    if (!result.success) {
        errorText = compressionErrorText(result.errorCode);
        if (!result.errorMessage.isEmpty())
            errorText += "\n" + result.errorMessage;
        errorText += "\n" + notSaved;
        __showWarning(errorText);
        return false;
    }

    {
        const auto settings = AppSettings::openIni(ProjectFolders::settingsFile());
        settings->setValue("Project/previousSave", QFileInfo(path).absolutePath());
    }
    saveRecentProject(path);
    ProjectDefaultConfigManager::getInstance()->saveFromProjectInfo(projectInfo);
    isProjectChanged = false;
    autoSavePending = false;
    isNewProject = false;
    projectPath = path;
    return true;
}

bool ProjectManager::deleteProjectFile(const QString& path, QString& errorText)
{
    errorText.clear();
    if (path.isEmpty()) {
        errorText = tr("Project file path is empty");
        return false;
    }
    QFile file(path);
    if (file.exists() && !file.remove()) {
        errorText = tr("Unable to delete the project file: %1").arg(file.errorString());
        return false;
    }
    return removeFromRecentProjectList(path, errorText);
}
