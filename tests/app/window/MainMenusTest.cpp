// The title-bar menus of the main window: language for the next start,
// help entries, the message centre, notices and their links, the update
// check and the library dialogs with the account check after a change.
#include "app/window/MainWindowForm.h"
#include "app/window/ScreenPlacement.h"
#include "library/CutterLibraryStore.h"
#include "library/ui/CutterLibWgt.h"
#include "library/ui/MaterialLibDialog.h"
#include "tests/app/window/FakeNetwork.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "widgets/MessageDrawerBox.h"
#include "widgets/MessageItem.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// googletest builds a new fixture object for each TEST_F, so every test begins with its own empty
// server settings folder and its own list of opened addresses.
class MainMenus : public WindowFixture
{
protected:
    // The base fixture is set up first; the server settings are then pointed at this test's
    // temporary folder, before any test body calls makeWindow().
    void SetUp() override
    {
        WindowFixture::SetUp();
        AppSettings::setServerSettingsDir(serverDir.path());
    }
    void TearDown() override
    {
        // The directory setting outlives the test, so it is taken off serverDir here. The folder
        // itself is deleted later, when the fixture's members are destroyed after TearDown.
        AppSettings::setServerSettingsDir(QString());
        WindowFixture::TearDown();
    }

    void setServerSetting(const char* key, const QString& value)
    {
        AppSettings::openServerSettings()->setValue(QString::fromLatin1(key), value);
    }
    // Stores the user name in the config; the tests call it before makeWindow(), so the window
    // starts with the user already known.
    void signIn(const QString& name)
    {
        AppSettings::openConfig()->setValue("UserInfor/user_name", name);
    }
    // Joins title and content with one space, so a single string comparison covers both parts of a
    // notice, and comparing the list also covers how many there are.
    QStringList noticeTexts() const
    {
        QStringList texts;
        for (MessageItem* item : window->messageCentre()->items())
            texts << item->title() + " " + item->content();
        return texts;
    }

    QTemporaryDir serverDir;
    BrowserRecorder browser;
};

