#include "libusbport/QUsbDevice.h"

#include "libusbport/QUsbDevicePrivate.h"
#include "libusbport/QUsbEndpointPrivate.h"
#include "libusbport/UsbBackend.h"
#include "libusbport/UsbDescriptors.h"
#include "libusbport/UsbLog.h"

#include <QDebug>

using usbport::usbBackend;

namespace {

// How long closing waits for cancelled transfers to come back.
constexpr int kDrainTimeoutMs = 1000;

int LIBUSB_CALL deviceLeftCallback(libusb_context*, libusb_device* device, libusb_hotplug_event,
                                   void* userData)
{
    auto* link = static_cast<QUsbDisconnectLink*>(userData);
    libusb_device_descriptor desc{};
    usbBackend().getDeviceDescriptor(device, &desc);
    std::lock_guard<std::mutex> lock(link->mutex);
    if (link->device && link->device->logLevel() >= QUsb::levelDebug)
        qDebug("DeviceLeftCallback");
    return 0;
}

} // namespace

// ---- private part -----------------------------------------------------------

QUsbDevicePrivate::QUsbDevicePrivate(QUsbDevice* owner)
    : q(owner), disconnectLink(std::make_shared<QUsbDisconnectLink>())
{
    disconnectLink->device = owner;
    const int rc = usbBackend().init(&ctx);
    if (rc != 0) {
        qCritical("LibUsb Init Error %d", rc);
        ctx = nullptr;
        return;
    }
    hasHotplug = usbBackend().hasCapability(LIBUSB_CAP_HAS_HOTPLUG) != 0;
    eventsThread = new QUsbEventsThread(ctx);
    startEventThread();
}

QUsbDevicePrivate::~QUsbDevicePrivate()
{
    USBPORT_TRACE(logLevel.load());
    if (hasHotplug && ctx)
        deregisterDisconnectCallback();
    stopEventThread();
    delete eventsThread;
    eventsThread = nullptr;
    {
        std::lock_guard<std::mutex> lock(disconnectLink->mutex);
        disconnectLink->device = nullptr;
    }
    if (logLevel >= QUsb::levelInfo)
        qInfo("USB connection already closed");
    if (ctx)
        usbBackend().exit(ctx);
}

void QUsbDevicePrivate::startEventThread()
{
    if (eventsThread && !eventsThread->isRunning())
        eventsThread->start(QThread::InheritPriority);
}

void QUsbDevicePrivate::stopEventThread()
{
    if (!eventsThread)
        return;
    eventsThread->requestInterruption();
    eventsThread->wait();
}

void QUsbDevicePrivate::forgetHandle()
{
    handle = nullptr;
    device = nullptr;
    descriptor = libusb_device_descriptor{};
    manufacturer.clear();
    product.clear();
    serialNumber.clear();
}

QString QUsbDevicePrivate::getStringDescriptor(quint8 index)
{
    if (index == 0 || !handle)
        return QString();
    int rc = 0;
    const QString text = usbport::readStringDescriptor(handle, index, &rc);
    if (rc < 1 && logLevel >= QUsb::levelDebug)
        qDebug("Failed to get string descriptor %d: %s", index, usbport::usbErrorText(rc));
    return text;
}

void QUsbDevicePrivate::cacheStringDescriptors()
{
    if (!handle)
        return;
    if (descriptor.iManufacturer)
        manufacturer = getStringDescriptor(descriptor.iManufacturer);
    if (descriptor.iProduct)
        product = getStringDescriptor(descriptor.iProduct);
    if (descriptor.iSerialNumber)
        serialNumber = getStringDescriptor(descriptor.iSerialNumber);
}

