// The Device page's handlers of the file browser's requests, through the
// real machine controller, against the fake machine's SD card over loopback
// TCP: the listing after the initial sequence, a new folder, deletions one
// by one and in a run, a rename, an upload renamed before it is sent, a
// download, and a card that refuses the listing.
#include "base/AppSettings.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "tests/base/AppSandbox.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/storage/CheckBoxHeaderView.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "ui/device/storage/FileSystemModel.h"
#include "ui/device/storage/UploadRenameDialog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using fakemachine::Frame;
using testwait::pumpUntil;

// Copies the characters as they are, with no terminator or line end added, so a reply that needs
// "\r\n" has to carry it in its own text.
Frame frame(uint8_t type, const std::string& text)
{
    return {type, fakemachine::Bytes(text.begin(), text.end())};
}

fakemachine::Bytes bytesOf(const std::string& text)
{
    return fakemachine::Bytes(text.begin(), text.end());
}

constexpr uint8_t kInfo = 0x90;
constexpr uint8_t kStatus = 0x81;

// Puts the real browser, its request handler and the real controller in front of a fake machine. A
// click in the browser becomes a request, the handler sends it through the controller, and the
// machine's answer comes back over the socket into the browser's model or a box. Tests therefore
// check both ends: what the table shows and what the card holds.
class StorageFileOpsOnFake : public ::testing::Test
{
protected:
    // Builds everything but opens no link, so a test can still change the card, a reply or the
    // answer timeout before the initial sequence asks for the first listing.
    void SetUp() override
    {
        CNCStateManager::getInstance().reset();
        machine.withCore([](fakemachine::FakeMachineCore& core) {
            core.setReply("?", {frame(kStatus, "<Idle|MPos:1,2,3|C:3,0,0,0>")});
            core.putFile("/sd/config.txt", bytesOf("# controller configuration\n"));
            core.setReply("model", {frame(kInfo, "model = OV1, 3, 0")});
            core.setReply("version", {frame(kInfo, "version = 1.4.2")});
            core.setReply("sn-get", {frame(kInfo, "sn = AB-77")});
            core.setReply("sys-time", {frame(kInfo, "sys-time-data = 2024/05/01 08:00,120,3600")});
            // The stamp reads year, month, day, hour, minute, second: 20240102030405 is 2024-01-02
            // 03:04:05, the time the first test expects in the model.
            core.putFile("/sd/gcodes/a.nc", bytesOf("G0 X1\n"), "20240102030405");
            core.putFile("/sd/gcodes/b.nc", bytesOf("G0 X2\n"));
            // The nested path is what makes "full" a folder with something in it, and so one that
            // the machine refuses to delete.
            core.putFile("/sd/gcodes/full/inner.nc", bytesOf("G0 X3\n"));
        });
        controller = std::make_unique<MachineController>();
        ConnectionManager::Timing timing;
        timing.destructionSleepMs = 5;
        controller->connectionManager()->setTiming(timing);
        browser = std::make_unique<ControlFileStorage>();
        // The size and the show matter: clickRow aims at the middle of a row's rectangle, which
        // has to lie inside the laid-out viewport.
        browser->resize(1300, 700);
        browser->show();
        requests = std::make_unique<FileStorageRequests>(browser.get(), nullptr, browser.get());
        requests->setMachineController(controller.get());
    }
    void TearDown() override
    {
        // The handler was given raw pointers to the browser and the controller, so it goes before
        // them. The machine stops last, when no controller is left to talk to it.
        requests.reset();
        browser.reset();
        controller.reset();
        machine.stop();
        CNCStateManager::getInstance().reset();
    }
    // Opening the link is enough to get a listing, as the initial sequence asks for it. The wait
    // ends at the first visible row, so a card that lists nothing would run into the timeout;
    // tests of such a card open the link themselves.
    testing::AssertionResult connectAndList()
    {
        if (!machine.startTcp())
            return testing::AssertionFailure() << "the fake machine does not listen";
        if (!controller->open(ConnectionType::WiFi, "127.0.0.1:" + std::to_string(machine.port())))
            return testing::AssertionFailure() << "the controller cannot open the link";
        return pumpUntil("the first listing", [this] { return rows() > 0; });
    }
    // A status text in place of the table counts as no rows, whatever the model still holds.
    int rows() const { return browser->isStatusShown() ? 0 : browser->fileModel()->rowCount(); }
    // Names come in the model's row order, so comparing them with a list also checks the sorting.
    QStringList names() const
    {
        QStringList shown;
        for (int r = 0; r < browser->fileModel()->rowCount(); ++r)
            shown << browser->fileModel()->getItem(browser->fileModel()->index(r, 0)).name;
        return shown;
    }
    // Waits for the next listing to hold exactly `expected`.
    testing::AssertionResult listed(const QStringList& expected)
    {
        // The answer arrives through the event loop, hence the pumping. Names that are already on
        // show meet the condition too, so a step that must prove a fresh listing has to check
        // something more, as the rename below does with the path.
        return pumpUntil("the listing " + expected.join(',').toStdString(),
                         [&] { return names() == expected; });
    }
    QTableView* table() const { return browser->findChild<QTableView*>("tableView"); }
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // table. With the control modifier the row joins the selection instead of replacing it.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers,
                          table()->visualRect(browser->fileModel()->index(row, 1)).center());
    }
    // The button's handler runs inside this call, modal boxes included, so their answers must be
    // queued before the click.
    void click(const char* name)
    {
        QTest::mouseClick(browser->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    // Asks the fake's card directly, so the result does not depend on what the page shows.
    bool cardHas(const std::string& path)
    {
        return machine.withCore([&](fakemachine::FakeMachineCore& core) {
            return core.hasFile(path) || core.hasFolder(path);
        });
    }

    // Declared first, so it is built before the other members and destroyed after them.
    AppSandbox sandbox;
    fakemachine::FakeMachine machine;
    std::unique_ptr<MachineController> controller;
    std::unique_ptr<ControlFileStorage> browser;
    std::unique_ptr<FileStorageRequests> requests;
};

} // namespace

