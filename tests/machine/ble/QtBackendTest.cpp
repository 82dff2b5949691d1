// The Qt Bluetooth backend where the host gives it nothing: the test
// process's system bus is a socket that is not there, as on a machine
// without BlueZ. The program must carry on with no adapter.
#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/ble/BlufiClient.h"
#include "machine/ble/simpleble/Adapter.h"
#include "machine/ble/simpleble/Backend.h"
#include "machine/ble/simpleble/QtBluetoothBackend.h"
#include "tests/machine/ble/BleTestRig.h"

#include <gtest/gtest.h>

namespace {

TEST(BleQtBackend, WithoutASystemBusThereIsNoAdapterAndNothingFails)
{
    machine_test::ensureCoreApplication();
    ble_test::ChannelCapture log;
    auto backend = std::make_shared<SimpleBLE::QtBluetoothBackend>();
    const auto previous = SimpleBLE::Backend::install(backend);
    EXPECT_TRUE(SimpleBLE::Adapter::get_adapters().empty());
    EXPECT_FALSE(SimpleBLE::Adapter::bluetooth_enabled());
    {
        BluetoothDeviceScanner scanner;
        scanner.doStartScanning(0);
        EXPECT_FALSE(scanner.doIsScanning());
    }
    EXPECT_TRUE(log.contains("No Bluetooth adapters found."));
    BlufiClient client(blufi_test::testKeys());
    QStringList lines;
    QObject::connect(&client, &BlufiClient::logMessage,
                     [&](const QString& line) { lines << line; });
    client.startBleScan();
    EXPECT_TRUE(lines.contains(QStringLiteral("Init failed.")));
    SimpleBLE::Backend::install(previous);
}

} // namespace
