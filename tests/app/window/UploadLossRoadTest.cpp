// A link pulled mid-upload, by hand in the program's window: the Device
// page connected through its device list to the fake machine behind a
// loopback relay that goes on accepting once the machine has gone, as a
// network bridge whose controller restarts. A job uploaded from "File
// Storage" stops at its fifth block when the machine goes: the box says at
// once that the link was lost, how far the file got and what the card
// holds, never a cancel; the reconnection that follows finds the bridge
// accepting and no machine, and its box says so. Only input events reach
// the widgets; boxes and the file dialog through the modal seam; the
// window's picture is saved at each box for a look.
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/discovery/DeviceLinkSettings.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakemachine/FakeMachineUdp.h"
#include "tests/support/fakemachine/LoopbackRelay.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "ui/device/storage/FileSystemModel.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::LoopbackRelay;
using testwait::pumpUntil;

fakemachine::Bytes textOf(const std::string& text)
{
    return fakemachine::Bytes(text.begin(), text.end());
}

class UploadLossSaid : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CNCStateManager::getInstance().reset();
        machine.withCore([](FakeMachineCore& core) {
            core.setReply("?", {{0x81, textOf("<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")}});
            core.putFile("/sd/config.txt", textOf("wifi.machine_name = Shop\n"));
            core.setReply("model", {{0x90, textOf("model = OV1, 3, 0")}});
            core.setReply("sn-get", {{0x90, textOf("sn = AB")}});
            core.putFile("/sd/gcodes/small.nc", textOf("G0 X1\n"));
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
        if (relay)
            relay->stop();
        machine.stop();
        CNCStateManager::getInstance().reset();
        DeviceLinkSettings::programDefaults() = savedLink;
        WindowFixture::TearDown();
    }
    int blocksOnTheCard()
    {
        return machine.withCore([](FakeMachineCore& core) {
            int blocks = 0;
            for (const fakemachine::RecordedFrame& f : core.received())
                blocks += f.frame.type == FakeMachineCore::FileData && f.frame.payload.size() > 4;
            return blocks;
        });
    }

    FakeMachine machine;
    FakeMachineUdp udp;
    std::unique_ptr<LoopbackRelay> relay;
    DeviceLinkSettings savedLink;
};

} // namespace

TEST_F(UploadLossSaid, ALinkPulledMidUploadByHand)
{
    // Twenty blocks of 8192 bytes, the last one short.
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QString job = local.filePath(QStringLiteral("part.nc"));
    {
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text;
        for (int i = 0; text.size() < 19 * 8192 + 100; ++i)
            text +=
                "G1 X" + QByteArray::number(i % 97) + " Y" + QByteArray::number(i % 89) + " F600\n";
        file.write(text.left(19 * 8192 + 100));
    }

    ASSERT_TRUE(machine.startTcp());
    relay = std::make_unique<LoopbackRelay>(machine.port());
    ASSERT_TRUE(relay->start());
    devicelist::knowMachine(QStringLiteral("Shop"),
                            QStringLiteral("127.0.0.1:%1").arg(relay->port()));
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("Shop")));
    ConnectionManager* link = page->machineController()->connectionManager();
    // The reconnection's times move when the test moves them: what the
    // window says before that, it says at once.
    const auto linkClock = std::make_shared<ManualTimerClock>();
    link->setClock(linkClock);
    link->fileTransferManager()->setUploadSilenceLimit(1e6);

    ASSERT_TRUE(byhand::click(page, QStringLiteral("widget_FileStorage")));
    ControlFileStorage* files = page->fileStoragePage();
    ASSERT_TRUE(pumpUntil("the file page", [&] {
        return byhand::onScreen(files) && files->isEnabled() && files->fileModel()->rowCount() > 0;
    }));

    // The machine asks for five blocks, then goes away behind the bridge.
    machine.withCore([](FakeMachineCore& core) {
        core.setFileType("txt");
        core.setSilenceRetries(100000);
        core.setFaultPlan(fakemachine::FaultPlan().add(
            {fakemachine::Phase::UploadRequest, 5, -1, fakemachine::FaultKind::Silence, 0, {}}));
    });
    ModalScript boxes;
    boxes.answerFile({job});
    QSignalSpy gaveUp(link, &ConnectionManager::reconnectFailed);
    ASSERT_TRUE(byhand::click(files, QStringLiteral("pushButton_Upload")));
    ASSERT_TRUE(pumpUntil("five blocks on the card", [&] { return blocksOnTheCard() == 5; }));
    machine.stop();

    ASSERT_TRUE(pumpUntil("the upload's box", [&] {
        for (const ModalSeam::BoxRecord& box : boxes.boxes)
            if (box.title == QLatin1String("Upload Failed"))
                return true;
        return false;
    }));
    byhand::saveGrab(window, QStringLiteral("upload-loss-box"));
    ModalSeam::BoxRecord lost;
    for (const ModalSeam::BoxRecord& box : boxes.boxes)
        if (box.title == QLatin1String("Upload Failed"))
            lost = box;
    EXPECT_EQ(lost.text,
              QStringLiteral("File upload failed: the link to the machine was lost.\n"
                             "\"part.nc\" got as far as block 5 of 20 (40960 bytes, 25 %).\n"
                             "The machine's card holds no complete copy of it at "
                             "/sd/gcodes/part.nc; any part of it there is unfinished. Upload it "
                             "again before running it."));
    EXPECT_FALSE(link->isTransferring());
    EXPECT_FALSE(page->identityPanel()->stateLabel()->isVisible())
        << "the lost link's state word is not the machine's now";

    // The reconnection: the bridge accepts every try, no machine answers.
    ASSERT_TRUE(pumpUntil("the tries' end", [&] {
        linkClock->advance(100);
        return gaveUp.count() > 0;
    }));
    ASSERT_TRUE(pumpUntil("the Connection Failed box", [&] {
        return !boxes.boxes.empty() &&
               boxes.boxes.back().title == QLatin1String("Connection Failed");
    }));
    byhand::saveGrab(window, QStringLiteral("upload-loss-reconnect-failed"));
    EXPECT_GE(relay->clientsWithoutMachine(), 1);
    const QString failed = boxes.boxes.back().text;
    EXPECT_TRUE(failed.startsWith(
        QStringLiteral(
            "Failed to reconnect to the device after multiple attempts. 127.0.0.1:%1 accepts the "
            "connection, but no machine answers there")
            .arg(relay->port())))
        << failed.toStdString();
    for (const ModalSeam::BoxRecord& box : boxes.boxes)
        EXPECT_FALSE(box.text.contains(QLatin1String("cancel"), Qt::CaseInsensitive))
            << box.text.toStdString();
    QLabel* tile = page->identityPanel()->connectStateLabel();
    EXPECT_EQ(tile->text(), QStringLiteral("Reconnect Failed."));
    EXPECT_GE(tile->contentsRect().width(), tile->fontMetrics().horizontalAdvance(tile->text()));
}
