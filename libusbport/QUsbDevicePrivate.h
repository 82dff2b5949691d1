#pragma once

#include "libusbport/QUsbDevice.h"
#include "libusbport/QUsbEventsThread.h"

#include <libusb.h>

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// What the device-left callback reaches: it stays alive until the event
// thread that runs the callback has ended, so the callback never touches a
// freed device.
struct QUsbDisconnectLink
{
    std::mutex mutex;
    QUsbDevice* device = nullptr;
};

class QUsbDevicePrivate
{
public:
    explicit QUsbDevicePrivate(QUsbDevice* q);
    ~QUsbDevicePrivate();

    void cacheDeviceInfo(libusb_device* dev);
    void cacheStringDescriptors();
    void cacheConfigurationDescriptors();
    QString getStringDescriptor(quint8 index);
    void registerDisconnectCallback(int vid, int pid);
    void deregisterDisconnectCallback();
    void startEventThread();
    void stopEventThread();
    void forgetHandle();

    // Endpoints of this device, drained before its handle is closed.
    void addEndpoint(QUsbEndpointPrivate* endpoint);
    void removeEndpoint(QUsbEndpointPrivate* endpoint);
    std::vector<QUsbEndpointPrivate*> endpoints();

    QUsbDevice* q;
    libusb_context* ctx = nullptr;
    bool hasHotplug = false;
    libusb_device_handle* handle = nullptr;
    libusb_device* device = nullptr;
    libusb_device_descriptor descriptor{};
    QUsbDeviceInfo info;
    QString manufacturer;
    QString product;
    QString serialNumber;
    libusb_hotplug_callback_handle hotplugHandle = 0;
    std::shared_ptr<QUsbDisconnectLink> disconnectLink;
    QUsbEventsThread* eventsThread = nullptr;

    std::atomic<quint16> timeout{250};
    std::atomic<quint8> logLevel{QUsb::levelInfo};
    std::atomic<bool> connected{false};
    std::atomic<qint8> speed{QUsbDevice::unknownSpeed};
    std::atomic<qint8> status{QUsbDevice::statusOK};
    QUsb::Id id;
    QString portPath;
    QUsb::Config config;

    std::mutex endpointsMutex;
    std::vector<QUsbEndpointPrivate*> endpointList;
};
