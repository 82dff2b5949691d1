// New, open, save and delete of project containers.
#include "model/Coordinates.h"
#include "model/Pocket2DPath.h"
#include "project/ProjectFolders.h"
#include "project/ZipUtil.h"
#include "tests/project/ProjectFileFixture.h"
#include "tests/project/TestKit.h"
#include "tests/project/Unprivileged.h"
#include "tests/support/PngBytes.h"
#include "tests/support/ZipBytes.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSettings>

#include <tuple>

namespace {

// Shared set-up for the container tests. A test that expects a refusal calls openProjectInPlace,
// lets an open fail through openError, then calls expectProjectInPlace, which compares the
// manager, the parameter folder, the fake's record of loaded scenes and the staging folder with
// what the set-up left.
class ProjectContainer : public ProjectFileTest
{
protected:
    // An open project with a coordinate system, an operation being edited
    // and one parameter file, that a failed open must leave as it is.
    void openProjectInPlace()
    {
        ProjectInfo& info = manager().getProjectInfo();
        info.strProjectName = "Current";
        auto* system = new Coordinates;
        auto* path = new Pocket2DPath;
        path->setType(PathType::Pocket2D);
        path->setId("edited");
        system->setPath({path});
        info.lstCoordinate.insert(0, system);
        // The operation being edited is the same object that sits in the coordinate system's path
        // list, so a failed open that dropped the project would also have to drop this pointer.
        manager().setCurPath(path);
        manager().setIsHaveProject(true);
        manager().setIsNewProject(false);
        // The path is only compared as text later; no container is written there.
        manager().setProjectPath("/somewhere/Current.bwk");
        writeFile(ProjectFolders::projectParameters() + "Contour2DPath.json", "{\"mine\":1}");
    }

    void expectProjectInPlace(const std::string& context)
    {
        EXPECT_EQ(manager().getProjectInfo().strProjectName, "Current") << context;
        EXPECT_NE(manager().getCurPath(), nullptr) << context;
        EXPECT_EQ(manager().getProjectPath(), "/somewhere/Current.bwk") << context;
        EXPECT_FALSE(manager().getIsNewProject()) << context;
        EXPECT_EQ(readFile(ProjectFolders::projectParameters() + "Contour2DPath.json"),
                  "{\"mine\":1}")
            << context;
        // This demands that no scene was loaded at all. A test whose open gets as far as the scene
        // has to clear loadedScenes before calling this.
        EXPECT_TRUE(fake.loadedScenes.isEmpty()) << context;
        EXPECT_FALSE(QFileInfo::exists(ProjectFolders::staging())) << context;
    }

