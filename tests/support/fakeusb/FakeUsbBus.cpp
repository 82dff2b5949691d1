/*
 * Simulates libusb in memory, so that tests can script devices, transfer results and errors while
 * the library makes its usual calls. The opaque libusb pointers it hands out are casts of its own
 * structs, and one mutex guards the state they share. Plugging, submitting and cancelling only
 * record a change and signal m_changed. handleEventsTimeoutCompleted then has collectWorkLocked
 * gather what is due under the lock, and runs the callbacks after releasing it. Devices stay in
 * m_devices after an unplug, so their numbers and pointers remain valid as long as the bus exists.
 */
#include "tests/support/fakeusb/FakeUsbBus.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace usbtest {

FakeDeviceSpec FakeDeviceSpec::bulk(uint16_t vid, uint16_t pid, uint8_t bus, uint8_t port,
                                    std::string serial)
{
    FakeDeviceSpec spec;
    spec.vid = vid;
    spec.pid = pid;
    spec.bus = bus;
    spec.port = port;
    spec.serial = std::move(serial);
    FakeAltSetting setting;
    // Bit 0x80 of the address gives the direction, so 0x81 is IN endpoint 1 and 0x02 is OUT
    // endpoint 2.
    setting.endpoints = {{0x81, LIBUSB_TRANSFER_TYPE_BULK}, {0x02, LIBUSB_TRANSFER_TYPE_BULK}};
    FakeConfig config;
    config.interfaces = {{setting}};
    spec.configs = {config};
    return spec;
}

// An unplug only clears `attached`. Plugging the same spec again makes a new Device with a new
// number, so scripts and byte records of the old one never mix with it.
struct FakeUsbBus::Device
{
    int number;
    FakeDeviceSpec spec;
    bool attached = true;
};

// `events` is a bit mask of hot-plug events. `vid` and `pid` are int so that they can also hold
// LIBUSB_HOTPLUG_MATCH_ANY, which lies outside the 16-bit id range.
struct FakeUsbBus::Registration
{
    int handle;
    int events;
    int vid;
    int pid;
    libusb_hotplug_callback_fn callback;
    void* userData;
};

struct FakeUsbBus::Context
{
    std::vector<Registration> registrations;
    // Entries name their registration by handle and not by pointer, because the registrations
    // vector moves its elements as it grows and shrinks.
    std::deque<std::pair<int, std::pair<Device*, int>>> hotplugEvents; // handle, device, event
};

// What a libusb_device pointer stands for: a device as seen from one context.
// Reference-counted like libusb's: an open handle keeps its device alive.
struct FakeUsbBus::DeviceRef
{
    Device* device;
    Context* ctx;
    // The first count belongs to whoever receives the new reference, such as a device list. open
    // adds one and close takes it back.
    int refs = 1;
};

struct FakeUsbBus::Handle
{
    Device* device;
    Context* ctx;
    DeviceRef* ref;
};

// The transfer is borrowed: the bus fills in its result but leaves freeing it to freeTransfer.
struct FakeUsbBus::InFlight
{
    libusb_transfer* transfer;
    Handle* handle;
    bool cancelRequested = false;
};

// One finished item, copied out so that it can be handled without the lock. A non-null `transfer`
// marks a transfer completion; otherwise the item is a hot-plug event and uses `registration`,
// `ref` and `event`.
struct FakeUsbBus::Work
{
    libusb_transfer* transfer = nullptr;
    OutSink sink; // OUT: where the taken bytes also go
    QByteArray taken;
    Registration registration{};
    DeviceRef* ref = nullptr;
    int event = 0;
};

namespace {
libusb_device* asDevice(void* p)
{
    return static_cast<libusb_device*>(p);
}
} // namespace

FakeUsbBus::FakeUsbBus() = default;

FakeUsbBus::~FakeUsbBus()
{
    // Transfers still listed belong to whoever allocated them.
    for (Handle* h : m_handles) {
        // Several handles may share one reference, so only the last of them deletes it.
        if (--h->ref->refs == 0)
            delete h->ref;
        delete h;
    }
    for (Context* c : m_contexts)
        delete c;
}

