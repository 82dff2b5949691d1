// The Qt Bluetooth backend over BlueZ, mocked on a private system bus:
// a scan, a connect with its GATT discovery, a subscription and a write
// that round-trip a BluFi frame; a scan without an adapter; and, with no
// system bus at all, a discovery run that still lists what else it found.
// Every wait is on the mock's state or on what the backend delivered.
#include "machine/ble/BleWorker.h"
#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/ble/BlufiFrames.h"
#include "machine/ble/BlufiSecurity.h"
#include "machine/ble/simpleble/Adapter.h"
#include "machine/ble/simpleble/Backend.h"
#include "machine/ble/simpleble/Exceptions.h"
#include "machine/ble/simpleble/QtBluetoothBackend.h"
#include "machine/discovery/DeviceDiscoveryService.h"
#include "tests/machine/ble/BleTestRig.h"
#include "tests/machine/ble/dbus/MockBluez.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

using ble_dbus_test::MockBluez;

const QString kAdapter = QStringLiteral("hci0");
const QString kMachineAddress = QStringLiteral("C4:DE:E2:4F:4D:01");
// BlueZ builds a device's path from the adapter and the address with underscores for the colons,
// so this constant must change together with kMachineAddress.
const QString kMachinePath = QStringLiteral("/org/bluez/hci0/dev_C4_DE_E2_4F_4D_01");
// These service and characteristic numbers have to match the objects that the mock's template
// creates for a machine.
const QString kWritePath = kMachinePath + QStringLiteral("/service0028/char0029");
const QString kNotifyPath = kMachinePath + QStringLiteral("/service0028/char002b");
const QString kCharacteristic = QStringLiteral("org.bluez.GattCharacteristic1");
constexpr int kMachineRssi = -52;

// The mock on the process's system bus and a fresh Qt backend installed.
class BleDbusBackend : public ::testing::Test
{
protected:
    // The mock is emptied before the new backend is installed, so the backend cannot pick up
    // adapters of an earlier test. The scanner's cache is static and outlives each test too, so it
    // is cleared as well.
    void SetUp() override
    {
        machine_test::ensureCoreApplication();
        bluez = &MockBluez::instance();
        ASSERT_TRUE(bluez->ok()) << bluez->failure();
        bluez->reset();
        previous = SimpleBLE::Backend::install(std::make_shared<SimpleBLE::QtBluetoothBackend>());
        BluetoothDeviceScanner::clearCache();
    }
    void TearDown() override
    {
        // The scanner's queued work runs before the backend goes.
        BleWorker::instance()->queryBluetoothHardwareEnabled();
        SimpleBLE::Backend::install(previous);
    }

    // The count is checked with EXPECT, which does not stop the test. On an empty list the caller
    // gets a default adapter and must assert initialized() before using it.
    SimpleBLE::Adapter onlyAdapter()
    {
        const std::vector<SimpleBLE::Adapter> adapters = SimpleBLE::Adapter::get_adapters();
        EXPECT_EQ(adapters.size(), 1u);
        return adapters.empty() ? SimpleBLE::Adapter() : adapters.front();
    }

    // Points at the one mock of the process; the fixture does not own it.
    MockBluez* bluez = nullptr;
    // The backend that install() replaced, put back in TearDown.
    std::shared_ptr<SimpleBLE::Backend> previous;
};

