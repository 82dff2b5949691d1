// The machine's SD card in the program's own window: the Device page
// connected through its device list (a click on the identity panel, a
// click on the known machine's row) to the fake machine over loopback TCP.
// "File Storage" lists the card's job folder, folders first; a double click
// opens a folder and the path bar's first button goes back; a new folder
// "a b" appears in the next listing and on the card; a rename typed in the
// row's editor reaches the card; the exported plate job is uploaded under a
// name already on the card, renamed in the rename dialog and checked by the
// machine's MD5; Select fetches it byte for byte into the local G-code
// folder and the control panel shows it; two checked files and a folder
// that is not empty go with Delete, the folder reported as failed at the
// end; in the timelapse tree the preview buttons show a picture and play a
// video from the card. Only input events reach the widgets, boxes and the
// dialogs through the modal seam; the window's picture is saved for a look.
#include "base/AppSettings.h"
#include "machine/control/MachineController.h"
#include "machine/discovery/DeviceLinkSettings.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/BoxSteps.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/StoragePlateJob.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakemachine/FakeMachineUdp.h"
#include "tests/support/fakemachine/FakePlaybackServer.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "ui/device/storage/FileSystemItemDelegate.h"
#include "ui/device/storage/FileSystemModel.h"
#include "ui/device/storage/ImagePreviewDlg.h"
#include "ui/device/storage/TimelapsePreviewDlg.h"
#include "ui/device/storage/VideoOverlayWidget.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include <QBuffer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <string>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::FakePlaybackServer;
using fakemachine::Frame;
using testwait::pumpUntil;

const char kVideo[] = "/sd/videos/t1.avi";
const char kPicture[] = "/sd/videos/t1.jpg";
constexpr int kVideoFrames = 300;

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

// A picture as the machine's camera stores one.
QByteArray cameraPicture()
{
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 210));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool shown(const std::vector<ModalSeam::BoxRecord>& boxes, const QString& text)
{
    for (const ModalSeam::BoxRecord& box : boxes)
        if (box.text == text)
            return true;
    return false;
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
            const QByteArray picture = cameraPicture();
            core.putFile(kPicture, fakemachine::Bytes(picture.begin(), picture.end()));
            core.putFile(kVideo, bytesOf("timelapse"));
        });
        playback.addVideo(QString::fromLatin1(kVideo), kVideoFrames, 33333);
        AppSettings::openConfig()->setValue(QStringLiteral("Machine/videoPort"), playback.port());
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
    FakePlaybackServer playback;
    DeviceLinkSettings savedLink;
};

} // namespace

