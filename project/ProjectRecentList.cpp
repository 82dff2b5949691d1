// The recent-project list in the user settings and the thumbnail of a
// project file.
#include "project/ProjectManager.h"

#include "base/AppSettings.h"
#include "project/ProjectFolders.h"
#include "project/ZipUtil.h"
#include "render/core/ImageBounds.h"

#include <QImage>
#include <QSettings>
#include <QStringList>

namespace {

const char* const kRecentKey = "Project/STR_RECENT_JSON";
constexpr int kMaxRecent = 15;

// Opened anew for every use, so other writers of the file are seen.
struct Settings
{
    std::unique_ptr<QSettings> settings = AppSettings::openIni(ProjectFolders::settingsFile());
};

QStringList storedList()
{
    return Settings().settings->value(kRecentKey).toStringList();
}

void store(const QStringList& list)
{
    Settings().settings->setValue(kRecentKey, list);
}

// Empty entries dropped, the oldest cut to leave at most 15.
QStringList cleaned(const QStringList& list)
{
    QStringList result = list;
    result.removeAll(QString());
    while (result.size() > kMaxRecent)
        result.removeFirst();
    return result;
}

// The stored list after clean-up, written back when that changed it.
QStringList readCleaned()
{
    const QStringList stored = storedList();
    const QStringList list = cleaned(stored);
    if (list != stored)
        store(list);
    return list;
}

} // namespace

bool ProjectManager::saveRecentProject(const QString& path)
{
    if (path.isEmpty())
        return false;
    QStringList list = storedList();
    list.removeAll(QString());
    list.removeAll(path);
    list.append(path);
    store(cleaned(list));
    return true;
}

bool ProjectManager::getRecentProjectList(std::vector<QString>& paths)
{
    const QStringList list = readCleaned();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        paths.push_back(*it);
    return true;
}

bool ProjectManager::removeFromRecentProjectList(const QString& path, QString& errorText)
{
    errorText.clear();
    if (path.isEmpty()) {
        errorText = tr("Project file path is empty");
        return false;
    }
    QStringList list = readCleaned();
    list.removeAll(path);
    store(list);
    return true;
}

bool ProjectManager::clearRecentProjects()
{
    store(QStringList());
    return true;
}

bool ProjectManager::prjPathToPrjImg(const QString& path, QImage& image, QString& errorText)
{
    errorText.clear();
    if (path.isEmpty()) {
        errorText = tr("Project file path is empty");
        return false;
    }
    QByteArray data;
    if (!ZipUtil::extractFile(path, "prjImg.png", data)) {
        // A project saved without its picture (nothing to draw: no model
        // yet) is whole: its card shows no picture, and nothing is wrong.
        if (!ZipUtil::getFileList(path).isEmpty()) {
            image = QImage();
            return true;
        }
        errorText = tr("Failed to extract project thumbnail, the project file may be corrupted");
        return false;
    }
    if (data.isEmpty()) {
        errorText = tr("Project thumbnail data is empty");
        return false;
    }
    QString why;
    if (!ImageBounds::decode(data, image, why)) {
        errorText = tr("Failed to decode project thumbnail image") + "\n" + why;
        return false;
    }
    return true;
}
