// The firmware page by hand in the program's own window, without a machine:
// "Device", then "Firmware Update" in the page's navigation. The page reads
// its service address from "setting.ini" (the fake service's, written
// before the window is made). Until a machine connection has initialised
// the page keeps its information row, and so its four buttons, hidden:
// the road checks that a user sees the page and none of its buttons, and
// that nothing reached the service. The window's picture is saved.
// With the fake machine connected through the device list the row shows:
// "Latest Version" asks the service again and shows its offer, and
// "Release Notes" opens the notes of the offer, whose picture is saved.
#include "app/shell/UpdateCodec.h"
#include "base/AppSettings.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakehttps/FakeHttpsServer.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakemachine/FakeManualSetup.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "ui/device/connection/ControlUpdateLogDlg.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using testwait::pumpUntil;

class FirmwareWindowRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        FakeHttpsServer::trustTestCertificate();
        QSettings settings(settingsDir.path() + QStringLiteral("/setting.ini"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("ServerUrl/url"),
                          service.baseUrl().toString() + QStringLiteral("/"));
        settings.sync();
        AppSettings::setServerSettingsDir(settingsDir.path());
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        AppSettings::setServerSettingsDir(QString());
    }

    QTemporaryDir settingsDir;
    FakeHttpsServer service;
};

// The same window with the fake machine "FakeMill" (an OV1 of firmware
// 1.4.2) reached through the device list, and a service that offers 1.5.0.
class FirmwareWindowRoadOnMachine : public FirmwareWindowRoad
{
protected:
    void SetUp() override
    {
        FirmwareWindowRoad::SetUp();
        CNCStateManager::getInstance().reset();
        machine.withCore([](fakemachine::FakeMachineCore& core) {
            fakemachine::applyManualSetup(core, fakemachine::ManualSetup{});
        });
        ASSERT_TRUE(network.claimAddress(machine));
        ASSERT_TRUE(network.setUp({{"FakeMill", "192.168.1.40"}}, QStringLiteral("FakeMill")));
        QJsonObject release;
        release.insert(QStringLiteral("Type"), QStringLiteral("Firmware"));
        release.insert(QStringLiteral("Version"), QStringLiteral("1.5.0"));
        release.insert(QStringLiteral("Publish_Datetime"), QStringLiteral("2026-12-01 10:00"));
        release.insert(QStringLiteral("ReleaseNote"), QStringLiteral("Quieter spindle start."));
        release.insert(QStringLiteral("URL"), service.baseUrl().toString() + "/fw/ov1.bin");
        release.insert(QStringLiteral("MD5"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        QJsonObject answer;
        answer.insert(QStringLiteral("OV1"), QJsonArray{release});
        const QByteArray encoded =
            UpdateCodec::encodeClientValue(
                QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)))
                .toLatin1();
        service.route("/ping", [](const FakeHttpsServer::Request&) {
            return FakeHttpsServer::text("success");
        });
        service.route("/BrenwickAccess", [encoded](const FakeHttpsServer::Request&) {
            return FakeHttpsServer::text(encoded);
        });
    }
    void TearDown() override
    {
        delete window.data();
        machine.stop();
        network.tearDown();
        CNCStateManager::getInstance().reset();
        FirmwareWindowRoad::TearDown();
    }
    int checks() const
    {
        int count = 0;
        for (const FakeHttpsServer::Request& request : service.requests)
            count += request.url().path() == QLatin1String("/BrenwickAccess");
        return count;
    }

    KnownMachineNetwork network;
    fakemachine::FakeMachine machine;
};

} // namespace

TEST_F(FirmwareWindowRoad, DeviceThenFirmwareUpdateShowsThePageWithoutAMachine)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* device = window->findChild<ControlWidget*>();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(device); }));

    ASSERT_TRUE(byhand::click(device, QStringLiteral("Firmware Update")));
    auto* page = device->findChild<ControlFirmwareUpdate*>(QStringLiteral("wgtFirmwareUpdate"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the firmware page", [&] { return byhand::onScreen(page); }));
    EXPECT_EQ(page->serviceAddresses().value(0),
              service.baseUrl().toString() + QStringLiteral("/"));
    for (const char* button :
         {"btnLatestVersion", "btnMainURLUpdate", "btnLocalUpdate", "btnUpdateNotes"}) {
        SCOPED_TRACE(button);
        auto* widget = page->findChild<QWidget*>(QString::fromLatin1(button));
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(byhand::onScreen(widget));
    }
    EXPECT_TRUE(service.requests.isEmpty());
    byhand::saveGrab(window, QStringLiteral("FirmwareWindowRoad"));
}

TEST_F(FirmwareWindowRoadOnMachine, LatestVersionAndReleaseNotesByHandOnAConnectedMachine)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* device = window->findChild<ControlWidget*>();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(device); }));
    ASSERT_TRUE(devicelist::connect(device, QStringLiteral("FakeMill")));

    ASSERT_TRUE(byhand::click(device, QStringLiteral("Firmware Update")));
    auto* page = device->findChild<ControlFirmwareUpdate*>(QStringLiteral("wgtFirmwareUpdate"));
    ASSERT_NE(page, nullptr);
    auto* latest = byhand::findAs<QLabel>(page, QStringLiteral("lblLatestVersionData"));
    ASSERT_NE(latest, nullptr);
    // The start-up's own check has shown the offer.
    ASSERT_TRUE(pumpUntil("the offer", [&] { return latest->text() == "1.5.0"; }))
        << latest->text().toStdString();
    const int before = checks();

    // Latest Version asks again.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Latest Version")));
    ASSERT_TRUE(pumpUntil("the second check", [&] { return checks() == before + 1; }));
    ASSERT_TRUE(pumpUntil("the check's end", [&] { return !page->isChecking(); }));
    EXPECT_EQ(latest->text(), "1.5.0");

    // Release Notes: the offer's notes, closed with its Close button.
    QString notes;
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        QApplication::processEvents();
        notes = dialog.findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit_UpdateLog"))
                    ->toPlainText();
        QImage shot = window->grab().toImage();
        QPainter painter(&shot);
        painter.drawPixmap(dialog.mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                           dialog.grab());
        painter.end();
        shot.save(QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                      .filePath(QStringLiteral("firmware-release-notes.png")));
        byhand::click(&dialog, QStringLiteral("btnMain_pushButton_UpdateLog_Close"));
        return dialog.result();
    });
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Release Notes")));
    EXPECT_TRUE(notes.contains(QLatin1String("Quieter spindle start."))) << notes.toStdString();
    EXPECT_FALSE(page->updateLogDialog()->isVisible());
    ASSERT_TRUE(pumpUntil("the device list's scan over", [&] {
        return !device->devicesDialog() || !device->devicesDialog()->isWirelessScanRunning();
    }));
}
