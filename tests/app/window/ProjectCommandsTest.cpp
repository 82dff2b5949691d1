// The project commands of the main window: new through the mode selector,
// open, save, save as, files handed over, uploads, recovery and G-code to
// the Device page, over the real project manager and recording pages.
#include "app/window/HomeWidget.h"
#include "app/window/MachiningModes.h"
#include "app/window/MainWindowForm.h"
#include "tests/app/window/WindowFixture.h"
#include "ui/schemes/ModeSelectorWidget.h"

#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// Tests queue their dialog answers in script, run one window command, then read back script.boxes,
// script.files and the calls lists of the recording pages. An answer must be queued before the
// command, because the modal dialog is answered while the command is still running.
class ProjectCommands : public WindowFixture
{
protected:
    // The content is a single "x", so the name's ending is all that tells the file's kind, and a
    // reader that parses it finds nothing valid. The file is closed when the QFile goes out of
    // scope, so the byte is on disk before the path is returned.
    QString makeFile(const QString& name)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return path;
    }

    // A project file written by the project manager, then forgotten.
    QString makeProjectFile(const QString& name)
    {
        ProjectManager& manager = ProjectManager::getInstance();
        manager.newProjectFile();
        QString error;
        const QString path = files.filePath(name);
        // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in
        // a function that returns a QString.
        EXPECT_TRUE(manager.saveProjectFile(path, error)) << error.toStdString();
        resetProjectManager();
        return path;
    }

    // Null as long as no selector has been made, so tests assert on it before they call
    // enabledCards(), which dereferences it unchecked.
    ModeSelectorWidget* selector() const { return window->modeSelector(); }

    // Counts a card only if it is enabled and not hidden. isHidden() is asked rather than
    // isVisible(), since a child of a window that is not on screen is never visible, though nobody
    // hid it. The loop relies on the mode values running from 0 without gaps.
    QSet<ModeSelectorType> enabledCards() const
    {
        QSet<ModeSelectorType> enabled;
        for (int i = 0; i < kModeSelectorTypeCount; ++i) {
            const auto mode = static_cast<ModeSelectorType>(i);
            if (selector()->card(mode)->isEnabled() && !selector()->card(mode)->isHidden())
                enabled.insert(mode);
        }
        return enabled;
    }

    // Removed with its contents when the fixture is destroyed; GoogleTest builds a fresh fixture
    // for each test, so files don't carry over.
    QTemporaryDir files;
};

TEST(MachiningModeTable, EachModeLeadsToItsScheme)
{
    // Modes 0 to 7 each have a scheme; 8 and -1 lie just outside that range on either side and
    // must give None rather than a wrong scheme.
    const std::pair<int, SchemeType> table[] = {
        {0, SchemeType::CNC2D},    {1, SchemeType::CNC3D},    {3, SchemeType::Laser},
        {2, SchemeType::PCB},      {4, SchemeType::Relief3D}, {5, SchemeType::Relief4D},
        {6, SchemeType::Custom3D}, {7, SchemeType::Custom4D}, {8, SchemeType::None},
        {-1, SchemeType::None},
    };
    for (const auto& [mode, scheme] : table)
        EXPECT_EQ(MachiningModes::schemeFor(mode), scheme) << mode;
}

