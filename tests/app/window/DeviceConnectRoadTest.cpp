// The device list by hand in the program's window, with the fake machine
// at its own loopback address (its announcements and name replies over
// UDP, its link over TCP) and a library file that knows "Shop" at an old
// address: a press on the identity panel opens the list, whose Wi-Fi
// button first asks to connect; the scan finds "Shop"; a click on its row
// resolves its address and connects, and table and row keep the address;
// the console reaches the machine; the Wi-Fi button opens the machine's
// Wi-Fi setup, which joins a network; a typed address names the same
// machine and adds no row; a deleted row empties the table and the next
// scan offers the machine as new. Only input events reach the widgets,
// boxes are answered through the modal seam, and the window's picture is
// saved for a look.
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/AddDeviceDlg.h"
#include "ui/device/connection/ControlWiFiConfig.h"
#include "ui/device/connection/DeviceItemWgt.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::Frame;
using testwait::pumpUntil;

Frame frame(uint8_t type, const std::string& text)
{
    return {type, fakemachine::Bytes(text.begin(), text.end())};
}

const char kConfig[] = "# controller configuration\n"
                       "wifi.machine_name = Shop\n";

class DeviceConnectRoad : public FakeMachineRoad
{
protected:
    void SetUp() override
    {
        FakeMachineRoad::SetUp();
        machine.withCore([](FakeMachineCore& core) {
            core.setReply("?", {frame(0x81, "<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
            core.putFile("/sd/config.txt",
                         fakemachine::Bytes(std::begin(kConfig), std::end(kConfig) - 1));
            core.setReply("sn-get", {frame(0x90, "sn = AB")});
            core.setReply("sys-time", {frame(0x90, "sys-time-data = 1,2,3600")});
            core.setReply("G0 X-10", {frame(0x90, "X moved to -10")});
            core.setReply("wlan -e",
                          {frame(0x83, "Home,1,-40\nCafe,0,-62,1\n"), frame(0x84, "ok")});
        });
        ASSERT_TRUE(network.claimAddress(machine));
        ASSERT_TRUE(network.setUp({{"Shop", "192.168.1.23"}}, QStringLiteral("Shop")));
        machineIp = network.machineIp();
    }

    bool machineGot(const std::string& line)
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    QString machineIp;
    ControlWidget* page = nullptr;
    DevicesConnectDlg* list = nullptr;
};

} // namespace

TEST_F(DeviceConnectRoad, ListFindConnectSetUpWifiTypeAnAddressAndForget)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    EXPECT_FALSE(page->hasMachineController());
    EXPECT_EQ(page->identityPanel()->deviceName(), "No Device");

    // The list: not connected, its Wi-Fi button only asks to connect.
    ASSERT_TRUE(devicelist::open(page, list));
    ASSERT_TRUE(byhand::click(list, QStringLiteral("btnBrdrWifiConfig")));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Warning");
    EXPECT_EQ(script.boxes[0].text, "Please connect to machine first.");

    // The scan hears "Shop" at its new address.
    ASSERT_TRUE(pumpUntil("the scan listens", [&] { return list->isPresenceScanListening(); }));
    network.announce(page);
    ASSERT_TRUE(pumpUntil("Shop found", [&] {
        return devicelist::rowIcon(list, "Shop") ==
               DeviceItemWgt::iconStyleSheet(ConnectionType::WiFi, true, false);
    }));

    // A click on its row resolves the address and connects.
    QSignalSpy started(page->machineController(), &MachineController::initSequenceFinished);
    QListWidget* rows = devicelist::rows(list);
    ASSERT_TRUE(devicelist::clickRow(rows, devicelist::rowNamed(list, "Shop")));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(page->identityPanel()->deviceName(), "Shop");
    ASSERT_TRUE(pumpUntil("the start-up sequence", [&] { return started.count() > 0; }));
    EXPECT_TRUE(started.at(0).at(0).toBool());
    EXPECT_EQ(network.tableRows().at("Shop"), machineIp);
    EXPECT_EQ(devicelist::rowNamed(list, "Shop")->data(Qt::UserRole).toString(), machineIp);

    // The console reaches the machine (a move within its travel: machine
    // zero is the +X end of its table).
    QWidget* panel = page->findChild<QWidget*>(QStringLiteral("wgtControlPanel"));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_MDI")));
    ASSERT_TRUE(
        byhand::type(panel, QStringLiteral("lineEdit_MDI_EnterCmd"), QStringLiteral("G0 X-10")));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnTxtMain_MDI_Send")));
    ASSERT_TRUE(pumpUntil("G0 X-10 at the machine", [&] { return machineGot("G0 X-10"); }));

    // The Wi-Fi button, now with an idle machine, opens its Wi-Fi setup.
    const QString secret = QStringLiteral("p w!");
    const std::string join = "wlan " + FileSystemNetworkManager::escapeString("Home") + ' ' +
                             FileSystemNetworkManager::escapeString(secret.toStdString()) + " -e";
    machine.withCore([&](FakeMachineCore& core) {
        core.setReply(join, {frame(0x83, "joined Home"), frame(0x84, "ok")});
    });
    ASSERT_TRUE(devicelist::open(page, list));
    auto* wifiButton = list->findChild<QPushButton*>(QStringLiteral("btnBrdrWifiConfig"));
    ASSERT_TRUE(pumpUntil("an idle machine", [&] { return wifiButton->isEnabled(); }));
    ASSERT_TRUE(byhand::click(wifiButton));
    QPointer<ControlWiFiConfig> wifi;
    ASSERT_TRUE(pumpUntil("the Wi-Fi setup", [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<ControlWiFiConfig*>(top); found && found->isVisible())
                wifi = found;
        return !wifi.isNull();
    }));
    auto* networks = wifi->findChild<QListWidget*>(QStringLiteral("listWidget"));
    ASSERT_TRUE(pumpUntil("the machine's networks", [&] { return networks->count() == 2; }));
    EXPECT_EQ(networks->item(0)->text(), "Home");
    ASSERT_TRUE(pumpUntil("rows laid out",
                          [&] { return !networks->visualItemRect(networks->item(0)).isEmpty(); }));
    ASSERT_TRUE(devicelist::clickRow(networks, networks->item(0)));
    ASSERT_TRUE(byhand::type(byhand::find(wifi, QStringLiteral("lineEdit")), secret, Qt::Key_End));
    const size_t boxesBefore = script.boxes.size();
    ASSERT_TRUE(byhand::click(wifi, QStringLiteral("btnMainConnect")));
    ASSERT_TRUE(pumpUntil("the join at the machine", [&] { return machineGot(join); }));
    ASSERT_TRUE(pumpUntil("the success box", [&] { return script.boxes.size() > boxesBefore; }));
    EXPECT_EQ(script.boxes.back().title, "Connect WiFi Success");
    ASSERT_TRUE(pumpUntil("the Wi-Fi setup closed", [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wifi.isNull();
    }));

