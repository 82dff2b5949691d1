// A project file from outside: the ZIP container with the project JSON, the
// scene file, the marker, the thumbnail and the project's parameter files,
// opened as the program opens it, in a home folder of the fuzz process's
// own.
//
// Invariants: a refused file names a reason and leaves the open project's
// record and parameter folder as they were, and no staging folder behind;
// an opened file gives a record whose JSON reads back to the same JSON;
// the thumbnail gives a picture or a reason.
#include "tests/fuzz/FuzzSupport.h"

#include "project/ProjectFolders.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "project/ZipUtil.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QStandardPaths>

namespace {

QByteArray written(ProjectInfo& info)
{
    return QJsonDocument(info.toJson()).toJson(QJsonDocument::Compact);
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      file.write(data) == data.size(),
                  "fixture file not written");
}

// Every file below a folder with its content.
QStringList tree(const QString& folder)
{
    QStringList items;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        items.append(QDir(folder).relativeFilePath(path) + "=" +
                     QString::fromLatin1(file.readAll()));
    }
    items.sort();
    return items;
}

// The project open before the file comes: a record with a name and a
// parameter file of its own.
void openFixtureProject(ProjectManager& manager)
{
    ProjectInfo info;
    info.strProjectName = "kept";
    info.emUnit = 1;
    info.dClampLength = 12.5;
    manager.setProjectInfo(info);
    const QString parameters = ProjectFolders::projectParameters();
    QDir(parameters).removeRecursively();
    fuzz::require(QDir().mkpath(parameters), "parameter folder not made");
    writeFile(parameters + "kept.json", "{\"kept\": true}");
}

void prepare()
{
    fuzz::silenceLogs();
    fuzz::ensureCoreApplication();
    // Application data, settings and the staging folder all below the
    // private folder.
    const QString home = fuzz::privateFolder() + "/home";
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    fuzz::require(ProjectFolders::staging().startsWith(home), "staging folder outside the sandbox");
    // An archive may not unpack to more than a small fuzz input could
    // sensibly hold; the volume is said to have room for that.
    ZipUtil::setExtractLimits({16LL * 1024 * 1024, 2000});
    ZipUtil::setFreeSpaceQuery([](const QString&) { return qint64(1) << 30; });
    ProjectInfo::setDateSource([] { return QDate(2025, 3, 9); });
    ProjectServices services;
    services.loadScene = [](const QString&, QString&) { return true; };
    services.showWarning = [](const QString&, const QString&) {};
    ProjectManager::getInstance().services() = services;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        prepare();
        return true;
    }();
    (void)ready;

    const QString path = fuzz::privateFolder() + "/input.bwk";
    writeFile(path, QByteArray(reinterpret_cast<const char*>(data), int(size)));

    ProjectManager& manager = ProjectManager::getInstance();
    openFixtureProject(manager);
    const QByteArray recordBefore = written(manager.getProjectInfo());
    const QStringList parametersBefore = tree(ProjectFolders::projectParameters());

    QString error;
    if (!manager.openProject(path, error)) {
        fuzz::require(!error.isEmpty(), "a refused project gave no reason");
        fuzz::require(written(manager.getProjectInfo()) == recordBefore,
                      "a refused project changed the open record");
        fuzz::require(tree(ProjectFolders::projectParameters()) == parametersBefore,
                      "a refused project changed the parameter files");
        fuzz::require(!QDir(ProjectFolders::staging()).exists(),
                      "a refused project left its staging folder");
    } else {
        const QByteArray first = written(manager.getProjectInfo());
        ProjectInfo again;
        again.fromJson(QJsonDocument::fromJson(first).object());
        fuzz::require(written(again) == first, "an opened record changes over a JSON round trip");
    }

    QImage thumbnail;
    error.clear();
    if (!manager.prjPathToPrjImg(path, thumbnail, error))
        fuzz::require(!error.isEmpty(), "a thumbnail refused without a reason");
    return 0;
}
