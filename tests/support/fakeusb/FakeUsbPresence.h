/*
 * Gathers the libusb entry points that presence detection calls into one table of callables, each
 * forwarding its arguments unchanged to the same bus object. Hotplug registration, event handling
 * and device enumeration therefore all act on one shared state.
 */
#pragma once
// The USB presence thread's libusb calls on a scripted bus.

#include "machine/discovery/UsbPresenceLibusb.h"
#include "tests/support/fakeusb/FakeUsbBus.h"

namespace usbtest {

// The result does not own the bus: it and its copies hold a plain pointer, so the bus must outlive
// them all.
inline UsbPresenceLibusb presenceLibusbOf(FakeUsbBus& bus)
{
    UsbPresenceLibusb usb;
    // The lambdas copy this pointer; capturing the local b by reference would dangle once the
    // function returns.
    FakeUsbBus* b = &bus;
    // The bus's status code is returned as is, so a failure it reports reaches the caller.
    usb.init = [b](libusb_context** c) { return b->init(c); };
    usb.exit = [b](libusb_context* c) { b->exit(c); };
    usb.hasCapability = [b](uint32_t capability) { return b->hasCapability(capability); };
    usb.hotplugRegister = [b](libusb_context* c, int events, int flags, int vid, int pid, int cls,
                              libusb_hotplug_callback_fn callback, void* user,
                              libusb_hotplug_callback_handle* handle) {
        return b->hotplugRegister(c, events, flags, vid, pid, cls, callback, user, handle);
    };
    usb.hotplugDeregister = [b](libusb_context* c, libusb_hotplug_callback_handle handle) {
        b->hotplugDeregister(c, handle);
    };
    usb.handleEventsTimeoutCompleted = [b](libusb_context* c, timeval* tv, int* completed) {
        return b->handleEventsTimeoutCompleted(c, tv, completed);
    };
    // A list obtained here is released through freeDeviceList on the same bus, with unref passed
    // along.
    usb.getDeviceList = [b](libusb_context* c, libusb_device*** list) {
        return b->getDeviceList(c, list);
    };
    usb.freeDeviceList = [b](libusb_device** list, int unref) { b->freeDeviceList(list, unref); };
    usb.getDeviceDescriptor = [b](libusb_device* d, libusb_device_descriptor* descriptor) {
        return b->getDeviceDescriptor(d, descriptor);
    };
    // Pairs with freeConfigDescriptor below, which hands the descriptor back to the bus.
    usb.getConfigDescriptor = [b](libusb_device* d, uint8_t index,
                                  libusb_config_descriptor** config) {
        return b->getConfigDescriptor(d, index, config);
    };
    usb.freeConfigDescriptor = [b](libusb_config_descriptor* config) {
        b->freeConfigDescriptor(config);
    };
    usb.getBusNumber = [b](libusb_device* d) { return b->getBusNumber(d); };
    usb.getPortNumber = [b](libusb_device* d) { return b->getPortNumber(d); };
    usb.getPortNumbers = [b](libusb_device* d, uint8_t* numbers, int length) {
        return b->getPortNumbers(d, numbers, length);
    };
    usb.getDeviceAddress = [b](libusb_device* d) { return b->getDeviceAddress(d); };
    return usb;
}

} // namespace usbtest