int FakeUsbBus::plug(const FakeDeviceSpec& spec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The number is the index the device is about to get: the first is 0, the next 1. The other
    // scripting calls rely on this match.
    const int number = static_cast<int>(m_devices.size());
    m_devices.push_back(std::make_unique<Device>(Device{number, spec}));
    queueHotplugLocked(m_devices.back().get(), LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED);
    m_changed.notify_all();
    return number;
}

void FakeUsbBus::unplug(int device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown device number throws std::out_of_range here.
    Device* d = m_devices.at(static_cast<size_t>(device)).get();
    // A second unplug does nothing, so listeners get one departure event per device.
    if (!d->attached)
        return;
    d->attached = false;
    queueHotplugLocked(d, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT);
    // Wakes event handling even when nobody registered for hot-plug, because transfers in flight
    // on this device now have to end with LIBUSB_TRANSFER_NO_DEVICE.
    m_changed.notify_all();
}

// The caller must hold m_mutex. Nothing is called back here: each matching registration gets its
// own queue entry, so two matching registrations in one context mean two events.
void FakeUsbBus::queueHotplugLocked(Device* device, int event)
{
    for (Context* ctx : m_contexts)
        for (const Registration& r : ctx->registrations) {
            if (!(r.events & event))
                continue;
            if ((r.vid != LIBUSB_HOTPLUG_MATCH_ANY && r.vid != device->spec.vid) ||
                (r.pid != LIBUSB_HOTPLUG_MATCH_ANY && r.pid != device->spec.pid))
                continue;
            ctx->hotplugEvents.push_back({r.handle, {device, event}});
        }
}

// Outcomes form a queue per device and endpoint address, and each one ends a single transfer. They
// may be queued before the transfer is submitted; it then finishes at the next event handling.
void FakeUsbBus::queueOutcome(int device, uint8_t endpoint, FakeOutcome outcome)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outcomes[{device, endpoint}].push_back(std::move(outcome));
    m_changed.notify_all();
}

void FakeUsbBus::setIgnoreCancel(int device, uint8_t endpoint, bool ignore)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The cancel request itself stays recorded on the transfer, so switching this off again lets a
    // cancel that was ignored so far complete later.
    m_ignoreCancel[{device, endpoint}] = ignore;
}

// collectWorkLocked copies the sink into the finished work, so one call already collected may
// still reach the old sink after it has been replaced or removed here.
void FakeUsbBus::setOutSink(int device, uint8_t endpoint, OutSink sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sink)
        m_sinks[{device, endpoint}] = std::move(sink);
    else
        m_sinks.erase({device, endpoint});
}

void FakeUsbBus::setHotplugCapable(bool capable)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hotplugCapable = capable;
}

// A non-zero code makes each later init fail until it is set back to 0. Contexts that already
// exist are not affected.
void FakeUsbBus::setInitError(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_initError = code;
}

void FakeUsbBus::setDeviceListError(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceListError = code;
}

void FakeUsbBus::setHotplugRegisterError(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hotplugRegisterError = code;
}

QByteArray FakeUsbBus::written(int device, uint8_t endpoint) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_written.find({device, endpoint});
    // An endpoint that has taken nothing yet gives an empty array, without adding a map entry.
    return it == m_written.end() ? QByteArray() : it->second;
}

int FakeUsbBus::openHandles() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_handles.size());
}

int FakeUsbBus::liveContexts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_contexts.size());
}

int FakeUsbBus::liveTransfers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_liveTransfers;
}

// A transfer stops counting once its completion is collected, which is shortly before its callback
// runs.
int FakeUsbBus::transfersInFlight() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_inFlight.size());
}

int FakeUsbBus::droppedOnClose() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_droppedOnClose;
}

int FakeUsbBus::hotplugRegistrations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (const Context* c : m_contexts)
        count += c->registrations.size();
    return static_cast<int>(count);
}

int FakeUsbBus::deviceListCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceListCalls;
}

// Counts accepted submissions only; those refused by submitTransfer leave the number unchanged.
int FakeUsbBus::submittedOn(int device, uint8_t endpoint) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_submitted.find({device, endpoint});
    return it == m_submitted.end() ? 0 : it->second;
}

// Only a cast and a read, with no lock and no null check: callers hold m_mutex and pass a pointer
// that came from this bus and still has a reference.
FakeUsbBus::Device* FakeUsbBus::deviceOf(libusb_device* dev) const
{
    return reinterpret_cast<DeviceRef*>(dev)->device;
}

