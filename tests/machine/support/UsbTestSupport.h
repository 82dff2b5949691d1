#pragma once
// Pieces of the USB stream and connection tests: the scripted bus installed
// for one test and the machine plugged on it.

#include "machine/transport/USBStream.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/fakeusb/FakeUsbBus.h"

#include "libusbport/QUsb.h"

#include <string>

namespace usb_test {

// The scripted bus for one test. Streams must be gone before it: the
// destructor waits (bounded) for devices still closing on their threads.
struct UsbBusScope
{
    UsbBusScope() { machine_test::ensureCoreApplication(); }
    ~UsbBusScope() { USBStream::waitForClosingDevices(30000); }

    // Plugs one machine interface (bulk IN 0x81, OUT 0x02) and returns its number.
    int plugMachine(uint8_t bus = 1, uint8_t port = 1, const std::string& serial = "SN1")
    {
        return fake.bus.plug(usbtest::FakeDeviceSpec::bulk(
            USBStream::kMachineVid, USBStream::kMachinePid, bus, port, serial));
    }
    // The device-id string of the machine on that bus and port.
    static std::string idOf(uint8_t bus, uint8_t port)
    {
        for (const QUsbDeviceInfo& info :
             QUsb::findDevices(USBStream::kMachineVid, USBStream::kMachinePid, 0xFF))
            if (info.bus() == bus && info.port() == port)
                return info.deviceId().toStdString();
        return {};
    }

    usbtest::ScopedFakeUsbBus fake;
};

} // namespace usb_test