// A separator becomes "-", so one list comparison checks the entries, their order and their
// grouping.
QStringList entryTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST_F(MainMenus, TitleBarButtonsCarryTheirMenus)
{
    MainWindow* w = makeWindow();
    // These compare pointers: the button must carry the very menu object the window hands out, not
    // an equal copy.
    EXPECT_EQ(w->form()->btnProjectMenu->menu(), w->projectMenu());
    EXPECT_EQ(w->form()->btnSetting->menu(), w->settingsMenu());
    EXPECT_EQ(w->form()->btnHelp->menu(), w->helpMenu());
    EXPECT_EQ(entryTexts(w->projectMenu()),
              (QStringList{"New", "Open", "-", "Save", "SaveAs", "-", "Material Lib", "Tool Lib"}));
    EXPECT_EQ(w->projectMenu()->title(), "Project");
    ASSERT_EQ(w->settingsMenu()->actions().size(), 1);
    EXPECT_EQ(w->settingsMenu()->actions()[0]->menu(), w->languageMenu());
    EXPECT_EQ(entryTexts(w->languageMenu()),
              (QStringList{"English", "Simplified Chinese", "Traditional Chinese", "Japanese"}));
    EXPECT_EQ(entryTexts(w->helpMenu()), (QStringList{"Guide", "Wiki", "Discord", "FB", "About"}));
    // On Windows a translucent background takes effect only on a frameless window, so the two are
    // checked together. Without the third flag the system may draw its own shadow around the
    // menu's rectangle.
    for (QMenu* menu : {w->projectMenu(), w->settingsMenu(), w->languageMenu(), w->helpMenu()}) {
        EXPECT_TRUE(menu->testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(menu->windowFlags() & Qt::NoDropShadowWindowHint);
    }
    // The stored language is the checked one (English on a fresh start
    // under the C locale of the tests, whatever the system says otherwise).
    int checked = 0;
    // Counting the marks catches both no checked language and two at once.
    for (QAction* action : w->languageMenu()->actions())
        checked += action->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
}

TEST_F(MainMenus, ALanguageIsStoredAfterTheNoticeHoweverItCloses)
{
    MainWindow* w = makeWindow();
    struct Case
    {
        QAction* action;
        int stored;
        int answer;
    };
    // An answer of 0 equals QDialog::Rejected, a notice closed without its button. Simplified
    // Chinese runs with both answers and must store the same value each time.
    const Case cases[] = {
        {w->form()->actionJapanese, LANGUAGE_JA, QMessageBox::Yes},
        {w->form()->actionChinese, LANGUAGE_ZH_CN, 0},
        {w->form()->actionChinese, LANGUAGE_ZH_CN, QMessageBox::Yes},
        {w->form()->actionChineseT, LANGUAGE_ZH_TW, 0},
        {w->form()->actionEnglish, LANGUAGE_US_EN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        // Each row needs an unset language: the value stored by the row before would otherwise
        // fail the configHas check inside the notice.
        AppSettings::openConfig()->remove("Language");
        script.boxes.clear();
        // Scripted before the trigger, because the notice is answered while trigger() is still
        // running. That also keeps the captured reference to the row valid.
        script.act([&](QDialog&, const ModalSeam::BoxRecord&) {
            // The notice comes first: nothing is stored yet.
            EXPECT_FALSE(configHas("Language"));
            return c.answer;
        });
        c.action->trigger();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text,
                  "The language setting will take effect the next time the application starts.");
        EXPECT_EQ(script.boxes[0].buttons, QStringList{"Yes"});
        EXPECT_EQ(AppSettings::openConfig()->value("Language").toInt(), c.stored);
        EXPECT_TRUE(c.action->isChecked());
    }
}

TEST_F(MainMenus, HelpEntriesOpenTheirAddressesOnly)
{
    MainWindow* w = makeWindow();
    // The control page is brought up first, so that index 0 afterwards is the Guide entry's doing.
    w->form()->btnControl->click();
    w->form()->actionGuide->trigger();
    EXPECT_EQ(w->form()->stackedWidget->currentIndex(), 0);

    // With no address stored, the entries open nothing.
    w->form()->actionWiki->trigger();
    w->form()->actionDiscord->trigger();
    w->form()->actionFB->trigger();
    EXPECT_TRUE(browser.opened.isEmpty());

    // The addresses are stored after the window was made, so they have to be read when an entry is
    // triggered. FB gets none, which is why three triggers give two opened addresses.
    setServerSetting("Help/wiki", "https://wiki.example.test/");
    setServerSetting("Help/community", "https://chat.example.test/invite");
    w->form()->actionWiki->trigger();
    w->form()->actionDiscord->trigger();
    w->form()->actionFB->trigger();
    EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl("https://wiki.example.test/"),
                                           QUrl("https://chat.example.test/invite")}));
}

TEST(MessageCentrePlacement, TheBoxStaysInsideTheScreenUnderItsButton)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize box(480, 210);
    struct Case
    {
        const char* what;
        QRect button;
        QPoint expected;
    };
    // QRect::right() is x + width - 1. In the middle case the button ends at 739, so a 480 wide
    // box starts at 739 - 479 = 260. Near the left edge the same sum gives -340 and is held at 0.
    // At the other edges the limits are 1279 - 480 = 799 and 1023 - 210 = 813.
    const Case cases[] = {
        {"middle: right edges aligned", QRect(700, 10, 40, 40), QPoint(260, 50)},
        {"near the left edge", QRect(100, 10, 40, 40), QPoint(0, 50)},
        {"near the right edge", QRect(1270, 10, 40, 40), QPoint(799, 50)},
        {"near the bottom edge", QRect(700, 1000, 40, 40), QPoint(260, 813)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = ScreenPlacement::boxUnderButton(c.button, box, screen);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(screen.contains(QRect(at, box)));
    }
}

TEST_F(MainMenus, NoticeLinksOpenTheFirmwarePageOrWebAddressesOnly)
{
    MainWindow* w = makeWindow();
    emit recording.control->sigControlFirmwareUpdate();
    EXPECT_EQ(noticeTexts(), QStringList{"new version : Firmware update is available."});
    EXPECT_EQ(w->messageCentre()->items()[0]->linkUrl(), "firmware://update");

    w->__sltHandleMessageLinkClicked("firmware://update");
    EXPECT_EQ(w->form()->stackedWidget->currentWidget(), recording.control);
    // The page is chosen on the next turn of the event loop.
    EXPECT_FALSE(recording.control->calls.contains("page 3"));
    ASSERT_TRUE(testwait::pumpUntil("the firmware page",
                                    [&] { return recording.control->calls.contains("page 3"); }));
    EXPECT_EQ(recording.control->currentPage(), 3);

    // Of the four links only the https one may reach the browser; the exact list comparison fails
    // if another scheme gets through.
    for (const char* link : {"https://example.test/download", "file:///etc/passwd",
                             "javascript:alert(1)", "smb://host/share"})
        w->__sltHandleMessageLinkClicked(QString::fromLatin1(link));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("https://example.test/download")});
}