// ---- contexts and lists ---------------------------------------------------------

int FakeUsbBus::init(libusb_context** ctx)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // On failure `*ctx` is left unwritten and no context is created.
    if (m_initError != 0)
        return m_initError;
    auto* c = new Context;
    m_contexts.push_back(c);
    *ctx = reinterpret_cast<libusb_context*>(c);
    return 0;
}

// The context's registrations and its undelivered hot-plug events are destroyed with it.
void FakeUsbBus::exit(libusb_context* ctx)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* c = reinterpret_cast<Context*>(ctx);
    m_contexts.erase(std::remove(m_contexts.begin(), m_contexts.end(), c), m_contexts.end());
    delete c;
}

void FakeUsbBus::setLogLevel(libusb_context*, int)
{
}

int FakeUsbBus::hasCapability(uint32_t capability)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return capability == LIBUSB_CAP_HAS_HOTPLUG ? int(m_hotplugCapable) : 0;
}

ssize_t FakeUsbBus::getDeviceList(libusb_context* ctx, libusb_device*** list)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted before the error check, so failed calls show up in deviceListCalls as well.
    ++m_deviceListCalls;
    if (m_deviceListError != 0)
        return m_deviceListError;
    std::vector<Device*> attached;
    for (auto& d : m_devices)
        if (d->attached)
            attached.push_back(d.get());
    // The extra zeroed slot is the null terminator at which freeDeviceList stops: three devices
    // need four slots, and none still gives a valid list of one null. The array comes from calloc
    // because it is released with std::free.
    auto** out = static_cast<libusb_device**>(std::calloc(attached.size() + 1, sizeof(void*)));
    // Each call makes new references, so the same device has a different pointer in every list.
    // Identify devices by their descriptor or location, not by pointer.
    for (size_t i = 0; i < attached.size(); ++i)
        out[i] = asDevice(new DeviceRef{attached[i], reinterpret_cast<Context*>(ctx)});
    *list = out;
    return static_cast<ssize_t>(attached.size());
}

void FakeUsbBus::freeDeviceList(libusb_device** list, int)
{
    if (!list)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (libusb_device** p = list; *p; ++p) {
        auto* ref = reinterpret_cast<DeviceRef*>(*p);
        // A device opened from this list has a count of 2, which drops to 1 here, so the reference
        // stays until close.
        if (--ref->refs == 0)
            delete ref;
    }
    std::free(list);
}

int FakeUsbBus::getDeviceDescriptor(libusb_device* dev, libusb_device_descriptor* desc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const FakeDeviceSpec& s = deviceOf(dev)->spec;
    *desc = libusb_device_descriptor{};
    desc->bLength = LIBUSB_DT_DEVICE_SIZE;
    desc->bDescriptorType = LIBUSB_DT_DEVICE;
    desc->bcdUSB = s.bcdUSB;
    desc->bDeviceClass = s.deviceClass;
    desc->bDeviceSubClass = s.deviceSubClass;
    desc->bDeviceProtocol = s.protocol;
    desc->bMaxPacketSize0 = s.maxPacketSize0;
    desc->idVendor = s.vid;
    desc->idProduct = s.pid;
    desc->bcdDevice = s.bcdDevice;
    // The indexes 1, 2 and 3 must match the ones getStringDescriptorAscii answers to; 0 tells the
    // host that the device has no such string.
    desc->iManufacturer = s.manufacturer.empty() ? 0 : 1;
    desc->iProduct = s.product.empty() ? 0 : 2;
    desc->iSerialNumber = s.serial.empty() ? 0 : 3;
    desc->bNumConfigurations = static_cast<uint8_t>(s.configs.size());
    return 0;
}

namespace {

// Owns the arrays that one libusb_config_descriptor points into.
struct ConfigStorage
{
    libusb_config_descriptor config{};
    std::vector<libusb_interface> interfaces;
    std::vector<std::vector<libusb_interface_descriptor>> settings;
    // Indexed by interface, then by alternate setting, in step with `settings`.
    std::vector<std::vector<std::vector<libusb_endpoint_descriptor>>> endpoints;
};

} // namespace

