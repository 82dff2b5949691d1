// The Wi-Fi setup dialog in both modes. Over the machine link a real
// FileSystemNetworkManager records the commands it would send and the test
// answers for the machine. Over BluFi a scripted client runs on the real
// Bluetooth thread; every time limit runs on a fake clock the test steps,
// and the test waits for the client's counters between steps.

#include "tests/ui/device/connection/ScriptedBlufiClient.h"

#include "machine/ble/BleWorker.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "tests/base/LogCollector.h"
#include "tests/support/FakeUiClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "ui/device/connection/ControlWiFiConfig.h"
#include "ui/device/connection/UnclosableProgressDialog.h"
#include "widgets/MyMessageBox.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The connected flag defaults to false, so a test names it only for the entry that should carry
// the mark.
WiFiNetwork network(const char* ssid, bool encrypted, bool connected = false)
{
    WiFiNetwork n;
    n.ssid = ssid;
    n.encrypted = encrypted;
    n.connected = connected;
    return n;
}

// The whole tree below the dialog is searched, and the result is null when either the object name
// or the widget type does not match.
template <typename T> T* child(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Item views take mouse input on their viewport, and visualItemRect() uses viewport coordinates,
// so both must go together. A failed ASSERT leaves only this helper: the failure is recorded, but
// the calling test carries on.
void clickRow(QWidget* dialog, int row)
{
    auto* list = child<QListWidget>(dialog, "listWidget");
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
}

// The dialog deletes itself later once closed; a close made from the
// test's own code is deleted only when deferred deletions are run, after
// the events posted before them (as the program's event loop would).
bool pumpUntilDeleted(const QPointer<ControlWiFiConfig>& dialog)
{
    return testwait::pumpUntil("dialog gone", [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The QPointer becomes null by itself when the dialog is destroyed, so the caller's
        // pointer is the sign of success and must be passed by reference, not copied from a raw
        // pointer later.
        return dialog.isNull();
    });
}

void click(QWidget* dialog, const char* name)
{
    auto* button = child<QPushButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Fixture for the machine link. Commands end in a vector, and a test plays the machine by emitting
// the manager's own signals. SetUp returns with the dialog visible and its first scan already
// sent, so the command count in every test starts at 1 and a join makes it 2.
class WifiSetupDialogLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both callbacks are in place before the dialog exists, so the scan it sends on being
        // shown is recorded too.
        manager.setCommandExecutor([this](const std::string& c) { commands.push_back(c); });
        manager.setLogCallback(
            [this](LogLevel, const std::string& text) { managerLog.push_back(text); });
        dialog = new ControlWiFiConfig(&manager, false, clock);
        dialog->setHide(true);
        dialog->show();
        ASSERT_TRUE(testwait::pumpUntil("dialog shown", [this] { return dialog->isVisible(); }));
    }
    // When the dialog has already deleted itself the pointer is null, and deleting null does
    // nothing, so tests that end with a closed dialog need no separate path.
    void TearDown() override { delete dialog.data(); }

    void answerScan(const QList<WiFiNetwork>& networks)
    {
        emit manager.wifiNetworksScanned(networks);
    }

    // Shared with the dialog, so that advance() in a test moves the very clock the dialog's time
    // limits are measured on.
    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
    // Before the manager: its teardown still logs.
    std::vector<std::string> commands;
    std::vector<std::string> managerLog;
    // Members are destroyed in reverse order, so the manager goes before the two vectors that its
    // callbacks write to. Moving it above them would leave those callbacks with dead vectors
    // during teardown.
    FileSystemNetworkManager manager;
    LogCollector log;
    // Lets a click return even though it raises a modal message box, and keeps the title and text
    // of each box for the test to read.
    ModalScript modal;
    QPointer<ControlWiFiConfig> dialog;
};

} // namespace