// The steps build on each other: every row number below refers to the table as the step before it
// left it.
TEST_F(StorageFileOpsOnFake, FoldersDeletionsAndARenameReachTheCard)
{
    ASSERT_TRUE(connectAndList());
    // Folders come before files: "full" leads although "a.nc" sorts before it by name.
    EXPECT_EQ(names(), (QStringList{"full", "a.nc", "b.nc"}));
    EXPECT_EQ(browser->fileModel()->getItem(browser->fileModel()->index(1, 0)).modified,
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));

    // A new folder with a space in its name.
    ModalScript boxes;
    // The script gets the dialog in place of a user: it fills in the text and returns the code a
    // press of OK would give.
    boxes.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        static_cast<QInputDialog&>(dialog).setTextValue("a b");
        return int(QDialog::Accepted);
    });
    click("btnBrdrNewFolder");
    // The space in "a b" is kept as the byte 0x01, in the listing as well as on the card. The
    // literal is split because a hex escape takes every hex digit after it, and "b" is one.
    ASSERT_TRUE(listed({QStringLiteral("a\x01"
                                       "b"),
                        "full", "a.nc", "b.nc"}));
    EXPECT_TRUE(cardHas("/sd/gcodes/a\x01"
                        "b"));
    EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("Directory created successfully!"));

    // One non-empty folder refused.
    clickRow(1);
    // The new folder took row 0, so row 1 is now "full". Yes answers the question that comes
    // before the deletion.
    boxes.answer(QMessageBox::Yes);
    click("btnBrdrDelete");
    ASSERT_TRUE(pumpUntil("the refusal", [&] {
        return boxes.boxes.back().text ==
               QStringLiteral("Deletion failed: the directory contains files or subdirectories!");
    }));
    ASSERT_TRUE(listed({QStringLiteral("a\x01"
                                       "b"),
                        "full", "a.nc", "b.nc"}));

    // A rename typed in the row's editor.
    clickRow(2);
    click("btnBrdrRename");
    // An item view makes its editors children of the viewport, so the line edit is looked up
    // there. It exists only while the row is being edited.
    auto* editor = table()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Without the selection the typed text might be added to the old name instead of replacing it.
    editor->selectAll();
    QTest::keyClicks(editor, "c.nc");
    QTest::keyClick(editor, Qt::Key_Return);
    // "c.nc" sorts after "b.nc", so the renamed file moves from row 2 to row 3, the row whose path
    // is read next.
    ASSERT_TRUE(listed({QStringLiteral("a\x01"
                                       "b"),
                        "full", "b.nc", "c.nc"}));
    // The machine's next listing, not only the row's new name.
    ASSERT_TRUE(pumpUntil("the listing after the move", [&] {
        return browser->fileModel()->getItem(browser->fileModel()->index(3, 0)).path ==
               QStringLiteral("/sd/gcodes/c.nc");
    }));
    EXPECT_TRUE(cardHas("/sd/gcodes/c.nc"));
    EXPECT_FALSE(cardHas("/sd/gcodes/a.nc"));

    // Two files and the non-empty folder in one run: the folder is reported.
    clickRow(1);
    // Rows 1 to 3 are "full", "b.nc" and "c.nc"; the empty folder in row 0 stays out of the run.
    clickRow(2, Qt::ControlModifier);
    clickRow(3, Qt::ControlModifier);
    ASSERT_EQ(browser->selectedItems().size(), 3);
    boxes.answer(QMessageBox::Yes);
    click("btnBrdrDelete");
    // The title tells the report at the end of the run from the question that started it.
    ASSERT_TRUE(pumpUntil("the run's report",
                          [&] { return boxes.boxes.back().title == QStringLiteral("Tips"); }));
    // Only the path that failed is named. The text holds an invisible U+200C before the line
    // break, which has to match as well.
    EXPECT_EQ(boxes.boxes.back().text,
              QStringLiteral("The following directories or files failed to be deleted!\u200C\n"
                             "/sd/gcodes/full"));
    ASSERT_TRUE(listed({QStringLiteral("a\x01"
                                       "b"),
                        "full"}));
    EXPECT_FALSE(cardHas("/sd/gcodes/b.nc"));
    EXPECT_TRUE(cardHas("/sd/gcodes/full/inner.nc"));
}