void QUsbDevicePrivate::cacheConfigurationDescriptors()
{
    if (!device)
        return;
    for (int c = 0; c < descriptor.bNumConfigurations; ++c) {
        libusb_config_descriptor* cfg = nullptr;
        const int rc = usbBackend().getConfigDescriptor(device, static_cast<uint8_t>(c), &cfg);
        if (rc != 0 || !cfg) {
            if (logLevel >= QUsb::levelWarning)
                qWarning("Failed to get config descriptor %d: %s", c, usbport::usbErrorText(rc));
            continue;
        }
        for (int i = 0; i < cfg->bNumInterfaces; ++i) {
            const libusb_interface& interface = cfg->interface[i];
            for (int a = 0; a < interface.num_altsetting; ++a) {
                const libusb_interface_descriptor& setting = interface.altsetting[a];
                if (setting.bInterfaceNumber != config.interface)
                    continue;
                quint8 in = 0, out = 0;
                usbport::bulkEndpointsOf(setting, in, out);
                if (!in || !out)
                    continue;
                info.setConfigValue(cfg->bConfigurationValue);
                info.setInterfaceNumber(setting.bInterfaceNumber);
                info.setEndpointIn(in);
                info.setEndpointOut(out);
                info.setRawDescriptor(usbport::rawDescriptorOf(descriptor, setting));
            }
        }
        usbBackend().freeConfigDescriptor(cfg);
    }
}

void QUsbDevicePrivate::cacheDeviceInfo(libusb_device* dev)
{
    if (!dev) {
        qWarning("cacheDeviceInfo: Invalid device pointer");
        return;
    }
    device = dev;
    const int rc = usbBackend().getDeviceDescriptor(dev, &descriptor);
    if (rc != 0) {
        qWarning("Failed to get device descriptor: %s", usbport::usbErrorText(rc));
        return;
    }
    const quint8 bus = usbBackend().getBusNumber(dev);
    const quint8 port = usbBackend().getPortNumber(dev);
    const QString path = usbport::portPathOf(dev);
    cacheStringDescriptors();

    const QString location = usbport::locationText(bus, port);
    info.setDeviceId(
        QUsb::buildDeviceId(descriptor.idVendor, descriptor.idProduct, bus, path, 0, serialNumber));
    info.setLabel(usbport::labelText(product, location, descriptor.idVendor, descriptor.idProduct));
    info.setProduct(product.isEmpty() ? QStringLiteral("Unknown USB Device") : product);
    info.setManufacturer(manufacturer.isEmpty() ? QStringLiteral("Unknown Manufacturer")
                                                : manufacturer);
    info.setSerialNumber(serialNumber);
    info.setPath(location);
    info.setVid(descriptor.idVendor);
    info.setPid(descriptor.idProduct);
    info.setBus(bus);
    info.setPort(port);
    info.setPortPath(path);
    info.setDeviceClass(descriptor.bDeviceClass);
    info.setDeviceSubClass(descriptor.bDeviceSubClass);
    cacheConfigurationDescriptors();

    if (logLevel >= QUsb::levelDebug) {
        qDebug() << "Cached device info:" << info.label();
        qDebug() << "  VID:" << QString::number(info.vid(), 16);
        qDebug() << "  PID:" << QString::number(info.pid(), 16);
        qDebug() << "  Manufacturer:" << info.manufacturer();
        qDebug() << "  Product:" << info.product();
    }
}

void QUsbDevicePrivate::registerDisconnectCallback(int vid, int pid)
{
    USBPORT_TRACE(logLevel.load());
    if (!hasHotplug)
        return;
    const int rc = usbBackend().hotplugRegister(
        ctx, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, LIBUSB_HOTPLUG_ENUMERATE, vid, pid,
        LIBUSB_HOTPLUG_MATCH_ANY, &deviceLeftCallback, disconnectLink.get(), &hotplugHandle);
    if (rc != LIBUSB_SUCCESS) {
        hotplugHandle = 0;
        qWarning("Error creating hotplug callback");
    }
}

void QUsbDevicePrivate::deregisterDisconnectCallback()
{
    USBPORT_TRACE(logLevel.load());
    if (hotplugHandle != 0)
        usbBackend().hotplugDeregister(ctx, hotplugHandle);
    hotplugHandle = 0;
}

void QUsbDevicePrivate::addEndpoint(QUsbEndpointPrivate* endpoint)
{
    std::lock_guard<std::mutex> lock(endpointsMutex);
    endpointList.push_back(endpoint);
}

