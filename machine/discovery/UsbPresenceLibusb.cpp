#include "machine/discovery/UsbPresenceLibusb.h"

UsbPresenceLibusb UsbPresenceLibusb::system()
{
    UsbPresenceLibusb usb;
    usb.init = [](libusb_context** context) { return libusb_init(context); };
    usb.exit = [](libusb_context* context) { libusb_exit(context); };
    usb.hasCapability = [](uint32_t capability) { return libusb_has_capability(capability); };
    usb.hotplugRegister = [](libusb_context* context, int events, int flags, int vendorId,
                             int productId, int deviceClass, libusb_hotplug_callback_fn callback,
                             void* userData, libusb_hotplug_callback_handle* handle) {
        return libusb_hotplug_register_callback(context, events, flags, vendorId, productId,
                                                deviceClass, callback, userData, handle);
    };
    usb.hotplugDeregister = [](libusb_context* context, libusb_hotplug_callback_handle handle) {
        libusb_hotplug_deregister_callback(context, handle);
    };
    usb.handleEventsTimeoutCompleted = [](libusb_context* context, timeval* tv, int* completed) {
        return libusb_handle_events_timeout_completed(context, tv, completed);
    };
    usb.getDeviceList = [](libusb_context* context, libusb_device*** list) {
        return libusb_get_device_list(context, list);
    };
    usb.freeDeviceList = [](libusb_device** list, int unref) {
        libusb_free_device_list(list, unref);
    };
    usb.getDeviceDescriptor = [](libusb_device* device, libusb_device_descriptor* descriptor) {
        return libusb_get_device_descriptor(device, descriptor);
    };
    usb.getConfigDescriptor = [](libusb_device* device, uint8_t index,
                                 libusb_config_descriptor** config) {
        return libusb_get_config_descriptor(device, index, config);
    };
    usb.freeConfigDescriptor = [](libusb_config_descriptor* config) {
        libusb_free_config_descriptor(config);
    };
    usb.getBusNumber = [](libusb_device* device) { return libusb_get_bus_number(device); };
    usb.getPortNumber = [](libusb_device* device) { return libusb_get_port_number(device); };
    usb.getPortNumbers = [](libusb_device* device, uint8_t* numbers, int length) {
        return libusb_get_port_numbers(device, numbers, length);
    };
    usb.getDeviceAddress = [](libusb_device* device) { return libusb_get_device_address(device); };
    return usb;
}

UsbPresenceLibusb& UsbPresenceLibusb::programDefault()
{
    static UsbPresenceLibusb usb = system();
    return usb;
}
