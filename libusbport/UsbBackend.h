#pragma once

#include <libusb.h>

#include <cstdint>

namespace usbport {

// The seam between the library's classes and libusb: every libusb call of the
// classes goes through the backend in force, so tests can put a scripted fake
// device in place of the real bus. Not exported from the shared library.
class UsbBackend
{
public:
    virtual ~UsbBackend() = default;

    virtual int init(libusb_context** ctx) = 0;
    virtual void exit(libusb_context* ctx) = 0;
    virtual void setLogLevel(libusb_context* ctx, int level) = 0;
    virtual int hasCapability(uint32_t capability) = 0;

    virtual ssize_t getDeviceList(libusb_context* ctx, libusb_device*** list) = 0;
    virtual void freeDeviceList(libusb_device** list, int unrefDevices) = 0;
    virtual int getDeviceDescriptor(libusb_device* dev, libusb_device_descriptor* desc) = 0;
    virtual int getConfigDescriptor(libusb_device* dev, uint8_t index,
                                    libusb_config_descriptor** config) = 0;
    virtual void freeConfigDescriptor(libusb_config_descriptor* config) = 0;
    virtual uint8_t getBusNumber(libusb_device* dev) = 0;
    virtual uint8_t getPortNumber(libusb_device* dev) = 0;
    virtual int getPortNumbers(libusb_device* dev, uint8_t* numbers, int length) = 0;
    virtual int getDeviceSpeed(libusb_device* dev) = 0;

    virtual int open(libusb_device* dev, libusb_device_handle** handle) = 0;
    virtual void close(libusb_device_handle* handle) = 0;
    virtual int getStringDescriptorAscii(libusb_device_handle* handle, uint8_t index,
                                         unsigned char* data, int length) = 0;
    virtual int kernelDriverActive(libusb_device_handle* handle, int interfaceNumber) = 0;
    virtual int detachKernelDriver(libusb_device_handle* handle, int interfaceNumber) = 0;
    virtual int getConfiguration(libusb_device_handle* handle, int* config) = 0;
    virtual int setConfiguration(libusb_device_handle* handle, int config) = 0;
    virtual int claimInterface(libusb_device_handle* handle, int interfaceNumber) = 0;
    virtual int releaseInterface(libusb_device_handle* handle, int interfaceNumber) = 0;

    virtual int hotplugRegister(libusb_context* ctx, int events, int flags, int vendorId,
                                int productId, int deviceClass, libusb_hotplug_callback_fn callback,
                                void* userData, libusb_hotplug_callback_handle* handle) = 0;
    virtual void hotplugDeregister(libusb_context* ctx, libusb_hotplug_callback_handle handle) = 0;
    virtual int handleEventsTimeoutCompleted(libusb_context* ctx, timeval* tv, int* completed) = 0;
    virtual int eventHandlingOk(libusb_context* ctx) = 0;

    virtual libusb_transfer* allocTransfer(int isoPackets) = 0;
    virtual void freeTransfer(libusb_transfer* transfer) = 0;
    virtual int submitTransfer(libusb_transfer* transfer) = 0;
    virtual int cancelTransfer(libusb_transfer* transfer) = 0;
};

// The backend in force: the real libusb unless a test installed another.
UsbBackend& usbBackend();

// Installs a backend (null restores the real libusb). Only while no context,
// device or endpoint of the library is alive.
void setUsbBackend(UsbBackend* backend);

// libusb's text for an error code (needs no context, so it is not faked).
const char* usbErrorText(int code);

} // namespace usbport