// Refresh is disabled from the moment the scan is sent until the answer fills the list. The mark
// of the connected network is checked twice, as a flag in the item's data and as painted pixels,
// because either could be right without the other.
TEST_F(WifiSetupDialogLink, ShowingScansAndTheConnectedEntryCarriesItsMark)
{
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], "wlan -e");
    EXPECT_FALSE(child<QPushButton>(dialog, "btnRefresh")->isEnabled());
    answerScan({network("Home", true), network("Office", true, true)});
    auto* list = child<QListWidget>(dialog, "listWidget");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Home"));
    EXPECT_TRUE(child<QPushButton>(dialog, "btnRefresh")->isEnabled());
    EXPECT_TRUE(list->item(1)->data(Qt::UserRole + 2).toBool());

    // The mark sits at the right edge of the connected row only.
    ASSERT_TRUE(testwait::pumpUntil(
        "rows laid out", [&] { return !list->visualItemRect(list->item(1)).isEmpty(); }));
    const QImage picture = list->viewport()->grab().toImage();
    // Counts strongly blue pixels in the 16 columns that lie 20 to 5 pixels inside the row's right
    // edge. White also has a blue value of 255, but its red value of 255 is over the limit of 100,
    // so a plain white background adds nothing.
    const auto markPixels = [&](int row) {
        const QRect r = list->visualItemRect(list->item(row));
        int count = 0;
        for (int x = r.right() - 20; x <= r.right() - 5; ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                count += QColor(picture.pixel(x, y)).blue() > 200 &&
                         QColor(picture.pixel(x, y)).red() < 100;
        return count;
    };
    EXPECT_EQ(markPixels(0), 0);
    EXPECT_GT(markPixels(1), 10);
}

// An unencrypted network goes out on the first click with no question asked: the command count
// rises from 1 to 2 and no box appears. The success box appears only with the machine's result,
// and the dialog then deletes itself.
TEST_F(WifiSetupDialogLink, OpenNetworkJoinsWithAnEmptyPasswordAndSuccessCloses)
{
    answerScan({network("Cafe", false)});
    clickRow(dialog, 0);
    EXPECT_EQ(child<QStackedWidget>(dialog, "stackedWidget")->currentIndex(), 1);
    EXPECT_EQ(child<QLabel>(dialog, "label_wifi")->text(), QStringLiteral("Cafe"));
    click(dialog, "btnMainConnect");
    ASSERT_EQ(commands.size(), 2u);
    // Searching backwards from position 0 can match only at index 0, so this is a prefix test that
    // leaves the rest of the command open.
    EXPECT_EQ(commands[1].rfind("wlan Cafe", 0), 0u) << commands[1];
    EXPECT_TRUE(modal.boxes.empty());
    emit manager.wifiConfigResult(1, true, QStringLiteral("joined"));
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes[0].title, QStringLiteral("Connect WiFi Success"));
    EXPECT_EQ(modal.boxes[0].text, QStringLiteral("joined"));
    ASSERT_TRUE(pumpUntilDeleted(dialog));
}

// Connect is clicked twice: with an empty field it raises a box and sends nothing, with a password
// it sends the join. The password has to reach the command, yet must appear neither in the
// manager's log nor in the program's.
TEST_F(WifiSetupDialogLink, EncryptedNetworkAsksForAPasswordAndNoPasswordIsLogged)
{
    const QString secret = QStringLiteral("s3cr3t pw");
    answerScan({network("Home", true)});
    clickRow(dialog, 0);
    click(dialog, "btnMainConnect");
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes[0].text, QStringLiteral("Please input password!"));
    // The one command is still the scan from showing the dialog, so the refused click sent
    // nothing.
    EXPECT_EQ(commands.size(), 1u);

    QTest::keyClicks(child<QLineEdit>(dialog, "lineEdit"), secret);
    click(dialog, "btnMainConnect");
    ASSERT_EQ(commands.size(), 2u);
    // The password contains a space, so name and password are each compared in their escaped form.
    EXPECT_EQ(commands[1], "wlan " + FileSystemNetworkManager::escapeString("Home") + ' ' +
                               FileSystemNetworkManager::escapeString("s3cr3t pw") + " -e");
    // Only the part before the space is searched for, so a line is still caught if escaping
    // changed the rest.
    for (const std::string& line : managerLog)
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t")));
}

// A typed password must not outlive the return to the list: choosing the same row again has to
// show an empty field.
TEST_F(WifiSetupDialogLink, PasswordIsEmptyAfterGoingBackAndForth)
{
    answerScan({network("Home", true)});
    clickRow(dialog, 0);
    QTest::keyClicks(child<QLineEdit>(dialog, "lineEdit"), QStringLiteral("typed"));
    click(dialog, "btnTxtCancelConnect");
    EXPECT_EQ(child<QStackedWidget>(dialog, "stackedWidget")->currentIndex(), 0);
    // setHide(true) keeps both hidden on the list page after the return.
    EXPECT_FALSE(child<QPushButton>(dialog, "btnTxtCancel")->isVisible());
    EXPECT_FALSE(child<QLabel>(dialog, "label_progress")->isVisible());
    EXPECT_TRUE(child<QPushButton>(dialog, "btnRefresh")->isVisible());
    clickRow(dialog, 0);
    EXPECT_TRUE(child<QLineEdit>(dialog, "lineEdit")->text().isEmpty());
}

