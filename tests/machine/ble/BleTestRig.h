#pragma once
// The pieces the Bluetooth LE tests share: the scripted stack installed for
// the test's life, one adapter with a machine in range, the scanner's cache
// filled with it, a client on this thread with the pacing off, and captures
// of the client's log and of the program's log channel.

#include "machine/ble/BleWorker.h"
#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/ble/BlufiClient.h"
#include "tests/machine/ble/BlufiTestKeys.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/machine/support/MessageCapture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakeble/FakeBleAdapter.h"
#include "tests/support/fakeble/FakeBleBackend.h"
#include "tests/support/fakeble/FakeBlePeripheral.h"
#include "tests/support/fakeble/FakeBlufiDevice.h"

#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ble_test {

// Every line written through Qt's message channel while it lives, from any
// thread.
using ChannelCapture = machine_test::MessageCapture;

constexpr const char* kMachineAddress = "C4:DE:E2:10:20:30";

class Rig
{
public:
    explicit Rig(const std::string& name = "Orvik_Test")
    {
        machine_test::ensureCoreApplication();
        BlufiClient::setPacingScale(0);
        BlufiClient::registerMetaTypes();
        BluetoothDeviceScanner::clearCache();
        adapter = stack->addAdapter();
        machine = stack->makePeripheral(kMachineAddress, name, -48);
        device = std::make_unique<FakeBlufiDevice>(machine);
        adapter->advertise(machine);
    }
    ~Rig()
    {
        device.reset();
        stack->settle();
        BluetoothDeviceScanner::clearCache();
    }

    // A controller scan on this thread until the machine is cached.
    testing::AssertionResult cacheMachine()
    {
        BluetoothDeviceScanner scanner;
        scanner.setupOnBleThread();
        scanner.startScanning(0);
        const auto cached = testwait::pollUntil("machine in the scan cache", [] {
            return BluetoothDeviceScanner::getCachedPeripheral(kMachineAddress).has_value();
        });
        scanner.stopScanning();
        stack->settle();
        return cached;
    }

    std::shared_ptr<FakeBleBackend> stack = std::make_shared<FakeBleBackend>();
    FakeBleBackend::Install install{stack};
    std::shared_ptr<FakeBleAdapter> adapter;
    std::shared_ptr<FakeBlePeripheral> machine;
    std::unique_ptr<FakeBlufiDevice> device;
};

// A client on this thread whose log lines are kept.
struct LoggedClient
{
    explicit LoggedClient(const BlufiKeySettings& keys = blufi_test::testKeys()) : client(keys)
    {
        QObject::connect(&client, &BlufiClient::logMessage,
                         [this](const QString& line) { lines << line; });
        QObject::connect(&client, &BlufiClient::securityNegotiated, [this](bool ok) {
            if (ok)
                ++negotiated;
        });
        QObject::connect(&client, &BlufiClient::connected, [this] { ++ups; });
        QObject::connect(&client, &BlufiClient::disconnected, [this] { ++downs; });
        QObject::connect(&client, &BlufiClient::wifiListReceived,
                         [this](const QList<BlufiWifiItem>& items) { lists << items; });
    }
    int count(const QString& line) const { return lines.count(line); }

    QStringList lines;
    int negotiated = 0;
    int ups = 0;
    int downs = 0;
    QList<QList<BlufiWifiItem>> lists;
    // Last, so that it goes first: its destructor still reports.
    BlufiClient client;
};

} // namespace ble_test
