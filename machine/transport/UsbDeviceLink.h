#pragma once

#include <atomic>
#include <memory>
#include <mutex>

class QUsbDevice;
class QUsbEndpoint;

// One device object of the USB stream with its two bulk endpoints (Qt
// children of the device). Shared-owned: the stream holds it while it is
// current, and a thread that writes through it (send, putc) or closes it
// holds a strong reference for as long as it does, so the object is freed
// by whoever lets go last and never under a thread still using it.
//
// `io` serialises writes with the endpoints' removal and with closing the
// device: libusbport's device and endpoint objects are not safe against a
// close racing a write.
class UsbDeviceLink
{
public:
    UsbDeviceLink();
    ~UsbDeviceLink();
    UsbDeviceLink(const UsbDeviceLink&) = delete;
    UsbDeviceLink& operator=(const UsbDeviceLink&) = delete;

    QUsbDevice* device() const { return m_device.get(); }
    bool isConnected() const;

    // Destroys both endpoints (under `io`).
    void dropEndpoints();
    // Removes the signal connections of the device and its endpoints and
    // closes the device (under `io`); any thread.
    void disconnectAndClose();

    std::atomic<QUsbEndpoint*> in{nullptr};
    std::atomic<QUsbEndpoint*> out{nullptr};
    std::mutex io;

private:
    std::unique_ptr<QUsbDevice> m_device;
};

using UsbDeviceLinkPtr = std::shared_ptr<UsbDeviceLink>;
