// The Device page's side of a machine link, against the fake machine over
// loopback TCP (and two look-alike machines on the scripted USB bus), with
// the page's delayed steps on a test clock: the connection manager's
// states on the identity panel and their boxes, the given-up reconnection
// that leaves a newer link alone, a removed device, the "Connecting" dialog
// and what follows a start-up (the file query of a running machine, a job
// sent before any machine), the retry question, the camera offer and its
// host, the disconnect button, plain-text names, and the control panel's requests:
// the stop character at the machine, a jog beyond the travel range refused
// with nothing sent.

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transport/USBStream.h"
#include "tests/support/FakeUiClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakeusb/FakeUsbBus.h"
#include "ui/device/ControlPanelVideo.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using fakemachine::Frame;
using testwait::pumpUntil;

Frame reply(uint8_t type, const std::string& text)
{
    return {type, fakemachine::Bytes(text.begin(), text.end())};
}

const char kGeneralFailure[] =
    "Failed to connect to the device. Please check that the device is powered on and online, "
    "the IP address is correct, and the network is reachable, then try again.";

// Counts the jobs the page loads.
class CountingPage : public ControlWidget
{
public:
    void loadGCode(const QString& path) override
    {
        loads.append(path);
        ControlWidget::loadGCode(path);
    }
    QStringList loads;
};