// Builds a separate copy on each call, linked by raw pointers as libusb's C structs require. The
// copy lives until freeConfigDescriptor.
int FakeUsbBus::getConfigDescriptor(libusb_device* dev, uint8_t index,
                                    libusb_config_descriptor** config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const FakeDeviceSpec& s = deviceOf(dev)->spec;
    // `index` is the position in the list, not the configuration value: a lone configuration with
    // value 1 is found at index 0.
    if (index >= s.configs.size())
        return LIBUSB_ERROR_NOT_FOUND;
    const FakeConfig& fc = s.configs[index];
    auto storage = std::make_shared<ConfigStorage>();
    const size_t count = fc.interfaces.size();
    // All outer vectors get their final size before any address is taken, since a later resize
    // would move the elements and leave the descriptors' pointers dangling.
    storage->interfaces.resize(count);
    storage->settings.resize(count);
    storage->endpoints.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const auto& alts = fc.interfaces[i];
        storage->settings[i].resize(alts.size());
        storage->endpoints[i].resize(alts.size());
        for (size_t a = 0; a < alts.size(); ++a) {
            auto& eps = storage->endpoints[i][a];
            for (const FakeEndpoint& e : alts[a].endpoints) {
                libusb_endpoint_descriptor ed{};
                ed.bEndpointAddress = e.address;
                ed.bmAttributes = e.attributes;
                eps.push_back(ed);
            }
            libusb_interface_descriptor& id = storage->settings[i][a];
            id = libusb_interface_descriptor{};
            id.bInterfaceNumber = alts[a].interfaceNumber;
            // The alternate setting number is the position in the spec's list, so the first one is
            // always 0.
            id.bAlternateSetting = static_cast<uint8_t>(a);
            id.bInterfaceClass = alts[a].interfaceClass;
            id.bInterfaceSubClass = alts[a].interfaceSubClass;
            id.bInterfaceProtocol = alts[a].interfaceProtocol;
            id.bNumEndpoints = static_cast<uint8_t>(eps.size());
            // Taken only after the loop has added every endpoint, because push_back may move the
            // array.
            id.endpoint = eps.empty() ? nullptr : eps.data();
        }
        storage->interfaces[i].altsetting = storage->settings[i].data();
        storage->interfaces[i].num_altsetting = static_cast<int>(alts.size());
    }
    storage->config.bConfigurationValue = fc.value;
    storage->config.bNumInterfaces = static_cast<uint8_t>(count);
    storage->config.interface = storage->interfaces.data();
    *config = &storage->config;
    // The descriptor's own address is the key, so the pointer given to the caller is enough to
    // find the storage again. The shared_ptr<void> still destroys it as a ConfigStorage.
    m_configs[&storage->config] = storage;
    return 0;
}

void FakeUsbBus::freeConfigDescriptor(libusb_config_descriptor* config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A pointer that is not in the map, null included, erases nothing.
    m_configs.erase(config);
}

uint8_t FakeUsbBus::getBusNumber(libusb_device* dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return deviceOf(dev)->spec.bus;
}

uint8_t FakeUsbBus::getPortNumber(libusb_device* dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return deviceOf(dev)->spec.port;
}

uint8_t FakeUsbBus::getDeviceAddress(libusb_device* dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Keeps the result within the USB address range 1 to 127: device 0 gets 1, device 126 gets
    // 127, and device 127 wraps round to 1.
    return static_cast<uint8_t>(deviceOf(dev)->number % 127 + 1);
}

int FakeUsbBus::getPortNumbers(libusb_device* dev, uint8_t* numbers, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto& chain = deviceOf(dev)->spec.portChain;
    // A chain longer than the buffer is cut: three ports with a length of 2 writes two and returns
    // 2. An empty chain returns 0.
    const int count = std::min(length, static_cast<int>(chain.size()));
    std::copy(chain.begin(), chain.begin() + count, numbers);
    return count;
}

int FakeUsbBus::getDeviceSpeed(libusb_device* dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return dev ? deviceOf(dev)->spec.speed : LIBUSB_SPEED_UNKNOWN;
}

// ---- handles --------------------------------------------------------------------

