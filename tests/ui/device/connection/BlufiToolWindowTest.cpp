// The stand-alone BluFi window against a scripted client on the real
// Bluetooth thread: the device rows, the Wi-Fi list order, which controls
// each step enables, and the log that never shows the password.

#include "tests/ui/device/connection/ScriptedBlufiClient.h"

#include "machine/ble/BleWorker.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "ui/device/connection/ControlWiFiConfigBlufi.h"
#include "widgets/CusComboBox.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class BlufiToolWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        script->devices = {{QString(), QStringLiteral("AA:01")},
                           {QStringLiteral("Orvik_7"), QStringLiteral("AA:02")}};
        script->networks = {{QStringLiteral("Far"), -70},
                            {QStringLiteral("Near"), -40},
                            {QStringLiteral("Middle"), -55}};
        window = std::make_unique<ControlWiFiConfigBlufi>();
        window->show();
    }
    template <typename T> T* child(const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    void click(const char* name)
    {
        auto* button = child<QPushButton>(name);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QListWidget* devices() { return child<QListWidget>("listBleDevices"); }
    void scanDevices()
    {
        click("btnBleScan");
        ASSERT_TRUE(
            testwait::pumpUntil("devices listed", [this] { return devices()->count() == 2; }));
    }
    bool wifiControlsEnabled()
    {
        return child<QPushButton>("btnWifiScan")->isEnabled() &&
               child<CusComboBox>("comboWifiList")->isEnabled() &&
               child<QLineEdit>("leWifiPwd")->isEnabled() &&
               child<QPushButton>("btnConfig")->isEnabled();
    }

    std::shared_ptr<BlufiScript> script = std::make_shared<BlufiScript>();
    ScriptedBlufiClient::Install install{script};
    ModalScript modal;
    std::unique_ptr<ControlWiFiConfigBlufi> window;
};

} // namespace

TEST_F(BlufiToolWindow, NamelessDeviceIsListedAsUnknownAndConnectNeedsASelection)
{
    EXPECT_FALSE(wifiControlsEnabled());
    scanDevices();
    EXPECT_EQ(devices()->item(0)->text(), QStringLiteral("Unknown Device (AA:01) [-60 dBm]"));
    EXPECT_EQ(devices()->item(1)->text(), QStringLiteral("Orvik_7 (AA:02) [-60 dBm]"));
    EXPECT_EQ(devices()->item(1)->data(Qt::UserRole).toString(), QStringLiteral("AA:02"));

    click("btnBleConnect"); // nothing selected
    EXPECT_TRUE(child<QPushButton>("btnBleConnect")->isEnabled());
    EXPECT_EQ(script->connects, 0);
}

TEST_F(BlufiToolWindow, WifiListIsSortedStrongestFirstAndTheFirstSelected)
{
    scanDevices();
    devices()->setCurrentRow(1);
    click("btnBleConnect");
    EXPECT_FALSE(child<QPushButton>("btnBleConnect")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnBleScan")->isEnabled());
    auto* combo = child<CusComboBox>("comboWifiList");
    ASSERT_TRUE(testwait::pumpUntil("networks listed", [&] { return combo->count() == 3; }));
    EXPECT_TRUE(wifiControlsEnabled());
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Near (-40 dBm)"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Middle (-55 dBm)"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Far (-70 dBm)"));
    EXPECT_EQ(combo->currentIndex(), 0);

    QTest::keyClicks(child<QLineEdit>("leWifiPwd"), QStringLiteral("hunter22"));
    click("btnConfig");
    ASSERT_TRUE(testwait::pumpUntil("credentials sent", [this] { return script->posts == 1; }));
    {
        std::lock_guard<std::mutex> lock(script->mutex);
        EXPECT_EQ(script->postedSsid, QStringLiteral("Near"));
        EXPECT_EQ(script->postedPassword, QStringLiteral("hunter22"));
    }
    EXPECT_FALSE(child<QPushButton>("btnConfig")->isEnabled());
    EXPECT_TRUE(window->statusTimer()->isActive());
    const QString logText = child<QPlainTextEdit>("logOutput")->toPlainText();
    EXPECT_TRUE(logText.contains(QStringLiteral("Sending WiFi config for SSID: Near")));
    EXPECT_FALSE(logText.contains(QStringLiteral("hunter22")));

    BlufiClient* client = window->client();
    // Posted to the client's thread as its worker would emit it, by name:
    // a lambda carrying the client would be read there after Qt's event
    // queue, whose lock the thread checker cannot see.
    QMetaObject::invokeMethod(client, "wifiConnectionResult", Qt::QueuedConnection,
                              Q_ARG(uint8_t, 0));
    ASSERT_TRUE(testwait::pumpUntil("result shown", [this] { return !modal.boxes.empty(); }));
    EXPECT_EQ(modal.boxes[0].text, QStringLiteral("Device connected to WiFi successfully!"));
    EXPECT_FALSE(window->statusTimer()->isActive());
    EXPECT_TRUE(child<QPushButton>("btnConfig")->isEnabled());
}

TEST_F(BlufiToolWindow, AfterADropANewScanIsPossible)
{
    scanDevices();
    devices()->setCurrentRow(0);
    click("btnBleConnect");
    ASSERT_TRUE(testwait::pumpUntil("secured", [this] { return wifiControlsEnabled(); }));
    BlufiClient* client = window->client();
    QMetaObject::invokeMethod(client, &BlufiClient::disconnected, Qt::QueuedConnection);
    ASSERT_TRUE(testwait::pumpUntil(
        "link down", [this] { return child<QPushButton>("btnBleScan")->isEnabled(); }));
    EXPECT_FALSE(wifiControlsEnabled());
    EXPECT_TRUE(child<QPushButton>("btnBleConnect")->isEnabled());
    scanDevices();
    EXPECT_EQ(script->bleScans, 2);
}

TEST_F(BlufiToolWindow, FailedSecurityDropsTheLinkAndDestructionWaitsForIt)
{
    script->security = 0;
    scanDevices();
    devices()->setCurrentRow(0);
    click("btnBleConnect");
    ASSERT_TRUE(testwait::pumpUntil("link dropped", [this] { return script->disconnects == 1; }));
    ASSERT_TRUE(testwait::pumpUntil(
        "buttons back", [this] { return child<QPushButton>("btnBleScan")->isEnabled(); }));
    EXPECT_TRUE(child<QPlainTextEdit>("logOutput")
                    ->toPlainText()
                    .contains(QStringLiteral("Security negotiation failed.")));
    window.reset();
    EXPECT_EQ(script->disconnects, 2);
    EXPECT_EQ(script->disconnectThread.load(), BleWorker::instance()->thread());
}
