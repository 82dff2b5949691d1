#pragma once

#include "libusbport/QUsbDeviceInfo.h"
#include "machine/discovery/UsbPresenceDevice.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Watches the USB bus on a thread of its own, started by the constructor and
// ended by the destructor. The thread wakes at least once a second, or at
// once on requestScan, and lists the machine interfaces without opening
// them; each list becomes the snapshot on the service's own thread, where
// the snapshot, the merged details and the signals live.
class UsbPresenceService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kScanIntervalMs = 1000;
    // The bus as the presence thread reads it; the default lists the
    // machine interfaces without opening them.
    using BusReader = std::function<QList<QUsbDeviceInfo>()>;

    explicit UsbPresenceService(QObject* parent = nullptr);
    explicit UsbPresenceService(BusReader reader, QObject* parent = nullptr);
    ~UsbPresenceService() override;

    void requestScan(bool fullRefresh);
    bool isRunning() const { return m_running; }
    // Passes the presence thread has made; for tests.
    int passCount() const { return m_passes; }

    // Interface thread only.
    bool hasSnapshot() const { return m_hasSnapshot; }
    // A copy of the snapshot, ordered by port key.
    QList<UsbPresenceDevice> devices() const;
    // Files each record under its port key and copies a named one into the
    // snapshot's entry of that key and interface (keeping the entry's raw
    // descriptor); emits detailsChanged in any case.
    void mergeDetails(const QList<QUsbDeviceInfo>& details);
    // "bus:port path", empty without a port path.
    static QString portKey(const QUsbDeviceInfo& info);

signals:
    void topologyChanged();
    void detailsChanged();
    void monitoringError(QString message);

private:
    void run();
    void applyBus(const QList<QUsbDeviceInfo>& bus);

    BusReader m_reader;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_passes{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_scanRequested = false;
    bool m_fullRefreshRequested = false;

    QList<UsbPresenceDevice> m_snapshot;
    QHash<QString, QUsbDeviceInfo> m_detailStore;
    quint64 m_nextPresenceId = 1;
    bool m_hasSnapshot = false;
    std::thread m_thread;
};
