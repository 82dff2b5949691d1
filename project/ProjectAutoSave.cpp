// The auto-save of a changed project and its recovery at the next start.
#include "project/ProjectManager.h"

#include "project/ProjectFolders.h"
#include "project/ProjectJsonFile.h"

#include "geometry/SafeFileWrite.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const kAutoSaveJson = "/temp_tovrin.prj";
const char* const kAutoSaveScene = "/temp_tovrin.bin";
const char* const kAutoSaveMarker = "/temp_tovrin";
// Where earlier versions staged the two files; removed when found.
const char* const kOldNewSuffix = ".new";
// The folder beside the auto-save folder where the next set is written.
const char* const kStagedSuffix = ".next";

std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

// Puts the staged folder's set in the auto-save folder's place in one
// step, so that a reader finds the whole old set or the whole new one; the
// old set is left under the staged name. Where the file system cannot swap
// two names, the old folder is moved aside first.
bool swapIntoPlace(const QString& staged, const QString& folder, std::string& error)
{
    const QByteArray from = QFile::encodeName(staged);
    const QByteArray to = QFile::encodeName(folder);
    if (!QFileInfo::exists(folder)) {
        if (std::rename(from.constData(), to.constData()) == 0)
            return true;
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) ==
               0) {
        return true;
    } else if (errno == EINVAL || errno == ENOSYS) {
        const QByteArray aside = QFile::encodeName(folder + ".old");
        QDir(folder + ".old").removeRecursively();
        if (std::rename(to.constData(), aside.constData()) == 0 &&
            std::rename(from.constData(), to.constData()) == 0 &&
            std::rename(aside.constData(), from.constData()) == 0)
            return true;
    }
    error = "Could not put the auto-save in place: " + nativePath(folder);
    return false;
}

// Whether the file holds exactly these bytes; read in pieces, so a large
// scene is never held twice.
bool fileHolds(const QString& path, const char* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != static_cast<qint64>(size))
        return false;
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray piece;
    std::size_t at = 0;
    while (at < size) {
        piece = file.read(kPiece);
        const auto got = static_cast<std::size_t>(piece.size());
        if (got == 0 || got > size - at || std::memcmp(piece.constData(), data + at, got) != 0)
            return false;
        at += got;
    }
    return true;
}

// The staged set's scene: the one in place, linked, where it holds these
// bytes (the files of a set are never written in place), else written anew.
bool stageScene(const QString& folder, const QString& staged, const std::string& scene,
                bool sameInPlace, std::string& error)
{
    if (sameInPlace && ::link(QFile::encodeName(folder + kAutoSaveScene).constData(),
                              QFile::encodeName(staged + kAutoSaveScene).constData()) == 0)
        return true;
    return Utility::writeFileReplacing(nativePath(staged + kAutoSaveScene), scene.data(),
                                       scene.size(), error);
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
    QFile::remove(folder + kAutoSaveJson + kOldNewSuffix);
    QFile::remove(folder + kAutoSaveScene + kOldNewSuffix);

    // The whole set is written into a folder of its own, each file through
    // the atomic writer (flushed, renamed into place, its folder flushed),
    // and then swapped with the auto-save folder in one step: a kill or a
    // power cut at any moment leaves the previous set or the new one, never
    // a record of one with the scene of another. A failure keeps the
    // previous auto-save.
    QBuffer json;
    json.open(QIODevice::WriteOnly);
    if (!ProjectJsonFile::write(json, projectInfo))
        return false;

    std::string scene;
    QString sceneError;
    if (!serviceHooks.sceneBytes || !serviceHooks.sceneBytes(scene, sceneError)) {
        qWarning().noquote() << "The auto-save failed: the scene could not be written."
                             << sceneError;
        return false;
    }
    // A change that came to nothing (a panel closed as it was opened) finds
    // the set in place holding it; a change of the record alone keeps the
    // scene file. Any other set is written whole.
    const bool sameScene = fileHolds(folder + kAutoSaveScene, scene.data(), scene.size());
    if (sameScene && QFileInfo::exists(folder + kAutoSaveMarker) &&
        fileHolds(folder + kAutoSaveJson, json.data().constData(),
                  static_cast<std::size_t>(json.data().size())))
        return true;

    const QString staged = folder + kStagedSuffix;
    QDir(staged).removeRecursively();
    if (!QDir().mkpath(staged))
        return false;
    auto fail = [&staged](const std::string& error) {
        if (!error.empty())
            qWarning().noquote() << "The auto-save failed:" << QString::fromStdString(error);
        QDir(staged).removeRecursively();
        return false;
    };

    std::string error;
    if (!stageScene(folder, staged, scene, sameScene, error) ||
        !Utility::writeFileReplacing(nativePath(staged + kAutoSaveJson), json.data().constData(),
                                     static_cast<std::size_t>(json.data().size()), error) ||
        !Utility::writeFileReplacing(nativePath(staged + kAutoSaveMarker), "", 0, error))
        return fail(error);

    const QString parent = QFileInfo(folder).absolutePath();
    if (!syncFolder(parent) || !swapIntoPlace(staged, folder, error))
        return fail(error.empty() ? "Could not flush the auto-save folder to disk." : error);
    syncFolder(parent);
    // The previous set, now under the staged name.
    QDir(staged).removeRecursively();
    return true;
}

bool ProjectManager::getIsTempPrj() const
{
    const QString folder = ProjectFolders::autoSave();
    return QFileInfo::exists(folder + kAutoSaveMarker) &&
           QFileInfo::exists(folder + kAutoSaveScene) && QFileInfo::exists(folder + kAutoSaveJson);
}

bool ProjectManager::openTempProject(QString& errorText)
{
    errorText.clear();
    const QString folder = ProjectFolders::autoSave();
    if (!QFileInfo::exists(folder + kAutoSaveMarker)) {
        errorText = tr("No auto-saved project file found");
        return false;
    }
    QJsonObject root;
    if (!ProjectJsonFile::read(folder + kAutoSaveJson, root)) {
        errorText = tr("Failed to read auto-saved project, the file may be corrupted");
        return false;
    }
    if (serviceHooks.loadScene) {
        QString sceneError;
        if (!serviceHooks.loadScene(folder + kAutoSaveScene, sceneError)) {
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