void QUsbDevicePrivate::removeEndpoint(QUsbEndpointPrivate* endpoint)
{
    std::lock_guard<std::mutex> lock(endpointsMutex);
    endpointList.erase(std::remove(endpointList.begin(), endpointList.end(), endpoint),
                       endpointList.end());
}

std::vector<QUsbEndpointPrivate*> QUsbDevicePrivate::endpoints()
{
    std::lock_guard<std::mutex> lock(endpointsMutex);
    return endpointList;
}

// ---- device -------------------------------------------------------------------

QUsbDevice::QUsbDevice(QObject* parent)
    : QObject(parent), d(std::make_unique<QUsbDevicePrivate>(this))
{
    USBPORT_TRACE(d->logLevel.load());
    setLogLevel(QUsb::levelInfo);
    qRegisterMetaType<QUsbDevice::DeviceStatus>("QUsbDevice::DeviceStatus");
    qRegisterMetaType<QUsbDeviceInfo>("QUsbDeviceInfo");
}

QUsbDevice::~QUsbDevice()
{
    USBPORT_TRACE(d->logLevel.load());
    close();
    // Endpoints use the private part: end them before it goes.
    const auto children = findChildren<QUsbEndpoint*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    d.reset();
}

void QUsbDevice::setId(const QUsb::Id& id)
{
    d->id = id;
}
void QUsbDevice::setConfig(const QUsb::Config& config)
{
    d->config = config;
}
void QUsbDevice::setPortPath(const QString& portPath)
{
    d->portPath = portPath;
}
void QUsbDevice::setTimeout(quint16 timeout)
{
    d->timeout = timeout;
}

void QUsbDevice::setLogLevel(QUsb::LogLevel level)
{
    USBPORT_TRACE(d->logLevel.load());
    d->logLevel = level;
    if (d->ctx)
        usbBackend().setLogLevel(d->ctx, level >= QUsb::levelVerbose ? LIBUSB_LOG_LEVEL_DEBUG
                                                                     : LIBUSB_LOG_LEVEL_NONE);
}

QUsb::Id QUsbDevice::id() const
{
    return d->id;
}
QUsb::Config QUsbDevice::config() const
{
    return d->config;
}
QString QUsbDevice::portPath() const
{
    return d->portPath;
}
quint16 QUsbDevice::timeout() const
{
    return d->timeout;
}
QUsb::LogLevel QUsbDevice::logLevel() const
{
    return static_cast<QUsb::LogLevel>(d->logLevel.load());
}
quint16 QUsbDevice::pid() const
{
    return d->id.pid;
}

quint16 QUsbDevice::vid() const
{
    USBPORT_TRACE(d->logLevel.load());
    return d->id.vid;
}

QUsbDevice::DeviceSpeed QUsbDevice::speed() const
{
    return static_cast<DeviceSpeed>(d->speed.load());
}
QUsbDevice::DeviceStatus QUsbDevice::status() const
{
    return static_cast<DeviceStatus>(d->status.load());
}
bool QUsbDevice::isConnected() const
{
    return d->connected;
}

QString QUsbDevice::speedString() const
{
    switch (d->speed.load()) {
    case unknownSpeed:
        return QStringLiteral("Unknown speed");
    case lowSpeed:
        return QStringLiteral("Low speed");
    case fullSpeed:
        return QStringLiteral("Full speed");
    case highSpeed:
        return QStringLiteral("High speed");
    case superSpeed:
        return QStringLiteral("Super speed");
    case superSpeedPlus:
        return QStringLiteral("Super speed plus");
    default:
        return QStringLiteral("Error");
    }
}

