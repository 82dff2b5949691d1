// Provisioning a machine's Wi-Fi over Bluetooth LE by hand in the program's
// window, without a radio: the scripted Bluetooth stack with a fake machine
// advertising "Orvik_FakeMill" and answering BluFi, the real client on the
// BLE thread, and the fake machine's link and announcer at a loopback
// address of its own. The add-device dialog's Bluetooth tab lists the
// machine; a click opens the Wi-Fi setup in BluFi mode, which agrees a key
// and lists the machine's networks; a network chosen and its password
// typed, Connect sends both, encrypted; the machine joins, starts announcing
// itself, and the list finds it at its address and connects ("Idle"). The
// password reaches no log. Only input events reach the widgets, boxes are
// answered through the modal seam, and the window's picture is saved.
#include "base/AppSettings.h"
#include "machine/ble/BleWorker.h"
#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/ble/BlufiClient.h"
#include "machine/ble/BlufiKeySettings.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakeble/FakeBleAdapter.h"
#include "tests/support/fakeble/FakeBleBackend.h"
#include "tests/support/fakeble/FakeBlePeripheral.h"
#include "tests/support/fakeble/FakeBlufiDevice.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/AddDeviceDlg.h"
#include "ui/device/connection/ControlWiFiConfig.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

// Every line of Qt's message channel (the program's log goes there).
class LogLines
{
public:
    LogLines()
    {
        current() = this;
        previous = qInstallMessageHandler(&LogLines::handler);
    }
    ~LogLines()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
    }
    bool anyContains(const QString& part) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const QString& line : lines)
            if (line.contains(part))
                return true;
        return false;
    }

private:
    static LogLines*& current()
    {
        static LogLines* instance = nullptr;
        return instance;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (LogLines* self = current()) {
            std::lock_guard<std::mutex> lock(self->mutex);
            self->lines << text;
        }
    }
    QtMessageHandler previous = nullptr;
    mutable std::mutex mutex;
    QStringList lines;
};

class BlufiProvisionRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CNCStateManager::getInstance().reset();
        machine.withCore([](FakeMachineCore& core) {
            core.setReply(
                "?", {devicelist::textFrame(0x81, "<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
            devicelist::answerAsFakeMill(core, "OV1,3,0");
            core.setReply("sys-time", {devicelist::textFrame(0x90, "sys-time-data = 1,2,3600")});
        });
        ASSERT_TRUE(network.claimAddress(machine));
        ASSERT_TRUE(network.setUp({}, QStringLiteral("FakeMill")));
        // The key salt the machines share, in the program's own settings.
        ASSERT_TRUE(settingsDir.isValid());
        AppSettings::setServerSettingsDir(settingsDir.path());
        AppSettings::openServerSettings()->setValue(
            QString::fromLatin1(BlufiKeySettings::kSaltKey),
            QString::fromLatin1(FakeBlufiDevice::kTestSaltHex));
        // The machine's radio.
        BlufiClient::setPacingScale(0);
        BluetoothDeviceScanner::clearCache();
        adapter = stack->addAdapter();
        radio = stack->makePeripheral("C4:DE:E2:4F:4D:01", "Orvik_FakeMill", -52);
        blufi = std::make_unique<FakeBlufiDevice>(radio);
        blufi->setNetworks({{QStringLiteral("Shop Net?"), -45}, {QStringLiteral("Office"), -71}});
        blufi->setOnJoin([this](QString, QString) { joined = true; });
        adapter->advertise(radio);
    }
    void TearDown() override
    {
        announcer.stop();
        delete window.data();
        // The BLE thread's queued work and deletions run before the stack goes.
        BleWorker::instance()->queryBluetoothHardwareEnabled();
        stack->settle();
        blufi.reset();
        machine.stop();
        network.tearDown();
        AppSettings::setServerSettingsDir(QString());
        BlufiClient::setPacingScale(1);
        CNCStateManager::getInstance().reset();
        WindowFixture::TearDown();
    }

    QString stateText() const
    {
        auto* state = page->findChild<QLabel*>(QStringLiteral("lblDeviceState"));
        return state ? state->text() : QString();
    }

    std::shared_ptr<FakeBleBackend> stack = std::make_shared<FakeBleBackend>();
    FakeBleBackend::Install install{stack};
    std::shared_ptr<FakeBleAdapter> adapter;
    std::shared_ptr<FakeBlePeripheral> radio;
    std::unique_ptr<FakeBlufiDevice> blufi;
    std::atomic<bool> joined{false};
    QTimer announcer;
    QTemporaryDir settingsDir;
    KnownMachineNetwork network;
    FakeMachine machine;
    ControlWidget* page = nullptr;
    DevicesConnectDlg* list = nullptr;
};

} // namespace