    static QString openError(const QString& path)
    {
        // The text is preset so that an open that fails without writing a reason returns "stale"
        // and does not match the expected message.
        QString error = "stale";
        EXPECT_FALSE(manager().openProject(path, error));
        return error;
    }
};

TEST_F(ProjectContainer, AnUnreadableSceneFailsTheOpenWithItsErrorAndChangesNothing)
{
    openProjectInPlace();
    makeContainer(sandbox.path("damaged.bwk"), "Damaged");
    fake.sceneLoadError = "The scene file is truncated.";
    const QString error = openError(sandbox.path("damaged.bwk"));
    // The message has two lines: a fixed heading, then the reason given by the scene loader.
    EXPECT_EQ(error, "Failed to read the project scene, the project file may be corrupted\n"
                     "The scene file is truncated.");
    // The scene was tried once; everything else stays as it was.
    EXPECT_EQ(fake.loadedScenes.size(), 1);
    fake.loadedScenes.clear();
    expectProjectInPlace("damaged scene");
}

TEST_F(ProjectContainer, FailedOpensReportTheCauseAndChangeNothing)
{
    openProjectInPlace();
    writeFile(sandbox.path("notZip.bwk"), "just text");
    // This archive lacks the entry "tovrin". The three below carry it, with empty content, so that
    // they get past the completeness check and fail on the project record instead.
    makeArchive(sandbox.path("noMarker.bwk"),
                {{"tovrin.prj", "{\"project\":{}}"}, {"tovrin.bin", "scene"}});
    makeArchive(sandbox.path("badJson.bwk"),
                {{"tovrin.prj", "{\"project\": {"}, {"tovrin.bin", "s"}, {"tovrin", {}}});
    // "[1]" is valid JSON, but its root is an array. It is refused with the same text as JSON that
    // does not parse and as a missing record.
    makeArchive(sandbox.path("arrayJson.bwk"),
                {{"tovrin.prj", "[1]"}, {"tovrin.bin", "s"}, {"tovrin", {}}});
    makeArchive(sandbox.path("noJson.bwk"), {{"tovrin.bin", "s"}, {"tovrin", {}}});
    const QString unreadable =
        "Failed to read project configuration, the project file may be corrupted";
    // A file that does not exist and a file that is no archive share this text; only the path
    // differs.
    const auto unopened = [&](const char* name) {
        return "Failed to extract project file, the file may be corrupted\nCannot open the "
               "archive " +
               sandbox.path(name) + ".";
    };
    const struct
    {
        QString path;
        QString error;
    } cases[] = {
        {"", "Project file path is empty"},
        {sandbox.path("missing.bwk"), unopened("missing.bwk")},
        {sandbox.path("notZip.bwk"), unopened("notZip.bwk")},
        {sandbox.path("noMarker.bwk"), "Project file content is incomplete or corrupted"},
        {sandbox.path("badJson.bwk"), unreadable},
        {sandbox.path("arrayJson.bwk"), unreadable},
        {sandbox.path("noJson.bwk"), unreadable},
    };
    // The project is set up once, before the loop, so a change made by one failed open would also
    // show in the cases after it.
    for (const auto& c : cases) {
        EXPECT_EQ(openError(c.path), c.error) << c.path.toStdString();
        expectProjectInPlace(c.path.toStdString());
    }
}

TEST_F(ProjectContainer, OpenOfAHostileArchiveIsRefusedWithTheReasonAndChangesNothing)
{
    openProjectInPlace();
    // The first limit is 1048576 bytes for the unpacked total. Either block of zeros, 600 * 1024 =
    // 614400 bytes, fits on its own, but the two together make 1228800, so the refusal has to come
    // from a running sum and not from a check per entry.
    ExtractLimitsScope limits(1024 * 1024, 0);
    const QByteArray zeros(600 * 1024, '\0');
    ASSERT_TRUE(writeZipBytes(sandbox.path("bomb.bwk"),
                              {{"tovrin", {}},
                               {"tovrin.prj", projectJson(manager().getProjectInfo())},
                               {"tovrin.bin", "scene"},
                               {"configure/a.json", zeros},
                               {"configure/b.json", zeros}}));
    EXPECT_EQ(openError(sandbox.path("bomb.bwk")),
              "Failed to extract project file, the file may be corrupted\nThe archive unpacks to "
              "more than 1048576 bytes.");
    expectProjectInPlace("bomb");
}

TEST_F(ProjectContainer, OpenReadsTheRecordSceneAndOnlyJsonParameterFiles)
{
    openProjectInPlace();
    // Set to true so that the false expected at the end shows that the open cleared it.
    manager().setIsProjectChanged(true);
    // The project takes its name from the file, without the last suffix: "Bracket.final.bwk" gives
    // "Bracket.final". The name stored in the record, "Stored name", is overridden.
    const QString path = sandbox.path("work/Bracket.final.bwk");
    // Of these entries only configure/Pocket2DPath.json may reach the parameter folder. The text
    // file and the one with the upper-case suffix are left out. The last three try to leave the
    // unpack folder: both relative ones resolve to one level above it, and the third is an
    // absolute path. The open still succeeds; they are skipped, not reported.
    makeContainer(path, "Stored name",
                  {{"configure/", {}},
                   {"configure/Pocket2DPath.json", "{\"pocket\":2}"},
                   {"configure/notes.txt", "notes"},
                   {"configure/Drill2DPath.JSON", "{}"},
                   {"../evil.json", "outside"},
                   {"configure/../../evil2.json", "outside"},
                   {"/tmp/brenwick-abs-evil.json", "outside"}});

    QString error = "stale";
    ASSERT_TRUE(manager().openProject(path, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());

    ProjectManager& pm = manager();
    EXPECT_EQ(pm.getProjectInfo().strProjectName, "Bracket.final");
    EXPECT_EQ(pm.getProjectInfo().emUnit, 1);
    EXPECT_TRUE(pm.getProjectInfo().lstCoordinate.isEmpty());
    EXPECT_EQ(pm.getCurPath(), nullptr);
    // The scene is read once, from the unpacked copy in the staging folder.
    EXPECT_EQ(fake.loadedScenes, QStringList{ProjectFolders::staging() + "/tovrin.bin"});
    EXPECT_EQ(fake.lastLoadedScene, "stored scene Stored name");
    // The set-up had put Contour2DPath.json here. Its absence shows that an open replaces the
    // parameter files of the previous project and does not merge the two sets.
    EXPECT_EQ(ProjectSandbox::filesBelow(ProjectFolders::projectParameters()),
              QStringList{"Pocket2DPath.json"});
    EXPECT_EQ(readFile(ProjectFolders::projectParameters() + "Pocket2DPath.json"),
              "{\"pocket\":2}");
    EXPECT_FALSE(QFileInfo::exists(ProjectFolders::staging() + "/configure"));

    // Nothing was written outside the staging folder.
    EXPECT_FALSE(QFileInfo::exists("/tmp/brenwick-abs-evil.json"));
    // Files below temp/prj and PrjPathConfig belong to the open itself. Whatever else lies in the
    // sandbox must have been there before, which is the container alone; an entry that climbed out
    // with ".." would be listed here.
    QStringList outside;
    for (const QString& file : ProjectSandbox::filesBelow(sandbox.root()))
        if (!file.contains("/temp/prj/") && !file.contains("/PrjPathConfig/"))
            outside.append(file);
    EXPECT_EQ(outside, QStringList{"work/Bracket.final.bwk"});

    EXPECT_FALSE(pm.getIsNewProject());
    EXPECT_FALSE(pm.getIsProjectChanged());
    EXPECT_TRUE(pm.IsHaveProject());
    EXPECT_EQ(pm.getProjectPath(), path);
}

TEST_F(ProjectContainer, OpenClearsAMaterialCategoryTheDatabaseDoesNotKnow)
{
    ProjectInfo info;
    info.stStockInfo.material.id = "wood";
    info.stStockInfo.material.name = "Wood";
    info.stStockInfo.materialobj.materialId = "oak";
    const QString path = sandbox.path("m.bwk");
    makeArchive(path, {{"tovrin.prj", projectJson(info)}, {"tovrin.bin", "s"}, {"tovrin", {}}});

    // The category is kept when its id is in the catalog. Otherwise, an empty catalog included,
    // both its id and its name are cleared, while the subcategory "oak" stays in all three cases.
    const struct
    {
        QStringList known;
        bool kept;
    } cases[] = {{{"metal", "wood"}, true}, {{"metal"}, false}, {{}, false}};
    for (const auto& c : cases) {
        // The catalog outlives a case, so it is emptied before the ids of the next one go in.
        catalog.getLstMaterial().clear();
        for (const QString& id : c.known) {
            MaterialInfo known;
            known.id = id;
            catalog.getLstMaterial().append(known);
        }
        QString error;
        ASSERT_TRUE(manager().openProject(path, error)) << error.toStdString();
        const StockInfo& stock = manager().getProjectInfo().stStockInfo;
        EXPECT_EQ(stock.material.id, c.kept ? "wood" : "") << c.known.join(",").toStdString();
        EXPECT_EQ(stock.material.name, c.kept ? "Wood" : "");
        EXPECT_EQ(stock.materialobj.materialId, "oak");
    }
}

TEST_F(ProjectContainer, SaveWritesTheContainerAndRecordsIt)
{
    writeFile(ProjectFolders::projectParameters() + "Pocket2DPath.json", "{\"p\":1}");
    manager().getProjectInfo().emUnit = 1;
    manager().setIsProjectChanged(true);
    bool timerStoppedDuringSave = false;
    // The hook runs in the middle of the save. The flag starts as false, so a save that never
    // reached the thumbnail step would fail the check below as well.
    fake.duringThumbnail = [&] { timerStoppedDuringSave = !autoSaveTimerActive(); };
    // One byte above the size that the failed-save test expects to be refused: a scene file of 32
    // bytes counts as not written, one of 33 is accepted.
    fake.sceneBytes = 33;

    const QString path = sandbox.path("new/deeper/Part.bwk");
    QString error = "stale";
    ASSERT_TRUE(manager().saveProjectFile(path, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());

    EXPECT_EQ(archiveEntries(path),
              (QStringList{"configure/", "configure/Pocket2DPath.json", "prjImg.png", "tovrin",
                           "tovrin.bin", "tovrin.prj"}));
    QByteArray scene;
    ASSERT_TRUE(ZipUtil::extractFile(path, "tovrin.bin", scene));
    EXPECT_EQ(scene, fake.sceneContent(1));
    ProjectManager& pm = manager();
    EXPECT_EQ(pm.getProjectInfo().strProjectName, "Part");
    EXPECT_EQ(pm.getProjectInfo().nSaveDate, 20250309);
    EXPECT_FALSE(pm.getIsNewProject());
    EXPECT_FALSE(pm.getIsProjectChanged());
    EXPECT_EQ(pm.getProjectPath(), path);
    EXPECT_FALSE(QFileInfo::exists(ProjectFolders::staging()));
    EXPECT_TRUE(timerStoppedDuringSave);
    // The timer is stopped for the length of the save and has to run again afterwards, or later
    // changes would no longer be saved automatically.
    EXPECT_TRUE(autoSaveTimerActive());
    EXPECT_TRUE(fake.warnings.isEmpty());

    QSettings settings(ProjectFolders::settingsFile(), QSettings::IniFormat);
    // This setting holds the folder of the saved file, not the file itself; the recent list below
    // holds the full path, newest first.
    EXPECT_EQ(settings.value("Project/previousSave").toString(), sandbox.path("new/deeper"));
    EXPECT_EQ(settings.value("Project/STR_RECENT_JSON").toStringList().value(0), path);

    // The saved container opens again as the same project.
    pm.resetProjectInfo();
    ASSERT_TRUE(pm.openProject(path, error)) << error.toStdString();
    EXPECT_EQ(pm.getProjectInfo().emUnit, 1);
    EXPECT_EQ(fake.lastLoadedScene, fake.sceneContent(1));
    EXPECT_EQ(readFile(ProjectFolders::projectParameters() + "Pocket2DPath.json"), "{\"p\":1}");
}

TEST_F(ProjectContainer, EveryFailedSaveLeavesTheOldFileByteIdentical)
{
    const QString path = sandbox.path("keep/Part.bwk");
    QString error;
    ASSERT_TRUE(manager().saveProjectFile(path, error));
    const QByteArray oldBytes = readFile(path);
    // This much noise makes the new container larger than the 100000 bytes that the last case
    // allows a file to grow to. It also makes its bytes differ from the old container, so an
    // overwrite would show.
    writeFile(ProjectFolders::projectParameters() + "Relief3DPath.json", noise(300000));
    manager().getProjectInfo().strProjectName = "Renamed";
    manager().setIsProjectChanged(true);
    fake.warnings.clear();

    const struct
    {
        const char* name;
        std::function<void()> arrange;
        QString error;
        // Tells how far the save gets. A scene that cannot be written stops it before the project
        // is named after the file, so "Renamed" stays. Lack of space and a failed write come after
        // that step and leave the name "Part".
        bool nameKept;
    } cases[] = {
        {"scene of 32 bytes", [&] { fake.sceneBytes = 32; }, "Save Bin File Error!", true},
        {"no scene", [&] { fake.writeScene = false; }, "Save Bin File Error!", true},
        {"no space",
         [&] { ZipUtil::setFreeSpaceQuery([](const QString&) { return qint64(1000); }); },
         "Not enough disk space to save the project.\nAvailable: 1000 bytes, required: ~", false},
        {"write fails while packing",
         [&] {
             // The hook must own the size limit beyond the end of this lambda, and std::function
             // needs a callable that can be copied, which a captured unique_ptr would prevent. The
             // shared_ptr around it solves both: the limit ends when the hook, its last owner, is
             // replaced.
             auto limit = std::make_shared<std::unique_ptr<FileSizeLimit>>();
             // The limit starts at the thumbnail step and not in arrange, so the steps before it
             // run unhindered and the failure falls into packing.
             fake.duringThumbnail = [limit] { *limit = std::make_unique<FileSizeLimit>(100000); };
         },
         "Failed to create the project file.\nFailed to compress file, error code: -1", false},
    };
    for (const auto& c : cases) {
        // Each case alters one of these settings, so all of them go back to working values before
        // the next one is arranged.
        fake.sceneBytes = 64;
        fake.writeScene = true;
        fake.duringThumbnail = nullptr;
        fake.warnings.clear();
        manager().getProjectInfo().strProjectName = "Renamed";
        c.arrange();
        EXPECT_FALSE(manager().saveProjectFile(path, error)) << c.name;
        // The limit and the free space query must be gone before the checks and the next case, or
        // they would act on those too.
        fake.duringThumbnail = nullptr; // lifts the size limit
        ZipUtil::setFreeSpaceQuery({});
        // Only the start is compared, since the required size in the disk space message depends on
        // the packed data.
        EXPECT_TRUE(error.startsWith(c.error)) << c.name << ": " << error.toStdString();
        // One warning and no more, with the same text that the caller gets.
        EXPECT_EQ(fake.warnings, QStringList{"error: " + error}) << c.name;
        EXPECT_EQ(readFile(path), oldBytes) << c.name;
        EXPECT_EQ(manager().getProjectInfo().strProjectName, c.nameKept ? "Renamed" : "Part")
            << c.name;
        EXPECT_TRUE(manager().getIsProjectChanged()) << c.name;
        // Hidden files are listed too, so a temporary file left beside the target would be found.
        EXPECT_EQ(QDir(sandbox.path("keep")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"Part.bwk"})
            << c.name;
        EXPECT_FALSE(QFileInfo::exists(ProjectFolders::staging())) << c.name;
    }

    // Without write permission (as an unprivileged user: root ignores it).
    openUp(sandbox.root());
    // The write permission goes after openUp, which opens up the whole sandbox and would undo it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const std::string denied = runUnprivileged([&] {
        QString text;
        manager().saveProjectFile(path, text);
        return text.toStdString();
    });
    // The text names the cause and the read-only file first, then the target that was not saved.
    EXPECT_EQ(denied, "Unable to save to the selected location. You do not have write permission.\n"
                      "Target file is read-only: " +
                          path.toStdString() + "\nThe project was not saved to " +
                          path.toStdString() + ".");
    EXPECT_EQ(readFile(path), oldBytes);
}

// A save whose container never reaches the disk (a full disk at the last
// flush) is a failed save: the project stays unsaved and keeps its path.
TEST_F(ProjectContainer, ASaveOntoAFullDiskFailsAndLeavesTheProjectUnsaved)
{
    // On Linux each write to this device fails as if the disk were full. Systems without it skip
    // the test.
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const QString path = sandbox.path("Part.bwk");
    QString error;
    // The first save succeeds and gives the project a path, which the failed one must not replace
    // with /dev/full.
    ASSERT_TRUE(manager().saveProjectFile(path, error)) << error.toStdString();
    manager().setIsProjectChanged(true);
    fake.warnings.clear();

    EXPECT_FALSE(manager().saveProjectFile("/dev/full", error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fake.warnings, QStringList{"error: " + error});
    EXPECT_TRUE(manager().getIsProjectChanged());
    EXPECT_EQ(manager().getProjectPath(), path);
    EXPECT_FALSE(QFileInfo::exists(ProjectFolders::staging()));
}

TEST_F(ProjectContainer, SaveAndAutoSaveAreRefusedDuringTheThumbnailStep)
{
    // Marked as changed so that the missing auto-save file cannot be put down to a project with
    // nothing to save.
    manager().setIsProjectChanged(true);
    QString innerError;
    // Starts as true: it turns false only if the inner call really ran and was refused.
    bool innerSaved = true;
    // Both calls happen while the outer save is still under way. If they went through, they would
    // work on the project and the staging folder that the outer save is using.
    fake.duringThumbnail = [&] {
        innerSaved = manager().saveProjectFile(sandbox.path("inner.bwk"), innerError);
        manager().sltAutoSaveProject();
    };
    QString error;
    ASSERT_TRUE(manager().saveProjectFile(sandbox.path("outer.bwk"), error)) << error.toStdString();
    EXPECT_FALSE(innerSaved);
    EXPECT_EQ(innerError, "Failed to save the project.");
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("inner.bwk")));
    EXPECT_FALSE(QFileInfo::exists(ProjectFolders::autoSave()));
    // The six entries of a save with one parameter file, less that file. The refused inner save
    // has taken nothing from the outer container.
    EXPECT_EQ(archiveEntries(sandbox.path("outer.bwk")).size(), 5);
}