QString QUsbDevice::statusString() const
{
    switch (d->status.load()) {
    case statusOK:
        return QStringLiteral("Success (no error)");
    case statusIoError:
        return QStringLiteral("Input/output error");
    case statusInvalidParam:
        return QStringLiteral("Invalid parameter");
    case statusAccessDenied:
        return QStringLiteral("Access denied (insufficient permissions)");
    case statusNoSuchDevice:
        return QStringLiteral("No such device (it may have been disconnected)");
    case statusNotFound:
        return QStringLiteral("Entity not found");
    case statusBusy:
        return QStringLiteral("Resource busy");
    case statusTimeout:
        return QStringLiteral("Operation timed out");
    case statusOverflow:
        return QStringLiteral("Overflow");
    case statusPipeError:
        return QStringLiteral("Pipe error");
    case statusInterrupted:
        return QStringLiteral("System call interrupted (perhaps due to signal)");
    case statusNoMemory:
        return QStringLiteral("Insufficient memory");
    case statusNotSupported:
        return QStringLiteral("Operation not supported or unimplemented on this platform");
    default:
        return QStringLiteral("Other error");
    }
}

QUsbDeviceInfo QUsbDevice::deviceInfo() const
{
    return d->info;
}
QString QUsbDevice::manufacturer() const
{
    return d->info.manufacturer();
}
QString QUsbDevice::product() const
{
    return d->info.product();
}
QString QUsbDevice::serialNumber() const
{
    return d->info.serialNumber();
}
quint8 QUsbDevice::deviceClass() const
{
    return d->info.deviceClass();
}
quint8 QUsbDevice::deviceSubClass() const
{
    return d->info.deviceSubClass();
}
quint8 QUsbDevice::endpointIn() const
{
    return d->info.endpointIn();
}
quint8 QUsbDevice::endpointOut() const
{
    return d->info.endpointOut();
}
quint8 QUsbDevice::protocol() const
{
    return d->descriptor.bDeviceProtocol;
}
quint8 QUsbDevice::maxPacketSize() const
{
    return d->descriptor.bMaxPacketSize0;
}

void QUsbDevice::handleUsbError(int code)
{
    USBPORT_TRACE(d->logLevel.load());
    const qint8 value = static_cast<qint8>(code);
    if (d->status.exchange(value) == value)
        return;
    qWarning("Usb device status changed: %s", qPrintable(statusString()));
    emit statusChanged(static_cast<DeviceStatus>(value));
}

