// The main window's frame: its form, page switching, the 3D-view pause
// while it is dragged, the screen it follows, and what closing does.
#include "app/window/HomeWidget.h"
#include "app/window/MainWindowForm.h"
#include "app/window/ScreenPlacement.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WaitForWindow.h"

#include <QAction>
#include <QApplication>
#include <QMoveEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using MainWindowFrame = WindowFixture;

// Checks the form against tables of expected values, looking widgets and actions up by object
// name, so renaming one in the form fails here just as removing it does.
TEST_F(MainWindowFrame, FormHasItsNamesSizesAndPagesWithPreviewHidden)
{
    MainWindow* w = makeWindow();
    Ui::MainWindow* ui = w->form();
    EXPECT_EQ(w->objectName(), "MainWindow");
    EXPECT_EQ(w->windowTitle(), "Brenwick");
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));

    struct Button
    {
        const char* name;
        int width;
        bool checkable;
        const char* text;
    };
    const Button buttons[] = {
        {"btnHome", 40, true, ""},           {"btnProjectMenu", 40, false, ""},
        {"btnDesign", 165, true, "CAM"},     {"btnPriview", 165, true, "Preview"},
        {"btnControl", 165, true, "Device"}, {"btnSave", 40, false, ""},
        {"btnSetting", 40, false, ""},       {"btnMessage", 40, false, ""},
        {"btnHelp", 40, false, ""},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = w->findChild<QPushButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr);
        // Equal minimum and maximum sizes fix the button's size, so both are compared with the
        // same value.
        EXPECT_EQ(button->minimumSize(), QSize(b.width, 40));
        EXPECT_EQ(button->maximumSize(), QSize(b.width, 40));
        EXPECT_EQ(button->isCheckable(), b.checkable);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.text));
    }

    const char* pages[] = {"widgetHome", "widgetDesign", "widgetPriview", "widgetControl"};
    // The count is asserted first because widget() returns null for an index past the end, and the
    // loop dereferences it.
    ASSERT_EQ(ui->stackedWidget->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ui->stackedWidget->widget(i)->objectName(), pages[i]) << i;
    // Compares the objects themselves: the stack has to hold the fixture's own pages, not just
    // pages with the right names.
    EXPECT_EQ(ui->stackedWidget->widget(1), recording.design);
    EXPECT_EQ(ui->stackedWidget->widget(3), recording.control);
    EXPECT_EQ(ui->stackedWidget->currentIndex(), 0);
    EXPECT_TRUE(ui->btnHome->isChecked());
    // The window has not been shown, so isVisible would be false for every button; isHidden is
    // true only for one hidden explicitly.
    EXPECT_TRUE(ui->btnPriview->isHidden());
    EXPECT_FALSE(ui->btnDesign->isChecked());

    struct ActionRow
    {
        const char* name;
        const char* text;
        const char* shortcut;
    };
    const ActionRow actions[] = {
        {"actionOpen", "Open", "Ctrl+O"},
        {"actionNew", "New", "Ctrl+N"},
        {"actionSave", "Save", "Ctrl+S"},
        {"actionSaveAs", "SaveAs", "Ctrl+Shift+S"},
        {"actionEnglish", "English", ""},
        {"actionChinese", "Simplified Chinese", ""},
        {"actionChineseT", "Traditional Chinese", ""},
        {"actionJapanese", "Japanese", ""},
        {"actionGuide", "Guide", ""},
        {"actionWiki", "Wiki", ""},
        {"actionDiscord", "Discord", ""},
        {"actionFB", "FB", ""},
        {"actionAbout", "About", ""},
        {"actionMaterialLib", "Material Lib", ""},
        {"actionCutterLib", "Tool Lib", ""},
    };
    for (const ActionRow& a : actions) {
        SCOPED_TRACE(a.name);
        auto* action = w->findChild<QAction*>(QString::fromLatin1(a.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(a.text));
        EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(a.shortcut));
    }
}

// The design page's filter has to be installed while that page is current and gone once another
// page takes over.
TEST_F(MainWindowFrame, PageButtonsSwitchPagesAndTheDesignFilterFollows)
{
    MainWindow* w = makeWindow();
    Ui::MainWindow* ui = w->form();
    ui->btnDesign->click();
    EXPECT_EQ(ui->stackedWidget->currentWidget(), recording.design);
    EXPECT_TRUE(recording.design->filterInstalled);
    ui->btnControl->click();
    EXPECT_EQ(ui->stackedWidget->currentWidget(), recording.control);
    EXPECT_FALSE(recording.design->filterInstalled);
    EXPECT_FALSE(ui->btnDesign->isChecked());
    ui->btnHome->click();
    EXPECT_EQ(ui->stackedWidget->currentIndex(), 0);
}

