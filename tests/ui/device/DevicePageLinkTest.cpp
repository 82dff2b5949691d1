// The Device page's side of the device list, against the fake machine over
// loopback TCP: no controller until the identity panel is first pressed,
// which drops the list down and a second press folds it; the list's choice
// opens the link and names the machine on the panel (its own name, or the
// machine's configured one) with the link's icon, a refused open leaves
// the panel as it was; the Wi-Fi button follows a connected, idle machine;
// a connected page takes a job over without asking.

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using fakemachine::Frame;
using testwait::pumpUntil;

Frame frame(uint8_t type, const std::string& text)
{
    return {type, fakemachine::Bytes(text.begin(), text.end())};
}

class DevicePageLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CNCStateManager::getInstance().reset();
        machine.withCore([](fakemachine::FakeMachineCore& core) {
            core.setReply("?", {frame(0x81, "<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
            const std::string config = "wifi.machine_name = Lathe\n";
            core.putFile("/sd/config.txt", fakemachine::Bytes(config.begin(), config.end()));
            core.setReply("sn-get", {frame(0x90, "sn = AB")});
            core.setReply("sys-time", {frame(0x90, "sys-time-data = 1,2,3600")});
        });
        page = std::make_unique<ControlWidget>();
        page->resize(1000, 700);
    }
    void TearDown() override
    {
        page.reset();
        machine.stop();
        CNCStateManager::getInstance().reset();
    }

    void pressIdentity()
    {
        QWidget* panel = page->identityPanel();
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
    }

    QString shownName() const { return page->identityPanel()->deviceName(); }
    QString typeIcon() const
    {
        return page->findChild<QLabel*>(QStringLiteral("lblDevConnTypeIcon"))->styleSheet();
    }

    std::string fakeAddress() const { return "127.0.0.1:" + std::to_string(machine.port()); }

    ::testing::AssertionResult connectAs(const QString& name)
    {
        if (!machine.startTcp())
            return ::testing::AssertionFailure() << "the fake does not listen";
        MachineController* controller = page->machineController();
        QSignalSpy started(controller, &MachineController::initSequenceFinished);
        if (!page->sltConnectDev(QString::fromStdString(fakeAddress()), ConnectionType::WiFi, name))
            return ::testing::AssertionFailure() << "the link did not open";
        return pumpUntil("the start-up sequence", [&] { return started.count() > 0; });
    }

    // The link's failures are told in boxes.
    ModalScript boxes;
    fakemachine::FakeMachine machine;
    std::unique_ptr<ControlWidget> page;
};

} // namespace

TEST_F(DevicePageLink, TheFirstPressMakesTheControllerAndDropsTheListDown)
{
    page->show();
    ASSERT_TRUE(pumpUntil("the page", [&] { return page->isVisible(); }));
    EXPECT_FALSE(page->hasMachineController());
    EXPECT_EQ(page->devicesDialog(), nullptr);
    EXPECT_EQ(shownName(), "No Device");
    EXPECT_EQ(typeIcon(), "image: none;");

    pressIdentity();
    ASSERT_NE(page->devicesDialog(), nullptr);
    EXPECT_TRUE(page->hasMachineController());
    DevicesConnectDlg* list = page->devicesDialog();
    EXPECT_TRUE(list->isVisible());
    // Under the panel, its left edge on the panel's.
    const QRect panel(page->identityPanel()->mapToGlobal(QPoint()), page->identityPanel()->size());
    EXPECT_EQ(list->x(), panel.left());
    EXPECT_GT(list->y(), panel.bottom());

    // A press on the panel while the list is down folds it; the next opens
    // the same list again.
    pressIdentity();
    EXPECT_FALSE(list->isVisible());
    pressIdentity();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(page->devicesDialog(), list);

    // A press elsewhere on the page closes it.
    QWidget* navigation = page->findChild<QWidget*>(QStringLiteral("stackedWidget"));
    QTest::mouseClick(navigation, Qt::LeftButton, {}, navigation->rect().center());
    EXPECT_FALSE(list->isVisible());
}