TEST_F(StorageBrowserRoad, EveryOperationOnTheCardByHand)
{
    // The plate job as the program exports it, before the window exists.
    QTemporaryDir localFiles;
    ASSERT_TRUE(localFiles.isValid());
    const QString job = localFiles.filePath(QStringLiteral("plate.nc"));
    ASSERT_NO_FATAL_FAILURE(storageroad::exportPlateJob(job));
    const QByteArray exported = contentOf(job);
    ASSERT_FALSE(exported.isEmpty());

    ASSERT_TRUE(machine.startTcp());
    devicelist::knowMachine(QStringLiteral("Shop"),
                            QStringLiteral("127.0.0.1:%1").arg(machine.port()));
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));

    // Connect the known machine from the device list.
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("Shop")));
    MachineController* controller = page->machineController();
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

    // Upload of the plate job: its name is on the card already, so the
    // question's "Rename" and a new name typed into the rename dialog.
    const QString taken = QStringLiteral("The file plate.nc already exists. What would you "
                                         "like to do?");
    boxes.answerFile({job});
    boxes.act([&](QDialog& box, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.text, taken);
        return roadsteps::clickInBox(box, QStringLiteral("Rename"));
    });
    QString firstRefusal;
    boxes.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        firstRefusal =
            byhand::findAs<QLabel>(&dialog, QStringLiteral("lblUploadRenameError"))->text();
        byhand::type(&dialog, QStringLiteral("lineEdit_UploadFileName"),
                     QStringLiteral("plate-copy.nc"));
        byhand::click(&dialog, QStringLiteral("btnMainUploadRenameConfirm"));
        const int result = dialog.result();
        dialog.hide();
        return result;
    });
    ASSERT_TRUE(byhand::click(files, QStringLiteral("pushButton_Upload")));
    ASSERT_TRUE(pumpUntil("the machine's verdict on the upload",
                          [&] { return !machine.verdicts().empty(); }));
    EXPECT_EQ(firstRefusal, QStringLiteral("Name already exists."));
    // The job's thumbnail block passed the check: no question about it.
    EXPECT_FALSE(shown(boxes.boxes,
                       QStringLiteral("Failed to process thumbnail block! Continue uploading?")));
    const fakemachine::UploadVerdict verdict = machine.verdicts().front();
    EXPECT_EQ(verdict.path, "/sd/gcodes/plate-copy.nc");
    EXPECT_TRUE(verdict.complete) << verdict.error;
    EXPECT_TRUE(verdict.md5Match) << verdict.error;
    const fakemachine::Bytes onCard = machine.withCore(
        [](FakeMachineCore& core) { return core.file("/sd/gcodes/plate-copy.nc"); });
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(onCard.data()), int(onCard.size())),
              exported);
    EXPECT_EQ(
        machine.withCore([](FakeMachineCore& core) { return core.file("/sd/gcodes/plate.nc"); }),
        bytesOf(plateJob()))
        << "the card's own plate.nc is left alone";
    const QStringList withUpload = {QStringLiteral("a\x01"
                                                   "b"),
                                    "jobs", "plate-copy.nc", "plate.nc", "renamed.nc"};
    ASSERT_TRUE(pumpUntil("the upload listed", [&] { return names(model) == withUpload; }));

    // Select fetches the uploaded job into the local G-code folder and the
    // control panel shows it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(2));
    ASSERT_TRUE(byhand::click(files, QStringLiteral("btnBrdrSelected")));
    ASSERT_TRUE(pumpUntil("the selected job's notice", [&] {
        return shown(boxes.boxes, QStringLiteral("Select file has been loaded!"));
    }));
    const QString local = AppSettings::appDataDir() + QStringLiteral("/GCodes/plate-copy.nc");
    EXPECT_EQ(contentOf(local), exported);
    ASSERT_TRUE(byhand::click(page, QStringLiteral("widget_DeviceControl")));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    ASSERT_TRUE(pumpUntil("the control panel", [&] { return byhand::onScreen(panel); }));
    GCodeGLWidget* view = panelPreview(*panel);
    ASSERT_TRUE(pumpUntil("the job in the preview", [&] { return view->getTotalLines() > 0; }));
    EXPECT_EQ(panel->getSelectLocalFilePath(), local);
    EXPECT_EQ(byhand::findAs<QLabel>(panel, QStringLiteral("lblGCodeName"))->text(),
              QStringLiteral("plate-copy.nc"));
    // The text pages hold the job's lines up to its thumbnail block.
    const int thumbnailAt = exported.indexOf(";(thumbnail_image_begin)");
    ASSERT_GT(thumbnailAt, 0);
    EXPECT_EQ(panelGCodeText(*panel)->getTotalLines(), exported.left(thumbnailAt).count('\n'));
    byhand::saveGrab(window, QStringLiteral("storage-browser-road-panel"));

    // Back on the file page, which lists the folder again.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("widget_FileStorage")));
    ASSERT_TRUE(pumpUntil("the file page again",
                          [&] { return byhand::onScreen(files) && names(model) == withUpload; }));

    // Two files and the folder that is not empty, then Delete.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(3));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(4));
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
                                            "jobs", "plate-copy.nc"});
    }));
    EXPECT_FALSE(cardHas("/sd/gcodes/plate.nc"));
    EXPECT_FALSE(cardHas("/sd/gcodes/renamed.nc"));
    EXPECT_TRUE(cardHas("/sd/gcodes/jobs/inner.nc"));
    EXPECT_TRUE(cardHas("/sd/gcodes/plate-copy.nc"));

    // The timelapse tree: the picture's preview button shows it.
    ASSERT_TRUE(byhand::click(files, QStringLiteral("pushButton_Timelapse")));
    ASSERT_TRUE(pumpUntil("the timelapse listing", [&] {
        return names(model) == QStringList({"t1.avi", "t1.jpg"}) && !files->isStatusShown();
    }));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(1));
    ASSERT_TRUE(byhand::click(files, QStringLiteral("btnBrdrPreview")));
    ASSERT_TRUE(pumpUntil("the picture's dialog", [&] {
        return files->imageDialog() && files->imageDialog()->isVisible();
    }));
    QPointer<ImagePreviewDlg> pictureDialog = files->imageDialog();
    EXPECT_EQ(pictureDialog->windowTitle(), QStringLiteral("t1.jpg"));
    EXPECT_EQ(pictureDialog->remotePath(), QString::fromLatin1(kPicture));
    EXPECT_EQ(pictureDialog->imageLabel()->pixmap(Qt::ReturnByValue).size(), QSize(320, 240));
    byhand::saveGrab(pictureDialog, QStringLiteral("storage-browser-road-picture"));
    QTest::keyClick(pictureDialog, Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil("the picture closed",
                          [&] { return pictureDialog.isNull() || !pictureDialog->isVisible(); }));

    // The video's own preview button on its row plays it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(0));
    auto* rowsDelegate = qobject_cast<FileSystemItemDelegate*>(table->itemDelegate());
    ASSERT_NE(rowsDelegate, nullptr);
    const QPoint previewButton =
        rowsDelegate->getPreviewButtonRect(table->visualRect(model->index(0, 0))).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, previewButton);
    ASSERT_TRUE(pumpUntil("the video's dialog", [&] {
        return files->timelapseDialog() && files->timelapseDialog()->isVisible();
    }));
    QPointer<TimelapsePreviewDlg> video = files->timelapseDialog();
    EXPECT_EQ(video->windowTitle(), QStringLiteral("t1.avi"));
    ASSERT_TRUE(pumpUntil("the video playing",
                          [&] { return video->lastPlayState() == VideoPreviewManager::Playing; }));
    playback.sendFrames(5);
    ASSERT_TRUE(pumpUntil("the video's frames", [&] {
        return FakePlaybackServer::indexOf(video->overlay()->frame()) == 4;
    }));
    EXPECT_TRUE(byhand::onScreen(video->overlay()));
    byhand::saveGrab(video, QStringLiteral("storage-browser-road-video"));
    byhand::saveGrab(window, QStringLiteral("storage-browser-road"));
    QTest::keyClick(video, Qt::Key_Escape);
    ASSERT_TRUE(
        pumpUntil("the video closed", [&] { return video.isNull() || !video->isVisible(); }));
}