TEST_F(BlufiProvisionRoad, BluetoothSetupJoinsTheNetworkAndTheListConnects)
{
    LogLines log;
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));

    // Once joined, the machine announces itself as a machine does.
    announcer.setInterval(100);
    QObject::connect(&announcer, &QTimer::timeout, [this] {
        if (joined)
            network.announce(page);
    });
    announcer.start();

    // The add-device dialog's Bluetooth tab lists the advertising machine.
    ASSERT_TRUE(devicelist::open(page, list));
    ASSERT_TRUE(byhand::click(list, QStringLiteral("btnBrdrAddDevice")));
    AddDeviceDlg* adding = list->addDeviceDialog();
    ASSERT_TRUE(pumpUntil("the add-device dialog", [&] { return byhand::onScreen(adding); }));
    ASSERT_TRUE(byhand::click(adding, QStringLiteral("btnTabBluetooth")));
    auto* found = adding->findChild<QListWidget*>(QStringLiteral("listWidget_bluetooth"));
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(pumpUntil("the machine listed", [&] { return found->count() == 1; }));
    EXPECT_EQ(found->item(0)->data(Qt::UserRole).toString(), "C4:DE:E2:4F:4D:01");
    ASSERT_TRUE(pumpUntil("its row laid out",
                          [&] { return !found->visualItemRect(found->item(0)).isEmpty(); }));

    // A click opens the Wi-Fi setup in BluFi mode; the key is agreed and
    // the machine's networks come in its order.
    ASSERT_TRUE(devicelist::clickRow(found, found->item(0)));
    QPointer<ControlWiFiConfig> wifi;
    ASSERT_TRUE(pumpUntil("the Wi-Fi setup", [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* setup = qobject_cast<ControlWiFiConfig*>(top); setup && setup->isVisible())
                wifi = setup;
        return !wifi.isNull();
    }));
    ASSERT_NE(wifi->client(), nullptr);
    EXPECT_EQ(wifi->client()->thread(), BleWorker::instance()->thread());
    auto* networks = wifi->findChild<QListWidget*>(QStringLiteral("listWidget"));
    ASSERT_TRUE(pumpUntil("the machine's networks", [&] { return networks->count() == 2; }));
    EXPECT_TRUE(blufi->secured());
    EXPECT_EQ(networks->item(0)->text(), "Shop Net?");
    EXPECT_EQ(networks->item(1)->text(), "Office");
    ASSERT_TRUE(pumpUntil("rows laid out",
                          [&] { return !networks->visualItemRect(networks->item(0)).isEmpty(); }));

    // The network chosen, its password typed, Connect: both reach the
    // machine, which joins and reports its state.
    const QString secret = QStringLiteral("Tr0ub4dor&3 x");
    ASSERT_TRUE(devicelist::clickRow(networks, networks->item(0)));
    ASSERT_TRUE(byhand::type(byhand::find(wifi, QStringLiteral("lineEdit")), secret, Qt::Key_End));
    ASSERT_TRUE(byhand::click(wifi, QStringLiteral("btnMainConnect")));
    ASSERT_TRUE(pumpUntil("the machine joined", [&] { return joined.load(); }));
    EXPECT_EQ(blufi->ssid(), "Shop Net?");
    EXPECT_EQ(blufi->password(), secret);
    EXPECT_EQ(blufi->checksumFailures(), 0);

    // Announcing, it is found at its address and the page connects.
    ASSERT_TRUE(pumpUntil("connected at the machine's address", [&] {
        return page->identityPanel()->deviceName() == QLatin1String("FakeMill") &&
               stateText() == QLatin1String("Idle");
    }));
    EXPECT_EQ(blufi->opMode(), 1); // station mode set after the join
    EXPECT_EQ(network.tableRows().at("FakeMill"), network.machineIp());
    EXPECT_FALSE(log.anyContains(secret));
    byhand::saveGrab(window, QStringLiteral("blufi-provision-road"));
}