    // A typed address: the machine names itself "Shop", whose row it
    // updates; no row is added.
    ASSERT_TRUE(devicelist::open(page, list));
    ASSERT_TRUE(byhand::click(list, QStringLiteral("btnBrdrAddDevice")));
    AddDeviceDlg* adding = list->addDeviceDialog();
    ASSERT_TRUE(pumpUntil("the add-device dialog", [&] { return byhand::onScreen(adding); }));
    ASSERT_TRUE(byhand::click(adding, QStringLiteral("btnIPConnect")));
    QDialog* ipDialog = nullptr;
    ASSERT_TRUE(pumpUntil("the IP dialog", [&] {
        ipDialog = adding->ipDialog();
        return ipDialog && byhand::onScreen(ipDialog);
    }));
    ASSERT_TRUE(
        byhand::type(byhand::find(ipDialog, QStringLiteral("lineEdit")), machineIp, Qt::Key_End));
    ASSERT_TRUE(byhand::click(ipDialog, QStringLiteral("btnMainConnect")));
    ASSERT_TRUE(pumpUntil("the second start-up sequence", [&] { return started.count() > 1; }));
    EXPECT_EQ(network.tableRows().size(), 1u);
    EXPECT_EQ(network.tableRows().at("Shop"), machineIp);
    EXPECT_EQ(rows->count(), 1);
    EXPECT_EQ(page->identityPanel()->deviceName(), "Shop");
    ASSERT_TRUE(
        pumpUntil("the wireless scan over", [&] { return !list->isWirelessScanRunning(); }));

    // Forgetting the row empties the table; the next scan offers "Shop" as
    // a new machine.
    ASSERT_TRUE(devicelist::open(page, list));
    auto* shopRow =
        qobject_cast<DeviceItemWgt*>(rows->itemWidget(devicelist::rowNamed(list, "Shop")));
    ASSERT_NE(shopRow, nullptr);
    ASSERT_TRUE(byhand::click(shopRow, QStringLiteral("btnImgDevDel")));
    EXPECT_TRUE(network.tableRows().empty());
    EXPECT_EQ(devicelist::rowNamed(list, "Shop"), nullptr);
    ASSERT_TRUE(byhand::click(list, QStringLiteral("btnBrdrAddDevice")));
    ASSERT_TRUE(pumpUntil("the add-device dialog", [&] { return byhand::onScreen(adding); }));
    DeviceDiscoveryService* discovery = page->machineController()->discoveryService().get();
    ASSERT_TRUE(pumpUntil("the discovery listens", [&] { return discovery->isDiscovering(); }));
    network.announce(page);
    auto* offered = adding->findChild<QListWidget*>(QStringLiteral("listWidget_wifi"));
    ASSERT_TRUE(pumpUntil("Shop offered as new", [&] {
        return offered->count() == 1 && offered->item(0)->data(Qt::UserRole + 1) == "Shop";
    }));
    EXPECT_EQ(offered->item(0)->data(Qt::UserRole).toString(), machineIp);
    byhand::saveGrab(window, QStringLiteral("device-connect-road"));
}