TEST(MachiningModeTable, OffersFollowTheFileAndTheAxisFilter)
{
    using M = ModeSelectorType;
    // Offered and hidden are checked apart because a mode can be in neither set. With ThreeAxis
    // and "stl", two of the eight modes are offered, two are hidden, and the other four are just
    // not offered.
    struct Case
    {
        SchemeAxisFilter filter;
        const char* suffix; // "" for no file
        QSet<M> offered;
        QSet<M> hidden;
    };
    const QSet<M> all = {M::Mode2DVector,    M::Mode3DModel,     M::ModePCB,
                         M::ModeLaser,       M::Mode3AxisRelief, M::Mode4AxisRotary,
                         M::ModeCustom3Axis, M::ModeCustom4Axis};
    // ThreeAxis hides the two four-axis modes, while FourAxis hides nothing and only narrows the
    // offer. The file narrows it further: FourAxis with "svg" leaves nothing. The last row casts a
    // value the other rows don't use and expects it to act like Any.
    const Case cases[] = {
        {SchemeAxisFilter::Any, "", all, {}},
        {SchemeAxisFilter::ThreeAxis,
         "",
         {M::Mode2DVector, M::Mode3DModel, M::ModeLaser, M::ModePCB, M::Mode3AxisRelief,
          M::ModeCustom3Axis},
         {M::Mode4AxisRotary, M::ModeCustom4Axis}},
        {SchemeAxisFilter::FourAxis, "", {M::Mode4AxisRotary, M::ModeCustom4Axis}, {}},
        {SchemeAxisFilter::Any, "svg", {M::Mode2DVector, M::ModeLaser, M::ModeCustom3Axis}, {}},
        {SchemeAxisFilter::Any,
         "step",
         {M::Mode3DModel, M::Mode3AxisRelief, M::Mode4AxisRotary, M::ModeCustom3Axis,
          M::ModeCustom4Axis},
         {}},
        {SchemeAxisFilter::Any, "txt", {M::ModePCB}, {}},
        {SchemeAxisFilter::ThreeAxis,
         "stl",
         {M::Mode3AxisRelief, M::ModeCustom3Axis},
         {M::Mode4AxisRotary, M::ModeCustom4Axis}},
        {SchemeAxisFilter::FourAxis, "svg", {}, {}},
        {static_cast<SchemeAxisFilter>(7), "", all, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " filter " + std::to_string(int(c.filter)));
        // The second argument says whether there is a file: the empty suffix starts with the
        // terminating zero and so gives false.
        const auto offer = MachiningModes::offerFor(c.filter, *c.suffix != 0, c.suffix);
        EXPECT_EQ(offer.offered, c.offered);
        EXPECT_EQ(offer.hidden, c.hidden);
    }
}

TEST_F(ProjectCommands, NewOffersAllCardsAndEachModeStartsItsScheme)
{
    // Pairs of mode and the scheme's integer value, as the recording page writes it. Mode 6 must
    // leave "mode 6" and "scheme 30 0", where the final 0 is the number of files passed along.
    const std::pair<int, int> table[] = {{0, 0}, {1, 4}, {3, 1},  {2, 5},
                                         {4, 2}, {5, 3}, {6, 30}, {7, 40}};
    MainWindow* w = makeWindow();
    for (const auto& [mode, scheme] : table) {
        SCOPED_TRACE(mode);
        // Cleared each round, so that a call left from an earlier mode cannot satisfy the checks
        // of this one.
        recording.design->calls.clear();
        w->on_actionNew_triggered();
        ASSERT_NE(selector(), nullptr);
        EXPECT_EQ(selector()->windowTitle(), "Choose a Machining Mode");
        EXPECT_EQ(enabledCards().size(), 8);
        // Stands for the user's click on a card; the scheme is started by the slot behind this
        // signal.
        emit selector()->sigModeSelector(static_cast<ModeSelectorType>(mode));
        EXPECT_TRUE(recording.design->calls.contains(QStringLiteral("mode %1").arg(mode)));
        EXPECT_TRUE(recording.design->calls.contains(QStringLiteral("scheme %1 0").arg(scheme)));
        EXPECT_EQ(w->windowTitle(), "Brenwick-[Undefined]");
        EXPECT_TRUE(ProjectManager::getInstance().getIsNewProject());
        // The next round then runs New over an open project. The check after the loop shows that
        // this alone, without unsaved changes, raises no question.
        ProjectManager::getInstance().setIsHaveProject(true);
    }
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(ProjectCommands, NewWithChangesAndCancelChangesNothing)
{
    MainWindow* w = makeWindow();
    ProjectManager& manager = ProjectManager::getInstance();
    manager.setIsHaveProject(true);
    manager.setIsProjectChanged(true);
    // Cancel must stop the command before the selector is made and before the design page is told
    // to close, with both project flags left as they were.
    script.answer(QMessageBox::Cancel);
    w->on_actionNew_triggered();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "Do you want to save the current project?");
    EXPECT_EQ(script.boxes[0].buttons, (QStringList{"Save", "Cancel", "Do not save"}));
    EXPECT_EQ(selector(), nullptr);
    EXPECT_TRUE(manager.getIsProjectChanged());
    EXPECT_TRUE(manager.IsHaveProject());
    EXPECT_FALSE(recording.design->calls.contains("closeProject"));
}

