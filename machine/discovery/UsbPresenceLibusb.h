#pragma once
// The libusb calls of the USB presence thread, in one table: the program
// takes the functions libusbport exports, a test a scripted bus.

#include <libusb.h>

#include <functional>

struct UsbPresenceLibusb
{
    std::function<int(libusb_context**)> init;
    std::function<void(libusb_context*)> exit;
    std::function<int(uint32_t)> hasCapability;
    std::function<int(libusb_context*, int events, int flags, int vendorId, int productId,
                      int deviceClass, libusb_hotplug_callback_fn, void* userData,
                      libusb_hotplug_callback_handle*)>
        hotplugRegister;
    std::function<void(libusb_context*, libusb_hotplug_callback_handle)> hotplugDeregister;
    std::function<int(libusb_context*, timeval*, int*)> handleEventsTimeoutCompleted;
    std::function<ssize_t(libusb_context*, libusb_device***)> getDeviceList;
    std::function<void(libusb_device**, int unrefDevices)> freeDeviceList;
    std::function<int(libusb_device*, libusb_device_descriptor*)> getDeviceDescriptor;
    std::function<int(libusb_device*, uint8_t index, libusb_config_descriptor**)>
        getConfigDescriptor;
    std::function<void(libusb_config_descriptor*)> freeConfigDescriptor;
    std::function<uint8_t(libusb_device*)> getBusNumber;
    std::function<uint8_t(libusb_device*)> getPortNumber;
    std::function<int(libusb_device*, uint8_t* numbers, int length)> getPortNumbers;
    std::function<uint8_t(libusb_device*)> getDeviceAddress;

    // The libusb functions libusbport exports.
    static UsbPresenceLibusb system();
    // What a presence service made without a table of its own uses: the
    // system's, unless a test of the whole program put in a scripted bus.
    static UsbPresenceLibusb& programDefault();
};
