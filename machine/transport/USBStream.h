#pragma once

#include "base/Clock.h"
#include "machine/transport/BaseStream.h"
#include "machine/transport/UsbDeviceLink.h"

#include "libusbport/QUsbDeviceInfo.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

class QUsbEndpoint;
class ThreadCallRelay;
class XMODEM;
struct XmodemTransferHooks;

// The stream of a machine on USB: one interface of its device opened through
// libusbport with a bulk IN endpoint that polls without pause and a bulk OUT
// endpoint for every write. Received bytes gather in a buffer from which the
// protocol layer takes whole chunks (recv) and the block transfer counted
// bytes (getc). The loss of the device is learnt from the stream's own
// transfers and reported once per connection with deviceRemoved.
//
// The stream lives on the connection manager's thread; the IN endpoint's
// signals reach it queued from libusb's event thread. The device object is
// shared-owned (UsbDeviceLink): closing hands it to a short-lived thread and
// forgets it, and whoever lets go last frees it.
class USBStream : public BaseStream
{
    Q_OBJECT

public:
    static constexpr quint16 kMachineVid = 0x303A;
    static constexpr quint16 kMachinePid = 0x4002;
    static constexpr quint16 kTransferTimeoutMs = 1000;
    static constexpr qint64 kPresenceCheckIntervalMs = 2000;

    explicit USBStream(QObject* parent = nullptr);
    ~USBStream() override;

    bool open(const std::string& address) override;
    void close() override;
    bool isOpen() const override;
    bool send(const Bytes& bytes) override;
    Bytes recv() override;
    bool waitingForSend() const override;
    bool waitingForRecv() const override;
    Bytes getc(size_t count, double timeout) override;
    void putc(const Bytes& bytes, double timeout) override;
    Bytes threadSafeGetc(size_t count, double timeout) override;
    void threadSafePutc(const Bytes& bytes) override;
    // The download is written beside filePath and replaces it only on a full
    // transfer, so an existing file survives an MD5 match and every failure.
    bool upload(const std::string& filePath, const std::string& md5, Progress progress) override;
    bool download(const std::string& filePath, const std::string& md5, Progress progress) override;
    void cancelProcess() override;
    ConnectionType getConnectionType() const override;
    std::string getConnectionInfo() const override;
    void pauseOtherOperations() override;
    void resumeOtherOperations() override;

    bool open(const QUsbDeviceInfo& info);
    bool openWithDeviceInfo(const QUsbDeviceInfo& info);
    bool findAndOpenUsbDevice(quint16 vid, quint16 pid, const QString& serial, int interface);
    bool findEsp32UsbDevice(int interface);
    // The last open by address failed because the id fitted several interfaces.
    bool isAmbiguousMatch() const;
    QUsbDeviceInfo currentDeviceInfo() const;
    QUsbDeviceInfo openedDeviceSnapshot() const;
    void cancelUpload();
    bool threadSafeSend(const Bytes& bytes);
    Bytes threadSafeRecv();
    void resetDevice();
    void closeUsbDevice();
    void handleEndpointError(int status);
    bool handleCanceledEndpoint(QUsbEndpoint* endpoint);
    void handleDeviceRemoved(const QString& reason);
    void reportRemovalIfDeviceGone(const QString& reason);
    bool isCurrentDeviceStillPresent() const;

    // The stream's own engine, for tests that shorten its limits.
    XMODEM* engine() const { return m_xmodem.get(); }
    // The clock of the presence check's interval: the steady clock unless a
    // test puts in its own (none: the steady clock).
    void setClock(std::shared_ptr<Clock> clock);
    // Waits, bounded, until every device handed to a closing thread is
    // closed; true when none is left. For shutdown and tests.
    static bool waitForClosingDevices(int timeoutMs);

signals:
    void portOpened();
    void portClosed();
    void deviceRemoved(QString reason);

public slots:
    void onDataReceived();
    void onErrorOccurred(QString error);
    void onUsbDeviceConnected();
    void onUsbDeviceDisconnected();

protected:
    // One write to the OUT endpoint: the bytes taken, or -1. A seam for
    // tests that need a short write, which libusbport itself never reports.
    virtual qint64 writeToEndpoint(QUsbEndpoint* endpoint, const char* data, qint64 size);

private:
    UsbDeviceLinkPtr link() const;
    UsbDeviceLinkPtr createDeviceLink();
    void closeUsbDeviceLocked();
    void waitForPreviousClose();
    bool openEndpoints(const UsbDeviceLinkPtr& device, const QUsbDeviceInfo& info);
    // What a failed write leaves to do once no lock is held.
    struct LossCheck
    {
        enum Action { None, Removed, CheckPresence } action = None;
        QString reason;
    };
    bool sendChecked(const Bytes& bytes, LossCheck& loss);
    bool writeAll(const UsbDeviceLinkPtr& device, const Bytes& bytes, LossCheck& loss);
    void followUpLoss(const LossCheck& loss);
    bool isOwnThread() const;
    // Marks the own transfer and holds back other traffic while it runs.
    XmodemTransferHooks ownTransferHooks();
    qint64 now() const;

    UsbDeviceLinkPtr m_usbDevice;       // read and replaced through std::atomic_load/store
    ThreadCallRelay* m_relay = nullptr; // threadSafeSend and threadSafeRecv from other threads
    std::unique_ptr<XMODEM> m_xmodem;
    std::atomic<bool> m_transferActive{false};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_removalReported{false};
    std::atomic<qint64> m_lastPresenceCheck{0};

    // Guards the buffer and the identity of the device last opened or tried.
    mutable std::mutex m_mutex;
    std::condition_variable m_dataArrived;
    QByteArray m_buffer;
    int m_interface = -1;
    quint16 m_vid = 0;
    quint16 m_pid = 0;
    QString m_serialNumber;
    QUsbDeviceInfo m_deviceInfo;
    // Ready once the device this stream last handed to a closing thread is
    // closed; invalid when it handed none.
    std::shared_future<void> m_previousClose;

    bool m_ambiguousMatch = false;
    std::shared_ptr<Clock> m_clock = Clock::steady();
};