TEST_F(ProjectCommands, SaveNamesTheFileAndSaveAsAlwaysAsks)
{
    struct Case
    {
        const char* typed;
        const char* written;
    };
    // The ending is added unless the typed name already has it in lower case: "job" becomes
    // "job.bwk", "job.bwk" stays, and "JOB.BWK" becomes "JOB.BWK.bwk".
    const Case cases[] = {{"job", "job.bwk"}, {"job.bwk", "job.bwk"}, {"JOB.BWK", "JOB.BWK.bwk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MainWindow* w = makeWindow();
        ProjectManager& manager = ProjectManager::getInstance();
        manager.newProjectFile();
        manager.setIsProjectChanged(true);
        script.answerFile({files.filePath(c.typed)});
        w->on_actionSave_triggered();
        const QString written = files.filePath(c.written);
        EXPECT_TRUE(QFileInfo::exists(written));
        EXPECT_EQ(manager.getProjectPath(), written);
        EXPECT_FALSE(manager.getIsProjectChanged());
        EXPECT_TRUE(w->windowTitle().startsWith("Brenwick-["));
        EXPECT_TRUE(recording.design->calls.contains("saveProject"));
        // The window goes before the project manager is reset, so the next name starts with a new
        // window and no project path; a remembered path would make Save write without asking.
        delete w;
        resetProjectManager();
    }
    // Cancelled dialog: nothing happens.
    MainWindow* w = makeWindow();
    ProjectManager::getInstance().setIsProjectChanged(true);
    // The script keeps the records of the rounds above, so the checks compare with this count and
    // not with a fixed number. No answer is queued here, and the dialog then counts as cancelled.
    const size_t asked = script.files.size();
    w->on_actionSave_triggered();
    EXPECT_EQ(script.files.size(), asked + 1);
    EXPECT_EQ(script.files.back().caption, "Save File");
    EXPECT_EQ(script.files.back().filter, "bwk File(*.bwk);;All files (*.*)");
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    EXPECT_EQ(w->windowTitle(), "Brenwick");

    // Save of a saved project writes in place; Save As asks again.
    script.answerFile({files.filePath("first")});
    w->on_actionSave_triggered();
    const size_t afterFirst = script.files.size();
    // No dialog may appear this time: the path from the first save is known, so the count of file
    // dialogs must stay the same.
    w->on_actionSave_triggered();
    EXPECT_EQ(script.files.size(), afterFirst);
    script.answerFile({files.filePath("second.bwk")});
    w->on_actionSaveAs_triggered();
    EXPECT_EQ(script.files.size(), afterFirst + 1);
    EXPECT_EQ(ProjectManager::getInstance().getProjectPath(), files.filePath("second.bwk"));
}

TEST_F(ProjectCommands, AFailedSaveIsShownAndKeepsTheChangedMark)
{
    MainWindow* w = makeWindow();
    ProjectManager& manager = ProjectManager::getInstance();
    manager.setIsProjectChanged(true);
    // Linux lets nobody create folders under /proc, not even root, so this save fails whatever
    // rights the tests run with.
    script.answerFile({"/proc/no-such-folder/job"});
    w->on_actionSave_triggered();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Save Project Failed");
    EXPECT_FALSE(script.boxes[0].text.isEmpty());
    // The mark has to survive the failure, or the unsaved work would no longer lead to a save
    // question.
    EXPECT_TRUE(manager.getIsProjectChanged());
    EXPECT_EQ(w->windowTitle(), "Brenwick");
}

TEST_F(ProjectCommands, OpenReadsTheProjectAndAFailureKeepsItOrGoesHome)
{
    const QString project = makeProjectFile("plate.bwk");
    MainWindow* w = makeWindow();
    script.answerFile({project});
    w->on_actionOpen_triggered();
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_EQ(script.files[0].caption, "Open File");
    EXPECT_EQ(script.files[0].filter, "bwk File (*.bwk)");
    // Compared as a whole list: the update must lie between loading on and loading off, and a
    // further recorded call would fail the test too.
    EXPECT_EQ(recording.design->calls, (QStringList{"loading 1", "updateProject", "loading 0"}));
    EXPECT_EQ(AppSettings::openConfig()->value("Project/previousOpen").toString(), project);
    EXPECT_TRUE(w->windowTitle().startsWith("Brenwick-["));
    EXPECT_EQ(w->form()->stackedWidget->currentWidget(), recording.design);
    std::vector<QString> recent;
    ProjectManager::getInstance().getRecentProjectList(recent);
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.front(), project);

    // The next open starts in the folder of the last one.
    const QString broken = makeFile("broken.bwk");
    script.answerFile({broken});
    w->on_actionOpen_triggered();
    EXPECT_EQ(script.files[1].directory, files.path());
    EXPECT_TRUE(boxTitles().contains("Open Project Failed"));
    // The open project stays, and so does its page.
    EXPECT_TRUE(ProjectManager::getInstance().IsHaveProject());
    EXPECT_FALSE(recording.design->calls.contains("closeProject"));
    EXPECT_EQ(w->form()->stackedWidget->currentWidget(), recording.design);

    // With no project open, a failure goes home.
    ProjectManager::getInstance().setIsHaveProject(false);
    script.answerFile({broken});
    w->on_actionOpen_triggered();
    EXPECT_EQ(w->form()->stackedWidget->currentIndex(), 0);
    EXPECT_TRUE(w->form()->btnHome->isChecked());
}

