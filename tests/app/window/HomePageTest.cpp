// The Home page: recent-project cards from the project manager's list, the
// missing-file question, the login button and road, the login check of the
// first show and the stop of a synchronisation worker.
#include "app/window/HomeWidget.h"
#include "app/window/HomeWidgetForm.h"
#include "app/window/WebHandoffWiring.h"
#include "cloud/Auth0Manager.h"
#include "tests/app/window/FakeNetwork.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/base/LogCollector.h"
#include "tests/support/WaitFor.h"
#include "widgets/GridLayoutManager.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Each test sets the stored state with storeRecent() or signIn() where it needs one, builds the
// page with makePage(), then reads the cards, the recorded boxes or the opened addresses. Building
// a page and first showing it have separate effects, so makePage() leaves it hidden.
class HomePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first show of any page, an earlier test's window too, ends
        // the first-show steps for the process: each test here starts as a
        // fresh program run.
        HomeWidget::resetFirstShow();
        resetProjectManager();
        AppSettings::setServerSettingsDir(serverDir.path());
        Auth0Manager::instance()->clearTokens();
        // The program's boxes and browser, as start-up gives them.
        Auth0Manager::instance()->setPrompts(WebHandoffWiring::cloudPrompts(nullptr));
    }
    void TearDown() override
    {
        // Deleting clears the QPointer. The page goes first, while the prompts and settings it was
        // built under are still in place.
        delete page.data();
        Auth0Manager::instance()->setPrompts(CloudPrompts());
        Auth0Manager::instance()->clearTokens();
        AppSettings::setServerSettingsDir(QString());
    }

    HomeWidget* makePage()
    {
        page = new HomeWidget;
        page->resize(1000, 700);
        return page;
    }
    // Takes the paths oldest first, the reverse of the order in which the cards appear. It only
    // writes the setting; a page already on screen is told through updateRecentPrj().
    void storeRecent(const QStringList& oldestFirst)
    {
        AppSettings::openConfig()->setValue("Project/STR_RECENT_JSON", oldestFirst);
    }
    QStringList storedRecent()
    {
        return AppSettings::openConfig()->value("Project/STR_RECENT_JSON").toStringList();
    }
    // Reads the labels from the live widget tree, so a card waiting for its deferred deletion
    // would still be listed.
    QStringList cardNames() const
    {
        QStringList names;
        for (QLabel* label :
             page->form()->scrollAreaWidgetContents->findChildren<QLabel*>("lblRecentName"))
            names << label->text();
        return names;
    }
    // The index counts as cardNames() does, newest card first, and must be below the number of
    // cards.
    QPushButton* thumbnail(int index) const
    {
        return page->form()->scrollAreaWidgetContents->findChildren<QPushButton*>(
            "btnRecentThumbnail")[index];
    }
    // Stores both halves of a login: the user keys in the config and the tokens with their expiry.
    // A negative number of days gives an expired login, as -15 does. Call it before makePage()
    // when the page should start with this user, because the button's text is settled once the
    // page is built.
    void signIn(const char* name, int expiryDaysFromNow)
    {
        auto settings = AppSettings::openConfig();
        settings->setValue("UserInfor/user_name", QString::fromLatin1(name));
        settings->setValue("UserInfor/user_id", "7");
        settings->setValue("UserInfor/user_email", "ada@example.test");
        settings->setValue("UserInfor/auth0_id", "x|7");
        Auth0Manager::instance()->storeTokens(
            "access", "id", "refresh", QDateTime::currentDateTimeUtc().addDays(expiryDaysFromNow));
    }
    bool userKeysStored() { return AppSettings::openConfig()->contains("UserInfor/user_name"); }

    AppSandbox sandbox;
    ModalScript script;
    QTemporaryDir serverDir;
    QTemporaryDir files;
    BrowserRecorder browser;
    QPointer<HomeWidget> page;
};

TEST_F(HomePage, AnEmptyListShowsTheEmptyStateAndClearingEmptiesAFullOne)
{
    FakeNetwork network(true, true);
    makePage()->show();
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->gridManager()->widgetCount(), 0);

    // Neither file exists, yet listing them raises no box; the closing check on the boxes covers
    // that as well as the clearing.
    storeRecent({files.filePath("a.bwk"), files.filePath("b.bwk")});
    page->updateRecentPrj();
    EXPECT_FALSE(page->showsEmptyState());
    EXPECT_EQ(cardNames(), (QStringList{"b.bwk", "a.bwk"}));

    page->form()->btnTxtClear->click();
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->gridManager()->widgetCount(), 0);
    EXPECT_TRUE(storedRecent().isEmpty());
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(HomePage, SixteenStoredPathsShowTheFifteenNewestFirst)
{
    FakeNetwork network(true, true);
    QStringList stored;
    // p0 is the oldest of the 16, so it is the one left out: the cards run from p15 down to p1.
    for (int i = 0; i < 16; ++i)
        stored << files.filePath(QStringLiteral("p%1.bwk").arg(i));
    storeRecent(stored);
    makePage()->show();
    const QStringList names = cardNames();
    ASSERT_EQ(names.size(), 15);
    EXPECT_EQ(names.front(), "p15.bwk");
    EXPECT_EQ(names.back(), "p1.bwk");
    // A missing file has no time of change.
    EXPECT_TRUE(page->form()
                    ->scrollAreaWidgetContents->findChildren<QLabel*>("lblRecentTime")
                    .front()
                    ->text()
                    .isEmpty());
}

