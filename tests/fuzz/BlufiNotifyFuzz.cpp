// The BluFi client on what a hostile machine notifies after the key
// agreement. The client is connected to the fake machine once and agrees a
// key with it; each input is a list of notifications (a length byte, then
// the frame) fed to the client in order after a session reset, so the
// sequence check, checksum, decryption, reassembly and every message reader
// are reached.
//
// Invariants: nothing reads past a frame (the sanitizers), the reassembly
// never holds more than 64 KiB, the Wi-Fi state holds bytes only, and a
// notification never makes the client send a station setting.
#include "tests/fuzz/FuzzSupport.h"

#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/ble/BlufiClient.h"
#include "machine/ble/BlufiFrames.h"
#include "tests/support/fakeble/FakeBleAdapter.h"
#include "tests/support/fakeble/FakeBleBackend.h"
#include "tests/support/fakeble/FakeBlePeripheral.h"
#include "tests/support/fakeble/FakeBlufiDevice.h"

#include <QCoreApplication>

#include <memory>

namespace {

constexpr char kAddress[] = "C4:DE:E2:0F:0F:0F";

struct Harness
{
    std::shared_ptr<FakeBleBackend> stack = std::make_shared<FakeBleBackend>();
    std::shared_ptr<FakeBlePeripheral> machine;
    std::unique_ptr<FakeBlufiDevice> device;
    std::unique_ptr<BlufiClient> client;

    Harness()
    {
        SimpleBLE::Backend::install(stack);
        BlufiClient::setPacingScale(0);
        auto adapter = stack->addAdapter();
        machine = stack->makePeripheral(kAddress, "Orvik_Fuzz");
        device = std::make_unique<FakeBlufiDevice>(machine);
        adapter->advertise(machine);
        // The scanner's slots on this thread: no BLE thread is needed.
        BluetoothDeviceScanner scanner;
        scanner.doStartScanning(0);
        stack->settle();
        scanner.doStopScanning();
        fuzz::require(BluetoothDeviceScanner::getCachedPeripheral(kAddress).has_value(),
                      "the machine is cached");
        BlufiKeySettings keys;
        keys.keySaltHex = QString::fromLatin1(FakeBlufiDevice::kTestSaltHex);
        client = std::make_unique<BlufiClient>(keys);
        agree();
    }

    // Connects (a fresh session and subscription, the negotiation
    // scheduled) and runs the exchange until the client holds a key.
    void agree()
    {
        for (int attempt = 0; attempt < 3 && !client->security().hasKey(); ++attempt) {
            client->connectToDevice(QString::fromLatin1(kAddress));
            for (int round = 0; round < 1000 && !client->security().hasKey(); ++round) {
                stack->settle();
                QCoreApplication::processEvents();
            }
        }
        fuzz::require(client->security().hasKey(), "the client agreed a key");
    }
};

Harness& harness()
{
    static Harness instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepareQuietCoreApplication();
    Harness& h = harness();
    // A notification carrying a public value replaces or clears the key.
    if (!h.client->security().hasKey())
        h.agree();
    h.client->resetForConnection();
    h.machine->clearWrites();
    h.device->clearFrames();
    fuzz::Input in(data, size);
    while (!in.empty()) {
        const std::string frame = in.piece();
        h.client->parseNotification(QByteArray(frame.data(), static_cast<int>(frame.size())));
        fuzz::require(h.client->session().reassembly.size() <= blufi::kMaxMessageBytes,
                      "reassembly stays within 64 KiB");
    }
    for (const QVariant& value : h.client->getWifiState())
        fuzz::require(value.toInt() >= 0 && value.toInt() <= 255, "state values are bytes");
    for (const auto& write : h.machine->writes()) {
        const std::string& sent = write.second;
        fuzz::require(!sent.empty() && static_cast<uint8_t>(sent[0]) != blufi::kTypeStaSsid &&
                          static_cast<uint8_t>(sent[0]) != blufi::kTypeStaPassword,
                      "no station setting leaves on a notification");
    }
    // The answers the fake machine posted are not this input's concern.
    h.stack->settle();
    QCoreApplication::processEvents();
    return 0;
}
