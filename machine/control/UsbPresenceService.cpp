/*
 * Runs a worker thread that sleeps on a condition variable and counts a pass each time it wakes,
 * whether by timeout or by request.
 */
#include "machine/control/UsbPresenceService.h"

#include <chrono>

UsbPresenceService::UsbPresenceService(QObject* parent) : QObject(parent)
{
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

UsbPresenceService::~UsbPresenceService()
{
    {
        // Set under the mutex, so the worker cannot test its predicate, miss the change and then
        // sleep through the notification.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void UsbPresenceService::requestScan(bool fullRefresh)
{
    {
        std::lock_guard lock(m_mutex);
        m_scanRequested = true;
        if (fullRefresh)
            m_fullRefreshRequested = true;
    }
    m_wake.notify_all();
}

void UsbPresenceService::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        m_wake.wait_for(lock, std::chrono::milliseconds(kScanIntervalMs),
                        [this] { return m_stop || m_scanRequested; });
        if (m_stop)
            break;
        // Requests that arrive before the worker wakes merge into one pass.
        m_scanRequested = false;
        m_fullRefreshRequested = false;
        ++m_passes;
    }
    m_running = false;
}