TEST_F(StorageFileOpsOnFake, AnUploadUnderATakenNameIsRenamedFirstAndADownloadArrivesWhole)
{
    ASSERT_TRUE(connectAndList());
    QTemporaryDir local;
    const QString job = local.filePath("a.nc");
    const QByteArray content = "G21\nG0 X5 Y5\nM02\n";
    {
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ModalScript boxes;
    // Queued before the click on Upload, which opens the file choice, then the question, then the
    // rename dialog.
    boxes.answerFile({job});
    // "Rename" in the question, then a name typed into the rename dialog.
    boxes.act([](QDialog& dialog, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.text,
                  QStringLiteral("The file a.nc already exists. What would you like to do?"));
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Rename"))
                button->click();
        return 0;
    });
    QString refusal;
    // The error is read before the name changes: the dialog opens with the taken name already
    // refused. It is kept in a variable outside so that it can be checked once the click has
    // returned.
    boxes.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto* name = dialog.findChild<QLineEdit*>("lineEdit_UploadFileName");
        refusal = dialog.findChild<QLabel*>("lblUploadRenameError")->text();
        name->setText("renamed.nc");
        dialog.accept();
        // Returns what the dialog itself settled on after accept(), not an assumed code.
        return dialog.result();
    });
    click("pushButton_Upload");
    EXPECT_EQ(refusal, QStringLiteral("Name already exists."));
    // The machine records a verdict when the upload is over; its checksum result shows that the
    // content arrived unchanged under the new name.
    ASSERT_TRUE(pumpUntil("the upload's verdict", [&] { return !machine.verdicts().empty(); }));
    const auto verdict = machine.verdicts().front();
    EXPECT_EQ(verdict.path, "/sd/gcodes/renamed.nc");
    EXPECT_TRUE(verdict.md5Match) << verdict.error;
    ASSERT_TRUE(listed({"full", "a.nc", "b.nc", "renamed.nc"}));

    // Download b.nc into a file of the user's choice.
    const QString target = local.filePath("copy.nc");
    // This time the file answer is the place to save to. Row 2 is "b.nc", after "full" and "a.nc".
    boxes.answerFile({target});
    clickRow(2);
    click("btnBrdrDownload");
    ASSERT_TRUE(pumpUntil("the download's notice", [&] {
        return boxes.boxes.back().text ==
               QStringLiteral("The file has been successfully downloaded!");
    }));
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("G0 X2\n"));
    // Besides the chosen target, the download leaves a copy under the card's own file name in the
    // application's data folder.
    EXPECT_TRUE(QFile::exists(AppSettings::appDataDir() + QStringLiteral("/GCodes/b.nc")));
}

