// No progress dialog of the Device page lets an event in while it moves,
// and the device list drops down without one: each caller is in the middle
// of a change there (a step of the start-up, a transfer's report, the
// firmware loop's beat), and a status record, a transfer's end or a press
// taken inside would meet it half done. Against the fake machine over
// loopback TCP; an event posted just before each move must still wait
// when the move returns.

#include "machine/transport/TransState.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/UploadPurpose.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QMetaObject>
#include <QProgressDialog>

#include <functional>

namespace {

using namespace pageonfake;
using testwait::pumpUntil;

class ModalReentry : public DevicePageOnFake
{
protected:
    MachineController* controller() const { return page->machineController(); }
    // Whether an event posted before `move` was taken inside it; the event
    // is taken afterwards either way.
    bool letsAnEventIn(const std::function<void()>& move)
    {
        bool taken = false;
        QMetaObject::invokeMethod(
            page.get(), [&taken] { taken = true; }, Qt::QueuedConnection);
        move();
        const bool inside = taken;
        EXPECT_TRUE(pumpUntil("the posted event", [&] { return taken; }));
        return inside;
    }
    // The machine reports upgrade status `status` at `progress`, and the
    // page has taken it.
    ::testing::AssertionResult upgrade(int status, int progress)
    {
        machine.withCore(
            [&](fakemachine::FakeMachineCore& core) { core.setOtaStatus(status, progress); });
        bool shown = false;
        const QMetaObject::Connection watching = QObject::connect(
            controller(), &MachineController::sigStatusDataReceived, [&](const CNCStatus& record) {
                shown = shown || (record.ota1 == status && record.ota2 == progress);
            });
        machine.act([](fakemachine::FakeMachineCore& core) { return core.reportStatus(); });
        const ::testing::AssertionResult waited =
            pumpUntil("the upgrade progress", [&] { return shown; });
        QObject::disconnect(watching);
        return waited;
    }
};

} // namespace

TEST_F(ModalReentry, NoProgressDialogOfThePageLetsAnEventInWhileItMoves)
{
    struct Case
    {
        const char* name;
        std::function<QProgressDialog*()> first; // shows the dialog, moved once
        std::function<void()> move;
    };
    const Case cases[] = {
        {"the start-up's steps",
         [&] {
             page->onInitProgress(QStringLiteral("Querying machine status..."), 10);
             return page->initProgressDialog();
         },
         [&] { page->onInitProgress(QStringLiteral("Parsing configuration..."), 40); }},
        {"a transfer's reports",
         [&] {
             emit controller()->sigTransferProgress(1, 10, 10);
             return page->transferProgressDialog();
         },
         [&] { emit controller()->sigTransferProgress(5, 10, 50); }},
        {"the compression's steps",
         [&] {
             emit controller()->sigUploadCompressionProgress(30);
             return page->transferProgressDialog();
         },
         [&] { emit controller()->sigUploadCompressionProgress(60); }},
        {"the machine's decompression",
         [&] {
             page->fileRequests()->setUploadPurpose(UploadPurpose::RunUpload);
             page->sltHandleCompressFinished(4);
             page->sltHandleUpLoadFileInfo("decompart = 1");
             return page->decompressDialog();
         },
         [&] { page->sltHandleUpLoadFileInfo("decompart = 2"); }},
    };
    for (const Case& c : cases) {
        QProgressDialog* dialog = c.first();
        ASSERT_NE(dialog, nullptr) << c.name;
        ASSERT_TRUE(dialog->isVisible()) << c.name;
        ASSERT_TRUE(dialog->isModal()) << c.name;
        const int before = dialog->value();
        EXPECT_FALSE(letsAnEventIn(c.move)) << c.name;
        EXPECT_GT(dialog->value(), before) << c.name << ": the bar moved all the same";
        dialog->hide();
    }

    // The firmware loop's beat, with the machine upgrading its motion board.
    setReply(statusLine("Idle", kLk1));
    ASSERT_TRUE(upgrade(0, 0));
    page->sltResetFirmware();
    ASSERT_TRUE(page->resetLoopRunning());
    ASSERT_TRUE(upgrade(2, 30));
    clock->advance(1000);
    QProgressDialog* firmware = page->firmwareProgressDialog();
    ASSERT_NE(firmware, nullptr);
    ASSERT_EQ(firmware->value(), 30);
    ASSERT_TRUE(upgrade(2, 60));
    EXPECT_FALSE(letsAnEventIn([&] { clock->advance(1000); })) << "the firmware loop's beat";
    EXPECT_EQ(firmware->value(), 60);
}

TEST_F(ModalReentry, TheDeviceListDropsDownWithoutTurningTheLoop)
{
    EXPECT_FALSE(letsAnEventIn([&] { page->openDevConnectDlg(); }));
    ASSERT_NE(page->devicesDialog(), nullptr);
    EXPECT_TRUE(page->devicesDialog()->isVisible());
    // The press filter is in place with it: a press beside the list closes it.
    QTest::mouseClick(page.get(), Qt::LeftButton, Qt::NoModifier, QPoint(900, 650));
    EXPECT_TRUE(pumpUntil("the list closed", [&] { return !page->devicesDialog()->isVisible(); }));
}
