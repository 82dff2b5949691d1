/*
 * Puts the project manager, which the tests share through getInstance(), into a known state and
 * replaces the scene and shell services with lambdas that count calls and keep what they were
 * given. SetUp resets the manager before it installs the lambdas, and TearDown takes them out
 * before the fake is destroyed. The archive builders form a chain: makeContainer turns a record
 * into named entries with projectJson, and makeArchive writes such entries to a zip.
 */
#include "tests/project/ProjectFileFixture.h"

#include "project/ZipUser.h"
#include "project/ZipUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

ProjectServices FakeWorkspace::services()
{
    ProjectServices services;
    services.saveScene = [this](const QString& path, QString& error) {
        if (!writeScene) {
            error = "The fake workspace writes no scene.";
            return false;
        }
        // The counter moves only after the refusal check, and its new value numbers the scene, so
        // successive saves write different content. sameScene has no effect here, only in the
        // sceneBytes service.
        ++scenesWritten;
        writeFile(path, sceneContent(scenesWritten));
        return true;
    };
    services.sceneBytes = [this](std::string& bytes, QString& error) {
        if (!writeScene) {
            error = "The fake workspace writes no scene.";
            return false;
        }
        ++scenesWritten;
        const QByteArray content = sceneContent(sameScene > 0 ? sameScene : scenesWritten);
        bytes.assign(content.constData(), static_cast<std::size_t>(content.size()));
        return true;
    };
    services.loadScene = [this](const QString& path, QString& error) {
        loadedScenes.append(path);
        if (!sceneLoadError.isEmpty()) {
            error = sceneLoadError;
            return false;
        }
        lastLoadedScene = readFile(path);
        return true;
    };
    services.saveProjectImg = [this](const QString& path, QString&) {
        if (duringThumbnail)
            duringThumbnail();
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image.save(path, "PNG");
    };
    services.showWarning = [this](const QString& title, const QString& text) {
        warnings.append(title + ": " + text);
    };
    return services;
}

QByteArray FakeWorkspace::sceneContent(int n) const
{
    // The number leads, dots follow, and the cut leaves exactly sceneBytes bytes: n = 1 with 64
    // gives "scene #1 " and 55 dots. A size too small to reach the digits makes all scenes alike.
    QByteArray content = "scene #" + QByteArray::number(n) + " ";
    content.append(QByteArray(sceneBytes, '.'));
    return content.left(sceneBytes);
}

void ProjectFileTest::SetUpTestSuite()
{
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv, so both must live as long as it
        // does; hence the statics.
        static int argc = 1;
        static char name[] = "ProjectTest";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives for the whole process
    }
}

void ProjectFileTest::SetUp()
{
    ProjectInfo::setDateSource([] { return QDate(2025, 3, 9); });
    resetManager();
    manager().services() = fake.services();
}

void ProjectFileTest::TearDown()
{
    // The lambdas hold a pointer to fake, which dies with the test while the manager lives on.
    manager().services() = ProjectServices();
    resetManager();
    ZipUtil::setFreeSpaceQuery({});
    ProjectInfo::setDateSource({});
}

void ProjectFileTest::resetManager()
{
    ProjectManager& pm = manager();
    pm.resetProjectInfo();
    pm.setIsProjectChanged(false);
    pm.setIsNewProject(true);
    pm.setIsHaveProject(false);
    pm.setProjectPath(QString());
    while (pm.isAutoSavePaused())
        pm.resumeAutoSave();
}

bool ProjectFileTest::autoSaveTimerActive() const
{
    const QTimer* timer = manager().findChild<QTimer*>();
    return timer && timer->isActive();
}

QByteArray ProjectFileTest::projectJson(ProjectInfo& info)
{
    return QJsonDocument(QJsonObject{{"project", info.toJson()}}).toJson(QJsonDocument::Indented);
}

void ProjectFileTest::makeArchive(const QString& path,
                                  const QList<QPair<QString, QByteArray>>& entries)
{
    // Contents go to scratch files named by index, so an entry name never becomes a path on disk
    // here. The folder must outlive the inputZip calls, as its destructor deletes the files.
    QTemporaryDir scratch;
    QList<ZipUser::PF> files;
    for (int i = 0; i < entries.size(); ++i) {
        const QString file = scratch.path() + "/" + QString::number(i);
        writeFile(file, entries[i].second);
        files.append({file, entries[i].first});
    }
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(ZipUser::inputZip(path, QString("seed"), QByteArray()));
    ASSERT_TRUE(ZipUser::inputZip(path, files));
}

void ProjectFileTest::makeContainer(const QString& path, const QString& name,
                                    const QList<QPair<QString, QByteArray>>& extra)
{
    ProjectInfo info;
    info.strProjectName = name;
    info.emUnit = 1;
    QList<QPair<QString, QByteArray>> entries{{"tovrin.prj", projectJson(info)},
                                              {"tovrin.bin", "stored scene " + name.toUtf8()},
                                              {"tovrin", {}}};
    entries += extra;
    makeArchive(path, entries);
}
