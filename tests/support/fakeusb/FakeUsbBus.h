#pragma once

#include "libusbport/UsbBackend.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace usbtest {

struct FakeEndpoint
{
    uint8_t address;
    uint8_t attributes; // transfer type: 2 bulk, 3 interrupt
};

struct FakeAltSetting
{
    uint8_t interfaceNumber = 0;
    uint8_t interfaceClass = 0xFF;
    uint8_t interfaceSubClass = 0;
    uint8_t interfaceProtocol = 0;
    std::vector<FakeEndpoint> endpoints;
};

struct FakeConfig
{
    uint8_t value = 1;
    // One entry per interface, each the list of its alternate settings.
    std::vector<std::vector<FakeAltSetting>> interfaces;
};

// What a scripted device looks like on the bus.
struct FakeDeviceSpec
{
    uint16_t vid = 0x303A;
    uint16_t pid = 0x4002;
    uint8_t deviceClass = 0;
    uint8_t deviceSubClass = 0;
    uint8_t protocol = 0;
    uint8_t maxPacketSize0 = 64;
    uint16_t bcdUSB = 0x0200;
    uint16_t bcdDevice = 0x0100;
    uint8_t bus = 1;
    uint8_t port = 1;
    std::vector<uint8_t> portChain; // empty: libusb gives no chain
    std::string manufacturer = "Maker";
    std::string product = "Machine";
    std::string serial = "SN1";
    int openError = 0;      // libusb_open fails with this code when not 0
    int setConfigError = 0; // libusb_set_configuration fails with it
    int claimError = 0;     // libusb_claim_interface fails with it
    int activeConfig = 1;
    int speed = LIBUSB_SPEED_FULL;
    std::vector<FakeConfig> configs;

    // One configuration, interface 0 with bulk IN 0x81 and bulk OUT 0x02.
    static FakeDeviceSpec bulk(uint16_t vid, uint16_t pid, uint8_t bus, uint8_t port,
                               std::string serial = "SN1");
};

// How the next transfer on an endpoint ends.
struct FakeOutcome
{
    int status = LIBUSB_TRANSFER_COMPLETED;
    QByteArray data;       // IN: bytes delivered
    int actualLength = -1; // OUT: bytes taken (-1: all)
};

// A scripted USB bus behind the library's libusb seam. Transfers end, and
// hot-plug events arrive, only inside handleEventsTimeoutCompleted, which
// waits at most its time-out: every wait in a test stays bounded.
class FakeUsbBus final : public usbport::UsbBackend
{
public:
    FakeUsbBus();
    ~FakeUsbBus() override;

    // Scripting (any thread).
    int plug(const FakeDeviceSpec& spec); // returns the device number
    void unplug(int device);
    void queueOutcome(int device, uint8_t endpoint, FakeOutcome outcome);
    void setIgnoreCancel(int device, uint8_t endpoint, bool ignore);
    // Bytes taken by OUT transfers on this endpoint are also handed to `sink`,
    // on the event thread that completes them and with no lock of the bus held
    // (so the sink may script the bus). Null removes it.
    using OutSink = std::function<void(const QByteArray&)>;
    void setOutSink(int device, uint8_t endpoint, OutSink sink);
    void setHotplugCapable(bool capable);
    void setInitError(int code);
    void setDeviceListError(int code);
    void setHotplugRegisterError(int code);

    // Inspection.
    QByteArray written(int device, uint8_t endpoint) const;
    int openHandles() const;
    int liveContexts() const;
    int liveTransfers() const;
    int transfersInFlight() const;
    int droppedOnClose() const;
    int hotplugRegistrations() const;
    int deviceListCalls() const;
    int submittedOn(int device, uint8_t endpoint) const;

