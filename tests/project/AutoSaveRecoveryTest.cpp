// The auto-save of a changed project and its recovery.
#include "project/ProjectFolders.h"
#include "tests/project/ProjectFileFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// A call of sltAutoSaveProject() stands for one tick of the timer, so no test waits for it. The
// fixture's fake plays the scene writer and reader: scenesWritten counts the writes, and
// sceneContent(n) gives what the n-th one wrote, or scene n where sameScene is set.
class AutoSaveRecovery : public ProjectFileTest
{
protected:
    static QString file(const char* name) { return ProjectFolders::autoSave() + "/" + name; }
    static QStringList autoSaveFiles()
    {
        return ProjectSandbox::filesBelow(ProjectFolders::autoSave());
    }
    // The file's identity on disk: a file written anew is another.
    static ino_t inode(const QString& path)
    {
        // The keyword struct is needed here because the function stat hides the type of the same
        // name.
        struct stat info
        {
        };
        // 0 means that the file could not be examined. Two files that exist side by side in a
        // folder have different numbers, so a replacement written beside the old file shows up as
        // a new one, which content alone could not tell.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    }
    // Kept in sorted order, because the tests compare it with a listing of the folder.
    static const QStringList& completeSet()
    {
        static const QStringList set{"temp_tovrin", "temp_tovrin.bin", "temp_tovrin.prj"};
        return set;
    }
};

TEST_F(AutoSaveRecovery, OneWritePerChangeAndTheTimerRunsOn)
{
    manager().getProjectInfo().strProjectName = "Draft";
    manager().sltAutoSaveProject();
    EXPECT_FALSE(QFileInfo::exists(ProjectFolders::autoSave())); // nothing changed yet

    manager().setIsProjectChanged(true);
    manager().sltAutoSaveProject();
    EXPECT_EQ(autoSaveFiles(), completeSet());
    EXPECT_EQ(readFile(file("temp_tovrin.bin")), fake.sceneContent(1));
    EXPECT_TRUE(readFile(file("temp_tovrin.prj")).contains("\"strProjectName\": \"Draft\""));
    // The file without an extension stays empty; its presence is what counts, and a recovery
    // without it reports that no project was found.
    EXPECT_TRUE(readFile(file("temp_tovrin")).isEmpty());
    EXPECT_TRUE(autoSaveTimerActive());

    // The change is already in the auto-save, so this tick writes nothing although the project
    // still counts as changed: the pending auto-save and the need for a real save are kept apart.
    manager().sltAutoSaveProject();
    EXPECT_EQ(fake.scenesWritten, 1);
    EXPECT_TRUE(manager().getIsProjectChanged()); // still needs a real save

    // Marking a project that is already marked as changed still makes a new write due.
    manager().setIsProjectChanged(true);
    manager().sltAutoSaveProject();
    EXPECT_EQ(fake.scenesWritten, 2);
    EXPECT_EQ(readFile(file("temp_tovrin.bin")), fake.sceneContent(2));
}

TEST_F(AutoSaveRecovery, PausesNest)
{
    ProjectManager& pm = manager();
    // If a surplus resume took the count to -1, the two pauses below would only reach 1 and the
    // first resume would end the pause too early. Here the count goes 0, 1, 2, 1, 0, and the
    // change marked at 2 is written at 0.
    pm.resumeAutoSave(); // at 0 it stays 0
    EXPECT_FALSE(pm.isAutoSavePaused());
    pm.pauseAutoSave();
    pm.pauseAutoSave();
    pm.setIsProjectChanged(true);
    pm.sltAutoSaveProject();
    pm.resumeAutoSave();
    EXPECT_TRUE(pm.isAutoSavePaused());
    pm.sltAutoSaveProject();
    EXPECT_EQ(fake.scenesWritten, 0);
    pm.resumeAutoSave();
    EXPECT_FALSE(pm.isAutoSavePaused());
    pm.sltAutoSaveProject();
    EXPECT_EQ(fake.scenesWritten, 1);
}

TEST_F(AutoSaveRecovery, NothingAfterAnOpenOrASaveUntilTheNextChange)
{
    QString error;
    manager().setIsProjectChanged(true);
    ASSERT_TRUE(manager().saveProjectFile(sandbox.path("p.bwk"), error)) << error.toStdString();
    // The real save may have written a scene itself, so later ticks are measured against this
    // count and not against 0.
    const int afterSave = fake.scenesWritten;
    manager().sltAutoSaveProject();
    EXPECT_EQ(fake.scenesWritten, afterSave);

    manager().setIsProjectChanged(true); // pending stays set through the open
    ASSERT_TRUE(manager().openProject(sandbox.path("p.bwk"), error)) << error.toStdString();
    manager().sltAutoSaveProject();
    EXPECT_EQ(fake.scenesWritten, afterSave);
    EXPECT_FALSE(QFileInfo::exists(ProjectFolders::autoSave()));
}

TEST_F(AutoSaveRecovery, RecoveryNeedsTheWholeSet)
{
    // The field complete is what getIsTempPrj() must report. It rests on the presence of the three
    // files, not on their content: the last row has all three with cut-off JSON, counts as
    // complete and fails only in openTempProject(). The row with a null error skips that attempt.
    const struct
    {
        QStringList present;
        QByteArray json;
        bool complete;
        const char* error; // of openTempProject
    } cases[] = {
        {{}, "{}", false, "No auto-saved project file found"},
        {{"temp_tovrin.bin", "temp_tovrin.prj"}, "{}", false, "No auto-saved project file found"},
        {{"temp_tovrin", "temp_tovrin.prj"}, "{}", false, nullptr},
        {{"temp_tovrin", "temp_tovrin.bin"},
         "{}",
         false,
         "Failed to read auto-saved project, the file may be corrupted"},
        {{"temp_tovrin"},
         "{}",
         false,
         "Failed to read auto-saved project, the file may be corrupted"},
        {completeSet(), "{\"project\": ", true,
         "Failed to read auto-saved project, the file may be corrupted"},
    };
    for (const auto& c : cases) {
        QDir(ProjectFolders::autoSave()).removeRecursively();
        QDir().mkpath(ProjectFolders::autoSave());
        for (const QString& name : c.present)
            writeFile(ProjectFolders::autoSave() + "/" + name,
                      name.endsWith(".prj") ? c.json : QByteArray());
        const std::string context = c.present.join(",").toStdString();
        EXPECT_EQ(manager().getIsTempPrj(), c.complete) << context;
        if (!c.error)
            continue;
        QString error;
        EXPECT_FALSE(manager().openTempProject(error)) << context;
        EXPECT_EQ(error, c.error) << context;
        EXPECT_EQ(autoSaveFiles(), c.present) << context; // kept for another try
        // A missing or broken record stops the recovery before a scene is loaded.
        EXPECT_TRUE(fake.loadedScenes.isEmpty()) << context;
    }
}

TEST_F(AutoSaveRecovery, AnUnreadableSceneFailsTheRecoveryAndKeepsEverything)
{
    ProjectManager& pm = manager();
    pm.getProjectInfo().strProjectName = "Unsaved work";
    pm.setIsProjectChanged(true);
    pm.sltAutoSaveProject();
    ASSERT_EQ(autoSaveFiles(), completeSet());
    // Another name than the saved one, so that the check after the failure can tell a kept project
    // from a half-restored one.
    pm.getProjectInfo().strProjectName = "Current";

    fake.sceneLoadError = "The scene file is truncated.";
    QString error;
    EXPECT_FALSE(pm.openTempProject(error));
    EXPECT_EQ(error, "Failed to read auto-saved project, the file may be corrupted\n"
                     "The scene file is truncated.");
    EXPECT_EQ(pm.getProjectInfo().strProjectName, "Current");
    EXPECT_EQ(autoSaveFiles(), completeSet()); // kept for another try

    fake.sceneLoadError.clear();
    ASSERT_TRUE(pm.openTempProject(error)) << error.toStdString();
    EXPECT_EQ(pm.getProjectInfo().strProjectName, "Unsaved work");
}

TEST_F(AutoSaveRecovery, TheRestoredProjectIsNew)
{
    ProjectManager& pm = manager();
    pm.getProjectInfo().strProjectName = "Unsaved work";
    pm.getProjectInfo().emUnit = 1;
    pm.getProjectInfo().stStockInfo.material.id = "unknown";
    pm.setIsProjectChanged(true);
    pm.sltAutoSaveProject();
    ASSERT_TRUE(pm.getIsTempPrj());

    // The state is set to the opposite of what a recovery must leave, an old project and a stale
    // error, so the checks below cannot pass on leftovers. The path is the exception: the recovery
    // must not touch it.
    pm.resetProjectInfo();
    pm.setIsNewProject(false);
    pm.setProjectPath("/kept/path.bwk");
    QString error = "stale";
    ASSERT_TRUE(pm.openTempProject(error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(pm.getProjectInfo().strProjectName, "Unsaved work");
    EXPECT_EQ(pm.getProjectInfo().emUnit, 1);
    EXPECT_TRUE(pm.getProjectInfo().stStockInfo.material.id.isEmpty()); // not in the database
    EXPECT_EQ(fake.lastLoadedScene, fake.sceneContent(1));
    EXPECT_TRUE(pm.getIsNewProject());
    EXPECT_TRUE(pm.IsHaveProject());
    EXPECT_EQ(pm.getProjectPath(), "/kept/path.bwk");
    EXPECT_FALSE(QFileInfo::exists(ProjectFolders::autoSave()));
    EXPECT_FALSE(pm.getIsTempPrj());
}

TEST_F(AutoSaveRecovery, AFailedAutoSaveLeavesThePreviousOneRecoverable)
{
    ProjectManager& pm = manager();
    pm.getProjectInfo().strProjectName = "First";
    pm.setIsProjectChanged(true);
    pm.sltAutoSaveProject();
    const QByteArray json = readFile(file("temp_tovrin.prj"));
    const QByteArray scene = readFile(file("temp_tovrin.bin"));

    pm.getProjectInfo().strProjectName = "Second";
    pm.setIsProjectChanged(true);
    fake.writeScene = false; // the scene writer fails midway
    pm.sltAutoSaveProject();
    EXPECT_EQ(autoSaveFiles(), completeSet());
    // The record must stay with its scene: the name Second beside the first scene would recover a
    // mix of two states.
    EXPECT_EQ(readFile(file("temp_tovrin.prj")), json);
    EXPECT_EQ(readFile(file("temp_tovrin.bin")), scene);
    EXPECT_TRUE(autoSaveTimerActive());

    // Still pending: the next tick that succeeds writes the change.
    fake.writeScene = true;
    // No new change is marked here; the failed tick has to leave the old one pending by itself.
    pm.sltAutoSaveProject();
    EXPECT_TRUE(readFile(file("temp_tovrin.prj")).contains("\"strProjectName\": \"Second\""));

    fake.writeScene = false;
    pm.getProjectInfo().strProjectName = "Third";
    pm.setIsProjectChanged(true);
    pm.sltAutoSaveProject();
    QString error;
    ASSERT_TRUE(pm.openTempProject(error)) << error.toStdString();
    EXPECT_EQ(pm.getProjectInfo().strProjectName, "Second");
}

// A change marked that changed nothing (a panel closed as it was opened)
// leaves the set in place; a change of the record alone keeps the scene's
// file; any change after a save is still written, within the same tick.
TEST_F(AutoSaveRecovery, ASetHoldingTheChangeAlreadyIsNotWrittenAgain)
{
    ProjectManager& pm = manager();
    fake.sameScene = 1;
    pm.getProjectInfo().strProjectName = "Gear";
    pm.setIsProjectChanged(true);
    pm.sltAutoSaveProject();
    ASSERT_EQ(autoSaveFiles(), completeSet());
    const ino_t firstScene = inode(file("temp_tovrin.bin"));
    const ino_t firstRecord = inode(file("temp_tovrin.prj"));
    // With 0 here, a failed stat would compare equal to later failed ones and the steps would
    // prove nothing.
    ASSERT_NE(firstScene, 0u);

    // The two flags are not symmetric: a new record keeps the scene's file, but a new scene brings
    // a new record file even when the name stays. In the last row scene 1 has been written before,
    // yet it is written again because the set in place holds scene 3.
    const struct
    {
        const char* what;
        const char* name; // the project's name after the step
        int scene;        // the fake scene the step leaves
        bool sceneKept;   // the scene's file is the one in place before
        bool recordKept;  // and so is the record's: no set was written
    } steps[] = {
        {"nothing changed", "Gear", 1, true, true},
        {"the record changed", "Gear, chamfered", 1, true, false},
        {"nothing changed again", "Gear, chamfered", 1, true, true},
        {"the scene changed", "Gear, chamfered", 2, false, false},
        {"both changed", "Gear, carved", 3, false, false},
        {"the scene went back", "Gear, carved", 1, false, false},
    };
    ino_t scene = firstScene, record = firstRecord;
    for (const auto& step : steps) {
        pm.getProjectInfo().strProjectName = step.name;
        fake.sameScene = step.scene;
        pm.setIsProjectChanged(true);
        pm.sltAutoSaveProject();
        EXPECT_EQ(autoSaveFiles(), completeSet()) << step.what;
        EXPECT_EQ(readFile(file("temp_tovrin.bin")), fake.sceneContent(step.scene)) << step.what;
        EXPECT_TRUE(readFile(file("temp_tovrin.prj"))
                        .contains("\"strProjectName\": \"" + QByteArray(step.name) + "\""))
            << step.what;
        EXPECT_EQ(inode(file("temp_tovrin.bin")) == scene, step.sceneKept) << step.what;
        EXPECT_EQ(inode(file("temp_tovrin.prj")) == record, step.recordKept) << step.what;
        // Each step is compared with the one before it, not with the first save.
        scene = inode(file("temp_tovrin.bin"));
        record = inode(file("temp_tovrin.prj"));

        // Nothing is left pending: the next tick writes nothing.
        const int asked = fake.scenesWritten;
        pm.sltAutoSaveProject();
        EXPECT_EQ(fake.scenesWritten, asked) << step.what;
    }

    // A set in place that no longer holds what was written (damaged on
    // disk) is not taken for the change: the next save writes it whole.
    writeFile(file("temp_tovrin.bin"), fake.sceneContent(1).left(10));
    // The project still has scene 1 and the name of the last step, so comparing with what was last
    // written would find no change. The file on disk, cut to 10 bytes, has to be compared as well.
    pm.setIsProjectChanged(true);
    pm.sltAutoSaveProject();
    EXPECT_EQ(readFile(file("temp_tovrin.bin")), fake.sceneContent(1));
    QString error;
    ASSERT_TRUE(pm.openTempProject(error)) << error.toStdString();
    EXPECT_EQ(pm.getProjectInfo().strProjectName, "Gear, carved");
    EXPECT_EQ(fake.lastLoadedScene, fake.sceneContent(1));
}

} // namespace