// The machine reads every answer as the answer to the command it was sent
// last: a deletion run started while a listing is still on its way (the
// file page just opened) waits for the listing, and each deletion gets its
// own answer.
TEST_F(StorageFileOpsOnFake, CardCommandsWaitForTheAnswerBeforeThem)
{
    ASSERT_TRUE(connectAndList());
    // Rows 0 to 2 are "full", "a.nc" and "b.nc", so the deletion that fails comes first and must
    // not stop the other two.
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    clickRow(2, Qt::ControlModifier);
    ASSERT_EQ(browser->selectedItems().size(), 3);
    ModalScript boxes;
    boxes.answer(QMessageBox::Yes);
    // Puts a listing on its way. No wait stands between this and the two checks after the click,
    // so they see the listing still unanswered.
    browser->emitLsCmd();
    click("btnBrdrDelete");
    EXPECT_TRUE(requests->awaitingAnswer());
    // Three items are selected but one command waits: the run hands in a deletion only when the
    // one before it has its answer.
    EXPECT_EQ(requests->waitingCommands(), 1) << "the first deletion waits for the listing";
    ASSERT_TRUE(pumpUntil("the run's report", [&] {
        // back() on an empty vector is undefined, so emptiness is tested first.
        return !boxes.boxes.empty() && boxes.boxes.back().title == "Tips";
    }));
    EXPECT_EQ(boxes.boxes.back().text,
              QStringLiteral("The following directories or files failed to be deleted!\u200C\n"
                             "/sd/gcodes/full"));
    ASSERT_TRUE(listed({"full"}));
    EXPECT_FALSE(cardHas("/sd/gcodes/a.nc"));
    EXPECT_FALSE(cardHas("/sd/gcodes/b.nc"));
    EXPECT_TRUE(cardHas("/sd/gcodes/full/inner.nc"));
    ASSERT_TRUE(pumpUntil("the card free again", [&] { return !requests->awaitingAnswer(); }));
    EXPECT_EQ(requests->waitingCommands(), 0);
}

TEST_F(StorageFileOpsOnFake, AReconnectionResetsThePageAndListsAgain)
{
    ASSERT_TRUE(connectAndList());
    // Created after the first listing, so the spy counts only requests made from here on.
    QSignalSpy listings(browser.get(), &ControlFileStorage::requestCmdLsGCodes);
    // A plain connection event is not a reconnection.
    emit controller->sigConnectionState(StateConnected);
    EXPECT_TRUE(listings.isEmpty());
    // The link itself stays up; the states are emitted by hand. Connected asks for a listing only
    // when Reconnecting came before it.
    emit controller->sigConnectionState(StateReconnecting);
    emit controller->sigConnectionState(StateConnected);
    ASSERT_EQ(listings.size(), 1);
    EXPECT_EQ(listings[0][0].toByteArray(), QByteArray("/sd/gcodes"));
    EXPECT_TRUE(browser->isStatusShown()) << "reset to the G-code root until the reply";
    ASSERT_TRUE(listed({"full", "a.nc", "b.nc"}));
}

