// The Device page's empty pages say what they wait for, by hand in the
// program's window with no machine connected: the parameter page names
// the missing machine instead of a "Machine" row and zeros; the
// add-device dialog's scan that hears no machine says so and how to add
// one by its address, and its Bluetooth tab tells a host without an
// adapter from a quiet radio. The Bluetooth stack is the fake one.
#include "machine/ble/BleWorker.h"
#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakeble/FakeBleBackend.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/connection/AddDeviceDlg.h"
#include "ui/device/connection/ControlParameterSettings.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

using testwait::pumpUntil;

class EmptyPagesSayOnTheDevicePage : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CNCStateManager::getInstance().reset();
        BluetoothDeviceScanner::clearCache();
        // A network of the test's own on which no machine answers.
        ASSERT_TRUE(network.claimAddress(machine));
        ASSERT_TRUE(network.setUp({}, QStringLiteral("Silent")));
        network.udp.setReplies({});
    }
    void TearDown() override
    {
        delete window.data();
        BleWorker::instance()->queryBluetoothHardwareEnabled();
        stack->settle();
        machine.stop();
        network.tearDown();
        CNCStateManager::getInstance().reset();
        WindowFixture::TearDown();
    }

    // A shown label of the dialog, once the scan is over.
    QLabel* noteAfterScan(AddDeviceDlg* adding, const char* name)
    {
        QLabel* note = nullptr;
        const bool shown = pumpUntil(name, [&] {
            note = adding->findChild<QLabel*>(QString::fromLatin1(name));
            return !list->isWirelessScanRunning() && byhand::onScreen(note);
        });
        return shown ? note : nullptr;
    }

    std::shared_ptr<FakeBleBackend> stack = std::make_shared<FakeBleBackend>();
    FakeBleBackend::Install install{stack};
    KnownMachineNetwork network;
    fakemachine::FakeMachine machine;
    DevicesConnectDlg* list = nullptr;
};

} // namespace

TEST_F(EmptyPagesSayOnTheDevicePage, NoMachineNoAdapterAndNothingHeardAreSaid)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));

    // Parameters without a machine: one line, no rows to edit.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Parameter Settings")));
    ControlParameterSettings* parameters = page->parameterPage();
    ASSERT_TRUE(pumpUntil("the parameter page", [&] { return byhand::onScreen(parameters); }));
    auto* waiting = parameters->findChild<QLabel*>(QStringLiteral("lblNoMachineParameters"));
    ASSERT_TRUE(byhand::onScreen(waiting)) << "the page shows rows of no machine";
    EXPECT_EQ(waiting->text(), "Connect a machine to read and change its parameters.");
    EXPECT_FALSE(byhand::onScreen(parameters->pages()));
    EXPECT_FALSE(byhand::onScreen(parameters->applyButton()));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("parameters-without-machine")).isEmpty());

    // A scan that hears nothing says so on the Wi-Fi tab and points to the
    // address button beside it.
    ASSERT_TRUE(devicelist::open(page, list));
    ASSERT_TRUE(byhand::click(list, QStringLiteral("btnBrdrAddDevice")));
    AddDeviceDlg* adding = list->addDeviceDialog();
    ASSERT_TRUE(pumpUntil("the add-device dialog", [&] { return byhand::onScreen(adding); }));
    QLabel* nothingHeard = noteAfterScan(adding, "lblNoWifiMachine");
    ASSERT_NE(nothingHeard, nullptr) << "the empty Wi-Fi list says nothing";
    EXPECT_TRUE(nothingHeard->text().startsWith("No new machine found on the network."));
    EXPECT_TRUE(nothingHeard->text().contains("\"via IP connection\""));
    EXPECT_TRUE(byhand::onScreen(adding->findChild<QWidget*>(QStringLiteral("btnIPConnect"))));
    EXPECT_FALSE(byhand::saveGrab(adding, QStringLiteral("add-device-nothing-heard")).isEmpty());

    // The Bluetooth tab: first a host with no adapter, then one whose
    // adapter hears no machine (a fresh scan by Refresh).
    ASSERT_TRUE(byhand::click(adding, QStringLiteral("btnTabBluetooth")));
    QLabel* noAdapter = noteAfterScan(adding, "lblNoBluetoothMachine");
    ASSERT_NE(noAdapter, nullptr) << "the empty Bluetooth list says nothing";
    EXPECT_TRUE(noAdapter->text().startsWith("This computer has no Bluetooth adapter"));
    EXPECT_FALSE(byhand::saveGrab(adding, QStringLiteral("add-device-no-adapter")).isEmpty());

    stack->addAdapter();
    ASSERT_TRUE(byhand::click(adding, QStringLiteral("btnRefresh")));
    ASSERT_TRUE(pumpUntil("the quiet radio said", [&] {
        return !list->isWirelessScanRunning() && byhand::onScreen(noAdapter) &&
               noAdapter->text().startsWith("No machine found over Bluetooth.");
    }));
}