int QUsbDevice::open()
{
    USBPORT_TRACE(d->logLevel.load());
    if (d->connected)
        return -1;
    const QUsb::Id& id = d->id;
    const bool idsGiven = id.pid != 0 && id.vid != 0;
    const bool classGiven = id.deviceClass != 0 && id.deviceSubClass != 0;
    const bool locationGiven = id.bus != 0xFF && id.port != 0xFF;
    if (!idsGiven && !classGiven && !locationGiven) {
        qWarning("No device IDs or classes are defined. Aborting.");
        return -1;
    }
    // A context that libusb could not create is never handed to libusb.
    if (!d->ctx)
        return -1;

    libusb_device** list = nullptr;
    const ssize_t count = usbBackend().getDeviceList(d->ctx, &list);
    if (count < 0) {
        qCritical("libusb_get_device_list error");
        if (list)
            usbBackend().freeDeviceList(list, 1);
        return -1;
    }

    const bool info = d->logLevel >= QUsb::levelInfo;
    int rc = LIBUSB_ERROR_NOT_FOUND;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device* dev = list[i];
        const quint8 bus = usbBackend().getBusNumber(dev);
        const quint8 port = usbBackend().getPortNumber(dev);
        libusb_device_descriptor desc{};
        if (usbBackend().getDeviceDescriptor(dev, &desc) != 0)
            continue;
        QUsb::Id filter = d->id;
        if (filter.pid == 0)
            filter.pid = desc.idProduct;
        if (filter.vid == 0)
            filter.vid = desc.idVendor;
        if (filter.bus == 0xFF)
            filter.bus = bus;
        if (filter.port == 0xFF)
            filter.port = port;
        if (filter.deviceClass == 0)
            filter.deviceClass = desc.bDeviceClass;
        if (filter.deviceSubClass == 0)
            filter.deviceSubClass = desc.bDeviceSubClass;
        if (!d->portPath.isEmpty() && usbport::portPathOf(dev) != d->portPath)
            continue;
        const bool match = desc.idProduct == filter.pid && desc.idVendor == filter.vid &&
                           bus == filter.bus && port == filter.port &&
                           desc.bDeviceClass == filter.deviceClass &&
                           desc.bDeviceSubClass == filter.deviceSubClass;
        if (!match)
            continue;
        if (info)
            qInfo("Found device");
        libusb_device_handle* handle = nullptr;
        rc = usbBackend().open(dev, &handle);
        if (rc == 0) {
            d->handle = handle;
            d->id = filter;
            d->cacheDeviceInfo(dev);
            break;
        }
        if (d->logLevel >= QUsb::levelWarning)
            qWarning("Failed to open device: %s", usbport::usbErrorText(rc));
    }
    usbBackend().freeDeviceList(list, 1);
    if (rc != 0)
        return rc;

    if (info)
        qInfo("Device Open");
    const int interface = d->config.interface;
    if (usbBackend().kernelDriverActive(d->handle, interface) == 1) {
        if (d->logLevel >= QUsb::levelDebug)
            qDebug("Kernel Driver Active");
        if (usbBackend().detachKernelDriver(d->handle, interface) == 0 &&
            d->logLevel >= QUsb::levelDebug)
            qDebug("Kernel Driver Detached!");
    }

    int active = 0;
    usbBackend().getConfiguration(d->handle, &active);
    if (active != d->config.config) {
        if (info)
            qInfo("Configuration needs to be changed");
        const int set = usbBackend().setConfiguration(d->handle, d->config.config);
        if (set != 0) {
            if (d->logLevel >= QUsb::levelWarning)
                qWarning("Cannot Set Configuration");
            handleUsbError(set);
            // The open failed: do not leave its handle behind.
            usbBackend().close(d->handle);
            d->forgetHandle();
            return -3;
        }
    }
    const int claimed = usbBackend().claimInterface(d->handle, interface);
    if (claimed != 0) {
        if (d->logLevel >= QUsb::levelWarning)
            qWarning("Cannot Claim Interface");
        handleUsbError(claimed);
        usbBackend().close(d->handle);
        d->forgetHandle();
        return -4;
    }

    switch (d->device ? usbBackend().getDeviceSpeed(d->device) : LIBUSB_SPEED_UNKNOWN) {
    case LIBUSB_SPEED_LOW:
        d->speed = lowSpeed;
        break;
    case LIBUSB_SPEED_FULL:
        d->speed = fullSpeed;
        break;
    case LIBUSB_SPEED_HIGH:
        d->speed = highSpeed;
        break;
    case LIBUSB_SPEED_SUPER:
        d->speed = superSpeed;
        break;
    case LIBUSB_SPEED_SUPER_PLUS:
        d->speed = superSpeedPlus;
        break;
    default:
        d->speed = unknownSpeed;
        break;
    }

    d->registerDisconnectCallback(d->id.vid, d->id.pid);
    d->startEventThread();
    d->connected = true;
    emit connectionChanged(true);
    return 0;
}

void QUsbDevice::close()
{
    USBPORT_TRACE(d->logLevel.load());
    if (!d->handle || !d->connected) {
        if (d->logLevel >= QUsb::levelInfo)
            qInfo("USB connection already closed");
        return;
    }
    if (d->logLevel >= QUsb::levelInfo)
        qInfo("Closing USB connection");
    d->deregisterDisconnectCallback();

    // libusb drops transfers still in flight when the handle closes and never
    // completes them: cancel them while the event thread still runs, and wait
    // (bounded) for their completions.
    const auto endpoints = d->endpoints();
    for (QUsbEndpointPrivate* endpoint : endpoints)
        endpoint->drain(kDrainTimeoutMs);

    usbBackend().releaseInterface(d->handle, d->config.interface);
    usbBackend().close(d->handle);
    d->stopEventThread();
    // No completion can run any more: forget what never came back.
    for (QUsbEndpointPrivate* endpoint : d->endpoints())
        endpoint->abandonTransfer();

    d->forgetHandle();
    d->connected = false;
    emit connectionChanged(false);
}