TEST_F(ProjectCommands, HandedOverFilesGoWhereTheirKindBelongs)
{
    const QString project = makeProjectFile("plate.bwk");
    const QString upper = files.filePath("PLATE.BWK");
    // The same valid project under an upper-case name, to show that opening accepts the ending in
    // either case, unlike Save, which adds its own to "JOB.BWK".
    QFile::copy(project, upper);
    MainWindow* w = makeWindow();

    w->sltOpenProject(upper);
    EXPECT_TRUE(recording.design->calls.contains("updateProject"));

    // A drill file: the selector with PCB only.
    w->sltOpenProject(makeFile("holes.txt"));
    ASSERT_NE(selector(), nullptr);
    EXPECT_EQ(enabledCards(), QSet<ModeSelectorType>{ModeSelectorType::ModePCB});
    EXPECT_EQ(selector()->windowTitle(), "Choose a Machining Mode - holes.txt");
    // The path is held by the window until a mode is picked; nothing has been imported at this
    // point.
    EXPECT_EQ(w->pendingModelPath(), files.filePath("holes.txt"));

    // G-code goes to the Device page, without the save question.
    ProjectManager::getInstance().setIsProjectChanged(true);
    for (const char* name : {"job.nc", "job.gcode"}) {
        const QString path = makeFile(name);
        w->sltOpenProject(path);
        // Loaded, then shown on the control panel (page 0), where the job is.
        const QStringList& calls = recording.control->calls;
        // Guards the index size() - 2 below, which would be out of range on a shorter list.
        ASSERT_GE(calls.size(), 2);
        EXPECT_EQ(calls[calls.size() - 2], "load " + path);
        EXPECT_EQ(calls.last(), "page 0");
        EXPECT_EQ(w->form()->stackedWidget->currentWidget(), recording.control);
    }
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(ProjectCommands, APickedModeImportsTheFileOrSaysNothingCameOfIt)
{
    MainWindow* w = makeWindow();
    const QString part = makeFile("part.stl");
    w->sltOpenProject(part);
    ASSERT_NE(selector(), nullptr);
    emit selector()->sigModeSelector(ModeSelectorType::Mode3AxisRelief);
    // Mode 4 leads to scheme 2, and the 1 is the one file passed. The recording page imports
    // nothing, which the window reports as a failure.
    EXPECT_TRUE(recording.design->calls.contains("scheme 2 1"));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Open Model Failed");
    EXPECT_EQ(script.boxes[0].text, "No model could be imported from: part.stl");
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());

    // Plays an import that brought something in by raising the project's counter. After that no
    // failure is shown, so the box count stays at 1, and the project is marked as changed.
    recording.design->onSelectScheme = [](const QList<QString>&) {
        ProjectManager::getInstance().getProjectInfo().nGraphihcessMaxNum = 1;
    };
    w->sltOpenProject(part);
    emit selector()->sigModeSelector(ModeSelectorType::ModeCustom3Axis);
    EXPECT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    // A file that went away before the mode was picked.
    ProjectManager::getInstance().setIsProjectChanged(false);
    w->sltOpenProject(part);
    // Removed between the hand-over and the pick, so the window has to check the file again when
    // the mode arrives. This message gives the full path, while the failed import above gives only
    // the name.
    QFile::remove(part);
    emit selector()->sigModeSelector(ModeSelectorType::Mode3AxisRelief);
    EXPECT_EQ(script.boxes.back().text, "Cannot read the model file: " + part);
}