TEST_F(HomePage, ACardOpensItsFileOrAsksToDropAMissingOne)
{
    FakeNetwork network(true, true);
    const QString present = files.filePath("here.bwk");
    QFile(present).open(QIODevice::WriteOnly);
    const QString missing = files.filePath("gone.bwk");
    storeRecent({missing, present});
    makePage()->show();
    ASSERT_EQ(cardNames(), (QStringList{"here.bwk", "gone.bwk"}));
    QStringList opened;
    // The lambda refers to a local list, so the signal must not be emitted once the test body has
    // ended.
    QObject::connect(page, &HomeWidget::sigOpenPrjFilePath,
                     [&opened](const QString& path) { opened << path; });
    thumbnail(0)->click();
    EXPECT_EQ(opened, QStringList{present});

    // Answers are queued ahead of the click, since click() returns only after the box has been
    // answered.
    script.answer(QMessageBox::No);
    thumbnail(1)->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              "The current file does not exist. Remove this file from the Recent Files list?");
    EXPECT_EQ(cardNames().size(), 2);
    EXPECT_EQ(storedRecent().size(), 2);

    script.answer(QMessageBox::Yes);
    thumbnail(1)->click();
    // No event loop runs here, so the removed card's posted deletion is delivered by hand; without
    // it cardNames() could still count the card.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cardNames(), QStringList{"here.bwk"});
    EXPECT_EQ(storedRecent(), QStringList{present});
    EXPECT_FALSE(page->showsEmptyState());

    // Dropping the last card shows the empty state.
    QFile::remove(present);
    // This card opened its file earlier in the test. The file is looked for at the click, so
    // removing it now is enough to bring the question.
    script.answer(QMessageBox::Yes);
    thumbnail(0)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page->showsEmptyState());
    // Still the one path from the first click: asking about a missing file emits nothing, whether
    // answered No or Yes.
    EXPECT_TRUE(opened.size() == 1);
}

TEST_F(HomePage, StartedOfflineTheStoredUserStaysAndTheFirstShowWarns)
{
    FakeNetwork network(false, false);
    // The login is valid for another 30 days, so the plain button text below comes from the
    // missing network and not from the expiry.
    signIn("ada", 30);
    makePage();
    EXPECT_EQ(page->form()->btnTxtLoginOrRegister->text(), "Login/Register");
    EXPECT_TRUE(userKeysStored());
    page->show();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Network Error");
    EXPECT_EQ(script.boxes[0].text,
              "Currently not connected to the Internet, please check your network settings.");
    EXPECT_TRUE(userKeysStored());
}

TEST_F(HomePage, AValidLoginShowsTheUser)
{
    FakeNetwork network(true, true);
    signIn("ada", 30);
    makePage();
    EXPECT_EQ(page->form()->btnTxtLoginOrRegister->text(), "ada");
}

// An expired login online: the start keeps the user's keys, the first show
// asks to log in again, and a declined login forgets nobody.
TEST_F(HomePage, HomeKeepsUserKeysOfAnExpiredLoginAndAsksToLogInAgain)
{
    FakeNetwork network(true, true);
    // Refresh token 15 days past its expiry.
    signIn("ada", -15);
    makePage();
    EXPECT_EQ(page->form()->btnTxtLoginOrRegister->text(), "Login/Register");
    EXPECT_TRUE(userKeysStored());
    script.answer(QMessageBox::Cancel);
    page->show();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tips");
    EXPECT_TRUE(script.boxes[0].text.startsWith("No user is logged in."));
    EXPECT_TRUE(browser.opened.isEmpty());
    auto settings = AppSettings::openConfig();
    for (const char* key :
         {"UserInfor/user_name", "UserInfor/user_id", "UserInfor/user_email", "UserInfor/auth0_id"})
        EXPECT_TRUE(settings->contains(QLatin1String(key))) << key;
    EXPECT_EQ(settings->value("UserInfor/user_name").toString(), "ada");
}

TEST_F(HomePage, ANetworkThatComesUpBeforeTheFirstShowAsksToLogIn)
{
    FakeNetwork network(false, false);
    signIn("ada", -15);
    makePage();
    EXPECT_TRUE(userKeysStored());
    // The page was built offline and the flags change only now, so a Tips box instead of Network
    // Error shows that the first show asks for the network's state afresh.
    network.online = network.active = true;
    // Without an identity address the accepted login would fail before reaching the browser, as
    // the login button's test shows.
    AppSettings::openServerSettings()->setValue("ServerUrl/identity", "https://id.example.test");
    script.answer(QMessageBox::Ok);
    page->show();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tips");
    EXPECT_TRUE(script.boxes[0].text.startsWith("No user is logged in."));
    EXPECT_EQ(script.boxes[0].buttons, (QStringList{"Ok", "Cancel"}));
    ASSERT_EQ(browser.opened.size(), 1);
    const QUrl login = browser.opened[0];
    EXPECT_EQ(login.toString(QUrl::RemoveQuery), "https://id.example.test/oauth2/authorize");
    // Decoded first, because the colon and slashes of the redirect address may stand
    // percent-encoded in the query.
    EXPECT_TRUE(login.query(QUrl::FullyDecoded).contains("redirect_uri=brenwick://callback"));
    EXPECT_TRUE(login.query().contains("code_challenge_method=S256"));

    // The first-show steps run once per program run.
    page->hide();
    page->show();
    EXPECT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(HomeWidget::firstShowDone());
}

