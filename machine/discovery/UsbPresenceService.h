#pragma once

#include "base/Clock.h"
#include "libusbport/QUsbDeviceInfo.h"
#include "machine/discovery/UsbPresenceDevice.h"
#include "machine/discovery/UsbPresenceLibusb.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class ThreadCallRelay;

// Watches the USB bus for the machines' interface (0x303A/0x4002) on a
// thread of its own, started by the constructor and joined by the
// destructor. The thread scans the device list without opening a device:
// once at the start, then where libusb offers hot-plug notices at each
// notice, and elsewhere once a second; always at once on requestScan. Each
// successful scan goes to the owner thread, where it is merged into the
// presence table (one entry per port) and a change is announced. A failed
// scan, an error in event handling or a stall of the thread makes the next
// merge a full refresh (a stall also scans).
//
// The program runs one: every machine controller holds shared(), so the
// bus is watched by one thread however many controllers there are.
class UsbPresenceService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kScanIntervalMs = 1000;
    static constexpr int kWaitMs = 50;
    static constexpr int kStallMs = 3000;
    // A bus listed by its interface records (no hot-plug, never failing);
    // what tests of the merge lay out.
    using BusReader = std::function<QList<QUsbDeviceInfo>()>;

    explicit UsbPresenceService(QObject* parent = nullptr);
    explicit UsbPresenceService(UsbPresenceLibusb usb, QObject* parent = nullptr);
    // Reads the time from `clock` (tests move it); read on the thread.
    UsbPresenceService(UsbPresenceLibusb usb, std::shared_ptr<Clock> clock,
                       QObject* parent = nullptr);
    explicit UsbPresenceService(BusReader reader, QObject* parent = nullptr);
    ~UsbPresenceService() override;

    // The program's service, over UsbPresenceLibusb::programDefault(): made
    // by the first caller, kept while a holder lasts. Its owner thread is
    // the first caller's (the user-interface thread's).
    static std::shared_ptr<UsbPresenceService> shared();

    void requestScan(bool fullRefresh);
    bool isRunning() const { return m_running; }
    // Passes the presence thread has made (scans handed over), and the times
    // it woke (to handle events, or to scan); for tests.
    int passCount() const { return m_passes; }
    int wakeCount() const { return m_wakes; }

    // Owner thread only.
    bool hasSnapshot() const { return m_hasSnapshot; }
    // Copies of the table's entries, in port-key order.
    QList<UsbPresenceDevice> devices() const;
    // Caches each record under its port key and copies a named one into the
    // table's entry of that key and interface (keeping the entry's raw
    // descriptor); emits detailsChanged in any case.
    void mergeDetails(const QList<QUsbDeviceInfo>& details);
    // Merges one scan; the presence thread posts it here.
    void applySnapshot(const QList<UsbPresenceDevice>& devices, const QStringList& departedKeys,
                       bool full);
    // "bus:port path"; a null string without a port path.
    static QString portKey(const QUsbDeviceInfo& info);

    static QString initFailedText();
    static QString hotplugUnavailableText();

signals:
    void topologyChanged();
    void detailsChanged();
    void monitoringError(QString message);

private:
    void start();
    void run();
    // Waits for a request or the pass's end; false once stopping. Takes the
    // requested full refresh into `full`.
    bool awaitPass(bool& scanRequested, bool& full);
    std::optional<QList<UsbPresenceDevice>> scanBus(libusb_context* context);
    std::optional<QList<UsbPresenceDevice>> scanReader();
    static int LIBUSB_CALL onHotplug(libusb_context* context, libusb_device* device,
                                     libusb_hotplug_event event, void* userData);
    QString keyOf(libusb_device* device);
    void postError(const QString& message);

    UsbPresenceLibusb m_usb;
    BusReader m_reader;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_passes{0};
    std::atomic<int> m_wakes{0};
    std::shared_ptr<Clock> m_clock;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_scanRequested = false;
    bool m_fullRefreshRequested = false;

    // The presence thread's own.
    bool m_hotplugPending = false;
    QStringList m_departed;

    // The owner thread's.
    QMap<QString, UsbPresenceDevice> m_table;
    QMap<QString, QUsbDeviceInfo> m_details;
    qint64 m_generation = 0;
    bool m_hasSnapshot = false;

    // Carries each scan and error from the presence thread to the owner
    // thread under a standard mutex, a hand-off the thread sanitizer follows
    // (a functor posted through Qt's queue crosses where it cannot look).
    ThreadCallRelay* m_ownerRelay = nullptr;
    std::thread m_thread;
};
