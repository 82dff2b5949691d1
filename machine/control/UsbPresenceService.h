#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Watches the USB bus on a thread of its own, started by the constructor and
// ended by the destructor. The thread wakes at least once a second, or at
// once on requestScan; the scan of the bus and the presence table it feeds
// arrive with device discovery.
class UsbPresenceService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kScanIntervalMs = 1000;

    explicit UsbPresenceService(QObject* parent = nullptr);
    ~UsbPresenceService() override;

    void requestScan(bool fullRefresh);
    bool isRunning() const { return m_running; }
    // Passes the presence thread has made; for tests.
    int passCount() const { return m_passes; }

private:
    void run();

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_passes{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_scanRequested = false;
    bool m_fullRefreshRequested = false;
    std::thread m_thread;
};