TEST_F(DevicePageLink, TheListsChoiceOpensTheLinkAndNamesTheMachine)
{
    // A refused open changes nothing.
    EXPECT_FALSE(page->sltConnectDev(QStringLiteral("127.0.0.1:notaport"), ConnectionType::WiFi,
                                     QStringLiteral("Shop")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Connection Failed");
    EXPECT_EQ(shownName(), "No Device");
    EXPECT_EQ(typeIcon(), "image: none;");
    EXPECT_FALSE(page->isDeviceConnected());

    ASSERT_TRUE(machine.startTcp());
    MachineController* controller = page->machineController();
    QSignalSpy started(controller, &MachineController::initSequenceFinished);
    ASSERT_TRUE(page->sltConnectDev(QString::fromStdString(fakeAddress()), ConnectionType::WiFi,
                                    QStringLiteral("Shop")));
    EXPECT_TRUE(page->isDeviceConnected());
    EXPECT_EQ(shownName(), "Shop");
    EXPECT_EQ(typeIcon(), DeviceIdentityPanel::typeIconStyleSheet(ConnectionType::WiFi));
    // Once started, the panel shows the name the machine is configured with.
    ASSERT_TRUE(pumpUntil("the start-up sequence", [&] { return started.count() > 0; }));
    EXPECT_EQ(shownName(), "Lathe");
}

TEST_F(DevicePageLink, WithoutANameThePanelShowsTheConfiguredOne)
{
    // A typed address names no machine: the panel takes the name the
    // machine is configured with.
    ASSERT_TRUE(connectAs(QString()));
    EXPECT_EQ(shownName(), "Lathe");
    EXPECT_EQ(typeIcon(), DeviceIdentityPanel::typeIconStyleSheet(ConnectionType::WiFi));
}

TEST_F(DevicePageLink, TheWifiButtonFollowsAConnectedIdleMachine)
{
    page->show();
    pressIdentity();
    DevicesConnectDlg* list = page->devicesDialog();
    auto* wifi = list->findChild<QPushButton*>(QStringLiteral("btnBrdrWifiConfig"));
    ASSERT_NE(wifi, nullptr);
    // Not connected: the button is there and says why it cannot help.
    EXPECT_TRUE(wifi->isEnabled());
    {
        ModalScript boxes;
        QTest::mouseClick(wifi, Qt::LeftButton);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "Warning");
        EXPECT_EQ(boxes.boxes[0].text, "Please connect to machine first.");
    }
    page->updateButtonState(QStringLiteral("Idle"));
    EXPECT_FALSE(wifi->isEnabled());

    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    ASSERT_TRUE(pumpUntil("an idle report", [&] { return wifi->isEnabled(); }));
    auto* state = page->findChild<QLabel*>(QStringLiteral("lblDeviceState"));
    EXPECT_EQ(state->text(), "Idle");
    page->updateButtonState(QStringLiteral("Run"));
    EXPECT_FALSE(wifi->isEnabled());
    page->updateButtonState(QStringLiteral("Idle"));
    EXPECT_TRUE(wifi->isEnabled());
}

TEST_F(DevicePageLink, AConnectedPageTakesAJobOverWithoutAsking)
{
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.nc"));
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("G0 X1\n");
    file.close();
    ModalScript boxes;
    page->sendToMachine(job);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(page->loadedFile(), job);
}

TEST_F(DevicePageLink, ANewOpeningReplacesTheLinkAndItsStartUpGoesThrough)
{
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    MachineController* controller = page->machineController();
    QSignalSpy finished(controller, &MachineController::initSequenceFinished);
    // The same machine again, by its address: the old link's end may be
    // reported after the new one opened, and must not end its start-up.
    ASSERT_TRUE(page->sltConnectDev(QString::fromStdString(fakeAddress()), ConnectionType::WiFi,
                                    QString()));
    ASSERT_TRUE(pumpUntil("the start-up sequence", [&] { return finished.count() > 0; }));
    EXPECT_TRUE(finished.at(0).at(0).toBool()) << finished.at(0).at(1).toString().toStdString();
    EXPECT_TRUE(page->isDeviceConnected());
    EXPECT_EQ(shownName(), "Lathe");
}
