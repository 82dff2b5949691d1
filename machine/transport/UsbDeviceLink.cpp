/*
 * Owns one USB device object and takes its endpoints away or closes it under the io lock that
 * writers also hold.
 */
#include "machine/transport/UsbDeviceLink.h"

#include "libusbport/QUsbDevice.h"
#include "libusbport/QUsbEndpoint.h"

UsbDeviceLink::UsbDeviceLink() : m_device(std::make_unique<QUsbDevice>())
{
}

// The endpoints go with the device (they are its children).
UsbDeviceLink::~UsbDeviceLink() = default;

bool UsbDeviceLink::isConnected() const
{
    return m_device->isConnected();
}

void UsbDeviceLink::dropEndpoints()
{
    std::lock_guard<std::mutex> lock(io);
    // Null is stored before the delete, so whoever takes io next finds no endpoint.
    delete in.exchange(nullptr);
    delete out.exchange(nullptr);
}

void UsbDeviceLink::disconnectAndClose()
{
    std::lock_guard<std::mutex> lock(io);
    // Signals are cut first, so closing triggers no slots.
    for (QUsbEndpoint* endpoint : {in.load(), out.load()})
        if (endpoint)
            QObject::disconnect(endpoint, nullptr, nullptr, nullptr);
    QObject::disconnect(m_device.get(), nullptr, nullptr, nullptr);
    m_device->close();
}