int FakeUsbBus::open(libusb_device* dev, libusb_device_handle** handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* ref = reinterpret_cast<DeviceRef*>(dev);
    // The reference can outlive an unplug, so a device from an older list has to be checked again
    // here.
    if (!ref->device->attached)
        return LIBUSB_ERROR_NO_DEVICE;
    if (ref->device->spec.openError != 0)
        return ref->device->spec.openError;
    // The handle holds its own reference, so the caller may free the device list while the device
    // is open. The error returns above come first and leave the count unchanged.
    ++ref->refs;
    auto* h = new Handle{ref->device, ref->ctx, ref};
    m_handles.push_back(h);
    *handle = reinterpret_cast<libusb_device_handle*>(h);
    return 0;
}

// Transfers go first because collectWorkLocked reads the handle of each one listed, and the handle
// is about to be freed. Their callbacks never run, and they still have to be given to
// freeTransfer.
void FakeUsbBus::close(libusb_device_handle* handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* h = reinterpret_cast<Handle*>(handle);
    // Like libusb: transfers still in flight are dropped without completion.
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        if (it->handle == h) {
            ++m_droppedOnClose;
            it = m_inFlight.erase(it);
        } else {
            ++it;
        }
    }
    m_handles.erase(std::remove(m_handles.begin(), m_handles.end(), h), m_handles.end());
    if (--h->ref->refs == 0)
        delete h->ref;
    delete h;
}

int FakeUsbBus::getStringDescriptorAscii(libusb_device_handle* handle, uint8_t index,
                                         unsigned char* data, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const FakeDeviceSpec& s = reinterpret_cast<Handle*>(handle)->device->spec;
    const std::string* text = index == 1   ? &s.manufacturer
                              : index == 2 ? &s.product
                              : index == 3 ? &s.serial
                                           : nullptr;
    if (!text)
        return LIBUSB_ERROR_INVALID_PARAM;
    // One byte is kept for the terminator, so `length` must be at least 1. With a length of 4,
    // "ABCDE" is stored as "ABC" plus a zero, and 3 is returned.
    const int count = std::min(length - 1, static_cast<int>(text->size()));
    std::memcpy(data, text->data(), static_cast<size_t>(count));
    data[count] = 0;
    return count;
}

// No kernel driver is ever reported, which leaves detachKernelDriver nothing to do but succeed.
int FakeUsbBus::kernelDriverActive(libusb_device_handle*, int)
{
    return 0;
}
int FakeUsbBus::detachKernelDriver(libusb_device_handle*, int)
{
    return 0;
}

int FakeUsbBus::getConfiguration(libusb_device_handle* handle, int* config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *config = reinterpret_cast<Handle*>(handle)->device->spec.activeConfig;
    return 0;
}

int FakeUsbBus::setConfiguration(libusb_device_handle* handle, int config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    FakeDeviceSpec& s = reinterpret_cast<Handle*>(handle)->device->spec;
    // A scripted failure leaves the active configuration as it was.
    if (s.setConfigError != 0)
        return s.setConfigError;
    // Stored on the device and not on the handle, so each open handle of it sees the new value.
    s.activeConfig = config;
    return 0;
}

int FakeUsbBus::claimInterface(libusb_device_handle* handle, int)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Claims are not recorded; the scripted code is the whole result, and 0 means success.
    return reinterpret_cast<Handle*>(handle)->device->spec.claimError;
}

int FakeUsbBus::releaseInterface(libusb_device_handle*, int)
{
    return 0;
}

// ---- hot-plug and events ------------------------------------------------------------

int FakeUsbBus::hotplugRegister(libusb_context* ctx, int events, int flags, int vendorId,
                                int productId, int, libusb_hotplug_callback_fn callback,
                                void* userData, libusb_hotplug_callback_handle* handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_hotplugRegisterError != 0)
        return m_hotplugRegisterError;
    auto* c = reinterpret_cast<Context*>(ctx);
    // Handles count up from 1 across all contexts and are not reused, so a queued event cannot
    // reach a later registration by mistake.
    Registration r{m_nextHotplugHandle++, events, vendorId, productId, callback, userData};
    c->registrations.push_back(r);
    if (handle)
        *handle = r.handle;
    // Arrivals of devices already present are queued, so the callback runs from event handling and
    // not inside this call. The lock held throughout means a device plugged at the same moment is
    // announced either here or by plug, not by both.
    if ((flags & LIBUSB_HOTPLUG_ENUMERATE) && (events & LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED))
        for (auto& d : m_devices)
            if (d->attached)
                c->hotplugEvents.push_back(
                    {r.handle, {d.get(), LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED}});
    return 0;
}