class DevicePageConnection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CNCStateManager::getInstance().reset();
        setState("Idle");
        machine.withCore([](fakemachine::FakeMachineCore& core) {
            const std::string config = "wifi.machine_name = Lathe\n";
            core.putFile("/sd/config.txt", fakemachine::Bytes(config.begin(), config.end()));
            core.setReply("sn-get", {reply(0x90, "sn = AB")});
            core.setReply("sys-time", {reply(0x90, "sys-time-data = 1,2,3600")});
            core.setReply("model", {reply(0x90, "model = OV1,3,0")});
            core.setReply("version", {reply(0x90, "version = 1.4.2")});
        });
        page = std::make_unique<CountingPage>();
        page->setClock(clock);
        page->resize(1000, 700);
        MachineController* controller = page->machineController();
        ConnectionManager::Timing timing = controller->connectionManager()->timing();
        timing.destructionSleepMs = 5;
        controller->connectionManager()->setTiming(timing);
    }
    void TearDown() override
    {
        page.reset();
        // The bus outlives the streams closing on their threads.
        USBStream::waitForClosingDevices(30000);
        machine.stop();
        CNCStateManager::getInstance().reset();
    }

    void setState(const std::string& word)
    {
        machine.withCore([&](fakemachine::FakeMachineCore& core) {
            core.setReply("?", {reply(0x81, "<" + word + "|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
        });
    }
    MachineController* controller() { return page->machineController(); }
    DeviceIdentityPanel* identity() const { return page->identityPanel(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(machine.port()); }

    // Opens the link as the device list would and waits for the start-up.
    ::testing::AssertionResult connectAs(const QString& name)
    {
        if (machine.port() == 0 && !machine.startTcp())
            return ::testing::AssertionFailure() << "the fake does not listen";
        QSignalSpy started(controller(), &MachineController::initSequenceFinished);
        if (!page->sltConnectDev(address(), ConnectionType::WiFi, name))
            return ::testing::AssertionFailure() << "the link did not open";
        if (auto waited = pumpUntil("the start-up", [&] { return started.count() > 0; }); !waited)
            return waited;
        if (!started.at(0).at(0).toBool())
            return ::testing::AssertionFailure() << started.at(0).at(1).toString().toStdString();
        return ::testing::AssertionSuccess();
    }
    bool machineGotFrame(uint8_t type, const fakemachine::Bytes& payload = {}) const
    {
        for (const fakemachine::RecordedFrame& f : machine.frames())
            if (f.frame.type == type && (payload.empty() || f.frame.payload == payload))
                return true;
        return false;
    }
    bool machineGotLine(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool lookWithoutMachine() const
    {
        return identity()->deviceName() == "No Device" &&
               identity()->pictureLabel()->styleSheet() ==
                   "image: url(:/images/ControlImage/Control_NoDevice.svg);" &&
               !identity()->disconnectButton()->isVisibleTo(page.get()) &&
               !identity()->renameButton()->isVisibleTo(page.get());
    }

    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
    ModalScript boxes;
    // In place before the controller makes its streams.
    usbtest::ScopedFakeUsbBus usb;
    fakemachine::FakeMachine machine;
    std::unique_ptr<CountingPage> page;
};

} // namespace

TEST_F(DevicePageConnection, TheLinksStatesOnThePanel)
{
    QLabel* progress = identity()->connectStateLabel();
    QLabel* state = identity()->stateLabel();
    struct Case
    {
        ConnectionState state;
        const char* text;
        bool progressShown;
        bool stateShown;
        size_t boxes;
    };
    for (const Case& c : {Case{StateConnecting, "Connecting...", true, false, 0},
                          Case{StateConnected, "Connecting...", false, true, 0},
                          Case{StateReconnecting, "Reconnecting...", true, false, 0},
                          Case{StateReconnectAttemptFailed, "Reconnect Failed.", true, false, 0},
                          Case{StateConnectFailed, "Connect Failed!", true, false, 1}}) {
        SCOPED_TRACE(c.text);
        boxes.boxes.clear();
        emit controller()->sigConnectionState(c.state);
        EXPECT_EQ(progress->text(), c.text);
        EXPECT_EQ(progress->isVisibleTo(page.get()), c.progressShown);
        EXPECT_EQ(state->isVisibleTo(page.get()), c.stateShown);
        EXPECT_EQ(boxes.boxes.size(), c.boxes);
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Connection Failed");
    EXPECT_EQ(boxes.boxes[0].text, kGeneralFailure);
    EXPECT_EQ(boxes.boxes[0].icon, 3);

    // A refused opening: the manager's own states tell the user.
    boxes.boxes.clear();
    EXPECT_FALSE(page->sltConnectDev(QStringLiteral("127.0.0.1:notaport"), ConnectionType::WiFi,
                                     QStringLiteral("Shop")));
    EXPECT_EQ(progress->text(), "Connect Failed!");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(lookWithoutMachine());
}

// A first connection that fails says what its try found: over the network
// the address where nothing accepted it; an address that is none, or a
// port that did not open, gets the list of what to check. A try that
// succeeds afterwards leaves nothing of the failure behind.
TEST_F(DevicePageConnection, AFailedFirstConnectionNamesTheAddressNothingAccepts)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    struct Case
    {
        QString address;
        ConnectionType type;
        QString text;
    };
    const Case cases[] = {
        {nobody, ConnectionType::WiFi,
         QStringLiteral("Failed to connect to the device: nothing accepts a connection at %1. "
                        "Please check that the device is powered on and online, the IP address "
                        "is correct, and the network is reachable, then try again.")
             .arg(nobody)},
        {QStringLiteral("127.0.0.1:notaport"), ConnectionType::WiFi, kGeneralFailure},
        {QStringLiteral("/dev/nosuchport"), ConnectionType::SerialPort, kGeneralFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        boxes.boxes.clear();
        EXPECT_FALSE(page->sltConnectDev(c.address, c.type, QStringLiteral("Shop")));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "Connection Failed");
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_TRUE(lookWithoutMachine());
    }
    ASSERT_TRUE(connectAs(QStringLiteral("Lathe")));
    EXPECT_EQ(controller()->connectionManager()->lastAttemptFailure(),
              ConnectionManager::AttemptFailure::None);
}

TEST_F(DevicePageConnection, AGivenUpReconnectionLeavesANewerLinkAlone)
{
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    // The reconnection is given up while the user opens the machine again:
    // three seconds later the new link stays, with its name.
    emit controller()->sigConnectionState(StateReconnectFailed);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Connection Failed");
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(
        QLatin1String("Failed to reconnect to the device after multiple attempts.")));
    EXPECT_EQ(identity()->connectStateLabel()->text(), "Reconnect Failed.");
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    clock->advance(3000);
    EXPECT_TRUE(page->isDeviceConnected());
    EXPECT_EQ(identity()->deviceName(), "Lathe");

    // Without a newer link the look without a machine follows, at 3000 ms.
    controller()->close(true);
    ASSERT_TRUE(pumpUntil("the link closed", [&] { return !page->isDeviceConnected(); }));
    emit controller()->sigConnectionState(StateReconnectFailed);
    clock->advance(2999);
    EXPECT_EQ(identity()->deviceName(), "Lathe");
    clock->advance(1);
    EXPECT_TRUE(lookWithoutMachine());
    EXPECT_EQ(clock->running(), 0);
}

TEST_F(DevicePageConnection, ARemovedDeviceIsToldOnceTheHandlerReturned)
{
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    auto* badge = page->findChild<QLabel*>(QStringLiteral("label_Update_Icon"));
    badge->setStyleSheet(QStringLiteral("image: url(:/images/new.svg);"));
    emit controller()->sigConnectionState(StateDeviceRemoved);
    // The look changes at once, the box only after the handler.
    EXPECT_TRUE(lookWithoutMachine());
    EXPECT_TRUE(badge->styleSheet().isEmpty());
    EXPECT_FALSE(page->isDeviceConnected());
    EXPECT_TRUE(boxes.boxes.empty());
    clock->advance(0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Device Disconnected");
    EXPECT_EQ(boxes.boxes[0].text,
              "The device has been disconnected because it is no longer available. Please check "
              "the cable and the device power, then connect again.");
}

TEST_F(DevicePageConnection, SeveralMatchingUsbMachinesGetTheirOwnText)
{
    usb.bus.plug(
        usbtest::FakeDeviceSpec::bulk(USBStream::kMachineVid, USBStream::kMachinePid, 1, 1, "SN1"));
    usb.bus.plug(
        usbtest::FakeDeviceSpec::bulk(USBStream::kMachineVid, USBStream::kMachinePid, 1, 2, "SN2"));
    EXPECT_FALSE(page->sltConnectDev(QStringLiteral("303A:4002"), ConnectionType::USB, QString()));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Connection Failed");
    EXPECT_EQ(boxes.boxes[0].text, "Unable to uniquely identify the USB device. Multiple devices "
                                   "match the selected entry.");
}

TEST_F(DevicePageConnection, TheStartUpShowsItsDialogAndNamesTheMachine)
{
    ASSERT_TRUE(machine.startTcp());
    std::vector<int> values;
    QString title;
    QObject::connect(controller(), &MachineController::initSequenceProgress, page.get(),
                     [&](const QString&, int percent) {
                         QProgressDialog* dialog = page->initProgressDialog();
                         if (!dialog || !dialog->isVisible())
                             return;
                         title = dialog->windowTitle();
                         values.push_back(dialog->value());
                         EXPECT_EQ(dialog->value(), percent);
                         EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
                     });
    ASSERT_TRUE(connectAs(QString()));
    EXPECT_EQ(title, "Connecting");
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 100);
    EXPECT_EQ(page->initProgressDialog(), nullptr);
    EXPECT_EQ(identity()->deviceName(), "Lathe");
    EXPECT_TRUE(identity()->stateLabel()->isVisibleTo(page.get()));
    EXPECT_TRUE(identity()->disconnectButton()->isVisibleTo(page.get()));
    // An idle machine gets no file query.
    EXPECT_EQ(clock->running(), 0);
    EXPECT_TRUE(page->modelInfoReceived());
}

TEST_F(DevicePageConnection, ARunningMachineIsAskedForItsFile100MsAfterTheStartUp)
{
    setState("Run");
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    ASSERT_EQ(clock->running(), 1);
    clock->advance(99);
    EXPECT_FALSE(machineGotFrame(0xB7));
    clock->advance(1);
    ASSERT_TRUE(pumpUntil("the file query", [&] { return machineGotFrame(0xB7); }));
}

TEST_F(DevicePageConnection, AJobSentBeforeAnyMachineIsLoadedOnceTheStartUpIsThrough)
{
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.nc"));
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("G0 X1\n");
    file.close();
    page->show();
    boxes.answer(QMessageBox::Ok);
    page->sendToMachine(job);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(page->pendingGCodePath(), job);
    EXPECT_TRUE(page->loads.isEmpty());
    ASSERT_NE(page->devicesDialog(), nullptr);
    EXPECT_TRUE(page->devicesDialog()->isVisible());

    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    EXPECT_EQ(page->loads, QStringList{job});
    EXPECT_TRUE(page->pendingGCodePath().isEmpty());
    EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), job);
    // A second start-up loads nothing again.
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    EXPECT_EQ(page->loads, QStringList{job});
}