    // UsbBackend.
    int init(libusb_context** ctx) override;
    void exit(libusb_context* ctx) override;
    void setLogLevel(libusb_context* ctx, int level) override;
    int hasCapability(uint32_t capability) override;
    ssize_t getDeviceList(libusb_context* ctx, libusb_device*** list) override;
    void freeDeviceList(libusb_device** list, int unrefDevices) override;
    int getDeviceDescriptor(libusb_device* dev, libusb_device_descriptor* desc) override;
    int getConfigDescriptor(libusb_device* dev, uint8_t index,
                            libusb_config_descriptor** config) override;
    void freeConfigDescriptor(libusb_config_descriptor* config) override;
    uint8_t getBusNumber(libusb_device* dev) override;
    uint8_t getPortNumber(libusb_device* dev) override;
    // Not part of the seam (libusbport does not ask for it): the address
    // the bus gave the device, new at each plug.
    uint8_t getDeviceAddress(libusb_device* dev);
    int getPortNumbers(libusb_device* dev, uint8_t* numbers, int length) override;
    int getDeviceSpeed(libusb_device* dev) override;
    int open(libusb_device* dev, libusb_device_handle** handle) override;
    void close(libusb_device_handle* handle) override;
    int getStringDescriptorAscii(libusb_device_handle* handle, uint8_t index, unsigned char* data,
                                 int length) override;
    int kernelDriverActive(libusb_device_handle* handle, int interfaceNumber) override;
    int detachKernelDriver(libusb_device_handle* handle, int interfaceNumber) override;
    int getConfiguration(libusb_device_handle* handle, int* config) override;
    int setConfiguration(libusb_device_handle* handle, int config) override;
    int claimInterface(libusb_device_handle* handle, int interfaceNumber) override;
    int releaseInterface(libusb_device_handle* handle, int interfaceNumber) override;
    int hotplugRegister(libusb_context* ctx, int events, int flags, int vendorId, int productId,
                        int deviceClass, libusb_hotplug_callback_fn callback, void* userData,
                        libusb_hotplug_callback_handle* handle) override;
    void hotplugDeregister(libusb_context* ctx, libusb_hotplug_callback_handle handle) override;
    int handleEventsTimeoutCompleted(libusb_context* ctx, timeval* tv, int* completed) override;
    int eventHandlingOk(libusb_context* ctx) override;
    libusb_transfer* allocTransfer(int isoPackets) override;
    void freeTransfer(libusb_transfer* transfer) override;
    int submitTransfer(libusb_transfer* transfer) override;
    int cancelTransfer(libusb_transfer* transfer) override;

private:
    struct Device;
    struct Context;
    struct Handle;
    struct DeviceRef;
    struct Registration;
    struct InFlight;
    struct Work;

    Device* deviceOf(libusb_device* dev) const;
    void queueHotplugLocked(Device* device, int event);
    bool collectWorkLocked(Context* ctx, std::vector<Work>& work);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Device>> m_devices;
    std::vector<Context*> m_contexts;
    std::vector<Handle*> m_handles;
    std::vector<InFlight> m_inFlight;
    std::map<libusb_config_descriptor*, std::shared_ptr<void>> m_configs;
    std::map<std::pair<int, uint8_t>, std::deque<FakeOutcome>> m_outcomes;
    std::map<std::pair<int, uint8_t>, bool> m_ignoreCancel;
    std::map<std::pair<int, uint8_t>, QByteArray> m_written;
    std::map<std::pair<int, uint8_t>, OutSink> m_sinks;
    std::map<std::pair<int, uint8_t>, int> m_submitted;
    bool m_hotplugCapable = true;
    int m_initError = 0;
    int m_deviceListError = 0;
    int m_hotplugRegisterError = 0;
    int m_liveTransfers = 0;
    int m_droppedOnClose = 0;
    int m_deviceListCalls = 0;
    int m_nextHotplugHandle = 1;
};

// Installs a fake bus as the library's backend for the lifetime of a test.
class ScopedFakeUsbBus
{
public:
    ScopedFakeUsbBus() { usbport::setUsbBackend(&bus); }
    ~ScopedFakeUsbBus() { usbport::setUsbBackend(nullptr); }
    FakeUsbBus bus;
};

} // namespace usbtest
