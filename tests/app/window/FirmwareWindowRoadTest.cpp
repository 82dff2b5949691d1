// The firmware page by hand in the program's own window, without a machine:
// "Device", then "Firmware Update" in the page's navigation. The page reads
// its service address from "setting.ini" (the fake service's, written
// before the window is made). Until a machine connection has initialised
// the page keeps its information row, and so its four buttons, hidden:
// the road checks that a user sees the page and none of its buttons, and
// that nothing reached the service. The window's picture is saved.
#include "base/AppSettings.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakehttps/FakeHttpsServer.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"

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