// The network is marked as open, so the password question does not apply and the empty name is the
// only ground for refusal.
TEST_F(WifiSetupDialogLink, EmptySsidIsRefused)
{
    answerScan({network("", false)});
    clickRow(dialog, 0);
    click(dialog, "btnMainConnect");
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes[0].text, QStringLiteral("SSID cannot be empty."));
    EXPECT_EQ(commands.size(), 1u);
}

// Unlike a success, a failure leaves the dialog open on the password page so that the user can try
// again, and the second attempt has to use the progress dialog made for the first.
TEST_F(WifiSetupDialogLink, FailedJoinKeepsTheDialogAndTheProgressDialogIsReused)
{
    answerScan({network("Cafe", false)});
    clickRow(dialog, 0);
    click(dialog, "btnMainConnect");
    emit manager.wifiConfigResult(1, false, QStringLiteral("wrong key"));
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes[0].title, QStringLiteral("Connect WiFi Failed"));
    EXPECT_EQ(modal.boxes[0].text, QStringLiteral("wrong key"));
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(child<QStackedWidget>(dialog, "stackedWidget")->currentIndex(), 1);

    // The failed result was emitted by the test and did not pass through the manager's own
    // handling, so the operation is ended by hand before the next join.
    manager.finishLoadOperation();
    click(dialog, "btnMainConnect");
    // Counted after two attempts: a progress dialog made for each one and kept would give 2.
    EXPECT_EQ(dialog->findChildren<UnclosableProgressDialog*>().size(), 1);
}

// The limit is checked to the millisecond: one short of it there is no box, and one step later
// there is exactly one.
TEST_F(WifiSetupDialogLink, NoAnswerWithinThirtySecondsShowsOperationTimeout)
{
    answerScan({network("Cafe", false)});
    clickRow(dialog, 0);
    click(dialog, "btnMainConnect");
    // The pointer is used again after the timeout, which works because the progress dialog is then
    // hidden and not destroyed.
    auto* progress = dialog->findChild<UnclosableProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    clock->advance(ControlWiFiConfig::kConnectTimeoutMs - 1);
    EXPECT_TRUE(modal.boxes.empty());
    clock->advance(1);
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes[0].title, QStringLiteral("timeout"));
    EXPECT_EQ(modal.boxes[0].text, QStringLiteral("Operation Timeout\n"));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(dialog->isVisible());
}

