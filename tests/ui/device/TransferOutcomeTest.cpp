// The Device page following a transfer, against the fake machine over
// loopback TCP: the progress dialog as the transfer layer reports, a
// Cancel pressed twice, the outcome of an upload, and the machine's
// decompression report with and without a block count.

#include "machine/control/ConnectionManager.h"
#include "machine/transport/TransState.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/FileStorageRequests.h"

#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>

namespace {

using namespace pageonfake;
using testwait::pumpUntil;

class TransferOutcome : public DevicePageOnFake
{
protected:
    QProgressDialog* dialog() const { return page->transferProgressDialog(); }
    MachineController* controller() const { return page->machineController(); }
    // An upload of the storage page, so the page reads the kind Upload.
    void startStorageUpload()
    {
        const QString path = dir.filePath(QStringLiteral("job.nc"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("G0 X1\n");
        file.close();
        QSignalSpy finished(controller(), &MachineController::sigTransferFinished);
        ASSERT_TRUE(page->fileRequests()->startUpload(path, QStringLiteral("/sd/gcodes/"),
                                                      QString(), UploadPurpose::StorageUpload));
        // The real transfer has said its last word before the test speaks.
        ASSERT_TRUE(pumpUntil("the transfer's end", [&] {
            return finished.count() > 0 && !controller()->connectionManager()->isTransferring();
        }));
        ASSERT_FALSE(dialog()->isVisible());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(TransferOutcome, TheDialogFollowsTheTransfersReports)
{
    ASSERT_NE(dialog(), nullptr);
    startStorageUpload();
    emit controller()->sigUploadChecksumStarting();
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->labelText(), "Checking file...");
    EXPECT_EQ(dialog()->maximum(), 0);
    emit controller()->sigUploadCompressionProgress(30);
    EXPECT_EQ(dialog()->labelText(), "Compressing file...");
    EXPECT_EQ(dialog()->value(), 30);
    emit controller()->sigUploadTransferStarting();
    EXPECT_EQ(dialog()->labelText(), "Uploading file...");
    EXPECT_EQ(dialog()->value(), 0);
    emit controller()->sigTransferProgress(5, 10, 50);
    EXPECT_EQ(dialog()->value(), 50);
    emit controller()->sigTransferFinished(UploadSuccess, QString(), true);
    EXPECT_FALSE(dialog()->isVisible());
    // A late 100 % does not bring it back.
    emit controller()->sigTransferProgress(10, 10, 100);
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TransferOutcome, CancelTwiceCancelsOnceAndTheOutcomeResetsTheDialog)
{
    startStorageUpload();
    emit controller()->sigTransferProgress(1, 10, 10);
    ASSERT_TRUE(dialog()->isVisible());
    emit dialog()->canceled();
    EXPECT_EQ(dialog()->labelText(), "Canceling...");
    EXPECT_EQ(dialog()->maximum(), 0);
    auto* cancel = dialog()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(cancel->text(), "Canceling...");
    // Ignored while the cancel runs: progress and a second press.
    emit controller()->sigTransferProgress(2, 10, 20);
    EXPECT_EQ(dialog()->labelText(), "Canceling...");
    emit dialog()->canceled();
    emit controller()->sigTransferFinished(UploadCanceledByUser, QString(), true);
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(dialog()->maximum(), 100);
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_EQ(cancel->text(), "Cancel");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Brenwick canceled the upload!");

    struct Case
    {
        TransState state;
        const char* text;
    };
    for (const Case& c :
         {Case{UploadCanceledByMachine, "The machine canceled the upload!"},
          Case{UploadAlarm, "the machine is uploading/downloading files!, try again later!"}}) {
        boxes.boxes.clear();
        emit controller()->sigTransferFinished(c.state, QString(), true);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
    }
    boxes.boxes.clear();
    emit controller()->sigTransferFinished(UploadFailed, QString(), true);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Upload Failed");
    EXPECT_EQ(boxes.boxes[0].text, "The file could not be uploaded.");
}

TEST_F(TransferOutcome, DecompressionBelowAHundredThenSuccess)
{
    startStorageUpload();
    page->fileRequests()->setUploadPurpose(UploadPurpose::RunUpload);
    CNCStateManager::getInstance().setStrSelectFilePath("/sd/gcodes/job.nc");
    QSignalSpy decompressed(page.get(), &ControlWidget::sigFinishDepressFile);
    // No block count yet: no share is shown.
    page->sltHandleUpLoadFileInfo("decompart = 1");
    ASSERT_NE(page->decompressDialog(), nullptr);
    EXPECT_TRUE(page->decompressDialog()->isVisible());
    EXPECT_EQ(page->decompressDialog()->maximum(), 0);
    page->sltHandleCompressFinished(4);
    page->sltHandleUpLoadFileInfo("decompart = 2");
    EXPECT_EQ(page->decompressDialog()->value(), 50);
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "");
    EXPECT_EQ(decompressed.count(), 0);
    page->sltHandleUpLoadFileInfo("upload success: /sd/gcodes/job.nc");
    ASSERT_EQ(decompressed.count(), 1);
    EXPECT_EQ(decompressed.at(0).at(0).value<TransState>(), UploadSuccess);
    EXPECT_TRUE(decompressed.at(0).at(3).toBool());
    EXPECT_FALSE(page->decompressDialog()->isVisible());

    // The last line may carry the success report itself.
    page->sltHandleUpLoadFileInfo("decompart = 4 upload success: /sd/gcodes/job.nc");
    EXPECT_EQ(decompressed.count(), 2);

    // A firmware upload's report ends nothing here.
    page->fileRequests()->setUploadPurpose(UploadPurpose::Firmware);
    page->sltHandleUpLoadFileInfo("upload success: /sd/firmware.bin");
    EXPECT_EQ(decompressed.count(), 2);
}

TEST_F(TransferOutcome, ALinkLostForThirtySecondsStopsTheTransferAsTheLinksFailure)
{
    // A slow machine: every block is asked for half a second late, so the
    // transfer runs on while the test looks, and takes a stop at once.
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.setFaultPlan(fakemachine::FaultPlan().add(
            {fakemachine::Phase::UploadRequest, 1, -1, fakemachine::FaultKind::Delay, 500, ""}));
    });
    const QString path = dir.filePath(QStringLiteral("big.nc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 40000; ++i)
        file.write(QByteArray::number(i * 7919 % 100003) + "\n");
    file.close();
    ConnectionManager* link = controller()->connectionManager();
    ASSERT_TRUE(page->fileRequests()->startUpload(path, QStringLiteral("/sd/gcodes/"), QString(),
                                                  UploadPurpose::StorageUpload));
    ASSERT_TRUE(pumpUntil("the first block", [&] {
        return machine.withCore([](fakemachine::FakeMachineCore& core) {
            for (const fakemachine::RecordedFrame& f : core.received())
                if (f.frame.type == fakemachine::FakeMachineCore::FileData)
                    return true;
            return false;
        });
    }));
    ASSERT_TRUE(pumpUntil("the dialog", [&] { return dialog()->isVisible(); }));

    // The controller reports the link lost while the transfer still runs.
    emit controller()->disconnected();
    EXPECT_FALSE(dialog()->isVisible());
    clock->advance(29999);
    ASSERT_TRUE(link->isTransferring());
    EXPECT_TRUE(boxes.boxes.empty());
    // A second loss meanwhile starts no second watch.
    emit controller()->disconnected();
    clock->advance(1);
    ASSERT_TRUE(pumpUntil("the stopped transfer", [&] { return !link->isTransferring(); }));
    ASSERT_TRUE(pumpUntil("the outcome", [&] { return !boxes.boxes.empty(); }));
    // The link's failure, not the user's cancel: one box that says so.
    EXPECT_EQ(boxes.boxes[0].title, "Upload Failed");
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(
        QLatin1String("File upload failed: the link to the machine was lost.")))
        << boxes.boxes[0].text.toStdString();
    EXPECT_FALSE(boxes.boxes[0].text.contains(QLatin1String("cancel"), Qt::CaseInsensitive));
    clock->advance(30500);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    // Waited for with the page's event loop turning, as every step before:
    // a wait that held it would hold any part of the stop still queued.
    ASSERT_TRUE(pumpUntil("the machine's verdict", [&] { return !machine.verdicts().empty(); }));
    EXPECT_EQ(machine.verdicts().back().error, "cancelled by host");
}