// Follows one drag from start to end: the first move pauses the view, further moves and timeouts
// with the button held keep it paused, and the first timeout after the release resumes it. The
// recorded calls show that each change reaches the page once.
TEST_F(MainWindowFrame, MovingPausesTheViewUntilTheButtonIsReleased)
{
    MainWindow* w = makeWindow();
    w->show();
    ASSERT_TRUE(testwait::windowExposed(w));
    w->form()->btnDesign->click();
    // Switching to the page may have recorded calls of its own, so the list is emptied before the
    // move.
    recording.design->calls.clear();

    QMoveEvent move(QPoint(20, 20), QPoint(10, 10));
    QApplication::sendEvent(w, &move);
    EXPECT_EQ(recording.design->calls, QStringList{"pause 1"});
    EXPECT_EQ(w->pausedView(), 1);
    EXPECT_TRUE(w->resumeTimer().isActive());
    EXPECT_EQ(w->resumeTimer().interval(), 150);
    EXPECT_TRUE(w->resumeTimer().isSingleShot());

    // A second move only restarts the timer.
    QApplication::sendEvent(w, &move);
    EXPECT_EQ(recording.design->calls, QStringList{"pause 1"});

    // With the left button held the timer keeps coming back.
    int timeouts = 0;
    // The timer is single-shot, so reaching a second timeout proves that the window started it
    // again while the button was down.
    QObject::connect(&w->resumeTimer(), &QTimer::timeout, [&timeouts] { ++timeouts; });
    // The press stays in force until the release below, and both go to the same button so that
    // they pair up.
    QTest::mousePress(w->form()->btnSave, Qt::LeftButton);
    ASSERT_TRUE(testwait::pumpUntil("two resume attempts", [&] { return timeouts >= 2; }));
    EXPECT_EQ(w->pausedView(), 1);
    EXPECT_EQ(recording.design->calls, QStringList{"pause 1"});

    QTest::mouseRelease(w->form()->btnSave, Qt::LeftButton);
    ASSERT_TRUE(testwait::pumpUntil("the view resumed", [&] { return w->pausedView() == 0; }));
    EXPECT_EQ(recording.design->calls, (QStringList{"pause 1", "pause 0"}));
}

TEST_F(MainWindowFrame, MovingWithTheDevicePageCurrentPausesItsView)
{
    MainWindow* w = makeWindow();
    w->show();
    ASSERT_TRUE(testwait::windowExposed(w));
    w->form()->btnControl->click();
    QMoveEvent move(QPoint(20, 20), QPoint(10, 10));
    QApplication::sendEvent(w, &move);
    // The value is not the page's index in the stack: the device page is at index 3 but gives 2,
    // the design page gives 1, and 0 means that nothing is paused.
    EXPECT_EQ(w->pausedView(), 2);
    EXPECT_EQ(recording.control->calls, QStringList{"pause 1"});
    // No mouse button is held here, so the view can resume without a release.
    ASSERT_TRUE(testwait::pumpUntil("the view resumed", [&] { return w->pausedView() == 0; }));
    EXPECT_EQ(recording.control->calls, (QStringList{"pause 1", "pause 0"}));
}

TEST_F(MainWindowFrame, MovingWithTheHomePageCurrentPausesNothing)
{
    MainWindow* w = makeWindow();
    w->show();
    ASSERT_TRUE(testwait::windowExposed(w));
    QMoveEvent move(QPoint(20, 20), QPoint(10, 10));
    QApplication::sendEvent(w, &move);
    EXPECT_EQ(w->pausedView(), 0);
    EXPECT_FALSE(w->resumeTimer().isActive());
    // The list was not emptied in this test, so only the absence of a pause is checked.
    EXPECT_FALSE(recording.design->calls.contains("pause 1"));
}