namespace {

// Fixture for the Bluetooth mode. The script is shared between this thread and the Bluetooth
// thread: a test sets what the client will answer, steps the clock, then waits for a counter
// before the next step. Without that wait the clock could reach a limit before the client had even
// received the request.
class WifiSetupDialogBlufi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        script->networks = {{QStringLiteral("Home"), -40}, {QStringLiteral("Lab"), -70}};
    }
    // The dialog hands its client to the Bluetooth thread to delete; the
    // test waits for it there, so that the client and the script it holds
    // are gone before the program ends and its thread is let go.
    void TearDown() override
    {
        delete dialog.data();
        // The two counts are compared with each other and not with 1, because the table tests make
        // several dialogs, and so several clients, on one fixture.
        EXPECT_TRUE(testwait::pumpUntil("the client deleted",
                                        [this] { return script->destroyed == script->made; }));
    }

    // Makes the dialog and starts the flow; the first step waits 100 ms.
    void start()
    {
        dialog = new ControlWiFiConfig(nullptr, true, clock);
        // The spies are connected before the flow starts, so no early signal is missed. They are
        // held by pointer because each start() makes a new dialog and needs new spies for it.
        cancelled =
            std::make_unique<QSignalSpy>(dialog.data(), &ControlWiFiConfig::cancelConfigureWiFi);
        joined = std::make_unique<QSignalSpy>(dialog.data(), &ControlWiFiConfig::sigConnectedWiFi);
        dialog->setHide(false);
        dialog->startBlufiProcess(QStringLiteral("AA:BB:CC:DD:EE:FF"), QStringLiteral("Orvik"));
        dialog->show();
        clock->advance(ControlWiFiConfig::kStartDelayMs);
        // The wait is for an absolute count, so a test that calls start() more than once must
        // first set the counter back to 0.
        ASSERT_TRUE(
            testwait::pumpUntil("connect requested", [this] { return script->connects == 1; }));
    }
    // Runs the flow through its waiting states, 1 for the link, 2 for the security answer and 3
    // for the network list, up to state 0, where no step is pending. It needs a script that
    // answers all three.
    void reachList()
    {
        start();
        ASSERT_TRUE(testwait::pumpUntil("list shown", [this] {
            return child<QListWidget>(dialog, "listWidget")->count() == script->networks.size();
        }));
        EXPECT_EQ(dialog->blufiState(), 0);
    }
    // Picks the first network and sends the credentials.
    void join()
    {
        reachList();
        clickRow(dialog, 0);
        QTest::keyClicks(child<QLineEdit>(dialog, "lineEdit"), QStringLiteral("pw"));
        click(dialog, "btnMainConnect");
        ASSERT_TRUE(testwait::pumpUntil("credentials sent", [this] { return script->posts == 1; }));
    }
    // Ticks the poll until a result box shows; returns the tick (0: none).
    int tickUntilResult(int most)
    {
        // Each round moves the clock by one interval and then waits for that tick's request, so
        // the clock cannot run ahead of the Bluetooth thread. The box is looked for before the
        // wait, because the tick that ends the polling may send no request. The status counter
        // must start at 0 to match the tick numbers.
        for (int tick = 1; tick <= most; ++tick) {
            clock->advance(ControlWiFiConfig::kPollIntervalMs);
            if (!modal.boxes.empty())
                return tick;
            if (!testwait::pumpUntil("status requested",
                                     [&] { return script->statusChecks == tick; }))
                return 0;
        }
        return 0;
    }
    bool gone() { return dialog.isNull(); }
    bool pumpUntilGone() { return pumpUntilDeleted(dialog); }

    std::shared_ptr<BlufiScript> script = std::make_shared<BlufiScript>();
    // Installed before any dialog exists, so that the client a dialog creates is the scripted one.
    // It is initialised from the script and so has to be declared after it.
    ScriptedBlufiClient::Install install{script};
    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
    LogCollector log;
    ModalScript modal;
    QPointer<ControlWiFiConfig> dialog;
    std::unique_ptr<QSignalSpy> cancelled;
    std::unique_ptr<QSignalSpy> joined;
};

} // namespace

// The script gives a network a name and a number but nothing about encryption, so the dialog must
// ask for a password even though it cannot tell whether one is needed. The refused click leaves
// the post count at 0.
TEST_F(WifiSetupDialogBlufi, StepsReachTheListAndEveryEntryAsksForAPassword)
{
    reachList();
    EXPECT_EQ(script->scans, 1);
    auto* list = child<QListWidget>(dialog, "listWidget");
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Home"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Lab"));
    EXPECT_FALSE(list->item(0)->data(Qt::UserRole + 2).toBool());
    clickRow(dialog, 1);
    click(dialog, "btnMainConnect");
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes[0].text, QStringLiteral("Please input password!"));
    EXPECT_EQ(script->posts, 0);
}

