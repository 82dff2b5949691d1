// The machine's SD card in the program's own window: the Device page
// connected through its device list (a click on the identity panel, a
// click on the known machine's row) to the fake machine over loopback TCP.
// "File Storage" lists the card's job folder, folders first; a double click
// opens a folder and the path bar's first button goes back; a new folder
// "a b" appears in the next listing and on the card; a rename typed in the
// row's editor reaches the card; Select fetches a job byte for byte into the
// local G-code folder; two checked files and
// a folder that is not empty go with Delete, the folder reported as failed
// at the end. Only input events reach the widgets, boxes and the folder
// name through the modal seam; the window's picture is saved for a look.
#include "base/AppSettings.h"
#include "library/LibraryPaths.h"
#include "machine/control/MachineController.h"
#include "machine/discovery/DeviceLinkSettings.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakemachine/FakeMachineUdp.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "ui/device/storage/FileSystemModel.h"

#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <string>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::Frame;
using testwait::pumpUntil;

Frame info(const std::string& text)
{
    return {0x90, fakemachine::Bytes(text.begin(), text.end())};
}

fakemachine::Bytes bytesOf(const std::string& text)
{
    return fakemachine::Bytes(text.begin(), text.end());
}

// 2048 bytes of motion lines.
std::string plateJob()
{
    std::string job;
    for (int i = 0; i < 256; ++i)
        job += "G0 X" + std::to_string(i % 10) + ".0\n";
    return job;
}

void knowMachine(const QString& name, const QString& address)
{
    {
        QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "known");
        side.setDatabaseName(LibraryPaths::databaseFile());
        ASSERT_TRUE(side.open());
        QSqlQuery query(side);
        ASSERT_TRUE(query.exec("CREATE TABLE IF NOT EXISTS t_MyDeviceList (strDeviceName TEXT "
                               "PRIMARY KEY, strIP TEXT)"));
        ASSERT_TRUE(query.prepare("INSERT INTO t_MyDeviceList VALUES (?, ?)"));
        query.addBindValue(name);
        query.addBindValue(address);
        ASSERT_TRUE(query.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("known"));
}

class StorageBrowserRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CNCStateManager::getInstance().reset();
        machine.withCore([](FakeMachineCore& core) {
            const std::string status = "<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>";
            core.setReply("?", {{0x81, bytesOf(status)}});
            core.putFile("/sd/config.txt", bytesOf("wifi.machine_name = Shop\n"));
            core.setReply("model", {info("model = OV1, 3, 0")});
            core.setReply("sn-get", {info("sn = AB")});
            core.setReply("sys-time", {info("sys-time-data = 1,2,3600")});
            core.putFile("/sd/gcodes/plate.nc", bytesOf(plateJob()), "20240131235959");
            core.putFile("/sd/gcodes/small.nc", bytesOf("G0 X1\n"));
            core.putFile("/sd/gcodes/jobs/inner.nc", bytesOf("G0 X2\n"));
        });
        ASSERT_TRUE(udp.listen(QHostAddress::LocalHost));
        savedLink = DeviceLinkSettings::programDefaults();
        DeviceLinkSettings& link = DeviceLinkSettings::programDefaults();
        link.localPort = 0;
        link.queryPort = udp.port();
        link.broadcastAddress = QHostAddress::LocalHost;
        link.resolveTimeoutMs = 300;
        link.discoveryMs = 300;
        link.queryResendMs = 50;
    }
    void TearDown() override
    {
        delete window.data();
        machine.stop();
        CNCStateManager::getInstance().reset();
        DeviceLinkSettings::programDefaults() = savedLink;
        WindowFixture::TearDown();
    }
    QStringList names(const FileSystemModel* model) const
    {
        QStringList shown;
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->getItem(model->index(r, 0)).name;
        return shown;
    }
    bool cardHas(const std::string& path)
    {
        return machine.withCore(
            [&](FakeMachineCore& core) { return core.hasFile(path) || core.hasFolder(path); });
    }

    FakeMachine machine;
    FakeMachineUdp udp;
    DeviceLinkSettings savedLink;
};

} // namespace

