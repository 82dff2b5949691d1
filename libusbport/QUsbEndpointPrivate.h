#pragma once

#include "libusbport/QUsbEndpoint.h"

#include <libusb.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QUsbDevice;

// A binary semaphore: taken on one thread, released on another (the
// completion handler on the event thread releases what a submitter took).
class UsbGate
{
public:
    void acquire();
    bool tryAcquire();
    void release();
    void reset();

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    bool m_taken = false;
};

// State of an endpoint shared with the event thread. It can outlive its
// endpoint: when the endpoint is destroyed while a transfer is still in
// flight, the completion (or the device's close) frees it.
class QUsbEndpointPrivate
{
public:
    QUsbEndpointPrivate(QUsbEndpoint* q, QUsbDevice* device);

    bool isValid() const;
    bool transferInFlight();
    void setStatus(int status);
    libusb_transfer* prepareTransfer(libusb_transfer_cb_fn callback, char* buffer, int length,
                                     quint8 endpoint);
    int readUsb(qint64 size, bool fromCompletion);
    int writeUsb(const char* data, qint64 size);
    void stopTransfer();
    void setPolling(bool enable);
    void failSubmission(libusb_transfer* transfer, int code, UsbGate& gate);

    // Device close: cancel and wait (bounded) for the transfer in flight.
    void drain(int timeoutMs);
    // After the device handle closed and its event thread ended.
    void abandonTransfer();
    // The endpoint is being destroyed: returns true when the private part
    // must stay alive until its transfer is done.
    bool detach();

    static void LIBUSB_CALL cbIn(libusb_transfer* transfer);
    static void LIBUSB_CALL cbOut(libusb_transfer* transfer);

    QUsbEndpoint* q;
    QUsbDevice* device;
    quint8 type = 0;
    quint8 endpoint = 0;
    std::atomic<quint8> status{QUsbEndpoint::transferCompleted};
    std::atomic<bool> polling{false};
    // Written by open() on the owner thread, read by a completion that
    // resubmits on the event thread.
    std::atomic<int> pollSize{1024};

    // Held by a completion handler while it runs; the endpoint's destructor
    // takes it so that no handler still uses the endpoint afterwards.
    std::mutex callbackMutex;
    std::mutex transferMutex; // guards transfer and orphaned
    libusb_transfer* transfer = nullptr;
    bool orphaned = false;

    // The status text waiting for the endpoint's thread, and whether a call
    // that applies it is already on its way there.
    std::mutex statusTextMutex;
    QString statusText;
    bool statusTextQueued = false;

    mutable std::mutex dataMutex; // guards buffer
    QByteArray buffer;
    QByteArray readTransferBuffer;
    UsbGate readGate;
    UsbGate writeGate;

private:
    void finishOrphan(libusb_transfer* done);
    int logLevel() const;
};