TEST_F(DevicePageConnection, AFailedStartUpAsksToRetryUnlessTheMachineIsBusy)
{
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    emit controller()->initSequenceFinished(false, QStringLiteral("no answer"));
    EXPECT_TRUE(boxes.boxes.empty());
    clock->advance(0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Initialization Failed");
    EXPECT_EQ(boxes.boxes[0].text, "Failed to initialize machine.\nError: no answer\n\nRetry?");
    EXPECT_EQ(boxes.boxes[0].icon, 4);
    // Closed without an answer: no retry, the link is closed for good.
    EXPECT_FALSE(page->isDeviceConnected());
    EXPECT_TRUE(lookWithoutMachine());

    // A machine busy with a transfer, or a link whose reconnection is
    // suppressed: closed without asking.
    for (bool suppressed : {false, true}) {
        SCOPED_TRACE(suppressed);
        ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
        boxes.boxes.clear();
        if (suppressed)
            controller()->connectionManager()->suppressAutoReconnect();
        emit controller()->initSequenceFinished(
            false,
            suppressed ? QStringLiteral("no answer") : QStringLiteral("RECV_MACHINE_Transferring"));
        clock->advance(0);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_FALSE(page->isDeviceConnected());
        EXPECT_TRUE(lookWithoutMachine());
    }
}

TEST_F(DevicePageConnection, TheFirmwareVersionReachesItsPageOnlyWhenItChanges)
{
    ControlFirmwareUpdate* firmware = page->firmwarePage();
    CNCStatus status;
    status.stateText = "Idle";
    status.info.firmwareVersion = "1.4.2";
    page->onStatusUpdated(status);
    EXPECT_EQ(firmware->saveFwVersion(), "1.4.2");
    EXPECT_EQ(firmware->fwVersionOld(), "1.4.2");
    EXPECT_EQ(identity()->stateLabel()->text(), "Idle");

    // The same version again leaves the page alone.
    firmware->setFwVersionOld(QStringLiteral("kept"));
    page->onStatusUpdated(status);
    EXPECT_EQ(firmware->fwVersionOld(), "kept");
    status.info.firmwareVersion = "1.5.0";
    page->onStatusUpdated(status);
    EXPECT_EQ(firmware->saveFwVersion(), "1.5.0");
    EXPECT_EQ(firmware->fwVersionOld(), "1.5.0");
}

TEST_F(DevicePageConnection, TheCameraIsOfferedOnlyOverWifiForModelsWithOne)
{
    auto* camera = page->findChild<QCheckBox*>(QStringLiteral("radioButton_OpenCamera"));
    ASSERT_NE(camera, nullptr);
    struct Case
    {
        ConnectionType type;
        int model;
        bool offered;
    };
    for (const Case& c :
         {Case{ConnectionType::WiFi, 2, true}, Case{ConnectionType::WiFi, 3, true},
          Case{ConnectionType::WiFi, 5, true}, Case{ConnectionType::WiFi, 6, true},
          Case{ConnectionType::WiFi, 0, false}, Case{ConnectionType::WiFi, 1, false},
          Case{ConnectionType::WiFi, 4, false}, Case{ConnectionType::USB, 2, false},
          Case{ConnectionType::SerialPort, 5, false}}) {
        emit controller()->sigUpdateUI(c.type, c.model);
        EXPECT_EQ(camera->isEnabled(), c.offered) << int(c.type) << " " << c.model;
    }
}

// The control panel's camera entry points as the Device page drives them.
class ControlPanelVideoEntry : public DevicePageConnection
{
protected:
    ControlPanelVideo* video() const { return panelVideo(*page->controlPanel()); }
    QCheckBox* cameraToggle() const
    {
        return page->findChild<QCheckBox*>(QStringLiteral("radioButton_OpenCamera"));
    }
};

TEST_F(ControlPanelVideoEntry, TheLinkOffersTheCameraAtItsHost)
{
    ASSERT_NE(cameraToggle(), nullptr);
    EXPECT_FALSE(cameraToggle()->isEnabled());
    // A Wi-Fi link to a model with a camera (the fake answers model 3).
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    ASSERT_TRUE(pumpUntil("the camera offered", [&] { return cameraToggle()->isEnabled(); }));
    EXPECT_EQ(video()->cameraHost(), QStringLiteral("127.0.0.1"));

    // A link without a camera withdraws the offer and keeps the host.
    emit controller()->sigUpdateUI(ConnectionType::USB, 3);
    EXPECT_FALSE(cameraToggle()->isEnabled());
    EXPECT_EQ(video()->cameraHost(), QStringLiteral("127.0.0.1"));
    page->controlPanel()->onShowVideo(true);
    EXPECT_TRUE(cameraToggle()->isEnabled());
    page->controlPanel()->onShowVideo(false);
    EXPECT_FALSE(cameraToggle()->isEnabled());
}

TEST_F(ControlPanelVideoEntry, TheConnectAddressKeepsItsHostPart)
{
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    const struct
    {
        std::string address;
        QString host; // after the call
    } cases[] = {
        {"192.168.1.20:8080", "192.168.1.20"},
        {"10.0.0.7", "10.0.0.7"},
        {"mill-3.local:81", "mill-3.local"},
        // Not a host: the last one stays.
        {"", "mill-3.local"},
        {":8080", "mill-3.local"},
        {"cam/../x:80", "mill-3.local"},
        {"a b:1", "mill-3.local"},
        {"10.0.0.9:1:2", "10.0.0.9"},
    };
    for (const auto& c : cases) {
        panel->setConnectAddress(c.address);
        EXPECT_EQ(video()->cameraHost(), c.host) << c.address;
    }
}

TEST_F(DevicePageConnection, TheDisconnectButtonEndsTheLinkForGood)
{
    ASSERT_TRUE(connectAs(QStringLiteral("<b>Shop</b>")));
    QSignalSpy states(controller(), &MachineController::sigConnectionState);
    page->show();
    QPushButton* disconnect = identity()->disconnectButton();
    ASSERT_TRUE(pumpUntil("the button", [&] { return disconnect->isVisible(); }));
    QTest::mouseClick(disconnect, Qt::LeftButton);
    EXPECT_FALSE(page->isDeviceConnected());
    EXPECT_TRUE(lookWithoutMachine());
    EXPECT_FALSE(page->firmwarePage()->isEnabled());
    // No reconnection is attempted: the manager forgets the address once
    // the stream reports its end.
    ASSERT_TRUE(pumpUntil("the address forgotten",
                          [&] { return !controller()->connectionManager()->canStartReconnect(); }));
    for (const QList<QVariant>& s : states)
        EXPECT_NE(s.at(0).value<ConnectionState>(), StateReconnecting);
}

TEST_F(DevicePageConnection, NamesFromTheListShowAsPlainText)
{
    ASSERT_TRUE(machine.startTcp());
    // No name from the list and none configured yet: the label stays empty
    // until the machine's configuration names it.
    ASSERT_TRUE(page->sltConnectDev(address(), ConnectionType::WiFi, QString()));
    EXPECT_TRUE(identity()->deviceName().isEmpty());
    EXPECT_TRUE(identity()->nameLabel()->text().isEmpty());
    ASSERT_TRUE(
        page->sltConnectDev(address(), ConnectionType::WiFi, QStringLiteral("<img src=x>Shop")));
    EXPECT_EQ(identity()->nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(identity()->deviceName(), "<img src=x>Shop");
}

TEST_F(DevicePageConnection, ThePanelsStopAndJogReachTheMachineThroughItsChecks)
{
    ASSERT_TRUE(connectAs(QStringLiteral("Shop")));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    emit panel->sigStopProcess();
    ASSERT_TRUE(pumpUntil("A1 18 at the machine",
                          [&] { return machineGotFrame(0xA1, fakemachine::Bytes{0x18}); }));

    // X travels -10..10 from 0: a jog to 50 is refused in a box, and
    // nothing of it reaches the machine; the next jog within range does.
    controller()->safetyManager()->setAxisLimit(QStringLiteral("X"), -10, 10);
    emit panel->sigSetJog("X+", 50, false);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    EXPECT_EQ(boxes.boxes[0].text,
              "Jog refused: X would leave its travel range (-10.000 to 10.000 mm)");
    emit panel->sigSetJog("X+", 1, false);
    ASSERT_TRUE(pumpUntil("the jog within range", [&] { return machineGotLine("G0 X1.000000"); }));
    EXPECT_FALSE(machineGotLine("G0 X50.000000"));
    const std::vector<std::string> lines = machine.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "G91"), 1);
}
