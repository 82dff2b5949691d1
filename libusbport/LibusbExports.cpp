// The libusb functions that programs linking this library call directly.
// The library carries the libusb dependency, so it exports them itself; each
// forwards to the libusb it was linked against.
#pragma GCC visibility push(default)
#include <libusb.h>
#pragma GCC visibility pop

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* libusbHandle()
{
    // libusb_open is not forwarded here, so its address lies in the real libusb.
    static void* const handle = [] {
        Dl_info info{};
        void* found = nullptr;
        if (dladdr(reinterpret_cast<void*>(&libusb_open), &info) && info.dli_fname)
            found = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
        return found;
    }();
    return handle;
}

template <typename Function> Function real(const char* name)
{
    void* symbol = libusbHandle() ? dlsym(libusbHandle(), name) : nullptr;
    if (!symbol) {
        std::fprintf(stderr, "libusbport: libusb function %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

#define USBPORT_REAL(name)                                                                         \
    static const auto fn = real<decltype(&name)>(#name);                                           \
    return fn

} // namespace

int LIBUSB_CALL libusb_init(libusb_context** ctx)
{
    USBPORT_REAL(libusb_init)(ctx);
}

void LIBUSB_CALL libusb_exit(libusb_context* ctx)
{
    USBPORT_REAL(libusb_exit)(ctx);
}

int LIBUSB_CALL libusb_has_capability(uint32_t capability)
{
    USBPORT_REAL(libusb_has_capability)(capability);
}

int LIBUSB_CALL libusb_hotplug_register_callback(libusb_context* ctx, int events, int flags,
                                                 int vendor_id, int product_id, int dev_class,
                                                 libusb_hotplug_callback_fn cb_fn, void* user_data,
                                                 libusb_hotplug_callback_handle* callback_handle)
{
    USBPORT_REAL(libusb_hotplug_register_callback)
    (ctx, events, flags, vendor_id, product_id, dev_class, cb_fn, user_data, callback_handle);
}

void LIBUSB_CALL libusb_hotplug_deregister_callback(libusb_context* ctx,
                                                    libusb_hotplug_callback_handle callback_handle)
{
    USBPORT_REAL(libusb_hotplug_deregister_callback)(ctx, callback_handle);
}

int LIBUSB_CALL libusb_handle_events_timeout_completed(libusb_context* ctx, struct timeval* tv,
                                                       int* completed)
{
    USBPORT_REAL(libusb_handle_events_timeout_completed)(ctx, tv, completed);
}

ssize_t LIBUSB_CALL libusb_get_device_list(libusb_context* ctx, libusb_device*** list)
{
    USBPORT_REAL(libusb_get_device_list)(ctx, list);
}

void LIBUSB_CALL libusb_free_device_list(libusb_device** list, int unref_devices)
{
    USBPORT_REAL(libusb_free_device_list)(list, unref_devices);
}

int LIBUSB_CALL libusb_get_device_descriptor(libusb_device* dev,
                                             struct libusb_device_descriptor* desc)
{
    USBPORT_REAL(libusb_get_device_descriptor)(dev, desc);
}

int LIBUSB_CALL libusb_get_config_descriptor(libusb_device* dev, uint8_t config_index,
                                             struct libusb_config_descriptor** config)
{
    USBPORT_REAL(libusb_get_config_descriptor)(dev, config_index, config);
}

void LIBUSB_CALL libusb_free_config_descriptor(struct libusb_config_descriptor* config)
{
    USBPORT_REAL(libusb_free_config_descriptor)(config);
}

uint8_t LIBUSB_CALL libusb_get_bus_number(libusb_device* dev)
{
    USBPORT_REAL(libusb_get_bus_number)(dev);
}

uint8_t LIBUSB_CALL libusb_get_port_number(libusb_device* dev)
{
    USBPORT_REAL(libusb_get_port_number)(dev);
}

int LIBUSB_CALL libusb_get_port_numbers(libusb_device* dev, uint8_t* port_numbers,
                                        int port_numbers_len)
{
    USBPORT_REAL(libusb_get_port_numbers)(dev, port_numbers, port_numbers_len);
}

uint8_t LIBUSB_CALL libusb_get_device_address(libusb_device* dev)
{
    USBPORT_REAL(libusb_get_device_address)(dev);
}
