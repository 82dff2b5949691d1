// Finding and following a machine by hand in the program's window: the
// fake machine's link over loopback TCP and its announcer at its own
// loopback address, a library file that knows "FakeMill". A click on the
// Device button and a press on the identity panel drop the list down,
// where the announced "FakeMill" shows as found; a click on its row
// connects ("Connecting...", the "Connecting" dialog up to 100, the name,
// "Idle" in blue); the machine's "Alarm" shows red; the diagnosis page
// starts the diagnose requests and another page stops them; the disconnect
// button gives "No Device" with no reconnection; connected again, the
// machine hanging up for good is told once. Only input events reach the
// widgets, boxes are answered through the modal seam, and the window's
// picture is saved for a look.
#include "machine/control/ConnectionManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/DeviceItemWgt.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QLabel>
#include <QProgressDialog>
#include <QSignalSpy>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

class DeviceDiscoveryRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "OV1,3,0");
            core.setReply("sys-time", {devicelist::textFrame(0x90, "sys-time-data = 1,2,3600")});
            core.setReply("diagnose\n",
                          {devicelist::textFrame(0x82, "{S:0,0|V:0|E:0,0,0,0|RSSI:-50}")});
        });
        machineSays("Idle");
    }

    // The state word the machine reports from now on.
    void machineSays(const std::string& word)
    {
        machine.withCore([&](FakeMachineCore& core) {
            core.setReply("?", {devicelist::textFrame(
                                   0x81, "<" + word + "|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
        });
    }
    long countLines(const std::string& prefix) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    QLabel* label(const char* name) const
    {
        return page->findChild<QLabel*>(QString::fromLatin1(name));
    }
    bool showsState(const char* word, const char* sheet) const
    {
        QLabel* state = label("lblDeviceState");
        return state->text() == QLatin1String(word) &&
               state->styleSheet() == QLatin1String(sheet) && byhand::onScreen(state);
    }

    ControlWidget* page = nullptr;
    DevicesConnectDlg* list = nullptr;
};

} // namespace

TEST_F(DeviceDiscoveryRoad, FoundConnectedFollowedDisconnectedAndLost)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));

    // The list down; the machine's announcement marks its row found.
    ASSERT_TRUE(devicelist::open(page, list));
    ASSERT_TRUE(pumpUntil("the scan listens", [&] { return list->isPresenceScanListening(); }));
    network.announce(page);
    ASSERT_TRUE(pumpUntil("FakeMill found", [&] {
        return devicelist::rowIcon(list, "FakeMill") ==
               DeviceItemWgt::iconStyleSheet(ConnectionType::WiFi, true, false);
    }));

    // A click on its row connects: the progress text, the start-up dialog
    // up to 100 and closed, the machine's name and its idle state in blue.
    MachineController* controller = page->machineController();
    ConnectionManager::Timing timing = controller->connectionManager()->timing();
    timing.retryDelayMs = 50;
    timing.reconnectBaseDelayMs = 50;
    controller->connectionManager()->setTiming(timing);
    QStringList progressTexts;
    QObject::connect(controller, &MachineController::sigConnectionState, page,
                     [&] { progressTexts << label("lblConnectState")->text(); });
    QString dialogTitle;
    int lastPercent = -1;
    QObject::connect(controller, &MachineController::initSequenceProgress, page,
                     [&](const QString&, int) {
                         if (QProgressDialog* dialog = page->initProgressDialog()) {
                             dialogTitle = dialog->windowTitle();
                             lastPercent = dialog->value();
                         }
                     });
    QSignalSpy started(controller, &MachineController::initSequenceFinished);
    ASSERT_TRUE(
        devicelist::clickRow(devicelist::rows(list), devicelist::rowNamed(list, "FakeMill")));
    ASSERT_TRUE(pumpUntil("the start-up", [&] { return started.count() > 0; }));
    ASSERT_TRUE(started.at(0).at(0).toBool()) << started.at(0).at(1).toString().toStdString();
    EXPECT_TRUE(progressTexts.contains(QStringLiteral("Connecting...")));
    EXPECT_EQ(dialogTitle, "Connecting");
    EXPECT_EQ(lastPercent, 100);
    EXPECT_EQ(page->initProgressDialog(), nullptr);
    EXPECT_EQ(page->identityPanel()->deviceName(), "FakeMill");
    ASSERT_TRUE(pumpUntil(
        "Idle in blue", [&] { return showsState("Idle", "background:#E3EFFF; color: #1777FC;"); }));

    // The machine's alarm shows red.
    machineSays("Alarm");
    ASSERT_TRUE(pumpUntil("Alarm in red", [&] {
        return showsState("Alarm", "background:#FFF0F2; color: #FF4759;");
    }));
    machineSays("Idle");
    ASSERT_TRUE(pumpUntil(
        "Idle again", [&] { return showsState("Idle", "background:#E3EFFF; color: #1777FC;"); }));

    // The diagnosis page asks for diagnose reports; another page stops them
    // (one may still be on its way): the status polls go on without them.
    EXPECT_EQ(countLines("diagnose"), 0);
    ASSERT_TRUE(byhand::click(page, QStringLiteral("widget_EquipmentDiagonsis")));
    ASSERT_TRUE(pumpUntil("diagnose requests", [&] { return countLines("diagnose") >= 2; }));
    ASSERT_TRUE(byhand::click(page, QStringLiteral("widget_DeviceControl")));
    const long diagnosed = countLines("diagnose");
    const long polled = countLines("?");
    ASSERT_TRUE(pumpUntil("more status polls", [&] { return countLines("?") >= polled + 6; }));
    EXPECT_LE(countLines("diagnose"), diagnosed + 1);
    byhand::saveGrab(window, QStringLiteral("device-discovery-road"));

    // The disconnect button: no machine, and no reconnection.
    const int accepted = machine.acceptedClients();
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnImgDisconnectDev")));
    EXPECT_EQ(page->identityPanel()->deviceName(), "No Device");
    EXPECT_FALSE(page->isDeviceConnected());
    ASSERT_TRUE(pumpUntil("the address forgotten",
                          [&] { return !controller->connectionManager()->canStartReconnect(); }));
    EXPECT_EQ(machine.acceptedClients(), accepted);

    // Connected again through the list, the machine then hangs up for good:
    // the reconnection gives up and says so once, then the page has no
    // machine.
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    EXPECT_EQ(page->identityPanel()->deviceName(), "FakeMill");
    const size_t boxesBefore = script.boxes.size();
    machine.stop();
    ASSERT_TRUE(pumpUntil("the look without a machine", [&] {
        return page->identityPanel()->deviceName() == QLatin1String("No Device");
    }));
    ASSERT_EQ(script.boxes.size(), boxesBefore + 1);
    EXPECT_EQ(script.boxes.back().title, "Connection Failed");
    EXPECT_TRUE(progressTexts.contains(QStringLiteral("Reconnecting...")));
    EXPECT_FALSE(page->isDeviceConnected());
    byhand::saveGrab(window, QStringLiteral("device-discovery-road-lost"));
}