void FakeUsbBus::hotplugDeregister(libusb_context* ctx, libusb_hotplug_callback_handle handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* c = reinterpret_cast<Context*>(ctx);
    auto& regs = c->registrations;
    regs.erase(std::remove_if(regs.begin(), regs.end(),
                              [handle](const Registration& r) { return r.handle == handle; }),
               regs.end());
    // Events still queued for this handle go too, so they no longer count as pending.
    auto& events = c->hotplugEvents;
    events.erase(std::remove_if(events.begin(), events.end(),
                                [handle](const auto& e) { return e.first == handle; }),
                 events.end());
}

// The caller must hold m_mutex. Moves everything due for `ctx` into `work` and returns whether
// there is any. Hot-plug events come first, then transfers in the order they were submitted, so
// the oldest transfer on an endpoint takes the first scripted outcome.
bool FakeUsbBus::collectWorkLocked(Context* ctx, std::vector<Work>& work)
{
    while (!ctx->hotplugEvents.empty()) {
        auto event = ctx->hotplugEvents.front();
        ctx->hotplugEvents.pop_front();
        for (const Registration& r : ctx->registrations)
            if (r.handle == event.first) {
                Work w;
                w.registration = r;
                w.ref = new DeviceRef{event.second.first, ctx, 1};
                w.event = event.second.second;
                work.push_back(w);
            }
    }
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        libusb_transfer* t = it->transfer;
        Handle* h = it->handle;
        const std::pair<int, uint8_t> key{h->device->number, t->endpoint};
        // The order of the cases below sets the priority: an unplugged device beats a cancel, and
        // a cancel beats a scripted outcome. Neither of the first two uses up an outcome.
        bool done = true;
        QByteArray taken;
        // Transfers of another context stay listed for that context's own event handling.
        if (h->ctx != ctx) {
            done = false;
        } else if (!h->device->attached) {
            t->status = LIBUSB_TRANSFER_NO_DEVICE;
            t->actual_length = 0;
        } else if (it->cancelRequested && !m_ignoreCancel[key]) {
            t->status = LIBUSB_TRANSFER_CANCELLED;
            t->actual_length = 0;
        } else if (!m_outcomes[key].empty()) {
            FakeOutcome outcome = m_outcomes[key].front();
            m_outcomes[key].pop_front();
            t->status = static_cast<libusb_transfer_status>(outcome.status);
            if (t->endpoint & LIBUSB_ENDPOINT_IN) {
                // One outcome serves one transfer, so bytes beyond its length are not kept for the
                // next: 10 scripted bytes read into a transfer of 8 deliver 8.
                const int count = std::min(t->length, static_cast<int>(outcome.data.size()));
                std::memcpy(t->buffer, outcome.data.constData(), static_cast<size_t>(count));
                t->actual_length = count;
            } else {
                // With a transfer of 64 bytes, -1 takes all 64, 10 takes 10, and 100 is held to
                // 64. The bytes are recorded whatever the scripted status, so an error that should
                // take nothing needs an actualLength of 0.
                const int count = outcome.actualLength < 0
                                      ? t->length
                                      : std::min(t->length, outcome.actualLength);
                m_written[key].append(reinterpret_cast<const char*>(t->buffer), count);
                t->actual_length = count;
                taken = QByteArray(reinterpret_cast<const char*>(t->buffer), count);
            }
        } else if (!(t->endpoint & LIBUSB_ENDPOINT_IN)) {
            // An OUT transfer without a script is taken whole.
            t->status = LIBUSB_TRANSFER_COMPLETED;
            t->actual_length = t->length;
            m_written[key].append(reinterpret_cast<const char*>(t->buffer), t->length);
            taken = QByteArray(reinterpret_cast<const char*>(t->buffer), t->length);
        } else {
            done = false; // an idle IN endpoint: the read waits
        }
        if (done) {
            Work w;
            w.transfer = t;
            auto sink = m_sinks.find(key);
            // `taken` stays empty for IN transfers and for OUT transfers that moved no bytes, so
            // these do not reach the sink.
            if (!taken.isEmpty() && sink != m_sinks.end()) {
                w.sink = sink->second;
                w.taken = taken;
            }
            work.push_back(w);
            // Unlisted before its callback runs, so the callback can submit the same transfer
            // again without getting LIBUSB_ERROR_BUSY.
            it = m_inFlight.erase(it);
        } else {
            ++it;
        }
    }
    return !work.empty();
}