TEST_F(MainMenus, AnUpdateReplyShowsANoticeWhenItsVersionDiffers)
{
    MainWindow* w = makeWindow();
    setServerSetting("Version/version", "2.4.0");
    struct Case
    {
        const char* what;
        const char* version;
        const char* url;
        bool notice;
    };
    // The versions are compared for difference, not for order: 1.0.0 against the stored 2.4.0
    // still gives a notice. An empty address suppresses it even for 9.0.0.
    const Case cases[] = {
        {"equal version", "2.4.0", "https://example.test/get", false},
        {"no address", "9.0.0", "", false},
        {"lower version", "1.0.0", "https://example.test/get", true},
        {"newer version", "2.5.0", "https://example.test/get", true},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject reply{{"Version", c.version}, {"URL", c.url}};
        w->__checkBrenwickUpdate(reply);
        // Notices pile up across the rows, so the expected count runs 0, 0, 1, 2.
        expected += c.notice ? 1 : 0;
        EXPECT_EQ(w->messageCentre()->items().size(), expected);
        // The control page is told the stored version on every reply, with or without a notice.
        EXPECT_EQ(recording.control->calls.last(), "version 2.4.0");
    }
    EXPECT_EQ(w->messageCentre()->items()[0]->content(), "A new version of Brenwick is available.");
    w->CheckUpdate();
    // Taken between the two checks, to show that the second one reuses the manager instead of
    // making another.
    UpdateManager* first = w->updateManager();
    w->CheckUpdate();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(w->updateManager(), first);
}

TEST_F(MainMenus, SeveralCutterLibraryOpeningsGiveOneAccountCheckPerChange)
{
    FakeNetwork network(false, false);
    signIn("ada");
    MainWindow* w = makeWindow();
    // The library widget is one shared instance. If each opening connected its change signal
    // again, the single change below would bring three "Network Error" boxes instead of one.
    for (int i = 0; i < 3; ++i)
        w->form()->actionCutterLib->trigger();
    EXPECT_EQ(script.boxes.size(), 3u);
    CutterLibWgt* library = CutterLibWgt::getInstance();
    // The library is no longer on screen here, so isVisible() would be false in any case;
    // isVisibleTo() tells whether the button itself is hidden.
    EXPECT_FALSE(library->findChild<QPushButton*>("btnTxtMainChoose")->isVisibleTo(library));
    emit CutterLibWgt::getInstance()->sigDataBaseChanged();
    EXPECT_EQ(boxTitles().count("Network Error"), 1);
    EXPECT_EQ(script.boxes.back().text,
              "Currently not connected to the Internet, please check your network settings.");

    // Once online, the same signal gets past the connection check and ends at the next message.
    // Earlier boxes stay in the script, hence back().
    network.online = true;
    emit CutterLibWgt::getInstance()->sigDataBaseChanged();
    EXPECT_EQ(script.boxes.back().text, "Network configuration is not activated.");
}

TEST_F(MainMenus, LibraryChangesWithoutASignedInUserAskNothing)
{
    FakeNetwork network(false, false);
    MainWindow* w = makeWindow();
    ProjectManager::getInstance().setIsHaveProject(true);
    // Created before the revision is read, so that nothing its construction does can count as the
    // change tested below.
    CutterLibWgt::getInstance();
    const auto revision = CutterLibraryStore::instance().revision();
    // Plays a user who edits a material and then closes the dialog by rejecting it; the change
    // must still be followed up.
    script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        static_cast<MaterialLibDialog&>(dialog).markDataChanged();
        dialog.reject();
        return 0;
    });
    w->form()->actionMaterialLib->trigger();
    // The one box is the material dialog itself. The count stays at 1 after the cutter signal too,
    // as no user name was stored.
    EXPECT_EQ(script.boxes.size(), 1u);
    EXPECT_GT(CutterLibraryStore::instance().revision(), revision); // the cutters follow
    EXPECT_TRUE(recording.design->calls.contains("refreshMaterials"));
    emit CutterLibWgt::getInstance()->sigDataBaseChanged();
    EXPECT_EQ(script.boxes.size(), 1u);
}

} // namespace