TEST_F(ProjectCommands, UploadsFollowTheirAxisFilter)
{
    MainWindow* w = makeWindow();
    // The second argument picks the axis filter: 1 acts as four-axis, for which an svg has no
    // mode, and 0 below as three-axis. With no mode to offer, a message replaces the selector.
    w->sltOpenUploadedModel(makeFile("logo.svg"), 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              "No machining mode supports this file for the requested axis configuration: "
              "logo.svg");
    EXPECT_EQ(selector(), nullptr);

    w->sltOpenUploadedModel(makeFile("part.stl"), 0);
    ASSERT_NE(selector(), nullptr);
    EXPECT_EQ(enabledCards(), (QSet<ModeSelectorType>{ModeSelectorType::Mode3AxisRelief,
                                                      ModeSelectorType::ModeCustom3Axis}));
    EXPECT_TRUE(selector()->card(ModeSelectorType::Mode4AxisRotary)->isHidden());
    EXPECT_EQ(w->windowTitle(), "Brenwick-[Undefined]");

    // A missing file does nothing at all.
    const size_t boxes = script.boxes.size();
    // The file was never made. The unchanged box count shows that a missing upload is dropped
    // without a message, unlike an unsupported one.
    w->sltOpenUploadedModel(files.filePath("gone.stl"), 0);
    EXPECT_EQ(script.boxes.size(), boxes);
}

TEST_F(ProjectCommands, AFileHandedOverDuringTheNewProjectQuestionIsIgnored)
{
    MainWindow* w = makeWindow();
    ProjectManager::getInstance().setIsProjectChanged(true);
    const QString project = makeProjectFile("plate.bwk");
    // Set after makeProjectFile(), which saves and resets the manager; without the mark New would
    // ask nothing and the scripted action would not run.
    ProjectManager::getInstance().setIsProjectChanged(true);
    // Runs while the question is open, so the window is entered a second time from inside its own
    // command. The returned Discard then answers the question, and New must carry on to its
    // selector.
    script.act([&](QDialog&, const ModalSeam::BoxRecord&) {
        w->sltOpenProject(project);
        return int(QMessageBox::Discard);
    });
    w->on_actionNew_triggered();
    EXPECT_EQ(script.boxes.size(), 1u);
    EXPECT_FALSE(recording.design->calls.contains("updateProject"));
    ASSERT_NE(selector(), nullptr);
}