TEST_F(StorageBrowserRoad, ListOpenCreateAndDeleteOnTheCard)
{
    ASSERT_TRUE(machine.startTcp());
    knowMachine(QStringLiteral("Shop"), QStringLiteral("127.0.0.1:%1").arg(machine.port()));
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));

    // Connect the known machine from the device list.
    ASSERT_TRUE(byhand::click(page->identityPanel()));
    DevicesConnectDlg* list = page->devicesDialog();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pumpUntil("the list", [&] { return list->isVisible(); }));
    auto* rows = list->findChild<QListWidget*>(QStringLiteral("listWidget"));
    ASSERT_TRUE(pumpUntil("the known machine's row", [&] { return rows->count() > 0; }));
    MachineController* controller = page->machineController();
    QSignalSpy started(controller, &MachineController::initSequenceFinished);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->item(0)).center());
    ASSERT_TRUE(pumpUntil("the start-up sequence", [&] { return started.count() > 0; }));
    ASSERT_TRUE(controller->isConnected());

    // The file page lists the job folder: folders first, sizes and times.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("widget_FileStorage")));
    ControlFileStorage* files = page->fileStoragePage();
    ASSERT_TRUE(pumpUntil("the file page", [&] { return byhand::onScreen(files); }));
    FileSystemModel* model = files->fileModel();
    ASSERT_TRUE(pumpUntil("the card's listing", [&] {
        return names(model) == QStringList({"jobs", "plate.nc", "small.nc"}) && files->isEnabled();
    }));
    auto* table = files->findChild<QTableView*>(QStringLiteral("tableView"));
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), QStringLiteral("2.00 KB"));
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("2024-01-31 23:59:59"));
    const auto rowPoint = [&](int row) { return table->visualRect(model->index(row, 1)).center(); };

    // Into the folder and back by the path bar.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(0));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rowPoint(0));
    ASSERT_TRUE(pumpUntil("the folder's listing",
                          [&] { return names(model) == QStringList({"inner.nc"}); }));
    EXPECT_EQ(files->currentSDPath(), QStringLiteral("/sd/gcodes/jobs/"));
    QToolButton* root = nullptr;
    for (QToolButton* button : files->findChildren<QToolButton*>())
        if (button->text() == QStringLiteral("gcodes") && byhand::onScreen(button))
            root = button;
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(byhand::click(root));
    ASSERT_TRUE(pumpUntil("the job folder again", [&] {
        return names(model) == QStringList({"jobs", "plate.nc", "small.nc"});
    }));

    // A new folder with a space in its name.
    ModalScript boxes;
    boxes.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto& input = static_cast<QInputDialog&>(dialog);
        input.setTextValue(QStringLiteral("a b"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(byhand::click(files, QStringLiteral("btnBrdrNewFolder")));
    ASSERT_TRUE(pumpUntil("the new folder listed", [&] {
        return names(model) == QStringList({QStringLiteral("a\x01"
                                                           "b"),
                                            "jobs", "plate.nc", "small.nc"});
    }));
    EXPECT_TRUE(cardHas("/sd/gcodes/a\x01"
                        "b"));

    // A rename typed into the row's editor.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(3));
    ASSERT_TRUE(byhand::click(files, QStringLiteral("btnBrdrRename")));
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("renamed.nc"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(pumpUntil("the machine's answer to the rename", [&] {
        return boxes.boxes.back().text == QStringLiteral("Rename successful!");
    }));
    // The machine's next listing, not only the row's new name.
    ASSERT_TRUE(pumpUntil("the renamed file listed", [&] {
        return model->rowCount() == 4 &&
               model->getItem(model->index(3, 0)).path == QStringLiteral("/sd/gcodes/renamed.nc");
    }));
    EXPECT_TRUE(cardHas("/sd/gcodes/renamed.nc"));

    // Select fetches the job into the local G-code folder and loads it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(2));
    ASSERT_TRUE(byhand::click(files, QStringLiteral("btnBrdrSelected")));
    ASSERT_TRUE(pumpUntil("the selected job's notice", [&] {
        for (const ModalSeam::BoxRecord& box : boxes.boxes)
            if (box.text == QStringLiteral("Select file has been loaded!"))
                return true;
        return false;
    }));
    const QString local = AppSettings::appDataDir() + QStringLiteral("/GCodes/plate.nc");
    QFile fetched(local);
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), QByteArray::fromStdString(plateJob()));

    // Two files and the folder that is not empty, then Delete.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(3));
    ASSERT_EQ(files->selectedItems().size(), 3);
    boxes.answer(QMessageBox::Yes);
    ASSERT_TRUE(byhand::click(files, QStringLiteral("btnBrdrDelete")));
    ASSERT_TRUE(pumpUntil("the run's report", [&] {
        return !boxes.boxes.empty() && boxes.boxes.back().title == QStringLiteral("Tips");
    }));
    EXPECT_EQ(boxes.boxes.back().text.toStdString(),
              QStringLiteral("The following directories or files failed to be deleted!\u200C\n"
                             "/sd/gcodes/jobs")
                  .toStdString());
    ASSERT_TRUE(pumpUntil("the listing after the run", [&] {
        return names(model) == QStringList({QStringLiteral("a\x01"
                                                           "b"),
                                            "jobs"});
    }));
    EXPECT_FALSE(cardHas("/sd/gcodes/plate.nc"));
    EXPECT_FALSE(cardHas("/sd/gcodes/renamed.nc"));
    EXPECT_TRUE(cardHas("/sd/gcodes/jobs/inner.nc"));
    byhand::saveGrab(window, QStringLiteral("storage-browser-road"));
}