int FakeUsbBus::handleEventsTimeoutCompleted(libusb_context* ctx, timeval* tv, int*)
{
    auto* c = reinterpret_cast<Context*>(ctx);
    // A null `tv` puts the deadline at now, which checks once and hardly waits. Otherwise both
    // fields are joined in microseconds: 1 s and 500000 us give 1500000.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(tv ? tv->tv_sec * 1000000LL + tv->tv_usec : 0);
    std::vector<Work> work;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A wake-up may concern another context or bring nothing that is due, hence the loop. The
        // deadline is a fixed point in time, so such wake-ups do not lengthen the wait.
        while (!collectWorkLocked(c, work)) {
            if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout) {
                // A last look, since something may have changed just as the time ran out.
                collectWorkLocked(c, work);
                break;
            }
        }
    }
    // The lock must be free by now: callbacks and sinks call back into the bus, and m_mutex is not
    // recursive, so they would deadlock.
    for (Work& w : work) {
        if (w.transfer) {
            // The sink runs before the callback, and nothing reads the transfer afterwards,
            // because the callback may free it or submit it again.
            if (w.sink)
                w.sink(w.taken);
            w.transfer->callback(w.transfer);
        } else {
            const int rc = w.registration.callback(ctx, asDevice(w.ref),
                                                   static_cast<libusb_hotplug_event>(w.event),
                                                   w.registration.userData);
            delete w.ref;
            // As in libusb, a non-zero return from the callback asks for its registration to be
            // removed.
            if (rc != 0)
                hotplugDeregister(ctx, w.registration.handle);
        }
    }
    // Running out of time is not an error, so the result is 0 with or without work.
    return 0;
}

int FakeUsbBus::eventHandlingOk(libusb_context*)
{
    return 1;
}

// ---- transfers --------------------------------------------------------------------

libusb_transfer* FakeUsbBus::allocTransfer(int isoPackets)
{
    // The packet descriptors sit directly behind the struct in the same block, as libusb's layout
    // demands, so one free releases both. calloc leaves all other fields zero or null.
    const size_t size = sizeof(libusb_transfer) +
                        sizeof(libusb_iso_packet_descriptor) * size_t(std::max(isoPackets, 0));
    auto* t = static_cast<libusb_transfer*>(std::calloc(1, size));
    t->num_iso_packets = isoPackets;
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_liveTransfers;
    return t;
}

void FakeUsbBus::freeTransfer(libusb_transfer* transfer)
{
    // Null is ignored and leaves the live count unchanged.
    if (!transfer)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_liveTransfers;
    }
    std::free(transfer);
}

int FakeUsbBus::submitTransfer(libusb_transfer* transfer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* h = reinterpret_cast<Handle*>(transfer->dev_handle);
    // The handle is looked up by address before it is read, because a closed one points to freed
    // memory.
    if (std::find(m_handles.begin(), m_handles.end(), h) == m_handles.end())
        return LIBUSB_ERROR_NO_DEVICE;
    if (!h->device->attached)
        return LIBUSB_ERROR_NO_DEVICE;
    // A transfer may be listed only once; a second entry would complete it twice.
    for (const InFlight& f : m_inFlight)
        if (f.transfer == transfer)
            return LIBUSB_ERROR_BUSY;
    ++m_submitted[{h->device->number, transfer->endpoint}];
    // Nothing completes here, even if an outcome is already waiting; the callback comes from event
    // handling.
    m_inFlight.push_back(InFlight{transfer, h});
    m_changed.notify_all();
    return 0;
}

// Only marks the request. The callback still has to arrive through event handling before the
// transfer may be freed. A transfer already collected gives LIBUSB_ERROR_NOT_FOUND, even if its
// callback has yet to run.
int FakeUsbBus::cancelTransfer(libusb_transfer* transfer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (InFlight& f : m_inFlight)
        if (f.transfer == transfer) {
            f.cancelRequested = true;
            m_changed.notify_all();
            return 0;
        }
    return LIBUSB_ERROR_NOT_FOUND;
}

} // namespace usbtest