TEST_F(ProjectContainer, NewProjectEmptiesTheParameterFolder)
{
    // The folder must be absent at first, so that the next checks show that a new project creates
    // it and does not just empty it.
    ASSERT_FALSE(QFileInfo::exists(ProjectFolders::projectParameters()));
    manager().setIsProjectChanged(true);
    EXPECT_TRUE(manager().newProjectFile());
    EXPECT_TRUE(QFileInfo(ProjectFolders::projectParameters()).isDir());
    EXPECT_TRUE(ProjectSandbox::filesBelow(ProjectFolders::projectParameters()).isEmpty());
    EXPECT_TRUE(manager().getIsNewProject());
    EXPECT_TRUE(manager().IsHaveProject());
    EXPECT_FALSE(manager().getIsProjectChanged());

    writeFile(ProjectFolders::projectParameters() + "Pocket2DPath.json", "{}");
    writeFile(ProjectFolders::projectParameters() + "sub/kept.json", "{}");
    EXPECT_TRUE(manager().newProjectFile());
    // Only files directly in the folder are removed; subfolders keep theirs.
    EXPECT_EQ(ProjectSandbox::filesBelow(ProjectFolders::projectParameters()),
              QStringList{"sub/kept.json"});
}

TEST_F(ProjectContainer, DeleteRemovesTheFileAndItsRecentEntry)
{
    const QString path = sandbox.path("del/Old.bwk");
    writeFile(path, "x");
    manager().saveRecentProject(path);
    // Saved second, so it stands first in the recent list: "other", then the path.
    manager().saveRecentProject("other");
    QString error;
    EXPECT_FALSE(manager().deleteProjectFile("", error));
    EXPECT_EQ(error, "Project file path is empty");

    // A file that cannot be removed keeps its entry.
    openUp(sandbox.root());
    // On POSIX systems removing a file needs write permission on its folder, not on the file. So
    // the folder loses it here, while the file itself stays as it was.
    QFile::setPermissions(sandbox.path("del"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const std::string denied = runUnprivileged([&] {
        QString text;
        manager().deleteProjectFile(path, text);
        return text.toStdString();
    });
    EXPECT_EQ(denied, "Unable to delete the project file: Permission denied");
    // The folder is opened again, or the delete below would be refused as well.
    openUp(sandbox.root());
    std::vector<QString> recent;
    manager().getRecentProjectList(recent);
    EXPECT_EQ(recent, (std::vector<QString>{"other", path}));

    EXPECT_TRUE(manager().deleteProjectFile(path, error));
    EXPECT_FALSE(QFileInfo::exists(path));
    // A file that is already gone counts as deleted.
    EXPECT_TRUE(manager().deleteProjectFile(sandbox.path("never.bwk"), error));
    // Emptied before it is filled again, so that entries of the first reading cannot mix with the
    // second.
    recent.clear();
    manager().getRecentProjectList(recent);
    EXPECT_EQ(recent, std::vector<QString>{"other"});
}

} // namespace

namespace {

// The container at `path` with the stored CRC of its entry `name` changed
// in both of its headers: the entry's bytes no longer check.
void damageEntry(const QString& path, const QByteArray& name)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Counts the headers changed, so that a layout this search does not understand fails the
    // helper and does not leave the archive whole unnoticed.
    int damaged = 0;
    // A ZIP archive describes an entry twice. The local header has the CRC at offset 14 and the
    // name at 30; the central directory header has them at 16 and 46. Changing both keeps the two
    // in agreement, so a reader meets a failed check and not a contradiction, whichever header it
    // trusts.
    for (const auto& [signature, crcAt, nameAt] :
         {std::tuple<QByteArray, int, int>{QByteArray("PK\x03\x04", 4), 14, 30},
          std::tuple<QByteArray, int, int>{QByteArray("PK\x01\x02", 4), 16, 46}}) {
        // The signature may also turn up inside packed data, so the name must match as well. The
        // comparison covers only the length of `name`: asking for "tovrin" would match
        // "tovrin.bin" and "tovrin.prj" too, and the count below would then fail.
        for (int at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1))
            if (bytes.mid(at + nameAt, name.size()) == name) {
                // XOR with a value other than zero changes the byte whatever it was, and one
                // changed byte is enough to break the CRC.
                bytes[at + crcAt] = char(bytes[at + crcAt] ^ 0x5a);
                ++damaged;
            }
    }
    // One header of each kind. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(damaged, 2) << name.toStdString();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Has the same set-up as its base and gives the tests below a suite name of their own, by which
// they can be run alone.
class DamagedPictureOpens : public ProjectContainer
{
};

class SaveFailureNamesFile : public ProjectContainer
{
};

class UndecodablePictureSaid : public ProjectContainer
{
};

// A small picture, as the program's own saves write.
QByteArray pngPicture()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format must be given, as a buffer has no file name from which Qt could tell it.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// A damaged thumbnail alone refuses nothing: the project opens whole and
// the notice names the file; damage anywhere else still refuses the open
// and leaves the open project as it was.
TEST_F(DamagedPictureOpens, OnlyThePictureMayBeDamaged)
{
    const QByteArray picture(3000, 'p');
    const QByteArray parameters = "{\"kept\":2}";
    // The two mixed cases show that forgiving the picture does not hide a second damaged entry.
    // The last one shows that the scene alone is enough for a refusal.
    const struct
    {
        const char* name;
        QList<QByteArray> damaged;
        bool opens;
    } cases[] = {
        {"picture", {"prjImg.png"}, true},
        {"picture and scene", {"prjImg.png", "tovrin.bin"}, false},
        {"picture and a parameter file", {"prjImg.png", "configure/Pocket2DPath.json"}, false},
        {"scene", {"tovrin.bin"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that opens replaces the project in place, so each starts with a fresh manager and
        // sets that project up again.
        resetManager();
        openProjectInPlace();
        const QString path = sandbox.path(QStringLiteral("Damaged.bwk"));
        makeContainer(path, "Damaged",
                      {{"prjImg.png", picture}, {"configure/Pocket2DPath.json", parameters}});
        for (const QByteArray& entry : c.damaged)
            damageEntry(path, entry);
        fake.loadedScenes.clear();
        QString error;
        const bool opened = manager().openProject(path, error);
        EXPECT_EQ(opened, c.opens) << error.toStdString();
        if (!c.opens) {
            // Damage is found while unpacking, before the record or the scene is read, hence this
            // heading and an empty list of loaded scenes.
            EXPECT_TRUE(error.startsWith("Failed to extract project file")) << error.toStdString();
            expectProjectInPlace(c.name);
            continue;
        }
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(manager().getProjectInfo().strProjectName, "Damaged");
        EXPECT_EQ(manager().getProjectPath(), path);
        EXPECT_EQ(fake.lastLoadedScene, "stored scene Damaged");
        EXPECT_EQ(readFile(ProjectFolders::projectParameters() + "Pocket2DPath.json"), parameters);
        // The notice is separate from the error text: the open succeeds with an empty error, and
        // the user still learns about the picture.
        EXPECT_EQ(manager().openNotice(),
                  "The preview picture in " + path +
                      " was damaged. The project opened whole; its picture is drawn again when "
                      "the project is saved.");
        // The next save draws it again: the container reads whole.
        ASSERT_TRUE(manager().saveProjectFile(path, error)) << error.toStdString();
        // Unpacking reads all entries, so this succeeds only if the damaged picture was replaced
        // by one whose CRC holds.
        EXPECT_TRUE(ZipUtil::extractAll(path, sandbox.path("check"), error)) << error.toStdString();
    }
    // A whole container leaves no notice behind.
    const QString whole = sandbox.path("Whole.bwk");
    makeContainer(whole, "Whole", {{"prjImg.png", pngPicture()}});
    QString error;
    ASSERT_TRUE(manager().openProject(whole, error)) << error.toStdString();
    // The notice belongs to the latest open; one from an earlier container must not linger.
    EXPECT_TRUE(manager().openNotice().isEmpty());
}

// A picture whose bytes check whole in the container but are no picture
// is said as a damaged one is: the project opens whole, the notice names
// the file, and the next save draws the picture again.
TEST_F(UndecodablePictureSaid, APictureThatDoesNotDecodeIsSaidAsDamaged)
{
    // The bytes look random but come from a fixed start value, so each run sees the same ones. The
    // unsigned arithmetic wraps at 2^32 by definition, and the top eight bits are taken because
    // the low bits of such a generator repeat quickly.
    QByteArray noise(3000, '\0');
    uint32_t state = 20240607u;
    for (char& byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    // The first four entries pass the container's CRC check, so their fault shows only when the
    // picture is decoded. Cut at 40 bytes, the PNG keeps its signature and size header, 33 bytes
    // together, and ends inside the next chunk. An empty entry is reported like a damaged one, but
    // a container without the entry is not: having no picture is no damage.
    const struct
    {
        const char* name;
        QList<QPair<QString, QByteArray>> extra;
        bool said;
    } cases[] = {
        {"random bytes", {{"prjImg.png", noise}}, true},
        {"an empty picture", {{"prjImg.png", QByteArray()}}, true},
        {"a PNG cut short", {{"prjImg.png", pngPicture().left(40)}}, true},
        {"a PNG past the size bounds",
         {{"prjImg.png", brenwick::test::pngDeclaring(60000, 60000)}},
         true},
        {"a picture", {{"prjImg.png", pngPicture()}}, false},
        {"no picture at all", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetManager();
        const QString path = sandbox.path(QStringLiteral("Odd.bwk"));
        // The case before may have saved over this file, so the container is built anew.
        QFile::remove(path);
        makeContainer(path, "Odd", c.extra);
        QString error;
        ASSERT_TRUE(manager().openProject(path, error)) << error.toStdString();
        EXPECT_EQ(manager().getProjectPath(), path);
        EXPECT_EQ(fake.lastLoadedScene, "stored scene Odd");
        if (!c.said) {
            EXPECT_TRUE(manager().openNotice().isEmpty()) << manager().openNotice().toStdString();
            continue;
        }
        EXPECT_EQ(manager().openNotice(),
                  "The preview picture in " + path +
                      " was damaged. The project opened whole; its picture is drawn again when "
                      "the project is saved.");
        ASSERT_TRUE(manager().saveProjectFile(path, error)) << error.toStdString();
        QImage drawn;
        // Read back through the manager, so the new picture is shown to be stored in the container
        // and to decode.
        EXPECT_TRUE(manager().prjPathToPrjImg(path, drawn, error)) << error.toStdString();
        EXPECT_FALSE(drawn.isNull());
    }
}

// A scene file missing from the container is reported by the project file,
// never by the program's staging folder.
TEST_F(ProjectContainer, AMissingSceneIsReportedByTheProjectFile)
{
    openProjectInPlace();
    const QString path = sandbox.path("NoScene.bwk");
    ProjectInfo info;
    makeArchive(path, {{"tovrin.prj", projectJson(info)}, {"tovrin", {}}});
    const QString error = openError(path);
    EXPECT_EQ(error, "Failed to read the project scene, the project file may be corrupted\n" +
                         path + " holds no scene file \"tovrin.bin\".");
    EXPECT_FALSE(error.contains(ProjectFolders::staging()));
    // This also demands that the loader was not called: a missing scene is noticed before loading,
    // unlike an unreadable one, which the loader tries once.
    expectProjectInPlace("no scene");
}

// Every failed save names the file that failed, also after an earlier
// failure elsewhere: a Save As refused by a read-only folder, then a Save
// refused by a read-only file, then a Save As into another read-only
// folder; no text names an earlier target.
TEST_F(SaveFailureNamesFile, EachFailureNamesItsOwnFile)
{
    const QString kept = sandbox.path("keep/Part.bwk");
    QString error;
    // The container must exist before its write permission goes, so that the second target is
    // refused for the file and not for its folder.
    ASSERT_TRUE(manager().saveProjectFile(kept, error)) << error.toStdString();
    QDir().mkpath(sandbox.path("locked"));
    QDir().mkpath(sandbox.path("sealed"));
    openUp(sandbox.root());
    for (const char* folder : {"locked", "sealed"})
        QFile::setPermissions(sandbox.path(folder), QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup |
                                                        QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(kept, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QStringList targets{sandbox.path("locked/Other.bwk"), kept,
                              sandbox.path("sealed/Third.bwk")};
    // The three saves share one call and one manager, so a target remembered from an earlier
    // failure would show up in a later text.
    const std::string said = runUnprivileged([&] {
        std::string texts;
        for (const QString& target : targets) {
            QString text;
            if (manager().saveProjectFile(target, text))
                text = "saved";
            // The messages contain line breaks themselves, so a control character that none of
            // them uses separates them.
            texts += text.toStdString() + '\x1e';
        }
        return texts;
    });
    // Skipping empty parts drops the one after the last separator. A save that failed without a
    // text would be dropped too, and the size check below would catch it.
    const QStringList texts = QString::fromStdString(said).split(QChar(0x1e), Qt::SkipEmptyParts);
    ASSERT_EQ(texts.size(), targets.size()) << said;
    for (int i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i].toStdString());
        EXPECT_TRUE(texts[i].endsWith("The project was not saved to " + targets[i] + "."))
            << texts[i].toStdString();
        // The folder is searched for, not the full path. The three targets lie in different
        // folders, so a mention of an earlier file or of its folder is found either way.
        for (int earlier = 0; earlier < i; ++earlier)
            EXPECT_FALSE(texts[i].contains(QFileInfo(targets[earlier]).absolutePath()))
                << texts[i].toStdString();
    }
}