// The placement is worked out from two rectangles alone, so it is tested without a window or a
// real screen.
TEST(ScreenFollow, WindowShrinksAndCentresOnTheScreenItMovedTo)
{
    struct Case
    {
        const char* what;
        QRect window;
        QRect available;
        QRect expected;
    };
    // A window that sticks out is centred on the free area: 1920 + (1280 - 1000) / 2 = 2060 and
    // (1024 - 800) / 2 = 112. The one that is only too wide lies inside the screen once cut to
    // 1280, so it keeps its y of 40, where centring would give 277. Below the menu bar the spare
    // height of 599 is odd, and 25 + 299.5 is expected as 325.
    const Case cases[] = {
        {"fits: unchanged", QRect(100, 100, 800, 600), QRect(0, 0, 1920, 1080),
         QRect(100, 100, 800, 600)},
        {"larger: shrunk and centred", QRect(1900, 0, 2500, 1400), QRect(1920, 0, 1280, 1024),
         QRect(1920, 0, 1280, 1024)},
        {"sticks out: centred", QRect(1800, 500, 1000, 800), QRect(1920, 0, 1280, 1024),
         QRect(2060, 112, 1000, 800)},
        {"wider only: shrunk in width then centred", QRect(0, 40, 1500, 500),
         QRect(0, 30, 1280, 994), QRect(0, 40, 1280, 500)},
        {"screen below a menu bar", QRect(10, 0, 600, 400), QRect(0, 25, 1280, 999),
         QRect(340, 325, 600, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScreenPlacement::fitToScreen(c.window, c.available), c.expected);
    }
    // A QRect's last pixel is at its start plus its size less one, so the centre is taken between
    // 0 and 99 and between 0 and 50, which gives (49, 25).
    EXPECT_EQ(ScreenPlacement::windowCentre(QRect(0, 0, 100, 51)), QPoint(49, 25));
}

TEST_F(MainWindowFrame, DecliningTheQuitKeepsTheWindowAndWritesNothing)
{
    MainWindow* w = makeWindow();
    makeAutoSave();
    script.answer(QMessageBox::No);
    // close() returns false when the window refuses to close. The window deletes itself on
    // closing, so the guarded pointer is checked as well.
    EXPECT_FALSE(w->close());
    ASSERT_FALSE(window.isNull());
    // A single box shows that the question about saving is not reached once the quit is declined.
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Quit");
    EXPECT_EQ(script.boxes[0].text, "Are you sure to quit this application?");
    EXPECT_FALSE(configHas("windowGeometry"));
    EXPECT_TRUE(ProjectManager::getInstance().getIsTempPrj());
}

// Each row gets past the quit question and then stops at a different point of saving. In all of
// them the window must stay, the project must remain temporary and no geometry may be written.
TEST_F(MainWindowFrame, AFailedOrCancelledSaveKeepsTheWindowAndTheAutoSave)
{
    struct Case
    {
        const char* what;
        int saveBoxAnswer; // the "Save" / "Do not save" box
        QStringList chosenFile;
        bool failedSaveWarning;
    };
    // Folders cannot be created under /proc, so that save fails even for a user with full rights.
    const Case cases[] = {
        {"save dialog cancelled", MyMessageBox::AcceptRole, {}, false},
        {"save failed", MyMessageBox::AcceptRole, {"/proc/no-such-folder/job"}, true},
        {"save box closed", 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow* w = makeWindow();
        makeAutoSave();
        // The changed project is what brings up the second box, about saving.
        ProjectManager::getInstance().setIsProjectChanged(true);
        // Boxes pile up over the rows; without this, index 1 would still show the first row's save
        // box.
        script.boxes.clear();
        // Answers are used in the order they are queued: first the quit question, then the save
        // box.
        script.answer(QMessageBox::Yes);
        script.answer(c.saveBoxAnswer);
        if (!c.chosenFile.isEmpty())
            script.answerFile(c.chosenFile);
        EXPECT_FALSE(w->close());
        ASSERT_FALSE(window.isNull());
        ASSERT_GE(script.boxes.size(), 2u);
        EXPECT_EQ(script.boxes[1].title, "Tips");
        EXPECT_EQ(script.boxes[1].buttons, (QStringList{"Save", "Do not save"}));
        // Comparing with the flag checks both sides: the warning appears after a failed save and
        // stays away after a cancelled one.
        EXPECT_EQ(boxTitles().contains("Save Project Failed"), c.failedSaveWarning);
        EXPECT_TRUE(ProjectManager::getInstance().getIsTempPrj());
        EXPECT_FALSE(configHas("windowGeometry"));
        // The refused close left the window alive, so it is deleted by hand before the next row
        // makes its own.
        delete w;
    }
}

// This is the path on which the quit goes through: the changes are thrown away, the window's
// settings are written and the auto-save is removed along with its folder.
TEST_F(MainWindowFrame, DoNotSaveWritesTheWindowKeysAndRemovesTheTemporaryFolder)
{
    MainWindow* w = makeWindow();
    recording.design->previewActive = true;
    makeAutoSave();
    ProjectManager::getInstance().setIsProjectChanged(true);
    script.answer(QMessageBox::Yes);
    script.answer(MyMessageBox::DestructiveRole);
    EXPECT_TRUE(w->close());
    // Deletion on close is deferred to the event loop, which is not running here. Sending the
    // posted deletions by hand lets the pointer check below see the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Only the presence of the keys is checked, since their values depend on the screen the test
    // runs on.
    for (const char* key : {"windowGeometry", "lastScreenName", "lastScreenIndex", "screenwidth",
                            "screenheight", "scalelevel"})
        EXPECT_TRUE(configHas(key)) << key;
    EXPECT_FALSE(QDir(AppSettings::appDataDir() + "/temp").exists());
    EXPECT_FALSE(ProjectManager::getInstance().getIsTempPrj());
}

TEST_F(MainWindowFrame, FirstShowOffersRecoveryOnceAndEmitsShownEachTime)
{
    // The auto-save has to exist before the first show, which is when recovery is offered.
    makeAutoSave();
    MainWindow* w = makeWindow();
    int shown = 0;
    QObject::connect(w, &MainWindow::windowShown, [&shown] { ++shown; });
    // Only one answer is queued, as the second show must not ask again.
    script.answer(0); // the recovery box closed without an answer
    w->show();
    w->hide();
    w->show();
    // Both shows emit the signal, while the list of boxes below holds just one entry.
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Recovery Notification");
    // Closing the box is no answer: the auto-save stays for the next start.
    EXPECT_TRUE(ProjectManager::getInstance().getIsTempPrj());
}

} // namespace