// A scanner on the BLE thread, as the discovery service keeps one.
struct BleThreadScanner
{
    // The scanner is built on the test's thread without a parent, since a QObject with a parent
    // cannot change threads. The BLE thread must be running before the blocking call, which would
    // otherwise wait for ever. When the constructor returns, the setup has been done.
    BleThreadScanner()
        : scanner(new BluetoothDeviceScanner(BluetoothDeviceScanner::Profile::Controller))
    {
        BleWorker::instance()->ensureStarted();
        scanner->moveToThread(BleWorker::instance()->thread());
        QMetaObject::invokeMethod(scanner, "setupOnBleThread", Qt::BlockingQueuedConnection);
    }
    // The scanner lives on the BLE thread, so it is deleted there. The blocking call makes sure it
    // is gone before the fixture takes the backend away.
    ~BleThreadScanner()
    {
        QMetaObject::invokeMethod(
            scanner, [s = scanner] { delete s; }, Qt::BlockingQueuedConnection);
    }
    // Returns only after `f` has run on the BLE thread, so what a test reads next reflects it.
    // Calling this from the BLE thread itself would deadlock.
    template <typename F> void onBle(F&& f)
    {
        QMetaObject::invokeMethod(scanner, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }
    BluetoothDeviceScanner* scanner;
};

// The spelling of hex letters in an address may differ between the backend and the test, so case
// is ignored.
std::optional<BluetoothDeviceScanner::DeviceInfo> cached(const QString& address)
{
    for (const auto& info : BluetoothDeviceScanner::getDiscoveredDeviceInfos())
        if (QString::fromStdString(info.address).compare(address, Qt::CaseInsensitive) == 0)
            return info;
    return std::nullopt;
}

TEST_F(BleDbusBackend, ScanFindsTheMachineWithItsRssi)
{
    bluez->addAdapter(kAdapter, QStringLiteral("Workshop"));
    bluez->addMachine(kAdapter, kMachineAddress, QStringLiteral("Orvik_Test"), kMachineRssi);
    bluez->addDevice(kAdapter, QStringLiteral("11:22:33:44:55:66"), QStringLiteral("Kettle"));
    ASSERT_TRUE(SimpleBLE::Adapter::bluetooth_enabled());
    {
        BleThreadScanner scanner;
        scanner.onBle([s = scanner.scanner] { s->doStartScanning(60000); });
        // The scanner works on the BLE thread, so the test watches the shared cache and needs no
        // signal delivered to its own thread.
        ASSERT_TRUE(testwait::pollUntil("the machine in the scanner's cache",
                                        [] { return cached(kMachineAddress).has_value(); }));
        const auto machine = cached(kMachineAddress);
        EXPECT_EQ(machine->name, "Orvik_Test");
        EXPECT_EQ(machine->rssi, kMachineRssi);
        // An LE scan, asked of the adapter; the other device is no machine.
        const QList<QVariantList> filters = bluez->methodCalls(
            QStringLiteral("/org/bluez/hci0"), QStringLiteral("SetDiscoveryFilter"));
        ASSERT_FALSE(filters.isEmpty());
        // The last filter set is the one in force. value(0) and the map lookup give empty values
        // when something is absent, so a wrong call fails the comparison and does not crash.
        EXPECT_EQ(filters.back().value(0).toMap().value(QStringLiteral("Transport")).toString(),
                  QStringLiteral("le"));
        EXPECT_FALSE(
            bluez->methodCalls(QStringLiteral("/org/bluez/hci0"), QStringLiteral("StartDiscovery"))
                .isEmpty());
        // The kettle was on the adapter before the scan began, so its absence comes from the
        // scanner's profile and not from a late arrival.
        EXPECT_FALSE(cached(QStringLiteral("11:22:33:44:55:66")).has_value());
        scanner.onBle([s = scanner.scanner] { s->doStopScanning(); });
        EXPECT_FALSE(scanner.scanner->isScanning());
    }
}

TEST_F(BleDbusBackend, ConnectNotifyAndWriteRoundTripABlufiFrame)
{
    bluez->addAdapter(kAdapter, QStringLiteral("Workshop"));
    bluez->addMachine(kAdapter, kMachineAddress, QStringLiteral("Orvik_Test"), kMachineRssi);
    SimpleBLE::Adapter adapter = onlyAdapter();
    ASSERT_TRUE(adapter.initialized());
    adapter.scan_start();
    SimpleBLE::Peripheral machine;
    // `machine` starts out uninitialized and is set only by a result with the right name, so
    // initialized() doubles as the found flag.
    ASSERT_TRUE(testwait::pollUntil("the machine among the scan results", [&] {
        for (const SimpleBLE::Peripheral& found : adapter.scan_get_results())
            if (found.identifier() == "Orvik_Test")
                machine = found;
        return machine.initialized();
    }));
    adapter.scan_stop();

    machine.connect();
    EXPECT_TRUE(machine.is_connected());
    // The backend's own answer is not enough; the mock must have seen the connection too.
    EXPECT_TRUE(bluez
                    ->property(kMachinePath, QStringLiteral("org.bluez.Device1"),
                               QStringLiteral("Connected"))
                    .toBool());

    // The notification may arrive on another thread, so `received` is touched only under this
    // lock. The callback holds references to both, which therefore have to outlive the
    // subscription.
    std::mutex lock;
    std::vector<SimpleBLE::ByteArray> received;
    machine.notify(blufi::kServiceUuid, blufi::kNotifyUuid, [&](SimpleBLE::ByteArray payload) {
        std::lock_guard<std::mutex> guard(lock);
        received.push_back(std::move(payload));
    });
    EXPECT_TRUE(
        bluez->property(kNotifyPath, kCharacteristic, QStringLiteral("Notifying")).toBool());

    // The client's Wi-Fi status request, plain as before negotiation.
    BlufiSecurity noKey;
    // Without a key the payload is left plain. Type 0x14 has kind 0 in its low two bits and
    // subtype 5 above them; flags, sequence and length are all zero, which gives 14 00 00 00.
    const QByteArray request = blufi::buildFrame(noKey, blufi::kTypeGetStatus, false, false, false,
                                                 false, 0, QByteArray());
    ASSERT_EQ(request.toHex(), QByteArray("14000000"));
    machine.write_request(blufi::kServiceUuid, blufi::kWriteUuid,
                          SimpleBLE::ByteArray(request.constData(), request.size()));
    // Read without a wait: write_request must not return before the write has reached the mock.
    const QList<QVariantList> writes = bluez->methodCalls(kWritePath, QStringLiteral("WriteValue"));
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes.front().value(0).toByteArray(), request);

