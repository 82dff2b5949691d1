// The machine's camera in the program's own window: the Device page
// connected through its device list (a click on the identity panel, a
// click on the known machine's row) to the fake machine over loopback TCP,
// which reports a camera model (code 2) and serves its camera on loopback. The
// camera toggle is offered; a click streams from the link's host and the
// camera picture shows the fake's pictures; a click on it makes it the main
// view; the camera dropping its socket shows "No Signal" until the stream
// reconnects; unchecking stops it for good. Only input events reach the
// widgets; the window's picture is saved for a look.
#include "machine/control/MachineController.h"
#include "machine/discovery/DeviceLinkSettings.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeCameraServer.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakemachine/FakeMachineUdp.h"
#include "ui/device/ControlPanelVideo.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/device/storage/VideoOverlayWidget.h"
#include "ui/device/storage/VideoProcessor.h"
#include "ui/device/storage/VideoStreamManager.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <string>

namespace {

using fakemachine::FakeCameraServer;
using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::Frame;
using testwait::pumpUntil;

Frame info(const std::string& text)
{
    return {0x90, fakemachine::Bytes(text.begin(), text.end())};
}

const QColor kCameraColour(40, 160, 80);

bool cameraColourAt(const QImage& picture, const QPoint& at)
{
    const QColor c = picture.pixelColor(at);
    return qAbs(c.red() - kCameraColour.red()) < 30 &&
           qAbs(c.green() - kCameraColour.green()) < 30 &&
           qAbs(c.blue() - kCameraColour.blue()) < 30;
}

class MachineVideoRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CNCStateManager::getInstance().reset();
        machine.withCore([](FakeMachineCore& core) {
            const std::string status = "<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>";
            core.setReply("?", {{0x81, fakemachine::Bytes(status.begin(), status.end())}});
            const std::string config = "wifi.machine_name = Shop\n";
            core.putFile("/sd/config.txt", fakemachine::Bytes(config.begin(), config.end()));
            core.setReply("model", {info("model = OV1, 3, 0")});
            core.setReply("sn-get", {info("sn = AB")});
            core.setReply("sys-time", {info("sys-time-data = 1,2,3600")});
        });
        // The list asks for the machine by name on loopback, where nobody
        // answers, and so connects at the stored address.
        ASSERT_TRUE(udp.listen(QHostAddress::LocalHost));
        savedLink = DeviceLinkSettings::programDefaults();
        DeviceLinkSettings& link = DeviceLinkSettings::programDefaults();
        link.localPort = 0;
        link.queryPort = udp.port();
        link.broadcastAddress = QHostAddress::LocalHost;
        link.resolveTimeoutMs = 300;
        link.discoveryMs = 300;
        link.queryResendMs = 50;
        camera.setColour(kCameraColour);
        camera.setStreamInterval(40);
        AppSettings::openConfig()->setValue(QStringLiteral("Machine/videoPort"), camera.port());
    }
    void TearDown() override
    {
        delete window.data();
        machine.stop();
        CNCStateManager::getInstance().reset();
        DeviceLinkSettings::programDefaults() = savedLink;
        WindowFixture::TearDown();
    }

    FakeMachine machine;
    FakeMachineUdp udp;
    FakeCameraServer camera;
    DeviceLinkSettings savedLink;
};

} // namespace

TEST_F(MachineVideoRoad, CameraStreamsSwapsReconnectsAndStops)
{
    ASSERT_TRUE(machine.startTcp());
    devicelist::knowMachine(QStringLiteral("Shop"),
                            QStringLiteral("127.0.0.1:%1").arg(machine.port()));
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    ASSERT_TRUE(pumpUntil("the preview's context",
                          [&] { return panelPreview(*panel)->isGLInitialized(); }));
    auto* toggle = panel->findChild<QCheckBox*>(QStringLiteral("radioButton_OpenCamera"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isEnabled());

    // The device list drops down under the identity panel; the known
    // machine's row connects it.
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("Shop")));
    MachineController* controller = page->machineController();
    ASSERT_TRUE(controller->isConnected());

    // A camera model over Wi-Fi: the camera is offered.
    ASSERT_TRUE(pumpUntil("the camera offered", [&] { return toggle->isEnabled(); }));
    ASSERT_TRUE(byhand::clickMark(toggle));
    ControlPanelVideo* video = panelVideo(*panel);
    VideoOverlayWidget* overlay = video->overlay();
    ASSERT_TRUE(pumpUntil("the stream", [&] { return camera.startRequests() == 1; }));
    EXPECT_EQ(video->cameraHost(), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(pumpUntil("the camera's pictures",
                          [&] { return !overlay->frame().isNull() && byhand::onScreen(overlay); }));
    const QImage small = overlay->grab().toImage();
    EXPECT_TRUE(cameraColourAt(small, QPoint(small.width() / 2, small.height() * 3 / 4)));
    EXPECT_EQ(overlay->geometry().topLeft(), QPoint(10, 10));

    // A click on the small camera picture makes it the main view.
    ASSERT_TRUE(byhand::click(overlay));
    EXPECT_TRUE(video->cameraIsMain());
    EXPECT_EQ(overlay->size(), video->container()->size());
    const QImage large = overlay->grab().toImage();
    EXPECT_TRUE(cameraColourAt(large, QPoint(large.width() / 2, large.height() * 3 / 4)));

    // The camera drops its socket: "No Signal" on the picture, then the
    // stream comes back by itself.
    const int before = camera.connections();
    camera.dropClients();
    ASSERT_TRUE(pumpUntil("No Signal", [&] { return overlay->frame().isNull(); }));
    EXPECT_TRUE(byhand::onScreen(overlay));
    const QImage lost = overlay->grab().toImage();
    EXPECT_EQ(lost.pixelColor(5, 5), QColor(Qt::black));
    ASSERT_TRUE(pumpUntil("the reconnection", [&] {
        return camera.connections() == before + 1 && camera.startRequests() == 2;
    }));
    ASSERT_TRUE(pumpUntil("pictures again", [&] { return !overlay->frame().isNull(); }));
    byhand::saveGrab(window, QStringLiteral("machine-video-road"));

    // Unchecked: the stream stops and stays stopped.
    const quint32 generation = video->stream()->worker()->generation();
    ASSERT_TRUE(byhand::clickMark(toggle));
    EXPECT_FALSE(toggle->isChecked());
    ASSERT_TRUE(pumpUntil("the camera closed", [&] {
        return camera.clients() == 0 && video->stream()->worker()->generation() == generation + 1;
    }));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(video->cameraIsMain());
    const int connections = camera.connections();
    // The machine link goes on reporting meanwhile; no new connection comes.
    QSignalSpy reports(controller, &MachineController::sigStatusDataReceived);
    ASSERT_TRUE(pumpUntil("the machine's next reports", [&] { return reports.count() >= 5; }));
    EXPECT_EQ(camera.connections(), connections);
    EXPECT_EQ(camera.startRequests(), 2);
}