TEST_F(ProjectCommands, TheDevicePagesOpenAsksBeforeReplacingAChangedProject)
{
    const QString project = makeProjectFile("plate.bwk");
    makeWindow();
    ProjectManager::getInstance().setIsProjectChanged(true);
    script.answer(QMessageBox::Cancel);
    // The page's signal is raised directly, in place of a click. Each of the two emits uses up one
    // queued answer: Cancel leaves the project alone, Discard lets the open go ahead.
    emit recording.control->sigOpenProject(project);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "Do you want to save the current project?");
    EXPECT_FALSE(recording.design->calls.contains("updateProject"));

    script.answer(QMessageBox::Discard);
    emit recording.control->sigOpenProject(project);
    EXPECT_TRUE(recording.design->calls.contains("updateProject"));
}

TEST_F(ProjectCommands, RecoveryRestoresOrForgetsTheAutoSave)
{
    struct Case
    {
        const char* what;
        int answer;
        bool autoSaveKept; // when not restored
        bool restored;
    };
    // Answer 0 is the box closed without a button. It restores nothing but keeps the auto-save,
    // whereas No gives it up. The kept value of the "yes" row is not checked.
    const Case cases[] = {
        {"yes", QMessageBox::Yes, true, true},
        {"no", QMessageBox::No, false, false},
        {"closed", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeAutoSave();
        MainWindow* w = makeWindow();
        // Drops the records of earlier rounds, so that the single box expected below is this
        // round's.
        script.boxes.clear();
        script.answer(c.answer);
        // The recovery question comes when the window is shown, not when it is built, so the
        // answer can still be queued after makeWindow().
        w->show();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text,
                  "The program didn't exit normally last time. Restore the auto-saved file?");
        if (!c.restored) {
            EXPECT_EQ(ProjectManager::getInstance().getIsTempPrj(), c.autoSaveKept);
        }
        EXPECT_EQ(recording.design->calls.contains("updateProject"), c.restored);
        if (c.restored) {
            EXPECT_EQ(w->windowTitle(), "Brenwick-[Undefined]");
            EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
            // Never saved: Save asks for a name.
            const size_t asked = script.files.size();
            w->on_actionSave_triggered();
            EXPECT_EQ(script.files.size(), asked + 1);
        }
        delete w;
        resetProjectManager();
    }
}

TEST_F(ProjectCommands, AFailedRecoveryKeepsTheAutoSave)
{
    const QString folder = makeAutoSave();
    QFile json(folder + "/temp_tovrin.prj");
    // Truncate drops the valid content first; the close below gets the broken text onto disk
    // before the window reads it.
    ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
    json.write("{ not json");
    json.close();
    MainWindow* w = makeWindow();
    script.answer(QMessageBox::Yes);
    w->show();
    EXPECT_TRUE(boxTitles().contains("Recovery Failed"));
    EXPECT_TRUE(ProjectManager::getInstance().getIsTempPrj());
}

TEST_F(ProjectCommands, AFinishedJobGoesToTheDevicePage)
{
    MainWindow* w = makeWindow();
    // The recording page only notes the path and passes nothing on to a machine. The window must
    // hand the job over, switch to the page and check its button.
    emit recording.design->sigSendToMachine("/jobs/plate.nc");
    EXPECT_EQ(recording.control->calls.last(), "send /jobs/plate.nc");
    EXPECT_EQ(w->form()->stackedWidget->currentWidget(), recording.control);
    EXPECT_TRUE(w->form()->btnControl->isChecked());
}

} // namespace