    ASSERT_TRUE(testwait::pollUntil("the machine's report", [&] {
        std::lock_guard<std::mutex> guard(lock);
        return !received.empty();
    }));
    SimpleBLE::ByteArray report;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Copied under the lock, so a further notification cannot disturb the parsing below.
        report = received.front();
    }
    blufi::ReceivedFrame frame;
    ASSERT_EQ(
        blufi::readFrame(QByteArray(report.data(), static_cast<int>(report.size())), noKey, frame),
        blufi::ReadResult::Ok);
    // The type byte holds the kind in its two low bits and the subtype in the other six.
    EXPECT_EQ(frame.type & 0x03, blufi::kKindData);
    EXPECT_EQ(frame.type >> 2, blufi::kSubtypeWifiState);
    // This is the machine's first frame, so its own count starts at 0.
    EXPECT_EQ(frame.sequence, 0);
    EXPECT_EQ(frame.data.toHex(), QByteArray("010000"));

    machine.unsubscribe(blufi::kServiceUuid, blufi::kNotifyUuid);
    // Also read without a wait, so unsubscribe must have stopped the notifications at the mock by
    // the time it returns.
    EXPECT_FALSE(
        bluez->property(kNotifyPath, kCharacteristic, QStringLiteral("Notifying")).toBool());
    machine.disconnect();
    EXPECT_FALSE(machine.is_connected());
    // Here the test does wait, because the mock may record the closed link a little after
    // disconnect() returns.
    EXPECT_TRUE(testwait::pollUntil("the link closed at the mock", [&] {
        return !bluez
                    ->property(kMachinePath, QStringLiteral("org.bluez.Device1"),
                               QStringLiteral("Connected"))
                    .toBool();
    }));
}

TEST_F(BleDbusBackend, WithNoAdapterAScanEndsWithItsFailure)
{
    ble_test::ChannelCapture log;
    EXPECT_TRUE(SimpleBLE::Adapter::get_adapters().empty());
    {
        BleThreadScanner scanner;
        scanner.onBle([s = scanner.scanner] { s->doStartScanning(60000); });
        // The start request has already run to its end on the BLE thread, so a scan that failed
        // must no longer count as active.
        EXPECT_FALSE(scanner.scanner->isScanning());
    }
    EXPECT_TRUE(log.contains("No Bluetooth adapters found."));

    // An adapter that goes between the listing and the scan.
    bluez->addAdapter(kAdapter, QStringLiteral("Workshop"));
    // The handle is taken while the adapter exists and is still held after its removal, so the
    // failure has to come from scan_start.
    SimpleBLE::Adapter adapter = onlyAdapter();
    ASSERT_TRUE(adapter.initialized());
    bluez->removeAdapter(kAdapter);
    try {
        adapter.scan_start();
        ADD_FAILURE() << "a scan on a removed adapter started";
    } catch (const SimpleBLE::Exception::OperationFailed& failure) {
        // Only this part of the message is fixed; an exception of another type would fail the
        // test.
        EXPECT_NE(std::string(failure.what()).find("Scan could not start"), std::string::npos)
            << failure.what();
    }
    EXPECT_FALSE(adapter.scan_is_active());
}

// No bus at all: the process's system bus is a socket that is not there.
TEST(BleDbusBackendWithoutBus, TheOtherDiscoveriesStillList)
{
    // Qt keeps one system bus connection per process, so a process that has joined the mock's bus
    // cannot show the case without one. running() asks without starting the mock, which instance()
    // would do.
    if (MockBluez::running())
        GTEST_SKIP() << "this process's system bus is already the mock's; ctest runs this alone";
    machine_test::ensureCoreApplication();
    const auto previous =
        SimpleBLE::Backend::install(std::make_shared<SimpleBLE::QtBluetoothBackend>());
    BluetoothDeviceScanner::clearCache();
    {
        DeviceDiscoveryService service;
        // A made-up USB device stands in for the real listing, so the result does not depend on
        // what is plugged into the host.
        service.setUsbLister([] {
            QUsbDeviceInfo usb;
            usb.setVid(0x303A);
            usb.setPid(0x4002);
            usb.setBus(1);
            usb.setPortPath(QStringLiteral("1.2"));
            usb.setEndpointIn(0x81);
            usb.setEndpointOut(0x01);
            usb.setProduct(QStringLiteral("Orvik USB"));
            return QList<QUsbDeviceInfo>{usb};
        });
        // The spy is attached before the start, because a run that fails early could complete at
        // once.
        QSignalSpy done(&service, &DeviceDiscoveryService::scanCompleted);
        service.startDiscovery(DeviceDiscoveryService::Bluetooth | DeviceDiscoveryService::Usb,
                               60000);
        // Ends the run here without waiting for its time to pass, and must report completion
        // exactly once.
        service.finishDiscovery();
        ASSERT_EQ(done.count(), 1);
        EXPECT_TRUE(service.getDevicesByType(ConnectionType::BlueTooth).empty());
        EXPECT_EQ(service.getDevicesByType(ConnectionType::USB).size(), 1u);
        service.destroyBleDiscoverer();
    }
    // As in TearDown, work queued on the BLE thread is let through before the backend is replaced.
    BleWorker::instance()->queryBluetoothHardwareEnabled();
    SimpleBLE::Backend::install(previous);
}

} // namespace