// Checks when the polling after a join gives its verdict. Each case scripts the reported station
// states, then names the tick at which the result box must appear and whether it reports success.
TEST_F(WifiSetupDialogBlufi, PollTable)
{
    struct Case
    {
        const char* name;
        QVector<int> staConn;
        int tick;
        bool success;
    };
    // A 0 succeeds on the tick that sees it, while a lasting 3 is accepted only at tick 10. A
    // lasting 1 fails at tick 4, but a 1 followed by 0 still succeeds at tick 2, so a single 1 is
    // not final. With no report at all the polling gives up at tick 15.
    const Case cases[] = {
        {"0 at once", {0}, 1, true},        {"3 on every tick", {3}, 10, true},
        {"1 on every tick", {1}, 4, false}, {"no report", {-1}, 15, false},
        {"1 then 0", {1, 0}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed case leaves its dialog open and a successful one has already deleted it, so
        // this removes whatever remains.
        delete dialog.data();
        modal.boxes.clear();
        {
            // The Bluetooth thread uses these fields as well, so the test touches them only while
            // holding the script's mutex.
            std::lock_guard<std::mutex> lock(script->mutex);
            script->staConn = c.staConn;
        }
        // Reset only after the old dialog is gone, since its destructor disconnects and would
        // otherwise add to the new counts. The helpers compare these counters with absolute
        // values, such as one connect and one post.
        script->connects = 0;
        script->posts = 0;
        script->statusChecks = 0;
        script->disconnects = 0;
        join();
        {
            std::lock_guard<std::mutex> lock(script->mutex);
            EXPECT_EQ(script->postedSsid, QStringLiteral("Home"));
            EXPECT_EQ(script->postedPassword, QStringLiteral("pw"));
        }
        // The limit of 20 lies above the longest expected wait of 15, so a late verdict shows up
        // as its real tick and not as 0.
        EXPECT_EQ(tickUntilResult(20), c.tick);
        ASSERT_EQ(modal.boxes.size(), 1u);
        if (c.success) {
            EXPECT_EQ(modal.boxes[0].text,
                      QStringLiteral("Device connected to WiFi successfully!"));
            ASSERT_TRUE(pumpUntilGone());
            // The spy keeps its own copies of the arguments, so they can still be read after the
            // dialog is destroyed. The second argument is the name that was given to
            // startBlufiProcess().
            ASSERT_EQ(joined->count(), 1);
            EXPECT_TRUE(joined->at(0).at(0).toString().isEmpty());
            EXPECT_EQ(joined->at(0).at(1).toString(), QStringLiteral("Orvik"));
            EXPECT_TRUE(joined->at(0).at(2).toBool());
            EXPECT_EQ(cancelled->count(), 0);
            EXPECT_EQ(script->disconnects, 1); // the destructor drops the link
        } else {
            EXPECT_EQ(modal.boxes[0].text,
                      QStringLiteral("Device failed to connect to WiFi. Please retry."));
            ASSERT_FALSE(gone());
            EXPECT_TRUE(dialog->isVisible());
            // Connect is enabled again after a failure, so the retry that the message asks for is
            // possible.
            EXPECT_TRUE(child<QPushButton>(dialog, "btnMainConnect")->isEnabled());
        }
    }
    // The closing quote is part of the search because the two letters alone could turn up in
    // unrelated text.
    EXPECT_FALSE(log.contains(QStringLiteral("pw\"")));
}

// A link that comes up after its watchdog has fired must be dropped, not used. The script reports
// neither the link nor its end, so the test supplies the late connection itself: the watchdog asks
// for the first disconnect, and the late signal must cause a second one.
TEST_F(WifiSetupDialogBlufi, LateConnectedIsAbortedAndDisconnected)
{
    script->linkComes = false;
    script->disconnectReports = false;
    start();
    EXPECT_EQ(dialog->blufiState(), 1);
    clock->advance(ControlWiFiConfig::kConnectWatchdogMs);
    EXPECT_TRUE(log.contains(QStringLiteral("[BluFi Error] Timeout occurred at state: 1")));
    ASSERT_NE(dialog->timeoutBox(), nullptr);
    EXPECT_TRUE(
        dialog->timeoutBox()->text().startsWith(QStringLiteral("Bluetooth connection timeout.")));
    ASSERT_TRUE(
        testwait::pumpUntil("disconnect asked", [this] { return script->disconnects == 1; }));

    BlufiClient* client = dialog->client();
    // Posted to the client's thread as its worker would emit it: a lambda
    // carrying the client would be read there after Qt's event queue, whose
    // lock the thread checker cannot see.
    QMetaObject::invokeMethod(client, &BlufiClient::connected, Qt::QueuedConnection);
    ASSERT_TRUE(
        testwait::pumpUntil("second disconnect", [this] { return script->disconnects == 2; }));
    EXPECT_TRUE(script->abortedSeen);
    EXPECT_EQ(dialog->blufiState(), 0);
    EXPECT_EQ(script->scans, 0); // the flow does not resume
}

// Between the cancel and the report that the link is down, close() must be refused and nothing may
// be signalled. The report then ends the dialog with exactly one cancel, although closing was
// asked for twice.
TEST_F(WifiSetupDialogBlufi, CloseIsInertUntilTheLinkIsDownThenOneCancel)
{
    script->disconnectReports = false;
    reachList();
    click(dialog, "btnTxtCancel");
    ASSERT_TRUE(
        testwait::pumpUntil("disconnect asked", [this] { return script->disconnects == 1; }));
    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(cancelled->count(), 0);

    BlufiClient* client = dialog->client();
    // Queued, so that the signal is emitted on the client's own thread as a real report would be.
    QMetaObject::invokeMethod(client, &BlufiClient::disconnected, Qt::QueuedConnection);
    ASSERT_TRUE(pumpUntilGone());
    EXPECT_EQ(cancelled->count(), 1);
    EXPECT_EQ(joined->count(), 0);
}

// Two things must have happened before the dialog may end: the link is down and the user has
// dismissed the timeout box. Here the link drops first, so the dialog has to stay, without a
// cancel signal, until the box is done.
TEST_F(WifiSetupDialogBlufi, DropWhileTheTimeoutBoxIsOpenWaitsForTheBox)
{
    script->security = -1; // no security answer: the watchdog of step 2 fires
    start();
    ASSERT_TRUE(testwait::pumpUntil("security step", [this] { return dialog->blufiState() == 2; }));
    clock->advance(ControlWiFiConfig::kSecurityWatchdogMs);
    QPointer<MyMessageBox> box = dialog->timeoutBox();
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Security negotiation timeout.")));
    ASSERT_TRUE(testwait::pumpUntil("link down", [this] { return dialog->isLinkDown(); }));
    EXPECT_FALSE(gone());
    EXPECT_EQ(cancelled->count(), 0);

    box->done(0);
    ASSERT_TRUE(pumpUntilGone());
    EXPECT_EQ(cancelled->count(), 1);
}

// If the client never confirms the disconnect, the fallback limit ends the wait. One millisecond
// before it the dialog still exists; at the limit the lapse is logged and the dialog goes with a
// single cancel.
TEST_F(WifiSetupDialogBlufi, SilentClientIsTakenAsDownAfterTheFallback)
{
    script->disconnectReports = false;
    reachList();
    click(dialog, "btnTxtCancel");
    ASSERT_TRUE(
        testwait::pumpUntil("disconnect asked", [this] { return script->disconnects == 1; }));
    clock->advance(ControlWiFiConfig::kLinkDownFallbackMs - 1);
    EXPECT_FALSE(gone());
    clock->advance(1);
    EXPECT_TRUE(log.contains(QStringLiteral("was not reported down in time")));
    ASSERT_TRUE(pumpUntilGone());
    EXPECT_EQ(cancelled->count(), 1);
}

// A security value of 0 is a refusal, unlike -1, which is no answer at all, so the flow ends
// without another step of the clock. The single disconnect also shows that the destructor does not
// ask again once the link is down.
TEST_F(WifiSetupDialogBlufi, FailedSecurityCancelsAndTheDropEndsTheDialog)
{
    script->security = 0;
    start();
    ASSERT_TRUE(pumpUntilGone());
    EXPECT_EQ(cancelled->count(), 1);
    EXPECT_EQ(script->disconnects, 1);
    EXPECT_EQ(script->scans, 0);
}

TEST_F(WifiSetupDialogBlufi, DestructionWaitsForDisconnectOnTheBluetoothThread)
{
    reachList();
    delete dialog.data();
    // No events are pumped between the delete and this check, so the destructor itself must have
    // waited until the disconnect had run.
    EXPECT_EQ(script->disconnects, 1);
    EXPECT_EQ(script->disconnectThread.load(), BleWorker::instance()->thread());
    EXPECT_NE(script->disconnectThread.load(), QThread::currentThread());
}

// No script is installed here, so the test gets the client that create() returns by itself. An
// address that was never scanned must lead to an error line first and then to a disconnected
// report, because a dialog waiting for the link needs an answer either way.
TEST(WifiSetupDialogLeastClient, ConnectFindsNoCachedDeviceAndReportsDisconnected)
{
    BleWorker::instance()->ensureStarted();
    BlufiClient* client = BlufiClient::create({});
    client->moveToThread(BleWorker::instance()->thread());
    // The reports arrive queued on this thread, as the dialogs receive them.
    QObject receiver;
    int downs = 0;
    QStringList lines;
    QObject::connect(client, &BlufiClient::disconnected, &receiver, [&] { ++downs; });
    QObject::connect(client, &BlufiClient::logMessage, &receiver,
                     [&](const QString& line) { lines << line; });
    // Goes through the event queue because the client now lives on the Bluetooth thread; a direct
    // call would run on this one.
    QMetaObject::invokeMethod(client, "connectToDevice", Qt::QueuedConnection,
                              Q_ARG(QString, QStringLiteral("AA:BB")));
    ASSERT_TRUE(testwait::pumpUntil("disconnected", [&] { return downs == 1; }));
    ASSERT_GE(lines.size(), 1);
    EXPECT_EQ(lines.at(0), QStringLiteral("Error: Device address not found in scan cache!"));
    EXPECT_TRUE(client->getWifiState().isEmpty());
    // Deleted on its own thread, and waited for: a test that ends first
    // leaves the client and its connections to the process's exit, where
    // the leak check counts them.
    bool gone = false;
    // With the receiver on this thread the lambda runs here as well, so the flag needs no lock.
    QObject::connect(client, &QObject::destroyed, &receiver, [&] { gone = true; });
    client->deleteLater();
    ASSERT_TRUE(testwait::pumpUntil("the client deleted", [&] { return gone; }));
}

// Each case silences one step, waits until the flow is stuck in it, and checks that this step's
// own limit and message apply.
TEST_F(WifiSetupDialogBlufi, WatchdogMessageTable)
{
    struct Case
    {
        const char* name;
        std::function<void(BlufiScript&)> silence;
        int state;
        int watchdogMs;
        const char* message;
    };
    const Case cases[] = {
        {"no link", [](BlufiScript& s) { s.linkComes = false; }, 1,
         ControlWiFiConfig::kConnectWatchdogMs, "Bluetooth connection timeout."},
        {"no security answer", [](BlufiScript& s) { s.security = -1; }, 2,
         ControlWiFiConfig::kSecurityWatchdogMs, "Security negotiation timeout."},
        {"no network list", [](BlufiScript& s) { s.listComes = false; }, 3,
         ControlWiFiConfig::kScanWatchdogMs, "Scanning Wi-Fi timeout."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete dialog.data();
        // Every answer is switched on again before one is silenced. Otherwise the second case
        // would still lack its link from the first and would wait in state 1 instead of 2.
        script->linkComes = true;
        script->security = 1;
        script->listComes = true;
        script->connects = 0;
        c.silence(*script);
        start();
        ASSERT_TRUE(testwait::pumpUntil("the silent step",
                                        [&] { return dialog->blufiState() == c.state; }));
        clock->advance(c.watchdogMs - 1);
        EXPECT_EQ(dialog->timeoutBox(), nullptr);
        clock->advance(1);
        ASSERT_NE(dialog->timeoutBox(), nullptr);
        EXPECT_TRUE(dialog->timeoutBox()->text().startsWith(QString::fromLatin1(c.message)));
        EXPECT_EQ(dialog->timeoutBox()->windowTitle(), QStringLiteral("Timeout"));
        // The pages are disabled while the box is open, so nothing new can be started on a link
        // that is being given up.
        EXPECT_FALSE(child<QStackedWidget>(dialog, "stackedWidget")->isEnabled());
        EXPECT_EQ(child<QLabel>(dialog, "label_progress")->text(),
                  QStringLiteral("Operation Failed"));
        EXPECT_TRUE(log.contains(QStringLiteral("Timeout occurred at state: %1").arg(c.state)));
    }
}

// A refresh is a plain scan outside the numbered steps: the state stays 0, and moving the clock by
// the whole scan limit must not raise a timeout box.
TEST_F(WifiSetupDialogBlufi, RefreshAsksForANewListWithoutAWatchdog)
{
    reachList();
    click(dialog, "btnRefresh");
    ASSERT_TRUE(testwait::pumpUntil("second scan", [this] { return script->scans == 2; }));
    EXPECT_EQ(dialog->blufiState(), 0);
    clock->advance(ControlWiFiConfig::kScanWatchdogMs);
    EXPECT_EQ(dialog->timeoutBox(), nullptr);
    ASSERT_TRUE(testwait::pumpUntil("list shown again", [this] {
        return child<QListWidget>(dialog, "listWidget")->count() == 2;
    }));
}

// The action is a child of the line edit and is triggered directly, so neither a scan answer nor a
// change to the password page is needed.
TEST_F(WifiSetupDialogLink, PasswordVisibilityActionTogglesTheEcho)
{
    auto* edit = child<QLineEdit>(dialog, "lineEdit");
    auto* action = edit->findChild<QAction*>(QStringLiteral("actionPasswordVisibility"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    action->trigger();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    action->trigger();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
}