TEST_F(HomePage, TheLoginButtonLogsInOrOut)
{
    FakeNetwork network(false, false);
    // The page is never shown, so the first-show steps add no boxes and the recorded ones come
    // from the clicks.
    makePage();
    QPushButton* login = page->form()->btnTxtLoginOrRegister;
    login->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Network Error");

    // Online alone is not enough: with active still false the click ends in a second, different
    // message.
    network.online = true;
    login->click();
    EXPECT_EQ(script.boxes.back().text, "Network configuration is not activated.");

    // Up, but no identity provider: the login fails back to the button.
    network.active = true;
    QSignalSpy failed(Auth0Manager::instance(), &Auth0Manager::authorizationFailed);
    login->click();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(login->text(), "Login/Register");

    // Signed in: the button signs out in the browser.
    AppSettings::openServerSettings()->setValue("ServerUrl/identity", "https://id.example.test");
    // Hands the page a user without storing tokens; that is enough for the next click to sign out
    // instead of in.
    page->sltUpdateUserInfo("ada", "7");
    login->click();
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0].toString(QUrl::RemoveQuery),
              "https://id.example.test/oauth2/end-session");
    EXPECT_EQ(login->text(), "ada");

    // The sign-out coming back resets the button and drops the stored user.
    signIn("ada", 30);
    // Called directly in place of the browser's return. The keys and tokens were stored again just
    // before, so the checks have something to see removed.
    Auth0Manager::instance()->sltLogoutUaserInfo();
    EXPECT_EQ(login->text(), "Login/Register");
    EXPECT_FALSE(userKeysStored());
    EXPECT_FALSE(Auth0Manager::instance()->isRefreshtokenValid());
}

TEST_F(HomePage, TheGuideRowOpensTheBrowserAndKeepsTheRecentPage)
{
    FakeNetwork network(true, true);
    AppSettings::openServerSettings()->setValue("Help/guide", "https://guide.example.test/");
    makePage()->show();
    EXPECT_EQ(page->selectedRow(), page->form()->widget_Latest_Used_Files);
    QTest::mouseClick(page->form()->widget_Usage_Guide, Qt::LeftButton);
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("https://guide.example.test/")});
    EXPECT_EQ(page->selectedRow(), page->form()->widget_Usage_Guide);
    EXPECT_TRUE(page->form()->widget_Usage_Guide->property("selected").toBool());
    EXPECT_FALSE(page->form()->widget_Latest_Used_Files->property("selected").toBool());
    EXPECT_EQ(page->form()->stackedWidget->currentIndex(), 2);
    EXPECT_TRUE(page->form()->widget_Online_Community->isHidden());
}

TEST_F(HomePage, ASyncThreadThatWillNotStopIsLeftToEndOnItsOwn)
{
    FakeNetwork network(true, true);
    makePage();
    LogCollector log;
    // A worker busy in a database write: it cannot take the quit until the
    // write is done.
    QSemaphore writeDone;
    // The function given to QThread::create() runs no event loop, so quit() cannot cut acquire()
    // short. The semaphore is captured by reference and has to outlive the thread.
    auto* thread = QThread::create([&writeDone] { writeDone.acquire(); });
    // The thread and the worker are deleted without the test's doing, so the QPointers, not the
    // raw pointers, tell when they are gone.
    QPointer<QThread> watched(thread);
    auto* worker = new QObject;
    QPointer<QObject> watchedWorker(worker);
    thread->start();
    // The thread cannot stop before the write is released, so no wait is
    // needed to see the page give up on it.
    page->adoptSyncWorker(thread, worker, 0);
    page->sltSyncDataBaseFinished(false, "secret reason");
    EXPECT_TRUE(log.contains("Synchronizing the database failed!"));
    EXPECT_FALSE(log.contains("secret reason"));
    EXPECT_TRUE(log.contains("Sync thread did not quit"));
    EXPECT_TRUE(log.contains("[HomeWidget] Sync thread cleaned up."));
    // The page has let go of the thread, not ended it. The checks ahead of the release are
    // EXPECTs, so a failed one still reaches release(); returning early would destroy the
    // semaphore with the thread waiting on it.
    EXPECT_TRUE(thread->isRunning());
    writeDone.release();
    ASSERT_TRUE(testwait::pumpUntil("the thread deleted itself", [&] {
        // Deletions queued outside any event loop run only when asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watched.isNull() && watchedWorker.isNull();
    }));
}

} // namespace
