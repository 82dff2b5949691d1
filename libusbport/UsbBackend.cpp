/*
 * Passes each libusb operation of the library through one replaceable object. Callers ask
 * usbBackend() for the backend in force: the pointer stored by setUsbBackend if there is one, else
 * a process-wide object that forwards straight to libusb. The forwarding layer keeps no state and
 * hands arguments, results and error codes through as they are, so libusb's own rules on ownership
 * and call order still bind the callers. The single piece of shared state is the atomic pointer.
 */
#include "libusbport/UsbBackend.h"

#include <atomic>

namespace usbport {
namespace {

class RealUsbBackend final : public UsbBackend
{
public:
    int init(libusb_context** ctx) override { return libusb_init(ctx); }
    void exit(libusb_context* ctx) override { libusb_exit(ctx); }
    // The option call is variadic, so the level must reach it as a plain int; another type would
    // not be converted. Its result is dropped, so a refused level goes unnoticed.
    void setLogLevel(libusb_context* ctx, int level) override
    {
        libusb_set_option(ctx, LIBUSB_OPTION_LOG_LEVEL, level);
    }
    int hasCapability(uint32_t capability) override { return libusb_has_capability(capability); }

    // The result is the number of devices or a negative libusb error, hence the signed type. A
    // list obtained here goes back through freeDeviceList.
    ssize_t getDeviceList(libusb_context* ctx, libusb_device*** list) override
    {
        return libusb_get_device_list(ctx, list);
    }
    // A nonzero unrefDevices also drops one reference on each listed device, so a device that is
    // needed afterwards must be opened or referenced first.
    void freeDeviceList(libusb_device** list, int unrefDevices) override
    {
        libusb_free_device_list(list, unrefDevices);
    }
    int getDeviceDescriptor(libusb_device* dev, libusb_device_descriptor* desc) override
    {
        return libusb_get_device_descriptor(dev, desc);
    }
    int getConfigDescriptor(libusb_device* dev, uint8_t index,
                            libusb_config_descriptor** config) override
    {
        return libusb_get_config_descriptor(dev, index, config);
    }
    void freeConfigDescriptor(libusb_config_descriptor* config) override
    {
        libusb_free_config_descriptor(config);
    }
    uint8_t getBusNumber(libusb_device* dev) override { return libusb_get_bus_number(dev); }
    uint8_t getPortNumber(libusb_device* dev) override { return libusb_get_port_number(dev); }
    int getPortNumbers(libusb_device* dev, uint8_t* numbers, int length) override
    {
        return libusb_get_port_numbers(dev, numbers, length);
    }
    int getDeviceSpeed(libusb_device* dev) override { return libusb_get_device_speed(dev); }

    int open(libusb_device* dev, libusb_device_handle** handle) override
    {
        return libusb_open(dev, handle);
    }
    void close(libusb_device_handle* handle) override { libusb_close(handle); }
    int getStringDescriptorAscii(libusb_device_handle* handle, uint8_t index, unsigned char* data,
                                 int length) override
    {
        return libusb_get_string_descriptor_ascii(handle, index, data, length);
    }
    int kernelDriverActive(libusb_device_handle* handle, int interfaceNumber) override
    {
        return libusb_kernel_driver_active(handle, interfaceNumber);
    }
    int detachKernelDriver(libusb_device_handle* handle, int interfaceNumber) override
    {
        return libusb_detach_kernel_driver(handle, interfaceNumber);
    }
    int getConfiguration(libusb_device_handle* handle, int* config) override
    {
        return libusb_get_configuration(handle, config);
    }
    int setConfiguration(libusb_device_handle* handle, int config) override
    {
        return libusb_set_configuration(handle, config);
    }
    int claimInterface(libusb_device_handle* handle, int interfaceNumber) override
    {
        return libusb_claim_interface(handle, interfaceNumber);
    }
    int releaseInterface(libusb_device_handle* handle, int interfaceNumber) override
    {
        return libusb_release_interface(handle, interfaceNumber);
    }

    int hotplugRegister(libusb_context* ctx, int events, int flags, int vendorId, int productId,
                        int deviceClass, libusb_hotplug_callback_fn callback, void* userData,
                        libusb_hotplug_callback_handle* handle) override
    {
        return libusb_hotplug_register_callback(ctx, events, flags, vendorId, productId,
                                                deviceClass, callback, userData, handle);
    }
    void hotplugDeregister(libusb_context* ctx, libusb_hotplug_callback_handle handle) override
    {
        libusb_hotplug_deregister_callback(ctx, handle);
    }
    int handleEventsTimeoutCompleted(libusb_context* ctx, timeval* tv, int* completed) override
    {
        return libusb_handle_events_timeout_completed(ctx, tv, completed);
    }
    int eventHandlingOk(libusb_context* ctx) override { return libusb_event_handling_ok(ctx); }

    libusb_transfer* allocTransfer(int isoPackets) override
    {
        return libusb_alloc_transfer(isoPackets);
    }
    void freeTransfer(libusb_transfer* transfer) override { libusb_free_transfer(transfer); }
    int submitTransfer(libusb_transfer* transfer) override
    {
        return libusb_submit_transfer(transfer);
    }
    // Success means that the cancellation was requested. The transfer still ends through its
    // callback, and must not be freed before that has run.
    int cancelTransfer(libusb_transfer* transfer) override
    {
        return libusb_cancel_transfer(transfer);
    }
};

// Built on the first call, which C++ makes safe between threads, so it is ready even for a caller
// that runs during static initialization.
RealUsbBackend& realBackend()
{
    static RealUsbBackend backend;
    return backend;
}

// Null stands for the real libusb. The constant initializer sets it before any dynamic
// initialization.
std::atomic<UsbBackend*> installed{nullptr};

} // namespace

// The pointer is loaded once into a local, so the null test and the dereference see the same value
// even if another thread stores in between. The acquire pairs with the release in setUsbBackend: a
// thread that sees a new backend also sees it fully constructed.
UsbBackend& usbBackend()
{
    UsbBackend* backend = installed.load(std::memory_order_acquire);
    return backend ? *backend : realBackend();
}

// Stores the bare pointer and never deletes it, so the installer keeps ownership and must keep the
// object alive until another backend or null replaces it.
void setUsbBackend(UsbBackend* backend)
{
    installed.store(backend, std::memory_order_release);
}

// The text is libusb's own constant string; the caller must not free it.
const char* usbErrorText(int code)
{
    return libusb_strerror(code);
}

} // namespace usbport
