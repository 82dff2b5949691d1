// A machine reached by a typed address with its port, by hand in the
// program's window: the device list's "Add Device", its IP button, a port
// beyond 16 bits refused in words with Connect held back and the text as
// typed, then the fake machine's own loopback address and port, which
// connects and names the machine. Only input events reach the widgets;
// the dialog's picture with the refusal is saved for a look.
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakemachine/FakeManualSetup.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/AddDeviceDlg.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

using testwait::pumpUntil;

class AddressWithPortRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CNCStateManager::getInstance().reset();
        // The list's own scans stay on a loopback network of the test's.
        ASSERT_TRUE(network.claimAddress(listMachine));
        ASSERT_TRUE(network.setUp({}, QStringLiteral("Elsewhere")));
        fakemachine::ManualSetup setup;
        setup.machineName = "PortMill";
        machine.withCore([&](fakemachine::FakeMachineCore& core) {
            fakemachine::applyManualSetup(core, setup);
        });
        ASSERT_TRUE(machine.startTcp());
    }
    void TearDown() override
    {
        delete window.data();
        machine.stop();
        listMachine.stop();
        network.tearDown();
        CNCStateManager::getInstance().reset();
        WindowFixture::TearDown();
    }

    KnownMachineNetwork network;
    fakemachine::FakeMachine listMachine;
    fakemachine::FakeMachine machine; // at 127.0.0.1 and a port of its own
};

} // namespace

TEST_F(AddressWithPortRoad, AddressWithPortTypedInTheIpDialogConnectsAsTyped)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    DevicesConnectDlg* list = nullptr;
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
    // Its title bar says what it is for.
    EXPECT_EQ(ipDialog->windowTitle(), "Connect by IP Address");
    auto* field = byhand::findAs<QLineEdit>(ipDialog, QStringLiteral("lineEdit"));
    auto* connect = byhand::findAs<QPushButton>(ipDialog, QStringLiteral("btnMainConnect"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(connect, nullptr);

    // A port beyond 16 bits: refused in words, the text as typed.
    const QString tooFar = QStringLiteral("127.0.0.1:%1").arg(machine.port() + 100000);
    ASSERT_TRUE(byhand::type(field, tooFar, Qt::Key_End));
    EXPECT_EQ(field->text(), tooFar);
    EXPECT_FALSE(connect->isEnabled());
    auto* problem = byhand::findAs<QLabel>(ipDialog, QStringLiteral("lblAddressProblem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(byhand::onScreen(problem));
    EXPECT_EQ(problem->text(), "The port after \":\" must be a number from 1 to 65535.");
    byhand::saveGrab(ipDialog, QStringLiteral("address-with-port-refused"));

    // The machine's own address and port connect, as typed.
    const QString address = QStringLiteral("127.0.0.1:%1").arg(machine.port());
    ASSERT_TRUE(byhand::type(field, address, Qt::Key_End));
    EXPECT_EQ(field->text(), address);
    EXPECT_FALSE(byhand::onScreen(problem));
    QSignalSpy started(page->machineController(), &MachineController::initSequenceFinished);
    ASSERT_TRUE(byhand::click(connect));
    ASSERT_TRUE(pumpUntil("the start-up sequence", [&] { return started.count() > 0; }));
    EXPECT_TRUE(started.at(0).at(0).toBool()) << started.at(0).at(1).toString().toStdString();
    EXPECT_EQ(machine.acceptedClients(), 1);
    EXPECT_EQ(listMachine.acceptedClients(), 0);
    EXPECT_EQ(page->identityPanel()->deviceName(), "PortMill");
    ASSERT_TRUE(
        pumpUntil("the wireless scan over", [&] { return !list->isWirelessScanRunning(); }));
}