// An empty card: the machine answers the listing with an error, which the
// page shows with what the user can do, and an upload, at hand, makes the
// folder that lists next.
TEST_F(StorageFileOpsOnFake, StorageMachineErrorShownWithNewFolderAndUploadAtHand)
{
    // With the card cleared there is no /sd/gcodes folder to list. Only the configuration file is
    // put back.
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.clearCard();
        core.putFile("/sd/config.txt", bytesOf("# controller configuration\n"));
    });
    ASSERT_TRUE(machine.startTcp());
    ASSERT_TRUE(
        controller->open(ConnectionType::WiFi, "127.0.0.1:" + std::to_string(machine.port())));
    ASSERT_TRUE(pumpUntil("the machine's refusal", [&] {
        return browser->isStatusShown() &&
               browser->statusText().contains(QLatin1String("Error: no folder /sd/gcodes"));
    })) << browser->statusText().toStdString();
    EXPECT_TRUE(browser->statusText().contains(QLatin1String("Upload a file or create a folder")))
        << browser->statusText().toStdString();
    // An error is an answer too: it must free the queue, or the upload below would wait behind the
    // failed listing.
    EXPECT_FALSE(requests->awaitingAnswer()) << "the card takes the next command";
    for (const char* name : {"btnBrdrNewFolder", "pushButton_Upload"})
        EXPECT_TRUE(browser->findChild<QPushButton*>(name)->isEnabled()) << name;
    // There is nothing to search while the status text is shown; the field comes back with the
    // first listing.
    EXPECT_FALSE(browser->findChild<QLineEdit*>("lineEdit_FileSearch")->isEnabled());

    QTemporaryDir local;
    const QString job = local.filePath("first.nc");
    {
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("G0 X1\n");
    }
    ModalScript boxes;
    boxes.answerFile({job});
    click("pushButton_Upload");
    ASSERT_TRUE(pumpUntil("the upload's verdict", [&] { return !machine.verdicts().empty(); }));
    EXPECT_TRUE(machine.verdicts().front().md5Match) << machine.verdicts().front().error;
    ASSERT_TRUE(listed({"first.nc"}));
    EXPECT_FALSE(browser->isStatusShown());
    EXPECT_TRUE(browser->findChild<QLineEdit*>("lineEdit_FileSearch")->isEnabled());
}

// A machine that never answers the listing: once the wait ends the page
// says so instead of "Loading...", and G-Codes asks again.
TEST_F(StorageFileOpsOnFake, StorageMachineErrorOfSilenceEndsTheLoadingAndGCodesAsksAgain)
{
    const std::string listing = "ls -e -s /sd/gcodes";
    // An empty list of frames makes the machine take this exact command and answer nothing.
    machine.withCore([&](fakemachine::FakeMachineCore& core) { core.setReply(listing, {}); });
    // Set before the link opens, so that the first listing already runs under the short wait.
    requests->setAnswerTimeoutMs(100);
    ASSERT_TRUE(machine.startTcp());
    ASSERT_TRUE(
        controller->open(ConnectionType::WiFi, "127.0.0.1:" + std::to_string(machine.port())));
    ASSERT_TRUE(pumpUntil("the end of the wait", [&] {
        return browser->isStatusShown() &&
               browser->statusText().contains(QLatin1String("did not answer"));
    })) << browser->statusText().toStdString();
    EXPECT_FALSE(requests->awaitingAnswer());
    EXPECT_TRUE(browser->findChild<QPushButton*>("pushButton_Upload")->isEnabled());

    machine.withCore([&](fakemachine::FakeMachineCore& core) {
        // Type 0x83 carries the rows of the listing and 0x84 ends it.
        core.setReply(listing,
                      {frame(0x83, "late.nc 6 20240101120000\r\n"), frame(0x84, "ls finished")});
    });
    click("pushButton_GCodes");
    ASSERT_TRUE(listed({"late.nc"}));
}
